/*
 * Checks how values become text and come back: variants tagged with their type number, numbers
 * with a unit, joined lists and words read from a stream. Several results depend on the regional
 * decimal separator, which is shared state, so the fixture resets the settings around every test.
 * The main table converts in both directions and also compares the resulting type, since small
 * integer types return as a wider one.
 */
#include <gtest/gtest.h>

#include <string>

#include "baselib/values/BTL_KeyedMaps.h"
#include "baselib/values/BTL_Sets.h"
#include "baselib/values/BTL_Stream.h"
#include "baselib/values/BTL_StringList.h"
#include "baselib/values/BTL_VARI_Utilities.h"
#include "baselib/values/BTL_VariantMaps.h"
#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/International.h"

namespace {

using namespace System;

// Settings changed in one test would alter number texts in the next, so they are reset both before
// and after.
class ValueTexts : public ::testing::Test {
protected:
    void SetUp() override { ResetRegionalSettings(); }
    void TearDown() override { ResetRegionalSettings(); }
};

TEST_F(ValueTexts, TypeTaggedTextRoundTrips) {
    struct Case {
        Variant value;
        const char16_t* text;
        TVarType backType;
    };
    // The number before the colon is the variant type. Doubles use the regional comma, but
    // currency and dates use a point: -12345 ten-thousandths is "-1.2345". The last column differs
    // from the tag for types 2 and 17, which both come back as varInteger.
    const Case cases[] = {
        {Variant(), u"0:", varEmpty},
        {Null(), u"1:", varNull},
        {Variant(42), u"3:42", varInteger},
        {Variant(int16_t(-7)), u"2:-7", varInteger},
        {Variant(uint8_t(200)), u"17:200", varInteger},
        {Variant(1.5), u"5:1,5", varDouble},
        {Variant(Currency::FromScaled(-12345)), u"6:-1.2345", varCurrency},
        {Variant(TDateTime(45000.25)), u"7:45000.25", varDate},
        {Variant(int64_t(1) << 40), u"20:1099511627776", varInt64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(VarType(c.value)));
        EXPECT_EQ(BTL::VarToVStr(c.value), UnicodeString(c.text));
        Variant back = BTL::VStrToVar(UnicodeString(c.text));
        EXPECT_EQ(VarType(back), c.backType);
        // Empty and Null are compared by type only, as they carry no value.
        if (!c.value.IsNull() && VarType(c.value) != varEmpty) {
            EXPECT_EQ(back.AsString(), c.value.AsString());
        }
    }
    // The separator of the settings stays in force after the point-separated kinds.
    EXPECT_EQ(GetRegionalSettings().decimalSeparator, u',');
}

TEST_F(ValueTexts, TypeTaggedStringsAndBadTexts) {
    // The text contains a colon itself, so only the first colon may separate the tag from the
    // value.
    Variant text(u"a:b\x01");
    Variant back = BTL::VStrToVar(BTL::VarToVStr(text));
    EXPECT_EQ(VarType(back), varString);
    EXPECT_EQ(back.AsString(), text.AsString());
    // A missing or non-numeric tag gives Null, but a valid tag with an unreadable value throws.
    EXPECT_TRUE(BTL::VStrToVar(u"no colon").IsNull());
    EXPECT_TRUE(BTL::VStrToVar(u"x:5").IsNull());
    EXPECT_THROW(BTL::VStrToVar(u"3:abc"), EConvertError);
}

TEST_F(ValueTexts, DebugTextOfVariantMap) {
    BTL::CStrVariantMap map;
    EXPECT_EQ(map.getDebugText(), UnicodeString());
    map[u"B"] = Variant(u"x");
    map[u"A"] = Variant(7);
    // Keys are sorted, so A precedes B despite the insertion order. The string part comes from
    // VarToVStr, which keeps its encoding out of this test.
    EXPECT_EQ(map.getDebugText(), UnicodeString(u"[A]='3:7;[B]='") + BTL::VarToVStr(Variant(u"x")) + u";");
}

TEST_F(ValueTexts, ValueWithUnit) {
    double d = 0;
    // The prefix m scales by a thousandth: 5 becomes 0.005. A plain number passes unchanged and
    // Null is refused.
    EXPECT_TRUE(BTL::VarWithUnitToDouble(Variant(u"5 mA"), d));
    EXPECT_DOUBLE_EQ(d, 0.005);
    EXPECT_TRUE(BTL::VarWithUnitToDouble(Variant(2.5), d));
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_FALSE(BTL::VarWithUnitToDouble(Null(), d));
}

TEST_F(ValueTexts, DelimitedTexts) {
    BTL::CStringList list;
    EXPECT_EQ(list.GetDelimitedText(u";"), UnicodeString());
    list.getList()->Add(u"b,c");
    // A separator inside an entry is not quoted, so "b,c" stays as it is.
    EXPECT_EQ(list.GetDelimitedText(u";"), UnicodeString(u"b,c"));
    list.getList()->Add(u"a b");
    EXPECT_EQ(list.GetDelimitedText(u"; "), UnicodeString(u"b,c; a b"));

    BTL::CStringSet set;
    set.insert(u"z");
    set.insert(u"a");
    EXPECT_EQ(set.GetDelimitedText(u"|"), UnicodeString(u"a|z"));

    BTL::CIntToStrMap map;
    EXPECT_EQ(map.GetDelimitedValues(u","), UnicodeString());
    map[3] = u"three";
    map[-1] = u"minus";
    // Ordered by numeric key, -1 before 3; the keys themselves do not appear.
    EXPECT_EQ(map.GetDelimitedValues(u", "), UnicodeString(u"minus, three"));
}

TEST_F(ValueTexts, ReadWordWithTheLibraryTables) {
    TMemoryStream stream;
    const char text[] = "  +alpha_1 beta";
    // One less than the array size leaves out the terminating zero.
    stream.WriteBuffer(text, sizeof text - 1);
    stream.Position(0);
    BTL::MStream reader(&stream);
    int start = -1;
    // Without tables the built-in ones apply: the + at offset 2 is skipped, while digits and the
    // underscore continue the word that starts at 3.
    EXPECT_EQ(reader.ReadWord(start), AnsiString("alpha_1"));
    EXPECT_EQ(start, 3);
    EXPECT_EQ(reader.ReadWord(start), AnsiString("beta"));
    EXPECT_EQ(reader.ReadWord(start), AnsiString());
}

}  // namespace
