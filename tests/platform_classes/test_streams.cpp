/*
 * Checks file, memory and string streams, and the loading and saving of string lists, against
 * exact bytes, sizes and positions. Tests that touch the disk hold a TempFolder, and a path given
 * to the streams as C:\name appears as name inside that folder. This lets one side write a file
 * and the other examine it. The helpers use only the standard library, so a mistake in the streams
 * cannot confirm itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/StringList.h"
#include "support/TempFolder.h"

namespace {

// Binary mode keeps \r\n and byte order marks as they are on disk. A file that cannot be opened
// yields an empty string and no error.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The destructor closes the file on return, so a stream can open the finished file right
// afterwards.
void PutFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

TEST(TFileStream, CreatesWritesAndReadsBackWithExactPositions) {
    testing_support::TempFolder temp;
    {
        // The inner scope destroys the stream before the file is read from outside, so the check
        // sees the completed file.
        TFileStream f(u"C:\\data.bin", fmCreate);
        f.WriteBuffer("hello world", 11);
        EXPECT_EQ(f.Position(), 11);
        EXPECT_EQ(f.Size(), 11);
    }
    EXPECT_EQ(FileBytes(temp / "data.bin"), "hello world");

    TFileStream f(u"C:\\data.bin", fmOpenReadWrite | fmShareDenyNone);
    char c = 0;
    EXPECT_EQ(f.Read(&c, 1), 1);
    EXPECT_EQ(c, 'h');
    EXPECT_EQ(f.Position(), 1);  // the buffer read ahead, the position did not
    f.Position(6);
    char word[5];
    f.ReadBuffer(word, 5);
    EXPECT_EQ(std::string(word, 5), "world");
    // At the end of the file Read reports 0 bytes, while ReadBuffer insists on the full count and
    // throws.
    EXPECT_EQ(f.Read(&c, 1), 0);
    EXPECT_THROW(f.ReadBuffer(&c, 1), EReadError);
    // A write in the middle is seen by the next read, through the buffer.
    f.Position(0);
    f.Read(&c, 1);
    // The position is 1 after reading h, so EL replaces bytes 1 and 2 and leaves the position at
    // 3. A write placed where the read-ahead ended would miss them.
    f.WriteBuffer("EL", 2);
    EXPECT_EQ(f.Position(), 3);
    f.Position(0);
    char all[11];
    f.ReadBuffer(all, 11);
    EXPECT_EQ(std::string(all, 11), "hELlo world");
    // Shrinking from 11 to 4 pulls the position back to the new end. Two before that end is 2, and
    // ten before 2 would lie ahead of the start, so that seek throws.
    f.Size(4);
    EXPECT_EQ(f.Position(), 4);
    EXPECT_EQ(f.Size(), 4);
    f.Seek(-2, soEnd);
    EXPECT_EQ(f.Position(), 2);
    EXPECT_THROW(f.Seek(-10, soCurrent), EStreamError);
}

TEST(TFileStream, MissingFilesRaiseOpenErrors) {
    testing_support::TempFolder temp;
    EXPECT_THROW(TFileStream(u"C:\\missing.txt", fmOpenRead), EFOpenError);
    // Creating a file does not create the folders leading to it.
    EXPECT_THROW(TFileStream(u"C:\\no\\such\\folder\\x.txt", fmCreate), EFCreateError);
}

TEST(TFileStream, LargeReadsAndReadsAcrossTheBuffer) {
    testing_support::TempFolder temp;
    std::string big;
    // The letters repeat every 26 bytes, and 26 divides no power of two. A block of 65536 bytes
    // taken from the wrong place shifts the letters by 16 and shows up.
    for (int i = 0; i < 200000; ++i) big += char('a' + i % 26);
    PutFile(temp / "big.txt", big);
    TFileStream f(u"C:\\big.txt", fmOpenRead);
    std::string head(70000, '\0');
    f.ReadBuffer(head.data(), 70000);
    EXPECT_EQ(head, big.substr(0, 70000));
    std::string got;
    char c = 0;
    while (f.Read(&c, 1) == 1) got += c;
    EXPECT_EQ(got, big.substr(70000));
    // The two bytes lie on either side of offset 65536.
    f.Position(65535);
    char two[2];
    f.ReadBuffer(two, 2);
    EXPECT_EQ(std::string(two, 2), big.substr(65535, 2));
}

TEST(TMemoryStream, GrowsSeeksAndCopies) {
    TMemoryStream m;
    m.WriteBuffer("abc", 3);
    // Standing beyond the size of 3 is allowed; the next write fills bytes 3 and 4 with zeros and
    // puts z at 5, which makes the size 6.
    m.Position(5);
    m.WriteBuffer("z", 1);
    EXPECT_EQ(m.Size(), 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Memory()), 6), std::string("abc\0\0z", 6));
    m.Size(2);
    EXPECT_EQ(m.Position(), 2);
    TMemoryStream copy;
    // Only one byte lies ahead of position 1, so the result 2 shows that a count of 0 disregards
    // where the source stands.
    m.Position(1);
    EXPECT_EQ(copy.CopyFrom(&m, 0), 2);  // 0 copies all from the start
    EXPECT_EQ(copy.Size(), 2);
    m.Position(0);
    EXPECT_EQ(copy.CopyFrom(&m, 1), 1);
    // One byte is left in the source; a short supply throws instead of returning a smaller count.
    EXPECT_THROW(copy.CopyFrom(&m, 5), EReadError);
}

TEST(TStringStream, EncodingsRoundTrip) {
    TStringStream ansi(UnicodeString(u"\u00C4x"));
    EXPECT_EQ(ansi.Size(), 2);
    EXPECT_EQ(ansi.DataString().str(), u"\u00C4x");
    TStringStream utf8(UnicodeString(u"\u00C4x"), TEncoding::UTF8(), false);
    EXPECT_EQ(utf8.Size(), 3);
    EXPECT_EQ(utf8.ReadString(2).str(), u"\u00C4");
    TStringStream wide(UnicodeString(u"ab"), TEncoding::GetEncoding(1200), true);  // owned, freed
    EXPECT_EQ(wide.Size(), 4);
    // A new stream stands at 0, so without this step the c would overwrite the a.
    wide.Position(4);
    wide.WriteString(u"c");
    EXPECT_EQ(wide.DataString().str(), u"abc");
    TBytesStream bytes(TBytes{1, 2, 3});
    EXPECT_EQ(bytes.Bytes(), (TBytes{1, 2, 3}));
}

TEST(TStringListFiles, LoadAndSaveWithMarks) {
    testing_support::TempFolder temp;
    TStringList list;
    list.Add(u"Gr\u00FC\u00DFe");
    list.Add(u"zwei");
    list.SaveToFile(u"C:\\ansi.txt");
    // The literal is split because a hex escape takes in every hex digit that follows, and e is
    // one. Without a given encoding each letter takes one byte and no mark is written.
    EXPECT_EQ(FileBytes(temp / "ansi.txt"), "Gr\xFC\xDF" "e\r\nzwei\r\n");
    list.SaveToFile(u"C:\\utf8.txt", TEncoding::UTF8());
    EXPECT_EQ(FileBytes(temp / "utf8.txt"), "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\r\nzwei\r\n");
    list.SaveToFile(u"C:\\utf16.txt", TEncoding::Unicode());
    // Loading is given no encoding: the mark at the start of the file selects it, and the file
    // without one is read as single bytes.
    for (const char16_t* name : {u"C:\\ansi.txt", u"C:\\utf8.txt", u"C:\\utf16.txt"}) {
        TStringList back;
        back.LoadFromFile(name);
        EXPECT_TRUE(back.Equals(&list)) << back.Text().ToUtf8();
    }
    TStringList back;
    back.LoadFromFile(u"C:\\utf8.txt");
    EXPECT_EQ(back.Encoding(), TEncoding::UTF8());
    EXPECT_THROW(back.LoadFromFile(u"C:\\none.txt"), EFOpenError);
}

}  // namespace
