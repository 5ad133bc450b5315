// Simple MAPI's send call. There is no mail system here: a message goes to the program named by
// ZENTA_MAIL_COMMAND (started without a shell, with the path of the message written as an
// RFC 822 file as its one argument), whose exit status is the mail system's answer (0 sent,
// 1 cancelled by the user, anything else a failure of that number). Without such a program the
// answer is MAPI_E_FAILURE. Names are written as quoted strings; an address that holds header
// syntax (IsPlainAddress) is refused with MAPI_E_INVALID_RECIPS and nothing is handed on. Every
// call is recorded for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

constexpr ULONG SUCCESS_SUCCESS = 0;
constexpr ULONG MAPI_USER_ABORT = 1;
constexpr ULONG MAPI_E_FAILURE = 2;
constexpr ULONG MAPI_E_INVALID_RECIPS = 25;
constexpr ULONG MAPI_ORIG = 0;
constexpr ULONG MAPI_TO = 1;
constexpr ULONG MAPI_LOGON_UI = 0x1;
constexpr ULONG MAPI_DIALOG = 0x8;

struct MapiRecipDesc {
    ULONG ulReserved;
    ULONG ulRecipClass;
    char* lpszName;
    char* lpszAddress;
    ULONG ulEIDSize;
    void* lpEntryID;
};

struct MapiFileDesc;

struct MapiMessage {
    ULONG ulReserved;
    char* lpszSubject;
    char* lpszNoteText;
    char* lpszMessageType;
    char* lpszDateReceived;
    char* lpszConversationID;
    ULONG flFlags;
    MapiRecipDesc* lpOriginator;
    ULONG nRecipCount;
    MapiRecipDesc* lpRecips;
    ULONG nFileCount;
    MapiFileDesc* lpFiles;
};

ULONG MapiSendMail(uintptr_t session, uintptr_t uiParam, MapiMessage* message, ULONG flags, ULONG reserved);

namespace mapi {

// One call as the mail system saw it; texts in the ANSI code page, as passed.
struct Sent {
    std::string subject, body, fromName, fromAddress;
    std::vector<std::pair<std::string, std::string>> to;  // name, address
    ULONG flags = 0;
    ULONG result = 0;
};

// False for an address holding "<", ">", ",", a quote, a blank or a control character.
bool IsPlainAddress(const std::string& address);

std::vector<Sent> Recorded();
void ClearRecorded();

}  // namespace mapi
