// A platform stream in the shape of the standard input and output streams: extraction and
// insertion operators, get/getline/read, positioning and the eof/fail/bad state. Every character
// is one call of the platform stream, so its position always is this stream's position.
#pragma once

#include <cstdint>

#include "baselib/values/BTL_Stream_Utilities.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

// In the AStream constructor just ssRewind has an effect; the other two leave the position as it
// is.
enum EStreamSync { ssNone = 0, ssKeep = 1, ssRewind = 2 };

// Shared base of the input and output side: holds the platform stream, its ownership, the state
// flags and the count of the last read. It keeps no buffer or position of its own, so moving the
// platform stream from outside moves this one too.
class AStream {
public:
    enum ESeekDir { beg = 0, cur = 1, end = 2 };
    // Single bits, so that one read can report several at once, for example end and failure.
    enum EState : uint8_t { kEof = 1, kFail = 2, kBad = 4 };

    AStream(TStream* stream, EStreamSync sync, bool owns);
    AStream(TStream* stream, bool owns);
    AStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode);
    // Two copies with owns_ set would delete the same platform stream twice.
    AStream(const AStream&) = delete;
    AStream& operator=(const AStream&) = delete;
    virtual ~AStream();

    // The count starts at 0, so the creator holds no reference until it calls Retain. After two
    // Retain calls the second Release deletes the object, which therefore has to come from new.
    // The count is a plain int without locking.
    void Retain() { ++refCount_; }
    void Release() {
        if (--refCount_ <= 0) delete this;
    }

    int64_t GetPosition() const { return stream_->Position(); }
    int64_t SetPosition(int64_t position);
    int64_t seekpos(int64_t position) { return SetPosition(position); }
    int64_t seekoff(int64_t offset, ESeekDir dir);
    // False at the end of the data as well, even if the last read succeeded; fail() tells whether
    // a read really went wrong.
    bool good() const { return state_ == 0; }
    bool eof() const { return (state_ & kEof) != 0; }
    // kBad counts as a failure too, while kEof alone does not.
    bool fail() const { return (state_ & (kFail | kBad)) != 0; }
    bool bad() const { return (state_ & kBad) != 0; }
    // Bytes delivered by the last read; for getline this includes the consumed delimiter.
    int64_t gcount() const { return lastCount_; }
    // Where the stream stood after construction, not necessarily 0: a stream taken over in the
    // middle keeps that position here.
    int64_t StartPosition() const { return startPosition_; }
    // Ownership does not pass to the caller.
    TStream* getStream() const { return stream_; }

protected:
    // The Do... methods set flags and lastCount_; the public methods of the derived classes are
    // thin layers over them.
    char DoReadChar();
    char DoGetChar();
    void DoSkipWhiteSpaces();
    void DoRead(char* buffer, int64_t n);
    void DoReadUntil(char* buffer, int64_t n, char delimiter, bool stopAtLineFeed);
    void DoGet(char* buffer, int64_t n, char delimiter);
    void DoGetLine(char* buffer, int64_t n, char delimiter);
    void DoReadTillWS(AnsiString& word);
    void DoReadNumStr(AnsiString& text);
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    long double ReadLDouble();
    void DoWriteChar(char c);
    void DoWrite(const char* buffer, int64_t n);
    // Adds flags to those already set and takes none away.
    void SetState(uint8_t flags) { state_ |= flags; }
    // Asked anew from the platform stream on each call, so it follows data being written.
    int64_t Size() const { return stream_->Size(); }

    int refCount_ = 0;
    // Decides whether the destructor deletes stream_.
    bool owns_;
    // Must not be null: the constructors already ask it for its position.
    TStream* stream_;
    int64_t startPosition_ = 0;
    uint8_t state_ = 0;
    // Set by reads alone; writing leaves it as it was.
    int64_t lastCount_ = 0;
};

