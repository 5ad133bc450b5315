#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "baselib/values/BTL_Stream.h"
#include "baselib/values/BTL_Stream_Utilities.h"
#include "platform/vcl/Exceptions.h"
#include "support/TempFolder.h"

namespace {

using namespace BTL;

// Reads with the standard library, so the check does not rely on the classes under test. Binary
// mode keeps \r\n as two bytes. A file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opening truncates, so one name can serve several cases, and the file is closed on return, before
// a stream under test opens it.
void PutFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A memory stream holding the bytes, at position 0.
struct Bytes {
    explicit Bytes(const std::string& s) {
        m.WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
        // Writing leaves the position behind the last byte; without the reset the first read would
        // already be at the end.
        m.Position(0);
    }
    // Takes the whole content whatever the position is. The explicit size keeps zero bytes inside
    // the text.
    std::string all() { return std::string(reinterpret_cast<const char*>(m.Memory()), size_t(m.Size())); }
    // Streams are handed a pointer to this member, so a Bytes object has to outlive the CStream
    // built on it.
    TMemoryStream m;
};

TEST(MStream, TypedValuesRoundTripOnARealFile) {
    testing_support::TempFolder temp;
    {
        CFileStream f(u"C:\\typed.bin", fmCreate);
        f.WriteChar('x');
        f.WriteBool(true);
        f.WriteInteger(-2);
        f.WriteDouble(1.5);
        f.WriteString("abc");
        f.WriteString("");
        f.WriteLine("line");
    }
    // Integers are little-endian and strings carry a four-byte length: 1 (char) + 1 (bool) + 4
    // (-2) + 8 (1.5) + 4+3 ("abc") + 4 (empty) + 6 (line with \r\n) = 31. The length must be given
    // because the literal contains zeros.
    EXPECT_EQ(FileBytes(temp / "typed.bin"),
              std::string("x\x01\xFE\xFF\xFF\xFF\0\0\0\0\0\0\xF8\x3F\x03\0\0\0abc\0\0\0\0line\r\n", 31));
    CFileStream f(u"C:\\typed.bin");
    EXPECT_EQ(f.ReadChar(), 'x');
    EXPECT_TRUE(f.ReadBool());
    EXPECT_EQ(f.ReadInteger(), -2);
    EXPECT_EQ(f.ReadDouble(), 1.5);
    EXPECT_EQ(f.ReadString().str(), "abc");
    // An empty string still occupies its four length bytes, which the position check shows.
    int64_t before = f.getStream()->Position();
    EXPECT_EQ(f.ReadString().str(), "");
    EXPECT_EQ(f.getStream()->Position(), before + 4);
    EXPECT_EQ(f.ReadLine().str(), "line");
    // All 31 bytes are used up. The member throws here, whereas the free ReadChar answers '\0' at
    // the end.
    EXPECT_THROW(f.ReadChar(), EReadError);
}

// A length prefix is checked against the data before it is believed: 2147483647 with three bytes
// left, -2, and 5 with two bytes left all throw.
TEST(MStream, StoredLengthBeyondTheDataIsAReadError) {
    // The literal is split because a, b and c are hex digits and would otherwise be taken into the
    // \x7F escape.
    Bytes b(std::string("\xFF\xFF\xFF\x7F" "abc", 7));
    CStream s(&b.m);
    EXPECT_THROW(s.ReadString(), EReadError);
    Bytes neg(std::string("\xFE\xFF\xFF\xFF", 4));
    CStream n(&neg.m);
    EXPECT_THROW(n.ReadString(), EReadError);
    Bytes shortData(std::string("\x05\0\0\0" "ab", 6));
    CStream sd(&shortData.m);
    EXPECT_THROW(sd.ReadString(), EReadError);
}

TEST(MStream, WholeContentsAndLines) {
    Bytes empty("");
    EXPECT_EQ(CStream(&empty.m).ReadAll().str(), "");
    Bytes six("abcdef");
    // ReadAll must return everything even when the position is already at the end.
    six.m.Position(6);
    CStream s(&six.m);
    EXPECT_EQ(s.ReadAll().str(), "abcdef");
    // WriteAll replaces the content instead of overwriting its start: six bytes shrink to two.
    s.WriteAll("xy");
    EXPECT_EQ(six.all(), "xy");
    EXPECT_EQ(six.m.Position(), 2);

    struct LineCase {
        const char* bytes;
        const char* written;
    };
    // A line break is added unless the text already ends in \r\n. A lone \n does not count as one,
    // so "x\n" becomes "x\n\r\n".
    for (LineCase c : {LineCase{"x\r\n", "x\r\n"}, LineCase{"x", "x\r\n"}, LineCase{"x\n", "x\n\r\n"}}) {
        TMemoryStream m;
        CStream(&m).WriteLine(c.bytes);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Memory()), size_t(m.Size())), c.written);
    }

    Bytes lines("a\r\nb");
    CStream l(&lines.m);
    EXPECT_EQ(l.ReadLine().str(), "a");
    EXPECT_EQ(l.ReadLine().str(), "b");
    EXPECT_EQ(l.ReadLine().str(), "");
    // A \r that is not followed by \n is dropped and does not end the line.
    Bytes cr("a\rb\n");
    EXPECT_EQ(CStream(&cr.m).ReadLine().str(), "ab");
    Bytes until("ab;cd\n");
    CStream u(&until.m);
    // Starts as true so that the first check proves the call sets it to false when the delimiter
    // ended the text. The second call meets \n first and sets it to true.
    bool lf = true;
    EXPECT_EQ(u.ReadLineUntil(';', lf).str(), "ab");
    EXPECT_FALSE(lf);
    EXPECT_EQ(u.ReadLineUntil(';', lf).str(), "cd");
    EXPECT_TRUE(lf);
}

