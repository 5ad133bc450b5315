#include "platform/win/CodePage.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/win/International.h"
#include "platform/win/Kernel32.h"

namespace codepage {
namespace {

// Windows-1252 in 0x80..0x9F; the five holes (81, 8D, 8F, 90, 9D) keep their C1 value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The same the other way: each of those units with its byte, in the order of the units, so that
// a unit is found by halving instead of by passing all of them.
struct UnitAndByte {
    char16_t unit;
    unsigned char byte;
};
constexpr std::array<UnitAndByte, 32> Cp1252HighByUnit() {
    std::array<UnitAndByte, 32> table{};
    for (size_t i = 0; i < 32; ++i)
        table[i] = UnitAndByte{kCp1252High[i], static_cast<unsigned char>(0x80 + i)};
    for (size_t i = 1; i < 32; ++i)
        for (size_t k = i; k > 0 && table[k].unit < table[k - 1].unit; --k)
            std::swap(table[k], table[k - 1]);
    return table;
}
constexpr std::array<UnitAndByte, 32> kCp1252HighByUnit = Cp1252HighByUnit();

UINT Resolve(UINT cp) {
    if (cp == CP_ACP || cp == CP_OEMCP) return AnsiCodePage();
    return cp;
}

char16_t ByteToUnit(unsigned char b, UINT cp) {
    if (b < 0x80) return b;
    if (cp == CP_US_ASCII) return 0xFFFD;
    if (cp == CP_WINDOWS_1252 && b < 0xA0) return kCp1252High[b - 0x80];
    return b;  // ISO-8859-1, and 1252 from 0xA0 on
}

bool UnitToByte(char16_t u, UINT cp, unsigned char& out) {
    if (u < 0x80) {
        out = static_cast<unsigned char>(u);
        return true;
    }
    if (cp == CP_US_ASCII) return false;
    if (cp == CP_ISO_8859_1) {
        if (u > 0xFF) return false;
        out = static_cast<unsigned char>(u);
        return true;
    }
    // 1252
    if (u >= 0xA0 && u <= 0xFF) {
        out = static_cast<unsigned char>(u);
        return true;
    }
    const auto at = std::lower_bound(kCp1252HighByUnit.begin(), kCp1252HighByUnit.end(), u,
                                     [](const UnitAndByte& e, char16_t unit) { return e.unit < unit; });
    if (at == kCp1252HighByUnit.end() || at->unit != u) return false;
    out = at->byte;
    return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

}  // namespace

UINT AnsiCodePage() {
    UINT cp = GetAnsiCodePageSetting();
    return IsSupported(cp) && cp != CP_ACP && cp != CP_OEMCP ? cp : CP_WINDOWS_1252;
}

bool IsSupported(UINT cp) {
    return cp == CP_ACP || cp == CP_OEMCP || cp == CP_WINDOWS_1252 || cp == CP_ISO_8859_1 ||
           cp == CP_US_ASCII || cp == CP_UTF8;
}

bool IsSingleByte(UINT codePage) {
    const UINT cp = Resolve(codePage);
    return cp == CP_WINDOWS_1252 || cp == CP_ISO_8859_1 || cp == CP_US_ASCII;
}

char16_t RoundTrip(char16_t unit, UINT codePage) {
    const UINT cp = Resolve(codePage);
    if (cp == CP_UTF8 || !IsSupported(cp)) return unit;
    unsigned char b = 0;
    return UnitToByte(unit, cp, b) ? ByteToUnit(b, cp) : u'?';
}

std::u16string ToUtf16(std::string_view bytes, UINT codePage) {
    UINT cp = Resolve(codePage);
    if (cp == CP_UTF8) return Utf8ToUtf16(bytes);
    std::u16string out;
    out.reserve(bytes.size());
    for (char c : bytes) out += ByteToUnit(static_cast<unsigned char>(c), cp);
    return out;
}

std::string FromUtf16(std::u16string_view text, UINT codePage, char defaultChar, bool* usedDefault) {
    UINT cp = Resolve(codePage);
    if (usedDefault) *usedDefault = false;
    if (cp == CP_UTF8) return Utf16ToUtf8(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        unsigned char b = 0;
        if (UnitToByte(u, cp, b)) {
            out += static_cast<char>(b);
            continue;
        }
        // A surrogate pair is one character and gets one replacement.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            ++i;
        out += defaultChar;
        if (usedDefault) *usedDefault = true;
    }
    return out;
}

namespace {

// A lead byte of a well-formed UTF-8 sequence: its length and the range its second byte must
// fall in (which rules out overlong forms, surrogates and code points past U+10FFFF).
bool Utf8Lead(unsigned char c, int& len, unsigned char& lo, unsigned char& hi) {
    lo = 0x80;
    hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return false;
    }
    return true;
}

}  // namespace

namespace {

// The length of the well-formed sequence that starts at i (a byte below 0x80 is one); 0 when the
// bytes there are no well-formed UTF-8.
size_t SequenceAt(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    int len = 0;
    unsigned char lo = 0, hi = 0;
    if (!Utf8Lead(c, len, lo, hi) || i + static_cast<size_t>(len) > s.size()) return 0;
    for (int k = 1; k < len; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if (cc < (k == 1 ? lo : 0x80) || cc > (k == 1 ? hi : 0xBF)) return 0;
    }
    return static_cast<size_t>(len);
}

}  // namespace

size_t FirstBadUtf8(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        // Eight bytes at a time through the ASCII that most documents are made of.
        while (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= n) break;
        const size_t len = SequenceAt(s, i);
        if (len == 0) return i;
        i += len;
    }
    return std::string_view::npos;
}

