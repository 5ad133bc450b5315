// The system calls through which the serial ports read, write, wait and ask the driver. A test
// replaces them to make a line fail on purpose (EIO, EAGAIN, short writes, hang-ups) or to see
// the waits a port asks for. Ports are opened with the system's own calls; the table is not
// guarded, so it is replaced only while no port is in use on another thread.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/types.h>

namespace win {

struct SerialCalls {
    ssize_t (*read)(int fd, void* buffer, size_t count);
    ssize_t (*write)(int fd, const void* buffer, size_t count);
    int (*ppoll)(pollfd* fds, nfds_t n, const timespec* timeout, const sigset_t* mask);
    int (*poll)(pollfd* fds, nfds_t n, int ms);
    int (*ioctl)(int fd, unsigned long request, void* argument);
};

SerialCalls DefaultSerialCalls();
// Puts a table in force; answers the one it replaces.
SerialCalls InstallSerialCalls(const SerialCalls& calls);

}  // namespace win
