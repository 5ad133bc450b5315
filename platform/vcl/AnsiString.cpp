/*
 * Works on bytes held in a std::string, while callers count positions from 1 and read 0 as "not
 * found". Indexing raises ERangeError outside the string, but the editing and cutting functions
 * clamp or ignore bad positions instead. Number parsing and the case of non-ASCII text are left to
 * UnicodeString, so they pass through the code page conversion.
 */
#include "platform/vcl/AnsiString.h"

#include <ostream>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/IntParse.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/CodePage.h"

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed and would be trimmed
// as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

using codepage::IsAscii;

}  // namespace

AnsiString::AnsiString(const char* s, int length) {
    if (s && length > 0) data_.assign(s, static_cast<size_t>(length));
}

AnsiString::AnsiString(const UnicodeString& s) : data_(codepage::FromUtf16(s.view(), CP_ACP)) {}

AnsiString AnsiString::StringOfChar(char c, int count) {
    return count > 0 ? AnsiString(std::string(static_cast<size_t>(count), c)) : AnsiString();
}

char AnsiString::operator[](int index) const {
    if (index < 1 || index > Length()) throw ERangeError(u"String index out of range");
    return data_[static_cast<size_t>(index - 1)];
}

char& AnsiString::operator[](int index) {
    if (index < 1 || index > Length()) throw ERangeError(u"String index out of range");
    return data_[static_cast<size_t>(index - 1)];
}

AnsiString& AnsiString::SetLength(int length) {
    // Growth is filled with zero bytes; a negative length empties the string.
    data_.resize(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    return *this;
}

int AnsiString::Pos(const AnsiString& sub) const {
    // std::string finds an empty string at offset 0, which would be reported as position 1.
    if (sub.IsEmpty()) return 0;
    size_t p = data_.find(sub.data_);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

int AnsiString::LastDelimiter(const AnsiString& delimiters) const {
    // Matches any single byte of the set: in "a.b.c" with "." the offset 3 becomes position 4.
    size_t p = data_.find_last_of(delimiters.data_);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

AnsiString AnsiString::SubString(int index, int count) const {
    if (index < 1) {
        // Positions before the string use up the count: SubString(-1, 4) becomes index 1, count 2.
        count += index - 1;
        index = 1;
    }
    if (count <= 0 || index > Length()) return AnsiString();
    return AnsiString(data_.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

AnsiString& AnsiString::Insert(const AnsiString& s, int index) {
    if (index < 1) index = 1;
    if (index > Length() + 1) index = Length() + 1;
    data_.insert(static_cast<size_t>(index - 1), s.data_);
    return *this;
}

AnsiString& AnsiString::Delete(int index, int count) {
    // Unlike SubString, a start before the string deletes nothing; a count past the end is cut by
    // erase.
    if (index < 1 || index > Length() || count <= 0) return *this;
    data_.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
    return *this;
}

// Upper and lower case follow the user locale on the code page, so "ä" maps to "Ä" in 1252.
AnsiString AnsiString::UpperCase() const {
    if (IsAscii(data_)) {
        std::string r(data_);
        for (auto& c : r)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        return AnsiString(std::move(r));
    }
    // The result goes back to the code page, so a letter it cannot hold becomes "?".
    return AnsiString(UnicodeString(*this).UpperCase());
}

AnsiString AnsiString::LowerCase() const {
    if (IsAscii(data_)) {
        std::string r(data_);
        for (auto& c : r)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        return AnsiString(std::move(r));
    }
    return AnsiString(UnicodeString(*this).LowerCase());
}

AnsiString AnsiString::Trim() const { return TrimLeft().TrimRight(); }

AnsiString AnsiString::TrimLeft() const {
    size_t i = 0;
    while (i < data_.size() && IsBlank(data_[i])) ++i;
    return AnsiString(data_.substr(i));
}

AnsiString AnsiString::TrimRight() const {
    size_t n = data_.size();
    while (n > 0 && IsBlank(data_[n - 1])) --n;
    return AnsiString(data_.substr(0, n));
}

int AnsiString::ToInt() const { return UnicodeString(*this).ToInt(); }

int AnsiString::ToIntDef(int defaultValue) const { return UnicodeString(*this).ToIntDef(defaultValue); }

std::ostream& operator<<(std::ostream& os, const AnsiString& s) {
    // Streams receive UTF-8, not the raw code page bytes.
    return os << codepage::Utf16ToUtf8(codepage::ToUtf16(s.view(), CP_ACP));
}
