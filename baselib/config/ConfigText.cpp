#include "baselib/config/ConfigText.h"

#include <cmath>
#include <cstdlib>

#include "platform/win/CodePage.h"
#include "platform/win/Kernel32.h"

namespace BTL::configtext {
namespace {

UnicodeString ReplaceAll(const UnicodeString& s, std::u16string_view from, std::u16string_view to) {
    std::u16string r;
    const std::u16string& in = s.str();
    size_t pos = 0;
    for (;;) {
        size_t hit = in.find(from, pos);
        if (hit == std::u16string::npos) break;
        r.append(in, pos, hit - pos);
        r += to;
        pos = hit + from.size();
    }
    r.append(in, pos, std::u16string::npos);
    return UnicodeString(std::move(r));
}

}  // namespace

UnicodeString InsertEscapes(const UnicodeString& s) {
    std::u16string r;
    for (char16_t c : s.str()) {
        switch (c) {
            case u'\\': r += u"\\\\"; break;
            case u'\n': r += u"\\n"; break;
            case u'\r': r += u"\\r"; break;
            case u'\t': r += u"\\t"; break;
            default: r += c;
        }
    }
    return UnicodeString(std::move(r));
}

UnicodeString ApplyEscapes(const UnicodeString& s) {
    UnicodeString r = ReplaceAll(s, u"\\n", u"\n");
    r = ReplaceAll(r, u"\\r", u"\r");
    r = ReplaceAll(r, u"\\t", u"\t");
    return ReplaceAll(r, u"\\\\", u"\\");
}

UnicodeString FormatPicture(const UnicodeString& picture, int64_t value) {
    size_t digits = 0;
    for (char16_t c : picture.str())
        if (c == u'0') ++digits;
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string d = std::to_string(magnitude);
    if (d.size() < digits) d.insert(0, digits - d.size(), '0');
    if (value < 0) d.insert(0, 1, '-');
    return UnicodeString(d.c_str());
}

UnicodeString BytesToHex(const std::string& bytes) {
    static const char16_t* digits = u"0123456789abcdef";
    std::u16string r;
    for (unsigned char b : bytes) {
        r += digits[b >> 4];
        r += digits[b & 15];
    }
    return UnicodeString(std::move(r));
}

std::string HexToBytes(const UnicodeString& hex) {
    auto v = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return 0;
    };
    std::string r;
    const std::u16string& h = hex.str();
    for (size_t i = 0; i + 1 < h.size(); i += 2) r += static_cast<char>(v(h[i]) * 16 + v(h[i + 1]));
    return r;
}

bool HexToInt(const UnicodeString& text, int& value) {
    const std::u16string& s = text.str();
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) i += 2;
    uint32_t v = 0;
    size_t start = i;
    for (; i < s.size(); ++i) {
        char16_t c = s[i];
        int d = (c >= u'0' && c <= u'9') ? c - u'0' : (c >= u'a' && c <= u'f') ? c - u'a' + 10
                                                    : (c >= u'A' && c <= u'F') ? c - u'A' + 10 : -1;
        if (d < 0) break;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    if (i == start) return false;
    value = static_cast<int>(v);
    return true;
}

double ToDoubleDef(const UnicodeString& text, double defaultValue) {
    std::u16string s = text.Trim().str();
    size_t mark = s.find(u'.');
    if (mark == std::u16string::npos) mark = s.find(u',');
    std::string ascii;
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (i == mark) {
            ascii += '.';
        } else if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E') {
            ascii += static_cast<char>(c);
        } else {
            return defaultValue;
        }
    }
    if (ascii.empty()) return defaultValue;
    char* end = nullptr;
    double v = std::strtod(ascii.c_str(), &end);
    if (end == ascii.c_str() || *end || std::isinf(v)) return defaultValue;
    return v;
}

bool FileReadOnly(const UnicodeString& fileName) {
    DWORD a = GetFileAttributesW(fileName.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

UnicodeString Utf8AsAnsi(const UnicodeString& text) {
    return UnicodeString(codepage::ToUtf16(codepage::Utf16ToUtf8(text.str()), CP_ACP));
}

UnicodeString AnsiAsUtf8(const UnicodeString& text) {
    return UnicodeString(codepage::Utf8ToUtf16(codepage::FromUtf16(text.str(), CP_ACP)));
}

}  // namespace BTL::configtext
