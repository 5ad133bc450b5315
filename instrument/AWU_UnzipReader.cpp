/*
 * Reads entries out of a zip archive, with minizip walking the directory and handing over raw
 * bytes while decryption, inflation and the checksum are done here. A caller opens a handle, finds
 * an entry by name, then calls UnzipItemToMemory repeatedly until it stops returning kZipMore.
 * Between those calls reading_ and openIndex_ hold the half-read entry, and current_ mirrors
 * minizip's position in the directory, so code that moves minizip must keep current_ in step. Get
 * and Find end an entry that is being read. The free functions at the end check the handle's kind
 * before they touch the reader.
 */
#include "instrument/AWU_UnzipReader.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "instrument/AWU_ZipCrypt.h"
#include "platform/win/CodePage.h"

using namespace AWU;

namespace {

// The 100-nanosecond steps from the start of 1601, where FILETIME counts from, to the start of
// 1970, where Unix time does.
constexpr uint64_t kEpochDelta = 116444736000000000ULL;

// The file layer minizip reads the archive through: a platform file handle.
struct TFileLayer {
    HANDLE file = INVALID_HANDLE_VALUE;
    bool seekable = false;
    // Position of the handle when it was opened; LayerTell and absolute seeks count from here.
    uint64_t start = 0;
    // Stays set once a read has failed, so LayerError can tell a failure from the end of the file.
    bool error = false;
};

// minizip passes the name through without looking at it, so it may point to a UnicodeString. A
// null return makes the whole open fail.
voidpf ZCALLBACK LayerOpen(voidpf, const void* name, int) {
    const auto* fileName = static_cast<const UnicodeString*>(name);
    HANDLE h = CreateFileW(fileName->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    auto* layer = new TFileLayer;
    layer->file = h;
    LONGLONG pos = 0;
    // A move by zero bytes changes nothing but fails on a handle that cannot seek.
    layer->seekable = SetFilePointerEx(h, 0, &pos, FILE_CURRENT) != FALSE;
    layer->start = layer->seekable ? static_cast<uint64_t>(pos) : 0;
    return layer;
}

uLong ZCALLBACK LayerRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* layer = static_cast<TFileLayer*>(stream);
    DWORD n = 0;
    // At the end of the file ReadFile succeeds with n = 0, so that case does not set the error
    // flag.
    if (!ReadFile(layer->file, buf, static_cast<DWORD>(size), &n, nullptr)) {
        layer->error = true;
        return 0;
    }
    return n;
}

uLong ZCALLBACK LayerWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK LayerTell(voidpf, voidpf stream) {
    auto* layer = static_cast<TFileLayer*>(stream);
    LONGLONG pos = 0;
    if (!layer->seekable || !SetFilePointerEx(layer->file, 0, &pos, FILE_CURRENT)) return static_cast<ZPOS64_T>(-1);
    return static_cast<ZPOS64_T>(pos) - layer->start;
}

long ZCALLBACK LayerSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* layer = static_cast<TFileLayer*>(stream);
    DWORD method;
    LONGLONG distance = static_cast<LONGLONG>(offset);
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            method = FILE_BEGIN;
            // Only the absolute origin needs the start added; the other two are relative to a
            // place the system knows.
            distance += static_cast<LONGLONG>(layer->start);
            break;
        case ZLIB_FILEFUNC_SEEK_CUR: method = FILE_CURRENT; break;
        case ZLIB_FILEFUNC_SEEK_END: method = FILE_END; break;
        default: return 19;
    }
    if (!layer->seekable) return 29;
    return SetFilePointerEx(layer->file, distance, nullptr, method) ? 0 : 29;
}

int ZCALLBACK LayerClose(voidpf, voidpf stream) {
    auto* layer = static_cast<TFileLayer*>(stream);
    CloseHandle(layer->file);
    delete layer;
    return 0;
}

int ZCALLBACK LayerError(voidpf, voidpf stream) { return static_cast<TFileLayer*>(stream)->error ? 1 : 0; }

