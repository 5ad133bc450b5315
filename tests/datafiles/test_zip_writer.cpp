// The zip writer's records, byte by byte, and its result codes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>
#include <utime.h>

#include "instrument/AWU_ZipWriter.h"
#include "support/ForkedChild.h"
#include "support/TempFolder.h"
#include "tests/datafiles/ZipTestSupport.h"

namespace {

using namespace datafiles_test;
using testing_support::TempFolder;

// Drives the zip writer through CreateZipFile, AddFileToZip and CloseZipFile on small source files
// in a temporary folder, then reads the closed archive back as raw bytes and compares fields at
// their offsets in the zip format. ReadLocal decodes a local header into a Local, while the
// central directory and the end record are read in place. Where the directory's position isn't
// already known, a test finds it through the 22-byte end record that closes the file. The other
// tests pin the result codes for bad arguments, a missing source and a full disk.
struct Local {
    // The order of the fields matters: ReadLocal fills the struct by position, in the order of the
    // record's bytes.
    uint16_t versionNeeded, flags, method, time, date;
    uint32_t crc, csize, usize;
    uint16_t nameLength, extraLength;
    std::string name;
    // Offset of the first data byte in the archive; for an encrypted entry that is the first of
    // its 12 encryption header bytes.
    size_t dataAt;
};

// A wrong signature is recorded as a failure and decoding goes on, because gtest's fatal
// assertions need a function returning void.
Local ReadLocal(const std::vector<uint8_t>& b, size_t at) {
    EXPECT_EQ(Le32(b, at), 0x04034B50u);
    Local l{Le16(b, at + 4), Le16(b, at + 6), Le16(b, at + 8), Le16(b, at + 10), Le16(b, at + 12),
            Le32(b, at + 14), Le32(b, at + 18), Le32(b, at + 22), Le16(b, at + 26), Le16(b, at + 28), "", 0};
    l.name.assign(b.begin() + static_cast<long>(at) + 30, b.begin() + static_cast<long>(at) + 30 + l.nameLength);
    // The fixed part takes 30 bytes. For "Sub/backup.ZR" at offset 0, 13 name bytes and 17 extra
    // bytes put the data at 60.
    l.dataAt = at + 30 + l.nameLength + l.extraLength;
    return l;
}

// Holds the process in UTC for its lifetime, so that a zip header's local wall-clock time can be
// compared with fixed numbers.
class TzUtc {
public:
    TzUtc() {
        const char* tz = getenv("TZ");
        // Copied at once, as the setenv below may invalidate the pointer that getenv returned.
        old_ = tz ? tz : "";
        // Tells an unset TZ from an empty one, so the destructor can restore either state exactly.
        had_ = tz != nullptr;
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the changed variable; the destructor needs the same call
        // after restoring it.
        tzset();
    }
    ~TzUtc() {
        if (had_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool had_;
};

void SetMTime(const std::string& path, time_t t) {
    struct utimbuf u{t, t};
    utime(path.c_str(), &u);
}

TEST(ZipWriter, PlainEntryHasFinalLocalHeaderAndNoDescriptor) {
    // Has to exist before the entry is added, since the header's time is expected to read
    // 13:45:59.
    TzUtc utc;
    TempFolder tmp;
    std::string text = InstrumentXml(50000);
    WriteText(tmp / "data.txt", text);
    // 2024-03-05 13:45:59 UTC
    SetMTime(tmp / "data.txt", 1709646359);
    HZIP z = AWU::CreateZipFile(Win(tmp / "a.zip"), nullptr);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(AWU::AddFileToZip(z, u"Sub\\backup.ZR", Win(tmp / "data.txt")), 0u);
    ASSERT_EQ(AWU::CloseZipFile(z), 0u);

    std::vector<uint8_t> b = ReadBytes(tmp / "a.zip");
    Local l = ReadLocal(b, 0);
    EXPECT_EQ(l.versionNeeded, 20);
    // Bit 1 is deflate's compression option. Bits 0 and 3 are clear, so there is no encryption and
    // no descriptor, and the local header itself must hold the final CRC and sizes.
    EXPECT_EQ(l.flags, 2);
    EXPECT_EQ(l.method, 8);
    EXPECT_EQ(l.name, "Sub/backup.ZR");
    // Four bytes of tag and length, one flag byte and three 4-byte times.
    EXPECT_EQ(l.extraLength, 17);
    // DOS time counts seconds in steps of two: 59 becomes 29, and the whole value is 28093.
    EXPECT_EQ(l.time, 13 * 2048 + 45 * 32 + 29);
    EXPECT_EQ(l.date, (2024 - 1980) * 512 + 3 * 32 + 5);
    EXPECT_EQ(l.crc, crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    EXPECT_EQ(l.usize, text.size());
    // The local extra: "UT", 13 bytes, flags 7, modification time first.
    size_t ex = 30 + l.nameLength;
    EXPECT_EQ(Le16(b, ex), 0x5455);
    EXPECT_EQ(Le16(b, ex + 2), 13);
    EXPECT_EQ(b[ex + 4], 7);
    EXPECT_EQ(Le32(b, ex + 5), 1709646359u);
    // The data follows at once and inflates to the text; the central directory comes next.
    std::vector<uint8_t> data(b.begin() + static_cast<long>(l.dataAt),
                              b.begin() + static_cast<long>(l.dataAt + l.csize));
    std::vector<uint8_t> back;
    ASSERT_TRUE(ZlibInflate(data, back));
    EXPECT_TRUE(std::string(back.begin(), back.end()) == text);
    size_t central = l.dataAt + l.csize;
    ASSERT_EQ(Le32(b, central), 0x02014B50u);
    EXPECT_EQ(Le16(b, central + 4), 2839);
    EXPECT_EQ(Le16(b, central + 8), 2);
    EXPECT_EQ(Le32(b, central + 16), l.crc);
    // The central copy has the same flag byte 7 but carries only the modification time: 4 + 1 + 4
    // bytes.
    EXPECT_EQ(Le16(b, central + 30), 9);
    EXPECT_EQ(Le16(b, central + 32), 0);
    EXPECT_EQ(Le32(b, central + 38) & 0xFFu, 0x20u);                 // archive
    EXPECT_EQ(Le32(b, central + 38) >> 16, 0x8000u | 0x100u | 0x80u);  // file, owner read and write
    EXPECT_EQ(Le32(b, central + 42), 0u);
    // The fixed part of a central header is 46 bytes, followed by the name and then the extra
    // field.
    size_t cextra = central + 46 + Le16(b, central + 28);
    EXPECT_EQ(Le16(b, cextra), 0x5455);
    EXPECT_EQ(Le16(b, cextra + 2), 5);
    EXPECT_EQ(b[cextra + 4], 7);
    EXPECT_EQ(Le32(b, cextra + 5), 1709646359u);
    size_t end = cextra + 9;
    // The end record must finish the file exactly; stopping here on a mismatch also keeps the
    // reads below inside the buffer.
    ASSERT_EQ(end + 22, b.size());
    EXPECT_EQ(Le32(b, end), 0x06054B50u);
    EXPECT_EQ(Le16(b, end + 8), 1);
    EXPECT_EQ(Le16(b, end + 10), 1);
    EXPECT_EQ(Le32(b, end + 12), end - central);
    EXPECT_EQ(Le32(b, end + 16), central);
    EXPECT_EQ(Le16(b, end + 20), 0);
}

TEST(ZipWriter, EncryptedEntryHasHeaderDescriptorAndFlags9) {
    TempFolder tmp;
    WriteText(tmp / "d.txt", std::string(5000, 'q'));
    HZIP z = AWU::CreateZipFile(Win(tmp / "e.zip"), "secret");
    ASSERT_EQ(AWU::AddFileToZip(z, u"backup.zr", Win(tmp / "d.txt")), 0u);
    ASSERT_EQ(AWU::CloseZipFile(z), 0u);
    std::vector<uint8_t> b = ReadBytes(tmp / "e.zip");
    Local l = ReadLocal(b, 0);
    // Bit 0 marks encryption and bit 3 a data descriptor: 1 + 8.
    EXPECT_EQ(l.flags, 9);
    EXPECT_EQ(l.crc, 0u);  // not rewritten
    EXPECT_EQ(l.csize, 0u);
    EXPECT_EQ(l.usize, 5000u);
    // Central header knows the sizes; the descriptor sits right before it.
    size_t end = b.size() - 22;
    size_t central = Le32(b, end + 16);
    uint32_t csize = Le32(b, central + 20);
    EXPECT_EQ(Le16(b, central + 8), 9);
    EXPECT_EQ(Le32(b, central + 24), 5000u);
    // The descriptor's 16 bytes are signature, CRC, compressed size and uncompressed size, 4 bytes
    // each.
    EXPECT_EQ(l.dataAt + csize + 16, central);
    size_t desc = l.dataAt + csize;
    EXPECT_EQ(Le32(b, desc), 0x08074B50u);
    EXPECT_EQ(Le32(b, desc + 4), Le32(b, central + 16));
    EXPECT_EQ(Le32(b, desc + 8), csize);
    EXPECT_EQ(Le32(b, desc + 12), 5000u);
    // The compressed size counts the 12 header bytes: decrypt and inflate the rest.
    AWU::TZipCryptKeys keys;
    keys.Init("secret");
    std::vector<uint8_t> plain;
    // The keys change with every byte, so decryption has to start at the first header byte and run
    // in order.
    for (size_t i = 0; i < csize; ++i) plain.push_back(keys.Decrypt(b[l.dataAt + i]));
    // The last header byte lets a reader check the password. With a descriptor it is the high byte
    // of the DOS time, as the CRC isn't in the local header: 13:45:59 is 0x6DBD and would give
    // 0x6D.
    EXPECT_EQ(plain[11], static_cast<uint8_t>(l.time >> 8));
    std::vector<uint8_t> data(plain.begin() + 12, plain.end()), back;
    ASSERT_TRUE(ZlibInflate(data, back));
    EXPECT_EQ(back.size(), 5000u);
}

TEST(ZipWriter, EncryptionHeadersDifferBetweenEntries) {
    TempFolder tmp;
    WriteText(tmp / "d.txt", "same");
    HZIP z = AWU::CreateZipFile(Win(tmp / "e.zip"), "pw");
    ASSERT_EQ(AWU::AddFileToZip(z, u"a.zr", Win(tmp / "d.txt")), 0u);
    ASSERT_EQ(AWU::AddFileToZip(z, u"b.zr", Win(tmp / "d.txt")), 0u);
    ASSERT_EQ(AWU::CloseZipFile(z), 0u);
    std::vector<uint8_t> b = ReadBytes(tmp / "e.zip");
    Local first = ReadLocal(b, 0);
    size_t end = b.size() - 22;
    size_t central = Le32(b, end + 16);
    // Steps over the first central header: fixed part, name and extra field. The field at offset
    // 42 of the next one then locates the second local header.
    size_t secondCentral = central + 46 + Le16(b, central + 28) + Le16(b, central + 30);
    Local second = ReadLocal(b, Le32(b, secondCentral + 42));
    // Source and password are the same, so the difference must come from the encryption header.
    // Only 11 of its 12 bytes are compared, because the last is the check byte.
    EXPECT_NE(std::vector<uint8_t>(b.begin() + static_cast<long>(first.dataAt), b.begin() + static_cast<long>(first.dataAt) + 11),
              std::vector<uint8_t>(b.begin() + static_cast<long>(second.dataAt), b.begin() + static_cast<long>(second.dataAt) + 11));
}

// The ending of the entry's name decides, not that of the source, which is s.bin throughout.
// Letter case doesn't matter, and only the last suffix counts, so a.zip.txt is compressed.
TEST(ZipWriter, SuffixChoosesStoredOrCompressed) {
    TempFolder tmp;
    WriteText(tmp / "s.bin", std::string(3000, 'z'));
    struct Case {
        const char16_t* name;
        const char* stored;
        uint16_t method;
    } cases[] = {
        {u"Folder\\inner.zip", "Folder/inner.zip", 0}, {u"x.GZ", "x.GZ", 0},   {u"y.tgz", "y.tgz", 0},
        {u"backup.zr", "backup.zr", 8},                {u"NAME.ZR", "NAME.ZR", 8}, {u"noext", "noext", 8},
        {u"a.Z", "a.Z", 0},                            {u"a.zip.txt", "a.zip.txt", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Every case reuses m.zip, so reading the entry at offset 0 relies on the previous archive
        // being replaced.
        HZIP z = AWU::CreateZipFile(Win(tmp / "m.zip"), nullptr);
        ASSERT_EQ(AWU::AddFileToZip(z, c.name, Win(tmp / "s.bin")), 0u);
        ASSERT_EQ(AWU::CloseZipFile(z), 0u);
        std::vector<uint8_t> b = ReadBytes(tmp / "m.zip");
        Local l = ReadLocal(b, 0);
        EXPECT_EQ(l.name, c.stored);
        EXPECT_EQ(l.method, c.method);
        EXPECT_EQ(l.flags, c.method == 8 ? 2 : 0);
        // A stored entry is as long as its source; a deflated length depends on zlib and is left
        // unchecked.
        if (c.method == 0) {
            EXPECT_EQ(l.csize, 3000u);
        }
    }
}

TEST(ZipWriter, EmptyArchiveAndEmptyEntry) {
    TempFolder tmp;
    // A password alone adds nothing to the file: without entries only the end record is written.
    HZIP z = AWU::CreateZipFile(Win(tmp / "none.zip"), "pw");
    ASSERT_EQ(AWU::CloseZipFile(z), 0u);
    std::vector<uint8_t> b = ReadBytes(tmp / "none.zip");
    ASSERT_EQ(b.size(), 22u);
    EXPECT_EQ(Le32(b, 0), 0x06054B50u);

    WriteText(tmp / "empty.txt", "");
    z = AWU::CreateZipFile(Win(tmp / "one.zip"), nullptr);
    ASSERT_EQ(AWU::AddFileToZip(z, u"empty.txt", Win(tmp / "empty.txt")), 0u);
    ASSERT_EQ(AWU::CloseZipFile(z), 0u);
    b = ReadBytes(tmp / "one.zip");
    Local l = ReadLocal(b, 0);
    EXPECT_EQ(l.usize, 0u);
    EXPECT_EQ(l.crc, 0u);
    // Three block header bits and a seven-bit end code make ten bits, hence two bytes.
    EXPECT_EQ(l.csize, 2u);  // the empty final block
}

TEST(ZipWriter, ResultCodes) {
    TempFolder tmp;
    WriteText(tmp / "f.txt", "x");
    EXPECT_EQ(AWU::AddFileToZip(nullptr, u"a", Win(tmp / "f.txt")), AWU::kZipBadArgs);
    EXPECT_EQ(AWU::CloseZipFile(nullptr), AWU::kZipBadArgs);
    EXPECT_EQ(AWU::CreateZipFile(Win(tmp / "no/such/folder/x.zip"), nullptr), nullptr);

    HZIP z = AWU::CreateZipFile(Win(tmp / "r.zip"), nullptr);
    EXPECT_EQ(AWU::AddFileToZip(z, u"", Win(tmp / "f.txt")), AWU::kZipBadArgs);
    EXPECT_EQ(AWU::AddFileToZip(z, UnicodeString(std::u16string(260, u'n')), Win(tmp / "f.txt")), AWU::kZipBadArgs);
    // A missing source leaves the archive usable for the next one.
    EXPECT_EQ(AWU::AddFileToZip(z, u"gone.txt", Win(tmp / "gone.txt")), AWU::kZipNoFile);
    EXPECT_EQ(AWU::AddFileToZip(z, u"f.txt", Win(tmp / "f.txt")), 0u);
    EXPECT_EQ(AWU::CloseZipFile(z), 0u);
    std::vector<uint8_t> b = ReadBytes(tmp / "r.zip");
    // The total entry count. Together with f.txt at offset 0 it shows that the refused calls left
    // no record behind.
    EXPECT_EQ(Le16(b, b.size() - 22 + 10), 1);
    EXPECT_EQ(ReadLocal(b, 0).name, "f.txt");
}

TEST(ZipWriter, WriteFailuresAreReported) {
    TempFolder tmp;
    WriteText(tmp / "f.txt", InstrumentXml(100000));
    // A full disk takes no byte: every write fails.
    for (const char* password : {static_cast<const char*>(nullptr), "pw"}) {
        EXPECT_EQ(testing_support::InChildWithFullDisk(0, [&] {
                      HZIP z = AWU::CreateZipFile(Win(tmp / "full.zip"), password);
                      // Creating the archive still succeeds on the full disk; the failure appears
                      // when the entry is added, and closing reports it again.
                      return z != nullptr && AWU::AddFileToZip(z, u"f.txt", Win(tmp / "f.txt")) == AWU::kZipWriteFailed &&
                             AWU::CloseZipFile(z) == AWU::kZipWriteFailed;
                  }),
                  0)
            << (password ? password : "no password");
    }
}

TEST(ZipWriter, ReadOnlySourceIsMarked) {
    TempFolder tmp;
    WriteText(tmp / "ro.txt", "read only");
    chmod((tmp / "ro.txt").c_str(), 0444);
    HZIP z = AWU::CreateZipFile(Win(tmp / "ro.zip"), nullptr);
    ASSERT_EQ(AWU::AddFileToZip(z, u"ro.txt", Win(tmp / "ro.txt")), 0u);
    ASSERT_EQ(AWU::CloseZipFile(z), 0u);
    chmod((tmp / "ro.txt").c_str(), 0644);
    std::vector<uint8_t> b = ReadBytes(tmp / "ro.zip");
    size_t central = Le32(b, b.size() - 22 + 16);
    uint32_t ext = Le32(b, central + 38);
    // Bit 0 of the low byte is the DOS read-only attribute.
    EXPECT_EQ(ext & 1u, 1u);
    // Only the owner's read bit remains; the writable source in the first test also had 0x80.
    EXPECT_EQ(ext >> 16, 0x8000u | 0x100u);
}

}  // namespace
