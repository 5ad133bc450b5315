/*
 * Makes GUIDs from the system's random bytes and writes them as braced text; the two functions
 * share no state.
 */
#include "platform/win/Objbase.h"

#include <cstdio>
#include <cstring>

#include "platform/win/BCrypt.h"

HRESULT CoCreateGuid(GUID* guid) {
    if (!guid) return E_FAIL;
    BYTE b[16];
    // When the random source fails, the call ends before guid is touched, so the caller's GUID
    // keeps its old content.
    if (BCryptGenRandom(nullptr, b, sizeof b, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != STATUS_SUCCESS) return E_FAIL;
    b[7] = static_cast<BYTE>((b[7] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<BYTE>((b[8] & 0x3F) | 0x80);  // variant of RFC 4122
    guid->Data1 = DWORD(b[0]) << 24 | DWORD(b[1]) << 16 | DWORD(b[2]) << 8 | b[3];
    guid->Data2 = static_cast<WORD>(b[4] << 8 | b[5]);
    guid->Data3 = static_cast<WORD>(b[6] << 8 | b[7]);
    std::memcpy(guid->Data4, b + 8, 8);
    return S_OK;
}

int StringFromGUID2(const GUID& g, LPWSTR buffer, int size) {
    // 38 characters and the terminator: two braces, 32 digits and four hyphens.
    if (!buffer || size < 39) return 0;
    char s[40];
    std::snprintf(s, sizeof s, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(g.Data1),
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    for (int i = 0; i < 39; ++i) buffer[i] = static_cast<char16_t>(s[i]);
    return 39;
}
