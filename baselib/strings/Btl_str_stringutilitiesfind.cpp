/*
 * Scans a text from the left for its first number: Find1stInt locates the digits and a sign,
 * Find1stFloat widens that range on both sides, and Cut1stFloat returns the text inside it.
 * Indexes are 0-based during the scan and become 1-based positions at the end.
 */
#include "baselib/strings/Btl_str_stringutilitiesfind.h"

#include "platform/vcl/FormatSettings.h"

namespace BTL {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsSign(char16_t c) { return c == u'+' || c == u'-'; }

// Number of digits from the 0-based index i.
size_t DigitsAt(const std::u16string& t, size_t i) {
    size_t n = 0;
    while (i + n < t.size() && IsDigit(t[i + n])) ++n;
    return n;
}

}  // namespace

bool Find1stInt(const UnicodeString& s, int& pos, int& len) {
    const std::u16string& t = s.str();
    size_t i = 0;
    while (i < t.size() && !IsDigit(t[i])) ++i;
    if (i >= t.size()) {
        pos = 0;
        len = 0;
        return false;
    }
    size_t n = DigitsAt(t, i);
    // A sign counts only directly before the digits: "x-12" gives pos 2 and len 3, "- 12" gives
    // pos 3 and len 2.
    if (i > 0 && IsSign(t[i - 1])) {
        --i;
        ++n;
    }
    pos = static_cast<int>(i) + 1;
    len = static_cast<int>(n);
    return len > 0;
}

bool Find1stFloat(const UnicodeString& s, int& pos, int& len) {
    if (!Find1stInt(s, pos, len)) return false;
    const std::u16string& t = s.str();
    char16_t sep = GetFormatSettings().DecimalSeparator;
    auto isMark = [sep](char16_t c) { return c == sep || c == u'.' || c == u','; };
    size_t start = static_cast<size_t>(pos - 1);
    size_t end = start + static_cast<size_t>(len);  // 0-based index after the number
    // A decimal mark in front of the digits: ".5", "-.5".
    if (!IsSign(t[start]) && start > 0 && isMark(t[start - 1])) {
        --start;
        if (start > 0 && IsSign(t[start - 1])) --start;
    }
    // A mark counts only with a digit after it, so the full stop in "5." stays outside.
    if (end + 1 < t.size() && isMark(t[end]) && IsDigit(t[end + 1])) end += 1 + DigitsAt(t, end + 1);
    if (end < t.size() && (t[end] == u'E' || t[end] == u'e')) {
        size_t q = end + 1;
        if (q < t.size() && IsSign(t[q])) ++q;
        size_t digits = DigitsAt(t, q);
        // Without exponent digits the end stays put: "5eV" gives "5", while "-12,5E+3 V" gives
        // "-12,5E+3".
        if (digits > 0) end = q + digits;
    }
    pos = static_cast<int>(start) + 1;
    len = static_cast<int>(end - start);
    return len > 0;
}

UnicodeString Cut1stFloat(const UnicodeString& s, int& pos) {
    int len = 0;
    if (!Find1stFloat(s, pos, len)) return UnicodeString();
    return s.SubString(pos, len);
}

UnicodeString Cut1stFloat(const UnicodeString& s) {
    int pos = 0;
    return Cut1stFloat(s, pos);
}

}  // namespace BTL
