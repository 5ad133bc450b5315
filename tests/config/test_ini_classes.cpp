// The Windows ini-file class, the ini front end with its back-ends, ID-keyed files, crypt strings
// and the older wrappers, on real files of drive C: in a temporary folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "baselib/config/BTL_CryptString.h"
#include "baselib/config/BTL_IDSIni.h"
#include "baselib/config/BTL_INI_WIN_IniFile.h"
#include "baselib/config/BTL_IniFileEx.h"
#include "baselib/config/BTL_IniFile_Old.h"
#include "baselib/config/WIN_IniFileA.h"
#include "baselib/config/WIN_IniFileOld.h"
#include "baselib/config/Win_inifilew.h"
#include "baselib/config/Win_inifilew2.h"
#include "baselib/config/Win_lasterror.h"
#include "baselib/strings/UTL_STR_String.h"
#include "baselib/values/BTL_StringPairs.h"
#include "baselib/values/Utl_CFlags.h"
#include "baselib/values/Utl_NumberVectors.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/International.h"
#include "platform/win/Kernel32.h"
#include "support/TempFolder.h"

namespace {

// Binary mode keeps CR LF pairs and zero bytes as they are on disk, so expectations can compare
// exact contents. A file that can't be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream is destroyed at the end of the statement, which closes the file before the
// class under test opens it. Existing content is replaced.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(CIniFileW, DefaultFolderAndFileNames) {
    WIN::CIniFileW::SetPath(u"C:\\Cfg\\");
    EXPECT_EQ(WIN::CIniFileW(u"S", u"a.ini").GetIniFileName(), u"C:\\Cfg\\a.ini");
    EXPECT_EQ(WIN::CIniFileW(u"S", u"D:\\x\\a.ini").GetIniFileName(), u"D:\\x\\a.ini");
    // Folder and name are joined without a separator: "D:\x" and "a.ini" give "D:\xa.ini". A
    // caller's folder therefore needs its own trailing backslash.
    EXPECT_EQ(WIN::CIniFileW(u"S", u"a.ini", u"D:\\x").GetIniFileName(), u"D:\\xa.ini");
    WIN::CIniFileW::SetPath(u"");
    EXPECT_EQ(WIN::CIniFileW(u"S", u"a.ini").GetIniFileName(), u"a.ini");
}

TEST(CIniFileW, TypedReads) {
    testing_support::TempFolder tmp;
    WriteBytes(tmp / "t.ini",
               "[S]\r\nb1=true\r\nb2=True\r\nb3=yes\r\nb4=1\r\nf1=+oo\r\nf2=-oo\r\nf3=+OO\r\nf4=abc\r\nf5=1e39\r\n"
               "f6=3.5abc\r\nf7=1,5\r\nc1=[a,b]\r\nc2=[\r\nc3=[a,b\r\ni=12a\r\ne=\r\n");
    WIN::CIniFileW ini(u"S", u"C:\\t.ini");
    const struct {
        const char16_t* key;
        bool expected;
    } bools[] = {{u"b1", true}, {u"b2", true}, {u"b3", false}, {u"b4", false}, {u"none", false}};
    // With false as the default, a true answer can come only from the text. "true" and "True"
    // count, "yes" and "1" do not.
    for (const auto& b : bools) EXPECT_EQ(ini.GetBool(b.key, false), b.expected) << UnicodeString(b.key);
    // The default 7 marks a rejected text. "+oo" and "-oo" give the limits of float, but "+OO" is
    // refused, and 1e39 lies beyond the range of about 3.4e38. A number at the start is enough:
    // "3.5abc" gives 3.5, and "1,5" stops at the comma and gives 1.
    const struct {
        const char16_t* key;
        float expected;
    } floats[] = {{u"f1", std::numeric_limits<float>::max()}, {u"f2", std::numeric_limits<float>::lowest()},
                  {u"f3", 7.f}, {u"f4", 7.f}, {u"f5", 7.f}, {u"f6", 3.5f}, {u"f7", 1.f}};
    for (const auto& f : floats) EXPECT_EQ(ini.GetFloat(f.key, 7.f), f.expected) << UnicodeString(f.key);
    EXPECT_EQ(ini.GetCommaText(u"c1", u""), u"a,b");
    EXPECT_EQ(ini.GetCommaText(u"c2", u""), u"[");
    EXPECT_EQ(ini.GetCommaText(u"c3", u""), u"[a,b");
    EXPECT_EQ(ini.GetInt64(u"i", 99), 99);
    UnicodeString v;
    // In these two cases the result tells whether v ended up with text, not whether the key
    // exists: the missing key yields true through its default, the existing empty one false.
    EXPECT_TRUE(ini.GetString(u"none", v, u"def"));
    EXPECT_EQ(v, u"def");
    EXPECT_FALSE(ini.GetString(u"e", v, u"def")) << "present but empty";
    EXPECT_EQ(v, u"");
    // With no section the platform lists the sections.
    WIN::CIniFileW whole(u"", u"C:\\t.ini");
    EXPECT_TRUE(whole.GetString(u"x", v));
    EXPECT_EQ(v, u"S");
}

