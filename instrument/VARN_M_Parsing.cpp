#include "instrument/VARN_M_Parsing.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "baselib/strings/BTL_CRTF2Plain.h"
#include "baselib/strings/Btl_datetimeutilities.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Objbase.h"

namespace VARN_M {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

UnicodeString ExtractNumberText(const UnicodeString& text) {
    std::u16string out;
    const std::u16string& s = text.str();
    size_t i = 0;
    if (!s.empty() && (s[0] == u'<' || s[0] == u'>')) out += s[i++];
    for (; i < s.size(); ++i) {
        char16_t c = s[i];
        if (IsDigit(c) || c == u'.' || c == u',' || c == u'-' || c == u'+') out += c;
    }
    return UnicodeString(out);
}

UnicodeString ExtractFirstNumber(const UnicodeString& text) {
    std::u16string out;
    for (char16_t c : text.str()) {
        bool part = IsDigit(c) || c == u'.' || c == u',' || c == u'-' || c == u'+' || c == u'<' || c == u'>';
        if (part) {
            out += c == u',' ? u'.' : c;
        } else if (!out.empty()) {
            break;
        }
    }
    return UnicodeString(out);
}

std::pair<UnicodeString, UnicodeString> SplitValueAndUnit(const UnicodeString& text) {
    UnicodeString s = ReplaceFirst(ReplaceFirst(text, u"&lt;", u"<"), u"&gt;", u">");
    std::u16string rest = s.str();
    std::u16string relation;
    if (!rest.empty() && (rest[0] == u'<' || rest[0] == u'>')) {
        relation = rest.substr(0, 1);
        rest.erase(0, 1);
    }
    size_t n = 0;
    while (n < rest.size()) {
        char16_t c = rest[n];
        if (!(IsDigit(c) || c == u'+' || c == u',' || c == u'-' || c == u'.' || c == u'E' || c == u'e')) break;
        ++n;
    }
    UnicodeString unit = ReplaceFirst(UnicodeString(rest.substr(n)), u"?", u"Ohm").Trim();
    return {UnicodeString(relation + rest.substr(0, n)), unit};
}

UnicodeString ScaleValueText(const UnicodeString& text, double factor, bool dropRelation, int decimals) {
    if (text.IsEmpty()) return UnicodeString();
    if (text.Contains(u"---")) return u"---";
    std::u16string s = text.str();
    char16_t relation = 0;
    if (s[0] == u'<' || s[0] == u'>') {
        relation = s[0];
        s.erase(0, 1);
    }
    std::string kept;
    for (char16_t c : s)
        if (IsDigit(c) || c == u'+' || c == u'-' || c == u'.' || c == u'E' || c == u'e') kept += static_cast<char>(c);
    // The instrument writes a point whatever the machine's locale: a parse that follows the C
    // library's locale would read 0.55 as 0 in a process set to German.
    double value = 0;
    const char* first = kept.c_str();
    if (first[0] == '+' && first[1] != '+' && first[1] != '-') ++first;
    std::from_chars(first, kept.c_str() + kept.size(), value);
    double power = std::pow(10.0, decimals);
    double scaled = value * factor * power;
    double cut = std::trunc(scaled);
    // Decimal values are not exact in binary: 0.57 * 10000 is 5699.999999999999. A product that
    // lies within rounding noise of the next whole number is that number, so the truncation
    // keeps the digits that were written.
    double next = cut + (scaled < 0 ? -1.0 : 1.0);
    if (std::fabs(scaled - next) <= 32 * DBL_EPSILON * std::fmax(1.0, std::fabs(scaled))) cut = next;
    UnicodeString result = FloatToStr(cut / power);
    if (!dropRelation && relation) result = UnicodeString(relation) + result;
    return result;
}

double GetUnitPrefixFactor(const UnicodeString& unit) {
    static const struct {
        const char16_t* unit;
        double factor;
    } kFactors[] = {
        {u"mOhm", 0.001}, {u"Ohm", 1},     {u"kOhm", 1000}, {u"MOhm", 1000000}, {u"GOhm", 1000000000},
        {u"mA", 0.001},   {u"A", 1},       {u"kA", 1000},   {u"MA", 1000000},   {u"GA", 1000000000},
    };
    for (const auto& f : kFactors)
        if (unit == f.unit) return f.factor;
    return 1;
}

double GetUnitConversionFactor(UnicodeString& unit, const UnicodeString& target) {
    double factor = 1;
    if (!unit.IsEmpty() && !target.IsEmpty()) {
        double to = GetUnitPrefixFactor(target);
        factor = to == 0 ? 1 : GetUnitPrefixFactor(unit) / to;
    }
    unit = target;
    return factor;
}

int64_t RoundHalfAwayFromZero(int decimals, double value) {
    double power = std::pow(10.0, decimals);
    double rounded = std::trunc(std::round(value * power) / power);
    // A value from outside may lie past what 64 bits hold: it stops at the nearer end.
    if (std::isnan(rounded)) return 0;
    if (rounded >= 9223372036854775808.0) return INT64_MAX;
    if (rounded < -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(rounded);
}

UnicodeString ReplaceFirst(const UnicodeString& text, const UnicodeString& oldText, const UnicodeString& newText) {
    if (oldText.IsEmpty()) return text;
    std::u16string s = text.str();
    size_t at = s.find(oldText.str());
    if (at == std::u16string::npos) return text;
    s.replace(at, oldText.str().size(), newText.str());
    return UnicodeString(s);
}

UnicodeString ReplaceFirstMatch(const UnicodeString& text, const UnicodeString& oldText, const UnicodeString& newText) {
    return ReplaceFirst(text, oldText, newText);
}

namespace {

// For each start of the old text, the length of its longest shorter start that also ends it:
// where a match that breaks off goes on.
std::vector<size_t> Fallbacks(const std::u16string& o) {
    std::vector<size_t> fall(o.size(), 0);
    for (size_t i = 1, q = 0; i < o.size(); ++i) {
        while (q > 0 && o[i] != o[q]) q = fall[q - 1];
        if (o[i] == o[q]) ++q;
        fall[i] = q;
    }
    return fall;
}

}  // namespace

// The repeated form, "replace the first occurrence, searching from the start, until there is
// none", in one pass from left to right. What has been passed never holds the old text, since an
// occurrence is replaced as soon as its last character is read; so the first occurrence of the
// whole text is always the next one to end, and the replacement is read again after what
// precedes it, with which it may form the old text anew ("aab" without "ab" for "b" gives "b").
UnicodeString ReplaceAll(const UnicodeString& text, const UnicodeString& oldText, const UnicodeString& newText) {
    if (oldText.IsEmpty()) return text;
    const std::u16string& s = text.str();
    const std::u16string& o = oldText.str();
    const std::u16string& n = newText.str();
    size_t from = 0;
    size_t at = s.find(o);
    if (at == std::u16string::npos) return text;
    std::u16string out;
    out.reserve(s.size());
    if (n.find(o) != std::u16string::npos) {
        // Searching from the start again would never end: one pass, not reading replacements again.
        for (; at != std::u16string::npos; at = s.find(o, from)) {
            out.append(s, from, at - from);
            out += n;
            from = at + o.size();
        }
        out.append(s, from, std::u16string::npos);
        return UnicodeString(out);
    }
    const std::vector<size_t> fall = Fallbacks(o);
    auto advance = [&](size_t q, char16_t c) {
        while (q > 0 && o[q] != c) q = fall[q - 1];
        return o[q] == c ? q + 1 : q;
    };
    size_t q = 0;         // how much of the old text ends what has been passed
    std::u16string again;  // replacements still to be read, last character first
    auto replace = [&] {
        // The old text's start that ends what remains lies in its last characters.
        q = 0;
        for (size_t i = out.size() - std::min(out.size(), o.size() - 1); i < out.size(); ++i) q = advance(q, out[i]);
        again.append(n.rbegin(), n.rend());
    };
    while (true) {
        char16_t c;
        if (!again.empty()) {
            c = again.back();
            again.pop_back();
        } else if (q == 0) {
            // Nothing of the old text ends what has been passed: its next occurrence in the text
            // is the next one to end.
            if (at == std::u16string::npos) at = s.find(o, from);
            if (at == std::u16string::npos) break;
            out.append(s, from, at - from);
            from = at + o.size();
            at = std::u16string::npos;
            replace();
            continue;
        } else if (from < s.size()) {
            c = s[from++];
            at = std::u16string::npos;
        } else {
            break;
        }
        out += c;
        q = advance(q, c);
        if (q == o.size()) {
            out.resize(out.size() - o.size());
            replace();
        }
    }
    out.append(s, from, std::u16string::npos);
    return UnicodeString(out);
}

AnsiString TakeLeadingField(AnsiString& text, const AnsiString& separator) {
    std::string& s = text.str();
    size_t at = separator.IsEmpty() ? std::string::npos : s.find(separator.str());
    if (at == std::string::npos) {
        AnsiString field(s);
        s.clear();
        return field;
    }
    AnsiString field(s.substr(0, at));
    s.erase(0, at + separator.str().size());
    return field;
}

bool HasReplyEnvelope(const AnsiString& text) {
    return text.Pos("<reply>") > 0 && text.Pos("</reply>") > 0;
}

AnsiString CutBeforeReply(const AnsiString& text) {
    if (!HasReplyEnvelope(text)) return text;
    return AnsiString(text.str().substr(static_cast<size_t>(text.Pos("<reply>") - 1)));
}

AnsiString ExtractRcdTypeTag(const UnicodeString& text) {
    static const UnicodeString kTag = u"[RCD-TYP:";
    // Only a tag at the start counts; one elsewhere is no type of this device.
    if (!text.UpperCase().StartsWith(kTag)) return AnsiString();
    std::u16string rest = text.str().substr(static_cast<size_t>(kTag.Length()));
    size_t close = rest.find(u']');
    if (close != std::u16string::npos) rest.erase(close, 1);
    return AnsiString(UnicodeString(rest));
}

TDateTime ParseDateTimeText(const UnicodeString& text) {
    const char16_t* layout = text.Contains(u"-") ? u"yyyy-mm-dd hh:nn:ss" : u"dd.mm.yyyy hh:nn:ss";
    try {
        return BTL::StrToDateTime(layout, text);
    } catch (const Exception&) {
        return TDateTime(0.0);
    }
}

UnicodeString RtfToPlainText(const UnicodeString& text) {
    if (text.IsEmpty()) return text;
    BTL::CRTF2Plain converter(text, UnicodeString());
    return converter.Convert();
}

UnicodeString CreateGuidText() {
    GUID g;
    if (CoCreateGuid(&g) != S_OK) return UnicodeString();
    char16_t buf[39];
    if (StringFromGUID2(g, buf, 39) != 39) return UnicodeString();
    return UnicodeString(buf);
}

}  // namespace VARN_M
