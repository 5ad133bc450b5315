#include "baselib/system/PROP_IniValue.h"

#include <string>

#include "platform/win/CodePage.h"

namespace PROP {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// A character survives an 8-bit file when the ANSI code page holds it and gives it back.
bool FitsAnsi(char16_t c) {
    if (c < 0x80) return true;
    char bytes[8];
    BOOL usedDefault = FALSE;
    int n = WideCharToMultiByte(CP_ACP, 0, &c, 1, bytes, sizeof bytes, nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return false;
    char16_t back = 0;
    return MultiByteToWideChar(CP_ACP, 0, bytes, n, &back, 1) == 1 && back == c;
}

void AppendReference(std::u16string& out, char32_t codePoint) {
    out += u"&#";
    for (char c : std::to_string(static_cast<unsigned long>(codePoint))) out += static_cast<char16_t>(c);
    out += u';';
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

UnicodeString EscapeIniText(const UnicodeString& text, bool unicodeFile, bool* referenced) {
    const std::u16string& s = text.str();
    std::u16string out;
    out.reserve(s.size());
    bool any = false;
    auto reference = [&](char32_t codePoint) {
        AppendReference(out, codePoint);
        any = true;
    };
    for (size_t i = 0; i < s.size() && s[i] != 0; ++i) {
        char16_t c = s[i];
        if (c == u'&' && i + 1 < s.size() && s[i + 1] == u'#') {
            reference(c);
        } else if (c < 0x20 && c != u'\t') {
            reference(c);
        } else if (IsHighSurrogate(c) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
            if (unicodeFile) {
                out += c;
                out += s[i + 1];
            } else {
                reference(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            }
            ++i;
        } else if (!unicodeFile && !IsHighSurrogate(c) && !IsLowSurrogate(c) && !FitsAnsi(c)) {
            reference(c);
        } else {
            out += c;
        }
    }
    if (referenced) *referenced = any;
    return UnicodeString(std::move(out));
}

bool NeedsReferences(const UnicodeString& text, bool unicodeFile) {
    bool referenced = false;
    EscapeIniText(text, unicodeFile, &referenced);
    return referenced;
}

UnicodeString EncodeIniValue(const UnicodeString& value, bool unicodeFile, bool withReferences) {
    UnicodeString escaped = withReferences ? EscapeIniText(value, unicodeFile) : value;
    if (!withReferences) {
        size_t zero = escaped.str().find(u'\0');
        if (zero != std::u16string::npos) escaped = UnicodeString(escaped.str().substr(0, zero));
    }
    const std::u16string& s = escaped.str();
    if (s.empty()) return escaped;
    bool enclosed = s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front();
    if (IsBlank(s.front()) || IsBlank(s.back()) || enclosed) return u"\"" + escaped + u"\"";
    return escaped;
}

UnicodeString DecodeIniValue(const UnicodeString& stored) {
    const std::u16string& s = stored.str();
    if (s.find(u"&#") == std::u16string::npos) return stored;
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 1 < s.size() && s[i + 1] == u'#') {
            size_t j = i + 2;
            char32_t code = 0;
            while (j < s.size() && j - i - 2 < 7 && s[j] >= u'0' && s[j] <= u'9')
                code = code * 10 + static_cast<char32_t>(s[j++] - u'0');
            bool character = code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
            if (j > i + 2 && j < s.size() && s[j] == u';' && character) {
                if (code >= 0x10000) {
                    out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
                    out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
                } else {
                    out += static_cast<char16_t>(code);
                }
                i = j;
                continue;
            }
        }
        out += s[i];
    }
    return UnicodeString(std::move(out));
}

}  // namespace PROP