TEST(MStream, BytesBuffersAndWords) {
    Bytes b("abc");
    CStream s(&b.m);
    // Asking for too much is allowed in ReadBytes, which returns the three bytes there are, while
    // ReadBuffer throws for the same count.
    EXPECT_EQ(s.ReadBytes(100).size(), 3u);
    b.m.Position(0);
    EXPECT_THROW(s.ReadBuffer(100), EReadError);

    // The tables are indexed by byte value, with a non-zero entry marking a member. The first
    // decides where a word may start, the second which bytes belong to it; with a null second
    // table the first serves for both.
    unsigned char letters[256] = {};
    for (int c = 'a'; c <= 'z'; ++c) letters[c] = 1;
    unsigned char starters[256] = {};
    starters[static_cast<unsigned char>('#')] = 1;
    for (int c = 'a'; c <= 'z'; ++c) starters[c] = 1;
    Bytes words("  ab, cd");
    CStream w(&words.m);
    // Receives the offset of the word's first byte. In "  ab, cd" the words start at 2 and 6, and
    // a search that finds nothing leaves it at the end, 8.
    int start = -1;
    EXPECT_EQ(w.ReadWord(start, letters, nullptr).str(), "ab");
    EXPECT_EQ(start, 2);
    EXPECT_EQ(w.ReadWord(start, letters, nullptr).str(), "cd");  // ended by the end of the stream
    EXPECT_EQ(start, 6);
    EXPECT_EQ(w.ReadWord(start, letters, nullptr).str(), "");
    EXPECT_EQ(start, 8);
    Bytes hash(" #x");
    CStream h(&hash.m);
    EXPECT_EQ(h.ReadWord(start, starters, letters).str(), "");  // a start byte that is no word byte
    EXPECT_EQ(start, 1);
}

