/*
 * Writes a zip archive front to back: for each added file a local header, an optional encryption
 * header and the stored or deflated data, then at closing the central directory built from the
 * entries kept in memory. File data flows from the source reader, which counts and checksums the
 * plain bytes, through the compressor or a plain copy into the sink and on to Write, which
 * encrypts while encrypting_ is set. Without a password the local header is rewritten once the
 * sizes are known; with one, a data descriptor follows the data. An archive has no directory until
 * Close has run.
 */
#include "instrument/AWU_ZipWriter.h"

#include <algorithm>
#include <cstring>

#include "platform/win/BCrypt.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel32.h"

namespace AWU {

namespace {

constexpr size_t kTransferSize = 16384;
// The Unix epoch, 1 January 1970, in FILETIME's units of 100 nanoseconds since 1601.
constexpr uint64_t kEpochDelta = 116444736000000000ULL;

// Zip fields are little-endian whatever the host. Bits above the sixteenth are dropped, so callers
// must pass values that fit.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

uint32_t UnixTime(const FILETIME& ft) {
    uint64_t v = (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // Times up to 1970 become 0 and those past 32 bits of seconds saturate, so nothing wraps
    // round.
    if (v <= kEpochDelta) return 0;
    uint64_t s = (v - kEpochDelta) / 10000000ULL;
    return s > 0xFFFFFFFFULL ? 0xFFFFFFFFu : static_cast<uint32_t>(s);
}

// DOS date and time of a file time, in local time as zip readers expect; clamped to the years
// the format can hold.
void DosDateTime(const FILETIME& ft, uint16_t& dosDate, uint16_t& dosTime) {
    FILETIME local;
    SYSTEMTIME st{};
    if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st) || st.wYear < 1980) {
        // The third field is the day of the week, so this is 1 January 1980. Failed conversions
        // end up here too.
        st = SYSTEMTIME{1980, 1, 0, 1, 0, 0, 0, 0};
    } else if (st.wYear > 2107) {
        st = SYSTEMTIME{2107, 12, 0, 31, 23, 59, 58, 0};
    }
    // The date packs 7 bits of year, 4 of month and 5 of day; the time 5 of hour, 6 of minute and
    // 5 of two-second steps. 15 March 2024 gives 44 * 512 + 3 * 32 + 15 = 22639, and 13:45:30
    // gives 26624 + 1440 + 15 = 28079.
    dosDate = static_cast<uint16_t>((st.wYear - 1980) * 512 + st.wMonth * 32 + st.wDay);
    dosTime = static_cast<uint16_t>(st.wHour * 2048 + st.wMinute * 32 + st.wSecond / 2);
}

// Tells whether a name ends like an archive that is already compressed, which is then stored
// rather than deflated. Case is ignored and the last dot alone counts, so "a.tar.gz" matches by
// ".GZ".
bool StoredSuffix(const std::u16string& name) {
    size_t dot = name.find_last_of(u'.');
    if (dot == std::u16string::npos) return false;
    UnicodeString suffix = UnicodeString(name.substr(dot)).UpperCase();
    static const char16_t* const kStored[] = {u".Z", u".ZIP", u".ZOO", u".ARC", u".LZH", u".ARJ", u".GZ", u".TGZ"};
    for (const char16_t* s : kStored)
        if (suffix == s) return true;
    return false;
}

}  // namespace

// Reads the source for the compressor or the copy, keeping its CRC and byte count.
class TZip::TSourceReader : public TState::ISource {
public:
    explicit TSourceReader(HANDLE h) : h_(h) {}
    // Fills the buffer as far as the file allows. True with got below want means the end of the
    // file; false means a read error. A want of 100000 is read as 65536 and then 34464 bytes.
    bool Read(uint8_t* buffer, size_t want, size_t& got) override {
        got = 0;
        while (got < want) {
            DWORD piece = static_cast<DWORD>(std::min(want - got, size_t{65536}));
            DWORD n = 0;
            if (!ReadFile(h_, buffer + got, piece, &n, nullptr)) return false;
            // Taken over the plain bytes, before compression and encryption, as the zip format
            // requires.
            crc = UpdateCrc32(crc, buffer + got, n);
            bytesRead += n;
            got += n;
            if (n < piece) break;
        }
        return true;
    }
    uint32_t crc = 0;
    uint64_t bytesRead = 0;

private:
    HANDLE h_;
};

