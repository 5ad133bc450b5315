/*
 * Turns numbers into UTF-16 text and back, fills Format patterns and offers small string helpers.
 * A float being written is first reduced to a Decimal, its significant digits and a power of ten,
 * which the layout helpers round further and arrange, so rounding happens on decimal digits. A
 * float being read goes through ParseFloat, which collects characters for from_chars while it
 * tries a faster exact route. The public functions mostly pick the settings and turn a failure
 * into false, a default or an exception. Where no settings are passed, the current ones are
 * fetched during the call.
 */
#include "platform/vcl/SysUtils.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "platform/vcl/Collation.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/IntParse.h"
#include "platform/win/International.h"

namespace {

// ---- decimal digits of a float ----

struct Decimal {
    bool negative = false;
    std::string digits;  // significant digits, no leading zero; "0" for zero
    // 123.45 is held as "12345" with exponent 3, and 0.00123 as "123" with exponent -2.
    int exponent = 0;    // value = 0.d1d2d3... x 10^exponent
};

// The significant digits of a scientific text ("d.ddde+xx", no sign) into digits, and its exponent.
int ScientificDigits(const char* text, const char* end, std::string& digits) {
    const char* e = static_cast<const char*>(std::memchr(text, 'e', static_cast<size_t>(end - text)));
    if (!e) e = end;
    if (text < e) digits.append(text, 1);
    // Skips the point after the first digit: "1.25e+02" appends 1, then 25, and yields exponent 2.
    if (text + 1 < e) digits.append(text + 2, e);
    int exp10 = 0;
    // from_chars takes a minus but no plus, so a plus is stepped over.
    if (e + 1 < end) std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exp10);
    return exp10;
}

// The value rounded to `precision` significant digits: 19 digits first, as "%.18Le" gives them,
// then half away from zero at the precision asked for.
Decimal ToDecimal(long double v, int precision) {
    // The result is not stripped: it may hold fewer digits than asked for, or end in zeros. For
    // 0.1 the digits are "1" and the exponent 0.
    Decimal d;
    if (precision < 1) precision = 1;
    if (precision > 19) precision = 19;
    // signbit is also true for negative zero, so the functions that write text check for zero
    // before they write a minus.
    d.negative = std::signbit(v);
    long double a = std::fabs(v);
    if (a == 0) {
        d.digits.assign(1, '0');
        d.exponent = 0;
        return d;
    }
    char buf[64];
    int exp10 = 0;
    const double asDouble = static_cast<double>(a);
    // Tells whether the value survives the trip through double unchanged; if not, the long double
    // has to be printed itself.
    if (static_cast<long double>(asDouble) == a) {
        // A double's value (nearly all are): the C++ library's conversions give the C library's
        // digits, faster. When the shortest digits that read back as a normal value are no more
        // than 15, they are what rounding the 19 digits gives too: the value lies within half a
        // unit of the 17th digit of them, far less than half a unit of the 15th. (A subnormal
        // value has fewer digits of its own, so its shortest digits say less.)
        if (precision <= 15 && asDouble >= std::numeric_limits<double>::min()) {
            const char* end = std::to_chars(buf, buf + sizeof buf, asDouble, std::chars_format::scientific).ptr;
            exp10 = ScientificDigits(buf, end, d.digits);
            if (static_cast<int>(d.digits.size()) <= precision) {
                d.exponent = exp10 + 1;
                return d;
            }
            // ScientificDigits appends, so the digits that proved too many must go first.
            d.digits.clear();
        }
        // One digit before the point and 18 after it make the 19.
        const char* end = std::to_chars(buf, buf + sizeof buf, asDouble, std::chars_format::scientific, 18).ptr;
        exp10 = ScientificDigits(buf, end, d.digits);
    } else {
        const int n = std::snprintf(buf, sizeof buf, "%.18Le", a);
        exp10 = ScientificDigits(buf, buf + n, d.digits);
    }
    if (precision < static_cast<int>(d.digits.size())) {
        // The first digit to be dropped decides the rounding.
        bool up = d.digits[static_cast<size_t>(precision)] >= '5';
        d.digits.resize(static_cast<size_t>(precision));
        if (up) {
            int i = precision - 1;
            while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
            // All kept digits were nines. 9.996 at three digits becomes "000", then "1000" with
            // the new front digit, then "100" with the exponent one higher: 10.0.
            if (i < 0) {
                d.digits.insert(d.digits.begin(), '1');
                d.digits.pop_back();
                ++exp10;
            } else {
                ++d.digits[static_cast<size_t>(i)];
            }
        }
    }
    d.exponent = exp10 + 1;
    return d;
}

