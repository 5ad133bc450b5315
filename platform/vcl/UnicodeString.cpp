/*
 * Out-of-line half of the string: each method works on one UTF-16 buffer, shifting 1-based
 * positions to the buffer's 0-based offsets and answering 0 where a search finds nothing. Edits
 * change the buffer in place, while case mapping, trimming and SubString return new strings.
 * UpperChar and LowerChar map one code unit to one code unit, so they keep the length, and
 * CompareIC rests on UpperChar through UpperCase. 8-bit text enters through the code page
 * conversions, and integer parsing is left to vcl::ParseInt32.
 */
#include "platform/vcl/UnicodeString.h"

#include <ostream>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/IntParse.h"
#include "platform/win/CodePage.h"

namespace {

// Control characters count as blank too, but the no-break space U+00A0 does not.
bool IsBlank(char16_t c) { return c <= u' '; }

}  // namespace

char16_t UpperChar(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    // 0xF7 is the division sign; subtracting 32 would turn it into the multiplication sign 0xD7.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 32);
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return u'I';
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178) return c;
        // In these two runs capitals are odd, so 0x13A becomes 0x139; in the rest of the block
        // capitals are even, so 0x101 becomes 0x100.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
        if (c == 0x17F) return u'S';
        return (c % 2 == 1) ? c - 1 : c;
    }
    // Final sigma 0x3C2 stays as it is, because 0x3A2 is not an assigned letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<char16_t>(c - 32);
    if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 32);
    if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 80);
    return c;
}

char16_t LowerChar(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        // Not reversible: 0x130 becomes a plain i, whose capital is a plain I.
        if (c == 0x130) return u'i';
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<char16_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
    return c;
}

// The explicit length lets embedded zero characters through; null or a length below 1 gives an
// empty string.
UnicodeString::UnicodeString(const char16_t* s, int length) {
    if (s && length > 0) data_.assign(s, static_cast<size_t>(length));
}

UnicodeString::UnicodeString(const char* s) {
    if (s) data_ = codepage::ToUtf16(s, CP_ACP);
}

UnicodeString::UnicodeString(const AnsiString& s) : data_(codepage::ToUtf16(s.view(), CP_ACP)) {}

UnicodeString UnicodeString::FromUtf8(std::string_view utf8) { return UnicodeString(codepage::Utf8ToUtf16(utf8)); }

UnicodeString UnicodeString::StringOfChar(char16_t c, int count) {
    return count > 0 ? UnicodeString(std::u16string(static_cast<size_t>(count), c)) : UnicodeString();
}

std::string UnicodeString::ToUtf8() const { return codepage::Utf16ToUtf8(data_); }

char16_t UnicodeString::operator[](int index) const {
    if (index < 1 || index > Length()) throw ERangeError(u"String index out of range");
    return data_[static_cast<size_t>(index - 1)];
}

char16_t& UnicodeString::operator[](int index) {
    if (index < 1 || index > Length()) throw ERangeError(u"String index out of range");
    return data_[static_cast<size_t>(index - 1)];
}

UnicodeString& UnicodeString::SetLength(int length) {
    // Growth fills with zero characters, which count in Length(); a negative length empties the
    // string.
    data_.resize(length > 0 ? static_cast<size_t>(length) : 0, u'\0');
    return *this;
}

int UnicodeString::Pos(const UnicodeString& sub) const { return Pos(sub, 1); }

int UnicodeString::Pos(const UnicodeString& sub, int from) const {
    // An empty search text is never found, so Contains is false for it although StartsWith and
    // EndsWith are true.
    if (sub.IsEmpty() || from < 1) return 0;
    size_t p = data_.find(sub.data_, static_cast<size_t>(from - 1));
    return p == std::u16string::npos ? 0 : static_cast<int>(p) + 1;
}

int UnicodeString::LastDelimiter(const UnicodeString& delimiters) const {
    // Matches any single character of the list, not the list as a whole.
    size_t p = data_.find_last_of(delimiters.data_);
    return p == std::u16string::npos ? 0 : static_cast<int>(p) + 1;
}

bool UnicodeString::IsDelimiter(const UnicodeString& delimiters, int index) const {
    if (index < 1 || index > Length()) return false;
    return delimiters.data_.find(data_[static_cast<size_t>(index - 1)]) != std::u16string::npos;
}

bool UnicodeString::StartsWith(const UnicodeString& prefix) const {
    return data_.size() >= prefix.data_.size() && data_.compare(0, prefix.data_.size(), prefix.data_) == 0;
}

bool UnicodeString::EndsWith(const UnicodeString& suffix) const {
    // The size test must come first, or the unsigned subtraction below would wrap for a longer
    // suffix.
    return data_.size() >= suffix.data_.size() &&
           data_.compare(data_.size() - suffix.data_.size(), suffix.data_.size(), suffix.data_) == 0;
}

UnicodeString UnicodeString::SubString(int index, int count) const {
    if (index < 1) {
        // Positions before the start use up the count: SubString(-1, 4) on "abcdef" leaves count 2
        // and returns "ab".
        count += index - 1;
        index = 1;
    }
    if (count <= 0 || index > Length()) return UnicodeString();
    return UnicodeString(data_.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

UnicodeString& UnicodeString::Insert(const UnicodeString& s, int index) {
    // Unlike Delete, which ignores a position outside the text, Insert moves it to the nearest
    // end.
    if (index < 1) index = 1;
    if (index > Length() + 1) index = Length() + 1;
    data_.insert(static_cast<size_t>(index - 1), s.data_);
    return *this;
}

UnicodeString& UnicodeString::Delete(int index, int count) {
    if (index < 1 || index > Length() || count <= 0) return *this;
    // A count past the end removes just what is left.
    data_.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
    return *this;
}

UnicodeString UnicodeString::UpperCase() const {
    std::u16string r(data_);
    for (auto& c : r) c = UpperChar(c);
    return UnicodeString(std::move(r));
}

UnicodeString UnicodeString::LowerCase() const {
    std::u16string r(data_);
    for (auto& c : r) c = LowerChar(c);
    return UnicodeString(std::move(r));
}

UnicodeString UnicodeString::Trim() const { return TrimLeft().TrimRight(); }

UnicodeString UnicodeString::TrimLeft() const {
    size_t i = 0;
    while (i < data_.size() && IsBlank(data_[i])) ++i;
    return UnicodeString(data_.substr(i));
}

UnicodeString UnicodeString::TrimRight() const {
    size_t n = data_.size();
    while (n > 0 && IsBlank(data_[n - 1])) --n;
    return UnicodeString(data_.substr(0, n));
}

// Orders by UTF-16 code unit value, not by language rules, and reduces the result to -1, 0 or 1.
int UnicodeString::Compare(const UnicodeString& other) const {
    int c = data_.compare(other.data_);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Folding to capitals affects order as well as equality: "a_" sorts after "ab", since the
// underscore 0x5F is above B, 0x42.
int UnicodeString::CompareIC(const UnicodeString& other) const { return UpperCase().Compare(other.UpperCase()); }

int UnicodeString::ToInt() const {
    int32_t v = 0;
    if (!vcl::ParseInt32(data_, v))
        throw EConvertError(u"'" + *this + u"' is not a valid integer value");
    return v;
}

int UnicodeString::ToIntDef(int defaultValue) const {
    int32_t v = 0;
    return vcl::ParseInt32(data_, v) ? v : defaultValue;
}

std::ostream& operator<<(std::ostream& os, const UnicodeString& s) { return os << s.ToUtf8(); }
