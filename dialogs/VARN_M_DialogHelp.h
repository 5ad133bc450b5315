// The add-in's help from its forms: a Help button opens it at the form's topic, F1 without one.
#pragma once

#include "platform/vcl/Forms.h"

namespace VARN_M {

// The documentation at that topic (0: none), through the add-in's framework.
void ShowDialogHelp(int helpContext);

// A key handler's part: F1 opens the help without a topic and is used up.
void HelpKey(WORD& key);

}  // namespace VARN_M