// Passes the entry's data to TZip::Write and counts it. The encryption header goes to Write
// directly, so Add must add its 12 bytes to this count.
class TZip::TArchiveSink : public TState::ISink {
public:
    explicit TArchiveSink(TZip& zip) : zip_(zip) {}
    bool Write(const uint8_t* data, size_t length) override {
        if (!zip_.Write(data, length)) return false;
        written += length;
        return true;
    }
    uint64_t written = 0;

private:
    TZip& zip_;
};

TZip::TZip(HANDLE file, const char* password) : file_(file) {
    // An empty password counts as none; from here on a null password_ is what marks an archive as
    // unencrypted.
    if (password && *password) password_ = std::make_unique<std::string>(password);
}

// Releases the file handle if Close has not done so; it writes no directory.
TZip::~TZip() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

bool TZip::Write(const void* data, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // The caller's data is const, so the cipher works into a scratch buffer that is kept between
    // calls. Encrypting advances the keys, so each byte must pass through here once and in order.
    if (encrypting_) {
        if (scratch_.size() < length) scratch_.resize(length * 2);
        keys_.Encrypt(p, scratch_.data(), length);
        p = scratch_.data();
    }
    size_t done = 0;
    while (done < length) {
        // WriteFile takes a 32-bit count, hence pieces of at most 1 GiB. A short write counts as a
        // failure.
        DWORD piece = static_cast<DWORD>(std::min(length - done, size_t{1} << 30));
        DWORD n = 0;
        if (!WriteFile(file_, p + done, piece, &n, nullptr) || n != piece) return false;
        done += n;
    }
    // Counts headers and data alike, since entry offsets and the directory's position are derived
    // from it.
    written_ += length;
    return true;
}

bool TZip::Seek(uint64_t position) {
    return SetFilePointerEx(file_, static_cast<LONGLONG>(position), nullptr, FILE_BEGIN) != FALSE;
}

// The length depends only on the name and the extra field, so a second call with the same two
// overwrites the first header exactly. It must run with encrypting_ off, as headers stay in plain
// form.
bool TZip::WriteLocalHeader(const TEntry& e, uint32_t crc, uint32_t compressedSize, uint32_t uncompressedSize,
                            const std::vector<uint8_t>& localExtra) {
    std::vector<uint8_t> b;
    b.reserve(30 + e.name.size() + localExtra.size());
    Put32(b, 0x04034B50);
    Put16(b, e.versionNeeded);
    Put16(b, e.localFlags);
    Put16(b, e.method);
    Put16(b, e.dosTime);
    Put16(b, e.dosDate);
    Put32(b, crc);
    Put32(b, compressedSize);
    Put32(b, uncompressedSize);
    Put16(b, static_cast<uint32_t>(e.name.size()));
    Put16(b, static_cast<uint32_t>(localExtra.size()));
    b.insert(b.end(), e.name.begin(), e.name.end());
    b.insert(b.end(), localExtra.begin(), localExtra.end());
    return Write(b.data(), b.size());
}

