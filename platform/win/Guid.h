// GUIDs as the platform makes and writes them.
#pragma once

#include "platform/win/WinTypes.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

// A new random GUID (version 4); answers 0 (S_OK).
int32_t CoCreateGuid(GUID* guid);
// The registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, terminated; answers the
// number of characters written with the terminator (39), or 0 when the buffer is too small.
int StringFromGUID2(const GUID& guid, LPWSTR buffer, int size);