// The sum is formed in 64 bits and then split into halves. Seconds 0 gives kEpochDelta itself, the
// start of 1970.
FILETIME FromUnix(uint32_t seconds) {
    uint64_t v = uint64_t(seconds) * 10000000ULL + kEpochDelta;
    return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The high byte of the version field names the system that made the entry, and that decides how
// the external attributes are laid out.
DWORD WindowsAttributes(uLong versionMadeBy, uLong external) {
    unsigned host = (versionMadeBy >> 8) & 0xFF;
    bool readOnly, hidden, system, directory, archive;
    if (host == 0 || host == 7 || host == 11 || host == 14) {
        readOnly = external & 0x01;
        hidden = external & 0x02;
        system = external & 0x04;
        directory = external & 0x10;
        archive = external & 0x20;
    } else {
        // The upper 16 bits are taken as a Unix mode: 0x4000 marks a directory and 0x0080 the
        // owner's write permission. With 0x41ED0000 both are set, giving a directory that is not
        // read-only.
        directory = external & 0x40000000u;
        readOnly = !(external & 0x00800000u);
        hidden = system = false;
        archive = true;
    }
    DWORD a = 0;
    if (readOnly) a |= FILE_ATTRIBUTE_READONLY;
    if (hidden) a |= FILE_ATTRIBUTE_HIDDEN;
    if (system) a |= FILE_ATTRIBUTE_SYSTEM;
    if (directory) a |= FILE_ATTRIBUTE_DIRECTORY;
    if (archive) a |= FILE_ATTRIBUTE_ARCHIVE;
    return a;
}

// The DOS date and time are local time, as the writer stores them.
FILETIME DosToFileTime(uLong dosDate) {
    // The upper half holds the date, the lower half the time. A time of 0x73C5 splits into 14, 30
    // and 5, and as seconds are stored halved that is 14:30:10.
    uint16_t date = static_cast<uint16_t>(dosDate >> 16), time = static_cast<uint16_t>(dosDate);
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(1980 + ((date >> 9) & 0x7F));
    st.wMonth = static_cast<WORD>((date >> 5) & 0x0F);
    st.wDay = static_cast<WORD>(date & 0x1F);
    st.wHour = static_cast<WORD>((time >> 11) & 0x1F);
    st.wMinute = static_cast<WORD>((time >> 5) & 0x3F);
    st.wSecond = static_cast<WORD>((time & 0x1F) * 2);
    FILETIME local{}, utc{};
    // Fields that form no valid date, such as month 0, give a zero FILETIME instead of an error.
    if (!SystemTimeToFileTime(&st, &local) || !LocalFileTimeToFileTime(&local, &utc)) return FILETIME{};
    return utc;
}

// An end record with no entries and nothing before it (a comment may follow).
bool IsEmptyArchive(const UnicodeString& fileName) {
    HANDLE h = CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    uint8_t b[22];
    DWORD n = 0;
    bool read = ReadFile(h, b, sizeof b, &n, nullptr) && n == sizeof b;
    DWORD size = GetFileSize(h, nullptr);
    CloseHandle(h);
    if (!read) return false;
    // The size must match exactly: with a comment of 5 bytes the file has to be 27 bytes long, so
    // nothing else can follow the record.
    return Le32(b) == 0x06054B50u && Le16(b + 8) == 0 && Le16(b + 10) == 0 && Le32(b + 12) == 0 && Le32(b + 16) == 0 &&
           size == 22u + Le16(b + 20);
}

uint64_t Le64(const uint8_t* p) { return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32; }

// Sizes past 32 bits stand in the zip64 extra field (id 1) of the directory record, each only
// where the record holds 0xFFFFFFFF, uncompressed before compressed. minizip does not take them
// from there in every case, so they are read here. False for a record that marks a size as
// zip64 but has no value for it.
bool ApplyZip64Sizes(unzFile uf, unz_file_info64& info) {
    constexpr uint64_t kMarked = 0xFFFFFFFFu;
    // The common case: neither size is marked, so the extra field need not be fetched.
    if (info.uncompressed_size != kMarked && info.compressed_size != kMarked) return true;
    std::vector<uint8_t> extra(info.size_file_extra);
    unz_file_info64 again{};
    if (extra.empty() || unzGetCurrentFileInfo64(uf, &again, nullptr, 0, extra.data(), static_cast<uLong>(extra.size()),
                                                 nullptr, 0) != UNZ_OK)
        return false;
    for (size_t pos = 0; pos + 4 <= extra.size();) {
        uint16_t id = Le16(&extra[pos]);
        // A block that claims more than the field holds is cut off at the field's end, so the
        // reads below stay inside the vector.
        size_t data = pos + 4, end = std::min(extra.size(), data + Le16(&extra[pos + 2]));
        if (id == 0x0001) {
            // The order of this list matters, because an unmarked size takes up no room. If only
            // the compressed size is marked, the first 8 bytes of the block belong to it.
            for (ZPOS64_T* size : {&info.uncompressed_size, &info.compressed_size}) {
                if (*size != kMarked) continue;
                if (data + 8 > end) return false;
                *size = Le64(&extra[data]);
                data += 8;
            }
            return true;
        }
        pos = end;
    }
    return false;
}

// The kind must be checked before the cast, since a handle may hold another sort of object. error
// is left alone on success, so callers set it to kZipOk first.
TUnzip* ReaderOf(HZIP handle, uint32_t& error) {
    if (!handle) {
        error = kZipBadArgs;
        return nullptr;
    }
    if (handle->kind != EArchiveKind::UnzipReader) {
        error = kZipWrongKind;
        return nullptr;
    }
    return static_cast<TUnzip*>(handle->object.get());
}

}  // namespace