// Adds one file. The entry joins entries_ as the last step, so after a failure the directory does
// not list it, though bytes already written stay in the archive.
uint32_t TZip::Add(const UnicodeString& nameInZip, const UnicodeString& sourceFile) {
    if (closed_) return kZipBadArgs;
    if (nameInZip.IsEmpty() || nameInZip.Length() >= kMaxNameLength) return kZipBadArgs;
    std::u16string name = nameInZip.str();
    // Zip names separate folders with forward slashes.
    std::replace(name.begin(), name.end(), u'\\', u'/');
    bool stored = StoredSuffix(name);

    HANDLE src = CreateFileW(sourceFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (src == INVALID_HANDLE_VALUE) return kZipNoFile;
    // Closes the source on every early return.
    struct SourceCloser {
        HANDLE h;
        ~SourceCloser() {
            if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        }
    } closer{src};

    DWORD attributes = GetFileAttributesW(sourceFile.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) attributes = 0;
    uint32_t declaredSize = GetFileSize(src, nullptr);
    FILETIME creation{}, access{}, lastWrite{};
    GetFileTime(src, &creation, &access, &lastWrite);
    SetFilePointerEx(src, 0, nullptr, FILE_BEGIN);

    auto e = std::make_unique<TEntry>();
    e->name = codepage::Utf16ToUtf8(name);
    e->method = stored ? 0 : 8;
    DosDateTime(lastWrite, e->dosDate, e->dosTime);
    // A Unix mode for the upper half of the external attributes: file type, owner read, and owner
    // write unless read-only. A writable file with the archive attribute gives 0x8180 above and
    // 0x20 below, so 0x81800020.
    uint32_t unixMode = ((attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0x4000u : 0x8000u) | 0x0100u |
                        ((attributes & FILE_ATTRIBUTE_READONLY) ? 0u : 0x0080u);
    // The mask 0x37 keeps the read-only, hidden, system, directory and archive bits.
    e->externalAttributes = (attributes & 0x37u) | (unixMode << 16);
    e->localHeaderOffset = static_cast<uint32_t>(written_ + outputOffset_);
    // Bit 3 (8) says that CRC and sizes follow the data, bit 0 (1) that the entry is encrypted.
    // Without a password the value is provisional and replaced below.
    e->localFlags = password_ ? 9 : 8;
    uint32_t mtime = UnixTime(lastWrite);
    std::vector<uint8_t> localExtra;
    // The extended timestamp field: 13 bytes are one flag byte and three 32-bit times. The central
    // copy carries the modification time alone, hence 5, but repeats the flag byte 7 of the local
    // one.
    Put16(localExtra, 0x5455);
    Put16(localExtra, 13);
    localExtra.push_back(7);
    Put32(localExtra, mtime);
    Put32(localExtra, UnixTime(access));
    Put32(localExtra, UnixTime(creation));
    Put16(e->centralExtra, 0x5455);
    Put16(e->centralExtra, 5);
    e->centralExtra.push_back(7);
    Put32(e->centralExtra, mtime);

    const uint32_t headerSize = password_ ? 12u : 0u;
    // A stored size can be told in advance: 100 bytes with a password make 112. A deflated size is
    // unknown yet and goes in as 0.
    const uint32_t firstCompressed = stored ? declaredSize + headerSize : 0;
    if (!WriteLocalHeader(*e, 0, firstCompressed, declaredSize, localExtra)) return kZipWriteFailed;

    // The encryption header: eleven random bytes and the check byte readers test the password by.
    if (password_) {
        // The keys start afresh for each entry and then run on from the header into the data, so
        // they must not be set again in between.
        keys_.Init(password_->c_str());
        uint8_t header[12];
        if (BCryptGenRandom(nullptr, header, 11, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != STATUS_SUCCESS)
            return kZipWriteFailed;
        // With bit 3 set the check byte comes from the time, as the CRC is not known before the
        // data has been read.
        header[11] = static_cast<uint8_t>(e->dosTime >> 8);
        encrypting_ = true;
        bool ok = Write(header, sizeof header);
        encrypting_ = false;
        if (!ok) return kZipWriteFailed;
    }

    TSourceReader reader(src);
    TArchiveSink sink(*this);
    // Encryption covers the data alone; it is off again before the header or descriptor is
    // written.
    encrypting_ = password_ != nullptr;
    bool dataOk;
    if (stored) {
        std::vector<uint8_t> buffer(kTransferSize);
        dataOk = true;
        for (;;) {
            size_t got = 0;
            if (!reader.Read(buffer.data(), buffer.size(), got)) {
                dataOk = false;
                break;
            }
            if (got && !sink.Write(buffer.data(), got)) {
                dataOk = false;
                break;
            }
            // A short read marks the end of the file. An exact multiple of the buffer size takes
            // one more round, which gets 0 bytes and writes nothing.
            if (got < buffer.size()) break;
        }
    } else {
        // Created at the first deflated entry and reused for later ones.
        if (!state_) state_ = std::make_unique<TState>();
        dataOk = state_->Compress(reader, sink);
    }
    encrypting_ = false;
    CloseHandle(src);
    // Keeps the closer from closing the handle a second time.
    closer.h = INVALID_HANDLE_VALUE;
    if (!dataOk) return kZipWriteFailed;
    // The headers hold 32-bit sizes, so a larger entry is refused rather than cut off.
    if (reader.bytesRead > 0xFFFFFFFFULL || sink.written + headerSize > 0xFFFFFFFFULL) return kZipWriteFailed;

    e->crc = reader.crc;
    e->compressedSize = static_cast<uint32_t>(sink.written + headerSize);
    e->uncompressedSize = static_cast<uint32_t>(reader.bytesRead);

    if (!password_) {
        // The sizes now go into the header itself, so bit 3 is cleared. For deflated data, 2 is
        // the hint for maximum compression.
        e->localFlags = stored ? 0 : 2;
        e->flags = e->localFlags;
        // The header is rewritten in place: the archive does not grow.
        uint64_t end = written_;
        if (!Seek(e->localHeaderOffset - outputOffset_) ||
            !WriteLocalHeader(*e, e->crc, e->compressedSize, e->uncompressedSize, localExtra) || !Seek(end))
            return kZipWriteFailed;
        // Write has counted the rewritten header again, so the former end is put back.
        written_ = end;
    } else {
        // The local header of an encrypted entry is not rewritten, so a file that grew or shrank
        // while being read would contradict the size already written there.
        if (stored && e->compressedSize != firstCompressed) return kZipSizeChanged;
        std::vector<uint8_t> d;
        // The data descriptor that bit 3 announces: signature, CRC and both sizes.
        Put32(d, 0x08074B50);
        Put32(d, e->crc);
        Put32(d, e->compressedSize);
        Put32(d, e->uncompressedSize);
        if (!Write(d.data(), d.size())) return kZipWriteFailed;
        e->flags = e->localFlags;
    }
    entries_.push_back(std::move(e));
    return kZipOk;
}

// Writes the directory and closes the file. A second call returns kZipOk without doing anything,
// even if the first one failed, and Add is refused from here on.
uint32_t TZip::Close() {
    if (closed_) return kZipOk;
    closed_ = true;
    bool ok = true;
    // The directory begins here; its size and offset in the end record both come from this value.
    uint64_t start = written_;
    for (auto& e : entries_) {
        if (!ok) break;
        std::vector<uint8_t> b;
        Put32(b, 0x02014B50);
        Put16(b, e->versionMadeBy);
        Put16(b, e->versionNeeded);
        Put16(b, e->flags);
        Put16(b, e->method);
        Put16(b, e->dosTime);
        Put16(b, e->dosDate);
        Put32(b, e->crc);
        Put32(b, e->compressedSize);
        Put32(b, e->uncompressedSize);
        Put16(b, static_cast<uint32_t>(e->name.size()));
        Put16(b, static_cast<uint32_t>(e->centralExtra.size()));
        Put16(b, 0);  // comment
        Put16(b, 0);  // disk
        Put16(b, 0);  // internal attributes
        Put32(b, e->externalAttributes);
        Put32(b, e->localHeaderOffset);
        b.insert(b.end(), e->name.begin(), e->name.end());
        b.insert(b.end(), e->centralExtra.begin(), e->centralExtra.end());
        ok = Write(b.data(), b.size());
    }
    if (ok) {
        std::vector<uint8_t> b;
        Put32(b, 0x06054B50);
        Put16(b, 0);
        Put16(b, 0);
        // Entries on this disk and in total, which are equal because the archive is a single
        // volume.
        Put16(b, static_cast<uint32_t>(entries_.size()));
        Put16(b, static_cast<uint32_t>(entries_.size()));
        Put32(b, static_cast<uint32_t>(written_ - start));
        Put32(b, static_cast<uint32_t>(start + outputOffset_));
        Put16(b, 0);
        ok = Write(b.data(), b.size());
    }
    entries_.clear();
    if (file_ != INVALID_HANDLE_VALUE) {
        // A failed close is reported too, since the archive may then be incomplete.
        if (!CloseHandle(file_)) ok = false;
        file_ = INVALID_HANDLE_VALUE;
    }
    return ok ? kZipOk : kZipWriteFailed;
}

// Replaces an existing file of that name and opens it unshared. The caller owns the handle and
// gives it back through CloseZipFile.
HZIP CreateZipFile(const UnicodeString& fileName, const char* password) {
    if (fileName.IsEmpty()) return nullptr;
    HANDLE h = CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    auto* handle = new TArchiveHandle{EArchiveKind::ZipWriter, std::make_unique<TZip>(h, password)};
    return handle;
}

uint32_t AddFileToZip(HZIP handle, const UnicodeString& nameInZip, const UnicodeString& sourceFile) {
    if (!handle) return kZipBadArgs;
    // The kind must be checked before the cast, as static_cast does no check of its own.
    if (handle->kind != EArchiveKind::ZipWriter) return kZipWrongKind;
    return static_cast<TZip*>(handle->object.get())->Add(nameInZip, sourceFile);
}

uint32_t CloseZipFile(HZIP handle) {
    if (!handle) return kZipBadArgs;
    if (handle->kind != EArchiveKind::ZipWriter) return kZipWrongKind;
    uint32_t r = static_cast<TZip*>(handle->object.get())->Close();
    // The handle is gone even when Close reports a failure, so it must not be used again. A handle
    // of the wrong kind is left untouched.
    delete handle;
    return r;
}

}  // namespace AWU
