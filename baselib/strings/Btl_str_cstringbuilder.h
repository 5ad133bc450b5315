// A text builder with stream-style appending, for messages and SQL texts.
#pragma once

#include <memory>

#include "platform/vcl/StringBuilder.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

class CStringBuilder {
public:
    CStringBuilder();
    explicit CStringBuilder(int capacity);
    ~CStringBuilder();
    // One owner of the buffer: a copy would share it.
    CStringBuilder(const CStringBuilder&) = delete;
    CStringBuilder& operator=(const CStringBuilder&) = delete;

    CStringBuilder& operator<<(const char16_t& c);
    CStringBuilder& operator<<(const UnicodeString& s);
    // A one-character 8-bit literal such as ":".
    CStringBuilder& operator<<(const char (&s)[2]);

    char16_t LastChar() const;
    UnicodeString ToString() const;

private:
    std::unique_ptr<TStringBuilder> builder_;
};

}  // namespace BTL
