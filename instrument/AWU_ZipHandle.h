// The archive handle shared by the zip writer and the unzip reader, and their result codes.
#pragma once

#include <cstdint>
#include <memory>

namespace AWU {

// Result codes of the flat zip and unzip operations.
enum : uint32_t {
    kZipOk = 0,
    kZipNoFile = 0x200,          // a file cannot be created or opened, or is no zip archive
    kZipWriteFailed = 0x400,     // writing to the archive failed
    kZipNotFound = 0x500,        // no entry of that name
    kZipMore = 0x600,            // the buffer is full and data of the entry remains
    kZipCorrupt = 0x700,         // the entry's local header is damaged
    kZipReadFailed = 0x800,      // the entry's local extra field cannot be read
    kZipBadPassword = 0x1000,    // the password is wrong
    kZipBadArgs = 0x10000,       // null handle, empty name, index out of range
    kZipWrongKind = 0x80000,     // a writer's handle given to the reader, or the other way round
    kZipSizeChanged = 0x4000000,  // a stored, encrypted entry changed its size while being added
    kZipInflateFailed = 0x5000000,  // decompressing the entry failed
    kZipUnsupported = 0x6000000,    // the entry uses a compression method this reader lacks
};

enum class EArchiveKind : int { UnzipReader = 1, ZipWriter = 2 };

class TArchive {
public:
    virtual ~TArchive() = default;
};

// The handle: its kind and the owned writer or reader.
struct TArchiveHandle {
    EArchiveKind kind;
    std::unique_ptr<TArchive> object;
};

}  // namespace AWU

using HZIP = AWU::TArchiveHandle*;