TEST(CIniFileW, WritesInFixedForms) {
    testing_support::TempFolder tmp;
    WIN::CIniFileW ini(u"S", u"C:\\w.ini");
    // Booleans are written as upper-case TRUE, and floats with six significant digits, so 1234567
    // becomes 1.23457e+06 and cannot be read back exactly.
    ini.WriteBool(u"b", true);
    ini.WriteInt(u"i", -3);
    ini.WriteFloat(u"f1", 0.5f);
    ini.WriteFloat(u"f2", 1234567.f);
    ini.WriteFloat(u"f3", 0.00001f);
    ini.WriteEscSeqString(u"e", u"a\tb\\c\n");
    ini.WriteCommaText(u"c", u"x,y");
    ini.WriteUTF8String(u"u", u"\u00FC");
    EXPECT_EQ(ReadBytes(tmp / "w.ini"),
              "[S]\r\nb=TRUE\r\ni=-3\r\nf1=0.5\r\nf2=1.23457e+06\r\nf3=1e-05\r\ne=a\\tb\\\\c\\n\r\nc=[x,y]\r\nu=\xC3\xBC\r\n");
    EXPECT_EQ(ini.GetEscSeqString(u"e", u""), u"a\tb\\c\n");
    ini.WriteSTDString(u"std", UTL::CString("gr\xFC\xDF"));
    EXPECT_EQ(ini.GetUnicodeString(u"std", u""), u"gr\u00FC\u00DF");
    EXPECT_EQ(static_cast<const std::string&>(ini.GetSTDString("std", "")), "gr\xFC\xDF");
    ini.DeleteKey(u"std");
    EXPECT_EQ(ini.GetUTF8String(u"u", u""), u"\u00FC");
    EXPECT_TRUE(ini.DeleteKey(u"b"));
    EXPECT_EQ(ini.GetInt(u"b", 5), 5);
    EXPECT_EQ(ini.PrepareWrite(), 0) << "a writable file";
    WIN::CIniFileW missing(u"S", u"C:\\missing.ini");
    EXPECT_EQ(missing.PrepareWrite(), static_cast<int>(ERROR_FILE_NOT_FOUND));
    // A refused write raises the platform's error.
    SetFileAttributesW(u"C:\\w.ini", FILE_ATTRIBUTE_READONLY);
    EXPECT_THROW(ini.WriteString(u"k", u"v"), WIN::XLastError);
    // PrepareWrite clears the read-only attribute: nothing else does so between the refused write
    // and the one that succeeds. It has to come before the write.
    EXPECT_EQ(ini.PrepareWrite(), 0);
    EXPECT_TRUE(ini.WriteString(u"k", u"v"));
}

TEST(CIniFileW, ProfileModeWorksOnWinIni) {
    testing_support::TempFolder tmp;
    // The platform keeps win.ini in the Windows folder, so that folder has to exist on the
    // temporary drive before the first write.
    CreateDirectoryW(u"C:\\Windows", nullptr);
    WIN::CIniFileW ini;
    ini.SetSection(u"Intl");
    ini.WriteString(u"sLanguage", u"DEU");
    EXPECT_EQ(ini.GetVclString(u"sLanguage"), u"DEU");
    EXPECT_EQ(ReadBytes(tmp / "Windows/win.ini"), "[Intl]\r\nsLanguage=DEU\r\n");
}

