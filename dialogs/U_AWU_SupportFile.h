// The support file of the about dialog: the add-in's configuration, traffic log, data file and
// temporary containers packed into one archive on the desktop, and the support e-mail link that
// names it as attachment. The traffic log can hold customer data; the container password is in
// none of these files.
#pragma once

#include <vector>

#include "platform/vcl/UnicodeString.h"

namespace AWU {

// The support address, a setting: key "Support e-mail" of section "STANDARD" of the add-in's
// settings file; the project's own address when it is not set.
UnicodeString SupportEMailAddress();
// The web site of the about dialog, a setting: key "Web site" of section "STANDARD"; the
// project's own site when it is not set. The shell opens it, so only an http or https address
// is taken; anything else (a program or a file) gives the project's site.
UnicodeString SupportWebSite();

// Escapes a text for a part of a mail link: everything but unreserved ASCII letters, digits and
// "-._~" as percent-encoded UTF-8, so "&", "?", "%" and non-ASCII characters cannot break it.
UnicodeString EscapeForMailto(const UnicodeString& text);

struct SupportFile {
    UnicodeString path;                 // empty when no archive was written
    std::vector<UnicodeString> entries; // the entry names, in order
};

// The files offered for the support file that exist, in order: extra support files of the
// add-in, its settings file, its traffic log, its data file.
std::vector<UnicodeString> ExistingSupportFiles();

// Packs the offered files that exist under their bare names, each name once; staged copies in
// the temporary folder are deleted again. No archive stays when none of the files exists. The
// settings file goes in only as a copy without the container password.
SupportFile WriteSupportFile();

// The system-information block and the catalogue body text for the support file's name.
UnicodeString SupportMailBody(const UnicodeString& supportFileName);
// "mailto:" link with subject, body and attachment of the support file.
UnicodeString SupportMailLink(const UnicodeString& supportFilePath);

// The whole operation of the about dialog's support item: the notice that the traffic log can
// hold customer data (nothing is written unless the user agrees), the archive, the notice of
// where it is, the mail.
void SendSupportFile();

}  // namespace AWU
