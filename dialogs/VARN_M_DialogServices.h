// What the import dialogs need of the rest of the add-in: texts by number, the host's option
// "ShowWarningAfterCancel" and message boxes under the instrument's name.
#pragma once

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

namespace VARN_M {

inline constexpr const char16_t* kInstrumentCaption = u"KELDRIX ZENTA";

// The add-in's text of that number.
UnicodeString DialogText(int number);

// The host option "ShowWarningAfterCancel" of section "OPTIONS" in the host's ini file. The
// add-in installs the reader; until it does the option counts as off, the host's default.
using ShowWarningAfterCancelReader = bool (*)();
void SetShowWarningAfterCancelReader(ShowWarningAfterCancelReader reader);
bool DialogShowWarningAfterCancel();

// A message box with the caption "KELDRIX ZENTA"; answers IDOK, IDYES and the rest.
int DialogMessageBox(const UnicodeString& text, UINT flags);

// A cancel button's question: true when the page may close (the option is off, or the user
// answered Yes to the question of that number).
bool ConfirmCancel(int questionText);

}  // namespace VARN_M
