// Archives of the writer open with Info-ZIP unzip and python's zipfile; archives of Info-ZIP zip
// open with the reader.
#include <gtest/gtest.h>

#include "instrument/AWU_UnzipReader.h"
#include "instrument/AWU_ZipWriter.h"
#include "support/TempFolder.h"
#include "tests/datafiles/ZipTestSupport.h"

namespace {

using namespace datafiles_test;
using testing_support::TempFolder;

// Proves that the archives suit other zip programs, in both directions. One set of sources is
// packed by the project's writer and unpacked by unzip and by python, then compared byte for byte;
// in the last test the zip tool packs and the project's reader unpacks. Each test runs once
// without and once with a password, in a new temporary folder per run. The writer must have closed
// the archive before a tool is started on it.
struct Source {
    const char* file;
    const char16_t* entry;
    std::vector<uint8_t> bytes;
};

// The set covers the empty and the one-byte entry, text, random bytes, and names with folders. The
// file name is flat because it is written directly into the temporary folder, while the entry name
// uses backslashes.
std::vector<Source> Sources() {
    std::string xml = InstrumentXml(400000);
    return {
        {"backup.zr", u"backup.zr", std::vector<uint8_t>(xml.begin(), xml.end())},
        {"empty.txt", u"docs\\empty.txt", {}},
        {"one.bin", u"one.bin", {0x42}},
        {"random.bin", u"random.bin", RandomBytes(150000)},
        {"binary.dat", u"sub\\binary.dat", BinaryShaped(200000)},
        {"stored.zip", u"stored.zip", RandomBytes(5000, 9)},
    };
}

// Gives the name under which the tools see the entry: docs\empty.txt becomes docs/empty.txt. The
// cast keeps one byte per character, so entry names have to be ASCII.
std::string EntryName(const char16_t* entry) {
    std::string s;
    for (const char16_t* p = entry; *p; ++p) s += *p == u'\\' ? '/' : static_cast<char>(*p);
    return s;
}

void WriteArchive(const TempFolder& tmp, const std::vector<Source>& sources, const char* password) {
    HZIP z = AWU::CreateZipFile(Win(tmp / "out.zip"), password);
    ASSERT_NE(z, nullptr);
    for (const Source& s : sources) {
        WriteBytes(tmp / s.file, s.bytes);
        ASSERT_EQ(AWU::AddFileToZip(z, s.entry, Win(tmp / s.file)), 0u) << s.file;
    }
    ASSERT_EQ(AWU::CloseZipFile(z), 0u);
}

TEST(ZipInterop, InfoZipUnzipExtractsEveryEntry) {
    for (const char* password : {static_cast<const char*>(nullptr), "TuRoKa_SNELWARDI_Q"}) {
        TempFolder tmp;
        std::vector<Source> sources = Sources();
        WriteArchive(tmp, sources, password);
        std::string pw = password ? std::string("-P '") + password + "' " : "";
        // The / operator binds tighter than +, so tmp / "out.zip" forms the whole path before the
        // quotes are joined on. The -t option checks the entries against their checksums without
        // extracting them.
        ASSERT_EQ(Shell("unzip -tq " + pw + "'" + tmp / "out.zip" + "' > /dev/null"), 0);
        ASSERT_EQ(Shell("unzip -q " + pw + "-d '" + tmp / "x" + "' '" + tmp / "out.zip" + "'"), 0);
        for (const Source& s : sources) EXPECT_TRUE(ReadBytes(tmp / "x" + "/" + EntryName(s.entry)) == s.bytes) << s.file;
        if (password) {
            EXPECT_NE(Shell("unzip -tq -P wrong '" + tmp / "out.zip" + "' > /dev/null 2>&1"), 0);
        }
    }
}

TEST(ZipInterop, PythonZipfileReadsEveryEntry) {
    for (const char* password : {static_cast<const char*>(nullptr), "pass word"}) {
        TempFolder tmp;
        std::vector<Source> sources = Sources();
        WriteArchive(tmp, sources, password);
        std::string pwd = password ? std::string("z.setpassword(b'") + password + "')\n" : "";
        // testzip returns None when no checksum fails, otherwise the name of the first bad entry.
        // Slashes become underscores because the script creates no folders.
        WriteText(tmp / "check.py",
                  "import sys, zipfile\n"
                  "z = zipfile.ZipFile(sys.argv[1])\n" + pwd +
                      "assert z.testzip() is None\n"
                      "for i in z.infolist():\n"
                      "    open(sys.argv[2] + '/' + i.filename.replace('/', '_'), 'wb').write(z.read(i))\n");
        ASSERT_EQ(Shell("python3 '" + tmp / "check.py" + "' '" + tmp / "out.zip" + "' '" + tmp.path() + "'"), 0);
        for (const Source& s : sources) {
            std::string flat = EntryName(s.entry);
            // Must repeat the renaming of the script: docs/empty.txt is looked for as
            // docs_empty.txt.
            std::replace(flat.begin(), flat.end(), '/', '_');
            EXPECT_TRUE(ReadBytes(tmp / flat) == s.bytes) << s.file;
        }
    }
}

TEST(ZipInterop, ReaderOpensInfoZipArchives) {
    for (const char* password : {static_cast<const char*>(nullptr), "secret"}) {
        TempFolder tmp;
        std::string xml = InstrumentXml(120000);
        WriteText(tmp / "BACKUP.ZR", xml);
        WriteBytes(tmp / "r.bin", RandomBytes(70000));
        std::string pw = password ? std::string("-P ") + password + " " : "";
        // The password option ends with a space and is unquoted, so this password must not contain
        // characters special to the shell.
        ASSERT_EQ(Shell("cd '" + tmp.path() + "' && zip -q " + pw + "in.zip BACKUP.ZR r.bin"), 0);
        HZIP h = OpenUnzipFile(Win(tmp / "in.zip"), password);
        ASSERT_NE(h, nullptr);
        int index = -1;
        TUnzipEntry e;
        // The entry is stored in capitals, so this search succeeds only by ignoring case.
        ASSERT_EQ(FindUnzipItem(h, u"backup.zr", true, &index, &e), 0u);
        EXPECT_EQ(e.uncompressedSize, xml.size());
        std::vector<char> buf(e.uncompressedSize);
        ASSERT_EQ(UnzipItemToMemory(h, index, buf.data(), e.uncompressedSize), 0u);
        EXPECT_TRUE(std::string(buf.begin(), buf.end()) == xml);
        ASSERT_EQ(FindUnzipItem(h, u"r.bin", false, &index, &e), 0u);
        std::vector<uint8_t> bin(e.uncompressedSize);
        ASSERT_EQ(UnzipItemToMemory(h, index, bin.data(), e.uncompressedSize), 0u);
        // Relies on RandomBytes giving the same bytes for the same arguments on each call.
        EXPECT_TRUE(bin == RandomBytes(70000));
        EXPECT_EQ(CloseUnzipFile(h), 0u);
        if (password) {
            h = OpenUnzipFile(Win(tmp / "in.zip"), "not it");
            // One check byte: a wrong password passes it once in 256 times and the data fails instead.
            const uint32_t r = UnzipItemToMemory(h, 0, buf.data(), e.uncompressedSize);
            EXPECT_TRUE(r == AWU::kZipBadPassword || r == AWU::kZipInflateFailed) << r;
            CloseUnzipFile(h);
        }
    }
}

}  // namespace
