// The library's access to the host's text catalogue: texts by key (in the catalogue's current
// section) or by section and key, plain or formatted, and message boxes with them. Without a
// catalogue the functions answer or show a fixed error text that names the key.
#pragma once

#include <type_traits>
#include <vector>

#include "baselib/forms/CheckedFormat.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/UnicodeString.h"

namespace Ci18nRep {

bool Initialized();

UnicodeString GetString(const UnicodeString& key);
UnicodeString GetString(const UnicodeString& section, const UnicodeString& key);

// Formatted texts: the catalogue text is the format, and the arguments are typed and checked
// against it (CheckedFormat.h). A translation whose placeholders ask for more arguments, or other
// kinds, than the caller passes raises EConvertError instead of reading past them; arguments it
// leaves unused are ignored. A key the catalogue lacks gives its marker text, unformatted.
UnicodeString GetString_Args(const UnicodeString& key, const std::vector<BTL::FormatArg>& args);
UnicodeString GetStringSect_Args(const UnicodeString& section, const UnicodeString& key,
                                 const std::vector<BTL::FormatArg>& args);
// When the first two arguments are texts they are section and key; a key whose first argument is
// a text goes through GetString_Args.
template <class... A>
inline constexpr bool kLeadsWithText = false;
template <class First, class... Rest>
inline constexpr bool kLeadsWithText<First, Rest...> = std::is_convertible_v<const First&, UnicodeString>;

template <class... A>
    requires(!kLeadsWithText<A...>)
UnicodeString GetString_VA(const UnicodeString& key, const A&... args) {
    return GetString_Args(key, {BTL::FormatArg(args)...});
}
template <class... A>
UnicodeString GetString_VA(const UnicodeString& section, const UnicodeString& key, const A&... args) {
    return GetStringSect_Args(section, key, {BTL::FormatArg(args)...});
}

// Message boxes: flags are the platform's message-box style; they answer the button pressed.
int MessageBox1(const UnicodeString& key, int flags);
int MessageBox1(const UnicodeString& section, const UnicodeString& key, int flags);
int MessageBox2(const UnicodeString& textKey, const UnicodeString& captionKey, int flags);
int MessageBox3(const UnicodeString& key, const UnicodeString& caption, int flags);
// Formatted as the texts above (checked, EConvertError for a text that does not fit its
// arguments) into 1023 characters at most; a longer text is cut there.
int MessageBox1_Args(const UnicodeString& key, int flags, const std::vector<BTL::FormatArg>& args);
int MessageBox1_ArgsSect(const UnicodeString& section, const UnicodeString& key, int flags,
                         const std::vector<BTL::FormatArg>& args);
int MessageBox2_Args(const UnicodeString& textKey, const UnicodeString& captionKey, int flags,
                     const std::vector<BTL::FormatArg>& args);
int MessageBox3_Args(const UnicodeString& key, const UnicodeString& caption, int flags,
                     const std::vector<BTL::FormatArg>& args);
int MessageBox3_ArgsSect(const UnicodeString& section, const UnicodeString& key, const UnicodeString& caption,
                         int flags, const std::vector<BTL::FormatArg>& args);

template <class... A>
int MessageBox1_VA(const UnicodeString& key, int flags, const A&... args) {
    return MessageBox1_Args(key, flags, {BTL::FormatArg(args)...});
}
template <class... A>
int MessageBox1_VASect(const UnicodeString& section, const UnicodeString& key, int flags, const A&... args) {
    return MessageBox1_ArgsSect(section, key, flags, {BTL::FormatArg(args)...});
}
template <class... A>
int MessageBox2_VA(const UnicodeString& textKey, const UnicodeString& captionKey, int flags, const A&... args) {
    return MessageBox2_Args(textKey, captionKey, flags, {BTL::FormatArg(args)...});
}
template <class... A>
int MessageBox3_VA(const UnicodeString& key, const UnicodeString& caption, int flags, const A&... args) {
    return MessageBox3_Args(key, caption, flags, {BTL::FormatArg(args)...});
}
template <class... A>
int MessageBox3_VASect(const UnicodeString& section, const UnicodeString& key, const UnicodeString& caption,
                       int flags, const A&... args) {
    return MessageBox3_ArgsSect(section, key, caption, flags, {BTL::FormatArg(args)...});
}

// The platform's message dialog with the key's text; a help context other than 0 adds the Help
// button. They answer the modal result.
int MessageDlg(const UnicodeString& key, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
int MessageDlg_Args(const UnicodeString& key, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                   const std::vector<BTL::FormatArg>& args);
template <class... A>
int MessageDlg_VA(const UnicodeString& key, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                  const A&... args) {
    return MessageDlg_Args(key, type, buttons, helpContext, {BTL::FormatArg(args)...});
}

// The caption of the library's message boxes: the application's title, empty without an application.
UnicodeString ApplicationTitle();

}  // namespace Ci18nRep