class CInStream : public AStream {
public:
    CInStream(TStream* stream, EStreamSync sync, bool owns) : AStream(stream, sync, owns) {}
    // Without the third argument the stream is borrowed, and the caller deletes it.
    CInStream(TStream* stream, EStreamSync sync) : AStream(stream, sync, false) {}
    CInStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode)
        : AStream(fileName, openMode, shareMode) {}
    // The bytes go into a memory stream of this object, so the caller's buffer is no longer needed
    // afterwards.
    CInStream(const char* data, int64_t count);
    explicit CInStream(const AnsiString& text);

    int64_t get();
    CInStream& get(char& c);
    CInStream& get(char* buffer, int64_t n);
    CInStream& get(char* buffer, int64_t n, char delimiter);
    CInStream& getline(char* buffer, int64_t n);
    CInStream& getline(char* buffer, int64_t n, char delimiter);
    CInStream& read(char* buffer, int64_t n);
    int64_t peek();
    CInStream& seekg(int64_t position);
    CInStream& seekg(int64_t offset, ESeekDir dir);
    // Input and output share the one position of the platform stream, so this equals tellp of
    // another wrapper on the same stream.
    int64_t tellg() const { return GetPosition(); }

    CInStream& operator>>(char& c);
    CInStream& operator>>(bool& value);
    // Integers are read with 64 bits and then cast to the target type; the cast sets no flag.
    CInStream& operator>>(short& value);
    CInStream& operator>>(int& value);
    CInStream& operator>>(long& value);
    CInStream& operator>>(long long& value);
    CInStream& operator>>(unsigned short& value);
    CInStream& operator>>(unsigned int& value);
    CInStream& operator>>(unsigned long& value);
    CInStream& operator>>(unsigned long long& value);
    CInStream& operator>>(float& value);
    CInStream& operator>>(double& value);
    CInStream& operator>>(long double& value);
    CInStream& operator>>(void*& value);
    CInStream& operator>>(AnsiString& value);
    CInStream& operator>>(UnicodeString& value);
};

// Writes at the current position of the platform stream, with no buffering here, so each insertion
// reaches that stream before the call returns.
class COutStream : public AStream {
public:
    COutStream(TStream* stream, EStreamSync sync, bool owns) : AStream(stream, sync, owns) {}
    COutStream(TStream* stream, EStreamSync sync) : AStream(stream, sync, false) {}
    COutStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode)
        : AStream(fileName, openMode, shareMode) {}
    // Writes to an owned memory stream; str(0) gets the text back.
    COutStream();

    COutStream& put(char c);
    COutStream& write(const char* buffer, int64_t n);
    COutStream& seekp(int64_t position);
    COutStream& seekp(int64_t offset, ESeekDir dir);
    int64_t tellp() const { return GetPosition(); }

    COutStream& operator<<(char c);
    COutStream& operator<<(bool value);
    COutStream& operator<<(short value);
    COutStream& operator<<(unsigned short value);
    COutStream& operator<<(int value);
    COutStream& operator<<(unsigned int value);
    COutStream& operator<<(long value);
    COutStream& operator<<(unsigned long value);
    COutStream& operator<<(long long value);
    COutStream& operator<<(unsigned long long value);
    COutStream& operator<<(float value);
    COutStream& operator<<(double value);
    COutStream& operator<<(long double value);
    // Pointers other than text land here and are written as a decimal number.
    COutStream& operator<<(const void* value);
    COutStream& operator<<(const char* text);
    COutStream& operator<<(const char16_t* text);
    COutStream& operator<<(const AnsiString& text);
    COutStream& operator<<(const UnicodeString& text);

    // printf-style, of any length.
    COutStream& Write_V(const char* format, va_list args);
    // The attribute lets the compiler check arguments against the format; the numbers are 2 and 3
    // because the hidden this is argument 1.
    COutStream& Write_VA(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The bytes from `from` up to the end or the first byte 0x00 to 0x04; position unchanged.
    AnsiString str(int from) const;
};

}  // namespace BTL
