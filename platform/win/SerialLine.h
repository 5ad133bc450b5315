// Line settings as the serial stand-in hands them to the device (SerialSpeed.cpp).
#pragma once

namespace win::detail {

struct LineSettings {
    unsigned baud;
    int byteSize;  // 5 to 8
    int parity;    // the DCB's parity value
    bool extraStopBits;
    bool hardwareFlow;
    bool xonOut;
    bool xonIn;
    bool parityCheck;
    char xonChar;
    char xoffChar;
};

bool MakeRaw(int fd);
bool ApplyLine(int fd, const LineSettings& settings);
bool GetLineSpeed(int fd, unsigned& baud);

}  // namespace win::detail
