/*
 * Implements byte streams over file handles, memory and encoded text. TStream builds its
 * whole-count transfers and copying on the Read, Write and Seek of the derived classes.
 * THandleStream keeps a logical position_ and a read buffer, and sets the system file pointer only
 * when it transfers or resizes. Bytes may also be consumed through a window into that buffer, so
 * its methods first call SyncWindow or DropBuffer before they rely on position_. Memory streams
 * work on data_, and TStringStream converts text to and from those bytes with its encoding.
 */
#include "platform/vcl/Classes_Streams.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/vcl/Exceptions.h"
#include "platform/win/Kernel32.h"

namespace {

UnicodeString ErrorText(DWORD code) {
    return UnicodeString(("system error " + std::to_string(code)).c_str());
}

// Win32 calls move at most a DWORD at a time.
DWORD Chunk(int64_t count) {
    // Capped at 1 GiB: a count of 3 GiB gives 1 GiB here, and the callers' loops come back for the
    // rest.
    return static_cast<DWORD>(std::min<int64_t>(count, int64_t(0x40000000)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TStream

int64_t TStream::Size() {
    // Measures by seeking to the end and back. THandleStream must override this, because its Seek
    // calls Size for soEnd and the two would otherwise call each other without end.
    int64_t position = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::SetSize(int64_t) { throw EStreamError(u"Stream size cannot be changed"); }

void TStream::ReadBuffer(void* buffer, int64_t count) {
    auto* p = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        int64_t n = Read(p, count);
        // A single Read may deliver less than asked, hence the loop. Nothing delivered before the
        // count is reached is an error, though the bytes read so far are already in the caller's
        // buffer.
        if (n <= 0) throw EReadError(u"Stream read error");
        p += n;
        count -= n;
    }
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    auto* p = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        int64_t n = Write(p, count);
        if (n <= 0) throw EWriteError(u"Stream write error");
        p += n;
        count -= n;
    }
}

int64_t TStream::CopyFrom(TStream* source, int64_t count, int64_t bufferSize) {
    if (!source) throw EArgumentNilException(u"Argument must not be nil");
    // A count of 0 or less copies the whole source from its start, wherever it stood; a positive
    // count copies from its current position.
    if (count <= 0) {
        source->Position(0);
        count = source->Size();
    }
    if (bufferSize <= 0) bufferSize = 64 * 1024;
    // Copying 10 bytes allocates 10, not 65536. An empty source still gets a buffer of one byte,
    // and the loop then does not run.
    bufferSize = std::min(bufferSize, count > 0 ? count : int64_t(1));
    std::vector<uint8_t> buffer(static_cast<size_t>(bufferSize));
    int64_t done = 0;
    while (done < count) {
        int64_t n = std::min(bufferSize, count - done);
        source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        done += n;
    }
    return done;
}

// ---------------------------------------------------------------------------------------------
// THandleStream

// The window covers the buffered bytes from the position on.
void THandleStream::OpenWindow() {
    // The end is exclusive. With 100 bytes buffered from 4096, position 4100 opens a window of 96
    // bytes, and position 4196 opens none.
    if (bufferLength_ > 0 && position_ >= bufferStart_ && position_ < bufferStart_ + int64_t(bufferLength_)) {
        windowCur_ = buffer_.data() + (position_ - bufferStart_);
        windowEnd_ = buffer_.data() + bufferLength_;
    }
}

int64_t THandleStream::Read(void* buffer, int64_t count) {
    SyncWindow();
    if (count <= 0) {
        OpenWindow();
        return 0;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count) {
        // From the buffer, when it holds the position.
        if (bufferLength_ > 0 && position_ >= bufferStart_ && position_ < bufferStart_ + int64_t(bufferLength_)) {
            size_t offset = size_t(position_ - bufferStart_);
            size_t n = std::min<size_t>(bufferLength_ - offset, size_t(count - done));
            std::memcpy(out + done, buffer_.data() + offset, n);
            done += int64_t(n);
            position_ += int64_t(n);
            continue;
        }
        // The system pointer may be elsewhere, since filling the buffer runs ahead of position_
        // and Seek changes position_ alone.
        LONGLONG ignored = 0;
        if (!SetFilePointerEx(handle_, position_, &ignored, FILE_BEGIN))
            throw EReadError(u"Stream read error: " + ErrorText(GetLastError()));
        int64_t wanted = count - done;
        DWORD got = 0;
        if (wanted >= int64_t(kBufferSize)) {
            // Large reads go straight into the caller's memory.
            if (!ReadFile(handle_, out + done, Chunk(wanted), &got, nullptr))
                throw EReadError(u"Stream read error: " + ErrorText(GetLastError()));
            if (got == 0) break;
            done += got;
            position_ += got;
            continue;
        }
        // A small read fills the whole buffer from position_, and the next turn of the loop copies
        // the wanted part out of it.
        buffer_.resize(kBufferSize);
        if (!ReadFile(handle_, buffer_.data(), DWORD(kBufferSize), &got, nullptr)) {
            // The failed call may have overwritten part of the buffer, so its old contents must no
            // longer count.
            bufferLength_ = 0;
            throw EReadError(u"Stream read error: " + ErrorText(GetLastError()));
        }
        bufferStart_ = position_;
        bufferLength_ = got;
        // No bytes means the end of the file; the caller gets what was read so far, which may be
        // less than count.
        if (got == 0) break;
    }
    OpenWindow();
    return done;
}

// Writes go straight to the file, and the read buffer is dropped because it may hold bytes about
// to change. Failures are not thrown here but show as a short count; WriteBuffer raises
// EWriteError once a call moves nothing.
int64_t THandleStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    DropBuffer();  // also takes in what ReadByte consumed
    LONGLONG ignored = 0;
    if (!SetFilePointerEx(handle_, position_, &ignored, FILE_BEGIN)) return 0;
    auto* p = static_cast<const uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count) {
        DWORD written = 0;
        if (!WriteFile(handle_, p + done, Chunk(count - done), &written, nullptr) || written == 0) break;
        done += written;
    }
    position_ += done;
    return done;
}

// Moves position_ alone and keeps the buffer, so going back within it costs no new read. A target
// past the end is accepted, and a read from there returns 0.
int64_t THandleStream::Seek(int64_t offset, TSeekOrigin origin) {
    SyncWindow();
    int64_t target = 0;
    switch (origin) {
        case soBeginning: target = offset; break;
        case soCurrent: target = position_ + offset; break;
        case soEnd: target = Size() + offset; break;
    }
    if (target < 0) throw EStreamError(u"Invalid stream position");
    position_ = target;
    OpenWindow();
    return position_;
}

int64_t THandleStream::Size() {
    SyncWindow();
    LONGLONG size = 0;
    if (!GetFileSizeEx(handle_, &size)) throw EStreamError(u"Stream size unknown: " + ErrorText(GetLastError()));
    OpenWindow();
    return size;
}

// As the platform does it: the position moves to the new size.
void THandleStream::SetSize(int64_t size) {
    // The buffer may hold bytes that are about to be cut off. Seek then rejects a negative size
    // before the file is touched.
    DropBuffer();
    Seek(size, soBeginning);
    LONGLONG ignored = 0;
    // SetEndOfFile cuts or extends the file at its system pointer, so the pointer has to be moved
    // first.
    if (!SetFilePointerEx(handle_, position_, &ignored, FILE_BEGIN) || !SetEndOfFile(handle_))
        throw EStreamError(u"Stream size cannot be changed: " + ErrorText(GetLastError()));
}

// ---------------------------------------------------------------------------------------------
// TFileStream

namespace {

HANDLE OpenFile(const UnicodeString& fileName, uint16_t mode) {
    DWORD shareBits = mode & 0xF0;
    DWORD share = 0;
    switch (shareBits) {
        case fmShareExclusive: share = 0; break;
        case fmShareDenyWrite: share = FILE_SHARE_READ; break;
        case fmShareDenyRead: share = FILE_SHARE_WRITE; break;
        // Any other share value lets other handles both read and write.
        default: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    }
    // Tested before the access bits, which creating ignores: the file is opened for reading and
    // writing, and CREATE_ALWAYS empties one that exists.
    if ((mode & fmCreate) == fmCreate) {
        HANDLE h = CreateFileW(fileName.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            throw EFCreateError(u"Cannot create file \"" + fileName + u"\". " + ErrorText(GetLastError()));
        return h;
    }
    DWORD access = 0;
    switch (mode & 0x3) {
        case fmOpenWrite: access = GENERIC_WRITE; break;
        case fmOpenReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
        default: access = GENERIC_READ; break;
    }
    HANDLE h = CreateFileW(fileName.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw EFOpenError(u"Cannot open file \"" + fileName + u"\". " + ErrorText(GetLastError()));
    return h;
}

}  // namespace

// OpenFile throws while the base is being built, so a failed open leaves no stream object behind.
TFileStream::TFileStream(const UnicodeString& fileName, uint16_t mode)
    : THandleStream(OpenFile(fileName, mode)), fileName_(fileName) {}

TFileStream::~TFileStream() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

// ---------------------------------------------------------------------------------------------
// Memory streams

int64_t TCustomMemoryStream::Read(void* buffer, int64_t count) {
    // A Seek may have put the position past the end. Leaving early also keeps the difference below
    // positive: size 10, position 8 and count 5 read 2 bytes.
    if (count <= 0 || position_ >= Size()) return 0;
    int64_t n = std::min(count, Size() - position_);
    std::memcpy(buffer, data_.data() + position_, size_t(n));
    position_ += n;
    return n;
}

int64_t TCustomMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t target = 0;
    switch (origin) {
        case soBeginning: target = offset; break;
        case soCurrent: target = position_ + offset; break;
        case soEnd: target = Size() + offset; break;
    }
    if (target < 0) throw EStreamError(u"Invalid stream position");
    position_ = target;
    return position_;
}

// Writes the whole content, not just the part after the position, and leaves the position alone.
void TCustomMemoryStream::SaveToStream(TStream* stream) {
    if (!data_.empty()) stream->WriteBuffer(data_.data(), Size());
}

void TCustomMemoryStream::SaveToFile(const UnicodeString& fileName) {
    TFileStream file(fileName, fmCreate);
    SaveToStream(&file);
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    // Overwrites in place and grows only when needed: size 10, position 8 and count 5 give a size
    // of 13. The resize also covers a gap left by a Seek past the end.
    int64_t end = position_ + count;
    if (end > Size()) data_.resize(size_t(end));
    std::memcpy(data_.data() + position_, buffer, size_t(count));
    position_ = end;
    return count;
}

void TMemoryStream::SetSize(int64_t size) {
    if (size < 0) throw EStreamError(u"Invalid stream size");
    data_.resize(size_t(size));
    // Shrinking pulls the position back to the new end, while growing leaves it, unlike
    // THandleStream, which moves it to the new size.
    if (position_ > size) position_ = size;
}

void TMemoryStream::Clear() {
    data_.clear();
    // clear by itself may keep the memory allocated; this asks for it to be given back.
    data_.shrink_to_fit();
    position_ = 0;
}

// Replaces the old content with the whole source, read from its start, and rewinds this stream.
// The source is left at its end.
void TMemoryStream::LoadFromStream(TStream* stream) {
    stream->Position(0);
    int64_t size = stream->Size();
    SetSize(size);
    if (size > 0) stream->ReadBuffer(data_.data(), size);
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const UnicodeString& fileName) {
    // Keeps other handles from writing while the file is loaded, so the size taken first still
    // fits the bytes read.
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

TBytesStream::TBytesStream(const TBytes& bytes) { data_.assign(bytes.begin(), bytes.end()); }

// ---------------------------------------------------------------------------------------------
// TStringStream

TStringStream::TStringStream() : encoding_(TEncoding::Default()) {}

TStringStream::TStringStream(const UnicodeString& text) : TStringStream(text, TEncoding::Default(), false) {}

// Takes the bytes as they are, with no conversion; DataString later decodes them with the default
// encoding.
TStringStream::TStringStream(const AnsiString& text) : encoding_(TEncoding::Default()) {
    data_.assign(text.str().begin(), text.str().end());
}

// Standard encodings are never owned, even when ownsEncoding is true, because the destructor would
// delete an object others use. A null encoding falls back to the default, which is not owned
// either.
TStringStream::TStringStream(const UnicodeString& text, TEncoding* encoding, bool ownsEncoding)
    : encoding_(encoding ? encoding : TEncoding::Default()),
      ownsEncoding_(ownsEncoding && encoding && !TEncoding::IsStandardEncoding(encoding)) {
    TBytes bytes = encoding_->GetBytes(text);
    data_.assign(bytes.begin(), bytes.end());
}

TStringStream::~TStringStream() {
    if (ownsEncoding_) delete encoding_;
}

UnicodeString TStringStream::DataString() const { return encoding_->GetString(data_.data(), data_.size()); }

UnicodeString TStringStream::ReadString(int64_t count) {
    // The count is in encoded bytes, not characters. A position past the end makes the difference
    // negative, which becomes 0 and gives an empty text.
    int64_t n = std::max<int64_t>(0, std::min(count, Size() - position_));
    if (n == 0) return UnicodeString();
    UnicodeString s = encoding_->GetString(data_.data() + position_, size_t(n));
    position_ += n;
    return s;
}

// Writes at the current position, over what is there, and grows the data when the encoded bytes
// reach past the end.
void TStringStream::WriteString(const UnicodeString& text) {
    TBytes bytes = encoding_->GetBytes(text);
    WriteBuffer(bytes.data(), int64_t(bytes.size()));
}
