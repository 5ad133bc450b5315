// The private-profile rules, run against real files on drive C: of a temporary folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vcl/IniFiles.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Profile.h"
#include "support/TempFolder.h"

namespace {

// Binary mode lets the tests compare line ends and byte-order marks exactly. A file that cannot be
// opened gives an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Truncates and rewrites the same file instead of replacing it, which the tests of kept copies
// depend on. The file is closed when the statement ends.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Builds the result from the returned count, not up to the first zero, so the zeros between the
// names of a list survive. The '#' fill makes a count that is too large show up as a mismatch.
std::u16string Get(const char16_t* section, const char16_t* key, const char16_t* def, const char16_t* file,
                   DWORD size = 1024, DWORD* count = nullptr) {
    std::u16string buf(size, u'#');
    DWORD n = GetPrivateProfileStringW(section, key, def, buf.data(), size, file);
    if (count) *count = n;
    return std::u16string(buf.data(), n);
}

// Little-endian with its mark: U+03A9 becomes the bytes A9 03.
std::string Utf16File(const std::u16string& text) {
    std::string b = "\xFF\xFE";
    for (char16_t c : text) {
        b += static_cast<char>(c & 0xFF);
        b += static_cast<char>(c >> 8);
    }
    return b;
}

// A null section asks for the section names, and a null key for the key names of the section.
struct ReadCase {
    const char* what;
    const char* content;
    const char16_t* section;
    const char16_t* key;
    const char16_t* def;
    // For a list, each name is followed by a zero; the zero that ends the literal makes up the
    // closing pair.
    const char16_t* expected;
};

TEST(Profile, ReadRules) {
    const ReadCase cases[] = {
        {"plain value", "[S]\r\nk=v\r\n", u"S", u"k", u"d", u"v"},
        {"section ignores case", "[Sect]\r\nk=v\r\n", u"sECT", u"k", u"d", u"v"},
        {"key ignores case", "[S]\r\nKey=v\r\n", u"S", u"kEY", u"d", u"v"},
        {"blanks trimmed", "[ S ]\r\n  k \t=  v w  \r\n", u"S", u"k", u"d", u"v w"},
        {"double quotes removed once", "[S]\r\nk=\"\"a b\"\"\r\n", u"S", u"k", u"d", u"\"a b\""},
        {"single quotes removed", "[S]\r\nk=' x '\r\n", u"S", u"k", u"d", u" x "},
        {"unmatched quote kept", "[S]\r\nk=\"abc\r\n", u"S", u"k", u"d", u"\"abc"},
        {"missing key gives default", "[S]\r\nk=v\r\n", u"S", u"x", u"def", u"def"},
        {"default loses trailing blanks", "[S]\r\n", u"S", u"x", u"def  ", u"def"},
        {"null default is empty", "[S]\r\n", u"S", u"x", nullptr, u""},
        {"missing section gives default", "[S]\r\nk=v\r\n", u"T", u"k", u"d", u"d"},
        {"first of two keys", "[S]\r\nk=1\r\nk=2\r\n", u"S", u"k", u"d", u"1"},
        {"comment is no key", "[S]\r\n;k=1\r\n", u"S", u";k", u"d", u"d"},
        {"empty value", "[S]\r\nk=\r\n", u"S", u"k", u"d", u""},
        {"LF line ends", "[S]\nk=v\n[T]\nk=w\n", u"T", u"k", u"d", u"w"},
        {"latin-1 byte in ANSI file", "[S]\r\nk=gr\xFC\xDF\r\n", u"S", u"k", u"d", u"gr\u00FC\u00DF"},
        {"key list", "[S]\r\na=1\r\n;c\r\nB=2\r\n", u"S", nullptr, nullptr, u"a\0B\0"},
        {"section list", "x=1\r\n[A]\r\n[b]\r\nk=1\r\n", nullptr, nullptr, nullptr, u"A\0b\0"},
        {"line without = is no key", "[S]\r\nflag\r\nk=v\r\n", u"S", nullptr, nullptr, u"k\0"},
        {"line without = reads the default", "[S]\r\nflag\r\n", u"S", u"flag", u"d", u"d"},
        {"key after a line without =", "[S]\r\nk\r\nk=v\r\n", u"S", u"k", u"d", u"v"},
        {"header runs to the last ]", "[a]b]\r\nk=v\r\n", u"a]b", u"k", u"d", u"v"},
        {"header within blanks", "  [ a]b ]  \r\nk=v\r\n", u"a]b", u"k", u"d", u"v"},
        {"[ without ] at the end is a key", "[S]\r\n[k=v3\r\n", u"S", u"[k", u"d", u"v3"},
        {"[ without ] opens no section", "[S]\r\n[k=v3\r\nm=2\r\n", u"S", u"m", u"d", u"2"},
        {"text after ] makes no header", "[S]\r\n[T]x\r\nm=2\r\n", u"S", nullptr, nullptr, u"m\0"},
        {"sections of such lines", "[S]\r\n[k=v3\r\n[a]b]\r\n", nullptr, nullptr, nullptr, u"S\0a]b\0"},
    };
    // Every row rewrites the same file, so each read must see the new content and not that of the
    // row before.
    testing_support::TempFolder tmp;
    for (const auto& c : cases) {
        WriteBytes(tmp / "r.ini", c.content);
        // This assignment stops at the first zero, which is right for a single value; lists are
        // put together again below.
        std::u16string want = c.expected;
        if (!c.section || !c.key) {
            // Lists: the literal holds zeros; count up to the double zero.
            const char16_t* p = c.expected;
            // For "a\0B\0" the loop stops at n = 3, where two zeros meet, and n + 1 = 4 units are
            // taken: both names, each with its zero. An empty list stays at 0.
            size_t n = 0;
            while (p[n] || p[n + 1]) ++n;
            want.assign(p, n + (n ? 1 : 0));
        }
        EXPECT_EQ(Get(c.section, c.key, c.def, u"C:\\r.ini"), want) << c.what;
    }
}

TEST(Profile, MissingFileReadsAsEmpty) {
    testing_support::TempFolder tmp;
    EXPECT_EQ(Get(u"S", u"k", u"d", u"C:\\none.ini"), u"d");
    // Has to follow the read directly, because the next profile call sets the error anew. The
    // default alone does not tell a missing file from a missing key.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Get(nullptr, nullptr, nullptr, u"C:\\none.ini"), u"");
    EXPECT_EQ(GetPrivateProfileIntW(u"S", u"k", 17, u"C:\\none.ini"), 17u);
}

TEST(Profile, BufferLimits) {
    testing_support::TempFolder tmp;
    WriteBytes(tmp / "b.ini", "[S]\r\nk=abcdef\r\n[T]\r\nlong=1\r\nlonger=2\r\n");
    DWORD n = 0;
    // Four units hold three characters and the closing zero. The count leaves the zero out, so it
    // is 3.
    EXPECT_EQ(Get(u"S", u"k", u"", u"C:\\b.ini", 4, &n), u"abc");
    EXPECT_EQ(n, 3u);
    std::u16string buf(8, u'#');
    // The full list, long and longer with their zeros and the closing one, takes 13 units. With 8
    // it is cut to the first 6, "long\0l", followed by two zeros.
    n = GetPrivateProfileStringW(u"T", nullptr, nullptr, buf.data(), 8, u"C:\\b.ini");
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(buf.substr(0, 8), std::u16string(u"long\0lo\0", 8).substr(0, 6) + std::u16string(2, u'\0'));
    // The cap: a value longer than 65534 characters comes back cut to 65534.
    std::string big(70000, 'x');
    WriteBytes(tmp / "big.ini", "[S]\r\nk=" + big + "\r\n");
    std::u16string large(100000, u'#');
    n = GetPrivateProfileStringW(u"S", u"k", u"", large.data(), 100000, u"C:\\big.ini");
    EXPECT_EQ(n, 65534u);
    // The buffer has room to spare, so it is the cap that ends the value, and the zero comes right
    // after it.
    EXPECT_EQ(large[65534], u'\0');
}

TEST(Profile, AnsiFormsMatchTheWideOnes) {
    testing_support::TempFolder tmp;
    WriteBytes(tmp / "a.ini", "[S]\r\nab=gr\xFC\xDF\r\n");
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    // The list with one two-letter name takes exactly 4 bytes: a, b and two zeros. The closing
    // zero is not counted, hence 3.
    EXPECT_EQ(GetPrivateProfileStringA("S", nullptr, nullptr, buf, 4, "C:\\a.ini"), 3u);
    EXPECT_EQ(std::string(buf, 4), std::string("ab\0\0", 4));
    EXPECT_EQ(GetPrivateProfileStringA("S", "AB", "", buf, 16, "C:\\a.ini"), 4u);
    EXPECT_EQ(std::string(buf), "gr\xFC\xDF");
    // The size counts bytes: 3 leave room for two letters and the zero.
    EXPECT_EQ(GetPrivateProfileStringA("S", "ab", "", buf, 3, "C:\\a.ini"), 2u);
    EXPECT_EQ(std::string(buf), "gr");
    // The bytes are taken in the ANSI code page, so 0xE9 has to read back through the wide form as
    // U+00E9.
    ASSERT_TRUE(WritePrivateProfileStringA("T", "k", "\xE9t\xE9", "C:\\a.ini"));
    EXPECT_EQ(Get(u"T", u"k", u"", u"C:\\a.ini"), u"\u00E9t\u00E9");
}

// A key that is there never gives the default 5: text without leading digits and an empty value
// both give 0, and 12abc stops at the first letter. The unsigned result carries -7 as its wrapped
// value. Only the missing key answers 5.
TEST(Profile, Integers) {
    testing_support::TempFolder tmp;
    WriteBytes(tmp / "i.ini", "[S]\r\na=42\r\nb=-7\r\nc=12abc\r\nd=abc\r\ne=0x1F\r\nf=\r\n");
    const struct {
        const char16_t* key;
        UINT expected;
    } cases[] = {{u"a", 42}, {u"b", static_cast<UINT>(-7)}, {u"c", 12}, {u"d", 0}, {u"e", 31}, {u"f", 0}, {u"none", 5}};
    for (const auto& c : cases) EXPECT_EQ(GetPrivateProfileIntW(u"S", c.key, 5, u"C:\\i.ini"), c.expected) << UnicodeString(c.key);
}

// The list as a read gives it when it fits: each name and its zero, then the closing zero (an
// empty list is two zeros).
template <class C>
std::basic_string<C> Listed(const std::vector<std::basic_string<C>>& names) {
    std::basic_string<C> out;
    for (const auto& n : names) {
        out += n;
        out += C(0);
    }
    // One name "ab" gives four units: a, b, zero, zero.
    out += C(0);
    if (names.empty()) out += C(0);
    return out;
}

// A list read at every buffer size, from 1 to past the full list: a list that fits comes whole;
// one that does not is cut to its first size - 2 units, then two zeros, answer size - 2; the
// guard after the buffer keeps its fill.
template <class C>
void CheckListAtEverySize(const char* what, const std::basic_string<C>& full, bool empty,
                          const std::function<DWORD(C*, DWORD)>& read) {
    // Large enough to catch a write some way past the end, not just one unit too far.
    constexpr size_t kGuard = 64;
    const C fill = static_cast<C>('#');
    // Starts at 1 and runs four past the full length, so both sides of the exact fit are tried.
    for (DWORD size = 1; size <= full.size() + 4; ++size) {
        std::vector<C> buf(size + kGuard, fill);
        // The reader is told only size, although the buffer is kGuard units longer.
        DWORD n = read(buf.data(), size);
        for (size_t i = size; i < buf.size(); ++i)
            ASSERT_EQ(buf[i], fill) << what << ": size " << size << " wrote at " << i;
        if (size >= full.size()) {
            // The closing zero is not counted: the list with the one name "ab" is 4 units long and
            // answers 3. An empty list answers 0, though it is two zeros long.
            EXPECT_EQ(n, empty ? 0u : full.size() - 1) << what << ": size " << size;
            EXPECT_EQ(std::basic_string<C>(buf.data(), full.size()), full) << what << ": size " << size;
        } else if (size == 1) {
            // One unit has no room for the pair of zeros. This case must come before the next
            // branch, where size - 2 would wrap around.
            EXPECT_EQ(n, 0u) << what;
            EXPECT_EQ(buf[0], C(0)) << what;
        } else {
            // With "ab\0cd\0\0" and size 5, three units remain, "ab\0", and then the two zeros.
            // The cut may also fall inside a name, so a reader can tell a cut list only by the
            // answer size - 2.
            EXPECT_EQ(n, size - 2) << what << ": size " << size;
            EXPECT_EQ(std::basic_string<C>(buf.data(), size - 2), full.substr(0, size - 2)) << what << ": size " << size;
            EXPECT_EQ(buf[size - 2], C(0)) << what << ": size " << size;
            EXPECT_EQ(buf[size - 1], C(0)) << what << ": size " << size;
        }
    }
}

TEST(Profile, ListReadsStayInsideTheBuffer) {
    testing_support::TempFolder tmp;
    // Long enough that many of the sizes tried cut the list in the middle of this name.
    const std::string longName(30, 'L');
    // The line d has no equals sign: it is missing from the key names but appears when the lines
    // of section A are read.
    WriteBytes(tmp / "l.ini", "[A]\r\nab=1\r\n" + longName + "=2\r\nc=3\r\nd\r\n[Gr\xFC\xDF]\r\n\xFC=1\r\n[" +
                                  longName + "]\r\n[E]\r\n[x]\r\nk=1\r\n");
    // Widening letter by letter is right here because the name is plain ASCII.
    const std::u16string wideLong(longName.begin(), longName.end());
    const struct {
        const char* what;
        const char16_t* section;  // null: the section names
        std::vector<std::u16string> names;
    } lists[] = {
        {"section names", nullptr, {u"A", u"Gr\u00FC\u00DF", wideLong, u"E", u"x"}},
        {"key names", u"A", {u"ab", wideLong, u"c"}},
        {"key names, 8-bit letter", u"Gr\u00FC\u00DF", {u"\u00FC"}},
        {"no keys", u"E", {}},
        {"no such section", u"none", {}},
    };
    for (const auto& l : lists) {
        // A section without keys and a section that does not exist must look alike to the caller.
        bool empty = l.names.empty();
        CheckListAtEverySize<char16_t>(l.what, Listed(l.names), empty, [&](char16_t* b, DWORD size) {
            return GetPrivateProfileStringW(l.section, nullptr, nullptr, b, size, u"C:\\l.ini");
        });
        std::vector<std::string> narrow;
        for (const auto& n : l.names) narrow.push_back(codepage::FromUtf16(n, CP_ACP));
        // Null must reach the call as null: an empty string would ask for a section with an empty
        // name instead of the section names.
        std::string sectionA = l.section ? codepage::FromUtf16(l.section, CP_ACP) : std::string();
        CheckListAtEverySize<char>(l.what, Listed(narrow), empty, [&](char* b, DWORD size) {
            return GetPrivateProfileStringA(l.section ? sectionA.c_str() : nullptr, nullptr, nullptr, b, size,
                                            "C:\\l.ini");
        });
    }
    // This read returns whole lines with their values, d included, under the same rules for
    // cutting and counting.
    CheckListAtEverySize<char16_t>("section lines", Listed<char16_t>({u"ab=1", wideLong + u"=2", u"c=3", u"d"}), false,
                                   [&](char16_t* b, DWORD size) { return GetPrivateProfileSectionW(u"A", b, size, u"C:\\l.ini"); });
}

TEST(Profile, ALongListIsCutAtTheReadLimit) {
    testing_support::TempFolder tmp;
    // About 88 000 characters of section names, more than one read delivers.
    std::string content;
    // Adding 10000 keeps each number at five digits, so each name takes 12 characters and a zero.
    // The 8000 names make 104 000 units, more than the larger buffer holds.
    for (int i = 0; i < 8000; ++i) content += "[Section" + std::to_string(10000 + i) + "]\r\n";
    WriteBytes(tmp / "long.ini", content);
    // At the first size the usual cut to size - 2 gives kMaxRead - 1 by itself. The second size
    // must give the same answer, and not 99 998, because the limit applies there.
    for (DWORD size : {profile::kMaxRead + 1, 100000u}) {
        std::u16string buf(size + 64, u'#');
        DWORD n = GetPrivateProfileStringW(nullptr, nullptr, nullptr, buf.data(), size, u"C:\\long.ini");
        EXPECT_EQ(n, profile::kMaxRead - 1) << size;
        EXPECT_EQ(buf.substr(0, 14), std::u16string(u"Section10000\0S", 14)) << size;
        EXPECT_EQ(buf[profile::kMaxRead - 1], u'\0') << size;
        EXPECT_EQ(buf[profile::kMaxRead], u'\0') << size;
        // The two closing zeros are the last units written; the rest of the larger buffer keeps
        // its fill.
        EXPECT_EQ(buf.find_first_not_of(u'#', profile::kMaxRead + 1), std::u16string::npos) << size << ": written past the limit";
    }
}

TEST(Profile, ReadsSeeEveryChangeOfTheFile) {
    testing_support::TempFolder tmp;
    const std::string path = tmp / "c.ini";
    WriteBytes(path, "[S]\r\nk=1\r\n");
    EXPECT_EQ(Get(u"S", u"k", u"", u"C:\\c.ini"), u"1");
    // Rewritten in place, same size, at once: the change must show although the file's times
    // may not have moved on.
    WriteBytes(path, "[S]\r\nk=2\r\n");
    EXPECT_EQ(Get(u"S", u"k", u"", u"C:\\c.ini"), u"2");
    // Old enough for its parsed copy to be kept, then changed in place and by a write.
    timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    // Uses the real path, since this is a call of the host system. Access and modification time
    // are both set.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    EXPECT_EQ(Get(u"S", u"k", u"", u"C:\\c.ini"), u"2");
    // The second read of an unchanged old file is the one that a kept copy may answer.
    EXPECT_EQ(Get(u"S", u"k", u"", u"C:\\c.ini"), u"2");
    WriteBytes(path, "[S]\r\nk=3\r\n");
    EXPECT_EQ(Get(u"S", u"k", u"", u"C:\\c.ini"), u"3");
    // Size and modification time are now what they were when the value was 2. A copy judged by
    // these two alone could still answer 2.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    EXPECT_EQ(GetPrivateProfileIntW(u"S", u"k", 0, u"C:\\c.ini"), 3u);
    // A write through the profile calls must show in the next read just as a change from outside
    // does.
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"4", u"C:\\c.ini"));
    EXPECT_EQ(GetPrivateProfileIntW(u"S", u"k", 0, u"C:\\c.ini"), 4u);
    // A kept copy must not answer for a file that is gone; the read gives the default and the
    // error.
    std::remove(path.c_str());
    EXPECT_EQ(Get(u"S", u"k", u"gone", u"C:\\c.ini"), u"gone");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A null value deletes the key, and a null key erases the whole section.
