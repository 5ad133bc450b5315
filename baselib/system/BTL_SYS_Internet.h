// Web addresses and mail-to links handed to the user's own programs through the shell.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace BTL {

// The address without its scheme: "http://" is put before it.
void ExecHttp(const UnicodeString& address);
void ExecEMailTo(const UnicodeString& address);
// Subject and body go into the link as they are: the caller encodes what the mail-to scheme reserves.
void ExecEMailTo(const UnicodeString& address, const UnicodeString& subject, const UnicodeString& body);
// The link ExecEMailTo hands to the shell.
UnicodeString MailToLink(const UnicodeString& address, const UnicodeString& subject, const UnicodeString& body);

}  // namespace BTL
