// TIniFile's update: the writes between BeginUpdate and EndUpdate reach the file in one rewrite,
// none when they change nothing, merged key by key with what others wrote meanwhile.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/vcl/IniFiles.h"
#include "platform/win/Kernel32.h"
#include "support/TempFolder.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each rewrite puts a new file in place (written beside it, renamed over it).
ino_t Inode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(IniUpdate, WritesReachTheFileOnceAtTheLastEnd) {
    testing_support::TempFolder tmp;
    std::ofstream(tmp / "s.ini", std::ios::binary) << "[A]\r\nx=1\r\n";
    const ino_t first = Inode(tmp / "s.ini");
    // Held open, the first file keeps its inode number: a later file cannot be given it again.
    std::ifstream holdFirst(tmp / "s.ini");
    TIniFile ini(u"C:\\s.ini");
    ini.BeginUpdate();
    ini.BeginUpdate();
    ini.WriteString(u"A", u"x", u"2");
    ini.WriteInteger(u"B", u"y", 7);
    ini.EndUpdate();
    EXPECT_EQ(ReadBytes(tmp / "s.ini"), "[A]\r\nx=1\r\n") << "nothing before the last EndUpdate";
    EXPECT_EQ(ini.ReadString(u"A", u"x", u""), u"2") << "reads in between see the writes";
    EXPECT_EQ(ini.KeyNames(u"B").size(), 1u);
    // Another writer meanwhile: its keys stay, the kept ones win where both wrote.
    WritePrivateProfileStringW(u"A", u"z", u"other", u"C:\\s.ini");
    WritePrivateProfileStringW(u"A", u"x", u"other", u"C:\\s.ini");
    ini.EndUpdate();
    EXPECT_EQ(ReadBytes(tmp / "s.ini"), "[A]\r\nx=2\r\nz=other\r\n[B]\r\ny=7\r\n");
    EXPECT_NE(Inode(tmp / "s.ini"), first);

    // The same values again: the file is left alone.
    const ino_t written = Inode(tmp / "s.ini");
    ini.BeginUpdate();
    ini.WriteString(u"A", u"x", u"2");
    ini.WriteBool(u"B", u"y", false);
    ini.WriteInteger(u"B", u"y", 7);
    ini.EndUpdate();
    EXPECT_EQ(Inode(tmp / "s.ini"), written);

    // Without an update every write goes to the file at once.
    ini.WriteString(u"A", u"x", u"3");
    EXPECT_EQ(ini.ReadString(u"A", u"x", u""), u"3");
    EXPECT_NE(ReadBytes(tmp / "s.ini").find("x=3"), std::string::npos);
}

TEST(IniUpdate, AFileThatCannotBeWrittenFailsAtTheEndAndAnAbandonedUpdateWritesNothing) {
    testing_support::TempFolder tmp;
    std::ofstream(tmp / "ro.ini", std::ios::binary) << "[A]\r\nx=1\r\n";
    ASSERT_TRUE(SetFileAttributesW(u"C:\\ro.ini", FILE_ATTRIBUTE_READONLY));
    TIniFile ro(u"C:\\ro.ini");
    ro.BeginUpdate();
    ro.WriteString(u"A", u"x", u"2");
    EXPECT_THROW(ro.EndUpdate(), EIniFileException);
    EXPECT_EQ(ReadBytes(tmp / "ro.ini"), "[A]\r\nx=1\r\n");

    TIniFile ini(u"C:\\new.ini");
    ini.BeginUpdate();
    ini.WriteString(u"A", u"x", u"1");
    ini.AbandonUpdate();
    ini.EndUpdate();
    EXPECT_FALSE(std::ifstream(tmp / "new.ini").good());
    // Erasing and deleting in an update of a missing file leaves no empty file behind.
    ini.BeginUpdate();
    ini.EraseSection(u"A");
    ini.DeleteKey(u"B", u"y");
    ini.EndUpdate();
    EXPECT_FALSE(std::ifstream(tmp / "new.ini").good());
}

}  // namespace