struct WriteCase {
    const char* what;
    const char* before;  // null: no file
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
    // The whole file, byte for byte, so line ends, comments and blank lines count as well.
    const char* after;
};

TEST(Profile, WriteRules) {
    // Two rows are easy to miss: a new key goes in before the blank line that separates its
    // section from the next, and a replaced key keeps the spelling in the file (X, although x was
    // asked for).
    const WriteCase cases[] = {
        {"new file in ANSI", nullptr, u"S", u"k", u"gr\u00FC\u00DF", "[S]\r\nk=gr\xFC\xDF\r\n"},
        {"new section at the end", "[A]\r\nx=1\r\n", u"B", u"k", u"v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"new key at the end of its section", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", u"a", u"k", u"v",
         "[A]\r\nx=1\r\nk=v\r\n\r\n[B]\r\ny=2\r\n"},
        {"existing key replaced in place", "[A]\r\nX=1\r\ny=2\r\n", u"A", u"x", u"9", "[A]\r\nX=9\r\ny=2\r\n"},
        {"comments kept", ";head\r\n[A]\r\n;c\r\nx=1\r\n", u"A", u"x", u"2", ";head\r\n[A]\r\n;c\r\nx=2\r\n"},
        {"null value deletes the key", "[A]\r\nx=1\r\ny=2\r\n", u"A", u"x", nullptr, "[A]\r\ny=2\r\n"},
        {"null key erases the section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", u"a", nullptr, nullptr, "[B]\r\ny=2\r\n"},
        {"value kept as given", "[A]\r\n", u"A", u"k", u"  spaced  ", "[A]\r\nk=  spaced  \r\n"},
    };
    testing_support::TempFolder tmp;
    for (const auto& c : cases) {
        // Gives the row without a file a true start and keeps the result of one row out of the
        // next. A failure because nothing is there yet does not matter.
        std::remove((tmp / "w.ini").c_str());
        if (c.before) WriteBytes(tmp / "w.ini", c.before);
        EXPECT_TRUE(WritePrivateProfileStringW(c.section, c.key, c.value, u"C:\\w.ini")) << c.what;
        EXPECT_EQ(ReadBytes(tmp / "w.ini"), c.after) << c.what;
    }
}