// Returns null for an empty name, a file that cannot be opened or one that is no archive. An empty
// password counts as none.
std::unique_ptr<TUnzip> TUnzip::Open(const UnicodeString& fileName, const char* password) {
    if (fileName.IsEmpty()) return nullptr;
    zlib_filefunc64_def layer{};
    layer.zopen64_file = LayerOpen;
    layer.zread_file = LayerRead;
    layer.zwrite_file = LayerWrite;
    layer.ztell64_file = LayerTell;
    layer.zseek64_file = LayerSeek;
    layer.zclose_file = LayerClose;
    layer.zerror_file = LayerError;
    unzFile uf = unzOpen2_64(&fileName, &layer);
    if (!uf) {
        // minizip takes an archive that is nothing but its end record for no archive at all.
        if (!IsEmptyArchive(fileName)) return nullptr;
        // This reader has no minizip handle, which is why Find and the destructor test uf_.
        std::unique_ptr<TUnzip> empty(new TUnzip);
        if (password && *password) empty->password_ = std::make_unique<std::string>(password);
        return empty;
    }
    unz_global_info64 info{};
    // Entries are addressed by int, so an archive with more than that can count is refused. Until
    // uf_ is handed to a TUnzip, each exit has to close it by hand.
    if (unzGetGlobalInfo64(uf, &info) != UNZ_OK || info.number_entry > 0x7FFFFFFF) {
        unzClose(uf);
        return nullptr;
    }
    std::unique_ptr<TUnzip> z(new TUnzip);
    z->uf_ = uf;
    z->entries_ = static_cast<int>(info.number_entry);
    // minizip stands at the first entry after opening.
    z->current_ = 0;
    if (password && *password) z->password_ = std::make_unique<std::string>(password);
    return z;
}

// The entry being read: its raw bytes come from minizip, are decrypted here and inflated by zlib.
struct TUnzip::TReading {
    int method = 0;
    bool encrypted = false;
    // These keys change with every decrypted byte, so they belong to one pass over one entry.
    TZipCryptKeys keys;
    uint32_t expectedCrc = 0;
    uint64_t expectedSize = 0;
    // Running checksum and count of the bytes handed out so far, compared with the expected values
    // once the entry has ended.
    uint32_t crc = 0;
    uint64_t delivered = 0;
    z_stream zs{};
    // Set only after inflateInit2 has succeeded, so the destructor does not end a stream that was
    // never set up.
    bool inflating = false;
    // rawEnded means the compressed input is used up; ended means the entry's output is complete.
    // Input that ends first is a damaged entry.
    bool rawEnded = false;
    bool ended = false;
    std::vector<uint8_t> in = std::vector<uint8_t>(16384);
    ~TReading() {
        if (inflating) inflateEnd(&zs);
    }
};

