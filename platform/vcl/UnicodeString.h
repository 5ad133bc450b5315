// The platform's Unicode string: UTF-16, value semantics, 1-based character positions.
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class AnsiString;

class UnicodeString {
public:
    UnicodeString() = default;
    UnicodeString(const char16_t* s) : data_(s ? s : u"") {}
    UnicodeString(const char16_t* s, int length);
    UnicodeString(std::u16string s) : data_(std::move(s)) {}
    UnicodeString(std::u16string_view s) : data_(s) {}
    // 8-bit text is taken as the ANSI code page, as the platform does; write non-ASCII literals
    // as u"..." so that they do not depend on it.
    UnicodeString(const char* s);
    UnicodeString(const AnsiString& s);
    explicit UnicodeString(char16_t c) : data_(1, c) {}

    static UnicodeString FromUtf8(std::string_view utf8);
    static UnicodeString StringOfChar(char16_t c, int count);

    // Size and access.
    int Length() const { return static_cast<int>(data_.size()); }
    bool IsEmpty() const { return data_.empty(); }
    const char16_t* c_str() const { return data_.c_str(); }
    const char16_t* w_str() const { return data_.c_str(); }
    const char16_t* data() const { return data_.c_str(); }
    // 1-based; raises ERangeError outside 1..Length().
    char16_t operator[](int index) const;
    char16_t& operator[](int index);
    UnicodeString& SetLength(int length);
    const std::u16string& str() const { return data_; }
    std::u16string& str() { return data_; }
    std::u16string_view view() const { return data_; }
    std::string ToUtf8() const;

    // Search (1-based results, 0 when not found).
    int Pos(const UnicodeString& sub) const;
    int Pos(const UnicodeString& sub, int from) const;
    int LastDelimiter(const UnicodeString& delimiters) const;
    bool IsDelimiter(const UnicodeString& delimiters, int index) const;
    bool Contains(const UnicodeString& sub) const { return Pos(sub) > 0; }
    bool StartsWith(const UnicodeString& prefix) const;
    bool EndsWith(const UnicodeString& suffix) const;

    // Pieces and edits. SubString clamps like the platform: a start below 1 counts from 1.
    UnicodeString SubString(int index, int count) const;
    UnicodeString& Insert(const UnicodeString& s, int index);
    UnicodeString& Delete(int index, int count);

    // Case and blanks. Trim removes characters up to and including the blank.
    UnicodeString UpperCase() const;
    UnicodeString LowerCase() const;
    UnicodeString Trim() const;
    UnicodeString TrimLeft() const;
    UnicodeString TrimRight() const;

    // Ordinal comparison, and comparison ignoring case.
    int Compare(const UnicodeString& other) const;
    int CompareIC(const UnicodeString& other) const;

    // Integer conversion; ToInt raises EConvertError for a text that is no integer.
    int ToInt() const;
    int ToIntDef(int defaultValue) const;

    UnicodeString& operator+=(const UnicodeString& s) {
        data_ += s.data_;
        return *this;
    }
    UnicodeString& operator+=(const char16_t* s) {
        if (s) data_ += s;
        return *this;
    }
    UnicodeString& operator+=(char16_t c) {
        data_ += c;
        return *this;
    }

    friend UnicodeString operator+(const UnicodeString& a, const UnicodeString& b) {
        return UnicodeString(a.data_ + b.data_);
    }
    friend UnicodeString operator+(const UnicodeString& a, const char16_t* b) { return a + UnicodeString(b); }
    friend UnicodeString operator+(const char16_t* a, const UnicodeString& b) { return UnicodeString(a) + b; }
    friend UnicodeString operator+(const UnicodeString& a, const char* b) { return a + UnicodeString(b); }
    friend UnicodeString operator+(const char* a, const UnicodeString& b) { return UnicodeString(a) + b; }
    friend UnicodeString operator+(const UnicodeString& a, char16_t c) {
        UnicodeString r(a);
        r += c;
        return r;
    }

    friend bool operator==(const UnicodeString& a, const UnicodeString& b) { return a.data_ == b.data_; }
    friend bool operator==(const UnicodeString& a, const char16_t* b) { return a.data_ == (b ? b : u""); }
    friend bool operator==(const UnicodeString& a, const char* b) { return a == UnicodeString(b); }
    friend std::strong_ordering operator<=>(const UnicodeString& a, const UnicodeString& b) {
        return a.data_ <=> b.data_;
    }

private:
    std::u16string data_;
};

template <>
struct std::hash<UnicodeString> {
    size_t operator()(const UnicodeString& s) const noexcept { return std::hash<std::u16string>()(s.str()); }
};

// Lets gtest and streams show the text.
std::ostream& operator<<(std::ostream& os, const UnicodeString& s);

using String = UnicodeString;

// Case mapping of single characters as the user locale maps them (Latin, Greek and Cyrillic).
char16_t UpperChar(char16_t c);
char16_t LowerChar(char16_t c);
