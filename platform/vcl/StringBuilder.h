// The platform's growable UTF-16 text buffer.
#pragma once

#include "platform/vcl/UnicodeString.h"

class TStringBuilder {
public:
    TStringBuilder() : TStringBuilder(16) {}
    explicit TStringBuilder(int capacity);

    TStringBuilder& Append(const UnicodeString& s);
    TStringBuilder& Append(char16_t c);
    TStringBuilder& Append(const char16_t* s);
    TStringBuilder& Clear();

    int Length() const { return static_cast<int>(buffer_.size()); }
    int Capacity() const { return static_cast<int>(buffer_.capacity()); }
    // 0-based, as the platform's builder counts; raises ERangeError outside the text.
    char16_t Chars(int index) const;
    UnicodeString ToString() const { return UnicodeString(buffer_); }

private:
    std::u16string buffer_;
};
