// The system's cryptographic random source, as the platform's bcrypt layer offers it.
#pragma once

#include "platform/win/WinTypes.h"

using NTSTATUS = int32_t;
using BCRYPT_ALG_HANDLE = void*;

constexpr NTSTATUS STATUS_SUCCESS = 0;
constexpr NTSTATUS STATUS_INVALID_PARAMETER = static_cast<NTSTATUS>(0xC000000Du);
constexpr NTSTATUS STATUS_UNSUCCESSFUL = static_cast<NTSTATUS>(0xC0000001u);
constexpr ULONG BCRYPT_USE_SYSTEM_PREFERRED_RNG = 0x00000002;

// Fills the buffer with random bytes of the system's generator. Only the system-preferred
// generator is offered: the algorithm handle must be null and the flag set.
NTSTATUS BCryptGenRandom(BCRYPT_ALG_HANDLE algorithm, BYTE* buffer, ULONG size, ULONG flags);
