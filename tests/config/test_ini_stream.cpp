// The library's ini stream format on memory, string and file streams.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "baselib/config/BTL_IniStream.h"
#include "support/TempFolder.h"

namespace {

std::string Bytes(TStream& s) {
    std::string b(static_cast<size_t>(s.Size()), '\0');
    s.Position(0);
    s.Read(b.data(), s.Size());
    return b;
}

// Cutting the size to 0 first keeps a shorter text from leaving old bytes behind, and the final
// rewind lets the reader start at the beginning.
void Fill(TStream& s, const std::string& bytes) {
    s.Size(0);
    s.Position(0);
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    s.Position(0);
}

TEST(IniStream, FormatReadAndWritten) {
    TMemoryStream m;
    Fill(m,
         "Headline text\r\n\r\n[b]\r\n;comment\r\n  x = 1  \r\nq=\"  in quotes  \"\r\n\tignored=1\r\n\r\n[a]\r\nk=v\r\n"
         "A=upper\r\n[b]\r\nmore=2\r\n");
    // false puts off the reading until Load, so the callbacks can be set first; with true, as in
    // the next test, the constructor reads at once. m is declared before ini, which works on its
    // address, and so outlives it.
    BTL::CIniStream ini(&m, false);
    std::vector<std::string> events;
    ini.setOnReadHeadline([&](const AnsiString& h) { events.push_back("head:" + h.str()); });
    ini.setOnLoadKey([&](const AnsiString& k, const AnsiString& v, int) { events.push_back(k.str() + "=" + v.str()); });
    EXPECT_FALSE(ini.getOnLoadSection()) << "unset until given";
    EXPECT_TRUE(ini.getOnLoadKey());
    ini.setHeadline(u"?");  // a headline set before the load is read
    ini.Load();
    EXPECT_EQ(ini.getHeadline(), u"Headline text");
    ini.setSection(u"b");
    EXPECT_EQ(ini.ReadString(u"x", u""), u"1");
    EXPECT_EQ(ini.ReadString(u"q", u""), u"  in quotes  ");
    EXPECT_EQ(ini.ReadString(u"more", u""), u"2") << "a second header adds to the section";
    EXPECT_FALSE(ini.KeyExists(u"b", u"ignored"));
    EXPECT_EQ(ini.ReadString(u" x", u"d"), u"d") << "keys match exactly";
    ini.setSection(u"a");
    EXPECT_EQ(ini.ReadString(u"a", u"none"), u"none") << "case counts";
    // x, q and more from the two [b] parts plus k and A make five; the comment and the
    // tab-indented line do not count.
    EXPECT_EQ(ini.GetItemCount(), 5);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "head:Headline text");
    EXPECT_EQ(events[2], "q=\"  in quotes  \"") << "the callback sees the value before unquoting";

    ini.setSection(u"c");
    ini.WriteString(u"  z ", u"\u00FC");
    ini.setSection(u"empty");
    std::vector<std::string> saved;
    ini.setOnSaveSection([&](const AnsiString& name) { saved.push_back("[" + name.str() + "]"); });
    ini.setOnSaveKey([&](const AnsiString& k, const AnsiString&, int index) {
        saved.push_back(k.str() + "#" + std::to_string(index));
    });
    ini.Save();
    // Sections and keys come out sorted, with "A" before "k", and the index runs on across
    // sections. Section "empty" was selected but got no key, so it is missing.
    EXPECT_EQ(saved, (std::vector<std::string>{"[a]", "A#0", "k#1", "[b]", "more#2", "q#3", "x#4", "[c]", "z#5"}));
    ini.setOnSaveKey(nullptr);
    ini.setOnSaveSection(nullptr);
    EXPECT_EQ(Bytes(m),
              "Headline text\r\n\r\n[a]\r\nA=upper\r\nk=v\r\n\r\n[b]\r\nmore=2\r\nq=  in quotes  \r\nx=1\r\n\r\n"
              "[c]\r\nz=\xC3\xBC\r\n\r\n");
    ini.SaveAnsi();
    EXPECT_NE(Bytes(m).find("z=\xFC\r\n"), std::string::npos);
}

TEST(IniStream, EdgesOfTheFormat) {
    TMemoryStream m;
    Fill(m, "[s]\r\nnoequals\r\nk=v\r\n[]\r\ndropped=1\r\n");
    BTL::CIniStream ini(&m, true);
    EXPECT_EQ(ini.getHeadline(), u"");
    ini.setSection(u"s");
    EXPECT_EQ(ini.ReadString(u"noequals\r\nk", u""), u"v") << "a line without = takes the next into its key";
    TStringList sections;
    ini.ReadSections(&sections);
    EXPECT_EQ(sections.CommaText(), u"s");
    ini.WriteString(u"x", u"1");
    ini.Load();
    ini.WriteString(u"y", u"2");  // no current section after a load
    EXPECT_EQ(ini.ReadString(u"y", u"d"), u"d");
    // Load drops the current section, so it must be chosen again before its keys can be reached.
    ini.setSection(u"s");
    ini.EraseSection(u"s");
    // Erasing removes the keys but keeps the name, so the section is still found, and the write
    // further down works without choosing it anew.
    EXPECT_TRUE(ini.SectionExists(u"s"));
    ini.Save();
    EXPECT_EQ(Bytes(m), "") << "sections without keys are not written";
    ini.WriteString(u"again", u"1");
    EXPECT_EQ(ini.ReadString(u"again", u""), u"1");
}

TEST(IniStream, TextImage) {
    BTL::CIniStringStream ini(AnsiString(""));
    TStringList lines;
    lines.Text(u"junk\r\n[S=1]\r\nk = v \r\n;c=1\r\n[bad\r\nlost=1\r\n[T]\r\nt=1\r\n");
    ini.GetStreamImp()->SetStrings(&lines);
    TStringList out;
    ini.GetStreamImp()->GetStrings(&out);
    // Unlike a stream load, this route keeps the blanks around a value: "k = v " becomes "k= v ".
    // The comment, the junk line and the unclosed "[bad" with its key are dropped.
    EXPECT_EQ(out.Text(), u"[S=1]\r\nk= v \r\n\r\n[T]\r\nt=1\r\n\r\n");
}

TEST(IniStream, FilesStartAnewOrAreRead) {
    testing_support::TempFolder tmp;
    std::ofstream(tmp / "s.ini", std::ios::binary) << "[a]\r\nk=1\r\n";
    {
        // Given a name, the constructor starts with empty content even though the file exists;
        // setFile below reads it instead. The block ends the first object's life before the second
        // one opens the file.
        BTL::CIniStreamEx fresh(u"C:\\s.ini", u"a");
        EXPECT_EQ(fresh.ReadString(u"k", u"empty"), u"empty") << "made anew";
        fresh.WriteString(u"n", u"2");
        fresh.Save();
    }
    BTL::CIniStreamEx again;
    again.setFile(u"C:\\s.ini");
    again.setSection(u"a");
    EXPECT_EQ(again.ReadString(u"n", u""), u"2");
    EXPECT_TRUE(again.FileExists());
}

}  // namespace
