/*
 * Checks a list of flags packed eight to a byte, lowest bit first, through its bytes, its comma
 * text and the results of its changes. Spare bits in the last byte stay zero, so flags of equal
 * content have equal bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "baselib/values/Utl_CFlags.h"

namespace {

using UTL::CFlags;

TEST(CFlags, StorageAndSpareBits) {
    // Nine flags need two bytes, and only the lowest bit of the second is in use, hence 0x01.
    CFlags nine(9, true);
    EXPECT_EQ(nine.Bytes(), (std::vector<uint8_t>{0xFF, 0x01}));
    EXPECT_TRUE(nine.AreAllFlagsTrue());
    EXPECT_EQ(nine.getCommaText().str(), u"1,1,1,1,1,1,1,1,1");
    CFlags eight(8, true);
    EXPECT_EQ(eight.Bytes(), (std::vector<uint8_t>{0xFF}));
    EXPECT_TRUE(eight.AreAllFlagsTrue());
    CFlags sixteen(16, true);
    CFlags four(sixteen, 4);
    EXPECT_EQ(four.Bytes(), (std::vector<uint8_t>{0x0F}));
    EXPECT_TRUE(four == CFlags(4, true));
    // With no flags, "all true" is false and "all false" is true.
    CFlags zero(0, true);
    EXPECT_FALSE(zero.AreAllFlagsTrue());
    EXPECT_TRUE(zero.AreAllFlagsFalse());
}

TEST(CFlags, CountChangesKeepAndClear) {
    CFlags f(8, true);
    f.setCount(3);
    EXPECT_EQ(f.getCommaText().str(), u"1,1,1");
    // Flags dropped by the smaller count must come back as 0 and not with their old value.
    f.setCount(8);
    EXPECT_EQ(f.getCommaText().str(), u"1,1,1,0,0,0,0,0");
    CFlags g(8, true);
    g.setCount(0);
    g.setCount(5);
    EXPECT_TRUE(g.AreAllFlagsFalse());
    // SetFlag tells whether the flag changed, and it was already false.
    EXPECT_FALSE(g.SetFlag(2, false));
    EXPECT_TRUE(g.SetFlag(2, true));
    EXPECT_FALSE(g.SetFlag(2, true));
    g.Clear();
    EXPECT_EQ(g.getCount(), 0);
    EXPECT_EQ(g.getCommaText().str(), u"");
    EXPECT_TRUE(g.AreAllFlagsFalse());
}

TEST(CFlags, LogicComparisonAndText) {
    CFlags a(16, true), b(8);
    b.setItem(0, true);
    // b covers only the first byte, so the second byte of a stays as it was.
    a &= b;
    EXPECT_EQ(a.Bytes(), (std::vector<uint8_t>{0x01, 0xFF}));
    CFlags x(4), y(4);
    x.setItem(0, true);
    y.setItem(1, true);
    EXPECT_EQ((x | y).getCommaText().str(), u"1,1,0,0");
    EXPECT_EQ((x ^ x).getCommaText().str(), u"0,0,0,0");
    EXPECT_EQ(x.getCommaText().str(), u"1,0,0,0");
    EXPECT_EQ((~x).getCommaText().str(), u"0,1,1,1");
    EXPECT_TRUE(CFlags(3) < CFlags(4));
    EXPECT_TRUE(y < x || x < y);
    CFlags t;
    t.setCommaText(u"1,0,1");
    EXPECT_EQ(t.getCommaText().str(), u"1,0,1");
    // Non-zero numbers count as 1, while x and the empty entry count as 0, and each entry keeps
    // its place.
    t.setCommaText(u"2,-1,x,,0");
    EXPECT_EQ(t.getCommaText().str(), u"1,1,0,0,0");
    CFlags c(5);
    // Assign reports a change, so repeating it gives false. A null pointer clears the flags.
    EXPECT_TRUE(c.Assign(t));
    EXPECT_FALSE(c.Assign(t));
    EXPECT_TRUE(c.Assign(static_cast<const CFlags*>(nullptr)));
    EXPECT_TRUE(c.AreAllFlagsFalse());
    UTL::CIntVector v;
    for (int i : {0, 3, 0}) v.push_back(i);
    c.Assign(v);
    EXPECT_EQ(c.getCommaText().str(), u"0,1,0");
    CFlags mask(3);
    mask.setItem(1, true);
    CFlags all(3, true);
    all.ClearFlags(mask);
    EXPECT_EQ(all.getCommaText().str(), u"1,0,1");
}

}  // namespace
