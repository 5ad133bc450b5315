// Standard-library streams over a platform stream: stream buffers (reading through a small
// buffer with put-back, writing straight through) and the input and output streams built on
// them, also with an owned file.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>

#include "baselib/values/BTL_IOStream.h"
#include "baselib/values/BTL_Stream_Utilities.h"
#include "platform/vcl/Classes_Streams.h"

namespace BTL {

class AStdStreambuf : public std::streambuf {
public:
    explicit AStdStreambuf(TStream* stream) : stream_(stream) {}
    AStdStreambuf(const AStdStreambuf& other) : std::streambuf(), stream_(other.stream_) {}
    AStdStreambuf& operator=(const AStdStreambuf& other) {
        stream_ = other.stream_;
        return *this;
    }
    ~AStdStreambuf() override = default;

    void Retain() { ++refCount_; }
    void Release() {
        if (--refCount_ <= 0) delete this;
    }

    virtual pos_type SetPosition(pos_type position);
    virtual int64_t GetPosition() const { return stream_->Position(); }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode mode) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override;

    int refCount_ = 0;
    TStream* stream_;
};

class CStdOutStreambuf : public AStdStreambuf {
public:
    explicit CStdOutStreambuf(TStream* stream) : AStdStreambuf(stream) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize count) override;
};

class CStdInStreambuf : public AStdStreambuf {
public:
    static constexpr int kPutBack = 4;
    static constexpr int kBufferSize = 256;

    explicit CStdInStreambuf(TStream* stream);
    pos_type SetPosition(pos_type position) override;
    int64_t GetPosition() const override;

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* s, std::streamsize count) override;

private:
    char area_[kPutBack + kBufferSize];
};

class CStdInStream : public CStdInStreambuf, public std::istream {
public:
    CStdInStream(TStream* stream, EStreamSync sync);
};

class CStdOutStream : public CStdOutStreambuf, public std::ostream {
public:
    CStdOutStream(TStream* stream, EStreamSync sync);
};

class CStdInFileStream : public CStdInStream {
public:
    explicit CStdInFileStream(const UnicodeString& fileName);
    CStdInFileStream(const UnicodeString& fileName, unsigned short mode);
    CStdInFileStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode);
    ~CStdInFileStream() override;

private:
    CStdInFileStream(TFileStream* file);
    TFileStream* file_;
};

class CStdOutFileStream : public CStdOutStream {
public:
    // The file must exist; it is neither created nor truncated.
    explicit CStdOutFileStream(const UnicodeString& fileName);
    CStdOutFileStream(const UnicodeString& fileName, unsigned short mode);
    CStdOutFileStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode);
    ~CStdOutFileStream() override;

private:
    CStdOutFileStream(TFileStream* file);
    TFileStream* file_;
};

// A check of the standard library's locale machinery across the library boundary: numbers a
// facet id of its own, makes a locale with that facet and answers the number of the standard
// ctype<char> facet's id.
unsigned Test_CStdLocale_id();

}  // namespace BTL
