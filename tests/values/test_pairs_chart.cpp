/*
 * Checks string pairs, which are read from "key=value" lines and turned into texts, SQL conditions
 * and path replacements, and chart data, which owns its series and caches their extremes.
 * TestSeries and Chart supply the concrete classes that the chart base needs, since it obtains new
 * series through the virtual NewSeries. The chart tests fill series, read the extremes and then
 * copy, assign and clear to see who owns what.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "baselib/values/BTL_ChartData.h"
#include "baselib/values/BTL_StringPairs.h"
#include "platform/vcl/StringList.h"

namespace {

using namespace BTL;

TEST(CStringPairs, LinesListsAndTexts) {
    TStringList lines;
    // A line is split at its first '=' and both halves are trimmed; a line without '=' is skipped,
    // so four lines give three pairs. Either half may be empty.
    lines.Add(u"  key  =  value ");
    lines.Add(u"no pair");
    lines.Add(u"last=");
    lines.Add(u"=a=b");
    CStringPairs pairs;
    pairs.Add(&lines);
    ASSERT_EQ(pairs.getCount(), 3);
    EXPECT_EQ(pairs.getItem(0).first.str(), u"key");
    EXPECT_EQ(pairs.getItem(0).second.str(), u"value");
    EXPECT_EQ(pairs.getItem(1).second.str(), u"");
    EXPECT_EQ(pairs.getItem(2).second.str(), u"a=b");
    TStringList out;
    pairs.GetPairs(&out);
    EXPECT_EQ(out.CommaText().str(), u"key=value,last=,=a=b");
    TStringList firsts, seconds;
    firsts.CommaText(u"a,b,c");
    seconds.CommaText(u"1,2,3,4,5");
    CStringPairs two;
    // Pairing stops at the shorter list: three firsts and five seconds give three pairs.
    two.Add(&firsts, &seconds);
    EXPECT_EQ(two.getCount(), 3);
    EXPECT_EQ(two.GetText(u":", u";").str(), u"a:1;b:2;c:3");
    TStringList front;
    front.Add(u"old");
    two.AddFirstsInFrontTo(&front);
    EXPECT_EQ(front.CommaText().str(), u"a,b,c,old");
    EXPECT_EQ(two.FindSecond(u"2")->first.str(), u"b");
    // The search is case-sensitive, and a miss is reported as null.
    EXPECT_EQ(two.FindFirst(u"A"), nullptr);
    two.Add(u"longest", u"");
    // With true the longest first comes to the front, here the seven characters of "longest".
    two.SortByFirstLengths(true);
    EXPECT_EQ(two.getItem(0).first.str(), u"longest");
}

TEST(CStringPairs, SqlFragments) {
    CStringPairs p;
    EXPECT_EQ(p.GetSQLParamFilter().str(), u"");
    p.Add(u"A", u"X");
    EXPECT_EQ(p.GetSQLMasterLink().str(), u"A=X");
    p.Add(u"B", u"Y");
    EXPECT_EQ(p.GetSQLParamFilter().str(), u"A=:X and B=:Y");
    // The master link exists for the single pair above; with two pairs the text is empty.
    EXPECT_EQ(p.GetSQLMasterLink().str(), u"");
    CStringPairs c;
    // An empty second marks a ready condition, which goes into parentheses as it stands. The other
    // pairs become first=parameter, with the given prefix in place of the default colon.
    c.Add(u"x>1", u"");
    c.Add(u"B", u"Y");
    c.Add(u"y<2", u"");
    EXPECT_EQ(c.GetSQLParamFilter(u"@").str(), u"(x>1) and B=@Y and (y<2)");
}

TEST(CStringPairs, PathMacros) {
    CStringPairs m;
    m.Add(u"%Root", u"C:\\Prog\\");
    m.Add(u"%Data", u"%Root\\Data");
    // A single pass replaces %Root but leaves %Data standing. The doubled backslash, from the
    // value's end and the text after the macro, shrinks to one.
    EXPECT_EQ(m.ReplaceMacroToPath(u"%Data\\%Root\\x").str(), u"%Data\\C:\\Prog\\x");
    // Two steps are needed: %Data\f.txt becomes %Root\Data\f.txt, then C:\Prog\Data\f.txt.
    EXPECT_EQ(m.ReplaceMacroToPathRecursive(u"%Data\\f.txt").str(), u"C:\\Prog\\Data\\f.txt");
    EXPECT_EQ(m.ReplacePathToMacro(u"c:\\prog\\file").str(), u"%Root\\file");
    CStringPairs loop;
    // The value contains its own macro twice, so replacing can never use it up and the recursion
    // needs a limit of its own.
    loop.Add(u"%A", u"%A%A");
    UnicodeString bounded = loop.ReplaceMacroToPathRecursive(u"%A");  // ends, however long
    EXPECT_GT(bounded.Length(), 2);
    CStringPairs empty;
    // Empty text would match at every position, so a pair without a macro name must change
    // nothing.
    empty.Add(u"", u"C:\\x");
    EXPECT_EQ(empty.ReplaceMacroToPath(u"abc").str(), u"abc");
}

class TestSeries : public AChartSeries {
public:
    TestSeries() = default;
    TestSeries(const TestSeries& other) = default;
};

class Chart : public AChartData {
public:
    Chart() = default;
    // The series are copied in this body because a virtual call from the base constructor would
    // not yet reach Chart::NewSeries.
    Chart(const Chart& other) : AChartData(other) { CopySeriesFrom(other); }
    Chart& operator=(const Chart& other) = default;
    ~Chart() override = default;
    AChartSeries* NewSeries(const AChartSeries* source) override {
        // The cast relies on the source chart holding nothing but TestSeries objects, which this
        // method itself ensures.
        return source ? new TestSeries(static_cast<const TestSeries&>(*source)) : new TestSeries();
    }
};

TEST(ChartData, SeriesShapesAndCachedExtremes) {
    TestSeries s;
    s.AddXYZ(1, 2, 3);
    s.AddXYZ(4, 5, 6);
    // A point with three coordinates also satisfies the checks for the smaller shapes.
    EXPECT_TRUE(s.Contains(AChartSeries::tX) && s.Contains(AChartSeries::tXY) && s.Contains(AChartSeries::tXYZ));
    EXPECT_EQ(s.Z().size(), 2u);
    TestSeries x;
    x.AddX(-3);
    x.AddX(-1);
    EXPECT_TRUE(x.Contains(AChartSeries::tX));
    EXPECT_FALSE(x.Contains(AChartSeries::tXY));
    EXPECT_EQ(x.GetMaxXValue(), -1);
    EXPECT_EQ(x.GetMinXValue(), -3);
    x.AddX(-10);
    EXPECT_EQ(x.GetMinXValue(), -3);  // cached until cleared
    x.ClearMinMaxValues();
    EXPECT_EQ(x.GetMinXValue(), -10);
    EXPECT_EQ(x.getXCommaText().str(), u"-3,-1,-10");
    // An axis number outside the known ones gives the same answer as an axis without values.
    EXPECT_EQ(x.GetMinValue(7), DBL_MAX);
}

TEST(ChartData, OwnsItsSeriesAndCopiesThemInTheConcreteClass) {
    Chart empty;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(empty.GetMinValue(axis), DBL_MAX);
        // DBL_MIN is the smallest positive normal double and not the most negative one; here it
        // marks a chart without data. Real negative maxima, such as -2 below, still come through.
        EXPECT_EQ(empty.GetMaxValue(axis), DBL_MIN);
    }
    Chart c;
    c.Text1 = u"title";
    c.AddSeries()->AddX(-5);
    c.AddSeries()->AddX(-2);
    EXPECT_EQ(c.GetMaxXValue(), -2);
    EXPECT_EQ(c.GetMinXValue(), -5);
    Chart copy(c);
    ASSERT_EQ(copy.getSeriesCount(), 2);
    EXPECT_NE(copy.getSeries(0), c.getSeries(0));
    EXPECT_EQ(copy.Text1.str(), u"title");
    EXPECT_EQ(copy.GetMaxXValue(), -2);
    Chart assigned;
    assigned.AddSeries()->AddX(100);
    // Assignment first has to drop the old series, otherwise 100 would remain the maximum.
    assigned = c;
    EXPECT_EQ(assigned.getSeriesCount(), 2);
    EXPECT_EQ(assigned.GetMaxXValue(), -2);
    assigned.ClearSeries();
    EXPECT_EQ(assigned.getSeriesCount(), 0);
    AChartData base;
    // The base class cannot build a concrete series, so nothing is added and the caller must
    // expect null.
    EXPECT_EQ(base.AddSeries(), nullptr);
    EXPECT_EQ(base.getSeriesCount(), 0);
}

}  // namespace