TEST(AIni, TypedValuesThroughTheFacade) {
    testing_support::TempFolder tmp;
    RegionalSettings german = DefaultRegionalSettings();
    // The test needs a decimal comma as the default: only then does "f=0.1" in the file show that
    // the number format ignores the locale. The assertion ends the test otherwise.
    ASSERT_EQ(german.decimalSeparator, u',');
    BTL::CWIN_IniFile ini(u"C:\\f.ini", u"S");
    // The brackets put around the value keep its outer blanks, which the platform would trim on
    // reading.
    ini.WriteStringEx(u"ex", u"  pad  ");
    ini.WriteCommaText(u"empty", u"");
    ini.WriteFloat(u"f", 0.1);
    ini.WriteEscSeqString(u"esc", u"line\nback\\slash");
    ini.WriteCryptString(u"crypt", u"geheim");
    bool flags[] = {true, false, true};
    ini.WriteBools(u"bools", flags, 3);
    // The length is given because the data starts with a zero byte. In the file the bytes 0 and 2
    // turn into \x01 followed by the byte plus 0x21: 0 gives "!" (0x21), 2 gives "#" (0x23), and
    // "A" stays as it is.
    ini.WriteData(u"data", std::string("\x00\x41\x02", 3));
    ini.WriteString("hex1", "ff");
    ini.WriteString("hex2", "zz");
    ini.WriteString("yes1", "YES");
    ini.WriteString("yes2", "No");
    ini.WriteString("yes3", "\" yes\"");  // quoted, so the blank survives the platform's trimming
    ini.WriteString("sql", "2024-03-01 12:30:45.250");
    ini.WriteString(u"300000012", u"twelve");
    // IDs become keys of nine digits filled with zeros, so ID 5 is looked up as 000000005. The
    // file holds a backslash and a "t", which ReadIDString turns into a tab.
    ini.WriteString(u"000000005", u"five\\tfive");
    ini.WriteString(u"fmt", u"%s has %d\\n");
    ini.WriteString(u"b3", u"[1,0,3]");

    std::string text = ReadBytes(tmp / "f.ini");
    EXPECT_NE(text.find("ex=[  pad  ]\r\n"), std::string::npos);
    EXPECT_NE(text.find("empty=[]\r\n"), std::string::npos);
    EXPECT_NE(text.find("f=0.1\r\n"), std::string::npos) << "a point, whatever the locale";
    EXPECT_NE(text.find("bools=[1,0,1]\r\n"), std::string::npos);
    EXPECT_NE(text.find(std::string("data=[\x01!A\x01#]\r\n")), std::string::npos);
    EXPECT_EQ(text.find("geheim"), std::string::npos) << "not readable at a glance";

    EXPECT_EQ(ini.ReadStringEx(u"ex", u""), u"  pad  ");
    EXPECT_EQ(ini.ReadCommaText(u"empty", u"x"), u"");
    EXPECT_DOUBLE_EQ(ini.ReadFloat(u"f", 0), 0.1);
    EXPECT_EQ(ini.ReadEscSeqString(u"esc", u""), u"line\nback\\slash");
    EXPECT_EQ(ini.ReadCryptString(u"crypt", u""), u"geheim");
    EXPECT_EQ(ini.ReadCryptString(u"nocrypt", u"dflt"), u"dflt");
    EXPECT_EQ(ini.ReadData(u"data", ""), std::string("\x00\x41\x02", 3));
    // A missing key gives 0 and leaves the default unused; the default 7 is returned for a text
    // that is no hex number, such as "zz".
    EXPECT_EQ(ini.ReadHex("none", 7), 0);
    EXPECT_EQ(ini.ReadHex("hex1", 7), 255);
    EXPECT_EQ(ini.ReadHex("hex2", 7), 7);
    // The words are compared without regard to case. For "No" the default is true, so the false
    // answer must come from the match; the blank in " yes" keeps it from counting as yes.
    EXPECT_TRUE(ini.ReadBool("yes1", "yes", "no", false));
    EXPECT_FALSE(ini.ReadBool("yes2", "yes", "no", true));
    EXPECT_FALSE(ini.ReadBool("yes3", "yes", "no", false));
    EXPECT_FALSE(ini.ReadBool("none", "yes", "no", false));
    TDateTime when = ini.ReadSqlDateTime("sql");
    uint16_t y, mo, d, h, mi, s, ms;
    when.DecodeDate(&y, &mo, &d);
    when.DecodeTime(&h, &mi, &s, &ms);
    EXPECT_EQ((y * 10000 + mo * 100 + d), 20240301);
    EXPECT_EQ((h * 10000000 + mi * 100000 + s * 1000 + ms), 123045250);
    EXPECT_EQ(double(ini.ReadSqlDateTime("none")), 0.0);
    EXPECT_EQ(ini.ReadIDString(300000012, u""), u"twelve");
    EXPECT_EQ(ini.ReadIDString(5, u""), u"five\tfive");
    // The stored text is the format, with its escapes decoded, so the arguments must match its
    // placeholders in type and order: a string for %s, an integer for %d.
    EXPECT_EQ(ini.ReadString_VA(u"fmt", u"Anna", 3), u"Anna has 3\n");
    UTL::CIntVector ints(u"3,-1,7");
    ini.WriteInts(u"ints", ints);
    UTL::CDoubleVector doubles(u"0.5,2");
    ini.WriteDoubles(u"doubles", doubles);
    EXPECT_NE(ReadBytes(tmp / "f.ini").find("ints=[3,-1,7]\r\ndoubles=[0.5,2]\r\n"), std::string::npos);
    UTL::CIntVector back;
    ini.ReadInts(u"ints", back);
    EXPECT_EQ(back.getCommaText(), u"3,-1,7");
    UTL::CDoubleVector dback;
    ini.ReadDoubles(u"doubles", dback);
    EXPECT_EQ(dback.getCount(), 2u);
    // The array starts uninitialised, so ReadBools has to fill all five. "[1,0,3]" supplies three,
    // with 3 counting as true, and the default true fills the last two.
    bool five[5];
    ini.ReadBools(u"b3", five, 5, true);
    EXPECT_TRUE(five[0] && !five[1] && five[2] && five[3] && five[4]);
}

