// Writing zip archives from files on disk: DEFLATE or stored entries, optionally protected with
// the traditional PKWARE encryption under one password.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "instrument/AWU_Deflate.h"
#include "instrument/AWU_ZipCrypt.h"
#include "instrument/AWU_ZipHandle.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

namespace AWU {

class TZip : public TArchive {
public:
    // Takes the open archive file; a null or empty password writes plain entries.
    TZip(HANDLE file, const char* password);
    ~TZip() override;

    uint32_t Add(const UnicodeString& nameInZip, const UnicodeString& sourceFile);
    // Writes the central directory and the end record and closes the file.
    uint32_t Close();

    // Entry names are kept below this many characters.
    static constexpr int kMaxNameLength = 260;

private:
    struct TEntry {
        uint16_t versionMadeBy = 2839;
        uint16_t versionNeeded = 20;
        uint16_t flags = 0;
        uint16_t localFlags = 0;
        uint16_t method = 0;
        uint16_t dosTime = 0;
        uint16_t dosDate = 0;
        uint32_t crc = 0;
        uint32_t compressedSize = 0;
        uint32_t uncompressedSize = 0;
        uint32_t externalAttributes = 0;
        uint32_t localHeaderOffset = 0;
        std::string name;  // UTF-8
        std::vector<uint8_t> centralExtra;
    };
    class TSourceReader;
    class TArchiveSink;

    bool Write(const void* data, size_t length);
    bool WriteLocalHeader(const TEntry& e, uint32_t crc, uint32_t compressedSize, uint32_t uncompressedSize,
                          const std::vector<uint8_t>& localExtra);
    bool Seek(uint64_t position);

    HANDLE file_;
    std::unique_ptr<std::string> password_;
    uint64_t outputOffset_ = 0;  // where the archive starts in the file
    uint64_t written_ = 0;
    bool closed_ = false;
    bool encrypting_ = false;
    TZipCryptKeys keys_;
    std::vector<uint8_t> scratch_;
    std::vector<std::unique_ptr<TEntry>> entries_;
    std::unique_ptr<TState> state_;
};

// Creates the archive (replacing a file of that name); null when it cannot be created.
HZIP CreateZipFile(const UnicodeString& fileName, const char* password);
uint32_t AddFileToZip(HZIP handle, const UnicodeString& nameInZip, const UnicodeString& sourceFile);
// Finishes the archive and frees the writer and the handle.
uint32_t CloseZipFile(HZIP handle);

}  // namespace AWU
