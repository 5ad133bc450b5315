// Resources of a module: data compiled into the module with ZENTA_RESOURCE, found by module,
// name and type as the platform finds the resources of an executable file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/WinTypes.h"

struct ResourceEntry;
using HRSRC = const ResourceEntry*;
using HGLOBAL = const void*;

// A resource type or name given by number.
inline LPCWSTR MakeIntResourceW(unsigned id) { return reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(id)); }
inline bool IsIntResource(LPCWSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }
constexpr unsigned kRtBitmap = 2;
constexpr unsigned kRtRcData = 10;
#define RT_BITMAP MakeIntResourceW(kRtBitmap)
#define RT_RCDATA MakeIntResourceW(kRtRcData)

// Null, with ERROR_RESOURCE_NAME_NOT_FOUND or ERROR_RESOURCE_TYPE_NOT_FOUND, when the module
// carries no such resource. Names compare without regard to letter case.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
const void* LockResource(HGLOBAL data);

namespace winres {
// Enters the data into the resources of the module that holds it (ZENTA_RESOURCE calls it
// while the module starts). The data stay where they are.
bool Register(const unsigned char* data, size_t size, const char16_t* name, unsigned type);
// The same for a type given by name ("WAVE").
bool RegisterNamed(const unsigned char* data, size_t size, const char16_t* name, const char16_t* typeName);
}  // namespace winres

// Carries bytes as a resource of the module this is compiled into.
#define ZENTA_RESOURCE(id, name, type, ...)                                      \
    namespace {                                                                 \
    const unsigned char id##Data[] = {__VA_ARGS__};                             \
    const bool id##Registered = winres::Register(id##Data, sizeof id##Data, name, type); \
    }

// The same for a resource type given by name.
#define ZENTA_NAMED_RESOURCE(id, name, typeName, ...)                                    \
    namespace {                                                                         \
    const unsigned char id##Data[] = {__VA_ARGS__};                                     \
    const bool id##Registered = winres::RegisterNamed(id##Data, sizeof id##Data, name, typeName); \
    }