TEST(AIniImp, DefaultsBuiltOnTheTextOperations) {
    testing_support::TempFolder tmp;
    WriteBytes(tmp / "d.ini", "[Empty]\r\n[S]\r\nw=true\r\nn2=2\r\nm=-1\r\nz=0\r\nc=\r\nf1=1,5\r\nf2=1.5\r\nlow=-oo\r\nA=1\r\n");
    BTL::CWIN_IniFile ini(u"C:\\d.ini", u"S");
    BTL::AIniImp* imp = ini.GetImp();
    EXPECT_FALSE(imp->SectionExists(u"Empty")) << "a section without keys counts as absent";
    EXPECT_TRUE(imp->SectionExists(u"S"));
    // "true" is not parsed here, so the answer follows the default both ways. As integers, 2 and
    // -1 are true and 0 is false.
    EXPECT_TRUE(imp->ReadBool(u"w", true) && !imp->ReadBool(u"w", false)) << "a word is no integer";
    EXPECT_TRUE(imp->ReadBool(u"n2", false));
    EXPECT_TRUE(imp->ReadBool(u"m", false));
    EXPECT_FALSE(imp->ReadBool(u"z", true));
    EXPECT_EQ(imp->ReadChar(u"c", 'x'), '\0');
    EXPECT_EQ(imp->ReadChar(u"none", 'x'), 'x');
    // Comma and point both work as the decimal sign here, whereas WIN::CIniFileW::GetFloat stops
    // at the comma and would give 1.
    EXPECT_DOUBLE_EQ(imp->ReadFloat(u"f1", 0), 1.5);
    EXPECT_DOUBLE_EQ(imp->ReadFloat(u"f2", 0), 1.5);
    EXPECT_EQ(imp->ReadFloat(u"low", 0), std::numeric_limits<double>::lowest());
    EXPECT_EQ(imp->ReadFloat(u"w", 4.5), 4.5);

    TStringList lines;
    lines.Add(u"a = b ");
    lines.Add(u"=x");
    lines.Add(u"noequals");
    ini.WriteSectionValues(u"T", &lines);
    EXPECT_EQ(ini.getSection(), u"S") << "the section is restored";
    EXPECT_NE(ReadBytes(tmp / "d.ini").find("[T]\r\na=b\r\n=x\r\n"), std::string::npos);
    TStringList missing;
    missing.Add(u"a=changed");
    missing.Add(u"new=1");
    // Section and key names are compared without case: "s" finds [S], and "a" finds the existing
    // A=1. Just "new" is added.
    ini.WriteMissingSectionValues(u"s", &missing);
    EXPECT_EQ(ini.ReadString(u"A", u""), u"1") << "a key present in another case stays";
    EXPECT_EQ(ini.ReadString(u"new", u""), u"1");

    const unsigned char bytes[] = {0xDE, 0xAD, 0x01};
    ini.WriteBinaryData(u"bin", bytes, 3);
    EXPECT_EQ(ini.ReadString(u"bin", u""), u"dead01");
    // A null buffer of size 0 asks for the length. With a buffer that is too small the bytes that
    // fit are copied and the full length 3 is still returned, so a caller can detect the cut by
    // comparing it with the buffer size.
    EXPECT_EQ(ini.ReadBinaryData(u"bin", nullptr, 0), 3);
    unsigned char two[2] = {0, 0};
    EXPECT_EQ(ini.ReadBinaryData(u"bin", two, 2), 3);
    EXPECT_EQ(two[1], 0xAD);
    ini.WriteBinaryData(u"bin", bytes, 0);
    EXPECT_EQ(ini.ReadString(u"bin", u"x"), u"");
}