size_t CopyCheckedUtf8(std::string_view s, char* out, size_t* firstNul) {
    const size_t n = s.size();
    const char* in = s.data();
    size_t nul = std::string_view::npos;
    size_t i = 0;
    auto done = [&](size_t answer) {
        if (firstNul) *firstNul = nul;
        return answer;
    };
    // Sixteen bytes a step through ASCII without NUL, copied as they are checked: one pass over a
    // text of many megabytes instead of a check and a copy. A step that meets another byte goes
    // on from that byte: the ones before it are copied and well-formed.
    constexpr size_t kStep = 16;
    while (i + kStep <= n) {
#if defined(__SSE2__)
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        const __m128i flagged = _mm_or_si128(v, _mm_cmpeq_epi8(v, _mm_setzero_si128()));
        const auto flags = static_cast<uint32_t>(_mm_movemask_epi8(flagged));
        if (flags == 0) {
            i += kStep;
            continue;
        }
        i += static_cast<size_t>(__builtin_ctz(flags));
#else
        // A byte of 0x80 or more, or a NUL; the lowest flag of a word is its first such byte.
        constexpr uint64_t kHigh = 0x8080808080808080ULL, kLow = 0x0101010101010101ULL;
        uint64_t a, b;
        std::memcpy(&a, in + i, 8);
        std::memcpy(&b, in + i + 8, 8);
        std::memcpy(out + i, &a, 8);
        std::memcpy(out + i + 8, &b, 8);
        const uint64_t fa = (a | ((a - kLow) & ~a)) & kHigh, fb = (b | ((b - kLow) & ~b)) & kHigh;
        if ((fa | fb) == 0) {
            i += kStep;
            continue;
        }
        i += fa ? static_cast<size_t>(__builtin_ctzll(fa)) / 8
                : 8 + static_cast<size_t>(__builtin_ctzll(fb)) / 8;
#endif
        if (in[i] == '\0') {
            if (nul == std::string_view::npos) nul = i;
            ++i;
            continue;
        }
        // A sequence may reach past the sixteen bytes stored.
        const size_t len = SequenceAt(s, i);
        if (len == 0) return done(i);
        std::memcpy(out + i, in + i, len);
        i += len;
    }
    while (i < n) {
        const size_t len = SequenceAt(s, i);
        if (len == 0) return done(i);
        if (in[i] == '\0' && nul == std::string_view::npos) nul = i;
        std::memcpy(out + i, in + i, len);
        i += len;
    }
    return done(std::string_view::npos);
}

