/*
 * Runs the 8-bit versions of the string functions through inputs much like those used for the wide
 * ones and expects the same answers. On top of that come cases that exist only for bytes: letters
 * above 127 in code page 1252, and binary data stored as text. The tests do not depend on each
 * other; where a decimal separator matters, it is set for the test and not taken from the machine.
 */
#include <gtest/gtest.h>

#include "baselib/strings/BTL_STR_UtilitiesA2.h"
#include "baselib/strings/Btl_str_utilitiesa.h"
#include "platform/vcl/Exceptions.h"
#include "support/Separators.h"

using testing_support::ScopedSeparator;
using testing_support::UnderBothSeparators;

namespace {

// An AnsiString argument selects the 8-bit overload of functions that share their name with the
// wide ones. It takes a C string, so the text ends at the first zero byte; the binary test below
// builds its data from a std::string instead.
AnsiString A(const char* s) { return AnsiString(s); }

TEST(EightBitTwins, NumbersFollowTheSameRules) {
    UnderBothSeparators([](char16_t sep) {
        double v = 0;
        EXPECT_TRUE(BTL::ToDouble(A("1.5"), v));
        EXPECT_DOUBLE_EQ(v, 1.5);
        EXPECT_TRUE(BTL::ToDouble(A(" 1,5 "), v));
        EXPECT_FALSE(BTL::IsDouble(A("1.234,5")));
        EXPECT_DOUBLE_EQ(static_cast<double>(BTL::ToDoubleDef("abc", 7.5)), 7.5);
        EXPECT_DOUBLE_EQ(static_cast<double>(BTL::ToDouble(A("2e3"))), 2000);
        EXPECT_THROW(BTL::ToDouble(A("x")), EConvertError);
        EXPECT_EQ(BTL::AdaptDecimalSeparator(A("1,5")), AnsiString(std::string("1") + static_cast<char>(sep) + "5"));
        EXPECT_EQ(BTL::TrimFloat(A("007,500")), AnsiString(std::string("7") + static_cast<char>(sep) + "5"));
    });
    int i = 0;
    EXPECT_TRUE(BTL::ToInt(A("  -12abc"), i));
    EXPECT_EQ(i, -12);
    // The literal is split because a hex escape takes in all hex digits that follow, here the 5 as
    // well.
    EXPECT_FALSE(BTL::ToInt(A("\xA0" "5"), i));  // a byte above 127 is no white space
    EXPECT_TRUE(BTL::IsInt(A(" 42")));
    EXPECT_FALSE(BTL::IsIntStrong(A(" 42")));
    EXPECT_EQ(BTL::HexToInt(A("1fzz")), 31);
    EXPECT_EQ(BTL::StrToInt64(A("12x")), 12);
    EXPECT_THROW(BTL::StrToInt64(A("x")), EVariantError);
    EXPECT_EQ(BTL::FillNumberLeftA(-7, 100), A("-007"));
    EXPECT_EQ(BTL::InsertNumber(A("Test ###"), A("###"), 5), A("Test 005"));
    EXPECT_EQ(BTL::GetPrefix(A("<=5")), '<');
    EXPECT_EQ(BTL::ClearPrefix(A("<=5")), A("5"));
}

TEST(EightBitTwins, TextFunctions) {
    EXPECT_EQ(BTL::Pos_N2(A("a&&b&c"), '&'), 5);
    EXPECT_EQ(BTL::RIPos(A("ABC\xE4" "bc"), A("\xC4"), -1), 4);  // ä and Ä in code page 1252
    EXPECT_EQ(BTL::PosIC(A("x\xE4y"), A("\xC4Y")), 2);
    EXPECT_EQ(BTL::CharUpperW('\xE4'), '\xC4');
    AnsiString s("a::b");
    EXPECT_EQ(BTL::ConsumeLeftSubString(s, A("::"), true), A("a"));
    EXPECT_EQ(s, A("b"));
    EXPECT_EQ(BTL::GetWord(A("Dear $n\xE4me, you"), '$'), A("$n\xE4me"));
    EXPECT_EQ(BTL::ExchangeAll(A("aaa"), A("aa"), A("b")), A("ba"));
    EXPECT_EQ(BTL::ExchangeAll(A("a.b"), '.', A("--")), A("a--b"));
    // Only plain blanks are removed. The byte above 127 is no blank here either and stays in the
    // middle of the text.
    EXPECT_EQ(BTL::ClearBlanks(A(" a \xA0" "b ")), A("a\xA0" "b"));
    EXPECT_EQ(BTL::ConcatenateStrings(A("C:\\Program Files\\Data"), A("\\file.txt"), 20, A("...")),
              A("C:\\Progr...\\file.txt"));
    AnsiString cmd("prog /title (My App) /x");
    // Returns the text between the brackets and removes the switch together with its value. The
    // blanks on both sides stay, which leaves two in a row.
    EXPECT_EQ(BTL::CutCommandParameter(cmd, A("/title"), '(', ')', 0), A("My App"));
    EXPECT_EQ(cmd, A("prog  /x"));
    EXPECT_EQ(BTL::GetCommandPosition(A("/a\xE9"), A("/a")), 0);  // é continues the word
    // A round trip must give the original back, including the backslash before the "n", which must
    // not come back as a line break.
    EXPECT_EQ(BTL::ApplyEscapeSequences(BTL::InsertEscapeSequences(A("C:\\new\t\xFF"))), A("C:\\new\t\xFF"));
    // A digit cannot begin an identifier, so it is replaced just like the blank.
    EXPECT_EQ(BTL::TransformToValidIdent(A("1st value"), '_'), A("_st_value"));
    // Two calls with the same arguments must give different names when the text has no usable
    // character.
    AnsiString f1 = BTL::TransformToValidIdent(A("!"), 0, A("F"));
    AnsiString f2 = BTL::TransformToValidIdent(A("!"), 0, A("F"));
    EXPECT_NE(f1, f2);
    EXPECT_EQ(BTL::ClearShortCut(A("&Save && E&xit"), '&'), A("Save && Exit"));
    // Here nesting is counted: the content goes up to the matching closing bracket, and the outer
    // pair itself stays.
    EXPECT_EQ(BTL::DeleteSubStrings(A("a(b(c)d)e"), '(', ')'), A("a()e"));
    EXPECT_EQ(BTL::SQLValueDelim(A("O'Brien")), A("O''Brien"));
}

TEST(EightBitTwins, BinaryData) {
    // The data holds each byte value once, the zero byte included. The counter is an int because
    // an unsigned char would never reach 256.
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    AnsiString data(all);
    AnsiString text = BTL::BinaryDataToStringA(data);
    // Apart from the byte 1, the stored text must have no control characters. The loop variable is
    // unsigned so that bytes above 127 do not count as negative and fail the comparison.
    for (unsigned char c : text.str()) EXPECT_TRUE(c == 1 || c >= 32);
    EXPECT_EQ(BTL::StringToBinaryDataA(text), data);
    EXPECT_EQ(BTL::StringToBinaryData(text), data);
    EXPECT_EQ(BTL::BinaryDataToHexA(A("\x01\xFE")), A("01fe"));
    EXPECT_EQ(BTL::HexToBinaryData(A("01FE")), A("\x01\xFE"));
    unsigned char buf[1] = {0};
    // The result is the number of bytes the text stands for, here 2, although the buffer has room
    // for only one and just the first is written.
    EXPECT_EQ(BTL::HexToBinaryData(A("abcd"), buf, 1), 2);
    EXPECT_EQ(buf[0], 0xAB);
}

TEST(EightBitTwins, MeasuredValues) {
    ScopedSeparator guard(u',');
    EXPECT_EQ(BTL::MeasureFloatToStrA(2, -1, 3), A("2,0"));
    AnsiString v("V");
    // Two equal limits are written as one value after an equals sign, not as a range.
    EXPECT_EQ(BTL::GetLimitTextA(5, 5, &v), A(" = 5,0 V"));
    EXPECT_EQ(BTL::GetLimitText(A("0,0"), A("0")), A("0 ... 0,0"));
    EXPECT_DOUBLE_EQ(BTL::GetUnitPrefixFactor(A("\xB5" "A")), 1e-6);
    double d = 0;
    EXPECT_TRUE(BTL::ValueWithUnitToDouble(A("15 mA"), d));
    // The prefix of the unit scales the number: 15 times 0.001 gives 0.015.
    EXPECT_DOUBLE_EQ(d, 0.015);
    EXPECT_TRUE(BTL::ValueWithUnitToDoble(A("4 \xB5" "F"), d));
    EXPECT_DOUBLE_EQ(d, 4e-6);
    // The cast selects the overload for character pointers; a null pointer counts as a text
    // without characters.
    EXPECT_EQ(BTL::CountChar(static_cast<const char*>(nullptr), 'a'), 0);
    EXPECT_EQ(BTL::CountChar(A("a.b.c"), '.'), 2);
    EXPECT_TRUE(BTL::IsText(A("12a")));
    EXPECT_FALSE(BTL::IsText(A("12\xE4")));
}

}  // namespace
