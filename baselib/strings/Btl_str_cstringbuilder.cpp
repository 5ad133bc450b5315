/*
 * Passes each append on to an owned TStringBuilder and returns the builder itself, so calls chain;
 * ToString can be called between appends.
 */
#include "baselib/strings/Btl_str_cstringbuilder.h"

#include "platform/vcl/AnsiString.h"

namespace BTL {

CStringBuilder::CStringBuilder() : CStringBuilder(512) {}
CStringBuilder::CStringBuilder(int capacity) : builder_(std::make_unique<TStringBuilder>(capacity)) {}
CStringBuilder::~CStringBuilder() = default;

CStringBuilder& CStringBuilder::operator<<(const char16_t& c) {
    builder_->Append(c);
    return *this;
}

CStringBuilder& CStringBuilder::operator<<(const UnicodeString& s) {
    builder_->Append(s);
    return *this;
}

CStringBuilder& CStringBuilder::operator<<(const char (&s)[2]) {
    builder_->Append(UnicodeString(AnsiString(s[0])));
    return *this;
}

// Chars counts from 0, so the last character is at n - 1; an empty builder gives the null
// character.
char16_t CStringBuilder::LastChar() const {
    int n = builder_->Length();
    return n > 0 ? builder_->Chars(n - 1) : u'\0';
}

UnicodeString CStringBuilder::ToString() const { return builder_->ToString(); }

}  // namespace BTL
