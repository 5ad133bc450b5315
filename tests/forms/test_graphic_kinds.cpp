/*
 * Checks how the kind of a graphic is found from the first bytes of a stream or from a file name's
 * extension, and how a kind is turned back into an extension. The helpers build only as much of
 * each format as detection looks at, filled up with bytes that mean nothing. The stream tests also
 * hold detection to a rule its callers depend on: the position is the same afterwards, even when a
 * read fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "baselib/forms/BTL_GU_MetafileHeader.h"
#include "baselib/forms/BTL_GU_Utilities.h"
#include "platform/vcl/Exceptions.h"
#include "support/TempFolder.h"

namespace {

using BTL::EGraphicType;
using Bytes = std::vector<uint8_t>;

// The filler differs from zero, so padding cannot pass for the zero bytes some formats need. A
// head longer than size would be cut.
Bytes Padded(Bytes head, size_t size) {
    head.resize(size, 0xAA);
    return head;
}

// A placeable-metafile header with the right key and checksum, then a little of a metafile.
Bytes PlaceableWmf(bool goodChecksum) {
    Bytes b = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0x20, 0x03, 0x58, 0x02, 0x60, 0x00, 0, 0, 0, 0};
    uint16_t sum = 0;
    // XORs the ten little-endian words before the checksum. For these bytes the sum is 0x5609,
    // stored as 09 56; the wrong variant differs in the lowest bit, 0x5608.
    for (size_t i = 0; i < 20; i += 2) sum ^= static_cast<uint16_t>(b[i] | (b[i + 1] << 8));
    if (!goodChecksum) sum ^= 1;
    b.push_back(static_cast<uint8_t>(sum & 0xFF));
    b.push_back(static_cast<uint8_t>(sum >> 8));
    return Padded(b, 40);
}

Bytes Emf() {
    Bytes b(120, 0x11);
    b[0] = 1, b[1] = b[2] = b[3] = 0;
    // The text " EMF" has to stand at offset 40, far behind the first bytes, so this head must be
    // longer than the others.
    b[40] = ' ', b[41] = 'E', b[42] = 'M', b[43] = 'F';
    return b;
}

TEST(GraphicKinds, SmallFilesOfEachKindAreRecognisedByContent) {
    struct Case {
        const char* name;
        Bytes bytes;
        EGraphicType kind;
    };
    // The shortest cases mark the length limit: two bytes "BM" give no kind, a third byte is
    // enough.
    const Case cases[] = {
        {"a.bmp", Padded({'B', 'M'}, 60), EGraphicType::Bmp},
        {"a.jpg", Padded({0xFF, 0xD8, 0xFF, 0xE0}, 40), EGraphicType::Jpg},
        {"a.emf", Emf(), EGraphicType::Emf},
        {"a.wmf", PlaceableWmf(true), EGraphicType::Wmf},
        // A wrong checksum is no placeable header; its bytes 2..3 (0x9AC6) are no icon type either.
        {"b.wmf", PlaceableWmf(false), EGraphicType::None},
        {"a.ico", Padded({0, 0, 1, 0, 1, 0}, 30), EGraphicType::Ico},
        // The icon test does not look at the first word.
        {"odd.ico", Padded({0x12, 0x34, 0, 0}, 7), EGraphicType::Ico},
        {"a.png", Padded({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, 33), EGraphicType::Png},
        {"a.tif", Padded({'I', 'I', '*', 0, 8, 0}, 20), EGraphicType::Tif},
        {"b.tif", Padded({'M', 'M', 0, '*', 0, 8}, 20), EGraphicType::Tif},
        {"two.bmp", {'B', 'M'}, EGraphicType::None},
        {"three.bmp", {'B', 'M', 0}, EGraphicType::Bmp},
        {"text.txt", Padded({'G', 'I', 'F', '8'}, 5), EGraphicType::None},
    };
    testing_support::TempFolder folder;
    for (const auto& c : cases) {
        // The temporary stream closes at the end of the statement, so the bytes are complete
        // before TFileStream opens the file.
        std::ofstream(folder / c.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        TFileStream file(UnicodeString(u"C:\\") + UnicodeString(c.name), fmOpenRead | fmShareDenyNone);
        EXPECT_EQ(BTL::GetGraphicType(&file), c.kind) << c.name;
        EXPECT_EQ(file.Position(), 0) << c.name;
    }
    // The cast picks the stream overload; a bare nullptr would fit the overload for graphics as
    // well.
    EXPECT_EQ(BTL::GetGraphicType(static_cast<TStream*>(nullptr)), EGraphicType::None);
}

TEST(GraphicKinds, DetectionReadsFromThePositionAndPutsItBack) {
    TBytes bytes = {0, 0, 0, 'B', 'M', 1, 2, 3, 4, 5};
    TBytesStream stream(bytes);
    stream.Position(3);
    EXPECT_EQ(BTL::GetGraphicType(&stream), EGraphicType::Bmp);
    EXPECT_EQ(stream.Position(), 3);
    // Near the end a read comes short: the stream's read error, the position put back.
    stream.Position(9);
    // Only one of the ten bytes is left at position 9. This is an error, unlike the two-byte file
    // above, which merely has no kind.
    EXPECT_THROW(BTL::GetGraphicType(&stream), EReadError);
    EXPECT_EQ(stream.Position(), 9);
}

TEST(GraphicKinds, ByFileNameAndExtension) {
    struct Case {
        const char16_t* name;
        EGraphicType kind;
    };
    // Upper and lower case are treated alike, and the long forms JPEG and TIFF count like the
    // short ones. A missing or unlisted extension gives None.
    const Case cases[] = {
        {u"C:\\Bilder\\FOTO.JPEG", EGraphicType::Jpg}, {u"scan.TIFF", EGraphicType::Tif},
        {u"a.gif", EGraphicType::None},                {u"logo.Png", EGraphicType::Png},
        {u"x.wmf", EGraphicType::Wmf},                 {u"x.emf", EGraphicType::Emf},
        {u"noext", EGraphicType::None},                {u"i.ico", EGraphicType::Ico},
    };
    for (const auto& c : cases) EXPECT_EQ(BTL::GetGraphicType(UnicodeString(c.name)), c.kind) << UnicodeString(c.name);
    EXPECT_EQ(BTL::GraphicExtension(EGraphicType::Tif), u"tif");
    EXPECT_EQ(BTL::GraphicExtension(EGraphicType::None), u"");
    // A value outside the known kinds is answered like None, with an empty string.
    EXPECT_EQ(BTL::GraphicExtension(static_cast<EGraphicType>(9)), u"");
}

}  // namespace
