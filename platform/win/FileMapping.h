// Named file mappings backed by the page file, on files of the user's object folder. As on the
// platform, a mapping lives while a process holds a handle or a view of it: the last one closed
// removes the name, and a name whose holders all died (a crashed owner) counts as gone. A mapping
// that is not this user's own is refused (ERROR_ACCESS_DENIED, see NamedObjects.h).
#pragma once

#include <cstddef>

#include "platform/win/Kernel32.h"

constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0xF001F;
constexpr DWORD ERROR_INVALID_ADDRESS = 487;
constexpr DWORD ERROR_MAPPED_ALIGNMENT = 1132;

// Only page-file mappings (file INVALID_HANDLE_VALUE) with a name are offered. When the name
// exists already the handle opens it and the last error is ERROR_ALREADY_EXISTS.
HANDLE CreateFileMappingW(HANDLE file, SECURITY_ATTRIBUTES* security, DWORD protect, DWORD sizeHigh, DWORD sizeLow,
                          LPCWSTR name);
HANDLE OpenFileMappingW(DWORD access, BOOL inherit, LPCWSTR name);
// 0 bytes maps the whole mapping; a view past the end the mapping has now fails
// (ERROR_ACCESS_DENIED).
void* MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes);
BOOL UnmapViewOfFile(const void* view);
