// File version information. Each module carries a version record compiled into it (see
// ZENTA_VERSION_RECORD); the calls below find it in the file as the platform finds a version
// resource.
#pragma once

#include "platform/win/WinTypes.h"

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;  // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, DWORD* handle);
BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD handle, DWORD size, void* data);
// Sub-blocks: "\" (VS_FIXEDFILEINFO), "\VarFileInfo\Translation" (language and code page
// words), "\StringFileInfo\<lang><cp>\<Name>" (UTF-16 text; the length counts the terminator).
BOOL VerQueryValueW(const void* block, LPCWSTR subBlock, void** buffer, UINT* length);

// The record's magic; spelled in two parts so that no other bytes of a module carry it whole.
#define ZENTA_VERSION_MAGIC_A "\x7FZENTA-VER"
#define ZENTA_VERSION_MAGIC_B "SION-RECORD\x01"

// Emits the version record of the module it is compiled into. `lines` is "Name=Value\n" pairs
// in UTF-8, with "Translation=040704B0" naming the language and code page of the strings.
#define ZENTA_VERSION_RECORD(lines)                                                       \
    extern "C" __attribute__((used, visibility("hidden"))) const char zentaVersionRecord[] = \
        ZENTA_VERSION_MAGIC_A ZENTA_VERSION_MAGIC_B lines "\n\x7F"
