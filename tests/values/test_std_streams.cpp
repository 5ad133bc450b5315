/*
 * Tests character streams over files and over the platform's stream objects, in two families: the
 * library's own readers and adapters derived from the standard streams. The adapters keep a buffer
 * of their own, so the tests watch the logical position, put-back, refills and the platform
 * position separately. The last part lets several readers work on one file without private buffers
 * getting in the way. Blocks around writers matter: the writer is destroyed before the file or
 * memory is compared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <locale>
#include <string>

#include "baselib/values/BTL_FileIOStream.h"
#include "baselib/values/BTL_Stream.h"
#include "baselib/values/BTL_StdStream.h"
#include "baselib/values/BTL_StdStream_Utilities.h"
#include "platform/vcl/Exceptions.h"
#include "support/TempFolder.h"

namespace {

using namespace BTL;

std::string FileBytes(const std::string& path) {
    // Binary mode keeps carriage returns, so the comparisons see the exact bytes.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void PutFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The caller owns the result. Writing leaves the position at the end, hence the reset to 0 before
// reading.
TMemoryStream* Memory(const std::string& s) {
    auto* m = new TMemoryStream();
    m->WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
    m->Position(0);
    return m;
}

TEST(FileCharStreams, TokenReader) {
    testing_support::TempFolder temp;
    PutFile(temp / "tokens.txt", "I 42\n-I x12;x\na\nb\ncd");
    CFileInStreamEx in(u"C:\\tokens.txt");
    EXPECT_EQ(in.ReadTypeChar(), 'I');
    EXPECT_EQ(in.ReadInteger(), 42);
    // The number ends at offset 3, and the line break at 4 that stopped it is consumed as well.
    EXPECT_EQ(in.tellg(), 5);
    char type = 0;
    // Accepts an optional '-' before the type character and reports it through the return value.
    EXPECT_TRUE(in.ReadTypeCharEx(type, '-'));
    EXPECT_EQ(type, 'I');
    // There are no digits before 'x', so the default comes back and 'x' stays unread, unlike with
    // ReadInteger, which swallows its terminator.
    EXPECT_EQ(in.ReadIntegerUnget(5), 5);
    EXPECT_EQ(in.peek(), 'x');
    in.SkipBytes(1);
    EXPECT_EQ(in.ReadInteger(';'), 12);
    EXPECT_EQ(in.peek(), 'x');
    in.SkipLine();
    // Lines count from zero: the breaks at offsets 4 and 13 lie before the position, which makes
    // 2.
    EXPECT_EQ(in.getCurrLine(), 2);
    in.SkipLine();
    in.SkipLine();
    int64_t atC = in.tellg();
    EXPECT_EQ(in.getCurrLine(), 4);
    EXPECT_EQ(in.tellg(), atC);  // the read position is given back
    // Returns the whole line without moving, so ReadString can still read the same "cd".
    EXPECT_EQ(in.getCurrStrLine().str(), "cd");
    EXPECT_EQ(in.ReadString().str(), "cd");
    EXPECT_EQ(in.getSize(), 20);

    CFileInStreamEx semi(u"C:\\tokens.txt");
    // Offset 13 is the line break before "a", where no number follows.
    semi.SkipBytes(13);
    EXPECT_THROW(semi.ReadInteger(';'), EConvertError);

    {
        // Opening without a mode discards the old content. Lines end in CR LF, and U+00E4 is
        // stored as the single byte E4.
        CFileOutStream out(u"C:\\tokens.txt");
        out.WriteLine("ab");
        out.WriteLine(UnicodeString(u"\u00E4"));
    }
    EXPECT_EQ(FileBytes(temp / "tokens.txt"), "ab\r\n\xE4\r\n");
    EXPECT_THROW(CFileInStream(u"C:\\missing.txt"), EFOpenError);
    {
        CFileOutStream append(u"C:\\tokens.txt", fomAppend, fsmDenyNone);
        append << "z";
    }
    EXPECT_EQ(FileBytes(temp / "tokens.txt"), "ab\r\n\xE4\r\nz");
}

TEST(StdStreamAdapters, SynchronisationAndRefills) {
    std::unique_ptr<TMemoryStream> abc(Memory("abc"));
    abc->Position(1);
    {
        // ssKeep starts at the platform position 1 and reads 'b'; ssRewind below goes back to 0
        // and reads 'a'.
        CStdInStream keep(abc.get(), ssKeep);
        EXPECT_EQ(keep.get(), 'b');
    }
    abc->Position(1);
    {
        CStdInStream rewind(abc.get(), ssRewind);
        EXPECT_EQ(rewind.get(), 'a');
    }
    // 600 characters need more than one fill of the buffer; the different last one shows that the
    // end is not lost.
    std::string big(600, 'q');
    big[599] = 'z';
    std::unique_ptr<TMemoryStream> m(Memory(big));
    CStdInStream in(m.get(), ssNone);
    std::string got;
    int c = 0;
    while ((c = in.get()) != EOF) got += char(c);
    EXPECT_EQ(got, big);

    // The byte FF must not be mistaken for EOF, which happens when a negative char is returned
    // without conversion. The literal is split because "B" would otherwise be read as a further
    // hex digit.
    std::unique_ptr<TMemoryStream> ff(Memory("A\xFF" "B"));
    CStdInStream high(ff.get(), ssNone);
    std::string all((std::istreambuf_iterator<char>(high)), {});
    EXPECT_EQ(all, "A\xFF" "B");
}

TEST(StdStreamAdapters, PositionsPutBackAndSeeks) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += char('a' + i % 26);
    std::unique_ptr<TMemoryStream> m(Memory(text));
    CStdInStream in(m.get(), ssNone);
    char ten[10];
    in.read(ten, 10);
    // The position counts the characters taken and not those already fetched into the buffer.
    EXPECT_EQ(in.tellg(), 10);
    std::unique_ptr<TMemoryStream> s(Memory("abcdef"));
    CStdInStream small(s.get(), ssNone);
    EXPECT_EQ(small.get(), 'a');
    char three[3];
    small.read(three, 3);
    EXPECT_EQ(std::string(three, 3), "bcd");

    // Put-back across a refill: four characters are kept.
    CStdInStream pb(m.get(), ssRewind);
    // These reads use up the first buffer of 256, so the next get has to refill.
    for (int i = 0; i < 256; ++i) pb.get();
    EXPECT_EQ(pb.get(), text[256]);  // refill
    // The character just taken and the four kept from the previous buffer.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(pb.unget().good()) << i;
    EXPECT_TRUE(pb.unget().fail());

    CStdInStream seek(m.get(), ssRewind);
    // This read fills the buffer. Offset 100 then lies inside it, while 290 lies beyond the first
    // 256 characters and needs a new fill.
    seek.get();
    int64_t platformBefore = m->Position();
    seek.seekg(100);
    EXPECT_EQ(m->Position(), platformBefore);  // inside the buffer: the platform stream stays
    EXPECT_EQ(seek.get(), text[100]);
    seek.seekg(290);
    EXPECT_EQ(seek.get(), text[290]);
}

class FailingStream : public TMemoryStream {
public:
    // Only reading fails; writing still works, so the stream can be filled first.
    int64_t Read(void*, int64_t) override { throw EReadError(u"Stream read error: device gone"); }
};

TEST(StdStreamAdapters, ReadErrorsAreNotTheEndOfTheData) {
    FailingStream broken;
    broken.WriteBuffer("abc", 3);
    broken.Position(0);
    CStdInStream in(&broken, ssNone);
    EXPECT_EQ(in.get(), EOF);
    // The failure shows as badbit, which tells it apart from an ordinary end, although get returns
    // EOF in both cases.
    EXPECT_TRUE(in.bad());
    // The state must be cleared first: switching on exceptions while badbit is set would throw at
    // once. Afterwards the stream's own exception type reaches the caller.
    in.clear();
    in.exceptions(std::ios_base::badbit);
    EXPECT_THROW(in.get(), EReadError);
}

TEST(StdStreamAdapters, OutputAndFiles) {
    std::unique_ptr<TMemoryStream> m(Memory("0123456789"));
    m->Position(5);
    {
        CStdOutStream out(m.get(), ssKeep);
        // Three characters replace offsets 5 to 7, so "567" becomes "ab7" and the rest stays.
        out << "ab" << 7;
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m->Memory()), 10), "01234ab789");
    m->Position(5);
    {
        CStdOutStream out(m.get(), ssRewind);
        out << "X";
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m->Memory()), 10), "X1234ab789");

    testing_support::TempFolder temp;
    // This output stream needs an existing file and throws without one.
    EXPECT_THROW(CStdOutFileStream(u"C:\\none.txt"), EFOpenError);
    PutFile(temp / "doc.json", "{\"a\": 1}");
    {
        CStdInFileStream in(u"C:\\doc.json");
        std::string s((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(s, "{\"a\": 1}");
    }
    {
        CStdOutFileStream out(u"C:\\doc.json");
        // Three bytes overwrite {"a and the remaining five stay.
        out << "[2]";
    }
    EXPECT_EQ(FileBytes(temp / "doc.json"), "[2]\": 1}");  // neither created nor truncated
}

TEST(StdStreamUtilities, ReadersOnStandardStreams) {
    std::unique_ptr<TMemoryStream> m(Memory("ab;cd,e"));
    CStdInStream in(m.get(), ssNone);
    // Any character of the set ends the text and is consumed, so 'c' comes next.
    EXPECT_EQ(ReadStringUntil(in, AnsiString(",;")).str(), "ab");
    EXPECT_EQ(in.peek(), 'c');
    // The explicit length 4 is needed because the literal contains a zero that would otherwise end
    // it.
    std::unique_ptr<TMemoryStream> z(Memory(std::string("ab\0c", 4)));
    CStdInStream zin(z.get(), ssNone);
    EXPECT_EQ(ReadStringUntil(zin, '\0').str(), "ab");
    std::unique_ptr<TMemoryStream> w(Memory(" \t\nx"));
    CStdInStream win(w.get(), ssNone);
    SkipWhitespaces(win);
    EXPECT_EQ(win.peek(), 'x');
    std::unique_ptr<TMemoryStream> l(Memory("ab\r\ncd"));
    CStdInStream lin(l.get(), ssNone);
    // Offset 5 is the 'd', yet the whole line is returned. Offset 3 is the line feed itself, which
    // belongs to the line it ends, and the carriage return is kept.
    lin.seekg(5);
    EXPECT_EQ(GetCurrStrLine(lin).str(), "cd");
    lin.seekg(3);
    EXPECT_EQ(GetCurrStrLine(lin).str(), "ab\r");
    EXPECT_EQ(lin.tellg(), 3);
    std::unique_ptr<TMemoryStream> c(Memory("a\nb\n"));
    CStdInStream cin2(c.get(), ssNone);
    EXPECT_EQ(CountLines(cin2, -1), 2);
    std::unique_ptr<TMemoryStream> two(Memory("xy"));
    CStdInStream tin(two.get(), ssNone);
    EXPECT_EQ(ReadBytes(tin, 4).Length(), 3);
    std::unique_ptr<TMemoryStream> n(Memory("-12x7"));
    CStdInStream nin(n.get(), ssNone);
    // The 'x' that ends -12 is consumed, so the next call starts directly at 7.
    EXPECT_EQ(ReadInteger(nin), -12);
    EXPECT_EQ(ReadIntegerUnget(nin, 3), 7);

    testing_support::TempFolder temp;
    PutFile(temp / "t.txt", "ab\tcd ef");
    CStdFileInStreamEx f(u"C:\\t.txt");
    // The blank ends the string but the tab does not.
    EXPECT_EQ(f.ReadString().str(), "ab\tcd");
    EXPECT_EQ(f.getSize(), 8);
    f.SkipBytes(100);
    EXPECT_EQ(f.get(), EOF);
    // A missing file sets the fail state here instead of throwing as CFileInStream does. Reads
    // then give empty text or the default, and ReadInteger without a default throws.
    CStdFileInStreamEx missing(u"C:\\missing.txt");
    EXPECT_TRUE(missing.fail());
    EXPECT_EQ(missing.ReadString().str(), "");
    EXPECT_EQ(missing.ReadIntegerDef(4), 4);
    EXPECT_THROW(missing.ReadInteger(), EConvertError);
    // This is -1, the position of a failed stream, seen as an unsigned 32-bit number.
    EXPECT_EQ(missing.getPosition(), 4294967295LL);
    PutFile(temp / "l.txt", "a\nb");
    CStdFileInStreamEx lines(u"C:\\l.txt");
    lines.seekg(2);
    EXPECT_EQ(lines.getCurrLine(), 1);
    // Counting lines has restored the position, so 'b' is still next.
    EXPECT_EQ(lines.get(), 'b');
    {
        CStdFileOutStreamEx out(u"C:\\o.txt");
        out << "x\n";
    }
    EXPECT_EQ(FileBytes(temp / "o.txt"), "x\n");
}

}  // namespace

namespace {

// Three readers share one file stream; each sees exactly where the others stopped.
TEST(MixedReaders, ShareExactPositionsOnARealFile) {
    testing_support::TempFolder temp;
    std::string body = "word 123\nline two\r\n";
    // A four-byte length, low byte first, precedes the five characters, which makes nine bytes;
    // the count is given because of the zeros inside.
    body += std::string("\x05\0\0\0tail!", 9);
    body += std::string(70000, 'x') + "END";
    PutFile(temp / "mixed.bin", body);
    BTL::CFileStream file(u"C:\\mixed.bin", fmOpenReadWrite | fmShareDenyNone);
    TStream* s = file.getStream();
    BTL::CInStream chars(s, BTL::ssNone);
    AnsiString word;
    chars >> word;
    EXPECT_EQ(word.str(), "word");
    // The reader takes no more than it needs: the file stands right behind "word", so another
    // reader can go on from there.
    EXPECT_EQ(s->Position(), 4);
    int n = 0;
    chars >> n;
    EXPECT_EQ(n, 123);
    EXPECT_EQ(s->Position(), 8);
    // Skips the rest of the first line, the break at offset 8. The next line with its CR LF then
    // ends at 19, and the nine bytes of the counted string end at 28.
    BTL::SkipLine(s);
    EXPECT_EQ(BTL::ReadLine(s).str(), "line two");
    EXPECT_EQ(s->Position(), 19);
    EXPECT_EQ(file.ReadString().str(), "tail!");
    EXPECT_EQ(s->Position(), 28);
    // Moves the shared file directly, and chars must continue from the new place.
    s->Seek(70000, soCurrent);
    char end[4];
    chars.read(end, 3);
    EXPECT_EQ(std::string(end, 3), "END");
    EXPECT_EQ(s->Position(), int64_t(body.size()));
    // A write between reads lands at the exact position and is read back.
    s->Position(5);
    EXPECT_EQ(chars.get(), '1');
    // The read left the position at 6, so the two bytes replace "23" and turn 123 into 199.
    file.WriteBuffer("99");
    EXPECT_EQ(s->Position(), 8);
    s->Position(5);
    chars >> n;
    EXPECT_EQ(n, 199);
}

// The locale check answers the standard ctype facet's number, the same on every call (a new
// locale with a facet of the library's own never renumbers the standard facets).
TEST(StdStreamAdapters, LocaleMachineryCheck) {
    unsigned first = 0;
    // Stops the test on an exception, since the comparison below needs a first answer.
    ASSERT_NO_THROW(first = BTL::Test_CStdLocale_id());
    EXPECT_EQ(BTL::Test_CStdLocale_id(), first);
}

}  // namespace
