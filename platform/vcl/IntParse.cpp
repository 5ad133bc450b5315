/*
 * Turns text into 32-bit or 64-bit integers through one template, Scan, which stops at the first
 * character that spoils the number; the Parse functions reduce its position to true or false.
 */
#include "platform/vcl/IntParse.h"

namespace vcl {
namespace {

template <typename Signed, typename Unsigned>
size_t Scan(std::u16string_view s, Signed& out) {
    out = 0;
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    bool hex = false;
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true, ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true, i += 2;
    }
    // No digits came: "" answers 1 and "$" answers 2.
    if (i >= s.size()) return i + 1;
    const Unsigned maxU = static_cast<Unsigned>(-1);
    // A negative decimal may go one further, to 2147483648 in 32 bits.
    const Unsigned limit = hex ? maxU : static_cast<Unsigned>(maxU >> 1) + (negative ? 1 : 0);
    const unsigned base = hex ? 16 : 10;
    Unsigned acc = 0;
    for (; i < s.size(); ++i) {
        char16_t c = s[i];
        unsigned d;
        if (c >= u'0' && c <= u'9') {
            d = c - u'0';
        } else if (hex && c >= u'a' && c <= u'f') {
            d = c - u'a' + 10;
        } else if (hex && c >= u'A' && c <= u'F') {
            d = c - u'A' + 10;
        } else {
            return i + 1;
        }
        // Tested before multiplying, so acc cannot wrap. At 214748364 with limit 2147483647, a 7
        // passes and an 8 is refused.
        if (acc > (limit - d) / base) return i + 1;
        acc = acc * base + d;
    }
    // Hex wraps into the signed type; a negative number is the two's complement either way.
    out = static_cast<Signed>(negative ? Unsigned(0) - acc : acc);
    return 0;
}

}  // namespace

size_t ScanInt32(std::u16string_view text, int32_t& value) { return Scan<int32_t, uint32_t>(text, value); }
size_t ScanInt64(std::u16string_view text, int64_t& value) { return Scan<int64_t, uint64_t>(text, value); }

bool ParseInt32(std::u16string_view text, int32_t& value) {
    int32_t v;
    // Scan zeroes its output first, so a local keeps the caller's value on failure.
    if (ScanInt32(text, v) != 0) return false;
    value = v;
    return true;
}

bool ParseInt64(std::u16string_view text, int64_t& value) {
    int64_t v;
    if (ScanInt64(text, v) != 0) return false;
    value = v;
    return true;
}

}  // namespace vcl
