/*
 * Turns floats, dates and currency amounts into UTF-16 text and reads floats and dates back from
 * it. Number text is built or collected in 8-bit strings for the C library, and the caller's
 * decimal separator is swapped in or out around that step. Date output walks a picture string from
 * the regional settings; date input splits the text, reads plain numbers and uses the short date
 * picture to tell which number is which. Nothing is kept between calls, and the parsers write
 * their result only once the whole text has been accepted.
 */
#include "platform/vcl/VariantText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/International.h"

namespace vcl::vartext {

namespace {

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Control characters such as tab and line feed count as blanks too, since their codes lie below
// the space.
bool IsBlank(char16_t c) { return c <= u' '; }

// The result is a view into the caller's text and lives only as long as that text.
std::u16string_view TrimBlanks(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// Prints in scientific form first, so rounding to 15 digits happens once and the exponent is the
// one after rounding; the digits are then laid out again. With ',' 1234.5 gives digits "12345" and
// exponent 3, hence "1234,5".
std::u16string FormatFloat(long double value, char16_t decimalSeparator) {
    if (std::isnan(value)) return u"NAN";
    if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
    // Negative zero compares equal as well, so it prints without a sign.
    if (value == 0) return u"0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14Le", value);
    // buf: [-]d.dddddddddddddde[+-]xx
    std::string s(buf);
    bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    size_t e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    // Leaves out the point at index 1. The trimming that follows keeps at least one digit, which
    // the code below relies on when it reads digits[0].
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out;
    if (exponent > -5 && exponent < 15) {
        if (exponent >= 0) {
            // 1500 has digits "15" and exponent 3, so it needs four integer digits and gets two
            // zeros appended.
            size_t intDigits = size_t(exponent) + 1;
            out.append(digits, 0, std::min(digits.size(), intDigits));
            out.append(intDigits > digits.size() ? intDigits - digits.size() : 0, '0');
            if (digits.size() > intDigits) {
                // The value 1 holds the separator's place until the text is widened, because the
                // separator may not fit into one byte.
                out.push_back('\x01');
                out.append(digits, intDigits, std::string::npos);
            }
        } else {
            out.append("0\x01");
            // 0.00123 has exponent -3 and digits "123", so two zeros go between the separator and
            // the digits.
            out.append(size_t(-exponent - 1), '0');
            out.append(digits);
        }
    } else {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('\x01');
            out.append(digits, 1, std::string::npos);
        }
        out.push_back('E');
        // The exponent goes out without a plus sign or leading zeros: 1e15 becomes "1E15".
        out.append(std::to_string(exponent));
    }
    if (negative) out.insert(out.begin(), '-');
    std::u16string result = Widen(out);
    for (char16_t& c : result)
        if (c == 1) c = decimalSeparator;
    return result;
}

// Checks the grammar by hand and copies only accepted characters, so forms that strtold would take
// by itself, such as hexadecimal or "inf", are refused. With ',' the text " -1,5e3 " reaches
// strtold as "-1.5e3".
bool ParseFloat(std::u16string_view text, char16_t decimalSeparator, long double& value) {
    std::u16string_view s = TrimBlanks(text);
    std::string ascii;
    size_t i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ascii += char(s[i++]);
    size_t digits = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ascii += char(s[i++]), ++digits;
    if (i < s.size() && s[i] == decimalSeparator) {
        ascii += '.';
        ++i;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ascii += char(s[i++]), ++digits;
    }
    // Digits on either side of the separator are enough: "5," and ",5" pass, while an empty text,
    // a lone sign or a lone separator fails.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ascii += char(s[i++]);
        size_t expDigits = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ascii += char(s[i++]), ++expDigits;
        if (expDigits == 0) return false;
    }
    // Anything left over, such as an inner blank or a grouping character, rejects the whole text.
    if (i != s.size()) return false;
    value = std::strtold(ascii.c_str(), nullptr);
    return true;
}