void StripTrailingZeros(std::string& digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// An empty string counts as zero as well; ApplySection relies on this after it has dropped the
// digits it need not write.
bool IsZero(const std::string& digits) {
    for (char c : digits)
        if (c != '0') return false;
    return true;
}

// The digits of the value with exactly `decimals` fraction digits, rounded half away from zero on
// the decimal digits, written to `out` (room for lead + decimals + 1 characters); answers where the
// fraction starts. The integer digits may start with zeros.
int FixedDigitsInto(const Decimal& d, int decimals, char* out, int& length) {
    // The decimal point stands after d.exponent digits; the digits are padded with zeros on the
    // left when it stands before them, on the right up to the point.
    const std::string& digits = d.digits;
    // Zero is given one integer digit, whatever its exponent says.
    const int point = IsZero(digits) ? 1 : d.exponent;
    // Zeros to put in front when the point stands before the digits, the integer zero included.
    // For 0.00123 the exponent is -2 and zeros is 3; with three decimals the characters are 0, 0,
    // 0, 1, which reads 0.001.
    const int zeros = point <= 0 ? 1 - point : 0;
    int lead = point <= 0 ? 1 : point;
    const int want = lead + decimals;
    const int n = static_cast<int>(digits.size());
    auto at = [&](int i) {
        int k = i - zeros;
        return k >= 0 && k < n ? digits[static_cast<size_t>(k)] : '0';
    };
    // One place kept in front for a carry that makes a new digit.
    char* s = out + 1;
    for (int i = 0; i < want; ++i) s[i] = at(i);
    // Looks at the first digit that is not written. 9.96 with one decimal has 9 and 9 written and
    // 6 dropped; the carry turns both into 0, puts a 1 in front and makes lead 2, so the result is
    // 10.0.
    if (at(want) >= '5') {
        int i = want - 1;
        while (i >= 0 && s[i] == '9') s[i--] = '0';
        if (i >= 0) {
            ++s[i];
        } else {
            *--s = '1';
            ++lead;
        }
    }
    length = lead + decimals;
    // Without a new digit the text starts one place into the buffer and is moved to the front. The
    // ranges overlap, hence memmove.
    if (s != out) std::memmove(out, s, static_cast<size_t>(length));
    return lead;
}

// The integer digits from the first that is not zero ("0" when all are), past them the fraction.
void FixedDigits(const Decimal& d, int decimals, std::string& intPart, std::string& fracPart) {
    const int point = IsZero(d.digits) ? 1 : d.exponent;
    // The room must match what FixedDigitsInto computes for itself: integer digits, decimals and
    // one place for the carry.
    std::string s(static_cast<size_t>((point <= 0 ? 1 : point) + decimals + 1), '0');
    int length = 0;
    const size_t lead = static_cast<size_t>(FixedDigitsInto(d, decimals, s.data(), length));
    size_t nz = 0;
    while (nz < lead && s[nz] == '0') ++nz;
    if (nz == lead)
        intPart.assign(1, '0');
    else
        intPart.assign(s, nz, lead - nz);
    fracPart.assign(s, lead, static_cast<size_t>(length) - lead);
}

// Widens character by character, which is enough for the ASCII digits and signs built here.
std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string Group(const std::string& intPart, char16_t sep) {
    std::u16string r;
    int n = static_cast<int>(intPart.size());
    for (int i = 0; i < n; ++i) {
        r += static_cast<char16_t>(intPart[static_cast<size_t>(i)]);
        int left = n - 1 - i;
        // A separator follows a digit when a multiple of three digits is still to come: in 1234567
        // after the 1 and after the 4. A zero separator means no grouping.
        if (left > 0 && left % 3 == 0 && sep) r += sep;
    }
    return r;
}

std::u16string NonFinite(long double v) {
    if (std::isnan(v)) return u"NAN";
    return v < 0 ? u"-INF" : u"INF";
}

std::u16string ExponentText(int e, bool alwaysSign, int minDigits) {
    std::u16string r;
    if (e < 0) {
        r += u'-';
        e = -e;
    } else if (alwaysSign) {
        r += u'+';
    }
    // Pads after the sign: 5 with a forced sign and three digits gives "+005".
    std::u16string digits = Widen(std::to_string(e));
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), u'0');
    return r + digits;
}

// Expects digits already rounded to precision; it strips zeros or pads with them but does not
// round.
std::u16string Scientific(const Decimal& d, bool stripZeros, int precision, bool alwaysSign, int expDigits,
                          char16_t decSep) {
    std::string digits = d.digits;
    if (stripZeros) {
        StripTrailingZeros(digits);
    } else {
        while (static_cast<int>(digits.size()) < precision) digits += '0';
    }
    std::u16string r;
    if (d.negative && !IsZero(d.digits)) r += u'-';
    r += static_cast<char16_t>(digits[0]);
    if (digits.size() > 1) {
        r += decSep;
        r += Widen(digits.substr(1));
    }
    r += u'E';
    // Decimal puts the point before the first digit and this notation after it, so the exponent is
    // one lower: 1234.5 has exponent 4 and is written with 3.
    r += ExponentText(IsZero(d.digits) ? 0 : d.exponent - 1, alwaysSign, expDigits);
    return r;
}

// Shortest layout of the value at the given precision. The digits argument matters only for
// scientific notation, where it is the least number of exponent digits.
std::u16string General(long double v, int precision, int digits, const TFormatSettings& fs) {
    if (!std::isfinite(v)) return NonFinite(v);
    if (precision > 18) precision = 18;
    // Below 1 means the default of 15, while too large a precision is cut to 18.
    if (precision < 1) precision = 15;
    Decimal d = ToDecimal(v, precision);
    if (IsZero(d.digits)) return u"0";
    StripTrailingZeros(d.digits);
    int e = d.exponent - 1;
    // With precision 15, 1e15 has e = 15 and becomes 1E15. At the small end 0.0001 is still
    // written out, and 0.00001 becomes 1E-5.
    if (e >= precision || e < -4) return Scientific(d, true, precision, false, digits, fs.DecimalSeparator);
    std::u16string r;
    if (d.negative) r += u'-';
    int n = static_cast<int>(d.digits.size());
    // Three layouts by where the point falls: before the digits (0.00123 takes two zeros after the
    // point), behind them (12 with exponent 4 is 1200) or among them (12345 with exponent 3 is
    // 123.45).
    if (d.exponent <= 0) {
        r += u'0';
        r += fs.DecimalSeparator;
        r.append(static_cast<size_t>(-d.exponent), u'0');
        r += Widen(d.digits);
    } else if (d.exponent >= n) {
        r += Widen(d.digits);
        r.append(static_cast<size_t>(d.exponent - n), u'0');
    } else {
        r += Widen(d.digits.substr(0, static_cast<size_t>(d.exponent)));
        r += fs.DecimalSeparator;
        r += Widen(d.digits.substr(static_cast<size_t>(d.exponent)));
    }
    return r;
}