// The names of the section list, or of a section's key list, as a reader walks them: name after
// name until an empty one ends the list.
std::vector<std::u16string> Walk(const char16_t* section, const char16_t* file) {
    // The names must fit into 4096 units, or the list would be cut and its last name could come
    // back shortened.
    std::u16string buf(4096, u'#');
    DWORD n = GetPrivateProfileStringW(section, nullptr, nullptr, buf.data(), 4096, file);
    std::vector<std::u16string> names;
    // Also ends at a zero where a name should start, even if the count goes further. An empty name
    // inside a list would therefore hide all names after it.
    for (size_t at = 0; at < n && buf[at];) {
        // Finds a zero for each name, since the list closes with zeros inside the buffer.
        size_t end = buf.find(u'\0', at);
        names.push_back(buf.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// Every name a write puts in the file reads back as that name; where the reading rules would
// make the line something else, the write is refused and the file stays as it was.
TEST(Profile, WrittenNamesReadBack) {
    // Has one section and one key, so the checks can tell the written line from what was there.
    const char* const kBefore = "[A]\r\nx=1\r\n";
    const struct {
        const char* what;
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
        const char* after;  // null: refused with ERROR_INVALID_PARAMETER
    } cases[] = {
        {"] inside a section name", u"a]b", u"k", u"v", "[A]\r\nx=1\r\n[a]b]\r\nk=v\r\n"},
        {"] ending a section name", u"a]", u"k", u"v", "[A]\r\nx=1\r\n[a]]\r\nk=v\r\n"},
        {"[ opening a section name", u"[a", u"k", u"v", "[A]\r\nx=1\r\n[[a]\r\nk=v\r\n"},
        {"[ opening a key", u"A", u"[k", u"v3", "[A]\r\nx=1\r\n[k=v3\r\n"},
        {"[ opening a key with ] in it", u"A", u"[k]", u"v", "[A]\r\nx=1\r\n[k]=v\r\n"},
        {"[ opening a key, blank value", u"A", u"[k", u" ", "[A]\r\nx=1\r\n[k= \r\n"},
        {"; inside a key", u"A", u"k;", u"v", "[A]\r\nx=1\r\nk;=v\r\n"},
        {"= in a value", u"A", u"k", u"a=b", "[A]\r\nx=1\r\nk=a=b\r\n"},
        {"[ key whose value ends in ]", u"A", u"[k", u"v]", nullptr},
        {"[ key whose value ends in ] and blanks", u"A", u" [k", u"v] ", nullptr},
        {"; opening a key", u"A", u";k", u"v", nullptr},
        {"; after blanks", u"A", u"  ;k", u"v", nullptr},
        {"= in a key", u"A", u"a=b", u"v", nullptr},
        {"line break in a key", u"A", u"k\r\ny", u"v", nullptr},
        {"line feed in a section", u"S\n[A]", u"k", u"v", nullptr},
        {"line break in a value", u"A", u"k", u"1\r\n[B]", nullptr},
        {"carriage return in a value", u"A", u"k", u"1\r2", nullptr},
    };
    testing_support::TempFolder tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(tmp / "n.ini", kBefore);
        // Clears what an earlier row left, so that the error seen below comes from this call.
        SetLastError(0);
        BOOL ok = WritePrivateProfileStringW(c.section, c.key, c.value, u"C:\\n.ini");
        // For example, the key [k with the value v] would give the line [k=v], which reads as a
        // header of a section named k=v. A semicolon in front would turn the line into a comment,
        // and a line break would split it.
        if (!c.after) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
            EXPECT_EQ(ReadBytes(tmp / "n.ini"), kBefore) << "nothing written";
            std::string narrowSection = codepage::FromUtf16(c.section, CP_ACP);
            std::string narrowKey = codepage::FromUtf16(c.key, CP_ACP), narrowValue = codepage::FromUtf16(c.value, CP_ACP);
            // The 8-bit form must refuse the same rows with the same error.
            EXPECT_FALSE(WritePrivateProfileStringA(narrowSection.c_str(), narrowKey.c_str(), narrowValue.c_str(), "C:\\n.ini"));
            EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
            TMemIniFile mem(u"C:\\n.ini");
            // The refusal comes from WriteString itself, not later from UpdateFile, so the memory
            // copy never holds such a line.
            EXPECT_THROW(mem.WriteString(c.section, c.key, c.value), EIniFileException);
            TIniFile ini(u"C:\\n.ini");
            EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), EIniFileException);
            // Between BeginUpdate and EndUpdate the write must be refused at once too, and
            // EndUpdate must then have nothing of it to put in the file.
            ini.BeginUpdate();
            EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), EIniFileException);
            ini.EndUpdate();
            EXPECT_EQ(ReadBytes(tmp / "n.ini"), kBefore) << "nothing written";
            // A refused row has no line to read back.
            continue;
        }
        EXPECT_TRUE(ok);
        EXPECT_EQ(ReadBytes(tmp / "n.ini"), c.after);
        // Reading trims the blanks around a value, so the row with a value of one blank has to
        // read back as empty.
        std::u16string trimmed = c.value;
        while (!trimmed.empty() && trimmed.back() == u' ') trimmed.pop_back();
        EXPECT_EQ(Get(c.section, c.key, u"default", u"C:\\n.ini"), trimmed);
        std::vector<std::u16string> sections = Walk(nullptr, u"C:\\n.ini");
        std::vector<std::u16string> wantSections{u"A"}, wantKeys{c.key};
        if (std::u16string_view(c.section) != u"A") wantSections.push_back(c.section);
        // A new key is added after those its section has, so x comes first when the write goes to
        // A. A write to another section leaves that section with the new key alone.
        if (std::u16string_view(c.section) == u"A") wantKeys.insert(wantKeys.begin(), u"x");
        EXPECT_EQ(sections, wantSections);
        EXPECT_EQ(Walk(c.section, u"C:\\n.ini"), wantKeys);
        EXPECT_EQ(Get(u"A", u"x", u"", u"C:\\n.ini"), u"1");
        // Written again, the line is found and replaced, not added.
        ASSERT_TRUE(WritePrivateProfileStringW(c.section, c.key, u"2", u"C:\\n.ini"));
        EXPECT_EQ(Get(c.section, c.key, u"default", u"C:\\n.ini"), u"2");
        // The second write must have found its section; a header that was not recognised would
        // have been added once more.
        EXPECT_EQ(Walk(nullptr, u"C:\\n.ini"), sections);
    }
}

