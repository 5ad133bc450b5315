#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "baselib/strings/BTL_TextValidator.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/StdCtrls.h"
#include "support/TempFolder.h"

namespace {

// An edit wired to a validator as a form wires it: key-down, change and exit events.
struct Field {
    explicit Field(BTL::ATextValidator& v, const char16_t* text = u"") : validator(v) {
        edit.OnChange = [this](TObject* sender) { validator.Change(sender); };
        edit.OnExit = [this](TObject* sender) { validator.Exit(sender); };
        edit.SetText(text);
    }
    // A keystroke: key-down, then the typed text at the caret (over the selection).
    void Type(const UnicodeString& s) {
        WORD key = 0;
        validator.KeyDown(&edit, key, TShiftState());
        edit.TypeText(s);
    }
    void Leave() { edit.OnExit(&edit); }
    UnicodeString Text() const { return edit.GetText(); }

    BTL::ATextValidator& validator;
    TEdit edit;
};

class Validators : public ::testing::Test {
    testing_support::TempFolder folder_;  // the regional settings of the test's own drive C:
};

TEST_F(Validators, NumberFieldTakesBackWhatDoesNotFit) {
    BTL::CNumberTextValidator v(1, 10);
    Field f(v);
    f.Type(u"5");
    EXPECT_EQ(f.Text(), UnicodeString(u"5"));
    f.edit.SetSelStart(0);
    f.Type(u"x");
    EXPECT_EQ(f.Text(), UnicodeString(u"5"));
    EXPECT_EQ(f.edit.GetSelStart(), 0);  // the caret where it was
    // Deleting the last digit: a value is required, so the 5 comes back.
    f.edit.SelectAll();
    f.Type(u"");
    EXPECT_EQ(f.Text(), UnicodeString(u"5"));
    f.edit.SetSelStart(1);
    f.Type(u"0");
    EXPECT_EQ(f.Text(), UnicodeString(u"50"));  // no limits while typing
    f.Leave();
    EXPECT_EQ(f.Text(), UnicodeString(u"10"));
}

TEST_F(Validators, NumberFieldSignAndExitRules) {
    struct Case {
        const char16_t* typed;
        const char16_t* afterExit;
    };
    const Case cases[] = {{u"-", u"0"}, {u"15", u"10"}, {u"7", u"7"}, {u"+", u"0"}};
    for (const Case& c : cases) {
        BTL::CNumberTextValidator v(1, 10);
        Field f(v);
        f.Type(c.typed);
        EXPECT_EQ(f.Text(), UnicodeString(c.typed));
        f.Leave();
        EXPECT_EQ(f.Text(), UnicodeString(c.afterExit)) << UnicodeString(c.typed);
    }
}

TEST_F(Validators, ChangeWithoutKeystrokeClearsAnUnacceptableField) {
    BTL::CNumberTextValidator v;
    Field f(v, u"12");
    f.edit.SetText(u"abc");  // pasted with the mouse
    EXPECT_EQ(f.Text(), UnicodeString());
    f.edit.SetText(u"34");
    EXPECT_EQ(f.Text(), UnicodeString(u"34"));
    // One saved text serves one undo only.
    f.Type(u"x");
    EXPECT_EQ(f.Text(), UnicodeString(u"34"));
    f.edit.SetText(u"y");
    EXPECT_EQ(f.Text(), UnicodeString());
}

TEST_F(Validators, SwitchingFieldsForgetsTheSavedText) {
    BTL::CNumberTextValidator v;
    Field a(v, u"1"), b(v, u"2");
    WORD key = 0;
    v.KeyDown(&a.edit, key, TShiftState());
    b.edit.SetText(u"bad");  // b's change after a's key-down
    EXPECT_EQ(b.Text(), UnicodeString());
    EXPECT_EQ(a.Text(), UnicodeString(u"1"));
}

TEST_F(Validators, OptionalValueAndOtherControls) {
    BTL::CNumberTextValidator v;
    v.ValueRequired(false);
    Field f(v, u"5");
    f.edit.SelectAll();
    f.Type(u"");
    EXPECT_EQ(f.Text(), UnicodeString());
    // A control that is no edit is ignored.
    TButton button;
    v.Change(&button);
    EXPECT_EQ(v.GetObjectText(), UnicodeString());
    v.Exit(&button);
}

TEST_F(Validators, TheValidatorsOwnChangeIsNotCheckedAgain) {
    struct Counting : BTL::CNumberTextValidator {
        int checks = 0;
        bool Validate(const UnicodeString& text) override {
            ++checks;
            return CNumberTextValidator::Validate(text);
        }
    } v;
    Field f(v, u"5");
    v.checks = 0;
    f.Type(u"x");  // key-down saves (1 check), change refuses (1 check), the undo is not checked
    EXPECT_EQ(f.Text(), UnicodeString(u"5"));
    EXPECT_EQ(v.checks, 2);
}

TEST_F(Validators, KindsOfField) {
    {
        BTL::CUnitTextValidator v(u"V");
        Field f(v);
        f.Type(u"12,5 V");
        EXPECT_EQ(f.Text(), UnicodeString(u"12,5 V"));
        f.Leave();
        EXPECT_EQ(f.Text(), UnicodeString(u"12,5 V"));
        f.Type(u"x");
        EXPECT_EQ(f.Text(), UnicodeString(u"12,5 V"));
    }
    {
        BTL::CFloatTextValidator v(0, 100);
        Field f(v);
        f.Type(u"150,");
        EXPECT_EQ(f.Text(), UnicodeString(u"150,"));
        f.Leave();
        EXPECT_EQ(f.Text(), UnicodeString(u"100"));
    }
    {
        BTL::CTimeTextValidator v;
        Field f(v, u"12:");
        f.Type(u"5");
        EXPECT_EQ(f.Text(), UnicodeString(u"12:5"));
        f.Type(u"x");
        EXPECT_EQ(f.Text(), UnicodeString(u"12:5"));
        f.Type(u"9");
        EXPECT_EQ(f.Text(), UnicodeString(u"12:59"));
        f.Type(u"9");  // 599 minutes
        EXPECT_EQ(f.Text(), UnicodeString(u"12:59"));
    }
    {
        BTL::CTextValidator none;  // without a verifier nothing is acceptable
        Field f(none);
        f.Type(u"a");
        EXPECT_EQ(f.Text(), UnicodeString());
        BTL::CTextValidator digits(new BTL::CNumberTextVerifier(0, 0));
        Field g(digits);
        g.Type(u"4");
        g.Type(u"a");
        EXPECT_EQ(g.Text(), UnicodeString(u"4"));
    }
    EXPECT_TRUE(BTL::CNumberTextValidator::StdValidator.Validate(u"-123456"));
    EXPECT_FALSE(BTL::CNumberTextValidator::StdValidator.Validate(u"1.5"));
}

TEST_F(Validators, DateFieldIsCompletedFromToday) {
    BTL::CDateTextValidator v;
    Field f(v);
    f.Type(u"5");
    f.Type(u"a");
    EXPECT_EQ(f.Text(), UnicodeString(u"5"));
    f.Leave();
    uint16_t y = 0, m = 0, d = 0;
    DecodeDate(Date(), y, m, d);
    char expected[16];
    std::snprintf(expected, sizeof expected, "05.%02u.%04u", unsigned(m), unsigned(y));
    EXPECT_EQ(f.Text(), UnicodeString(AnsiString(expected)));
    // A day the completed month lacks: refused, the text stays, no exception out of the event.
    f.edit.SetText(u"31.4.2025");
    EXPECT_NO_THROW(f.Leave());
    EXPECT_EQ(f.Text(), UnicodeString(u"31.4.2025"));
    f.edit.SetText(u"29.2.2024");
    f.Leave();
    EXPECT_EQ(f.Text(), UnicodeString(u"29.02.2024"));
}

}  // namespace