std::u16string FixedText(long double v, int precision, int decimals, bool grouping, const TFormatSettings& fs) {
    if (!std::isfinite(v)) return NonFinite(v);
    if (precision > 18) precision = 18;
    if (precision < 1) precision = 15;
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    Decimal d = ToDecimal(v, precision);
    // A value with more integer digits than the precision covers would need invented digits, so
    // General writes it in scientific notation. This also bounds the integer digits that go into
    // the buffer below.
    if (!IsZero(d.digits) && d.exponent > precision) return General(v, precision, 0, fs);
    // At most 18 integer and 18 fraction digits and a carry: no text of its own.
    char s[40];
    int length = 0;
    const int lead = FixedDigitsInto(d, decimals, s, length);
    int first = 0;
    while (first < lead - 1 && s[first] == '0') ++first;
    bool zero = true;
    // The sign is decided on the rounded digits, so -0.004 with two decimals is written as 0.00
    // without a minus.
    for (int i = first; i < length && zero; ++i) zero = s[i] == '0';
    std::u16string r;
    r.reserve(static_cast<size_t>(length - first + (lead - first) / 3 + 2));
    if (d.negative && !zero) r += u'-';
    if (grouping) {
        r += Group(std::string(s + first, s + lead), fs.ThousandSeparator);
    } else {
        r.append(s + first, s + lead);
    }
    if (decimals > 0) {
        r += fs.DecimalSeparator;
        r.append(s + lead, s + length);
    }
    return r;
}

// ---- FormatFloat ----

