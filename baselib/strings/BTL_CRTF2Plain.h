// Turns a text that may be Rich Text Format into plain text: only the text directly inside the
// outermost group survives, "\par" becomes the caller's line break, other control words go.
#pragma once

#include "baselib/strings/Btl_str_utilitiesw.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

class CRTF2Plain {
public:
    CRTF2Plain(const UnicodeString& text, const UnicodeString& lineBreak) : text_(text), lineBreak_(lineBreak) {}

    bool IsRtf() const { return text_.Length() > 5 && text_.StartsWith(u"{\\rtf"); }

    // Call once per object: a second call on an RTF text appends to the result again.
    UnicodeString Convert() {
        if (!IsRtf()) {
            if (lineBreak_ == u"\n") return ExchangeAll(text_, u"\r\n", u"\n");
            return text_;
        }
        const std::u16string& t = text_.str();
        std::u16string out = result_.str();
        int depth = 0;
        size_t i = 0;
        while (i < t.size()) {
            char16_t c = t[i];
            if (c == u'{') {
                ++depth;
                ++i;
                continue;
            }
            if (c == u'}') {
                --depth;
                ++i;
                continue;
            }
            if (depth != 1) {
                ++i;
                continue;
            }
            if (c != u'\\' || i + 1 >= t.size()) {
                if (c != u'\r' && c != u'\n') out += c;
                ++i;
                continue;
            }
            char16_t next = t[i + 1];
            if (next == u'\\' || next == u'{' || next == u'}') {
                out += next;
                i += 2;
            } else if (next == u'\'') {
                // A hexadecimal byte; a pair that is cut off or no hexadecimal number gives
                // nothing.
                int code = 0;
                if (i + 3 < t.size() && HexToInt(UnicodeString(t.substr(i + 2, 2)), code) && IsHexPair(t, i + 2))
                    out += static_cast<char16_t>(code & 0xFF);
                i = std::min(t.size(), i + 4);
            } else {
                size_t j = i + 1;
                while (j < t.size() && !IsWordEnd(t[j])) ++j;
                std::u16string word = t.substr(i, j - i);
                if (j < t.size() && t[j] == u' ') ++j;
                if (word == u"\\par") out += lineBreak_.str();
                i = j;
            }
        }
        result_ = UnicodeString(std::move(out));
        if (result_ == lineBreak_) result_ = UnicodeString();
        return result_;
    }

private:
    static bool IsWordEnd(char16_t c) {
        return c == u' ' || c == u'\r' || c == u'\n' || c == u'\\' || c == u'{' || c == u'}';
    }
    static bool IsHex(char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    }
    static bool IsHexPair(const std::u16string& t, size_t i) { return IsHex(t[i]) && IsHex(t[i + 1]); }

    UnicodeString text_;
    UnicodeString lineBreak_;
    UnicodeString result_;
};

}  // namespace BTL
