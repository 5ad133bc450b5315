// Line settings of a serial device through the kernel's second termios interface, which takes
// any rate as the platform's DCB does (the C library's termios knows only its fixed table, and
// refuses a line once it runs at another rate). Kept in a unit of its own because that
// interface's header cannot live beside <termios.h>.
#include "platform/win/SerialLine.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace win::detail {

bool MakeRaw(int fd) {
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    // Bytes pass as they are: no line editing, echo or translation.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return ioctl(fd, TCSETS2, &t) == 0;
}

bool ApplyLine(int fd, const LineSettings& s) {
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    static const unsigned sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= sizes[(s.byteSize - 5) & 3] | BOTHER | (BOTHER << IBSHIFT);
    switch (s.parity) {
        case 1: t.c_cflag |= PARENB | PARODD; break;           // odd
        case 2: t.c_cflag |= PARENB; break;                    // even
        case 3: t.c_cflag |= PARENB | PARODD | CMSPAR; break;  // mark
        case 4: t.c_cflag |= PARENB | CMSPAR; break;           // space
        default: break;
    }
    if (s.extraStopBits) t.c_cflag |= CSTOPB;
    if (s.hardwareFlow) t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | INPCK);
    if (s.xonOut) t.c_iflag |= IXON;
    if (s.xonIn) t.c_iflag |= IXOFF;
    if (s.parityCheck) t.c_iflag |= INPCK;
    t.c_cc[VSTART] = static_cast<cc_t>(s.xonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(s.xoffChar);
    t.c_ispeed = s.baud;
    t.c_ospeed = s.baud;
    return ioctl(fd, TCSETS2, &t) == 0;
}

bool GetLineSpeed(int fd, unsigned& baud) {
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    baud = t.c_ospeed;
    return true;
}

}  // namespace win::detail
