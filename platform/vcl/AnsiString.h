// The platform's 8-bit string: bytes of the ANSI code page, 1-based positions.
#pragma once

#include <compare>
#include <functional>
#include <string>
#include <string_view>

// Wraps one std::string, and every operation, comparison and hash reads nothing but its bytes.
// Editing functions change the string in place and return it, so calls can be chained; trimming,
// case and cutting functions return a new string. Converting from UnicodeString is implicit and
// can lose characters.
class UnicodeString;

class AnsiString {
public:
    AnsiString() = default;
    // Null gives an empty string. The text ends at its first zero byte, whereas the constructor
    // with a length keeps zero bytes.
    AnsiString(const char* s) : data_(s ? s : "") {}
    AnsiString(const char* s, int length);
    AnsiString(std::string s) : data_(std::move(s)) {}
    AnsiString(std::string_view s) : data_(s) {}
    // Converts to the ANSI code page; what it cannot hold becomes "?".
    AnsiString(const UnicodeString& s);
    // Explicit, so that a lone character is not silently taken for a string argument.
    explicit AnsiString(char c) : data_(1, c) {}

    static AnsiString StringOfChar(char c, int count);

    int Length() const { return static_cast<int>(data_.size()); }
    bool IsEmpty() const { return data_.empty(); }
    // The pointer is good only until the string is changed or destroyed.
    const char* c_str() const { return data_.c_str(); }
    const char* data() const { return data_.c_str(); }
    char operator[](int index) const;
    // The reference is lost when the string is resized or reallocated.
    char& operator[](int index);
    AnsiString& SetLength(int length);
    const std::string& str() const { return data_; }
    std::string& str() { return data_; }
    std::string_view view() const { return data_; }

    int Pos(const AnsiString& sub) const;
    int LastDelimiter(const AnsiString& delimiters) const;
    AnsiString SubString(int index, int count) const;
    AnsiString& Insert(const AnsiString& s, int index);
    AnsiString& Delete(int index, int count);
    AnsiString UpperCase() const;
    AnsiString LowerCase() const;
    AnsiString Trim() const;
    AnsiString TrimLeft() const;
    AnsiString TrimRight() const;
    int ToInt() const;
    int ToIntDef(int defaultValue) const;

    AnsiString& operator+=(const AnsiString& s) {
        data_ += s.data_;
        return *this;
    }
    AnsiString& operator+=(const char* s) {
        // A null pointer appends nothing.
        if (s) data_ += s;
        return *this;
    }
    AnsiString& operator+=(char c) {
        data_ += c;
        return *this;
    }
    friend AnsiString operator+(const AnsiString& a, const AnsiString& b) { return AnsiString(a.data_ + b.data_); }
    friend AnsiString operator+(const AnsiString& a, const char* b) { return a + AnsiString(b); }
    friend AnsiString operator+(const char* a, const AnsiString& b) { return AnsiString(a) + b; }
    friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.data_ == b.data_; }
    friend bool operator==(const AnsiString& a, const char* b) { return a.data_ == (b ? b : ""); }
    // Byte order, not the locale's: "Z" (90) sorts before "a" (97).
    friend std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b) { return a.data_ <=> b.data_; }

private:
    std::string data_;
};

// Hashes the same bytes that operator== compares, so equal strings get equal hashes, as unordered
// containers require.
template <>
struct std::hash<AnsiString> {
    size_t operator()(const AnsiString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};

std::ostream& operator<<(std::ostream& os, const AnsiString& s);

using RawByteString = AnsiString;