TUnzip::~TUnzip() {
    // The open entry has to be closed before the archive it belongs to.
    EndOpenEntry();
    if (uf_) unzClose(uf_);
}

// Does nothing harmful when no entry is open, so it can be called at the start of any operation.
// reading_ is set only while minizip has the entry open.
void TUnzip::EndOpenEntry() {
    if (reading_) unzCloseCurrentFile(uf_);
    reading_.reset();
    openIndex_ = -1;
}

// minizip steps forward only, so going back means starting over: from 5 to 3 it returns to the
// first entry and takes three steps. current_ moves after each successful step, so it stays true
// when a later one fails.
bool TUnzip::GoTo(int index) {
    if (index < current_) {
        if (unzGoToFirstFile(uf_) != UNZ_OK) return false;
        current_ = 0;
    }
    while (current_ < index) {
        if (unzGoToNextFile(uf_) != UNZ_OK) return false;
        ++current_;
    }
    return true;
}

// Applies the cuts until none fits, because one cut can expose another. C:\a\..\b.txt loses C:,
// then the leading backslash, then everything up to and including \..\, which leaves b.txt. Each
// round shortens the name, so the loop ends.
UnicodeString TUnzip::SanitiseName(UnicodeString name) {
    static const char16_t* const kUp[] = {u"\\..\\", u"\\../", u"/../", u"/..\\"};
    for (;;) {
        std::u16string& s = name.str();
        if (s.size() >= 2 && s[1] == u':') {
            s.erase(0, 2);
            continue;
        }
        if (!s.empty() && (s[0] == u'\\' || s[0] == u'/')) {
            s.erase(0, 1);
            continue;
        }
        // A name that climbs out of the folder it is unpacked to.
        if (s.size() >= 3 && s[0] == u'.' && s[1] == u'.' && (s[2] == u'/' || s[2] == u'\\')) {
            s.erase(0, 3);
            continue;
        }
        bool cut = false;
        for (const char16_t* up : kUp) {
            size_t at = s.find(up);
            if (at != std::u16string::npos) {
                s.erase(0, at + 4);
                cut = true;
                break;
            }
        }
        if (!cut) break;
    }
    // Cut to the length limit only now, so that removed parts do not use it up.
    if (name.Length() > TUnzipEntry::kMaxNameLength) name.SetLength(TUnzipEntry::kMaxNameLength);
    return name;
}

