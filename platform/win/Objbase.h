// GUIDs as the platform's COM layer makes and writes them.
#pragma once

#include "platform/win/WinTypes.h"

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

// A new random GUID (version 4) from the system's random source.
HRESULT CoCreateGuid(GUID* guid);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case; the characters written including the
// terminator (39), or 0 when the buffer is too small.
int StringFromGUID2(const GUID& guid, LPWSTR buffer, int size);
