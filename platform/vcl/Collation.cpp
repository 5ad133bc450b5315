#include "platform/vcl/Collation.h"

#include <string>

#include "platform/vcl/UnicodeString.h"

namespace collation {

namespace {

// Base letters of U+00C0 to U+017F, lower case; '\0' where the character is no accented letter,
// '2' where it stands for two letters (see Expansion).
constexpr char kLatin1[] =
    "aaaaaa2ceeeeiiiidnooooo\0ouuuuy\0" "2aaaaaa2ceeeeiiiidnooooo\0ouuuuy\0y";
constexpr char kExtendedA[] =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii22jjkkklllllll"
    "lllnnnnnnnnnoooooo22rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(sizeof(kLatin1) - 1 == 0x100 - 0xC0, "one entry per character");
static_assert(sizeof(kExtendedA) - 1 == 0x180 - 0x100, "one entry per character");

const char* Expansion(char16_t c) {
    switch (c) {
        case u'\u00C6': case u'\u00E6': return "ae";
        case u'\u00DF': return "ss";
        case u'\u0132': case u'\u0133': return "ij";
        case u'\u0152': case u'\u0153': return "oe";
        default: return nullptr;
    }
}

// The base letter of an accented letter, 0 when c is none.
char Base(char16_t c) {
    if (c >= 0xC0 && c < 0x100) return kLatin1[c - 0xC0];
    if (c >= 0x100 && c < 0x180) return kExtendedA[c - 0x100];
    return 0;
}

// The text as base letters without case: what the first step compares.
std::u16string Primary(std::u16string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char16_t c : s) {
        if (const char* two = Expansion(c)) {
            out += static_cast<char16_t>(two[0]);
            out += static_cast<char16_t>(two[1]);
        } else if (char b = Base(c)) {
            out += static_cast<char16_t>(b);
        } else {
            out += LowerChar(c);
        }
    }
    return out;
}

// 0 for a letter without accent, else the character itself: accents sort after the plain letter.
char16_t Accent(char16_t c) { return Base(c) ? LowerChar(c) : 0; }

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

int Compare(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
    if (int c = Sign(Primary(a).compare(Primary(b)))) return c;
    // Same letters (the lengths may differ by expansions): the first accent that differs.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (char16_t x = Accent(a[i]), y = Accent(b[i]); x != y) return x < y ? -1 : 1;
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    if (ignoreCase) {
        for (size_t i = 0; i < a.size(); ++i)
            if (char16_t x = LowerChar(a[i]), y = LowerChar(b[i]); x != y) return x < y ? -1 : 1;
        return 0;
    }
    // Same letters and accents: the first difference decides, a lower-case letter first.
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x == y) continue;
        bool xl = LowerChar(x) == x, yl = LowerChar(y) == y;
        if (xl != yl) return xl ? -1 : 1;
        return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace collation
