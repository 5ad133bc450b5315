// The platform's own texts (the captions of message boxes and their buttons, the file dialogs'
// titles and refusals) in the user's interface language: German where the regional settings
// are German (the product's home market, and the default), English elsewhere.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace ui {

enum class PlatformText {
    // message box buttons, by their ids' order
    OK, Cancel, Abort, Retry, Ignore, Yes, No, Close, Help, TryAgain, Continue,
    // the further buttons of message dialogs
    All, NoToAll, YesToAll,
    // message dialog captions
    Warning, Error, Information, Confirm,
    // a box without a caption of its own
    Message,
    // file dialogs
    Open, SaveAs, FileNotFound, PathNotFound, NoRightToSave,
    // the ini file classes
    CannotWriteIniFile,
};

// True while the interface speaks German.
bool GermanInterface();
UnicodeString Text(PlatformText text);
// The caption of a message box button by its id (IDOK, IDYES, ...); empty for an unknown id.
UnicodeString ButtonCaption(int id);

}  // namespace ui
