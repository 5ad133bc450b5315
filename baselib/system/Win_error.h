// Texts of Windows error codes: the system's own message, or for a named failing function a
// translated text from the product's error text file (WIN_Error_<language>.ids, one section per
// function, keys are the codes in decimal), because such result codes are no system codes.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace WIN {

// The system's text, closing line break included, or a fixed English text when it has none.
UnicodeString GetSystemMessage(unsigned long code);
UnicodeString GetErrorMessage(unsigned long code);
UnicodeString GetErrorMessage(unsigned long code, const UnicodeString& functionName);
// The system's text of the calling thread's last error.
UnicodeString GetLastError();

}  // namespace WIN
