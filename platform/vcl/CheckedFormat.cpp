/*
 * Expands a printf-style format without handing it to the C runtime whole. FormatChecked scans it
 * once, parses each conversion, takes the next argument and tests its kind before using it. Texts,
 * characters and pointers are padded by Pad, while numbers go through snprintf with a small
 * conversion string rebuilt from the parsed parts. A mismatch throws through Bad, and
 * FormatOutsideText turns that exception into the plain format text plus a note on stderr.
 * Arguments left over at the end are ignored.
 */
#include "platform/vcl/CheckedFormat.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/vcl/Exceptions.h"

namespace BTL {
namespace {

[[noreturn]] void Bad(const UnicodeString& format, const char* why) {
    throw EConvertError(u"Format '" + format + u"' invalid or incompatible with argument: " + UnicodeString(why));
}

// A width of -1 (none given) is never above the length, so the text comes back as it is. "ab" with
// width 5 gets three fill units, after it when left is set and before it otherwise.
UnicodeString Pad(const UnicodeString& s, int width, bool left, char16_t fill) {
    if (width <= s.Length()) return s;
    UnicodeString pad = UnicodeString::StringOfChar(fill, width - s.Length());
    return left ? s + pad : pad + s;
}

}  // namespace

UnicodeString FormatChecked(const UnicodeString& format, const std::vector<FormatArg>& args, int bufferSize) {
    UnicodeString out;
    size_t next = 0;
    const int n = format.Length();
    // Arguments are used strictly in order, and a * takes one as well: "%*d" uses the first for
    // the width and the second for the number.
    auto take = [&]() -> const FormatArg& {
        if (next >= args.size()) Bad(format, "too few arguments");
        return args[next++];
    };
    // UnicodeString counts from 1, so the last unit is at n, not n - 1.
    for (int i = 1; i <= n; ++i) {
        char16_t c = format[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i == n) Bad(format, "a lone % at the end");
        if (format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        std::string flags;
        int j = i + 1;
        while (j <= n && (format[j] == u'-' || format[j] == u'+' || format[j] == u' ' || format[j] == u'#' || format[j] == u'0'))
            flags += static_cast<char>(format[j++]);
        // -1 stands for "not given", which differs from 0: "%.0f" asks for no decimals, "%f" for
        // the usual six.
        int width = -1, precision = -1;
        if (j <= n && format[j] == u'*') {
            const FormatArg& a = take();
            if (a.kind != FormatArg::Int && a.kind != FormatArg::UInt) Bad(format, "* needs a whole number");
            width = static_cast<int>(a.kind == FormatArg::Int ? a.i : static_cast<int64_t>(a.u));
            // As in C, a negative * width means left-aligned: -8 becomes the - flag and width 8.
            if (width < 0) {
                flags += '-';
                width = -width;
            }
            ++j;
        } else {
            while (j <= n && format[j] >= u'0' && format[j] <= u'9') {
                width = (width < 0 ? 0 : width) * 10 + (format[j++] - u'0');
                // Tested after each digit, so the int cannot overflow however many digits the
                // format has.
                if (width > 100000) Bad(format, "width too large");
            }
        }
        if (j <= n && format[j] == u'.') {
            ++j;
            // A dot with no digits after it means precision 0, as in C.
            precision = 0;
            if (j <= n && format[j] == u'*') {
                const FormatArg& a = take();
                if (a.kind != FormatArg::Int && a.kind != FormatArg::UInt) Bad(format, ".* needs a whole number");
                // A negative value here counts as no precision, because the uses below ask for
                // precision >= 0.
                precision = static_cast<int>(a.kind == FormatArg::Int ? a.i : static_cast<int64_t>(a.u));
                ++j;
            } else {
                while (j <= n && format[j] >= u'0' && format[j] <= u'9') {
                    precision = precision * 10 + (format[j++] - u'0');
                    if (precision > 100000) Bad(format, "precision too large");
                }
            }
        }
        // Size modifiers change nothing here: the argument carries its own size.
        while (j <= n && (format[j] == u'h' || format[j] == u'l' || format[j] == u'L' || format[j] == u'z' ||
                          format[j] == u'j' || format[j] == u't' || format[j] == u'q')) ++j;
        if (j + 2 <= n && format[j] == u'I' && format[j + 1] == u'6' && format[j + 2] == u'4') j += 3;
        if (j > n) Bad(format, "an unfinished conversion");
        char16_t conv = format[j];
        // Moves the outer loop to the conversion letter, so that its ++i goes on with the text
        // after it.
        i = j;
        bool left = flags.find('-') != std::string::npos;
        switch (conv) {
            case u's':
            case u'S': {
                const FormatArg& a = take();
                if (a.kind != FormatArg::Text) Bad(format, "%s needs a text");
                // Precision is the most units to take: "%.3s" with "abcdef" gives "abc". The
                // padding comes after the cut.
                UnicodeString s = precision >= 0 && precision < a.s.Length() ? a.s.SubString(1, precision) : a.s;
                out += Pad(s, width, left, u' ');
                break;
            }
            case u'c':
            case u'C': {
                const FormatArg& a = take();
                if (a.kind != FormatArg::UInt && a.kind != FormatArg::Int) Bad(format, "%c needs a character");
                uint64_t v = a.kind == FormatArg::Int ? static_cast<uint64_t>(a.i) : a.u;
                out += Pad(UnicodeString(static_cast<char16_t>(v & 0xFFFF)), width, left, u' ');
                break;
            }
            case u'd':
            case u'i':
            case u'u':
            case u'x':
            case u'X':
            case u'o': {
                const FormatArg& a = take();
                if (a.kind != FormatArg::Int && a.kind != FormatArg::UInt) Bad(format, "an integer conversion needs a whole number");
                // The ll fits the 64-bit values passed below, whatever size modifier the format
                // had: "%-6.2hd" becomes "%-6.2lld".
                std::string conversion = "%" + flags + (width >= 0 ? std::to_string(width) : "") +
                                   (precision >= 0 ? "." + std::to_string(precision) : "") + "ll" + static_cast<char>(conv);
                // A 64-bit number needs at most 22 digits (in octal), so 32 places beyond the
                // larger of width and precision also hold a sign or prefix and the terminating
                // zero.
                std::string buf(static_cast<size_t>(std::max(width, precision) + 32), '\0');
                int len;
                if (conv == u'd' || conv == u'i') {
                    long long v = a.kind == FormatArg::Int ? a.i : static_cast<long long>(a.u);
                    len = std::snprintf(buf.data(), buf.size(), conversion.c_str(), v);
                } else {
                    // The conversion letter decides the signedness, not the argument's kind: an
                    // Int of -1 under %u prints 18446744073709551615.
                    unsigned long long v = a.kind == FormatArg::UInt ? a.u : static_cast<unsigned long long>(a.i);
                    len = std::snprintf(buf.data(), buf.size(), conversion.c_str(), v);
                }
                out += UnicodeString(buf.substr(0, static_cast<size_t>(len < 0 ? 0 : len)).c_str());
                break;
            }
            case u'e':
            case u'E':
            case u'f':
            case u'g':
            case u'G': {
                const FormatArg& a = take();
                // Whole numbers are accepted too and converted. Bad returns void, so the comma
                // expression supplies the double that the last branch needs.
                double v = a.kind == FormatArg::Float ? a.f
                           : a.kind == FormatArg::Int ? static_cast<double>(a.i)
                           : a.kind == FormatArg::UInt ? static_cast<double>(a.u)
                                                        : (Bad(format, "a number conversion needs a number"), 0.0);
                std::string conversion = "%" + flags + (width >= 0 ? std::to_string(width) : "") +
                                   (precision >= 0 ? "." + std::to_string(precision) : "") + static_cast<char>(conv);
                // The length depends on the value (1e300 under %f has 301 digits before the
                // point), so a first call measures and a second one writes.
                int len = std::snprintf(nullptr, 0, conversion.c_str(), v);
                std::string buf(static_cast<size_t>(len < 0 ? 0 : len) + 1, '\0');
                std::snprintf(buf.data(), buf.size(), conversion.c_str(), v);
                out += UnicodeString(buf.c_str());
                break;
            }
            case u'p': {
                const FormatArg& a = take();
                if (a.kind != FormatArg::Pointer) Bad(format, "%p needs a pointer");
                char buf[32];
                std::snprintf(buf, sizeof buf, "%p", a.p);
                out += Pad(UnicodeString(buf), width, left, u' ');
                break;
            }
            default: Bad(format, "an unknown conversion");
        }
        // Stands outside the switch, so this break ends the whole scan; later conversions are
        // neither parsed nor checked. Plain characters skip this test through continue, so the cut
        // below is still needed.
        if (bufferSize > 0 && out.Length() >= bufferSize) break;
    }
    if (bufferSize > 0 && out.Length() > bufferSize - 1) out.SetLength(bufferSize - 1);
    return out;
}

UnicodeString FormatOutsideText(const UnicodeString& format, const std::vector<FormatArg>& args, int bufferSize,
                                const char* where) {
    try {
        return FormatChecked(format, args, bufferSize);
    } catch (const EConvertError& e) {
        // The text stays readable; the note says which text did not fit, for whoever mends it.
        constexpr int kShown = 200;
        // Only the note is shortened to kShown units; the returned text is cut by bufferSize
        // alone.
        UnicodeString shown = format.Length() > kShown ? format.SubString(1, kShown) + u"..." : format;
        std::fprintf(stderr, "%s: the text \"%s\" does not fit its %zu argument(s) (%s); shown unformatted\n",
                     where ? where : "format", shown.ToUtf8().c_str(), args.size(), e.what());
        UnicodeString plain = format;
        if (bufferSize > 0 && plain.Length() > bufferSize - 1) plain.SetLength(bufferSize - 1);
        return plain;
    }
}

}  // namespace BTL