TEST(AIni, FlagsAndStringPairs) {
    testing_support::TempFolder tmp;
    WriteBytes(tmp / "p.ini", "[S]\r\nbare=1,0,1,1\r\ntext=[0,x,2]\r\n[Old]\r\nstale=1\r\n");
    BTL::CWIN_IniFile ini(u"C:\\p.ini", u"S");
    UTL::CFlags flags(5);
    flags.setItem(1, true);
    flags.setItem(4, true);
    ini.WriteFlags(u"f", flags);
    EXPECT_NE(ReadBytes(tmp / "p.ini").find("f=[0,1,0,0,1]\r\n"), std::string::npos);
    const struct {
        const char16_t* key;
        const char16_t* commaText;
    } reads[] = {
        {u"f", u"0,1,0,0,1"},
        {u"bare", u"1,0,1,1"},    // brackets are optional on reading
        {u"text", u"0,0,1"},      // a text that is no number is false
        {u"absent", u""},         // no flags at all
    };
    for (const auto& r : reads) {
        // Three set flags go in, so a read that left the old content or count in place would show.
        // The stored text decides the new count: four flags for "bare", none for "absent".
        UTL::CFlags got(3, true);
        ini.ReadFlags(r.key, got);
        EXPECT_EQ(got.getCommaText(), r.commaText) << UnicodeString(r.key);
    }
    UTL::CFlags none;
    ini.WriteFlags(u"none", none);
    EXPECT_EQ(ini.ReadString(u"none", u"x"), u"[]");

    BTL::CStringPairs pairs;
    pairs.Add(u"b", u" two ");
    pairs.Add(u"a", u"one");
    ini.WriteSectionValues(u"New", pairs);
    EXPECT_EQ(ini.getSection(), u"S");
    BTL::CStringPairs back;
    back.Add(u"left", u"over");
    ini.ReadSectionValues(u"New", back);
    ASSERT_EQ(back.size(), 2u) << "cleared, then filled in file order";
    EXPECT_EQ(back[0], BTL::CStringPair(u"b", u"two"));
    EXPECT_EQ(back[1], BTL::CStringPair(u"a", u"one"));
    BTL::CStringPairs one;
    one.Add(u"only", u"1");
    ini.SetSectionValues(u"Old", one);
    ini.ReadSectionValues(u"Old", back);
    ASSERT_EQ(back.size(), 1u) << "the section is erased first";
    EXPECT_EQ(back[0], BTL::CStringPair(u"only", u"1"));
}

