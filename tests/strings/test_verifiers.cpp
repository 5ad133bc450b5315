/*
 * Checks the text verifiers, which work in two stages: the call operator says whether a text is
 * acceptable during typing, and ExitText then completes or limits it in place and returns whether
 * it changed. The first stage is looser, since a half-typed "-" or "12:" has to pass. Tables of
 * exit cases run through CheckExits on the base class. Tests whose results depend on the decimal
 * separator or regional settings set these first. The last test covers UTL::CToggle, which flips a
 * bool for the length of a block.
 */
#include <gtest/gtest.h>

#include <memory>

#include "baselib/strings/BTL_TextVerifier.h"
#include "platform/win/International.h"
#include "support/Separators.h"

using testing_support::ScopedSeparator;

namespace {

struct ExitCase {
    const char16_t* in;
    const char16_t* out;
    bool changed;
};

void CheckExits(BTL::ATextVerifier& v, std::initializer_list<ExitCase> cases) {
    for (const ExitCase& c : cases) {
        // ExitText rewrites its argument, so each case works on a fresh copy.
        UnicodeString t(c.in);
        EXPECT_EQ(v.ExitText(t), c.changed) << UnicodeString(c.in);
        EXPECT_EQ(t, c.out) << UnicodeString(c.in);
    }
}

TEST(Verifiers, WholeNumbers) {
    BTL::CNumberTextVerifier v(1, 10);
    // Limits wait until exit: 15 passes here although the maximum is 10, and ExitText turns it
    // into "10".
    for (const char16_t* ok : {u"5", u"-", u"+", u"15", u" 7"}) EXPECT_TRUE(v(ok)) << UnicodeString(ok);
    for (const char16_t* bad : {u"1.5", u"", u"5a", u"5 "}) EXPECT_FALSE(v(bad)) << UnicodeString(bad);
    CheckExits(v, {{u"15", u"10", true}, {u"0", u"1", true}, {u"-", u"1", true}, {u"abc", u"1", true},
                   {u"", u"", false}, {u"5", u"5", false}});
    // Limits of 0 and 0 mean no limits, so 99999 stays.
    BTL::CNumberTextVerifier open(0, 0);
    CheckExits(open, {{u"-", u"0", true}, {u"99999", u"99999", false}});
}

TEST(Verifiers, DecimalNumbers) {
    ScopedSeparator comma(u',');
    BTL::CFloatTextVerifier v(0, 100);
    for (const char16_t* ok : {u"12.5", u"12,5", u"1e1", u"-", u" 3 "}) EXPECT_TRUE(v(ok)) << UnicodeString(ok);
    EXPECT_FALSE(v(u"1,2,3"));
    // Unlike the whole-number verifier, this one leaves "abc" alone instead of replacing it with a
    // number.
    CheckExits(v, {{u"12,", u"12", true}, {u"150", u"100", true}, {u"abc", u"abc", false}, {u"+", u"0", true},
                   {u"50", u"50", false}, {u"-5", u"0", true}});
    BTL::CFloatTextVerifier limits(1, 10);
    // A lone sign becomes 0 even though the minimum is 1; only a readable number such as 0,5 is
    // raised to the limit.
    CheckExits(limits, {{u"-", u"0", true}, {u"0,5", u"1", true}});
    UnicodeString t(u"1.5");
    limits.SetDecimalSeparator(t);
    EXPECT_EQ(t, u"1,5");
    t = u"2.5";
    // This verifier has its own separator and ignores the comma in force.
    BTL::CFloatTextVerifier point('.');
    point.ClearDecimalSeparator(t);
    EXPECT_EQ(t, u"2.5");
    t = u"2,5";
    point.ClearDecimalSeparator(t);
    EXPECT_EQ(t, u"2.5");
}

TEST(Verifiers, NumbersWithUnit) {
    ScopedSeparator comma(u',');
    BTL::CUnitTextVerifier v(u"V");
    EXPECT_TRUE(v(u"12,5 V"));
    EXPECT_TRUE(v(u"12,5V"));
    EXPECT_TRUE(v(u"12,5"));
    EXPECT_FALSE(v(u"V"));
    CheckExits(v, {{u"12,5 V", u"12,5 V", false}});
    UnicodeString t(u"3");
    v.SetUnit(t);
    EXPECT_EQ(t, u"3 V");
    v.ClearUnit(t);
    // Only the unit is removed; the blank that SetUnit put before it stays.
    EXPECT_EQ(t, u"3 ");
}

TEST(Verifiers, Times) {
    BTL::CTimeTextVerifier v;
    for (const char16_t* ok : {u"12", u"12:", u"12:30", u"12:30:45", u"23:59:999", u"1%:3", u"", u"0:0:0"})
        EXPECT_TRUE(v(ok)) << UnicodeString(ok);
    for (const char16_t* bad : {u"24:00", u"12:60", u":30", u"12::", u"1:2:3:4", u"12:30:x", u"12:5x", u"-1"})
        EXPECT_FALSE(v(bad)) << UnicodeString(bad);
    CheckExits(v, {{u"12:5", u"12:5", false}});
    // Parts count from 0, so 3 would be a fourth part, which a time does not have.
    EXPECT_FALSE(v.IsValueOk(5, 3));
    BTL::CTimeTextVerifier dot(u".");
    EXPECT_TRUE(dot(u"12.30"));
}

TEST(Verifiers, Dates) {
    // Part order and separator come from the regional settings, so they must be known before the
    // verifier is used.
    ResetRegionalSettings();  // dd.MM.yyyy, "."
    BTL::CDateTextVerifier v;
    for (const char16_t* ok : {u"5", u"5.3", u"5.3.2024", u"31.13.2024", u"_5.03", u""})
        EXPECT_TRUE(v(ok)) << UnicodeString(ok);
    for (const char16_t* bad : {u"5.3.2024.1", u"a.3", u"-1.3"}) EXPECT_FALSE(v(bad)) << UnicodeString(bad);
    EXPECT_TRUE(v.IsValueOk(31, 0));
    // Month 13 is refused as a single value, yet "31.13.2024" passes as typed text and is
    // corrected to month 12 on exit.
    EXPECT_FALSE(v.IsValueOk(13, 1));
    EXPECT_TRUE(v.IsValueOk(0, 2));
    // A fixed day stands in for today, so the completed texts are predictable: "5" takes month 3
    // and year 2024 from it.
    TDateTime march20 = EncodeDate(2024, 3, 20);
    struct Case {
        const char16_t* in;
        const char16_t* out;
        bool changed;
    };
    // Missing parts are filled in and a month that is too large is cut to 12, but 31.4 stays
    // unchanged because April has 30 days. 29.2 works because 2024 is a leap year, and year 99 is
    // taken literally.
    const Case cases[] = {
        {u"5", u"05.03.2024", true},          {u"5..2024", u"05.03.2024", true}, {u"31.13.2024", u"31.12.2024", true},
        {u"5.%.", u"5.%", true},              {u"", u"20.03.2024", true},        {u"05.03.2024", u"05.03.2024", false},
        {u"29.2", u"29.02.2024", true},       {u"31.4", u"31.4", false},          {u"1.1.99", u"01.01.0099", true},
    };
    for (const Case& c : cases) {
        UnicodeString t(c.in);
        EXPECT_EQ(v.ExitTextAt(t, march20), c.changed) << UnicodeString(c.in);
        EXPECT_EQ(t, c.out) << UnicodeString(c.in);
    }
    UnicodeString today;
    // This call uses the current date, so no exact text can be expected.
    v.ExitText(today);
    EXPECT_FALSE(today.IsEmpty());
}

TEST(Verifiers, DeletedThroughTheBase) {
    // Destroying the derived object through this pointer needs a virtual destructor in the base.
    std::unique_ptr<BTL::ATextVerifier> v = std::make_unique<BTL::CUnitTextVerifier>(u"kV");
    EXPECT_TRUE((*v)(u"1 kV"));
    BTL::ATextVerifier base;
    UnicodeString t(u"x");
    EXPECT_TRUE(base(t));
    EXPECT_FALSE(base.ExitText(t));
}

}  // namespace

#include "baselib/strings/BTL_TextValidator.h"

namespace {

TEST(Toggle, FlipsForTheBlockAlsoWhenItThrows) {
    bool enabled = true;
    {
        UTL::CToggle off(enabled);
        EXPECT_FALSE(enabled);
    }
    EXPECT_TRUE(enabled);
    try {
        // The object needs a name: a temporary would flip the flag back at the end of the
        // statement. Stack unwinding runs its destructor before the handler is entered.
        UTL::CToggle off(enabled);
        throw 1;
    } catch (int) {
    }
    EXPECT_TRUE(enabled);
}

}  // namespace
