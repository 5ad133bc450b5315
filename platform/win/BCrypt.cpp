/*
 * Fills the caller's buffer from getrandom, asking again until the whole requested size has
 * arrived.
 */
#include "platform/win/BCrypt.h"

#include <sys/random.h>

#include <cerrno>

NTSTATUS BCryptGenRandom(BCRYPT_ALG_HANDLE algorithm, BYTE* buffer, ULONG size, ULONG flags) {
    if (algorithm != nullptr || !(flags & BCRYPT_USE_SYSTEM_PREFERRED_RNG) || (!buffer && size))
        return STATUS_INVALID_PARAMETER;
    ULONG done = 0;
    while (done < size) {
        ssize_t n = getrandom(buffer + done, size - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return STATUS_UNSUCCESSFUL;
        }
        // getrandom may deliver fewer bytes than asked, so the next round continues behind them.
        done += static_cast<ULONG>(n);
    }
    return STATUS_SUCCESS;
}