// A reader of the double-zero list stops at the first empty name: an empty section or key
// name is left out of the lists, and what follows it is all there. The values stay readable.
TEST(Profile, ListsLeaveEmptyNamesOut) {
    const struct {
        const char* what;
        const char* content;
        const char16_t* section;  // null: the section names
        std::vector<std::u16string> names;
    } cases[] = {
        {"empty key", "[S]\r\na=1\r\n=x\r\nb=2\r\n", u"S", {u"a", u"b"}},
        {"blank key", "[S]\r\n  =x\r\nb=2\r\n", u"S", {u"b"}},
        {"empty section", "[A]\r\n[]\r\nk=1\r\n[B]\r\n", nullptr, {u"A", u"B"}},
        {"blank section first", "[ ]\r\nk=1\r\n[B]\r\nm=2\r\n", nullptr, {u"B"}},
        {"only empty names", "[]\r\n=x\r\n", u"", {}},
    };
    testing_support::TempFolder tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(tmp / "e.ini", c.content);
        // Walk stops at an empty name, so getting all the expected names shows that none lies
        // between them.
        EXPECT_EQ(Walk(c.section, u"C:\\e.ini"), c.names);
        DWORD n = 0;
        Get(c.section, nullptr, nullptr, u"C:\\e.ini", 4096, &n);
        size_t full = 0;
        // Each name counts with its zero: a and b make 4. The zero that closes the list is left
        // out.
        for (const auto& name : c.names) full += name.size() + 1;
        EXPECT_EQ(n, full) << "no empty name inside the count either";
        std::string narrow(4096, '#');
        std::string sectionA = c.section ? codepage::FromUtf16(c.section, CP_ACP) : std::string();
        // The names are plain ASCII, so the count in bytes equals the count in wide characters.
        EXPECT_EQ(GetPrivateProfileStringA(c.section ? sectionA.c_str() : nullptr, nullptr, nullptr, narrow.data(), 4096,
                                           "C:\\e.ini"),
                  full);
    }
    WriteBytes(tmp / "e.ini", "[]\r\n=x\r\n");
    // An empty string is a name to look up, whereas null would ask for a list.
    EXPECT_EQ(Get(u"", u"", u"d", u"C:\\e.ini"), u"x") << "an empty name still finds its value";
    TMemIniFile mem(u"C:\\e.ini");
    // The memory class leaves empty names out of its lists in the same way.
    EXPECT_TRUE(mem.SectionNames().empty());
    EXPECT_TRUE(mem.KeyNames(u"").empty());
}