// Fills entry only on success. It ends any entry being read, so the next Unzip of that entry
// starts from its first byte.
uint32_t TUnzip::Get(int index, TUnzipEntry& entry) {
    EndOpenEntry();
    if (index < 0 || index >= entries_) return kZipBadArgs;
    // Only the last entry described is kept, which spares the second lookup when a caller asks for
    // the same index after Find.
    if (index == cachedIndex_) {
        entry = cached_;
        return kZipOk;
    }
    if (!GoTo(index)) return kZipCorrupt;
    unz_file_info64 info{};
    // One byte longer than the size given to minizip and zeroed, so the text is terminated even
    // when a long name fills the buffer.
    char rawName[TUnzipEntry::kMaxNameLength + 1] = {};
    if (unzGetCurrentFileInfo64(uf_, &info, rawName, TUnzipEntry::kMaxNameLength, nullptr, 0, nullptr, 0) !=
            UNZ_OK ||
        !ApplyZip64Sizes(uf_, info))
        return kZipCorrupt;
    size_t nameLength = std::min<size_t>(info.size_filename, TUnzipEntry::kMaxNameLength);

    // The local extra field: open the entry raw, which checks its local header.
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(uf_, &method, &level, 1) != UNZ_OK) return kZipCorrupt;
    std::vector<uint8_t> extra;
    // Without a buffer the call returns the length of the field; a negative result is an error.
    int extraSize = unzGetLocalExtrafield(uf_, nullptr, 0);
    bool extraOk = extraSize >= 0;
    if (extraOk && extraSize > 0) {
        extra.resize(static_cast<size_t>(extraSize));
        extraOk = unzGetLocalExtrafield(uf_, extra.data(), static_cast<unsigned>(extraSize)) == extraSize;
    }
    // Closed before the result is judged, so a failure does not leave the entry open in minizip.
    unzCloseCurrentFile(uf_);
    if (!extraOk) return kZipReadFailed;

    TUnzipEntry e;
    e.index = index;
    e.name = SanitiseName(UnicodeString::FromUtf8(std::string_view(rawName, nameLength)));
    e.attributes = WindowsAttributes(info.version, info.external_fa);
    // All three times start from the DOS time, so those the extra field lacks still have a value.
    FILETIME dos = DosToFileTime(info.dosDate);
    e.accessTime = e.creationTime = e.modificationTime = dos;
    // The Unix times of the "UT" block are exact and win over the DOS time.
    for (size_t pos = 0; pos + 4 <= extra.size();) {
        uint16_t id = Le16(&extra[pos]);
        uint16_t size = Le16(&extra[pos + 2]);
        size_t data = pos + 4, end = std::min(extra.size(), data + size);
        if (id == 0x5455) {
            if (data < end) {
                uint8_t flags = extra[data];
                size_t at = data + 1;
                // The times stand in this order, each present only if its flag bit is set. Flags 3
                // means modification time at data + 1 and access time at data + 5, while creation
                // keeps the DOS time.
                FILETIME* targets[3] = {&e.modificationTime, &e.accessTime, &e.creationTime};
                for (int bit = 0; bit < 3; ++bit) {
                    if (!(flags & (1 << bit))) continue;
                    if (at + 4 > end) break;
                    *targets[bit] = FromUnix(Le32(&extra[at]));
                    at += 4;
                }
            }
            break;
        }
        pos = data + size;
    }
    // The entry has 32-bit sizes: one of 5 GiB is reported as 0xFFFFFFFF. Reading does not depend
    // on this, because OpenEntry takes the full size from the directory.
    e.compressedSize = static_cast<uint32_t>(std::min<uint64_t>(info.compressed_size, 0xFFFFFFFFu));
    e.uncompressedSize = static_cast<uint32_t>(std::min<uint64_t>(info.uncompressed_size, 0xFFFFFFFFu));
    e.method = static_cast<int>(info.compression_method);
    cached_ = e;
    cachedIndex_ = index;
    entry = e;
    return kZipOk;
}

// index and entry may each be null. On failure they are set to -1 and an empty entry, so no old
// result is left in them.
uint32_t TUnzip::Find(const UnicodeString& name, bool ignoreCase, int* index, TUnzipEntry* entry) {
    EndOpenEntry();
    auto notFound = [&]() {
        if (index) *index = -1;
        if (entry) *entry = TUnzipEntry{};
        return kZipNotFound;
    };
    if (!uf_) return notFound();
    std::string utf8 = name.ToUtf8();
    // The comparison is with the name as stored in the archive, not with the one SanitiseName
    // returns. The last argument is minizip's: 1 respects case, 2 ignores it.
    if (utf8.empty() || unzLocateFile(uf_, utf8.c_str(), ignoreCase ? 2 : 1) != UNZ_OK) {
        // The search leaves minizip at the first entry when it fails.
        unzGoToFirstFile(uf_);
        current_ = 0;
        return notFound();
    }
    unz64_file_pos pos{};
    if (unzGetFilePos64(uf_, &pos) != UNZ_OK) return notFound();
    // The search moved minizip, so current_ must follow before Get relies on it.
    current_ = static_cast<int>(pos.num_of_file);
    TUnzipEntry e;
    uint32_t r = Get(current_, e);
    if (r != kZipOk) {
        if (index) *index = -1;
        if (entry) *entry = TUnzipEntry{};
        return r;
    }
    if (index) *index = e.index;
    if (entry) *entry = e;
    return kZipOk;
}

