/*
 * Sends one mail through Simple MAPI and reports a nonzero result to the user. SendEMail fills
 * stack records with pointers into its own arguments, makes the call and picks the message text by
 * MapiErrorKey. The records own no text, and nothing is kept between calls.
 */
#include "baselib/system/BTL_SYS_Mapi.h"

#include <string>

#include "baselib/config/BTL_Ci18n.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/win/Mapi.h"

namespace BTL {
namespace {

// MAPI's records take char*, so the cast drops const. The pointer is borrowed and is good only
// while the string lives unchanged.
char* Field(const AnsiString& s) { return const_cast<char*>(s.c_str()); }

MapiRecipDesc Recipient(ULONG kind, const AnsiString& name, const AnsiString& address) {
    MapiRecipDesc r{};
    r.ulRecipClass = kind;
    r.lpszName = Field(name);
    r.lpszAddress = Field(address);
    return r;
}

}  // namespace

// Codes without a case, such as 2, get the general failure key. So does 0, so ask only for a
// nonzero result.
const char16_t* MapiErrorKey(int code) {
    switch (code) {
        case 1: return u"kIDS_MAPI_E_USER_ABORT";
        case 3: return u"kIDS_MAPI_E_LOGIN_FAILURE";
        case 5: return u"kIDS_MAPI_E_INSUFFICIENT_MEMORY";
        case 9: return u"kIDS_MAPI_E_TOO_MANY_FILES";
        case 10: return u"kIDS_MAPI_E_TOO_MANY_RECIPIENTS";
        case 11: return u"kIDS_MAPI_E_ATTACHMENT_NOT_FOUND";
        case 12: return u"kIDS_MAPI_E_ATTACHMENT_OPEN_FAILURE";
        case 14: return u"kIDS_MAPI_E_UNKNOWN_RECIPIENT";
        case 15: return u"kIDS_MAPI_E_BAD_RECIPTYPE";
        case 18: return u"kIDS_MAPI_E_TEXT_TOO_LARGE";
        case 21: return u"kIDS_MAPI_E_AMBIGUOUS_RECIPIENT";
        default: return u"kIDS_MAPI_E_FAILURE";
    }
}

int SendEMail(const AnsiString& subject, const AnsiString& body, const AnsiString& senderName,
              const AnsiString& senderAddress, const AnsiString& recipientName, const AnsiString& recipientAddress,
              const AnsiString& secondName, const AnsiString& secondAddress, bool dialog) {
    MapiRecipDesc originator = Recipient(MAPI_ORIG, senderName, senderAddress);
    MapiRecipDesc recipients[2] = {Recipient(MAPI_TO, recipientName, recipientAddress),
                                   Recipient(MAPI_TO, secondName, secondAddress)};
    MapiMessage message{};
    message.lpszSubject = Field(subject);
    message.lpszNoteText = Field(body);
    message.lpOriginator = &originator;
    // The array has two entries either way; the count keeps MAPI from reading the second one when
    // its address is empty.
    message.nRecipCount = secondAddress.IsEmpty() ? 1 : 2;
    message.lpRecips = recipients;
    int result = static_cast<int>(MapiSendMail(0, 0, &message, dialog ? MAPI_LOGON_UI | MAPI_DIALOG : 0, 0));
    // A cancel by the user (code 1) is shown like the failures. Without an initialised catalogue
    // the code is only returned.
    if (result != 0 && Ci18nRep::Initialized()) {
        I18N_SetSect(u"ids_BTL");
        Ci18nRep::MessageDlg(MapiErrorKey(result), mtError, TMsgDlgButtons() << mbOK, 0);
    }
    return result;
}

}  // namespace BTL