TEST(Profile, Utf16FileStaysUtf16) {
    testing_support::TempFolder tmp;
    WriteBytes(tmp / "u.ini", Utf16File(u"[S]\r\nk=\u03A9\r\n"));
    EXPECT_EQ(Get(u"S", u"k", u"", u"C:\\u.ini"), u"\u03A9");
    // The character must be stored as its own two bytes, 2D 4E, and not pass through an 8-bit code
    // page on the way.
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"n", u"\u4E2D", u"C:\\u.ini"));
    // Compares the whole file, so the mark must stand once at the start and the old line must be
    // unchanged.
    EXPECT_EQ(ReadBytes(tmp / "u.ini"), Utf16File(u"[S]\r\nk=\u03A9\r\nn=\u4E2D\r\n"));
    // Only the byte-order mark: the file is taken as UTF-16 from the start.
    WriteBytes(tmp / "bom.ini", "\xFF\xFE");
    // The file has no text yet; the two bytes of the mark alone decide the form of what is
    // written.
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"v", u"C:\\bom.ini"));
    EXPECT_EQ(ReadBytes(tmp / "bom.ini"), Utf16File(u"[S]\r\nk=v\r\n"));
}

// Text as UTF-16 bytes of either byte order, with or without the byte-order mark.
std::string Utf16Bytes(const std::u16string& text, bool bigEndian, bool mark) {
    std::string b;
    // U+03A9 becomes A9 03 in little-endian order and 03 A9 in big-endian order.
    auto put = [&](char16_t c) {
        char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
        b += bigEndian ? high : low;
        b += bigEndian ? low : high;
    };
    // The mark goes through the same step, so U+FEFF comes out as FF FE or FE FF to suit the
    // order.
    if (mark) put(u'\uFEFF');
    for (char16_t c : text) put(c);
    return b;
}

