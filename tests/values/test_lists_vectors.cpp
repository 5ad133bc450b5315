/*
 * Exercises the intrusive reference count, the owning and guarding holders, the string list
 * wrappers and the number vectors that read and write comma texts. The tests share no state: each
 * builds its own objects, and object lifetimes show up in an int that the test hands to Counted.
 * Lines() flattens a list so that its whole content can be compared in one expectation. Much of
 * the weight lies on edge input such as null pointers, empty texts, indexes out of range and
 * malformed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "baselib/values/BTL_Stream.h"
#include "baselib/values/BTL_StringList.h"
#include "baselib/values/Btl_pascalobject.h"
#include "baselib/values/Utl_NumberVectors.h"
#include "baselib/values/Utl_autoptr.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/International.h"
#include "support/TempFolder.h"

namespace {

using namespace BTL;
using namespace UTL;
using V = std::vector<std::u16string>;

// Reads through the common base, so plain and sorted lists can both be passed.
V Lines(const MStringList& list) {
    V out;
    for (int i = 0; i < list.getCount(); ++i) out.push_back(list[i].str());
    return out;
}

// The int behind live_ holds the number of existing objects: both constructors add one and the
// destructor takes one off. It has to outlive the objects that point to it.
class Counted : public AAutoObj {
public:
    explicit Counted(int* live) : live_(live) { ++*live_; }
    Counted(const Counted& other) : AAutoObj(other), live_(other.live_) { ++*live_; }
    // Leaves live_ alone, because assignment creates no object; taking over the other pointer
    // could make the destructor lower the wrong counter.
    Counted& operator=(const Counted& other) {
        AAutoObj::operator=(other);
        return *this;
    }
    ~Counted() override { --*live_; }

private:
    int* live_;
};

TEST(AutoObjects, CountsDecideTheLifetime) {
    int live = 0;
    auto* a = new Counted(&live);
    // The count goes from 0 to 1 and back to 0, and reaching 0 through Release deletes the object,
    // so a must not be used afterwards.
    a->Retain();
    a->Release();
    EXPECT_EQ(live, 0);

    Counted b(&live);
    b.Release();  // never retained: -1, not deleted
    EXPECT_EQ(b.RefCount(), -1);
    EXPECT_EQ(live, 1);
    // Brings the count from -1 back to 0. b lives on the stack, so a Release that reached 0 would
    // delete memory that new never supplied.
    b.Retain();

    Counted c(&live);
    c.Retain();
    Counted copy(c);
    EXPECT_EQ(copy.RefCount(), 0);
    // The count belongs to the object and not to its value: c keeps its 1 although copy has 0,
    // just as the copy constructor started copy at 0 while c had 1.
    c = copy;
    EXPECT_EQ(c.RefCount(), 1);

    auto* shared = new Counted(&live);
    {
        GAutoPtr<Counted> p1(shared);
        GAutoPtr<Counted> p2(p1);
        EXPECT_EQ(shared->RefCount(), 2);
        // Assigning the pointer already held must leave the count at 2; releasing first without
        // care could delete an object whose last holder this is.
        p1.Assign(shared);
        EXPECT_EQ(shared->RefCount(), 2);
        // Gives up the share of p1, 2 to 1. The destructor of p2 at the end of the block takes the
        // last one and deletes the object.
        p1.Assign(nullptr);
        EXPECT_EQ(shared->RefCount(), 1);
    }
    EXPECT_EQ(live, 3);  // b, c, copy
}

TEST(Holders, OwnAndGuard) {
    // Both wrappers must accept null, in the constructor as well as in the destructor that runs
    // without a target.
    CStringsUpdate nothing(nullptr);
    { GBasePascalObject<TStringList> none(nullptr); }
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    {
        // While the guard lives, the two Add calls raise no OnChange; its destructor ends the
        // update, and one notification stands for both.
        CStringsUpdate guard(&list);
        list.Add(u"a");
        list.Add(u"b");
        EXPECT_EQ(changes, 0);
    }
    EXPECT_EQ(changes, 1);
    auto* shared = new CAutoStringList();
    GAutoPtr<CAutoStringList> holder(shared);
    holder->Add(u"x");
    EXPECT_EQ(holder->getCount(), 1);
}

TEST(CStringList, ConstructionForms) {
    // A count of zero or below gives an empty list, a positive count that many empty lines.
    EXPECT_EQ(CStringList(0).getCount(), 0);
    EXPECT_EQ(CStringList(-3).getCount(), 0);
    EXPECT_EQ(Lines(CStringList(2)), (V{u"", u""}));
    EXPECT_EQ(Lines(CStringList(u"a,b")), (V{u"a", u"b"}));
    // The flag selects the parser: true splits at line breaks and keeps "a b" whole, false reads
    // comma text, where the blank and the line break separate items too.
    EXPECT_EQ(Lines(CStringList(u"a b\r\nc", true)), (V{u"a b", u"c"}));
    EXPECT_EQ(Lines(CStringList(u"a b\r\nc", false)), (V{u"a", u"b", u"c"}));

    CStringList sorted;
    sorted.get()->Duplicates(dupAccept);
    sorted.get()->Sorted(true);
    sorted.Add(u"b");
    sorted.Add(u"a");
    // A copy takes over the sorted flag and the duplicates mode along with the lines.
    CStringList copy(sorted);
    EXPECT_TRUE(copy.get()->Sorted());
    EXPECT_EQ(copy.get()->Duplicates(), dupAccept);
    EXPECT_EQ(Lines(copy), (V{u"a", u"b"}));
    CStringList assigned(u"z");
    assigned = sorted;
    EXPECT_EQ(Lines(assigned), (V{u"a", u"b"}));
    EXPECT_TRUE(assigned.Equals(sorted));
}

TEST(CStringList, LineOperations) {
    CStringList list;
    // With no last line to extend, the text becomes the first line.
    list.AppendToLastLine(u"x");
    EXPECT_EQ(Lines(list), (V{u"x"}));
    list.Add(u"y");
    list.AppendToLastLine(u"z");
    EXPECT_EQ(Lines(list), (V{u"x", u"yz"}));
    list.AddCommaText(u"p,q");
    EXPECT_EQ(Lines(list), (V{u"x", u"yz", u"p", u"q"}));
    // Index 5 lies behind the four lines and is ignored. The next deletion asks for ten lines from
    // index 2 and is cut to the two that exist.
    list.DeleteAllAt(5);
    EXPECT_EQ(list.getCount(), 4);
    list.DeleteAt(2, 10);
    EXPECT_EQ(list.getCount(), 2);
    list.DeleteLast();
    list.DeleteLast();
    // The third call meets an empty list and does nothing.
    list.DeleteLast();
    EXPECT_EQ(list.getCount(), 0);

    list.SetStrings({u" a ", u"\tb"});
    // Trimming has to come before the brackets: " a " becomes "a" and then "<a>", whereas
    // afterwards the blanks would be shut in between them.
    list.TrimEachLine();
    list.InsertPrefixToEachLine(u"<");
    list.AppendSuffixToEachLine(u">");
    EXPECT_EQ(Lines(list), (V{u"<a>", u"<b>"}));
    list.Add_VA("%s=%d", "n", 42);
    EXPECT_EQ(list[2].str(), u"n=42");
    std::string longText(20000, 'w');
    list.Set_VA(0, "[%s]", longText.c_str());  // longer than any fixed buffer
    EXPECT_EQ(list[0].Length(), 20002);
    // Unlike the tolerant deletions above, writing to a missing line throws.
    EXPECT_THROW(list.Set_VA(9, "x"), EStringListError);
}

TEST(CStringList, SearchingAndKeys) {
    CStringList list(u"Alpha,beta,ALPHA,gamma");
    EXPECT_EQ(list.IndexOf(u"BETA"), 1);
    // Matching ignores case, so both "Alpha" and "ALPHA" go.
    list.RemoveAll(u"alpha");
    EXPECT_EQ(Lines(list), (V{u"beta", u"gamma"}));
    list.RemoveFirst(u"none");
    // An empty requirement is met by any list, whether it comes as text or as a list.
    EXPECT_TRUE(list.ContainsAll(u""));
    EXPECT_TRUE(list.ContainsAll(u"GAMMA,beta"));
    EXPECT_FALSE(list.ContainsAll(u"beta,delta"));
    CStringList empty;
    EXPECT_TRUE(list.ContainsAll(empty.get()));

    // The first '=' splits a line, so "a=b=c" has the key "a" and the value "b=c". A line without
    // '=' yields an empty key and an empty value.
    CStringList keys(u"plain,k=,=v,a=b=c", false);
    struct Case {
        int index;
        const char16_t* key;
        const char16_t* value;
    };
    for (Case c : {Case{0, u"", u""}, Case{1, u"k", u""}, Case{2, u"", u"v"}, Case{3, u"a", u"b=c"}}) {
        EXPECT_EQ(keys.GetKeyOf(c.index).str(), c.key);
        EXPECT_EQ(keys.GetValueOf(c.index).str(), c.value);
    }

    CSortedStringList sorted(dupAccept);
    sorted.Add(u"b");
    // "B" equals "b" without regard to case and is dropped even under dupAccept; the spelling
    // added first stays.
    sorted.Add(u"B");
    sorted.Add(u"a");
    EXPECT_EQ(Lines(sorted), (V{u"a", u"b"}));
    EXPECT_EQ(sorted.Find(u"A"), 0);
    EXPECT_EQ(sorted.IndexOf(u"B"), 1);
    EXPECT_TRUE(sorted.Delete(u"a"));
    EXPECT_FALSE(sorted.Delete(u"a"));
    CSortedStringList copy(sorted);
    EXPECT_TRUE(copy.get()->Sorted());
    EXPECT_TRUE(copy.Contains(sorted.get()));
}

TEST(CStringList, LoadFromFileAsAnsiText) {
    testing_support::TempFolder temp;
    SaveStringToFile(u"C:\\list.txt", "eins\r\nzw\xF6lf\r\n");
    CStringList list;
    list.LoadFromFile(u"C:\\list.txt");
    // The byte F6 is read as ANSI and becomes U+00F6; the final line break opens no third line.
    EXPECT_EQ(Lines(list), (V{u"eins", u"zw\u00F6lf"}));
    TStringList owned;
    owned.Add(u"x");
    // The helper works on the caller's list and not on a copy, hence the count of 2 in owned.
    CStringListHelper helper(&owned);
    helper.Add(u"y");
    EXPECT_EQ(owned.Count(), 2);
}

TEST(NumberVectors, CommaTexts) {
    CIntVector ints;
    for (int v : {1, -2, 30}) ints.push_back(v);
    EXPECT_EQ(ints.getCommaText().str(), u"1,-2,30");
    EXPECT_EQ(CIntVector().getCommaText().str(), u"");
    struct Case {
        const char16_t* text;
        std::vector<int> items;
    };
    // Blanks around numbers are skipped and a trailing comma adds nothing. An empty item ends the
    // reading without an error: "1,,2" gives just 1, and ",1" gives nothing.
    for (Case c : {Case{u" 1 , 2 ", {1, 2}}, Case{u"1,2,", {1, 2}}, Case{u"", {}}, Case{u"   ", {}},
                   Case{u"1,,2", {1}}, Case{u",1", {}}}) {
        CIntVector v(UnicodeString(c.text));
        EXPECT_EQ(std::vector<int>(v.begin(), v.end()), c.items) << UnicodeString(c.text).ToUtf8();
    }
    CIntVector bad;
    EXPECT_THROW(bad.setCommaText(u"1,x,3"), EConvertError);
    // A failed conversion does not roll back: the 1 read before the "x" stays in the vector.
    EXPECT_EQ(bad.size(), 1u);

    CInt64Vector big;
    // 8589934592 needs more than 32 bits, so the cast has to come before the shift.
    big.push_back(int64_t(1) << 33);
    big.push_back(-1);
    EXPECT_EQ(big.getCommaText().str(), u"8589934592,-1");
    CInt64Vector back;
    back.setCommaText(big.getCommaText());
    EXPECT_TRUE(back == big);

    RegionalSettings rs = GetRegionalSettings();
    // The number texts use a point even where the system separator is a comma. The test proves
    // this only under such a setting, so it stops here otherwise.
    ASSERT_EQ(rs.decimalSeparator, u',');
    CDoubleVector d;
    d.push_back(1.5);
    d.push_back(2);
    // The sum is 0.30000000000000004 as a double but is written as "0.3", so reading a text back
    // need not give the identical value.
    d.push_back(0.1 + 0.2);
    EXPECT_EQ(d.getCommaText().str(), u"1.5,2,0.3");
    EXPECT_EQ(GetRegionalSettings().decimalSeparator, u',');
    CDoubleVector read(UnicodeString(u"0.25, 1E3"));
    EXPECT_EQ(std::vector<double>(read.begin(), read.end()), (std::vector<double>{0.25, 1000}));
    CDoubleVector sum(UnicodeString(u"0.3"));
    EXPECT_EQ(sum[0], 0.3);
    EXPECT_THROW(CDoubleVector(UnicodeString(u"1,5x")), EConvertError);
}

TEST(NumberVectors, Statistics) {
    EXPECT_EQ(CIntVector().GetMaxValue(), 0);
    EXPECT_EQ(CInt64Vector().GetSum(), 0);
    EXPECT_EQ(CDoubleVector().GetMinValue(), 0.0);
    // Both start at 1 so that the zeros below prove they were written.
    double m = 1, s = 1;
    CDoubleVector().GetMeanAndStdDev(m, s);
    EXPECT_EQ(m, 0.0);
    EXPECT_EQ(s, 0.0);

    CDoubleVector d;
    // Eight values with the sum 40 give the mean 5. The squared deviations 9+1+1+1+0+0+4+16 make
    // 32, which the variance divides by n-1 = 7. The plain squares add up to 232.
    for (double v : {2, 4, 4, 4, 5, 5, 7, 9}) d.push_back(v);
    EXPECT_DOUBLE_EQ(d.GetMean(), 5);
    EXPECT_DOUBLE_EQ(d.GetTotalVariance(), 32);
    EXPECT_DOUBLE_EQ(d.GetVariance(), 32.0 / 7);
    EXPECT_DOUBLE_EQ(d.GetStdDev(), std::sqrt(32.0 / 7));
    EXPECT_DOUBLE_EQ(d.GetNorm(), std::sqrt(232.0));
    EXPECT_DOUBLE_EQ(d.GetSumOfSquares(), 232);
    EXPECT_EQ(d.GetMaxValue(), 9);
    d.GetMeanAndStdDev(m, s);
    EXPECT_DOUBLE_EQ(m, 5);
    EXPECT_DOUBLE_EQ(s, std::sqrt(32.0 / 7));

    CIntVector ints;
    ints.push_back(-3);
    ints.push_back(2);
    EXPECT_EQ(ints.GetMaxValue(), 2);
    EXPECT_EQ(ints.GetMinValue(), -3);
    EXPECT_EQ(ints.GetSum(), -1);
    EXPECT_EQ(ints.AtOrDef(-1, 7), 7);
    EXPECT_EQ(ints.AtOrDef(2, 7), 7);
    EXPECT_EQ(ints.AtOrDef(0, 7), -3);

    CInt64Vector wrap;
    wrap.push_back(std::numeric_limits<int64_t>::max());
    wrap.push_back(1);
    // The 64-bit sum wraps round: the largest value plus 1 is the smallest.
    EXPECT_EQ(wrap.GetSum(), std::numeric_limits<int64_t>::min());
}

TEST(NumberVectors, StringListObjects) {
    TStringList list;
    // The object slots carry plain integers cast to pointers; null reads back as 0.
    list.AddObject(u"a", reinterpret_cast<TObject*>(intptr_t(5)));
    list.AddObject(u"b", nullptr);
    list.AddObject(u"c", reinterpret_cast<TObject*>(intptr_t(9)));
    CIntVector v;
    v.SetObjects(&list);
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{5, 0, 9}));
    TStringList two;
    two.Add(u"x");
    two.Add(u"y");
    CIntVector three;
    for (int i : {1, 2, 3}) three.push_back(i);
    // Values go onto lines that already exist, so the third value finds no line and the count
    // stays 2.
    three.MoveObjectsTo(&two);
    EXPECT_EQ(reinterpret_cast<intptr_t>(two.Objects(1)), 2);
    EXPECT_EQ(two.Count(), 2);
    const CIntVector* none = nullptr;
    EXPECT_TRUE(CIntVector(none).empty());
    EXPECT_EQ(CIntVector(&three).size(), 3u);
}

}  // namespace
