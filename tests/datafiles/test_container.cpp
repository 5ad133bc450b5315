// The .zrq container and the working files: names, round trips, standard tools, failures.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "instrument/AWU_ZipWriter.h"
#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/vcl/Exceptions.h"
#include "support/ForkedChild.h"
#include "support/TempFolder.h"
#include "tests/datafiles/ZipTestSupport.h"

namespace {

using namespace datafiles_test;
using testing_support::TempFolder;

// Checks the container by crossing independent tools: what the container code writes is read back
// by itself and by the system's unzip, and archives built with the lower-level zip writer are
// given to the container reader. Each test that touches files works in its own temporary folder,
// and Win converts its host paths for the code under test. Two kinds of failure are kept apart:
// plain files that cannot be created, written or opened raise exceptions, while archive trouble
// shows as false or empty text.
bool Exists(const std::string& hostPath) {
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0;
}

// What Info-ZIP unzip extracts from the container's entry, with the container password.
std::vector<uint8_t> UnzipEntry(const TempFolder& tmp, const std::string& zip) {
    std::string out = tmp / "extracted.bin";
    // The -p option sends only the entry's content to the output, so the redirected file holds
    // exactly its bytes. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
    EXPECT_EQ(Shell("unzip -p -P '" + std::string(VARN_M::kDefaultContainerPassword) + "' '" + zip +
                    "' backup.zr > '" + out + "'"),
              0);
    return ReadBytes(out);
}

TEST(WorkingFiles, NamesAreBuiltByConcatenation) {
    // The base folder has to end with a backslash, since none is added between it and the working
    // folder.
    EXPECT_EQ(VARN_M::WorkingFolderIn(u"C:\\Users\\u\\Temp\\"), u"C:\\Users\\u\\Temp\\KELDRIX_ZENTA\\");
    // The flag picks the name: true for import, false for export.
    EXPECT_EQ(VARN_M::TempDataFileNameIn(u"C:\\T\\", true), u"C:\\T\\KELDRIX_ZENTA\\KELDRIX_ZENTA_Temp_Import.zrq");
    EXPECT_EQ(VARN_M::TempDataFileNameIn(u"C:\\T\\", false), u"C:\\T\\KELDRIX_ZENTA\\KELDRIX_ZENTA_Temp_Export.zrq");
    EXPECT_EQ(VARN_M::WorkingFileNameIn(u"C:\\T\\", VARN_M::kContainerScratchFile), u"C:\\T\\KELDRIX_ZENTA\\Temp_File.zr");
}

// The declaration inside the text decides. With encoding="utf-8" the byte E4 is written as C3 A4;
// without it E4 80 goes out unchanged. Empty text is a success and leaves an empty file.
TEST(WorkingFiles, TextIsWrittenAsUtf8OnlyWhenItSaysSo) {
    TempFolder tmp;
    struct Case {
        const char* text;  // Windows-1252 bytes
        std::vector<uint8_t> written;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xE4</a>",
         {'<', '?', 'x', 'm', 'l', ' ', 'v', 'e', 'r', 's', 'i', 'o', 'n', '=', '"', '1', '.', '0', '"', ' ',
          'e', 'n', 'c', 'o', 'd', 'i', 'n', 'g', '=', '"', 'u', 't', 'f', '-', '8', '"', '?', '>', '<', 'a',
          '>', 0xC3, 0xA4, '<', '/', 'a', '>'}},
        {"<a enc=\"windows-1252\">\xE4\x80</a>", {'<', 'a', ' ', 'e', 'n', 'c', '=', '"', 'w', 'i', 'n', 'd', 'o', 'w',
                                                   's', '-', '1', '2', '5', '2', '"', '>', 0xE4, 0x80, '<', '/', 'a', '>'}},
        {"", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(VARN_M::WriteTextFile(c.text, Win(tmp / "t.txt")));
        EXPECT_TRUE(ReadBytes(tmp / "t.txt") == c.written) << c.text;
    }
    EXPECT_THROW(VARN_M::WriteTextFile("x", Win(tmp / "missing/t.txt")), EFCreateError);
    // Here the file can be created but not filled, hence EWriteError instead of the EFCreateError
    // above. Only that exception makes the lambda return true.
    EXPECT_EQ(testing_support::InChildWithFullDisk(0, [&] {
                  try {
                      VARN_M::WriteTextFile("x", Win(tmp / "full.txt"));
                  } catch (const EWriteError&) {
                      return true;
                  }
                  return false;
              }),
              0);
}

// Only a lower-case .orq or .xml at the very end is replaced. The same letters in a folder or
// inside the name stay, as do SET.XML, .xmlx and names without an extension.
TEST(Container, ArchiveNameChangesOnlyTheExtension) {
    struct Case {
        const char16_t* target;
        const char16_t* archive;
    } cases[] = {
        {u"C:\\Data\\set.orq", u"C:\\Data\\set.zrq"},
        {u"C:\\Data\\set.xml", u"C:\\Data\\set.zrq"},
        {u"C:\\Data\\set.zrq", u"C:\\Data\\set.zrq"},
        {u"C:\\xml\\orq.files\\my_xml_data.xml", u"C:\\xml\\orq.files\\my_xml_data.zrq"},
        {u"C:\\xml.orq\\name", u"C:\\xml.orq\\name"},
        {u"C:\\Data\\SET.XML", u"C:\\Data\\SET.XML"},
        {u"C:\\Data\\set.xmlx", u"C:\\Data\\set.xmlx"},
        {u"plain", u"plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(VARN_M::ContainerFileName(c.target), UnicodeString(c.archive));
}

TEST(Container, RoundTripAndStandardToolsSeeTheSameBytes) {
    TempFolder tmp;
    // The generated text is pure ASCII, so its UTF-8 form and the expected entry are the same
    // bytes; its size takes the round trip well beyond a few short lines.
    std::string body = InstrumentXml(300000);
    struct Case {
        UnicodeString text;
        std::vector<uint8_t> entry;
    } cases[] = {
        // Declares UTF-8: stored as UTF-8.
        {UnicodeString(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><n>Prüfung ÄÖÜ</n>"),
         [] {
             // The literal is split because a hex escape takes in every hex digit that follows,
             // and the f of "fung" would become part of \xBC.
             std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><n>Pr\xC3\xBC" "fung \xC3\x84\xC3\x96\xC3\x9C</n>";
             return std::vector<uint8_t>(s.begin(), s.end());
         }()},
        // Otherwise in the ANSI code page.
        {UnicodeString(u"<n>Prüfung</n>"),
         [] {
             std::string s = "<n>Pr\xFC" "fung</n>";
             return std::vector<uint8_t>(s.begin(), s.end());
         }()},
        {UnicodeString::FromUtf8(body), std::vector<uint8_t>(body.begin(), body.end())},
        {UnicodeString(), {}},
    };
    for (const Case& c : cases) {
        // The target is named set.xml, but the archive appears as set.zrq. The text passes through
        // the scratch file, which must be gone afterwards, and no set.xml may appear.
        ASSERT_TRUE(VARN_M::WriteContainerFileVia(c.text, Win(tmp / "set.xml"), Win(tmp / "Temp_File.zr")));
        EXPECT_FALSE(Exists(tmp / "Temp_File.zr"));
        EXPECT_FALSE(Exists(tmp / "set.xml"));
        ASSERT_TRUE(Exists(tmp / "set.zrq"));
        EXPECT_TRUE(UnzipEntry(tmp, tmp / "set.zrq") == c.entry);
        AnsiString back = VARN_M::ReadContainerFile(Win(tmp / "set.zrq"));
        EXPECT_TRUE(std::vector<uint8_t>(back.str().begin(), back.str().end()) == c.entry);
        // The spelling differs from the file on disk, so both the choice by extension and the file
        // lookup have to ignore case.
        EXPECT_TRUE(VARN_M::LoadDataFileText(Win(tmp / "set.Zrq")) == back);
    }
    // The single entry is protected: without the password the tools refuse it.
    EXPECT_NE(Shell("unzip -p -P wrong '" + tmp / "set.zrq" + "' > /dev/null 2>&1"), 0);
    EXPECT_EQ(Shell("unzip -Z1 '" + tmp / "set.zrq" + "' > '" + tmp / "list.txt" + "'"), 0);
    // Ten characters are the nine of "backup.zr" and its line end. The vector is a temporary, but
    // it lives until the end of this statement, so its data can still be copied.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ReadBytes(tmp / "list.txt").data()), 10), "backup.zr\n");
}

TEST(Container, ReadingGivesEmptyTextForWhatIsNoUsableContainer) {
    TempFolder tmp;
    WriteText(tmp / "a.txt", "content");
    // A container made with another password.
    HZIP z = AWU::CreateZipFile(Win(tmp / "other.zrq"), "not the container password");
    // The entry name is the right one here, so the password alone makes this container unusable.
    // The zip functions return 0 on success.
    ASSERT_EQ(AWU::AddFileToZip(z, u"backup.zr", Win(tmp / "a.txt")), 0u);
    ASSERT_EQ(AWU::CloseZipFile(z), 0u);
    // An archive without the entry.
    z = AWU::CreateZipFile(Win(tmp / "noentry.zrq"), VARN_M::kDefaultContainerPassword);
    // The reverse case: right password, wrong entry name.
    ASSERT_EQ(AWU::AddFileToZip(z, u"something.else", Win(tmp / "a.txt")), 0u);
    ASSERT_EQ(AWU::CloseZipFile(z), 0u);
    WriteText(tmp / "garbage.zrq", "PK but not really a zip archive");

    // Wrong password, missing entry, damaged archive and missing file all look alike to the
    // caller: empty text and no exception.
    for (const char* name : {"other.zrq", "noentry.zrq", "garbage.zrq", "missing.zrq"})
        EXPECT_TRUE(VARN_M::ReadContainerFile(Win(tmp / name)).IsEmpty()) << name;

    // A plain archive with the entry in upper case and a zero byte in it is read up to that byte.
    WriteBytes(tmp / "BACKUP.ZR", {'a', 'b', 0, 'c'});
    z = AWU::CreateZipFile(Win(tmp / "upper.zrq"), VARN_M::kDefaultContainerPassword);
    ASSERT_EQ(AWU::AddFileToZip(z, u"BACKUP.ZR", Win(tmp / "BACKUP.ZR")), 0u);
    ASSERT_EQ(AWU::CloseZipFile(z), 0u);
    EXPECT_EQ(VARN_M::ReadContainerFile(Win(tmp / "upper.zrq")), "ab");
}

// The extension, in either case, picks the way: .xml and .orq are read as they are, .zrq is
// unpacked, and other names give empty text whether or not the file exists.
TEST(Container, LoadingChoosesByTheFileName) {
    TempFolder tmp;
    std::string xml = "<?xml version=\"1.0\"?><r/>";
    WriteText(tmp / "plain.XML", xml);
    WriteText(tmp / "old.orq", "orq content");
    WriteText(tmp / "notes.txt", "never read");
    ASSERT_TRUE(VARN_M::WriteContainerFileVia(u"in a container", Win(tmp / "box.zrq"), Win(tmp / "scratch.zr")));
    EXPECT_EQ(VARN_M::LoadDataFileText(Win(tmp / "plain.XML")), AnsiString(xml));
    EXPECT_EQ(VARN_M::LoadDataFileText(Win(tmp / "old.orq")), "orq content");
    EXPECT_EQ(VARN_M::LoadDataFileText(Win(tmp / "box.ZRQ")), "in a container");
    EXPECT_TRUE(VARN_M::LoadDataFileText(Win(tmp / "notes.txt")).IsEmpty());
    EXPECT_TRUE(VARN_M::LoadDataFileText(Win(tmp / "absent.txt")).IsEmpty());
    EXPECT_TRUE(VARN_M::LoadDataFileText(u"").IsEmpty());
    EXPECT_TRUE(VARN_M::LoadDataFileText(Win(tmp / "absent.zrq")).IsEmpty());
    // A missing plain data file throws, whereas the missing container just above gives empty text;
    // callers have to handle both.
    EXPECT_THROW(VARN_M::LoadDataFileText(Win(tmp / "absent.xml")), EFOpenError);
    // Only the file's own name tells its type.
    ASSERT_EQ(mkdir((tmp / "kept.zrq").c_str(), 0777), 0);
    WriteText(tmp / "kept.zrq/data.xml", xml);
    EXPECT_EQ(VARN_M::LoadDataFileText(Win(tmp / "kept.zrq/data.xml")), AnsiString(xml));
    ASSERT_EQ(mkdir((tmp / "x.xml").c_str(), 0777), 0);
    WriteText(tmp / "x.xml/notes.txt", "never read");
    EXPECT_TRUE(VARN_M::LoadDataFileText(Win(tmp / "x.xml/notes.txt")).IsEmpty());
}

// The scratch file is made before the archive. If that first step fails, the exception passes
// through and no archive exists; if a later step fails, the result is false and the scratch file
// is still removed.
TEST(Container, FailuresLeaveNoScratchFile) {
    TempFolder tmp;
    // No scratch file can be made: the exception reaches the caller and no archive is made.
    EXPECT_THROW(VARN_M::WriteContainerFileVia(u"x", Win(tmp / "a.zrq"), Win(tmp / "nofolder/Temp_File.zr")),
                 EFCreateError);
    EXPECT_FALSE(Exists(tmp / "a.zrq"));
    // The archive cannot be made: false, and the scratch file is gone.
    EXPECT_FALSE(VARN_M::WriteContainerFileVia(u"x", Win(tmp / "nofolder/a.zrq"), Win(tmp / "Temp_File.zr")));
    EXPECT_FALSE(Exists(tmp / "Temp_File.zr"));
    // The archive cannot be written: false again.
    EXPECT_FALSE(VARN_M::WriteContainerFileVia(u"x", u"Z:\\dev\\full", Win(tmp / "Temp_File.zr")));
    EXPECT_FALSE(Exists(tmp / "Temp_File.zr"));
}

}  // namespace