TEST(CWIN_IniFileImp, PlatformRules) {
    testing_support::TempFolder tmp;
    BTL::CWIN_IniFile none(u"C:\\none.ini", u"S");
    TStringList list;
    list.Add(u"stale");
    none.ReadSections(&list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(none.getUseUnicode());
    // The new file holds just the mark FF FE. The platform writes UTF-16 into an ini file that
    // starts with it and code-page text otherwise, so this has to come before the Greek letter is
    // stored. A second call finds the file and refuses.
    EXPECT_TRUE(none.CreateNewUnicodeIniFile());
    EXPECT_EQ(ReadBytes(tmp / "none.ini"), "\xFF\xFE");
    EXPECT_FALSE(none.CreateNewUnicodeIniFile());
    EXPECT_TRUE(none.getUseUnicode());
    none.WriteString(u"k", u"\u03A9");
    none.WriteString(u"e", u"");
    EXPECT_FALSE(none.KeyExists(u"S", u"e")) << "an empty value counts as missing";
    EXPECT_TRUE(none.SectionExists(u"S"));
    EXPECT_EQ(ReadBytes(tmp / "none.ini").substr(0, 4), std::string("\xFF\xFE[\0", 4));

    WriteBytes(tmp / "ansi.ini", "[S]\r\nk=1\r\n");
    BTL::CWIN_IniFile ansi(u"C:\\ansi.ini", u"S");
    EXPECT_FALSE(ansi.getUseUnicode());
    SetFileAttributesW(u"C:\\ansi.ini", FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(ansi.FileReadOnly());
    try {
        ansi.WriteString(u"k", u"2");
        FAIL() << "a read-only file must refuse";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message.Pos(u"C:\\ansi.ini"), 0) << e.Message;
    }
    ansi.Save();
    EXPECT_FALSE(ansi.FileReadOnly()) << "Save clears the attribute";
    ansi.WriteString(u"k", u"2");
    EXPECT_EQ(ansi.ReadInt(u"k", 0), 2);
}

TEST(AIni, CopiesBetweenFiles) {
    testing_support::TempFolder tmp;
    WriteBytes(tmp / "src.ini", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    WriteBytes(tmp / "dst.ini", "[A]\r\nx=0\r\nkeep=1\r\n[Z]\r\nz=9\r\n");
    BTL::CWIN_IniFile src(u"C:\\src.ini"), dst(u"C:\\dst.ini");
    // Neither object was given a section, as the copy walks through the sections of src itself. x
    // keeps 0 because the key exists; y is added with its section.
    dst.WriteMissingValues(src);
    EXPECT_EQ(ReadBytes(tmp / "dst.ini"), "[A]\r\nx=0\r\nkeep=1\r\n[Z]\r\nz=9\r\n[B]\r\ny=2\r\n");
    // SetValues makes dst match src: x changes to 1, and the key "keep" and section Z disappear
    // because src lacks them.
    dst.SetValues(src);
    EXPECT_EQ(ReadBytes(tmp / "dst.ini"), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
}

TEST(IDSIni, KeysAreNumberPictures) {
    testing_support::TempFolder tmp;
    WriteBytes(tmp / "lang.ini",
               "[IDS]\r\n000000005=five\r\n300030206=big\r\n-000000005=minus\r\n0005=short\r\n000000042=\r\n"
               "000000007=two\\nlines\r\n[Other]\r\n000000005=other five\r\n");
    BTL::CIDSIniFile ids;
    ids.Init(u"IDS", u"lang.ini", u"C:\\");
    EXPECT_EQ(ids.GetString(5), u"five");
    EXPECT_EQ(ids.GetString(300030206), u"big");
    EXPECT_EQ(ids.GetString(-5), u"minus");
    EXPECT_EQ(ids.GetString(7), u"two\nlines");
    EXPECT_EQ(ids.GetStringDef(42, u"dflt"), u"") << "present but empty";
    EXPECT_EQ(ids.GetStringDef(43, u"dflt"), u"dflt");
    BTL::AID_Strings& table = ids;
    EXPECT_EQ(table.GetStringDef(5, u"x"), u"five") << "through the string-table interface";
    ids.WriteIDString(8, u"back\\slash\ttab");
    EXPECT_EQ(ids.GetString(8), u"back\\slash\ttab");
    // The picture sets the number of digits: with "0000" the ID 5 becomes 0005. A null picture, as
    // used below, falls back to nine digits.
    BTL::CIDSIniFile shortKeys(u"C:\\lang.ini", u"IDS", "0000");
    EXPECT_EQ(shortKeys.GetString(5), u"short");
    shortKeys.SetDefaultKeyFormat();
    EXPECT_EQ(shortKeys.GetString(5), u"five");
    BTL::CIDSIniFile nullFormat(u"C:\\lang.ini", u"Other", static_cast<const char*>(nullptr));
    EXPECT_EQ(nullFormat.KeyOf(5), u"000000005");
    EXPECT_EQ(nullFormat.GetString(5), u"other five") << "only the current section";
    EXPECT_THROW(table.ThrowMessage(5, 0), Exception);
}

TEST(CryptStrings, ScrambleAndBack) {
    UnicodeString a = BTL::Encrypt(u"abc"), b = BTL::Encrypt(u"abc");
    EXPECT_NE(a, b) << "random padding";
    // The random padding changes the characters but not the length: three letters give 14.
    // Upper-case input decodes as well, and an empty text stays empty, without padding.
    EXPECT_EQ(a.Length(), 14);
    EXPECT_EQ(BTL::Decrypt(a), u"abc");
    EXPECT_EQ(BTL::Decrypt(b.UpperCase()), u"abc");
    EXPECT_EQ(BTL::Encrypt(u""), u"");
    EXPECT_EQ(BTL::Decrypt(u""), u"");
    UnicodeString umlauts = BTL::Encrypt(u"Gr\u00FC\u00DFe aus K\u00F6ln");
    EXPECT_EQ(BTL::Decrypt(umlauts), u"Gr\u00FC\u00DFe aus K\u00F6ln");
    // Too short for the padding: nothing comes back, and nothing is read out of bounds.
    const char16_t* shortTexts[] = {u"a", u"ab", u"abcd", u"abcdef", u"zz"};
    for (const char16_t* t : shortTexts) EXPECT_EQ(BTL::Decrypt(t), u"") << UnicodeString(t);
}

TEST(OlderWrappers, ReadActionsAndFileHelpers) {
    testing_support::TempFolder tmp;
    WriteBytes(tmp / "o.ini", "[X]\r\na=red\r\nb=\r\n[Y]\r\nc=3\r\n");
    std::vector<UnicodeString> seen;
    // The callback gets the key name and the reader itself. It captures seen by reference, so seen
    // is declared first and outlives the reader.
    BTL::CIniFile ini(u"X", u"C:\\o.ini", [&](const UnicodeString& name, BTL::CIniFile* self) {
        seen.push_back(name);
        EXPECT_EQ(self->GetSection(), u"X");
    });
    ini.ReadAll();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], u"a");
    EXPECT_EQ(seen[1], u"b");
    TStringList keys;
    keys.Add(u"first");
    ini.GetAllKeys(&keys);
    EXPECT_EQ(keys.CommaText(), u"first,a,b");

    std::vector<UnicodeString> sections;
    BTL::CSectionReader reader(u"C:\\o.ini", [&](const UnicodeString& s, const char16_t* file) {
        sections.push_back(s + u"@" + file);
    });
    reader.ReadAll();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[1], u"Y@C:\\o.ini");

    BTL::CIniFile2 two(u"X", u"C:\\o.ini");
    two.WriteFloat(u"f", 0.1);
    // The value passes through single precision, so 0.1 comes back as 0.1f widened to double,
    // about 0.10000000149, and comparing with plain 0.1 would fail.
    EXPECT_EQ(two.ReadFloat(u"f", 0), static_cast<double>(0.1f));

    TStringList values;
    BTL::ReadSectionValues(u"C:\\o.ini", u"X", &values);
    // The list takes the values without their names. The third is the f written just before
    // through two, so the count depends on that step.
    EXPECT_EQ(values.Count(), 3);
    EXPECT_EQ(values[0], u"red");
    EXPECT_EQ(values[1], u"");

    TStringList k3, v2;
    k3.CommaText(u"p,q,r");
    v2.CommaText(u"1,2");
    // Pairs are written one after another until r finds no value; the exception does not undo p
    // and q, which stay in the file.
    EXPECT_THROW(BTL::WriteSection(u"C:\\w.ini", u"S", &k3, &v2), Exception);
    EXPECT_EQ(ReadBytes(tmp / "w.ini"), "[S]\r\np=1\r\nq=2\r\n");

    WriteBytes(tmp / "t.ini", "[S]\r\nx=1\r\ny=2\r\n");
    WriteBytes(tmp / "s.ini", "[S]\r\ny=3\r\n");
    BTL::CopyIniFile(u"C:\\t.ini", u"C:\\s.ini");
    EXPECT_EQ(ReadBytes(tmp / "t.ini"), "[S]\r\nx=1\r\ny=3\r\n");

    BTL::CIniFile3 mem(u"C:\\o.ini");
    // Init moves the object from o.ini to t.ini. The values read are those left by the copy above,
    // so this step must follow it.
    mem.Init(u"C:\\t.ini");
    TStringList memValues;
    mem.Values().ReadValues(u"S", &memValues);
    EXPECT_EQ(memValues.CommaText(), u"1,3");
}

