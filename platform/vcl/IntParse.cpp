#include "platform/vcl/IntParse.h"

namespace vcl {
namespace {

template <typename Signed, typename Unsigned>
bool Parse(std::u16string_view s, Signed& out) {
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    bool hex = false;
    if (i < s.size() && s[i] == u'$') {
        hex = true, ++i;
    } else if (i < s.size() && (s[i] == u'x' || s[i] == u'X')) {
        hex = true, ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true, i += 2;
    }
    if (i >= s.size()) return false;
    Unsigned acc = 0;
    const Unsigned maxU = static_cast<Unsigned>(-1);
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
            return false;
        }
        unsigned base = hex ? 16 : 10;
        if (acc > (maxU - d) / base) return false;
        acc = acc * base + d;
    }
    if (hex) {
        Signed v = static_cast<Signed>(acc);
        out = negative ? static_cast<Signed>(Unsigned(0) - static_cast<Unsigned>(v)) : v;
        return true;
    }
    const Unsigned limit = static_cast<Unsigned>(static_cast<Unsigned>(-1) >> 1) + (negative ? 1 : 0);
    if (acc > limit) return false;
    out = negative ? static_cast<Signed>(Unsigned(0) - acc) : static_cast<Signed>(acc);
    return true;
}

}  // namespace

bool ParseInt32(std::u16string_view text, int32_t& value) { return Parse<int32_t, uint32_t>(text, value); }
bool ParseInt64(std::u16string_view text, int64_t& value) { return Parse<int64_t, uint64_t>(text, value); }

}  // namespace vcl