TEST(MStream, CopiesAndSearch) {
    struct SearchCase {
        const char* bytes;
        const char* text;
        int result;
        int64_t position;
    };
    // A hit returns its offset and leaves the position behind it, so "bc" at 1 gives 3; a miss
    // runs to the end. In "aaab" the hit overlaps a failed attempt that began at 0, so the search
    // must not skip past bytes it has already compared.
    for (SearchCase c : {SearchCase{"abcbc", "bc", 1, 3}, SearchCase{"abd", "bc", -1, 3},
                         SearchCase{"aaab", "aab", 1, 4}, SearchCase{"abc", "", 0, 0}}) {
        Bytes b(c.bytes);
        EXPECT_EQ(Search(c.text, &b.m, 0), c.result) << c.bytes << " " << c.text;
        EXPECT_EQ(b.m.Position(), c.position) << c.bytes << " " << c.text;
    }

    Bytes src("ab\ncd");
    TMemoryStream out;
    CStream o(&out);
    // The delimiter is copied along, hence 3 for "ab\n", and LoadRest continues from there.
    EXPECT_EQ(o.LoadTill(&src.m, '\n'), 3);
    EXPECT_EQ(o.LoadRest(&src.m), 2);
    EXPECT_EQ(o.LoadRest(&src.m), 0);
    EXPECT_EQ(out.Size(), 5);

    struct PatternCase {
        const char* bytes;
        int64_t moved;
    };
    // In "xxENENDyy" the partial match at 2 breaks at the second E, which must itself start a new
    // match; 2 + 2 + 3 = 7 bytes move. Without a complete pattern everything is copied.
    for (PatternCase c : {PatternCase{"xxENENDyy", 7}, PatternCase{"xxEN", 4}, PatternCase{"END", 3}}) {
        Bytes p(c.bytes);
        TMemoryStream target;
        EXPECT_EQ(CStream(&target).LoadTill(&p.m, DynamicArray<unsigned char>{'E', 'N', 'D'}), c.moved) << c.bytes;
        EXPECT_EQ(target.Size(), c.moved);
    }

    Bytes whole("hello");
    // A count of 0 means the whole source from its start, so all five bytes are copied and not
    // just the two after position 3.
    whole.m.Position(3);
    TMemoryStream copy;
    EXPECT_EQ(CStream(&copy).CopyFrom(&whole.m, 0), 5);
}

TEST(CFileStream, ByteOrderMarks) {
    testing_support::TempFolder temp;
    struct MarkCase {
        std::string bytes;
        EUnicodeFileType type;
    };
    // FF FE begins two marks, so the longer one has to be tried first: only two further zero bytes
    // make it UTF-32. With one zero byte it stays UTF-16, and cut-off marks count as none.
    const MarkCase cases[] = {
        {"", uftNone},
        {"\xFF", uftNone},
        {std::string("\xFF\xFE\x41\x00", 4), uftUtf16LittleEndian},
        {std::string("\xFF\xFE\x00\x00", 4), uftUtf32LittleEndian},
        {std::string("\xFF\xFE\x00", 3), uftUtf16LittleEndian},
        {std::string("\x00\x00\xFE\xFF", 4), uftUtf32BigEndian},
        {"\xFE\xFF", uftUtf16BigEndian},
        {"\xEF\xBB\xBF", uftUtf8},
        {"\xEF\xBB", uftNone},
    };
    for (const MarkCase& c : cases) {
        PutFile(temp / "mark.txt", c.bytes);
        CFileStream f(u"C:\\mark.txt");
        EXPECT_EQ(f.ReadUnicodeFileType(), c.type);
    }
    PutFile(temp / "mark.txt", "\xEF\xBB\xBF");
    CFileStream utf8(u"C:\\mark.txt");
    utf8.ReadUnicodeFileType();
    // The mark is consumed, so the next read begins with the text.
    EXPECT_EQ(utf8.getStream()->Position(), 3);

    {
        CFileStream w(u"C:\\new.txt", fmCreate);
        w.WriteUnicodeFileType(uftUtf16LittleEndian);
        // uftNone writes nothing, which leaves the file at two bytes.
        w.WriteUnicodeFileType(uftNone);
    }
    EXPECT_EQ(FileBytes(temp / "new.txt"), "\xFF\xFE");
}

TEST(StreamFiles, WholeFilesAndOpenModes) {
    testing_support::TempFolder temp;
    SaveStringToFile(u"C:\\whole.txt", "0123456789");
    EXPECT_EQ(LoadStringFromFile(u"C:\\whole.txt").str(), "0123456789");
    {
        // Append mode keeps an existing file and starts at its end; for an absent file, as below,
        // it creates an empty one.
        CFileStream append(u"C:\\whole.txt", fomAppend, fsmDenyNone);
        EXPECT_EQ(append.getStream()->Position(), 10);
        append.WriteBuffer("AB");
    }
    EXPECT_EQ(FileBytes(temp / "whole.txt"), "0123456789AB");
    {
        CFileStream created(u"C:\\fresh.txt", fomAppend, fsmExclusive);
        EXPECT_EQ(created.getStream()->Size(), 0);
    }
    EXPECT_EQ(FileBytes(temp / "fresh.txt"), "");
    EXPECT_THROW(LoadStringFromFile(u"C:\\absent.txt"), EFOpenError);
    EXPECT_EQ(FileModeWord(u"C:\\absent.txt", fomAppend, fsmDenyWrite), fmCreate | fmShareDenyWrite);
    EXPECT_EQ(FileModeWord(u"C:\\whole.txt", fomAppend, fsmDenyNone), fmOpenReadWrite | fmShareDenyNone);
    // Values outside both enums fall back to plain reading with no share flag.
    EXPECT_EQ(FileModeWord(u"x", static_cast<EFileOpenMode>(9), static_cast<EFileShareMode>(7)), fmOpenRead);
    CMemoryStream mem(u"C:\\whole.txt");
    EXPECT_EQ(mem.ReadAll().str(), "0123456789AB");
}