TEST(CIniFileEx, TheFacadeOnThePlatformIniFile) {
    testing_support::TempFolder tmp;
    BTL::CIniFileEx ini(u"C:\\p.ini", u"S");
    ini.WriteFloat(u"f", 2.5);
    EXPECT_NE(ReadBytes(tmp / "p.ini").find("f=2.5\r\n"), std::string::npos) << "a point under the German comma";
    EXPECT_DOUBLE_EQ(ini.ReadFloat(u"f", 0), 2.5);
    const unsigned char three[] = {1, 0xAB, 0xFF};
    ini.WriteBinaryData(u"bin", three, 3);
    EXPECT_EQ(ini.ReadString(u"bin", u""), u"01abff");
    EXPECT_EQ(ini.ReadBinaryData(u"bin"), std::string("\x01\xAB\xFF", 3));
    // The cast relies on CIniFileEx having a CIniFileImp as its back-end. It is unchecked, so with
    // another back-end the next call would be undefined.
    auto* imp = static_cast<BTL::CIniFileImp*>(ini.GetImp());
    TCustomIniFile* first = imp->GetIniFile();
    ini.setFile(u"C:\\p.ini");
    EXPECT_EQ(imp->GetIniFile(), first) << "the same name keeps the platform object";
    ini.setFile(u"C:\\q.ini");
    EXPECT_EQ(imp->GetIniFile()->FileName, u"C:\\q.ini");
    TStringList keys;
    keys.Add(u"stale");
    BTL::CIniFileEx p(u"C:\\p.ini");
    p.ReadKeys(u"S", &keys);
    EXPECT_EQ(keys.CommaText(), u"f,bin");
    EXPECT_THROW(BTL::CIniFileEx().ReadString(u"k", u""), Exception) << "no file yet";
}

}  // namespace

