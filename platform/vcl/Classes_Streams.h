// The platform's streams: the abstract TStream with its checked and unchecked reads and writes,
// the handle and file streams over the Win32 file calls, and the memory, bytes and string streams.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/Object.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// File-mode words: one open mode ORed with one share mode, or fmCreate.
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

class TStream : public TObject {
    ZENTA_ABSTRACT_CLASS(TStream, TObject)

public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    ~TStream() override = default;

    // Up to count bytes; the number moved. 0 at the end.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void Position(int64_t position) { Seek(position, soBeginning); }
    virtual int64_t Size();
    virtual void Size(int64_t size) { SetSize(size); }

    // Every byte or EReadError / EWriteError.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // As many as there are; no error.
    int64_t ReadData(void* buffer, int64_t count) { return Read(buffer, count); }
    int64_t WriteData(const void* buffer, int64_t count) { return Write(buffer, count); }
    // A count of 0 (or less) copies the whole source from its start.
    int64_t CopyFrom(TStream* source, int64_t count, int64_t bufferSize = 0);

    // One byte, as Read(buffer, 1) answers it; cheap while the stream has bytes in its read
    // window.
    int64_t ReadByte(void* byte) {
        if (windowCur_ < windowEnd_) {
            *static_cast<uint8_t*>(byte) = *windowCur_++;
            return 1;
        }
        return Read(byte, 1);
    }

    // The bytes read ahead at the position (none for streams without a window), and taking n
    // of them, for readers that scan many bytes at once.
    size_t WindowSize() const { return static_cast<size_t>(windowEnd_ - windowCur_); }
    const uint8_t* Window() const { return windowCur_; }
    void Consume(size_t n) { windowCur_ += n; }

protected:
    virtual void SetSize(int64_t size);

    // Bytes a derived stream has read ahead at its position; ReadByte takes them without a call.
    // The derived stream accounts for the bytes taken when its own operations run.
    const uint8_t* windowCur_ = nullptr;
    const uint8_t* windowEnd_ = nullptr;
};

// A stream over a handle that someone else owns. Reads go through a buffer behind the exact
// stream position, so that small reads are cheap and Position is always what the caller moved.
class THandleStream : public TStream {
    ZENTA_ABSTRACT_CLASS(THandleStream, TStream)

public:
    explicit THandleStream(HANDLE handle) : handle_(handle) {}
    ~THandleStream() override = default;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    using TStream::Size;
    HANDLE Handle() const { return handle_; }

protected:
    void SetSize(int64_t size) override;
    void DropBuffer() {
        SyncWindow();
        bufferLength_ = 0;
        windowCur_ = windowEnd_ = nullptr;
    }
    // Takes the bytes that ReadByte consumed from the window into the position.
    void SyncWindow() {
        if (windowEnd_) {
            position_ = bufferStart_ + (windowCur_ - buffer_.data());
            windowCur_ = windowEnd_ = nullptr;
        }
    }
    void OpenWindow();

    HANDLE handle_;

private:
    static constexpr size_t kBufferSize = 64 * 1024;
    int64_t position_ = 0;
    std::vector<uint8_t> buffer_;
    int64_t bufferStart_ = 0;
    size_t bufferLength_ = 0;
};

class TFileStream : public THandleStream {
    ZENTA_ABSTRACT_CLASS(TFileStream, THandleStream)

public:
    // Raises EFCreateError or EFOpenError when the file cannot be created or opened.
    TFileStream(const UnicodeString& fileName, uint16_t mode);
    ~TFileStream() override;
    const UnicodeString& FileName() const { return fileName_; }

private:
    UnicodeString fileName_;
};

class TCustomMemoryStream : public TStream {
    ZENTA_ABSTRACT_CLASS(TCustomMemoryStream, TStream)

public:
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(data_.size()); }
    using TStream::Size;
    const uint8_t* Memory() const { return data_.data(); }
    uint8_t* Memory() { return data_.data(); }
    void SaveToStream(TStream* stream);
    void SaveToFile(const UnicodeString& fileName);

protected:
    std::vector<uint8_t> data_;
    int64_t position_ = 0;
};

class TMemoryStream : public TCustomMemoryStream {
    ZENTA_CLASS(TMemoryStream, TCustomMemoryStream)

public:
    TMemoryStream() = default;
    int64_t Write(const void* buffer, int64_t count) override;
    void Clear();
    void LoadFromStream(TStream* stream);
    void LoadFromFile(const UnicodeString& fileName);

protected:
    void SetSize(int64_t size) override;
};

class TBytesStream : public TMemoryStream {
    ZENTA_CLASS(TBytesStream, TMemoryStream)

public:
    TBytesStream() = default;
    explicit TBytesStream(const TBytes& bytes);
    // The bytes up to the size.
    TBytes Bytes() const { return TBytes(data_.begin(), data_.end()); }
};

class TStringStream : public TBytesStream {
    ZENTA_CLASS(TStringStream, TBytesStream)

public:
    TStringStream();
    explicit TStringStream(const UnicodeString& text);
    explicit TStringStream(const AnsiString& text);
    // The encoding is deleted with the stream when ownsEncoding is true and it is not one of
    // the shared encodings.
    TStringStream(const UnicodeString& text, TEncoding* encoding, bool ownsEncoding);
    ~TStringStream() override;

    UnicodeString DataString() const;
    TEncoding* Encoding() const { return encoding_; }
    UnicodeString ReadString(int64_t count);
    void WriteString(const UnicodeString& text);

private:
    TEncoding* encoding_;
    bool ownsEncoding_ = false;
};