TEST(StreamUtilities, SingleBytesAndSkipping) {
    Bytes b("ab");
    b.m.Position(2);
    EXPECT_EQ(ReadChar(&b.m), '\0');
    EXPECT_EQ(b.m.Position(), 2);
    b.m.Position(0);
    EXPECT_EQ(PeekChar(&b.m), 'a');
    EXPECT_EQ(PeekChar(&b.m), 'a');
    Bytes line("a\r\nb");
    SkipLine(&line.m);
    EXPECT_EQ(line.m.Position(), 3);
    // The position stops at the last byte, not behind it: on five bytes, counts 5 and 10 both end
    // at 4.
    for (auto [count, position] : {std::pair{2, 2}, std::pair{5, 4}, std::pair{10, 4}}) {
        Bytes five("12345");
        SkipBytes(&five.m, count);
        EXPECT_EQ(five.m.Position(), position) << count;
    }
    Bytes white(" \tx");
    SkipWhitespaces(&white.m);
    EXPECT_EQ(white.m.Position(), 2);
    // Byte A0, a no-break space in some code pages, is not skipped.
    Bytes high("\xA0x");
    SkipWhitespaces(&high.m);
    EXPECT_EQ(high.m.Position(), 0);
    Bytes semi("a;b");
    EXPECT_TRUE(ReadUntil(&semi.m, ';'));
    EXPECT_EQ(semi.m.Position(), 2);
    Bytes none("ab");
    EXPECT_FALSE(ReadUntil(&none.m, ';'));
}

TEST(StreamUtilities, DelimitedTextsAndLines) {
    struct Case {
        const char* bytes;
        const char* result;
        int64_t position;
    };
    // The delimiter is consumed but not returned, so "ab;cd" ends at 3. Without one, the text runs
    // to the end.
    for (Case c : {Case{"ab;cd", "ab", 3}, Case{"ab", "ab", 2}}) {
        Bytes b(c.bytes);
        EXPECT_EQ(ReadStringUntil(&b.m, ';').str(), c.result);
        EXPECT_EQ(b.m.Position(), c.position);
    }
    // A zero delimiter reads nothing and leaves the position alone.
    Bytes zero("ab");
    EXPECT_EQ(ReadStringUntil(&zero.m, '\0').str(), "");
    EXPECT_EQ(zero.m.Position(), 0);
    Bytes two("ab,cd");
    EXPECT_EQ(ReadStringUntil2(&two.m, ';', ',').str(), "ab");
    Bytes end("xxENDyy");
    EXPECT_EQ(ReadStringUntil(&end.m, AnsiString("END")).str(), "xx");
    EXPECT_EQ(end.m.Position(), 5);
    // The start of a delimiter that never completes belongs to the text and must not be lost.
    Bytes partial("xxEN");
    EXPECT_EQ(ReadStringUntil(&partial.m, AnsiString("END")).str(), "xxEN");
    Bytes ansi("\xC4\x41;");
    EXPECT_EQ(ReadNextDelimitedAnsiText(&ansi.m, ';').str(), "\xC4\x41");
    // Four UTF-16 little-endian units, so the explicit size of 8 is needed to keep the zero bytes.
    Bytes wide(std::string("a\0b\0;\0c\0", 8));
    EXPECT_EQ(ReadNextDelimitedUnicodeText(&wide.m, ';').str(), u"ab");
    Bytes crlf("ab\r\ncd");
    EXPECT_EQ(ReadLine(&crlf.m).str(), "ab");
    EXPECT_EQ(ReadLine(&crlf.m).str(), "cd");
    // Only \r\n ends a line for this function; a lone \n stays in the text, unlike in
    // CStream::ReadLine.
    Bytes lf("ab\ncd\r\n");
    EXPECT_EQ(ReadLine(&lf.m).str(), "ab\ncd");
    Bytes few("xy");
    AnsiString got = ReadBytes(&few.m, 4);
    EXPECT_EQ(got.Length(), 3);
    // AnsiString counts from 1, so this is the last of the three characters.
    EXPECT_EQ(got[3], '\0');
}