// Each UTF-16 form is read as the text it holds and written back in the same form.
TEST(Profile, Utf16FilesOfEitherByteOrderStayAsTheyWere) {
    const struct {
        const char* what;
        bool bigEndian, mark;
    } forms[] = {
        {"little-endian with mark", false, true},
        {"big-endian with mark", true, true},
        {"little-endian without mark", false, false},
        {"big-endian without mark", true, false},
    };
    // In the two forms without a mark, the byte order can be told only from these characters
    // themselves.
    const std::u16string before = u"[S]\r\nk=\u03A9\r\n[\u00C4]\r\nm=1\r\n";
    // Holds the outcome of both writes below: n at the end of S, in front of the next header, and
    // the new section T at the end of the file.
    const std::u16string after = u"[S]\r\nk=\u03A9\r\nn=\u4E2D\r\n[\u00C4]\r\nm=1\r\n[T]\r\nx=y\r\n";
    testing_support::TempFolder tmp;
    for (const auto& f : forms) {
        SCOPED_TRACE(f.what);
        WriteBytes(tmp / "u.ini", Utf16Bytes(before, f.bigEndian, f.mark));
        EXPECT_EQ(Get(u"S", u"k", u"", u"C:\\u.ini"), u"\u03A9");
        EXPECT_EQ(Walk(nullptr, u"C:\\u.ini"), (std::vector<std::u16string>{u"S", u"\u00C4"}));
        EXPECT_EQ(GetPrivateProfileIntW(u"\u00C4", u"m", 0, u"C:\\u.ini"), 1u);
        ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"n", u"\u4E2D", u"C:\\u.ini"));
        // The 8-bit call must also write two bytes for each character, in the order the file has.
        ASSERT_TRUE(WritePrivateProfileStringA("T", "x", "y", "C:\\u.ini"));
        EXPECT_EQ(ReadBytes(tmp / "u.ini"), Utf16Bytes(after, f.bigEndian, f.mark));
        // The memory class reads the whole file and writes it whole, so it must remember the byte
        // order and whether there was a mark.
        TMemIniFile mem(u"C:\\u.ini");
        mem.WriteString(u"T", u"x", u"z");
        mem.UpdateFile();
        // The last three characters of the text are y, CR and LF; they make way for z and a new
        // line end.
        EXPECT_EQ(ReadBytes(tmp / "u.ini"), Utf16Bytes(after.substr(0, after.size() - 3) + u"z\r\n", f.bigEndian, f.mark));
    }
    // Only the big-endian mark: the file is taken as big-endian UTF-16 from the start.
    WriteBytes(tmp / "be.ini", "\xFE\xFF");
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"v", u"C:\\be.ini"));
    EXPECT_EQ(ReadBytes(tmp / "be.ini"), Utf16Bytes(u"[S]\r\nk=v\r\n", true, true));
}

