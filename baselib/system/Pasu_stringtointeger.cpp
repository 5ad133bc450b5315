#include "baselib/system/Pasu_stringtointeger.h"

#include <cstdint>

// Leading blanks, a sign, then decimal digits or a hex number after "$", "x", "X", "0x" or
// "0X". A decimal number beyond the 32-bit range, or a hex one beyond 32 bits, stops at the
// digit that overflows; a text without digits stops where the digits should begin.
void StringToInteger(const UnicodeString& text, int& value, int& code) {
    const std::u16string& s = text.str();
    const size_t n = s.size();
    size_t i = 0;
    value = 0;
    if (n == 0) {
        code = 1;
        return;
    }
    while (i < n && s[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    size_t digitsFrom = i;
    uint64_t v = 0;
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < n; ++i) {
        char16_t c = s[i];
        int d = c >= u'0' && c <= u'9' ? c - u'0'
                : hex && c >= u'a' && c <= u'f' ? c - u'a' + 10
                : hex && c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                 : -1;
        if (d < 0) break;
        uint64_t next = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        if (next > limit) break;
        v = next;
    }
    uint32_t bits = static_cast<uint32_t>(v);
    value = static_cast<int>(negative ? 0u - bits : bits);
    code = i == n && i > digitsFrom ? 0 : static_cast<int>(i) + 1;
}
