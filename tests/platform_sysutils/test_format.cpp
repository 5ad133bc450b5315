/*
 * Format is driven through tables of patterns, arguments and expected texts, and a failing row
 * prints its pattern. The first test holds the decimal comma in force for its whole run, which is
 * why %n expects 1.234.567,89. The second feeds patterns that their arguments can't satisfy and
 * expects EConvertError with the pattern quoted in the message.
 */
#include <gtest/gtest.h>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"
#include "support/Separators.h"

using testing_support::ScopedSeparator;

namespace {

TEST(Format, PlaceholderTable) {
    ScopedSeparator guard(u',');
    struct Case {
        const char16_t* pattern;
        std::vector<TVarRec> args;
        const char16_t* text;
    };
    // An explicit index also moves the running one: after %0:s a plain %s takes argument 1, giving
    // "y x y". In %*d the width is itself an argument, so {4, 5} prints 5 in four columns.
    const Case cases[] = {
        {u"%d items", {42}, u"42 items"},
        {u"%5d|%-5d|", {7, 8}, u"    7|8    |"},
        {u"%.3d", {7}, u"007"},
        {u"%s and %s", {u"a", u"b"}, u"a and b"},
        {u"%1:s %0:s %s", {u"x", u"y"}, u"y x y"},
        {u"%.2f", {3.14159}, u"3,14"},
        {u"%f", {2.0}, u"2,00"},
        {u"%g", {0.5}, u"0,5"},
        {u"%n", {1234567.891}, u"1.234.567,89"},
        {u"%x", {255}, u"FF"},
        {u"%.4x", {255}, u"00FF"},
        {u"%u", {-1}, u"4294967295"},
        {u"100%%", {}, u"100%"},
        {u"%*d", {4, 5}, u"   5"},
        {u"%.2s", {u"abcdef"}, u"ab"},
        {u"%s", {u'c'}, u"c"},
        {u"%e", {1234.5}, u"1,23450000000000E+003"},
        {u"%D", {3}, u"3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.pattern, c.args), c.text) << UnicodeString(c.pattern);
}

TEST(Format, WrongPlaceholderNeverReadsPastTheArguments) {
    const char16_t* bad[] = {u"%s %s", u"%d", u"%2:s", u"%1:s", u"%", u"%q", u"%*d"};
    const std::vector<TVarRec> oneText{u"only"};
    for (const char16_t* p : bad) {
        try {
            Format(p, oneText);
            ADD_FAILURE() << UnicodeString(p);
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, u"Format '" + UnicodeString(p) + u"' invalid or incompatible with argument");
        }
    }
    // Integers and floating values don't stand in for each other, in either direction.
    EXPECT_THROW(Format(u"%d", {1.5}), EConvertError);
    EXPECT_THROW(Format(u"%f", {1}), EConvertError);
    EXPECT_EQ(Format(AnsiString("%d-%s"), {1, "b"}), AnsiString("1-b"));
}

}  // namespace
