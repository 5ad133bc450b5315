// Standard input streams over a stream of the host.
#pragma once

#include <istream>
#include <streambuf>

#include "addin/AW_HostProxy.h"

namespace AW {

class AStdStreambuf : public std::streambuf {
public:
    explicit AStdStreambuf(int streamHandle) : streamHandle(streamHandle) {}
    int streamHandle = 0;

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode mode) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override;
};

// Reads the host stream one byte at a time for look-ahead, and in bulk for longer reads.
class CStdInStreambuf : public AStdStreambuf {
public:
    explicit CStdInStreambuf(int streamHandle) : AStdStreambuf(streamHandle) { setg(buffer_, buffer_ + 1, buffer_ + 1); }

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* s, std::streamsize n) override;

private:
    int32_t HostRead(char* into, int32_t count);
    char buffer_[1] = {0};
};

class CStdInStream : public std::istream {
public:
    explicit CStdInStream(int streamHandle) : std::istream(nullptr), buffer_(streamHandle) { rdbuf(&buffer_); }
    CStdInStreambuf& Buffer() { return buffer_; }

private:
    CStdInStreambuf buffer_;
};

class CStdTransferInStream : public CStdInStream {
public:
    CStdTransferInStream(int hostHandle = 0, bool create = true);
    int hostHandle = 0;  // never released through "DelLink"
};

}  // namespace AW
