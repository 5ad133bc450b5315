// The library's access to the host's text catalogue: texts by key (in the catalogue's current
// section) or by section and key, plain or formatted, and message boxes with them. Without a
// catalogue the functions answer or show a fixed error text that names the key.
#pragma once

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/UnicodeString.h"

namespace Ci18nRep {

bool Initialized();

UnicodeString GetString(const UnicodeString& key);
UnicodeString GetString_VA(UnicodeString key, ...);
UnicodeString GetString(const UnicodeString& section, const UnicodeString& key);
UnicodeString GetString_VA(UnicodeString section, UnicodeString key, ...);

// Message boxes: flags are the platform's message-box style; they answer the button pressed.
int MessageBox1(const UnicodeString& key, int flags);
int MessageBox1(const UnicodeString& section, const UnicodeString& key, int flags);
int MessageBox2(const UnicodeString& textKey, const UnicodeString& captionKey, int flags);
int MessageBox3(const UnicodeString& key, const UnicodeString& caption, int flags);
// Formatted into 1023 characters at most; a longer text is cut there.
int MessageBox1_VA(UnicodeString key, int flags, ...);
int MessageBox1_VASect(UnicodeString section, UnicodeString key, int flags, ...);
int MessageBox2_VA(UnicodeString textKey, UnicodeString captionKey, int flags, ...);
int MessageBox3_VA(UnicodeString key, UnicodeString caption, int flags, ...);
int MessageBox3_VASect(UnicodeString section, UnicodeString key, UnicodeString caption, int flags, ...);

// The platform's message dialog with the key's text; a help context other than 0 adds the Help
// button. They answer the modal result.
int MessageDlg(const UnicodeString& key, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
int MessageDlg_VA(UnicodeString key, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, ...);

// The caption of the library's message boxes: the application's title, empty without an application.
UnicodeString ApplicationTitle();

}  // namespace Ci18nRep
