/*
 * Formats UTF-16 text by walking the format once and handing each numeric conversion to the C
 * library as a small 8-bit specification. Flags, width and precision are gathered into that
 * specification, while size prefixes are kept apart because they decide which argument type is
 * read. Text arguments are cut and padded here instead, since they are UTF-16. Arguments must be
 * taken in exactly the order the format names them, as one wrong type shifts those that follow.
 */
#include "platform/vcl/WideFormat.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/win/CodePage.h"

// Reads from a copy of the list, so the caller's own list is not advanced and the caller still has
// to end it. A null format gives an empty text.
UnicodeString WideFormatV(const char16_t* format, va_list args) {
    std::u16string out;
    if (!format) return UnicodeString();
    va_list ap;
    va_copy(ap, args);
    for (const char16_t* p = format; *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        if (p[1] == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        // Collect the conversion as 8-bit text for the C library.
        std::string spec = "%";
        const char16_t* q = p + 1;
        while (*q && std::u16string_view(u"-+ #0").find(*q) != std::u16string_view::npos) spec += static_cast<char>(*q++);
        // Used for the width and then the precision, so a "*" takes its int before the value
        // itself is read. A negative width from "*" puts a minus sign into the specification,
        // which then works as the left-align flag: -5 acts like "%-5".
        auto number = [&]() {
            if (*q == u'*') {
                spec += std::to_string(va_arg(ap, int));
                ++q;
            } else {
                while (*q >= u'0' && *q <= u'9') spec += static_cast<char>(*q++);
            }
        };
        number();
        if (*q == u'.') {
            spec += '.';
            ++q;
            number();
        }
        int size = 0;  // 0 int, 1 long, 2 long long, -1 short
        bool narrow = false, wide = false;
        for (;;) {
            if (*q == u'l') {
                // One "l" gives size 1 and a second gives 2, which reads a long long.
                ++size, ++q, wide = true;
            } else if (*q == u'h') {
                size = -1, ++q, narrow = true;
            } else if (q[0] == u'I' && q[1] == u'6' && q[2] == u'4') {
                size = 2, q += 3;
            } else if (*q == u'z' || *q == u'j') {
                size = 2, ++q;
            } else {
                break;
            }
        }
        char16_t conv = *q;
        if (!conv) {
            // The format ended inside a conversion, so what was collected is printed as it stands:
            // "100%" stays "100%".
            out += std::u16string(p, q);
            break;
        }
        // Moves to the conversion letter; the loop's own step then passes it.
        p = q;
        char buf[512];
        switch (conv) {
            case u'd':
            case u'i': {
                // The type read must match what the caller passed, but the value is then held as
                // long long, so one "lld" print serves the sizes.
                long long v = size >= 2 ? va_arg(ap, long long) : size == 1 ? va_arg(ap, long) : va_arg(ap, int);
                // A short arrives promoted to int and is cut back here: 65537 with "%hd" prints 1.
                if (size == -1) v = static_cast<short>(v);
                std::snprintf(buf, sizeof buf, (spec + "lld").c_str(), v);
                out += codepage::Utf8ToUtf16(buf);
                break;
            }
            case u'u':
            case u'x':
            case u'X':
            case u'o': {
                unsigned long long v = size >= 2 ? va_arg(ap, unsigned long long)
                                       : size == 1 ? va_arg(ap, unsigned long) : va_arg(ap, unsigned);
                // Cutting to 16 bits first makes -1 with "%hx" print ffff rather than eight
                // digits.
                if (size == -1) v = static_cast<unsigned short>(v);
                std::snprintf(buf, sizeof buf, (spec + "ll" + static_cast<char>(conv)).c_str(), v);
                out += codepage::Utf8ToUtf16(buf);
                break;
            }
            case u'e':
            case u'E':
            case u'f':
            case u'F':
            case u'g':
            case u'G': {
                double v = va_arg(ap, double);
                std::snprintf(buf, sizeof buf, (spec + static_cast<char>(conv)).c_str(), v);
                out += codepage::Utf8ToUtf16(buf);
                break;
            }
            case u'p': {
                void* v = va_arg(ap, void*);
                std::snprintf(buf, sizeof buf, "%p", v);
                out += codepage::Utf8ToUtf16(buf);
                break;
            }
            case u'c':
            case u'C': {
                char16_t c = static_cast<char16_t>(va_arg(ap, int));
                std::u16string one(1, c);
                std::snprintf(buf, sizeof buf, (spec + "s").c_str(), "x");
                // Width only: pad the one character.
                std::string padded = buf;
                size_t at = padded.find('x');
                out += codepage::Utf8ToUtf16(padded.substr(0, at)) + one + codepage::Utf8ToUtf16(padded.substr(at + 1));
                break;
            }
            case u's':
            case u'S': {
                std::u16string text;
                // Only "h" without "l" selects 8-bit text; plain "%s" reads UTF-16.
                if (narrow && !wide) {
                    const char* s = va_arg(ap, const char*);
                    text = s ? codepage::ToUtf16(s, CP_ACP) : std::u16string(u"(null)");
                } else {
                    const char16_t* s = va_arg(ap, const char16_t*);
                    text = s ? std::u16string(s) : std::u16string(u"(null)");
                }
                // Precision cuts, width pads (left with "-"), counted in UTF-16 units.
                size_t dot = spec.find('.');
                bool left = spec.find('-') != std::string::npos;
                // The part between "%" and the dot holds flags and width; the loop keeps its
                // digits only. For "%-6.3s" it is "-6", so "abcdef" becomes "abc" followed by
                // three blanks.
                std::string widthPart = spec.substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
                size_t width = 0;
                for (char c : widthPart)
                    if (c >= '0' && c <= '9') width = width * 10 + static_cast<size_t>(c - '0');
                if (dot != std::string::npos) {
                    // A dot without digits reads as 0 and leaves an empty text. Cutting comes
                    // before padding so that the width applies to the shortened text.
                    size_t prec = static_cast<size_t>(std::atoi(spec.c_str() + dot + 1));
                    if (text.size() > prec) text.resize(prec);
                }
                if (text.size() < width) {
                    std::u16string pad(width - text.size(), u' ');
                    text = left ? text + pad : pad + text;
                }
                out += text;
                break;
            }
            default:
                // An unknown letter is printed after a percent sign, without its flags and width,
                // and no value is read for it.
                out += std::u16string(u"%") + conv;
                break;
        }
    }
    va_end(ap);
    return UnicodeString(std::move(out));
}

UnicodeString WideFormat(const char16_t* format, ...) {
    va_list ap;
    va_start(ap, format);
    // The result is complete before va_end, since formatting reads the arguments only during this
    // call.
    UnicodeString r = WideFormatV(format, ap);
    va_end(ap);
    return r;
}
