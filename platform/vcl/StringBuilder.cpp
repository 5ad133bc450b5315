/*
 * Collects text in one UTF-16 string through calls that return the builder, so that they can be
 * chained.
 */
#include "platform/vcl/StringBuilder.h"

#include "platform/vcl/Exceptions.h"

TStringBuilder::TStringBuilder(int capacity) {
    if (capacity > 0) buffer_.reserve(static_cast<size_t>(capacity));
}

TStringBuilder& TStringBuilder::Append(const UnicodeString& s) {
    buffer_ += s.str();
    return *this;
}

TStringBuilder& TStringBuilder::Append(char16_t c) {
    buffer_ += c;
    return *this;
}

TStringBuilder& TStringBuilder::Append(const char16_t* s) {
    // A null pointer appends nothing.
    if (s) buffer_ += s;
    return *this;
}

TStringBuilder& TStringBuilder::Clear() {
    buffer_.clear();
    return *this;
}

char16_t TStringBuilder::Chars(int index) const {
    // An index equal to the length is refused too, so an empty builder has no valid index.
    if (index < 0 || index >= Length()) throw ERangeError(u"String builder index out of range");
    return buffer_[static_cast<size_t>(index)];
}
