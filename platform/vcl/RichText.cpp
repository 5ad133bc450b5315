/*
 * Turns a rich-text document into plain text in one pass over its characters. Braces push and pop
 * a stack that says whether the open group is left out; a control word gives a character, changes
 * the code page, marks its group as skipped or is dropped. Bytes written as \'hh wait in a buffer
 * until other text arrives or the input ends, so that a character made of two bytes is decoded
 * whole and in its place. The conversion does not check for the document's header, which is what
 * IsRichText tests.
 */
#include "platform/vcl/RichText.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"

namespace {

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
int HexValue(char16_t c) {
    if (IsDigit(c)) return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// A control word's parameter: an optional hyphen and digits; a hyphen without a digit is no
// parameter and stays in the text. A longer number than 32 bits hold is cut to that range.
bool ReadParameter(const std::u16string& s, size_t& i, int32_t& value) {
    const bool negative = i < s.size() && s[i] == u'-';
    const size_t first = negative ? i + 1 : i;
    if (first >= s.size() || !IsDigit(s[first])) return false;
    // The negative side reaches one further, to 2147483648, so the limit depends on the sign; it
    // is held in 64 bits because that number does not fit an int32_t.
    const int64_t limit = negative ? -int64_t(INT32_MIN) : INT32_MAX;
    int64_t magnitude = 0;
    // Digits past the limit are still consumed, or they would turn up in the text.
    for (i = first; i < s.size() && IsDigit(s[i]); ++i)
        if (magnitude < limit) magnitude = std::min<int64_t>(limit, magnitude * 10 + (s[i] - u'0'));
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// Groups whose text is no part of the document's text.
bool IsSkippedDestination(const std::u16string& word) {
    for (const char16_t* d : {u"fonttbl", u"colortbl", u"stylesheet", u"info", u"pict", u"header", u"footer",
                              u"listtable", u"listoverridetable", u"generator"})
        if (word == d) return true;
    return false;
}

}  // namespace

bool IsRichText(const UnicodeString& text) { return text.str().rfind(u"{\\rtf", 0) == 0; }

UnicodeString RichTextToPlain(const UnicodeString& rtf) {
    const std::u16string& s = rtf.str();
    std::u16string out;
    std::string pendingBytes;  // \'hh bytes, decoded together (a character may take two)
    UINT codePage = 1252;
    std::vector<bool> skipping{false};  // per open group
    bool groupStart = false;
    auto flush = [&] {
        if (pendingBytes.empty()) return;
        out += codepage::ToUtf16(pendingBytes, codePage);
        pendingBytes.clear();
    };
    auto emit = [&](std::u16string_view text) {
        if (skipping.back()) return;
        flush();
        out += text;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c == u'{') {
            // A nested group inherits the state of the one around it, so a skipped group takes its
            // inner groups with it.
            skipping.push_back(skipping.back());
            groupStart = true;
            continue;
        }
        if (c == u'}') {
            // The bottom entry stays even when more braces close than open, since skipping.back()
            // needs an entry.
            if (skipping.size() > 1) skipping.pop_back();
            groupStart = false;
            continue;
        }
        const bool atGroupStart = groupStart;
        groupStart = false;
        if (c == u'\r' || c == u'\n') continue;
        if (c != u'\\') {
            emit(std::u16string_view(&s[i], 1));
            continue;
        }
        if (++i >= s.size()) break;
        c = s[i];
        if (c == u'\\' || c == u'{' || c == u'}') {
            emit(std::u16string_view(&s[i], 1));
        } else if (c == u'\'') {
            int hi = i + 1 < s.size() ? HexValue(s[i + 1]) : -1;
            int lo = i + 2 < s.size() ? HexValue(s[i + 2]) : -1;
            if (hi >= 0 && lo >= 0) {
                if (!skipping.back()) pendingBytes += static_cast<char>(hi * 16 + lo);
                i += 2;
            }
        } else if (c == u'*') {
            skipping.back() = true;
        } else if (c == u'~') {
            emit(u"\u00A0");
        } else if (IsLetter(c)) {
            std::u16string word;
            while (i < s.size() && IsLetter(s[i])) word += s[i++];
            int32_t value = 0;
            ReadParameter(s, i, value);
            // The loop's own ++i comes next: in "\b\i" it has to land on the second backslash, so
            // i steps back one; in "\par Text" i stays on the blank and the loop moves on to the
            // T.
            if (i >= s.size() || s[i] != u' ') --i;  // the delimiting blank belongs to the word
            if (atGroupStart && IsSkippedDestination(word)) {
                skipping.back() = true;
            } else if (word == u"par" || word == u"line") {
                emit(u"\n");
            } else if (word == u"tab") {
                emit(u"\t");
            } else if (word == u"bullet") {
                emit(u"\u2022");
            } else if (word == u"ansicpg" && value > 0) {
                codePage = static_cast<UINT>(value);
            } else if (word == u"u") {
                // A 16-bit number, negative above 32767.
                char16_t wide = static_cast<char16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
                emit(std::u16string_view(&wide, 1));
                // The stand-in character for readers without \u follows: one character here.
                if (i + 1 < s.size() && s[i + 1] == u'\\' && i + 2 < s.size() && s[i + 2] == u'\'') {
                    // Four characters, \'hh, are passed over: i stands one before them and ends on
                    // the last hex digit, ready for the loop's ++i.
                    i += 4;
                } else if (i + 1 < s.size()) {
                    ++i;
                }
            }
        }
    }
    // Bytes at the very end have no later text to flush them.
    flush();
    return UnicodeString(out);
}
