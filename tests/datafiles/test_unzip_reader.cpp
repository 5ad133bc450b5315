// The unzip reader: finding, names, attributes, times, reading in pieces, passwords, damage.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>

#include <random>
#include <utime.h>

#include "instrument/AWU_UnzipReader.h"
#include "instrument/AWU_ZipWriter.h"
#include "support/TempFolder.h"
#include "tests/datafiles/ZipTestSupport.h"

namespace {

using namespace datafiles_test;
using testing_support::TempFolder;

// Exercises the unzip reader through its handle functions: open an archive, find an entry by name,
// read it by index into memory, close the handle. Archives come from the project's own writer,
// from python or from the zip tool, depending on which names, modes, times or methods a test
// needs; some are then damaged byte by byte. A read answers kZipMore while data remains and 0 when
// the entry is finished, and the tests rely on the reader keeping its position between calls. Each
// test works in its own temporary folder.
uint64_t U64(const FILETIME& ft) { return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }
// FILETIME counts steps of 100 ns from 1601, and the added constant is 1970 on that scale. For
// example 1577930646 s becomes 15779306460000000 + 116444736000000000 = 132224042460000000.
uint64_t FromUnix(uint64_t s) { return s * 10000000ULL + 116444736000000000ULL; }

// An archive written with python's zipfile, which lets a test choose names, modes and times.
void PythonZip(const std::string& zipPath, const std::string& entriesPy) {
    std::string script = zipPath + ".py";
    // A given mode goes into the upper 16 bits of external_attr, and create_system = 3 marks the
    // entry as made on Unix, which is what gives those bits their meaning. The archive path is a
    // raw python string, so it must not contain a single quote.
    WriteText(script,
              "import zipfile\n"
              "z = zipfile.ZipFile(r'" + zipPath + "', 'w', zipfile.ZIP_DEFLATED)\n"
              "def add(name, data, mode=None, date=(2020, 1, 2, 3, 4, 6)):\n"
              "    i = zipfile.ZipInfo(name, date)\n"
              "    i.compress_type = zipfile.ZIP_DEFLATED\n"
              "    if mode is not None:\n"
              "        i.create_system = 3\n"
              "        i.external_attr = mode << 16\n"
              "    z.writestr(i, data)\n" +
                  entriesPy + "z.close()\n");
    ASSERT_EQ(Shell("python3 '" + script + "'"), 0);
}

// Returns an open reader that the caller must close. The archive stays in the folder as w.zip, so
// tests can reopen it with another password or damage its bytes. The checks here are EXPECT
// because ASSERT needs a function returning void.
HZIP WriteOne(const TempFolder& tmp, const std::string& content, const char* password, const char16_t* name = u"backup.zr") {
    WriteText(tmp / "src.txt", content);
    HZIP z = AWU::CreateZipFile(Win(tmp / "w.zip"), password);
    EXPECT_EQ(AWU::AddFileToZip(z, name, Win(tmp / "src.txt")), 0u);
    EXPECT_EQ(AWU::CloseZipFile(z), 0u);
    return OpenUnzipFile(Win(tmp / "w.zip"), password);
}

// In the expected names everything up to the last ".." step is gone, as are leading slashes and
// backslashes, while the remaining separators stay as stored. So a/../../b gives b, and a share
// path keeps its server name as a plain folder.
TEST(UnzipReader, NamesAreSanitised) {
    struct Case {
        const char16_t* stored;
        const char16_t* reported;
    } cases[] = {
        {u"C:\\..\\x/../y.txt", u"y.txt"},
        {u"/abs/name.txt", u"abs/name.txt"},
        {u"\\\\server\\share\\f", u"server\\share\\f"},
        {u"a/../../b", u"b"},
        {u"../../etc/passwd", u"etc/passwd"},
        {u"plain/sub/file.xml", u"plain/sub/file.xml"},
        {u"x\\..\\y", u"y"},
    };
    for (const Case& c : cases) EXPECT_EQ(TUnzip::SanitiseName(c.stored), UnicodeString(c.reported)) << UnicodeString(c.stored);
}

TEST(UnzipReader, FindsByNameWithOrWithoutCase) {
    TempFolder tmp;
    // The backslashes are escaped twice, for C++ and for python: four here are two in the script
    // and one in the stored name.
    PythonZip(tmp / "c.zip", "add('first.txt', b'1')\nadd('BACKUP.ZR', b'hello')\nadd('C:\\\\..\\\\x/../y.txt', b'y')\n");
    HZIP h = OpenUnzipFile(Win(tmp / "c.zip"), nullptr);
    ASSERT_NE(h, nullptr);
    // Starts at a value that is neither a hit nor -1, so the check below proves that a failed
    // search overwrites it.
    int index = 7;
    TUnzipEntry e;
    EXPECT_EQ(FindUnzipItem(h, u"backup.zr", false, &index, &e), AWU::kZipNotFound);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(e.index, -1);
    EXPECT_EQ(e.uncompressedSize, 0u);
    ASSERT_EQ(FindUnzipItem(h, u"backup.zr", true, &index, &e), 0u);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(e.name, u"BACKUP.ZR");
    EXPECT_EQ(e.uncompressedSize, 5u);
    char buf[16] = {};
    // The buffer is larger than the 5 bytes of the entry, so one call finishes it with 0. The
    // zeroed rest of the buffer ends the string for the comparison.
    EXPECT_EQ(UnzipItemToMemory(h, index, buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "hello");
    // The search takes the name as stored in the archive, while the entry reports the sanitised
    // one. Callers must not expect e.name to equal the name they searched for.
    ASSERT_EQ(FindUnzipItem(h, u"C:\\..\\x/../y.txt", false, &index, &e), 0u);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(e.name, u"y.txt");
    // An earlier entry after a later one: the reader goes back to the start.
    ASSERT_EQ(FindUnzipItem(h, u"first.txt", false, nullptr, &e), 0u);
    EXPECT_EQ(e.index, 0);
    // The archive has three entries, so valid indexes are 0 to 2.
    EXPECT_EQ(UnzipItemToMemory(h, 5, buf, sizeof buf), AWU::kZipBadArgs);
    EXPECT_EQ(UnzipItemToMemory(h, -1, buf, sizeof buf), AWU::kZipBadArgs);
    EXPECT_EQ(CloseUnzipFile(h), 0u);
}

TEST(UnzipReader, ReadsInPiecesAndContinues) {
    TempFolder tmp;
    std::string content;
    for (int i = 0; i < 100; ++i) content += static_cast<char>('a' + i % 26);
    HZIP h = WriteOne(tmp, content, nullptr);
    ASSERT_NE(h, nullptr);
    int index = -1;
    ASSERT_EQ(FindUnzipItem(h, u"backup.zr", false, &index, nullptr), 0u);
    char buf[40];
    std::string got;
    // kZipMore means the buffer was filled and data is left. The 100 bytes arrive as 40, 40 and
    // 20; the last call answers 0 without telling the length, so the caller has to work out the 20
    // from the entry size.
    EXPECT_EQ(UnzipItemToMemory(h, index, buf, 40), AWU::kZipMore);
    got.append(buf, 40);
    EXPECT_EQ(UnzipItemToMemory(h, index, buf, 40), AWU::kZipMore);
    got.append(buf, 40);
    EXPECT_EQ(UnzipItemToMemory(h, index, buf, 40), 0u);
    got.append(buf, 20);
    EXPECT_EQ(got, content);
    EXPECT_EQ(CloseUnzipFile(h), 0u);
}

TEST(UnzipReader, Zip64RecordsAndOtherMethods) {
    TempFolder tmp;
    std::string content;
    for (int i = 0; i < 1000; ++i) content += "line " + std::to_string(i) + "\n";
    WriteText(tmp / "backup.zr", content);
    // Changing into the folder first makes zip store the bare name backup.zr, which the searches
    // below ask for.
    const std::string in = "cd '" + tmp.path() + "' && ";
    // Info-ZIP writes zip64 records for a small entry when told to, and bzip2 (method 12) on demand.
    ASSERT_EQ(Shell(in + "zip -q -fz z64.zip backup.zr && zip -q -fz -0 z64s.zip backup.zr"), 0);
    ASSERT_EQ(Shell(in + "zip -q -Z bzip2 bz.zip backup.zr"), 0);
    for (const char* name : {"z64.zip", "z64s.zip"}) {
        HZIP h = OpenUnzipFile(Win(tmp / name), nullptr);
        ASSERT_NE(h, nullptr) << name;
        int index = -1;
        TUnzipEntry entry;
        ASSERT_EQ(FindUnzipItem(h, u"backup.zr", false, &index, &entry), 0u) << name;
        // Zip64 can move a size out of its 32-bit field into an extra field, so the reported size
        // is checked before the read depends on it.
        EXPECT_EQ(entry.uncompressedSize, content.size()) << name;
        std::vector<char> buf(content.size());
        EXPECT_EQ(UnzipItemToMemory(h, index, buf.data(), static_cast<uint32_t>(buf.size())), 0u) << name;
        EXPECT_TRUE(std::string(buf.begin(), buf.end()) == content) << name;
        EXPECT_EQ(CloseUnzipFile(h), 0u);
    }
    HZIP h = OpenUnzipFile(Win(tmp / "bz.zip"), nullptr);
    ASSERT_NE(h, nullptr);
    TUnzipEntry entry;
    int index = -1;
    ASSERT_EQ(FindUnzipItem(h, u"backup.zr", false, &index, &entry), 0u);
    // An entry with an unsupported method can still be found and described; the refusal comes with
    // the read.
    EXPECT_EQ(entry.method, 12);
    char buf[64];
    EXPECT_EQ(UnzipItemToMemory(h, index, buf, sizeof buf), AWU::kZipUnsupported) << "not reported as damage";
    EXPECT_EQ(CloseUnzipFile(h), 0u);
}

TEST(UnzipReader, PasswordIsChecked) {
    TempFolder tmp;
    std::string content = InstrumentXml(20000);
    HZIP h = WriteOne(tmp, content, "TheRightOne");
    ASSERT_NE(h, nullptr);
    int index = -1;
    TUnzipEntry e;
    ASSERT_EQ(FindUnzipItem(h, u"backup.zr", false, &index, &e), 0u);
    std::vector<char> buf(e.uncompressedSize + 1);
    EXPECT_EQ(UnzipItemToMemory(h, index, buf.data(), e.uncompressedSize), 0u);
    EXPECT_TRUE(std::string(buf.data(), e.uncompressedSize) == content);
    EXPECT_EQ(CloseUnzipFile(h), 0u);

    for (const char* wrong : {"TheWrongOne", "", static_cast<const char*>(nullptr)}) {
        h = OpenUnzipFile(Win(tmp / "w.zip"), wrong);
        // Opening succeeds even with a wrong or absent password, because the password is first
        // tested when an entry is read.
        ASSERT_NE(h, nullptr);
        // The header holds one check byte, so one wrong password in 256 passes it; the entry
        // then fails to decompress instead. Either way nothing of it is handed out as data.
        const uint32_t first = UnzipItemToMemory(h, 0, buf.data(), e.uncompressedSize);
        EXPECT_TRUE(first == AWU::kZipBadPassword || first == AWU::kZipInflateFailed) << first;
        // Nothing stays open: the next try with the same index fails the same way.
        EXPECT_EQ(UnzipItemToMemory(h, 0, buf.data(), e.uncompressedSize), first);
        EXPECT_EQ(CloseUnzipFile(h), 0u);
    }
}

TEST(UnzipReader, StoredEncryptedEntries) {
    TempFolder tmp;
    std::vector<uint8_t> data = RandomBytes(40000, 4);
    WriteBytes(tmp / "inner.zip", data);
    HZIP z = AWU::CreateZipFile(Win(tmp / "s.zip"), "pw");
    ASSERT_EQ(AWU::AddFileToZip(z, u"inner.zip", Win(tmp / "inner.zip")), 0u);
    ASSERT_EQ(AWU::CloseZipFile(z), 0u);
    HZIP h = OpenUnzipFile(Win(tmp / "s.zip"), "pw");
    ASSERT_NE(h, nullptr);
    TUnzipEntry e;
    ASSERT_EQ(FindUnzipItem(h, u"inner.zip", false, nullptr, &e), 0u);
    // Random bytes do not shrink, and the size shows the entry was stored as it is: 40000 bytes
    // plus the 12-byte header that zip encryption puts before the data.
    EXPECT_EQ(e.compressedSize, 40000u + 12u);
    std::vector<uint8_t> back(40000);
    EXPECT_EQ(UnzipItemToMemory(h, 0, back.data(), 30000), AWU::kZipMore);
    // The limit of 30000 is larger than the 10000 bytes left in both the entry and the vector. The
    // reader must stop at the end of the entry, or it would write past the vector.
    EXPECT_EQ(UnzipItemToMemory(h, 0, back.data() + 30000, 30000), 0u);
    EXPECT_TRUE(back == data);
    // The call after the end answers 0 without bytes and closes the entry; the next starts over.
    std::vector<uint8_t> again(40000);
    // This first call delivers nothing, so the vector is filled by the second one. Dropping either
    // call breaks the comparison.
    EXPECT_EQ(UnzipItemToMemory(h, 0, again.data(), 40000), 0u);
    EXPECT_EQ(UnzipItemToMemory(h, 0, again.data(), 40000), 0u);
    EXPECT_TRUE(again == data);
    EXPECT_EQ(CloseUnzipFile(h), 0u);
}

TEST(UnzipReader, UnixModesGiveWindowsAttributes) {
    TempFolder tmp;
    // Without a write bit, as in 0444, the entry becomes read-only; 040755 carries the directory
    // type. The shift by 16 leaves the low DOS attribute bits at zero, so the flags expected below
    // cannot come from there.
    PythonZip(tmp / "m.zip", "add('rw.txt', b'a', 0o100644)\nadd('ro.txt', b'b', 0o100444)\nadd('dir/', b'', 0o40755)\n");
    HZIP h = OpenUnzipFile(Win(tmp / "m.zip"), nullptr);
    TUnzipEntry e;
    ASSERT_EQ(FindUnzipItem(h, u"rw.txt", false, nullptr, &e), 0u);
    EXPECT_EQ(e.attributes, FILE_ATTRIBUTE_ARCHIVE);
    ASSERT_EQ(FindUnzipItem(h, u"ro.txt", false, nullptr, &e), 0u);
    EXPECT_EQ(e.attributes, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    ASSERT_EQ(FindUnzipItem(h, u"dir/", false, nullptr, &e), 0u);
    EXPECT_EQ(e.attributes, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_DIRECTORY);
    CloseUnzipFile(h);
}

TEST(UnzipReader, TimesFromTheUnixBlockOrTheDosTime) {
    const char* oldTz = getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards oldTz
    // serves only to tell whether TZ was set at all.
    std::string saved = oldTz ? oldTz : "";
    // POSIX counts the offset westwards, so CET-1 is one hour ahead of UTC. A fixed zone makes the
    // DOS times independent of the machine, and both dates used here lie in winter time.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    TempFolder tmp;
    // No "UT" block: the DOS time is local time, so 03:04:06 in January is 02:04:06 UTC.
    PythonZip(tmp / "t.zip", "add('t.txt', b'x')\n");
    HZIP h = OpenUnzipFile(Win(tmp / "t.zip"), nullptr);
    TUnzipEntry e;
    ASSERT_EQ(FindUnzipItem(h, u"t.txt", false, nullptr, &e), 0u);
    uint64_t expected = FromUnix(1577930646);  // 2020-01-02 02:04:06 UTC
    // With one DOS time as the only source, the three times are equal.
    EXPECT_EQ(U64(e.modificationTime), expected);
    EXPECT_EQ(U64(e.accessTime), expected);
    EXPECT_EQ(U64(e.creationTime), expected);
    CloseUnzipFile(h);

    // Written and read back: the odd second survives through the "UT" block.
    WriteText(tmp / "src.txt", "timed");
    struct utimbuf u{1709646359, 1709646359};
    utime((tmp / "src.txt").c_str(), &u);
    HZIP z = AWU::CreateZipFile(Win(tmp / "w.zip"), nullptr);
    ASSERT_EQ(AWU::AddFileToZip(z, u"src.txt", Win(tmp / "src.txt")), 0u);
    ASSERT_EQ(AWU::CloseZipFile(z), 0u);
    h = OpenUnzipFile(Win(tmp / "w.zip"), nullptr);
    ASSERT_EQ(FindUnzipItem(h, u"src.txt", false, nullptr, &e), 0u);
    EXPECT_EQ(U64(e.modificationTime), FromUnix(1709646359));
    EXPECT_EQ(U64(e.accessTime), FromUnix(1709646359));
    CloseUnzipFile(h);
    // And the DOS time alone agrees with it to the two seconds the format holds.
    std::vector<uint8_t> b = ReadBytes(tmp / "w.zip");
    // Offset 10 of the local header holds the time: 5 bits hours, 6 bits minutes, 5 bits of
    // seconds halved. 14:45:59 is stored as 14, 45 and 29, and 29 * 2 gives 58.
    uint16_t time = Le16(b, 10);
    EXPECT_EQ(time >> 11, 14);  // 13:45 UTC is 14:45 in Central European time
    EXPECT_EQ((time >> 5) & 0x3F, 45);
    EXPECT_EQ((time & 0x1F) * 2, 58);
    // An unset TZ is restored by removing it, because an empty TZ means UTC rather than the
    // system's zone.
    if (oldTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(UnzipReader, ResultCodesAndWrongKinds) {
    TempFolder tmp;
    EXPECT_EQ(OpenUnzipFile(Win(tmp / "missing.zip"), nullptr), nullptr);
    WriteText(tmp / "not.zip", "this is not an archive at all, just some text");
    EXPECT_EQ(OpenUnzipFile(Win(tmp / "not.zip"), nullptr), nullptr);
    EXPECT_EQ(FindUnzipItem(nullptr, u"x", false, nullptr, nullptr), AWU::kZipBadArgs);
    EXPECT_EQ(UnzipItemToMemory(nullptr, 0, nullptr, 0), AWU::kZipBadArgs);
    EXPECT_EQ(CloseUnzipFile(nullptr), AWU::kZipBadArgs);

    WriteText(tmp / "f.txt", "f");
    HZIP writer = AWU::CreateZipFile(Win(tmp / "x.zip"), nullptr);
    ASSERT_EQ(AWU::AddFileToZip(writer, u"f.txt", Win(tmp / "f.txt")), 0u);
    char buf[4];
    // Reader and writer share the handle type HZIP, so the functions have to tell the kinds apart
    // at run time. A refused call must leave the handle usable, which the successful CloseZipFile
    // below confirms.
    EXPECT_EQ(FindUnzipItem(writer, u"x", false, nullptr, nullptr), AWU::kZipWrongKind);
    EXPECT_EQ(UnzipItemToMemory(writer, 0, buf, 4), AWU::kZipWrongKind);
    EXPECT_EQ(CloseUnzipFile(writer), AWU::kZipWrongKind);
    EXPECT_EQ(AWU::CloseZipFile(writer), 0u);  // still intact

    HZIP reader = OpenUnzipFile(Win(tmp / "x.zip"), nullptr);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(AWU::AddFileToZip(reader, u"a", Win(tmp / "x.zip")), AWU::kZipWrongKind);
    EXPECT_EQ(AWU::CloseZipFile(reader), AWU::kZipWrongKind);
    // The refused CloseZipFile did not release the reader, so it still has to be closed by its own
    // function.
    EXPECT_EQ(CloseUnzipFile(reader), 0u);
}

TEST(UnzipReader, AnArchiveWithoutEntries) {
    TempFolder tmp;
    HZIP z = AWU::CreateZipFile(Win(tmp / "none.zip"), nullptr);
    ASSERT_EQ(AWU::CloseZipFile(z), 0u);
    HZIP h = OpenUnzipFile(Win(tmp / "none.zip"), nullptr);
    ASSERT_NE(h, nullptr);
    // Set to a value other than -1 to show that a search in an empty archive resets it too.
    int index = 3;
    EXPECT_EQ(FindUnzipItem(h, u"backup.zr", true, &index, nullptr), AWU::kZipNotFound);
    EXPECT_EQ(index, -1);
    char buf[4];
    EXPECT_EQ(UnzipItemToMemory(h, 0, buf, 4), AWU::kZipBadArgs);
    EXPECT_EQ(CloseUnzipFile(h), 0u);
}

// Archives damaged at random places: the reader answers with codes, never with a crash, and
// what it calls success is the data that was stored.
TEST(UnzipReader, RandomDamageIsAnsweredSafely) {
    TempFolder tmp;
    std::string content = InstrumentXml(6000);
    for (const char* password : {static_cast<const char*>(nullptr), "pw"}) {
        HZIP h = WriteOne(tmp, content, password);
        ASSERT_NE(h, nullptr);
        CloseUnzipFile(h);
        const std::vector<uint8_t> good = ReadBytes(tmp / "w.zip");
        // Fixed seeds repeat the same damage on every run, so a round number in a failure message
        // can be reproduced.
        std::mt19937 rng(password ? 2 : 1);
        int succeeded = 0;
        for (int round = 0; round < 150; ++round) {
            std::vector<uint8_t> bad = good;
            // One to four bytes are overwritten per round. Every tenth round also cuts the file to
            // a random shorter length, possibly to nothing.
            int flips = 1 + static_cast<int>(rng() % 4);
            for (int f = 0; f < flips; ++f) bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
            if (round % 10 == 0) bad.resize(rng() % bad.size());
            WriteBytes(tmp / "bad.zip", bad);
            HZIP b = OpenUnzipFile(Win(tmp / "bad.zip"), password);
            // Refusing to open is an acceptable answer to damage, and so is a failed search below.
            if (!b) continue;
            int index = -1;
            TUnzipEntry e;
            if (FindUnzipItem(b, u"backup.zr", true, &index, &e) == 0) {
                std::vector<char> buf(content.size() + 64);
                std::string got;
                uint32_t r;
                int calls = 0;
                // Reads in pieces of 1000 bytes. The cap of 100 calls ends the loop if a damaged
                // size keeps the reader answering kZipMore; r is then not 0 and the round does not
                // count as a success.
                do {
                    r = UnzipItemToMemory(b, index, buf.data(), 1000);
                    if (r == AWU::kZipMore) got.append(buf.data(), 1000);
                } while (r == AWU::kZipMore && ++calls < 100);
                if (r == 0) {
                    // The tail is the entry size less what was collected. For an entry of 6000
                    // bytes, five calls answer kZipMore and the sixth 0, leaving 6000 - 5000 =
                    // 1000 bytes.
                    got.append(buf.data(), e.uncompressedSize - got.size());
                    EXPECT_TRUE(got == content) << "round " << round;
                    ++succeeded;
                }
            }
            // Closing must succeed even when the read stopped halfway or failed.
            EXPECT_EQ(CloseUnzipFile(b), 0u);
        }
        EXPECT_GT(succeeded, 0);  // damage in unused places leaves the entry readable
    }
}

TEST(UnzipReader, DamagedDataIsReportedNotReturned) {
    TempFolder tmp;
    std::string content = InstrumentXml(30000);
    HZIP h = WriteOne(tmp, content, nullptr, u"a.txt");
    ASSERT_NE(h, nullptr);
    CloseUnzipFile(h);
    std::vector<uint8_t> b = ReadBytes(tmp / "w.zip");
    // The data follows 30 fixed header bytes, the name and the extra field, whose lengths stand at
    // offsets 26 and 28. For a.txt that is 35 plus the extra length.
    size_t dataAt = 30 + Le16(b, 26) + Le16(b, 28);
    // XOR with a value other than zero is certain to change each of the 40 bytes.
    for (size_t i = dataAt + 100; i < dataAt + 140; ++i) b[i] ^= 0x5A;
    WriteBytes(tmp / "bad.zip", b);
    h = OpenUnzipFile(Win(tmp / "bad.zip"), nullptr);
    ASSERT_NE(h, nullptr);
    std::vector<char> buf(content.size());
    uint32_t r;
    do {
        r = UnzipItemToMemory(h, 0, buf.data(), static_cast<uint32_t>(buf.size()));
    } while (r == AWU::kZipMore);
    EXPECT_EQ(r, AWU::kZipInflateFailed);
    CloseUnzipFile(h);

    // A broken local header signature.
    b = ReadBytes(tmp / "w.zip");
    b[0] = 'X';
    WriteBytes(tmp / "badhdr.zip", b);
    h = OpenUnzipFile(Win(tmp / "badhdr.zip"), nullptr);
    ASSERT_NE(h, nullptr);
    // The archive still opens, as a broken local header comes to light when its entry is looked
    // up.
    EXPECT_EQ(FindUnzipItem(h, u"a.txt", false, nullptr, nullptr), AWU::kZipCorrupt);
    CloseUnzipFile(h);
}

}  // namespace
