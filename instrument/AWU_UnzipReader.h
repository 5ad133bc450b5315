// Reading entries of zip archives, also ones protected with the traditional PKWARE encryption,
// on minizip and zlib's inflate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "instrument/AWU_ZipHandle.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/Kernel32.h"

// The directory record of one entry, in the platform's terms.
struct TUnzipEntry {
    int index = -1;
    UnicodeString name;  // sanitised, at most kMaxNameLength characters
    DWORD attributes = 0;
    FILETIME accessTime{};
    FILETIME creationTime{};
    FILETIME modificationTime{};
    // Sizes past 32 bits (zip64) read as 0xFFFFFFFF, so a size check never sees a small one.
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    int method = 0;  // 0 stored, 8 deflated; others are answered with kZipUnsupported

    static constexpr int kMaxNameLength = 260;
};

class TUnzip : public AWU::TArchive {
public:
    // Null when the file cannot be opened or is no zip archive.
    static std::unique_ptr<TUnzip> Open(const UnicodeString& fileName, const char* password);
    ~TUnzip() override;

    uint32_t Find(const UnicodeString& name, bool ignoreCase, int* index, TUnzipEntry* entry);
    uint32_t Get(int index, TUnzipEntry& entry);
    uint32_t Unzip(int index, void* buffer, uint32_t size);
    int EntryCount() const { return entries_; }

    // The name rules that keep a stored name inside the folder it is unpacked to.
    static UnicodeString SanitiseName(UnicodeString name);

private:
    TUnzip() = default;
    bool GoTo(int index);
    void EndOpenEntry();
    uint32_t OpenEntry(int index);

    struct TReading;
    uint32_t ReadEntry(void* buffer, uint32_t size);

    void* uf_ = nullptr;  // minizip handle
    int entries_ = 0;
    int current_ = 0;
    int openIndex_ = -1;
    std::unique_ptr<TReading> reading_;
    int cachedIndex_ = -1;
    TUnzipEntry cached_;
    std::unique_ptr<std::string> password_;
};

HZIP OpenUnzipFile(const UnicodeString& fileName, const char* password);
// Looks an entry up by name; either output may be null. 0, or kZipNotFound with index -1.
uint32_t FindUnzipItem(HZIP handle, const UnicodeString& name, bool ignoreCase, int* index, TUnzipEntry* entry);
// Decompresses the entry into the buffer; kZipMore while data remains (call again to go on).
uint32_t UnzipItemToMemory(HZIP handle, int index, void* buffer, uint32_t size);
uint32_t CloseUnzipFile(HZIP handle);