// Prepares an entry for reading from its first byte. The caller has checked the index. reading_ is
// set only once minizip has the entry open; failures after that go through EndOpenEntry.
uint32_t TUnzip::OpenEntry(int index) {
    EndOpenEntry();
    if (!GoTo(index)) return kZipInflateFailed;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(uf_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        !ApplyZip64Sizes(uf_, info))
        return kZipInflateFailed;
    auto r = std::make_unique<TReading>();
    r->method = static_cast<int>(info.compression_method);
    r->encrypted = info.flag & 1;
    r->expectedCrc = static_cast<uint32_t>(info.crc);
    r->expectedSize = info.uncompressed_size;
    // Only stored and deflated entries can be read; others are still listed by Get.
    if (r->method != 0 && r->method != Z_DEFLATED) return kZipUnsupported;
    if (r->encrypted && !password_) return kZipBadPassword;
    // Raw: minizip hands out the stored bytes; decryption and inflation happen here.
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(uf_, &method, &level, 1) != UNZ_OK) return kZipCorrupt;
    reading_ = std::move(r);
    openIndex_ = index;
    TReading& rd = *reading_;
    if (rd.encrypted) {
        // The twelfth byte of the encryption header tells whether the password is the right one.
        uint8_t header[12];
        if (unzReadCurrentFile(uf_, header, sizeof header) != 12) {
            EndOpenEntry();
            return kZipInflateFailed;
        }
        // All twelve bytes must be decrypted, not just the last: they bring the keys to the state
        // in which the data itself was encrypted.
        rd.keys.Init(password_->c_str());
        uint8_t check = 0;
        for (uint8_t b : header) check = rd.keys.Decrypt(b);
        // With flag 8 the checksum was not yet known when the header was written, so the high byte
        // of the DOS time stands in. Otherwise it is the top byte of the checksum, 0xCB for
        // 0xCBF43926. One wrong password in about 256 passes here and is then caught while the
        // data is read.
        uint8_t expected = (info.flag & 8) ? static_cast<uint8_t>((info.dosDate >> 8) & 0xFF)
                                           : static_cast<uint8_t>(info.crc >> 24);
        if (check != expected) {
            EndOpenEntry();
            return kZipBadPassword;
        }
    }
    if (rd.method == Z_DEFLATED) {
        // Negative window bits tell zlib that the data is raw deflate, without a zlib header or
        // trailer.
        if (inflateInit2(&rd.zs, -MAX_WBITS) != Z_OK) {
            EndOpenEntry();
            return kZipInflateFailed;
        }
        rd.inflating = true;
    }
    return kZipOk;
}

// Reads the next raw piece, decrypted; 0 at the end of the entry's data, -1 on failure.
static int ReadRaw(void* uf, TZipCryptKeys* keys, uint8_t* buffer, unsigned size) {
    int n = unzReadCurrentFile(uf, buffer, size);
    // Each byte must pass through the keys exactly once and in order, or all that follows decrypts
    // wrongly.
    if (n > 0 && keys)
        for (int i = 0; i < n; ++i) buffer[i] = keys->Decrypt(buffer[i]);
    return n;
}