TEST(Profile, WriteFailures) {
    testing_support::TempFolder tmp;
    // A write creates a missing file but not the folders that lead to it.
    EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"k", u"v", u"C:\\no\\such\\folder\\a.ini"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    WriteBytes(tmp / "ro.ini", "[S]\r\nk=1\r\n");
    ASSERT_TRUE(SetFileAttributesW(u"C:\\ro.ini", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"k", u"2", u"C:\\ro.ini"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The refused write must leave the old content whole, neither emptied nor half written.
    EXPECT_EQ(ReadBytes(tmp / "ro.ini"), "[S]\r\nk=1\r\n");
}

// An open of another handle that denies reading refuses the reads, as one that denies writing
// refuses the writes; the file is read again as soon as it is given back.
TEST(Profile, ReadsAndWritesHonourShareModes) {
    const struct {
        const char* what;
        // Access is what the holder takes for itself; share is what it lets others do meanwhile. A
        // read is refused when share lacks FILE_SHARE_READ, and a write when it lacks
        // FILE_SHARE_WRITE.
        DWORD access, share;
        bool readRefused, writeRefused;
    } holders[] = {
        {"exclusive", GENERIC_READ, 0, true, true},
        {"denies reading", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, true, true},
        {"denies writing", GENERIC_READ, FILE_SHARE_READ, false, true},
        {"shares both", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false, false},
    };
    testing_support::TempFolder tmp;
    const std::string path = tmp / "h.ini";
    for (const auto& h : holders) {
        SCOPED_TRACE(h.what);
        WriteBytes(path, "[S]\r\nk=1\r\n");
        // Old enough for its parsed copy to be kept: a kept copy must not answer past the refusal.
        timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
        // Reads once before the file is held, so that a parsed copy may exist when the refusal is
        // due.
        EXPECT_EQ(Get(u"S", u"k", u"d", u"C:\\h.ini"), u"1");
        HANDLE held = CreateFileW(u"C:\\h.ini", h.access, h.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        // A read that succeeds sets the error to ERROR_SUCCESS, so a caller may check it after
        // each read.
        const DWORD readError = h.readRefused ? ERROR_SHARING_VIOLATION : ERROR_SUCCESS;
        // A refused read gives the default, just like a missing key; only the error tells the two
        // apart.
        EXPECT_EQ(Get(u"S", u"k", u"d", u"C:\\h.ini"), h.readRefused ? u"d" : u"1");
        EXPECT_EQ(GetLastError(), readError);
        EXPECT_EQ(GetPrivateProfileIntW(u"S", u"k", 7, u"C:\\h.ini"), h.readRefused ? 7u : 1u);
        EXPECT_EQ(GetLastError(), readError);
        // A refused list read comes back empty, which looks like a file without sections.
        EXPECT_EQ(Walk(nullptr, u"C:\\h.ini"), h.readRefused ? std::vector<std::u16string>{} : std::vector<std::u16string>{u"S"});
        EXPECT_EQ(GetLastError(), readError);
        if (h.readRefused) {
            // Its copy would be empty, and its UpdateFile would put that in the file's place.
            EXPECT_THROW(TMemIniFile(u"C:\\h.ini"), EIniFileException);
        } else {
            EXPECT_EQ(TMemIniFile(u"C:\\h.ini").ReadString(u"S", u"k", u"d"), u"1");
        }
        EXPECT_EQ(WritePrivateProfileStringW(u"S", u"k", u"2", u"C:\\h.ini"), h.writeRefused ? FALSE : TRUE);
        EXPECT_EQ(GetLastError(), h.writeRefused ? ERROR_SHARING_VIOLATION : ERROR_SUCCESS);
        // The plain stream is not bound by the share modes, so the content can be checked while
        // the handle is still open.
        EXPECT_EQ(ReadBytes(path), h.writeRefused ? "[S]\r\nk=1\r\n" : "[S]\r\nk=2\r\n");
        CloseHandle(held);
        // Once the handle is closed, the read gives what the file holds: the 2 if the write was
        // let through, otherwise the old 1.
        EXPECT_EQ(Get(u"S", u"k", u"d", u"C:\\h.ini"), h.writeRefused ? u"1" : u"2");
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    }
}

TEST(Profile, BareNameLiesInTheWindowsFolder) {
    testing_support::TempFolder tmp;
    // Has to exist first, because a write does not create folders.
    CreateDirectoryW(u"C:\\Windows", nullptr);
    // This call names no file; the entry goes to win.ini in the Windows folder.
    ASSERT_TRUE(WriteProfileStringW(u"Desktop", u"Wallpaper", u"none"));
    EXPECT_EQ(ReadBytes(tmp / "Windows/win.ini"), "[Desktop]\r\nWallpaper=none\r\n");
    EXPECT_EQ(GetProfileIntW(u"Desktop", u"Missing", 3), 3u);
    // A name without a folder is taken from the Windows folder, not from the current one.
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"v", u"my.ini"));
    EXPECT_EQ(ReadBytes(tmp / "Windows/my.ini"), "[S]\r\nk=v\r\n");
}

TEST(IniFiles, TIniFileAndTMemIniFileAgree) {
    testing_support::TempFolder tmp;
    // One value for each conversion: hexadecimal, a number other than 0 or 1 as a boolean, a
    // decimal comma, and text that is no number.
    WriteBytes(tmp / "t.ini", "[A]\r\nn=0x10\r\nb=2\r\nf=1,5\r\nbad=x\r\n");
    TIniFile ini(u"C:\\t.ini");
    // The content is copied at this point; what is written to the file later does not reach this
    // object.
    TMemIniFile mem(u"C:\\t.ini");
    // The casts give both elements the same pointer type, so one loop runs the same checks through
    // the common base class.
    for (TCustomIniFile* f : {static_cast<TCustomIniFile*>(&ini), static_cast<TCustomIniFile*>(&mem)}) {
        EXPECT_EQ(f->ReadInteger(u"A", u"n", 0), 16);
        EXPECT_EQ(f->ReadInteger(u"A", u"bad", 7), 7);
        EXPECT_TRUE(f->ReadBool(u"A", u"b", false));
        EXPECT_DOUBLE_EQ(f->ReadFloat(u"A", u"f", 0), 1.5);  // German decimal comma
        EXPECT_DOUBLE_EQ(f->ReadFloat(u"A", u"bad", 2.5), 2.5);
        // Section and key names are found whatever their case, in both classes.
        EXPECT_TRUE(f->ValueExists(u"a", u"N"));
        EXPECT_FALSE(f->ValueExists(u"A", u"zz"));
        EXPECT_EQ(f->KeyNames(u"A").size(), 4u);
    }
    ini.WriteString(u"B", u"k", u"direct");
    // TIniFile writes at once, with no call to finish the change.
    EXPECT_EQ(ReadBytes(tmp / "t.ini"), "[A]\r\nn=0x10\r\nb=2\r\nf=1,5\r\nbad=x\r\n[B]\r\nk=direct\r\n");
    mem.WriteBool(u"A", u"b", false);
    EXPECT_EQ(ini.ReadString(u"A", u"b", u""), u"2") << "nothing reaches the file before UpdateFile";
    mem.UpdateFile();
    // False is stored as 0.
    EXPECT_EQ(ini.ReadString(u"A", u"b", u""), u"0");
    // UpdateFile replaces the whole file with the memory copy, so anything another object wrote in
    // between is lost.
    EXPECT_EQ(ini.ReadString(u"B", u"k", u""), u"") << "the memory copy was taken before B was written";
    ASSERT_TRUE(SetFileAttributesW(u"C:\\t.ini", FILE_ATTRIBUTE_READONLY));
    // The two classes report a file that cannot be written at different moments: TIniFile in the
    // write itself, TMemIniFile only in UpdateFile.
    EXPECT_THROW(ini.WriteString(u"A", u"x", u"1"), EIniFileException);
    EXPECT_THROW(mem.UpdateFile(), EIniFileException);
}

TEST(IniFiles, LinesWithoutEqualsAreNoKeys) {
    testing_support::TempFolder tmp;
    // The bare word stands once alone in its section and once beside a real key, so both the key
    // list and the section test are covered.
    WriteBytes(tmp / "n.ini", "[A]\r\nflag\r\n[B]\r\nk=1\r\nflag\r\n");
    TIniFile ini(u"C:\\n.ini");
    EXPECT_FALSE(ini.ValueExists(u"B", u"flag"));
    EXPECT_EQ(ini.ReadString(u"B", u"flag", u"d"), u"d");
    EXPECT_EQ(ini.KeyNames(u"B"), std::vector<UnicodeString>{u"k"});
    EXPECT_FALSE(ini.SectionExists(u"A")) << "a section with no key reads as absent";
}

}  // namespace
