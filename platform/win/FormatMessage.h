// The platform's message texts for its error codes (the from-system form only: no message
// sources, no inserts). Texts end in a line break, as the platform gives them.
#pragma once

#include "platform/win/WinTypes.h"

constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;
constexpr DWORD LANG_USER_DEFAULT = 0x400;

// Copies the system text of messageId into buffer (size in characters, the terminator
// included) and answers its length; 0 with the last error set when there is no such text,
// the flags ask for something else or the buffer is too small.
DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     void* arguments);
