// Any bytes as a zip archive: every entry's record read and the entry unpacked in small pieces
// under no password, the container password and a wrong one, then the bytes loaded as a .zrq
// container. Nothing may crash, leak, overflow or raise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzDriveC.h"
#include "instrument/AWU_UnzipReader.h"
#include "instrument/VARN_M_Container.h"

namespace {

void ReadEveryEntry(const std::u16string& file, const char* password) {
    std::unique_ptr<TUnzip> z = TUnzip::Open(UnicodeString(file), password);
    if (!z) return;
    TUnzipEntry entry;
    int index = -1;
    z->Find(VARN_M::kContainerEntryName, true, &index, &entry);
    for (int i = 0; i < z->EntryCount() && i < 64; ++i) {
        if (z->Get(i, entry) != AWU::kZipOk) continue;
        char piece[7];
        // Bounded, so an entry that inflates far costs time only up to a point.
        for (int n = 0; n < 4096 && z->Unzip(i, piece, sizeof piece) == AWU::kZipMore; ++n) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string file = fuzzing::WriteOnDriveC("in.zrq", data, size);
    ReadEveryEntry(file, nullptr);
    ReadEveryEntry(file, VARN_M::kDefaultContainerPassword);
    ReadEveryEntry(file, "wrong password");
    // The loader answers text or empty text and never raises; an input this size cannot hold
    // a larger text than deflate's best ratio allows.
    AnsiString text = VARN_M::ReadContainerFile(UnicodeString(file));
    if (static_cast<size_t>(text.Length()) > 1100 * size + 1024) std::abort();
    return 0;
}
