/*
 * Checks maps from text or integer keys to text, integer and variant values, mainly how they treat
 * missing and repeated keys and in which order they list their content.
 */
#include <gtest/gtest.h>

#include "baselib/values/BTL_KeyedMaps.h"

namespace {

using namespace BTL;

TEST(KeyedMaps, TextMaps) {
    CStrStrMap m(u"b,a,B", u"2,1");
    // B has no partner in the value list and is kept with an empty value.
    EXPECT_EQ(m.size(), 3u);
    EXPECT_EQ(m.GetValue(u"a").str(), u"1");
    EXPECT_EQ(m.GetValue(u"B").str(), u"");
    EXPECT_EQ(m.GetValue(u"A").str(), u"");  // letter case counts
    UnicodeString out = u"keep";
    EXPECT_FALSE(m.GetValue(u"none", out));
    EXPECT_EQ(out.str(), u"keep");
    m.Add(u"c", u"2");
    // Both b and c hold 2, and the first in key order wins.
    EXPECT_EQ(m.Get1stKey(u"2").str(), u"b");
    TStringList keys;
    m.GetKeys(&keys);
    EXPECT_EQ(keys.CommaText().str(), u"B,a,b,c");
    m.Remove(u"B");
    EXPECT_FALSE(m.Contains(u"B"));

    CStrStrMapEx ex(u"y,x", u"1,2");
    ex.Add(u"y", u"3");
    // The repeated y is listed again among the keys, while its value is replaced.
    EXPECT_EQ(ex.Keys().size(), 3u);
    EXPECT_EQ(ex.GetValue(u"y").str(), u"3");
    ex.Clear();
    EXPECT_TRUE(ex.empty());
    EXPECT_TRUE(ex.Keys().empty());
}

TEST(KeyedMaps, IntegerValueMaps) {
    const char* names[] = {"zero", "one", "zero"};
    // Each name gets its index, and the later "zero" wins with 2.
    CStringInt32Map m(names, 3);
    EXPECT_EQ(m.getCount(), 2);
    EXPECT_EQ(m.ToValue(u"zero", -1), 2);
    EXPECT_EQ(m.IncValue(u"one", 5), 6);
    // A missing key counts from 0.
    EXPECT_EQ(m.IncValue(u"new", 4), 4);
    int v = 0;
    // Here a miss writes the default into v, unlike the text map.
    EXPECT_FALSE(m.GetValue(u"none", v, 9));
    EXPECT_EQ(v, 9);
    CStringInt32Map copy(m);
    m.Clear();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(copy.getCount(), 3);

    CStringKeyMap k;
    k.Add(u"b", int64_t(1) << 40);
    k.Add(u"a", -1);
    UTL::CInt64Vector values;
    k.AddValuesTo(values);
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(values[1], int64_t(1) << 40);
    TStringList keys;
    k.GetKeys(&keys);
    EXPECT_EQ(keys.CommaText().str(), u"a,b");

    CIntToVarMap vars;
    UTL::CIntVector ids;
    ids.push_back(3);
    ids.push_back(1);
    vars.Add(ids, Variant(7));
    EXPECT_EQ(vars[3].AsInt(), 7);
    // Without a value, existing entries are reset to empty.
    vars.Add(ids);
    EXPECT_TRUE(VarIsEmpty(vars[1]));
}

}  // namespace