TEST(StreamUtilities, Integers) {
    Bytes a("-12x");
    EXPECT_EQ(ReadInteger(&a.m), -12);
    // The byte that ends the number is consumed as well: "-12" plus "x" makes 4.
    EXPECT_EQ(a.m.Position(), 4);
    Bytes x("x");
    EXPECT_THROW(ReadInteger(&x.m), EConvertError);
    // On failure the Def variant has still consumed the byte it looked at, while the Unget variant
    // below puts the position back.
    Bytes d("x");
    EXPECT_EQ(ReadIntegerDef(&d.m, 7), 7);
    EXPECT_EQ(d.m.Position(), 1);
    Bytes u("x");
    EXPECT_EQ(ReadIntegerUnget(&u.m, 7), 7);
    EXPECT_EQ(u.m.Position(), 0);
    Bytes e("");
    EXPECT_EQ(ReadIntegerUnget(&e.m, 7), 7);
    EXPECT_EQ(e.m.Position(), 0);
    // A minus is a sign only at the front; here it ends the number and is consumed.
    Bytes m("1-2");
    EXPECT_EQ(ReadInteger(&m.m), 1);
    EXPECT_EQ(m.m.Position(), 2);
    Bytes big("9999999999;");
    EXPECT_EQ(ReadInt64(&big.m), 9999999999LL);
    // Too large for 32 bits, so the default is returned instead of a truncated value.
    Bytes over("9999999999;");
    EXPECT_EQ(ReadIntegerDef(&over.m, -1), -1);
    Bytes bad("-;");
    EXPECT_EQ(ReadInt64Def(&bad.m, 5), 5);
    Bytes ung(";");
    EXPECT_EQ(ReadInt64Unget(&ung.m, 5), 5);
    EXPECT_EQ(ung.m.Position(), 0);
}

TEST(StreamUtilities, LinesAroundAndWholeStrings) {
    Bytes lines("a\nb\nc");
    // Line breaks are counted, so the unfinished "c" adds nothing. With 2 as the limit only "a\n"
    // is looked at, which gives 1.
    EXPECT_EQ(CountLines(&lines.m, -1), 2);
    EXPECT_EQ(CountLines(&lines.m, 2), 1);
    Bytes empty("");
    EXPECT_EQ(CountLines(&empty.m, -1), 0);

    Bytes text("ab\r\ncd\r\n");
    struct Around {
        int64_t position;
        const char* line;
    };
    // Offset 3 is the \n of the first break and still belongs to "ab"; offset 4 starts "cd". The
    // position is restored each time.
    for (Around c : {Around{5, "cd"}, Around{3, "ab"}, Around{0, "ab"}, Around{4, "cd"}}) {
        text.m.Position(c.position);
        EXPECT_EQ(GetCurrStrLine(&text.m).str(), c.line) << c.position;
        EXPECT_EQ(text.m.Position(), c.position);
    }
    Bytes old("abcd");
    // Overwrites in place without shortening, unlike WriteAll, so "cd" survives.
    SaveStringToStream(&old.m, "xy");
    EXPECT_EQ(old.all(), "xycd");
    EXPECT_EQ(LoadStringFromStream(&old.m).str(), "xycd");
    SaveStringToStream(nullptr, "x");
    EXPECT_EQ(LoadStringFromStream(nullptr).str(), "");
    TMemoryStream out;
    WriteString(&out, "a");
    WriteUTF8String(&out, "\xC3\xA4");
    WriteEndOfLine(&out);
    // No length prefixes here: 1 byte for "a", 2 for the UTF-8 character and 2 for the line end.
    EXPECT_EQ(out.Size(), 5);
}

}  // namespace