std::vector<std::u16string> SplitSections(const std::u16string& p) {
    // There is at least one section, even for an empty pattern, so callers may use the first
    // without a check.
    std::vector<std::u16string> sections(1);
    char16_t quote = 0;
    for (char16_t c : p) {
        if (quote) {
            if (c == quote) quote = 0;
            // Quotes stay in the section, because ApplySection needs them to recognise literal
            // text. A semicolon inside them does not split.
            sections.back() += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            sections.back() += c;
        } else if (c == u';') {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    return sections;
}

// Lays a value out by one section in two passes. The first counts placeholders and finds point,
// grouping and exponent, the number is then rounded to fit, and the second walks the section again
// and puts digits in place of placeholders. Both passes must treat quotes and the exponent alike,
// or the digits shift.
std::u16string ApplySection(const std::u16string& sec, long double v, bool writeSign, const TFormatSettings& fs) {
    // Analysis pass.
    int intPlaces = 0, firstZeroInt = -1, fracZeros = 0, fracPlaces = 0, expDigits = 0;
    bool grouping = false, seenPoint = false, scientific = false, expAlwaysSign = false;
    size_t expPos = std::u16string::npos;
    char16_t quote = 0;
    for (size_t i = 0; i < sec.size(); ++i) {
        char16_t c = sec[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (!scientific && (c == u'E' || c == u'e') && i + 1 < sec.size() &&
                   (sec[i + 1] == u'+' || sec[i + 1] == u'-')) {
            scientific = true;
            expAlwaysSign = sec[i + 1] == u'+';
            expPos = i;
            size_t j = i + 2;
            while (j < sec.size() && sec[j] == u'0') ++expDigits, ++j;
            // Leaves i on the last character of the exponent, as the loop itself steps on.
            i = j - 1;
        } else if (scientific) {
            continue;
        } else if (c == u'0' || c == u'#') {
            if (seenPoint) {
                ++fracPlaces;
                // The last 0 after the point sets the least number of decimals. "0.0#" has two
                // places and one compulsory: 2 gives 2.0 and 1.25 gives 1.25.
                if (c == u'0') fracZeros = fracPlaces;
            } else {
                if (c == u'0' && firstZeroInt < 0) firstZeroInt = intPlaces;
                ++intPlaces;
            }
        } else if (c == u'.') {
            seenPoint = true;
        } else if (c == u',' && !seenPoint) {
            grouping = true;
        }
    }
    // Integer digits that must appear, counted from the leftmost 0: "#,##0" has four places with
    // the 0 in the fourth, so one.
    int minInt = firstZeroInt < 0 ? 0 : intPlaces - firstZeroInt;

    std::string ip, fp;
    int exp10 = 0;
    bool negative = std::signbit(v) && v != 0;
    long double a = std::fabs(v);
    if (scientific) {
        int lead = intPlaces > 0 ? intPlaces : 1;
        Decimal d = ToDecimal(a, 15);
        // The mantissa gets as many integer digits as the section has places for. 12345 in
        // "0.00E+00" has exponent 5 and lead 1, so exp10 is 4 and the result is 1.23E+04.
        if (!IsZero(d.digits)) exp10 = d.exponent - lead;
        Decimal m = d;
        m.exponent = IsZero(d.digits) ? 0 : lead;
        FixedDigits(m, fracPlaces, ip, fp);
        // 9.99 in "0.0E+0" rounds to 10.0, one digit too many. The exponent goes up to 1, and
        // 0.999 is rounded afresh to 1.0, giving 1.0E+1.
        if (static_cast<int>(ip.size()) > lead) {  // rounding carried into a new digit
            ++exp10;
            m = ToDecimal(a / std::pow(10.0L, static_cast<long double>(exp10)), 15);
            FixedDigits(m, fracPlaces, ip, fp);
        }
    } else {
        // Whole values keep every digit of a 64-bit integer; others the 15 digits of a double.
        int precision = (a == std::trunc(a) && a < 1e19L) ? 19 : 15;
        FixedDigits(ToDecimal(a, precision), fracPlaces, ip, fp);
    }
    while (fp.size() > static_cast<size_t>(fracZeros) && !fp.empty() && fp.back() == '0') fp.pop_back();
    // When no 0 asks for an integer digit, a lone zero is left out: 0.5 in "#.##" gives .5.
    if (ip == "0" && minInt == 0) ip.clear();
    while (static_cast<int>(ip.size()) < minInt) ip.insert(ip.begin(), '0');
    // Judged after rounding, so a negative value that shows as zero has no minus.
    if (IsZero(ip) && IsZero(fp)) negative = false;

    // Output pass.
    std::u16string r;
    if (negative && writeSign) r += u'-';
    int L = static_cast<int>(ip.size());
    int placeholder = 0;
    size_t fracIndex = 0;
    seenPoint = false;
    quote = 0;
    auto emitDigit = [&](int idx) {
        r += static_cast<char16_t>(ip[static_cast<size_t>(idx)]);
        // Counts the digits to the right in the whole integer part, so grouping does not depend on
        // which placeholder writes the digit.
        int left = L - 1 - idx;
        if (grouping && left > 0 && left % 3 == 0) r += fs.ThousandSeparator;
    };
    for (size_t i = 0; i < sec.size(); ++i) {
        char16_t c = sec[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else {
                r += c;
            }
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (scientific && i == expPos) {
            r += c;
            r += ExponentText(exp10, expAlwaysSign, expDigits);
            // Skips the sign and the zeros of the exponent, which the first pass counted; the
            // loop's own step takes care of the E.
            i += 1 + static_cast<size_t>(expDigits);
        } else if ((c == u'0' || c == u'#') && !seenPoint) {
            int fromRight = intPlaces - 1 - placeholder;
            if (placeholder == 0) {
                // The first placeholder also writes the digits that have no place of their own.
                // For 1234 in "#0" it writes 123 and the second writes 4. Each later one writes a
                // single digit, so literals between them keep their position: 5551234 in
                // "000-0000" gives 555-1234.
                for (int idx = 0; idx < L - fromRight; ++idx) emitDigit(idx);
            } else if (L - 1 - fromRight >= 0) {
                emitDigit(L - 1 - fromRight);
            }
            ++placeholder;
        } else if (c == u'0' || c == u'#') {
            // Optional decimals that were stripped write nothing.
            if (fracIndex < fp.size()) r += static_cast<char16_t>(fp[fracIndex]);
            ++fracIndex;
        } else if (c == u'.') {
            // No separator when no decimals are left: 2 in "0.##" is plain 2.
            if (!seenPoint && !fp.empty()) r += fs.DecimalSeparator;
            seenPoint = true;
        } else if (c == u',') {
            // a marker only
        } else {
            r += c;
        }
    }
    return r;
}

// ---- float text ----

// The characters of a number for from_chars: on the stack, unless the text is long.
class NumberText {
public:
    void operator+=(char c) {
        if (size_ < sizeof stack_) {
            stack_[size_++] = c;
            return;
        }
        // The first character that no longer fits moves the collected text to the heap, and later
        // ones are added there.
        if (heap_.empty()) heap_.assign(stack_, size_);
        heap_ += c;
        ++size_;
    }
    // Must agree with the switch above: up to the size of the array the stack holds the text,
    // beyond it the heap.
    const char* begin() const { return size_ <= sizeof stack_ ? stack_ : heap_.data(); }
    const char* end() const { return begin() + size_; }
    // from_chars reports too large and too small values with the same code; the sign of the
    // exponent tells them apart. It relies on ParseFloat writing a lower-case e.
    bool HasNegativeExponent() const { return std::string_view(begin(), size_).find("e-") != std::string_view::npos; }

private:
    char stack_[48];
    size_t size_ = 0;
    std::string heap_;
};

// Most values read are short ("0,55", "230", "1.25E+3"): while the digits make a whole number of
// at most 2^53 and the power of ten stays within 22, both are exact doubles and one multiplication
// or division rounds the value correctly (Clinger's fast path); any other number goes through
// from_chars.
class ExactParts {
public:
    void Digit(char16_t c, bool fraction) {
        const unsigned d = c - u'0';
        // Tests before multiplying that mantissa * 10 + d stays within the limit, so the product
        // cannot overflow. Once a digit is refused, Value answers false, whatever follows.
        if (mantissa_ > (kExact - d) / 10) {
            exact_ = false;
            return;
        }
        mantissa_ = mantissa_ * 10 + d;
        // A fraction digit lowers the power by one: 1.25 becomes 125 with exponent -2.
        exponent_ -= fraction;
    }
    // The exponent's digits, the first four of them counted.
    void ExponentDigit(char16_t c, int at) {
        // Giving up at the fifth digit keeps the exponent small enough for an int.
        if (at >= 4) exact_ = false;
        else given_ = given_ * 10 + (c - u'0');
    }
    void ExponentSign(bool negative) { negativeExponent_ = negative; }
    bool Value(bool negative, double& out) const {
        const int exponent = exponent_ + (negativeExponent_ ? -given_ : given_);
        if (!exact_ || exponent < -22 || exponent > 22) return false;
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        double v = static_cast<double>(mantissa_);
        // Divides for negative powers, because 0.01 is not exact as a double while 100 is.
        // "1.25E+3" is 125 with exponent -2 + 3 = 1, so 125 * 10 = 1250.
        v = exponent < 0 ? v / kPowers[-exponent] : v * kPowers[exponent];
        out = negative ? -v : v;
        return true;
    }

private:
    static constexpr uint64_t kExact = uint64_t{1} << 53;
    uint64_t mantissa_ = 0;
    int exponent_ = 0, given_ = 0;
    bool negativeExponent_ = false, exact_ = true;
};

// Accepts blanks around the number, a sign, digits with one separator and an exponent; grouping
// separators are not accepted. On failure out is left untouched.
bool ParseFloat(std::u16string_view s, char16_t sep, long double& out) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] <= u' ') ++b;
    while (e > b && s[e - 1] <= u' ') --e;
    NumberText ascii;
    ExactParts exact;
    size_t i = b;
    bool negative = false;
    if (i < e && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    // Only a minus is passed on, because from_chars does not take a leading plus.
    if (negative) ascii += '-';
    int digits = 0;
    for (; i < e && s[i] >= u'0' && s[i] <= u'9'; ++i, ++digits) ascii += static_cast<char>(s[i]), exact.Digit(s[i], false);
    if (i < e && s[i] == sep) {
        // from_chars expects a point, whatever separator the text uses.
        ascii += '.';
        ++i;
        for (; i < e && s[i] >= u'0' && s[i] <= u'9'; ++i, ++digits) ascii += static_cast<char>(s[i]), exact.Digit(s[i], true);
    }
    // One digit on either side of the separator is enough: "5." and ".5" are numbers, a lone
    // separator is not.
    if (digits == 0) return false;
    if (i < e && (s[i] == u'E' || s[i] == u'e')) {
        ascii += 'e';
        ++i;
        if (i < e && (s[i] == u'+' || s[i] == u'-')) exact.ExponentSign(s[i] == u'-'), ascii += static_cast<char>(s[i++]);
        int expDigits = 0;
        for (; i < e && s[i] >= u'0' && s[i] <= u'9'; ++i, ++expDigits) ascii += static_cast<char>(s[i]), exact.ExponentDigit(s[i], expDigits);
        // An E without digits makes the whole text invalid, rather than ending the number before
        // it.
        if (expDigits == 0) return false;
    }
    // Something is left over after the number, so the text is not one.
    if (i != e) return false;
    if (double fast = 0; exact.Value(negative, fast)) {
        out = fast;
        return true;
    }
    double d = 0;
    // Parsed as a double, so the long double result carries no more than double precision.
    auto res = std::from_chars(ascii.begin(), ascii.end(), d);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large is no value at all.
        if (!ascii.HasNegativeExponent()) return false;
        // The sign is kept even when the value vanishes.
        d = negative ? -0.0 : 0.0;
    } else if (res.ec != std::errc()) {
        return false;
    }
    out = d;
    return true;
}

[[noreturn]] void ThrowFloatError(const UnicodeString& s) {
    throw EConvertError(u"'" + s + u"' is not a valid floating point value");
}

[[noreturn]] void ThrowIntError(const UnicodeString& s) {
    throw EConvertError(u"'" + s + u"' is not a valid integer value");
}

// ---- Format ----

[[noreturn]] void ThrowFormatError(const UnicodeString& pattern) {
    throw EConvertError(u"Format '" + pattern + u"' invalid or incompatible with argument");
}

std::u16string Pad(std::u16string text, int width, bool left) {
    // Text longer than the width is kept whole; width is a minimum.
    if (width > static_cast<int>(text.size())) {
        std::u16string fill(static_cast<size_t>(width) - text.size(), u' ');
        text = left ? text + fill : fill + text;
    }
    return text;
}

std::u16string HexOf(uint64_t v, int minDigits) {
    static const char16_t* kHex = u"0123456789ABCDEF";
    std::u16string r;
    // Runs at least once, so zero gives "0". 255 with four digits gives 00FF.
    do {
        r.insert(r.begin(), kHex[v & 15]);
        v >>= 4;
    } while (v);
    while (static_cast<int>(r.size()) < minDigits) r.insert(r.begin(), u'0');
    return r;
}

// Copies the pattern and replaces each specifier, written as % [index:] [-] [width] [.precision]
// type, by the argument it names. The variable next is the argument cursor: an index sets it and
// later specifiers go on from there, so "%1:s" followed by "%s" uses arguments 1 and 2. A missing
// argument or one of the wrong kind throws.
UnicodeString DoFormat(const UnicodeString& pattern, const TVarRec* args, size_t count) {
    const std::u16string& p = pattern.str();
    TFormatSettings fs = GetFormatSettings();
    std::u16string out;
    size_t next = 0;
    size_t i = 0;
    // A * takes its number from the argument list and moves the cursor, so it stands before the
    // value it applies to.
    auto takeInt = [&]() -> int {
        if (next >= count || args[next].kind != TVarRec::vtInteger) ThrowFormatError(pattern);
        return static_cast<int>(args[next++].i);
    };
    // Reads digits or a * and answers whether there was either; without them value is 0.
    auto readNumber = [&](int& value) -> bool {
        if (i < p.size() && p[i] == u'*') {
            ++i;
            value = takeInt();
            return true;
        }
        bool any = false;
        value = 0;
        while (i < p.size() && p[i] >= u'0' && p[i] <= u'9') {
            // Stops long before int overflows: the largest value that gets through is 1000009.
            if (value > 100000) ThrowFormatError(pattern);
            value = value * 10 + (p[i++] - u'0');
            any = true;
        }
        return any;
    };
    while (i < p.size()) {
        char16_t c = p[i++];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i < p.size() && p[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // index ":"
        size_t save = i;
        int number = 0;
        bool haveNumber = false;
        if (i < p.size() && p[i] >= u'0' && p[i] <= u'9') haveNumber = readNumber(number);
        if (haveNumber && i < p.size() && p[i] == u':') {
            // The index counts from 0. One beyond the arguments is caught when the argument is
            // fetched.
            next = static_cast<size_t>(number);
            ++i;
        } else {
            // The digits were not followed by a colon, so they are a width: go back and read them
            // again below.
            i = save;
        }
        bool left = false;
        if (i < p.size() && p[i] == u'-') left = true, ++i;
        int width = 0, precision = -1;
        readNumber(width);
        if (i < p.size() && p[i] == u'.') {
            ++i;
            int pr = 0;
            readNumber(pr);
            // A point without digits means precision 0, whereas no point at all leaves -1, for
            // which each type has its own default.
            precision = pr;
        }
        if (i >= p.size()) ThrowFormatError(pattern);
        char16_t type = static_cast<char16_t>(LowerChar(p[i++]));
        if (next >= count) ThrowFormatError(pattern);
        const TVarRec& a = args[next++];
        std::u16string text;
        switch (type) {
            case u'd':
            case u'u': {
                if (a.kind != TVarRec::vtInteger) ThrowFormatError(pattern);
                int64_t v = a.i;
                // Shows the low 32 bits without a sign: -1 becomes 4294967295.
                if (type == u'u') v = static_cast<int64_t>(static_cast<uint32_t>(v));
                bool neg = v < 0;
                // Negates in unsigned arithmetic, since the smallest 64-bit integer has no
                // positive counterpart.
                uint64_t mag = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
                std::u16string digits = Widen(std::to_string(mag));
                while (precision > 0 && static_cast<int>(digits.size()) < precision) digits.insert(digits.begin(), u'0');
                // The sign is added after the padding, so precision counts digits only: -7 with
                // precision 3 gives -007.
                text = (neg ? u"-" : u"") + digits;
                break;
            }
            case u'x':
                if (a.kind != TVarRec::vtInteger) ThrowFormatError(pattern);
                text = HexOf(static_cast<uint64_t>(a.i), precision);
                break;
            case u'e':
            case u'f':
            case u'g':
            case u'n':
            case u'm': {
                if (a.kind != TVarRec::vtExtended) ThrowFormatError(pattern);
                if (type == u'e') {
                    // Precision here means significant digits, and the exponent has at least three
                    // digits.
                    text = FloatToStrF(a.d, ffExponent, precision < 0 ? 15 : precision, 3, fs).str();
                } else if (type == u'g') {
                    text = General(a.d, precision < 0 ? 15 : precision, 0, fs);
                } else {
                    TFloatFormat ff = type == u'f' ? ffFixed : (type == u'n' ? ffNumber : ffCurrency);
                    // For these types precision means decimals, two unless given, and up to 18
                    // significant digits are kept.
                    text = FloatToStrF(a.d, ff, 18, precision < 0 ? 2 : precision, fs).str();
                }
                break;
            }
            case u's':
                if (a.kind != TVarRec::vtString && a.kind != TVarRec::vtChar) ThrowFormatError(pattern);
                text = a.s.str();
                // For strings precision is a maximum length, and the rest is cut off.
                if (precision >= 0 && static_cast<int>(text.size()) > precision) text.resize(static_cast<size_t>(precision));
                break;
            case u'p':
                if (a.kind != TVarRec::vtPointer) ThrowFormatError(pattern);
                text = HexOf(reinterpret_cast<uintptr_t>(a.p), 16);
                break;
            default:
                ThrowFormatError(pattern);
        }
        out += Pad(std::move(text), width, left);
    }
    return UnicodeString(std::move(out));
}

int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

}  // namespace

// ---- Integers ----

UnicodeString IntToStr(int value) { return UnicodeString(Widen(std::to_string(value))); }
UnicodeString IntToStr(int64_t value) { return UnicodeString(Widen(std::to_string(value))); }

// The value is taken as unsigned, so -1 gives sixteen F digits.
UnicodeString IntToHex(int64_t value, int digits) { return UnicodeString(HexOf(static_cast<uint64_t>(value), digits)); }

// value is written only on success, so the caller's variable keeps its content when the text is no
// number.
bool TryStrToInt(const UnicodeString& s, int& value) {
    int32_t v = 0;
    if (!vcl::ParseInt32(s.view(), v)) return false;
    value = v;
    return true;
}

int StrToInt(const UnicodeString& s) {
    int v = 0;
    if (!TryStrToInt(s, v)) ThrowIntError(s);
    return v;
}

int StrToIntDef(const UnicodeString& s, int defaultValue) {
    int v = 0;
    // The default replaces both invalid text and numbers that ParseInt32 rejects.
    return TryStrToInt(s, v) ? v : defaultValue;
}

bool TryStrToInt64(const UnicodeString& s, int64_t& value) {
    int64_t v = 0;
    if (!vcl::ParseInt64(s.view(), v)) return false;
    value = v;
    return true;
}

int64_t StrToInt64(const UnicodeString& s) {
    int64_t v = 0;
    if (!TryStrToInt64(s, v)) ThrowIntError(s);
    return v;
}

int64_t StrToInt64Def(const UnicodeString& s, int64_t defaultValue) {
    int64_t v = 0;
    return TryStrToInt64(s, v) ? v : defaultValue;
}

// ---- Floats ----

UnicodeString FloatToStr(long double value) {
    // Only the separator of the settings: not a copy of the whole table per number.
    TFormatSettings separator;
    separator.DecimalSeparator = GetFormatDecimalSeparator();
    return UnicodeString(General(value, 15, 0, separator));
}

UnicodeString FloatToStr(long double value, const TFormatSettings& settings) {
    // Fifteen digits hide the binary rest of a double: 0.1 + 0.2 is written as 0.3.
    return UnicodeString(General(value, 15, 0, settings));
}

UnicodeString FloatToStrF(long double value, TFloatFormat format, int precision, int digits) {
    if (format == ffGeneral || format == ffExponent || format == ffFixed) {
        // These need only the decimal separator: not a copy of the whole table per number.
        TFormatSettings separator;
        separator.DecimalSeparator = GetFormatDecimalSeparator();
        return FloatToStrF(value, format, precision, digits, separator);
    }
    return FloatToStrF(value, format, precision, digits, GetFormatSettings());
}

// The meaning of digits depends on the format: the least number of exponent digits for ffGeneral
// and ffExponent, the number of decimals for the others.
UnicodeString FloatToStrF(long double value, TFloatFormat format, int precision, int digits,
                          const TFormatSettings& fs) {
    switch (format) {
        case ffGeneral:
            return UnicodeString(General(value, precision, digits, fs));
        case ffExponent: {
            if (!std::isfinite(value)) return UnicodeString(NonFinite(value));
            // Unlike the other formats, a precision above 18 falls back to 15 here instead of
            // being cut to 18.
            if (precision < 1 || precision > 18) precision = 15;
            if (digits < 0) digits = 0;
            if (digits > 4) digits = 4;
            return UnicodeString(Scientific(ToDecimal(value, precision), false, precision, true, digits,
                                            fs.DecimalSeparator));
        }
        case ffFixed:
            return UnicodeString(FixedText(value, precision, digits, false, fs));
        case ffNumber:
            return UnicodeString(FixedText(value, precision, digits, true, fs));
        case ffCurrency:
            // The currency string follows the number after a space; its position is not
            // configurable here.
            return UnicodeString(FixedText(value, precision, digits, true, fs)) + u" " + fs.CurrencyString;
    }
    return UnicodeString(General(value, precision, digits, fs));
}

UnicodeString FormatFloat(const UnicodeString& pattern, long double value) {
    return FormatFloat(pattern, value, GetFormatSettings());
}

// A pattern has up to three sections, for positive, negative and zero values. A missing or empty
// second or third section falls back to the first.
UnicodeString FormatFloat(const UnicodeString& pattern, long double value, const TFormatSettings& fs) {
    if (!std::isfinite(value)) return UnicodeString(NonFinite(value));
    if (pattern.IsEmpty()) return FloatToStr(value, fs);
    std::vector<std::u16string> sections = SplitSections(pattern.str());
    if (value == 0 && sections.size() >= 3 && !sections[2].empty())
        return UnicodeString(ApplySection(sections[2], value, false, fs));
    // No minus is written here, because the section shows the sign in its own way: -2.5 in
    // "0.0;(0.0)" gives (2.5).
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return UnicodeString(ApplySection(sections[1], value, false, fs));
    return UnicodeString(ApplySection(sections[0], value, true, fs));
}

bool TextToFloat(const UnicodeString& s, long double& value) {
    return ParseFloat(s.view(), GetFormatDecimalSeparator(), value);
}

bool TextToFloat(const UnicodeString& s, long double& value, const TFormatSettings& settings) {
    return ParseFloat(s.view(), settings.DecimalSeparator, value);
}

bool TextToFloat(const AnsiString& s, long double& value) {
    std::u16string wide;
    wide.reserve(s.str().size());
    // Going through unsigned char keeps bytes from 128 upwards from being sign-extended.
    for (unsigned char c : s.str()) wide += static_cast<char16_t>(c);
    // The text is compared byte for byte, so the separator is reduced to one byte as well.
    char16_t sep = static_cast<char16_t>(static_cast<unsigned char>(GetFormatDecimalSeparator() & 0xFF));
    return ParseFloat(wide, sep, value);
}

bool TryStrToFloat(const UnicodeString& s, long double& value) { return TextToFloat(s, value); }

bool TryStrToFloat(const UnicodeString& s, double& value) {
    // Parsed into a local first, so that value stays unchanged on failure.
    long double v = 0;
    if (!TextToFloat(s, v)) return false;
    value = static_cast<double>(v);
    return true;
}

long double StrToFloat(const UnicodeString& s) {
    long double v = 0;
    if (!TextToFloat(s, v)) ThrowFloatError(s);
    return v;
}

long double StrToFloatDef(const UnicodeString& s, long double defaultValue) {
    long double v = 0;
    return TextToFloat(s, v) ? v : defaultValue;
}

// ---- Format ----

UnicodeString Format(const UnicodeString& pattern, std::initializer_list<TVarRec> args) {
    return DoFormat(pattern, args.begin(), args.size());
}

UnicodeString Format(const UnicodeString& pattern, const std::vector<TVarRec>& args) {
    return DoFormat(pattern, args.data(), args.size());
}

AnsiString Format(const AnsiString& pattern, std::initializer_list<TVarRec> args) {
    // Formats in UTF-16 and converts the finished text back, so widths and precisions count UTF-16
    // units, not bytes.
    return AnsiString(DoFormat(UnicodeString(pattern), args.begin(), args.size()));
}

// ---- Case, comparison, blanks, replacing ----

UnicodeString AnsiUpperCase(const UnicodeString& s) { return s.UpperCase(); }
UnicodeString AnsiLowerCase(const UnicodeString& s) { return s.LowerCase(); }
AnsiString AnsiUpperCase(const AnsiString& s) { return AnsiString(UnicodeString(s).UpperCase()); }
AnsiString AnsiLowerCase(const AnsiString& s) { return AnsiString(UnicodeString(s).LowerCase()); }

// Changes a to z only; accented and other letters stay as they are. AnsiUpperCase hands the work
// to the string class instead.
UnicodeString UpperCase(const UnicodeString& s) {
    std::u16string r = s.str();
    for (auto& c : r)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    return UnicodeString(std::move(r));
}

UnicodeString LowerCase(const UnicodeString& s) {
    std::u16string r = s.str();
    for (auto& c : r)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return UnicodeString(std::move(r));
}

int AnsiCompareText(const UnicodeString& a, const UnicodeString& b) {
    // The order comes from the collation, so it can differ from CompareText, which compares
    // upper-cased texts. The last argument is what separates this from AnsiCompareStr.
    return collation::Compare(a.view(), b.view(), true);
}

int AnsiCompareStr(const UnicodeString& a, const UnicodeString& b) {
    return collation::Compare(a.view(), b.view(), false);
}

bool AnsiSameText(const UnicodeString& a, const UnicodeString& b) { return AnsiCompareText(a, b) == 0; }
bool SameText(const UnicodeString& a, const UnicodeString& b) { return CompareText(a, b) == 0; }
// Sign reduces the result to -1, 0 or 1, so callers may rely on these values.
int CompareText(const UnicodeString& a, const UnicodeString& b) { return Sign(UpperCase(a).Compare(UpperCase(b))); }
int CompareStr(const UnicodeString& a, const UnicodeString& b) { return a.Compare(b); }

UnicodeString Trim(const UnicodeString& s) { return s.Trim(); }
UnicodeString TrimLeft(const UnicodeString& s) { return s.TrimLeft(); }
UnicodeString TrimRight(const UnicodeString& s) { return s.TrimRight(); }
AnsiString Trim(const AnsiString& s) { return s.Trim(); }
AnsiString TrimLeft(const AnsiString& s) { return s.TrimLeft(); }
AnsiString TrimRight(const AnsiString& s) { return s.TrimRight(); }

UnicodeString StringReplace(const UnicodeString& s, const UnicodeString& from, const UnicodeString& to,
                            TReplaceFlags flags) {
    // An empty search text would match at the same place again and again, and the loop would not
    // end.
    if (from.IsEmpty()) return s;
    const std::u16string& src = s.str();
    // The search runs in the upper-cased copy while the output is cut from the original, so that
    // unmatched text keeps its case. Positions in both must correspond.
    std::u16string hay = (flags & rfIgnoreCase) ? s.UpperCase().str() : src;
    std::u16string needle = (flags & rfIgnoreCase) ? from.UpperCase().str() : from.str();
    std::u16string out;
    size_t pos = 0;
    while (true) {
        size_t p = hay.find(needle, pos);
        if (p == std::u16string::npos) break;
        out.append(src, pos, p - pos);
        out += to.str();
        // Goes on behind the match, so inserted text is not searched again. Replacing aa by b
        // throughout aaa gives ba.
        pos = p + needle.size();
        if (!(flags & rfReplaceAll)) break;
    }
    // Copies what follows the last match, or the whole text when there was none.
    out.append(src, pos, std::u16string::npos);
    return UnicodeString(std::move(out));
}

UnicodeString QuotedStr(const UnicodeString& s) { return AnsiQuotedStr(s, u'\''); }

UnicodeString AnsiQuotedStr(const UnicodeString& s, char16_t quote) {
    std::u16string r(1, quote);
    for (char16_t c : s.str()) {
        r += c;
        // Doubles quotes inside the text, so it's becomes 'it''s' and AnsiExtractQuotedStr can
        // read it back.
        if (c == quote) r += c;
    }
    r += quote;
    return UnicodeString(std::move(r));
}

// pos counts from 0 and is moved past the closing quote. For 'a''b',c from 0 the result is a'b and
// pos is 6, on the comma. Without a closing quote the rest of the text is taken.
UnicodeString AnsiExtractQuotedStr(const UnicodeString& s, size_t& pos, char16_t quote) {
    const std::u16string& t = s.str();
    // pos stays where it is when no quote stands there, which is how a caller can tell this from
    // an empty quoted text.
    if (pos >= t.size() || t[pos] != quote) return UnicodeString();
    std::u16string r;
    size_t i = pos + 1;
    while (i < t.size()) {
        if (t[i] == quote) {
            if (i + 1 < t.size() && t[i + 1] == quote) {
                r += quote;
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        r += t[i++];
    }
    pos = i;
    return UnicodeString(std::move(r));
}