// Needs an open entry that has not ended. kZipMore means the buffer was filled completely and more
// is to come; kZipOk means this was the last piece. The number of bytes written is not returned,
// so the caller works it out from the entry's size.
uint32_t TUnzip::ReadEntry(void* buffer, uint32_t size) {
    TReading& rd = *reading_;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t got = 0;
    TZipCryptKeys* keys = rd.encrypted ? &rd.keys : nullptr;
    if (rd.method == 0) {
        // An entry of 100 bytes read with a buffer of 64 gives 64, then 36. An empty entry wants
        // nothing and ends at once.
        uint64_t left = rd.expectedSize - rd.delivered;
        uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(left, size));
        while (got < want) {
            int n = ReadRaw(uf_, keys, out + got, want - got);
            if (n <= 0) return kZipInflateFailed;  // shorter than its directory says
            got += static_cast<uint32_t>(n);
        }
        rd.ended = rd.delivered + got == rd.expectedSize;
    } else {
        // Inflates until the output is full or the stream ends; false when the data is damaged
        // or stops before its end.
        auto pump = [&]() {
            while (rd.zs.avail_out > 0 && !rd.ended) {
                // Input left over from the last call is used up first; refilling earlier would
                // overwrite it.
                if (rd.zs.avail_in == 0 && !rd.rawEnded) {
                    int n = ReadRaw(uf_, keys, rd.in.data(), static_cast<unsigned>(rd.in.size()));
                    if (n < 0) return false;
                    if (n == 0) rd.rawEnded = true;
                    rd.zs.next_in = rd.in.data();
                    rd.zs.avail_in = static_cast<uInt>(n);
                }
                int z = inflate(&rd.zs, Z_NO_FLUSH);
                if (z == Z_STREAM_END) {
                    rd.ended = true;
                } else if (z == Z_BUF_ERROR) {
                    // This result only means that no progress was possible. It is final when no
                    // raw bytes are left to add.
                    if (rd.rawEnded && rd.zs.avail_in == 0) return false;
                } else if (z != Z_OK) {
                    return false;
                }
            }
            return true;
        };
        rd.zs.next_out = out;
        rd.zs.avail_out = size;
        if (!pump()) return kZipInflateFailed;
        got = size - rd.zs.avail_out;
        // Without this step an entry of 100 bytes read into a buffer of 100 could return kZipMore
        // although nothing is left to deliver.
        if (!rd.ended && rd.delivered + got >= rd.expectedSize) {
            // The buffer filled with the last byte: let inflate reach the end of the stream. A
            // byte more than the directory says means the entry is not what was stored.
            uint8_t spare;
            rd.zs.next_out = &spare;
            rd.zs.avail_out = 1;
            if (!pump() || rd.zs.avail_out == 0) return kZipInflateFailed;
        }
    }
    // Covers the decrypted, uncompressed bytes, piece by piece, so the result does not depend on
    // the buffer size.
    rd.crc = UpdateCrc32(rd.crc, out, got);
    rd.delivered += got;
    if (!rd.ended) return kZipMore;
    // All data read: the checksum and the size tell whether it is the data that was stored.
    if (rd.crc != rd.expectedCrc || rd.delivered != rd.expectedSize) return kZipInflateFailed;
    return kZipOk;
}

// Continues the entry if it is the one already open, otherwise starts it afresh. Switching to
// another index gives up the progress in the first. A null buffer is accepted only with size 0.
uint32_t TUnzip::Unzip(int index, void* buffer, uint32_t size) {
    if (index < 0 || index >= entries_ || (!buffer && size)) return kZipBadArgs;
    if (openIndex_ != index) {
        uint32_t r = OpenEntry(index);
        if (r != kZipOk) return r;
    }
    // The finished entry stays open after its last piece. One further call writes nothing, returns
    // kZipOk and closes it; the call after that reads from the start again.
    if (reading_->ended) {
        // The calls before delivered the whole entry.
        EndOpenEntry();
        return kZipOk;
    }
    uint32_t r = ReadEntry(buffer, size);
    // Keys and stream are of no use after a failure, so the next call begins anew.
    if (r == kZipInflateFailed) EndOpenEntry();
    return r;
}

// Null when the archive cannot be opened. Otherwise the caller owns the handle and gives it back
// through CloseUnzipFile.
HZIP OpenUnzipFile(const UnicodeString& fileName, const char* password) {
    std::unique_ptr<TUnzip> z = TUnzip::Open(fileName, password);
    if (!z) return nullptr;
    return new TArchiveHandle{EArchiveKind::UnzipReader, std::move(z)};
}

uint32_t FindUnzipItem(HZIP handle, const UnicodeString& name, bool ignoreCase, int* index, TUnzipEntry* entry) {
    uint32_t error = kZipOk;
    TUnzip* z = ReaderOf(handle, error);
    if (!z) return error;
    return z->Find(name, ignoreCase, index, entry);
}

uint32_t UnzipItemToMemory(HZIP handle, int index, void* buffer, uint32_t size) {
    uint32_t error = kZipOk;
    TUnzip* z = ReaderOf(handle, error);
    if (!z) return error;
    return z->Unzip(index, buffer, size);
}

// A null handle or one of another kind is refused and not deleted. Deleting the handle ends the
// reader it holds, including an entry that is still half read.
uint32_t CloseUnzipFile(HZIP handle) {
    uint32_t error = kZipOk;
    if (!ReaderOf(handle, error)) return error;
    delete handle;
    return kZipOk;
}
