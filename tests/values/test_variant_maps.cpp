/*
 * Checks the maps from keys to variants, the name and value pairs that become SQL assignments, and
 * the variant array. Lookups are tested for hits, for missing keys and for values that do not
 * convert, where the caller's default is returned. The array tests cover ordering, parsing and
 * conversion to other array forms and back.
 */
#include <gtest/gtest.h>

#include "baselib/values/BTL_VariantMaps.h"
#include "platform/win/International.h"

namespace {

using namespace BTL;
using namespace System;

TEST(VariantMaps, KeysLookupsAndSql) {
    CInt64VariantMap m;
    EXPECT_EQ(m.Append(Variant(1)), 1);
    m[5] = Variant(2);
    // Append uses the largest key plus one, so 5 is followed by 6. An empty map starts at 1, and
    // so does one whose largest key is -1, which skips 0.
    EXPECT_EQ(m.Append(Variant(3)), 6);
    CInt64VariantMap wrap;
    wrap[-1] = Variant(0);
    EXPECT_EQ(wrap.Append(Variant(1)), 1);
    EXPECT_TRUE(VarIsEmpty(m.Find(99)));
    m.Delete(5);
    EXPECT_EQ(m.size(), 2u);
    CNativeIntVariantMap n;
    EXPECT_EQ(n.Append(Variant(u"a")), 1);
    EXPECT_EQ(n.GetValue(1).AsString().str(), u"a");

    CStrVariantMap s;
    s[u"n"] = Variant(u"12");
    s[u"x"] = Variant(u"abc");
    s[u"b"] = Variant(u"true");
    EXPECT_TRUE(VarIsEmpty(s.Find(u"missing")));
    EXPECT_EQ(s.FindInt(u"n", -1), 12);
    EXPECT_EQ(s.FindInt(u"x", -1), -1);
    // The property variant also understands the word "true" and returns 1 for it.
    EXPECT_EQ(s.FindPropertyInt(u"b", -1), 1);
    EXPECT_EQ(s.FindInt64(u"none", 7), 7);
    TStringList info;
    s.AddInfoTextTo(&info);
    EXPECT_EQ(info[0].str(), u"b = true");

    // This test has no fixture, so it sets the regional defaults itself before values are turned
    // into text.
    ResetRegionalSettings();
    CNameValuePairs p;
    p.Add(u"NAME", Variant(u"O'Neil"));
    p.Add(u"COUNT", Variant(3));
    p.Add(u"FACTOR", Variant(1.5));
    p.Add(u"TESTED", Variant(TDateTime(46380.0)));
    p.Add(u"NOTE", Null());
    // Pairs keep the order in which they were added. Quotes are doubled, the decimal separator is
    // a point, and day 46380 counted from 1899-12-30 is 2026-12-24.
    EXPECT_EQ(p.GetSqlUpdateAssign().str(), u"NAME='O''Neil',COUNT=3,FACTOR=1.5,TESTED='2026-12-24',NOTE=NULL");
    p.Assign(u"ONLY", Variant(1));
    EXPECT_EQ(p.size(), 1u);
}

TEST(VariantMaps, VariantArrays) {
    CVariants one;
    one.push_back(Variant(u"5"));
    // Equality with a number needs exactly one element, which is converted first, so the text "5"
    // matches until a second element is added.
    EXPECT_TRUE(one == 5);
    one.push_back(Variant(1));
    EXPECT_FALSE(one == 5);
    CVariants a, b, c;
    a.push_back(Variant(1));
    a.push_back(Variant(2));
    b = a;
    b.setItem(1, Variant(3));
    c = a;
    c.push_back(Variant(0));
    // The first differing element decides, here 2 against 3. If one array is the beginning of the
    // other, the shorter one is smaller.
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a < c);
    EXPECT_FALSE(a < a);
    CVariants t;
    // Each part gets the narrowest fitting type: integer, double, then text. The quoted empty part
    // becomes Null.
    t.setCommaText(u"1,2.5,word,\"\"");
    ASSERT_EQ(t.getCount(), 4);
    EXPECT_EQ(VarType(t[0]), varInteger);
    EXPECT_EQ(VarType(t[1]), varDouble);
    EXPECT_EQ(VarType(t[2]), varUString);
    EXPECT_TRUE(VarIsNull(t[3]));
    UTL::CVariants tagged;
    tagged << true << 7;
    CVariants fromTagged(tagged);
    // The bool from the tagged array arrives as an integer.
    EXPECT_EQ(VarType(fromTagged[0]), varInteger);
    UTL::CVariants back;
    fromTagged.GetVariants(back);
    EXPECT_EQ(back.GetCount(), 2);
    Variant array = fromTagged.getVarArray();
    CVariants again;
    again.AssignArray(array);
    EXPECT_TRUE(again == fromTagged);
}

}  // namespace
