// A complete mail through the system's mail interface, with or without the mail program's
// compose dialog. A failure is shown with the catalogue's text for its code and answered.
#pragma once

#include "platform/vcl/AnsiString.h"

namespace BTL {

// The mail system's result: 0 sent, 1 cancelled by the user, other codes failures. A second
// recipient is addressed only when its address is not empty.
int SendEMail(const AnsiString& subject, const AnsiString& body, const AnsiString& senderName,
              const AnsiString& senderAddress, const AnsiString& recipientName, const AnsiString& recipientAddress,
              const AnsiString& secondName, const AnsiString& secondAddress, bool dialog);

// The catalogue key of a result's text (section "ids_BTL").
const char16_t* MapiErrorKey(int code);

}  // namespace BTL
