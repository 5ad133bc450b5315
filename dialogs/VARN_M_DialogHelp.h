// The add-in's help from its forms: the Help button and F1 open it at the form's topic.
#pragma once

#include "platform/vcl/Forms.h"

namespace VARN_M {

// The documentation at that topic (0: none), through the add-in's framework.
void ShowDialogHelp(int helpContext);

// A key handler's part: F1 opens the help at the form's topic and is used up.
void HelpKey(const TCustomForm& form, WORD& key);

}  // namespace VARN_M