std::string Utf8ToAnsi(std::string_view utf8, UINT codePage) {
    std::string out;
    Utf8ToAnsi(utf8, codePage, out);
    return out;
}

void Utf8ToAnsi(std::string_view utf8, UINT codePage, std::string& out) {
    const UINT cp = Resolve(codePage);
    auto longWay = [&] { out = FromUtf16(Utf8ToUtf16(utf8), cp); };
    if (cp == CP_UTF8) return longWay();
    // A byte of the code page for every character: never more than the UTF-8 has. Room made
    // anew is made at that size.
    if (utf8.size() > out.capacity())
        out = std::string(utf8.size(), '\0');
    else
        out.resize(utf8.size());
    size_t made = 0;
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out[made++] = static_cast<char>(c);
            ++i;
            continue;
        }
        // Well-formed sequences only; anything else goes the long way, which knows the rules.
        const int len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > n) return longWay();
        char32_t u = c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) {
            const unsigned char t = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((t & 0xC0) != 0x80) return longWay();
            u = (u << 6) | (t & 0x3F);
        }
        const bool overlong = (len == 3 && u < 0x800) || (len == 4 && u < 0x10000);
        if (overlong || u > 0x10FFFF || (u >= 0xD800 && u < 0xE000)) return longWay();
        unsigned char b = 0;
        // A character beyond the basic plane is one replacement, as its pair of halves is.
        out[made++] = u < 0x10000 && UnitToByte(static_cast<char16_t>(u), cp, b) ? static_cast<char>(b) : '?';
        i += static_cast<size_t>(len);
    }
    out.resize(made);
}

std::u16string Utf8ToUtf16(std::string_view s) {
    // Each maximal invalid subpart becomes one U+FFFD, as Unicode recommends.
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += c;
            ++i;
            continue;
        }
        int len = 0;
        unsigned char lo = 0, hi = 0;
        if (!Utf8Lead(c, len, lo, hi)) {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        char32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        int k = 1;
        for (; k < len && i + k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            unsigned char low = k == 1 ? lo : 0x80, high = k == 1 ? hi : 0xBF;
            if (cc < low || cc > high) break;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (k < len) {
            out += u'\xFFFD';
            i += k;
            continue;
        }
        AppendUtf16(out, cp);
        i += len;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t u = s[i];
        if (u >= 0xD800 && u < 0xDC00) {
            if (i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
                u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
                ++i;
            } else {
                u = 0xFFFD;
            }
        } else if (u >= 0xDC00 && u < 0xE000) {
            u = 0xFFFD;
        }
        AppendUtf8(out, u);
    }
    return out;
}

}  // namespace codepage

namespace {

template <typename Out, typename In>
int CopyOut(const Out& converted, In* dst, int dstLen) {
    int needed = static_cast<int>(converted.size());
    if (dstLen == 0) return needed;
    if (!dst || dstLen < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(dst, converted.data(), converted.size() * sizeof(In));
    return needed;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, const char* src, int srcLen, char16_t* dst, int dstLen) {
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || !codepage::IsSupported(codePage)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t n = srcLen == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
    return CopyOut(codepage::ToUtf16(std::string_view(src, n), codePage), dst, dstLen);
}

int WideCharToMultiByte(UINT codePage, DWORD, const char16_t* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefault) {
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || !codepage::IsSupported(codePage)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t n = srcLen == -1 ? std::char_traits<char16_t>::length(src) + 1 : static_cast<size_t>(srcLen);
    bool used = false;
    std::string out = codepage::FromUtf16(std::u16string_view(src, n), codePage,
                                          defaultChar ? *defaultChar : '?', &used);
    if (usedDefault) *usedDefault = used ? TRUE : FALSE;
    return CopyOut(out, dst, dstLen);
}

UINT GetACP() { return codepage::AnsiCodePage(); }