namespace {

std::u16string Pad(int v, size_t width) {
    std::u16string s = Widen(std::to_string(v));
    while (s.size() < width) s.insert(s.begin(), u'0');
    return s;
}

// Windows-style picture: d dd M MM yy yyyy H HH h hh m mm s ss, quoted literals; other
// characters stand for themselves.
std::u16string ApplyPicture(const std::u16string& picture, const TDateTime& value) {
    uint16_t y, mo, d, h, mi, se, ms;
    DecodeDate(value, y, mo, d);
    DecodeTime(value, h, mi, se, ms);
    std::u16string out;
    for (size_t i = 0; i < picture.size();) {
        char16_t c = picture[i];
        // Equal letters are taken as one run, whose length picks the form: "d" gives 5 and "dd"
        // gives 05.
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        switch (c) {
            case u'd': out += Pad(d, run >= 2 ? 2 : 1); break;
            case u'M': out += Pad(mo, run >= 2 ? 2 : 1); break;
            case u'y': out += run >= 3 ? Pad(y, 4) : Pad(y % 100, 2); break;
            case u'H': out += Pad(h, run >= 2 ? 2 : 1); break;
            // Twelve-hour clock: 0 and 12 both show as 12, and 13 shows as 1.
            case u'h': out += Pad(h % 12 == 0 ? 12 : h % 12, run >= 2 ? 2 : 1); break;
            case u'm': out += Pad(mi, run >= 2 ? 2 : 1); break;
            case u's': out += Pad(se, run >= 2 ? 2 : 1); break;
            case u'\'': {
                size_t end = picture.find(u'\'', i + 1);
                // An unclosed quote takes the rest of the picture as literal text. The index is
                // set past the quote here, so the common step by run length must be skipped.
                if (end == std::u16string::npos) end = picture.size();
                out += picture.substr(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            default: out += std::u16string(run, c); break;
        }
        i += run;
    }
    return out;
}

// Splits into unsigned numbers with exactly one separator between them; an empty text, a doubled
// or trailing separator, a sign or a blank fails.
bool ReadNumbers(std::u16string_view s, char16_t separator, std::vector<int>& parts) {
    parts.clear();
    size_t i = 0;
    while (true) {
        size_t start = i;
        int v = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            // At most five digits per number keep v within 99999, so the int cannot overflow.
            if (i - start >= 5) return false;
            v = v * 10 + (s[i] - u'0');
            ++i;
        }
        if (i == start) return false;
        parts.push_back(v);
        if (i == s.size()) return true;
        if (s[i] != separator) return false;
        ++i;
    }
}

}  // namespace

std::u16string FormatDate(const TDateTime& value) { return ApplyPicture(GetRegionalSettings().shortDateFormat, value); }

std::u16string FormatDateTime(const TDateTime& value) {
    RegionalSettings rs = GetRegionalSettings();
    std::u16string out = ApplyPicture(rs.shortDateFormat, value);
    // Taking the absolute difference from the truncated value finds the time part of dates with a
    // negative value too.
    double fraction = std::fabs(value.Val - std::trunc(value.Val));
    if (fraction != 0) out += u" " + ApplyPicture(rs.longTimeFormat, value);
    return out;
}

bool ParseDateTime(std::u16string_view text, TDateTime& value) {
    RegionalSettings rs = GetRegionalSettings();
    std::u16string_view s = TrimBlanks(text);
    std::u16string_view datePart = s, timePart;
    // The text is already trimmed, so a blank found here has something on both sides. Without a
    // blank, a time separator marks the text as a time alone.
    size_t blank = s.find(u' ');
    if (blank != std::u16string_view::npos) {
        datePart = s.substr(0, blank);
        timePart = TrimBlanks(s.substr(blank + 1));
    } else if (s.find(rs.timeSeparator) != std::u16string_view::npos) {
        datePart = {};
        timePart = s;
    }
    double result = 0;
    if (!datePart.empty()) {
        std::vector<int> parts;
        if (!ReadNumbers(datePart, rs.dateSeparator, parts) || parts.size() != 3) return false;
        // The order of day, month and year follows the short date format.
        std::u16string order;
        // Only the first appearance of each letter counts: "M/d/yyyy" yields "Mdy". A picture
        // lacking one of the three falls back to day, month, year.
        for (char16_t c : rs.shortDateFormat) {
            char16_t k = c == u'd' ? u'd' : (c == u'M' ? u'M' : (c == u'y' ? u'y' : 0));
            if (k && order.find(k) == std::u16string::npos) order += k;
        }
        if (order.size() != 3) order = u"dMy";
        int d = 0, m = 0, y = 0;
        for (size_t i = 0; i < 3; ++i) {
            if (order[i] == u'd') d = parts[i];
            if (order[i] == u'M') m = parts[i];
            if (order[i] == u'y') y = parts[i];
        }
        // Years below 100 are placed in a century: 49 becomes 2049 and 50 becomes 1950.
        if (y < 100) y += y < 50 ? 2000 : 1900;
        TDateTime date;
        // Must come before the narrowing casts: a year of 67560 would otherwise wrap to 2024 in 16
        // bits.
        if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
        if (!TryEncodeDate(uint16_t(y), uint16_t(m), uint16_t(d), date)) return false;
        result = date.Val;
    }
    if (!timePart.empty()) {
        std::vector<int> parts;
        if (!ReadNumbers(timePart, rs.timeSeparator, parts) || parts.size() < 2 || parts.size() > 3) return false;
        int sec = parts.size() == 3 ? parts[2] : 0;
        if (parts[0] > 23 || parts[1] > 59 || sec > 59) return false;
        TDateTime time;
        if (!TryEncodeTime(uint16_t(parts[0]), uint16_t(parts[1]), uint16_t(sec), 0, time)) return false;
        // For a negative date the time adds to the magnitude: day -2 at 06:00 is -2.25, not -1.75.
        result = result < 0 ? result - time.Val : result + time.Val;
    }
    if (datePart.empty() && timePart.empty()) return false;
    value = TDateTime(result);
    return true;
}

std::u16string FormatCurrency(int64_t scaled, char16_t decimalSeparator) {
    bool negative = scaled < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude has no
    // signed counterpart.
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
    std::string s = std::to_string(magnitude / 10000);
    unsigned frac = unsigned(magnitude % 10000);
    std::u16string out = Widen((negative ? "-" : "") + s);
    if (frac != 0) {
        // Adding 10000 keeps the leading zeros: for 10500 the fraction 500 becomes "10500", then
        // "0500", then "05", giving "1.05".
        std::string f = std::to_string(frac + 10000).substr(1);
        while (!f.empty() && f.back() == '0') f.pop_back();
        out += decimalSeparator;
        out += Widen(f);
    }
    return out;
}

}  // namespace vcl::vartext
