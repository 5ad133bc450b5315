/*
 * Checks how a CVariant takes its kind from the C++ type it is built from, and how it converts to
 * other kinds, to arrays and to and from the platform Variant. A conversion that fails raises
 * EVariantError in the plain To methods, returns false and spares the target in ToValue, and
 * yields the caller's value in the Def methods. Arrays grow through AddItem on a CVariant or
 * through the insertion operator on a CVariants. Texts of numbers and dates follow the regional
 * settings, which are shared state, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "baselib/strings/Utl_str_simplestring.h"
#include "baselib/values/Utl_cvariant.h"
#include "baselib/values/Utl_cvariants.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/International.h"

namespace {

using UTL::CVariant;
using UTL::CVariants;
using namespace System;

// One test switches the decimal separator and leaves it to TearDown to undo that. The expected
// texts rely on the reset settings giving a decimal comma and day.month.year dates.
class CVariantTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegionalSettings(); }
    void TearDown() override { ResetRegionalSettings(); }
};

// Gives the message of the EVariantError, or an empty text if nothing was raised, so a comparison
// with a message also fails when the error is missing. Other exception types pass through and fail
// the test.
std::string Raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const EVariantError& e) {
        return e.what();
    }
    return "";
}

TEST_F(CVariantTest, ConstructionGivesTheKinds) {
    EXPECT_EQ(CVariant().Type(), UTL::vdtNull);
    // A null pointer means no value and gives Null, whereas an empty text keeps its text kind.
    EXPECT_EQ(CVariant(static_cast<const char*>(nullptr)).Type(), UTL::vdtNull);
    EXPECT_EQ(CVariant(static_cast<const char16_t*>(nullptr)).Type(), UTL::vdtNull);
    EXPECT_EQ(CVariant("").Type(), UTL::vdtAString);
    EXPECT_EQ(CVariant(UnicodeString()).Type(), UTL::vdtWString);
    EXPECT_EQ(CVariant(AnsiString()).Type(), UTL::vdtAString);
    EXPECT_EQ(CVariant(true).Type(), UTL::vdtBool);
    EXPECT_EQ(CVariant(5).Type(), UTL::vdtInt);
    EXPECT_EQ(CVariant(int64_t(5)).Type(), UTL::vdtInt64);
    EXPECT_EQ(CVariant(2.5).Type(), UTL::vdtDouble);
    EXPECT_EQ(CVariant(TDateTime(3.0)).Type(), UTL::vdtDateTime);
    EXPECT_EQ(CVariant(u"x").Type(), UTL::vdtWString);
    // Null converts to an empty text and to 0.0 instead of raising.
    EXPECT_EQ(CVariant().ToWString().str(), u"");
    EXPECT_EQ(CVariant().ToDouble(), 0.0);
}

TEST_F(CVariantTest, ConversionTable) {
    struct Case {
        CVariant value;
        // Selects the conversion in the loop below. A name that matches no branch leaves the
        // result empty, which equals none of the expected texts.
        const char* target;
        const char* expected;  // text of the result, or the error message
    };
    // Bool takes exactly "0" or "1" from a text, so "01" fails. 4294967297 is 2^32 + 1 and keeps
    // its low 32 bits, giving 1 without an error, while 1e300 raises. Fractions are cut towards
    // zero, so -2.7 gives -2. Number texts may have leading blanks and a tail, so "  -12abc" gives
    // -12, but "x1" has no leading digits and raises. A double accepts a comma or a point, but not
    // grouping as in "1.234,5".
    const Case cases[] = {
        {CVariant(u"1"), "bool", "1"},
        {CVariant(u"0"), "bool", "0"},
        {CVariant(u"true"), "bool", "Bool conversion error"},
        {CVariant(u"01"), "bool", "Bool conversion error"},
        {CVariant(u""), "bool", "Bool conversion error"},
        {CVariant(true), "date", "TDateTime conversion error"},
        {CVariant(int64_t(4294967297LL)), "int", "1"},
        {CVariant(-2.7), "int", "-2"},
        {CVariant(2.7), "int64", "2"},
        {CVariant(1e300), "int", "Int conversion error"},
        {CVariant(true), "int", "1"},
        {CVariant(-5), "text", "-5"},
        {CVariant(true), "text", "1"},
        {CVariant(int64_t(-9000000000LL)), "text", "-9000000000"},
        {CVariant("  -12abc"), "int", "-12"},
        {CVariant(u"x1"), "int", "Int conversion error"},
        {CVariant(u"1,5"), "double", "1.5"},
        {CVariant(u"1.5"), "double", "1.5"},
        {CVariant(u"1.234,5"), "double", "Double conversion error"},
        {CVariant(u"99999999999"), "int64", "99999999999"},
        {CVariant(u"no date"), "date", "TDateTime conversion error"},
        {CVariant(u"24.12.2026"), "date", "46380"},
        {CVariant(5), "date", "5"},
    };
    for (const Case& c : cases) {
        std::string got;
        try {
            std::string t = c.target;
            if (t == "bool") got = c.value.ToBool() ? "1" : "0";
            if (t == "int") got = std::to_string(c.value.ToInt());
            if (t == "int64") got = std::to_string(c.value.ToInt64());
            if (t == "double") {
                char buf[32];
                // snprintf follows the C locale instead of the regional settings, so the expected
                // values are written with a point.
                std::snprintf(buf, sizeof buf, "%g", c.value.ToDouble());
                got = buf;
            }
            // The cast drops the time of day and leaves the day number, 46380 for 24.12.2026.
            if (t == "date") got = std::to_string(static_cast<long long>(c.value.ToDateTime().Val));
            if (t == "text") got = c.value.ToWString().ToUtf8();
        } catch (const EVariantError& e) {
            got = e.what();
        }
        // ToStringDef is used for the failure text because it does not raise for a value without a
        // text.
        EXPECT_EQ(got, c.expected) << c.value.ToStringDef(u"?").ToUtf8() << " to " << c.target;
    }
}

TEST_F(CVariantTest, NumbersAsTextFollowTheSettings) {
    EXPECT_EQ(CVariant(2.5).ToWString().str(), u"2,5");
    EXPECT_EQ(CVariant(0.1).ToAString().str(), "0,1");
    EXPECT_EQ(CVariant(1e20).ToWString().str(), u"1E20");
    // The fraction .5 is noon. At midnight, as in the next check, the time is left out of the
    // text.
    EXPECT_EQ(CVariant(TDateTime(46380.5)).ToWString().str(), u"24.12.2026 12:00:00");
    EXPECT_EQ(CVariant(TDateTime(46380.0)).ToWString().str(), u"24.12.2026");
    // One field is changed in a copy of the settings and written back. The next conversion has to
    // pick up the point, so the separator may not be cached from the checks above.
    RegionalSettings rs = GetRegionalSettings();
    rs.decimalSeparator = u'.';
    SetRegionalSettings(rs);
    EXPECT_EQ(CVariant(2.5).ToWString().str(), u"2.5");
}

TEST_F(CVariantTest, ToValueAndDefaultsLeaveTargetsAlone) {
    int i = 42;
    EXPECT_FALSE(CVariant(u"abc").ToValue(i));
    EXPECT_EQ(i, 42);
    EXPECT_EQ(CVariant(u"abc").ToIntDef(-1), -1);
    EXPECT_EQ(CVariant(u"7").ToIntDef(-1), 7);
    bool b = true;
    EXPECT_FALSE(CVariant(u"yes").ToValue(b));
    EXPECT_TRUE(b);
    TDateTime d(1.0);
    // A bool has no date form, although an int such as 5 has one, and d must keep its 1.0.
    EXPECT_FALSE(CVariant(true).ToValue(d));
    EXPECT_EQ(d.Val, 1.0);
    EXPECT_EQ(CVariant(u"x").ToDoubleDef(2.5), 2.5);
    // Two items have no single text, so both Def methods fall back to the caller's value.
    CVariant pair;
    pair.AddItem(CVariant(1));
    pair.AddItem(CVariant(2));
    EXPECT_EQ(pair.ToStringDef(u"?").str(), u"?");
    EXPECT_EQ(pair.ToStringDefA("?").str(), "?");
}

TEST_F(CVariantTest, ArraysOfOneItemConvertLikeTheItem) {
    CVariant one;
    one.AddItem(CVariant(7));
    EXPECT_EQ(one.ToInt(), 7);
    EXPECT_EQ(one.GetCount(), 1);
    // Only an array of exactly one item stands for that item. With two items here, and with none
    // below, the conversion raises.
    CVariant two = one;
    two.AddItem(CVariant(8));
    EXPECT_EQ(Raised([&] { (void)two.ToInt(); }), "Int conversion error");
    CVariant empty;
    empty.CreateArray();
    EXPECT_EQ(Raised([&] { (void)empty.ToInt(); }), "Int conversion error");
    // Dates are the exception: a single date in an array is not unwrapped by ToDateTime.
    CVariant date;
    date.AddItem(CVariant(TDateTime(5.0)));
    EXPECT_EQ(Raised([&] { (void)date.ToDateTime(); }), "TDateTime conversion error");
    EXPECT_FALSE(date.IsDouble());
    // Item access needs an array, even for index 0 of a plain value.
    EXPECT_EQ(Raised([&] { (void)CVariant(5).GetItem(0); }), "Invalid AVariantImp::GetItem call");
    EXPECT_EQ(Raised([&] { CVariant(5).SetItem(0, CVariant(1)); }), "Invalid AVariantImp::SetItem call");
    // Replacing an item may change its kind, here from int to text.
    two.SetItem(1, CVariant(u"x"));
    EXPECT_EQ(two.GetItem(1).ToWString().str(), u"x");
}

TEST_F(CVariantTest, ChangeTypeAndAddItem) {
    CVariant v(5);
    // ChangeType keeps the value and wraps it as the only item, so 5 becomes an array holding 5.
    v.ChangeType(UTL::vdtVariants);
    ASSERT_EQ(v.Type(), UTL::vdtVariants);
    ASSERT_EQ(v.GetCount(), 1);
    EXPECT_EQ(v.GetItem(0).Type(), UTL::vdtInt);
    EXPECT_EQ(v.GetItem(0).ToInt(), 5);

    CVariant w(5);
    // AddItem on a plain value starts a new array and drops the old value. The 5 is gone and only
    // the 6 remains, unlike ChangeType above.
    w.AddItem(CVariant(6));
    ASSERT_EQ(w.GetCount(), 1);
    EXPECT_EQ(w.GetItem(0).ToInt(), 6);

    CVariant t(u"12");
    t.ChangeType(UTL::vdtInt);
    EXPECT_EQ(t.Type(), UTL::vdtInt);
    EXPECT_EQ(t.ToInt(), 12);
    CVariant bad(u"zz");
    // The conversion must succeed before the variant is altered, so a failure leaves both kind and
    // text as they were.
    EXPECT_THROW(bad.ChangeType(UTL::vdtInt), EVariantError);
    EXPECT_EQ(bad.Type(), UTL::vdtWString);
    EXPECT_EQ(bad.ToWString().str(), u"zz");
    CVariant n;
    n.ChangeType(UTL::vdtAString);
    EXPECT_EQ(n.Type(), UTL::vdtAString);
    EXPECT_EQ(n.ToAString().str(), "");
    CVariant self(3);
    // The argument is the variant being turned into an array, so its 3 has to be copied before the
    // old value is dropped.
    self.AddItem(self);
    ASSERT_EQ(self.GetCount(), 1);
    EXPECT_EQ(self.GetItem(0).ToInt(), 3);
}

TEST_F(CVariantTest, SelfAssignmentKeepsEveryKind) {
    CVariant values[] = {CVariant(), CVariant(true), CVariant(3), CVariant(int64_t(4)), CVariant(1.5),
                         CVariant(TDateTime(2.0)), CVariant("ansi"), CVariant(u"wide")};
    for (CVariant& v : values) {
        // Taken before the assignment, since a value released too early would otherwise be
        // compared with itself.
        UnicodeString before = v.ToWString();
        auto type = v.Type();
        CVariant& ref = v;
        v = ref;
        EXPECT_EQ(v.Type(), type);
        EXPECT_EQ(v.ToWString(), before);
    }
    CVariant array;
    array.AddItem(CVariant(u"a"));
    array.AddItem(CVariant(u"b"));
    CVariant& alias = array;
    array = alias;
    EXPECT_EQ(array.GetCount(), 2);
    // The item has to be copied before the old array is released, or the source would vanish
    // during the assignment.
    array = array.GetItem(1);  // from an item held in its own array
    EXPECT_EQ(array.Type(), UTL::vdtWString);
    EXPECT_EQ(array.ToWString().str(), u"b");
}

TEST_F(CVariantTest, FromPlatformVariants) {
    EXPECT_EQ(CVariant(Variant()).Type(), UTL::vdtNull);
    EXPECT_EQ(CVariant(Null()).Type(), UTL::vdtNull);
    // A single-precision value arrives as an int, while a Currency below arrives as a double.
    CVariant single{Variant(2.0f)};
    EXPECT_EQ(single.Type(), UTL::vdtInt);
    EXPECT_EQ(single.ToInt(), 2);
    EXPECT_EQ(CVariant(Variant(int16_t(-3))).ToInt(), -3);
    EXPECT_EQ(CVariant(Variant(Currency(2.5))).Type(), UTL::vdtDouble);
    EXPECT_EQ(CVariant(Variant(Currency(2.5))).ToDouble(), 2.5);
    EXPECT_EQ(CVariant(Variant(TDateTime(9.25))).Type(), UTL::vdtDateTime);
    EXPECT_EQ(CVariant(Variant(AnsiString("a"))).Type(), UTL::vdtWString);
    EXPECT_EQ(CVariant(Variant(UnicodeString())).Type(), UTL::vdtWString);
    EXPECT_EQ(CVariant(Variant(true)).Type(), UTL::vdtBool);
    EXPECT_EQ(CVariant(Variant(int64_t(1) << 40)).ToInt64(), int64_t(1) << 40);
    TDecimal dec;
    // 12345 with a scale of 2 is 123.45, and the sign is held apart in Negative.
    dec.Lo64 = 12345;
    dec.Scale = 2;
    dec.Negative = true;
    CVariant fromDecimal{Variant(dec)};  // -123.45, rounded to a whole number
    EXPECT_EQ(fromDecimal.Type(), UTL::vdtInt64);
    EXPECT_EQ(fromDecimal.ToInt64(), -123);
    EXPECT_EQ(Raised([] { CVariant x{Variant(uint8_t(1))}; }), "Unsupported Variant Type.");
    // Besides the byte above, these integer types are refused too, although their value 1 would
    // fit an int.
    for (TVarType t : {varShortInt, varWord, varLongWord, varUInt64}) {
        EXPECT_THROW(CVariant{VarAsType(Variant(1), t)}, EVariantError) << t;
    }
    CVariant keep(u"kept");
    // A refused assignment leaves the old value in place.
    EXPECT_THROW(keep = Variant(uint8_t(1)), EVariantError);
    EXPECT_EQ(keep.ToWString().str(), u"kept");

    // The platform array runs from 1 to 3 but its items are counted from 0, so element 2 becomes
    // item 1.
    Variant array = VarArrayCreate({{1, 3}}, varVariant);
    array.PutElement(Variant(1), 1);
    array.PutElement(Variant(u"two"), 2);
    array.PutElement(Variant(3.5), 3);
    CVariant fromArray(array);
    ASSERT_EQ(fromArray.Type(), UTL::vdtVariants);
    ASSERT_EQ(fromArray.GetCount(), 3);
    EXPECT_EQ(fromArray.GetItem(1).ToWString().str(), u"two");
    EXPECT_EQ(fromArray.GetItem(2).Type(), UTL::vdtDouble);
}

TEST_F(CVariantTest, ToPlatformVariants) {
    // A bool leaves as the integer 1, so its kind does not survive a round trip, although a
    // platform bool comes in as vdtBool.
    Variant b = CVariant(true).ToVariant();
    EXPECT_EQ(VarType(b), varInteger);
    EXPECT_EQ(b.AsInt(), 1);
    EXPECT_EQ(VarType(CVariant().ToVariant()), varNull);
    EXPECT_EQ(VarType(CVariant(int64_t(3)).ToVariant()), varInt64);
    EXPECT_EQ(VarType(CVariant(TDateTime(3.0)).ToVariant()), varDate);
    EXPECT_EQ(VarType(CVariant("a").ToVariant()), varString);
    EXPECT_EQ(VarType(CVariant(u"a").ToVariant()), varUString);
    CVariants items;
    items << true << 2 << u"x";
    Variant array = items.ToVariant();
    EXPECT_EQ(VarType(array), varArray | varVariant);
    // The array made from a list starts at 0, so three items give the bounds 0 and 2.
    EXPECT_EQ(VarArrayLowBound(array, 1), 0);
    EXPECT_EQ(VarArrayHighBound(array, 1), 2);
    EXPECT_EQ(VarType(array.GetElement(0)), varInteger);
    EXPECT_EQ(array.GetElement(2).AsString().str(), u"x");
    // An empty list gives an array with the upper bound -1 and not a Null.
    Variant none = CVariants().ToVariant();
    EXPECT_EQ(VarArrayHighBound(none, 1), -1);
}

TEST_F(CVariantTest, VariantsArray) {
    CVariants items;
    // The null pointer still adds an item, a Null that shows as an empty text at the end of the
    // debug text.
    items << 1 << "a" << static_cast<const char*>(nullptr);
    EXPECT_EQ(items.GetCount(), 3);
    EXPECT_EQ(items.get_DebugInfo().str(), u"[3]; 1; a; ");
    Variant bounded = VarArrayCreate({{1, 3}}, varInteger);
    CVariants fromArray;
    // AddItems spreads an array into its elements, whatever its lower bound, while a plain Variant
    // such as the 9 below adds one item.
    fromArray.AddItems(bounded);
    EXPECT_EQ(fromArray.GetCount(), 3);
    fromArray.AddItems(Variant(9));
    EXPECT_EQ(fromArray.GetCount(), 4);
    EXPECT_EQ(fromArray.getItem(3).ToInt(), 9);
    int ints[] = {4, 5};
    // SetItems replaces the content, so the four earlier items are gone.
    fromArray.SetItems(ints, 2);
    EXPECT_EQ(fromArray.GetCount(), 2);
    EXPECT_EQ(fromArray.getItem(1).ToInt(), 5);
    double doubles[] = {0.5};
    CVariants d(doubles, 1);
    EXPECT_EQ(d.getItem(0).Type(), UTL::vdtDouble);
    CVariant nested;
    nested.SetItems(ints, 2);
    CVariants outer;
    outer << nested;
    // The nested array has two items and therefore no single text, which is shown as a question
    // mark.
    EXPECT_EQ(outer.get_DebugInfo().str(), u"[1]; ?");
}

// The simple string is an 8-bit text: it builds an AString (never Null) and is a text target
// of every kind that has a text.
TEST_F(CVariantTest, SimpleStringsAreEightBitTexts) {
    EXPECT_EQ(CVariant(UTL::CSimpleString()).Type(), UTL::vdtAString);
    EXPECT_EQ(CVariant(UTL::CSimpleString()).ToAString().str(), "");
    CVariant v(UTL::CSimpleString("M\xe4rz"));
    EXPECT_EQ(v.Type(), UTL::vdtAString);
    EXPECT_EQ(v.ToWString().str(), u"M\u00e4rz");
    v = UTL::CSimpleString("42");
    EXPECT_EQ(v.Type(), UTL::vdtAString);
    EXPECT_EQ(v.ToInt(), 42);

    CVariant one;
    one.AddItem(CVariant(u"z"));
    CVariant pair;
    pair.AddItem(CVariant(1));
    pair.AddItem(CVariant(2));
    struct Case {
        CVariant value;
        bool converts;
        // The text expected in the target afterwards, also when the conversion fails.
        const char* text;
    };
    const Case cases[] = {
        {CVariant(), true, ""},
        {CVariant(true), true, "1"},
        {CVariant(-7), true, "-7"},
        {CVariant(int64_t(4294967297LL)), true, "4294967297"},
        {CVariant(2.5), true, "2,5"},
        {CVariant(TDateTime(46380.0)), true, "24.12.2026"},
        {CVariant("abc"), true, "abc"},
        {CVariant(u"\u00fc"), true, "\xfc"},
        {one, true, "z"},
        {pair, false, "kept"},
    };
    for (const Case& c : cases) {
        // The target starts with a known text, so a failed conversion shows that it was left
        // untouched.
        UTL::CSimpleString out("kept");
        EXPECT_EQ(c.value.ToValue(out), c.converts) << c.text;
        EXPECT_STREQ(out.c_str(), c.text);
    }

    CVariants items;
    // An empty simple string stays an empty text item, unlike a null char pointer, which becomes
    // Null.
    items << UTL::CSimpleString("s") << UTL::CSimpleString();
    ASSERT_EQ(items.GetCount(), 2);
    EXPECT_EQ(items.getItem(0).Type(), UTL::vdtAString);
    EXPECT_EQ(items.getItem(1).Type(), UTL::vdtAString);
    EXPECT_EQ(items.get_DebugInfo().str(), u"[2]; s; ");
}

}  // namespace
