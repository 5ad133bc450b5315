// Message boxes under the application's title, with or without the application object. The
// formatting forms take their arguments typed and checked (CheckedFormat.h): a format that
// does not fit its arguments raises EConvertError, and the text is cut at 4095 characters.
#pragma once

#include <vector>

#include "baselib/forms/CheckedFormat.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

int MessageBoxW(const char16_t* text, int flags);
int MessageBoxW(const char16_t* text, const char16_t* caption, int flags);
int MessageBox1(const UnicodeString& text, int flags);
int LoadMessageBox1(int textId, int flags);
int LoadMessageBox2(int textId, int captionId, int flags);

// Escapes (backslash n, r, t and a doubled backslash) become control characters in the
// format only, then the arguments are formatted into it.
UnicodeString FormatMessageText(const UnicodeString& format, const std::vector<FormatArg>& args);

template <class... A>
int MessageBox1_VA(const UnicodeString& format, int flags, const A&... args) {
    return MessageBox1(FormatMessageText(format, {FormatArg(args)...}), flags);
}
template <class... A>
int MessageBox2_VA(const UnicodeString& format, const UnicodeString& caption, int flags, const A&... args) {
    return MessageBoxW(FormatMessageText(format, {FormatArg(args)...}).c_str(), caption.c_str(), flags);
}
int LoadMessageBox1_Args(int textId, int flags, const std::vector<FormatArg>& args);
int LoadMessageBox2_Args(int textId, int captionId, int flags, const std::vector<FormatArg>& args);
template <class... A>
int LoadMessageBox1_VA(int textId, int flags, const A&... args) {
    return LoadMessageBox1_Args(textId, flags, {FormatArg(args)...});
}
template <class... A>
int LoadMessageBox2_VA(int textId, int captionId, int flags, const A&... args) {
    return LoadMessageBox2_Args(textId, captionId, flags, {FormatArg(args)...});
}

}  // namespace BTL
