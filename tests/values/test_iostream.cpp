/*
 * Checks the text input and output streams and the dump of variants through the output stream.
 * Reading moves a position and sets the eof and fail states, which the caller has to ask for
 * because a returned character alone does not reveal the end. Numbers use a decimal point in both
 * directions, whatever the regional settings say.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "baselib/values/BTL_IOStream.h"
#include "baselib/values/Utl_cvariant.h"
#include "baselib/values/Utl_cvariants.h"
#include "platform/win/International.h"

namespace {

using namespace BTL;

TEST(CInStream, ExtractsNumbersAndWords) {
    CInStream two("12 34");
    int a = 0, b = 0;
    two >> a;
    // The first number ends at the blank, so the end is not reached. The second runs into the end,
    // which sets eof but not fail.
    EXPECT_FALSE(two.eof());
    two >> b;
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);
    EXPECT_TRUE(two.eof());
    EXPECT_FALSE(two.fail());

    CInStream abc("abc");
    int x = 5;
    abc >> x;
    EXPECT_TRUE(abc.fail());
    EXPECT_EQ(abc.tellg(), 0);

    CInStream minus("-5");
    unsigned u = 0;
    minus >> u;
    EXPECT_TRUE(minus.fail());

    CInStream d1("2.5e3x");
    double d = 0;
    d1 >> d;
    EXPECT_EQ(d, 2500);
    EXPECT_EQ(d1.peek(), 'x');
    CInStream d2("1,5");
    // The comma ends the number, which leaves 1 in d and the position at 1.
    d2 >> d;
    EXPECT_EQ(d, 1);
    EXPECT_EQ(d2.tellg(), 1);
    CInStream bad("1e");
    bad >> d;
    EXPECT_TRUE(bad.fail());

    // The literal is split so that the letter e is not read as part of the hex escape.
    CInStream word("  Gr\xFC\xDF" "e rest");
    AnsiString w;
    word >> w;
    EXPECT_EQ(w.str(), "Gr\xFC\xDF" "e");
    EXPECT_EQ(word.peek(), ' ');
    UnicodeString uw;
    word >> uw;
    EXPECT_EQ(uw.str(), u"rest");
    long long big = 0;
    CInStream bigs(" 9000000000");
    bigs >> big;
    EXPECT_EQ(big, 9000000000LL);
}

TEST(CInStream, UnformattedReads) {
    char buf[10];
    CInStream lf("ab\ncd");
    // Without a delimiter argument the line break is consumed and counted, giving 3. With an
    // explicit one, as below, it stays in the stream and the count is 2.
    lf.get(buf, 10);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(lf.gcount(), 3);
    EXPECT_EQ(lf.tellg(), 3);
    CInStream semi("ab;cd");
    semi.get(buf, 10, ';');
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(semi.gcount(), 2);
    EXPECT_EQ(semi.peek(), ';');

    char four[4];
    CInStream longer("abcdef");
    // Three characters and the terminator fill the buffer. Unlike in std::istream, a full buffer
    // is not a failure.
    longer.getline(four, 4);
    EXPECT_STREQ(four, "abc");
    EXPECT_EQ(longer.gcount(), 3);
    EXPECT_TRUE(longer.good());
    CInStream tail("ab");
    tail.getline(buf, 10);
    EXPECT_STREQ(buf, "ab");
    EXPECT_TRUE(tail.eof());
    EXPECT_FALSE(tail.fail());

    std::memset(buf, 'z', sizeof buf);
    CInStream one("ab");
    // A size of 1 has no room for a character, so the call fails and does not even write the
    // terminator.
    one.get(buf, 1);
    EXPECT_TRUE(one.fail());
    EXPECT_EQ(buf[0], 'z');

    CInStream short4("abcd");
    short4.read(buf, 10);
    EXPECT_EQ(short4.gcount(), 4);
    EXPECT_TRUE(short4.eof());
    EXPECT_TRUE(short4.fail());

    CInStream p("q");
    EXPECT_EQ(p.peek(), 'q');
    EXPECT_EQ(p.peek(), 'q');
    EXPECT_EQ(p.get(), 'q');
    // At the end get returns 0, and the byte \xFF below returns -1 as a valid character, so
    // neither value can serve as an end test.
    EXPECT_EQ(p.get(), 0);
    EXPECT_TRUE(p.eof());
    EXPECT_TRUE(p.fail());
    CInStream high("\xFF");
    EXPECT_EQ(high.get(), -1);
    CInStream s("abc");
    s.seekg(2);
    EXPECT_EQ(s.seekoff(0, AStream::cur), 2);
    s.seekg(-1, AStream::end);
    EXPECT_EQ(s.tellg(), 2);
}

TEST(COutStream, InsertsWithAPointAndBuildsStrings) {
    RegionalSettings rs = GetRegionalSettings();
    // The decimal comma must be in force, or the points expected below would prove nothing.
    ASSERT_EQ(rs.decimalSeparator, u',');
    COutStream out;
    out << static_cast<short>(255) << ' ' << static_cast<long long>(-1) << ' ' << true << ' ' << 0.1 << ' ' << 1e20
        << ' ' << 2.5f;
    EXPECT_EQ(out.str(0).str(), "255 -1 1 0.1 1E20 2.5");
    COutStream b;
    b << "ab" << 7;
    // str stops at the embedded null, so "cd" does not show. Its argument is the start offset, and
    // reading leaves the write position alone.
    b.put('\0');
    b << "cd";
    int64_t position = b.tellp();
    EXPECT_EQ(b.str(0).str(), "ab7");
    EXPECT_EQ(b.str(1).str(), "b7");
    EXPECT_EQ(b.tellp(), position);
    COutStream f;
    // 3000 letters, the bar and one digit make 3002, so long formatted text must not be cut.
    std::string longText(3000, 'q');
    f.Write_VA("%s|%d", longText.c_str(), 5);
    EXPECT_EQ(f.str(0).Length(), 3002);
    COutStream u;
    u << UnicodeString(u"\u00E4") << u"x";
    EXPECT_EQ(u.str(0).str(), "\xE4x");
}

TEST(CVariantDump, WritesEveryKind) {
    using UTL::CVariant;
    using UTL::CVariants;
    auto dump = [](const CVariant& v) {
        COutStream out;
        v.WriteTo(out);
        return out.str(0).str();
    };
    EXPECT_EQ(dump(CVariant()), "NULL");
    EXPECT_EQ(dump(CVariant(true)), "1");
    EXPECT_EQ(dump(CVariant(-4)), "-4");
    EXPECT_EQ(dump(CVariant(int64_t(1) << 40)), "1099511627776");
    EXPECT_EQ(dump(CVariant(2.5)), "2.5");
    EXPECT_EQ(dump(CVariant(TDateTime(46380.0))), "24.12.2026");
    // Quotes inside a text are written as they are, without escaping.
    EXPECT_EQ(dump(CVariant("say \"x\"")), "\"say \"x\"\"");
    EXPECT_EQ(dump(CVariant(u"w")), "\"w\"");
    CVariant array;
    array.AddItem(CVariant(1));
    array.AddItem(CVariant(2));
    // An array variant is written with two pairs of brackets, a CVariants with one.
    EXPECT_EQ(dump(array), "[[1,2]]");
    CVariants items;
    items << 1 << "a" << static_cast<const char*>(nullptr);
    COutStream out;
    items.WriteTo(out);
    EXPECT_EQ(out.str(0).str(), "[1,\"a\",NULL]");
    COutStream empty;
    CVariants().WriteTo(empty);
    EXPECT_EQ(empty.str(0).str(), "[]");
}

}  // namespace