namespace {

TEST(IniFileTwins, DefaultFoldersAndAnswers) {
    // The two classes keep separate static folders, so both are set and both emptied again.
    // CIniFileOld puts its folder in front of a full path too, where CIniFileW leaves such a path
    // alone.
    WIN::CIniFileOld::SetPath(u"C:\\Cfg\\");
    WIN::CIniFileW::SetPath(u"C:\\Cfg\\");
    EXPECT_EQ(WIN::CIniFileOld(u"S", u"D:\\x\\a.ini").GetIniFileName(), u"C:\\Cfg\\D:\\x\\a.ini");
    EXPECT_EQ(WIN::CIniFileW(u"S", u"D:\\x\\a.ini").GetIniFileName(), u"D:\\x\\a.ini");
    WIN::CIniFileOld::SetPath(u"");
    WIN::CIniFileW::SetPath(u"");
    EXPECT_EQ(WIN::CIniFileOld(u"S", u"D:\\x\\a.ini").GetIniFileName(), u"D:\\x\\a.ini");

    testing_support::TempFolder tmp;
    WriteBytes(tmp / "t.ini", "[S]\r\nk=v\r\nb=True\r\n");
    WIN::CIniFileOld old(u"S", u"C:\\t.ini");
    char16_t wide[64];
    char narrow[64];
    EXPECT_TRUE(old.GetSections(wide, 64));
    EXPECT_TRUE(old.GetKeys(narrow, 64));
    // The platform's key list is separated by zero characters, so the buffer holds k, then b;
    // building a string from it stops after the first name.
    EXPECT_EQ(std::string(narrow), "k");
    WIN::CIniFileOld none(u"S", u"C:\\none.ini");
    EXPECT_FALSE(none.GetSections(wide, 64));

    WIN::CIniFileW2::SetPath(u"C:\\");
    WIN::CIniFileW2 two(u"S", u"t.ini");
    WIN::CIniFileW one(u"S", u"C:\\t.ini");
    EXPECT_EQ(two.ReadString(u"k", u"d"), one.GetVclString(u"k", u"d"));
    EXPECT_EQ(two.ReadString(u"x", u"d"), u"d");
    EXPECT_TRUE(two.ReadBool(u"b", false));
    EXPECT_EQ(two.ReadStringBuf(AnsiString("k"), narrow, 64, "d"), 1u);
    EXPECT_EQ(std::string(narrow), "v");
    EXPECT_EQ(two.ReadStringBuf(AnsiString("x"), narrow, 64, "dflt"), 4u);
    EXPECT_EQ(std::string(narrow), "dflt");
    WIN::CIniFileW2::SetPath(u"");

    WIN::CIniFileA ansi("S", "C:\\t.ini");
    EXPECT_EQ(ansi.GetVclString("k", "d"), AnsiString("v"));
    ansi.WriteUTF8String("u", AnsiString("gr\xFC\xDF"));
    EXPECT_EQ(ansi.GetUTF8String("u", u""), AnsiString("gr\xFC\xDF")) << "every character exists in the code page";
    // The two umlaut-range letters are stored as C3 BC C3 9F. Read in code page 1252 these are
    // four separate characters, the last byte, 9F, being U+0178.
    EXPECT_EQ(one.GetVclString(u"u"), u"gr\u00C3\u00BC\u00C3\u0178") << "the UTF-8 bytes seen as ANSI characters";
}

}  // namespace
