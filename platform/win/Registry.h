// The Win32 registry subset the system calls, over a small file-backed store: one JSON file per
// hive (HKEY_CURRENT_USER.json and so on), human-readable, in the folder $ZENTA_REGISTRY_DIR, or
// else C:\Windows\Registry of the drive mapping (so a test's own drive C: has its own registry).
// A hive is read on first use, again whenever another process has replaced its file, and
// written back after every change; writers of one hive, in any process, take turns through its
// lock file (HKEY_CURRENT_USER.json.lock), so each change is made to the hive as it is then.
// Keys created volatile live in memory only. Key and value names compare without regard to case.
//
// Views: the process is a 64-bit one, so its keys are those of the 64-bit view. Opened with
// KEY_WOW64_32KEY, HKEY_LOCAL_MACHINE\SOFTWARE\... is the 32-bit view, kept below
// HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\..., as the platform keeps it; everything else is
// shared by both views.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/Kernel32.h"
#include "platform/win/WinTypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000003u)))
#define HKEY_CURRENT_CONFIG (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000005u)))

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr DWORD RRF_RT_REG_NONE = 0x01;
constexpr DWORD RRF_RT_REG_SZ = 0x02;
constexpr DWORD RRF_RT_REG_EXPAND_SZ = 0x04;
constexpr DWORD RRF_RT_REG_BINARY = 0x08;
constexpr DWORD RRF_RT_REG_DWORD = 0x10;
constexpr DWORD RRF_RT_REG_MULTI_SZ = 0x20;
constexpr DWORD RRF_RT_REG_QWORD = 0x40;
constexpr DWORD RRF_RT_ANY = 0xFFFF;
constexpr DWORD RRF_NOEXPAND = 0x10000000;

constexpr LONG ERROR_UNSUPPORTED_TYPE = 1630;
constexpr LONG ERROR_KEY_DELETED = 1018;
constexpr LONG ERROR_CHILD_MUST_BE_VOLATILE = 1021;

// Results are ERROR_SUCCESS or the platform's error code (ERROR_FILE_NOT_FOUND for a missing key
// or value, ERROR_MORE_DATA for a buffer too small, ERROR_ACCESS_DENIED for a write through a
// key opened for reading, ERROR_INVALID_HANDLE for a closed key).
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR className, DWORD options, REGSAM access,
                        SECURITY_ATTRIBUTES* security, PHKEY result, DWORD* disposition);
LSTATUS RegCloseKey(HKEY key);
LSTATUS RegFlushKey(HKEY key);
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
LSTATUS RegGetValueW(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD flags, DWORD* type, void* data,
                     DWORD* dataSize);
LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Deletes a key without sub-keys.
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);
LSTATUS RegDeleteKeyExW(HKEY key, LPCWSTR subKey, REGSAM access, DWORD reserved);
// Deletes a key with everything below it (a null sub-key: everything below the key itself).
LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR subKey);
LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, LPWSTR className,
                      DWORD* classLength, FILETIME* lastWrite);
LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize);

// The process's place: a 64-bit process on a 64-bit system is no WOW64 process.
HANDLE GetCurrentProcess();
BOOL IsWow64Process(HANDLE process, BOOL* wow64);

namespace registry {

// Bumped on every change of a hive and whenever the hive's file is (re)read, so that readers
// can keep what they parsed from it until it changes.
uint64_t Generation(HKEY root);
// Raised with every generation of every hive, without placing the hives: while it and
// EnvironmentChanges() stay, no hive can have changed (unless the environment was changed
// behind the platform's back).
uint64_t Changes();
// Forgets every hive in memory, volatile keys included; the next use reads the files again.
void Reset();
// The file that holds a hive (host path).
std::string HiveFile(HKEY root);

}  // namespace registry
