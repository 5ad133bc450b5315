/*
 * Scans the text once from left to right: spaces, one sign, a base prefix, then digits gathered in
 * a 64-bit accumulator and checked against a limit chosen from base and sign.
 */
#include "baselib/strings/Pasu_stringtointeger.h"

#include <cstdint>

namespace Pasu_stringtointeger {

void StringToInteger(const UnicodeString& text, int& value, int& errorPos) {
    const std::u16string& s = text.str();
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    bool hex = false;
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // No digit is left to read: "$" alone reports position 2, the empty text position 1.
    if (i >= s.size()) {
        errorPos = static_cast<int>(i) + 1;
        return;
    }
    uint64_t acc = 0;
    // The negative decimal limit is one higher so that "-2147483648" converts.
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < s.size(); ++i) {
        char16_t c = s[i];
        unsigned d;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        else {
            errorPos = static_cast<int>(i) + 1;
            return;
        }
        acc = acc * (hex ? 16 : 10) + d;
        // Testing after each digit keeps acc far below 64-bit overflow.
        if (acc > limit) {
            errorPos = static_cast<int>(i) + 1;
            return;
        }
    }
    uint32_t bits = static_cast<uint32_t>(acc);
    // Unsigned negation wraps, so "-$1" gives 0xFFFFFFFF, which is stored as -1.
    if (negative) bits = 0u - bits;
    value = static_cast<int32_t>(bits);
    errorPos = 0;
}

}  // namespace Pasu_stringtointeger
