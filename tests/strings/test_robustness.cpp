// Random texts through the readers and pattern formatters: each must answer or raise its
// conversion error, never read out of bounds (the sanitizers watch) nor hang.
#include <gtest/gtest.h>

#include <random>

#include "baselib/strings/BTL_CRTF2Plain.h"
#include "baselib/strings/BTL_STR_UtilitiesW2.h"
#include "baselib/strings/BTL_TextVerifier.h"
#include "baselib/strings/Btl_datetimeutilities.h"
#include "baselib/strings/Btl_str_stringutilitiesfind.h"
#include "baselib/strings/Btl_str_utilitiesw.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Both bounds of the distributions are inclusive, so empty texts and texts of the full maxLength
// occur. The alphabet must not be empty, because size() - 1 would wrap round. The generator comes
// by reference, so each call carries on its sequence.
UnicodeString RandomText(std::mt19937& rng, const std::u16string& alphabet, int maxLength) {
    std::uniform_int_distribution<int> len(0, maxLength);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::u16string s;
    for (int n = len(rng); n > 0; --n) s += alphabet[pick(rng)];
    return UnicodeString(s);
}

TEST(Robustness, FormatPatternsNeverReadPastTheirArguments) {
    std::mt19937 rng(7);
    // The repeated percent sign raises the share of patterns that contain a format specifier.
    const std::u16string alphabet = u"%%%ddsfgxnmpeu0123456789:*.-ab ";
    // One integer, one text and one floating value: a specifier can fail by asking for the wrong
    // kind as well as for a fourth argument.
    const std::vector<TVarRec> args{1, u"text", 2.5};
    int formatted = 0, refused = 0;
    for (int i = 0; i < 20000; ++i) {
        UnicodeString pattern = RandomText(rng, alphabet, 12);
        try {
            Format(pattern, args);
            ++formatted;
        } catch (const EConvertError&) {
            ++refused;
        }
    }
    // If either count stayed at zero, the random patterns would have reached only one of the two
    // outcomes and the test would prove little.
    EXPECT_GT(formatted, 0);
    EXPECT_GT(refused, 0);
}

TEST(Robustness, FloatAndDatePatterns) {
    std::mt19937 rng(11);
    const std::u16string floatAlphabet = u"0#.,;E+-e'\"x ";
    const std::u16string dateAlphabet = u"dmyhnszctap/:'\" AMPM";
    for (int i = 0; i < 5000; ++i) {
        // No exception is caught here, so one from either formatter fails the test. Odd steps give
        // negative values, even ones positive, and step 0 gives zero, which reaches the sections a
        // pattern separates with semicolons.
        FormatFloat(RandomText(rng, floatAlphabet, 14), (i % 2 ? -1.0 : 1.0) * i * 1234.5678);
        FormatDateTime(RandomText(rng, dateAlphabet, 14), TDateTime(45000.0 + i / 7.0));
    }
}

TEST(Robustness, ReadersOfTypedAndStoredTexts) {
    std::mt19937 rng(13);
    const std::u16string alphabet = u"0123456789.,:;-+eE $x()|\\'\"{}_%\x01\u00E4\u03A9 kmVA/*rtfpa";
    for (int i = 0; i < 20000; ++i) {
        UnicodeString s = RandomText(rng, alphabet, 16);
        double d = 0;
        int n = 0, pos = 1, len = 0;
        BTL::ToDouble(s, d);
        BTL::IsInt(s);
        BTL::ToInt(s, n);
        BTL::HexToInt(s, n);
        BTL::TrimFloat(s);
        BTL::Find1stFloat(s, pos, len);
        BTL::ValueWithUnitToDouble(s, d);
        // Gives -2 to 17 for a text of at most 16 characters, so positions before the start and
        // past the end both occur. The cast comes before the subtraction, since the unsigned
        // result of rng() would wrap below zero.
        pos = static_cast<int>(rng() % 20) - 2;
        BTL::GetSubString(s, pos, i % 2 == 0, u'(', u')', u'\\');
        pos = static_cast<int>(rng() % 20) - 2;
        BTL::GetWord(s, pos, u'$');
        pos = static_cast<int>(rng() % 20);
        BTL::GetNextSqlToken(s, pos);
        BTL::ApplyEscapeSequences2(s);
        BTL::DelDelimitedSubStrings(s, u"/*", u"*/", u"'\"");
        BTL::ExchangeAll(s, u"=", u":=", u"'\"");
        BTL::ClearShortCut(s, u'&');
        BTL::GetValidDate(s);
        BTL::CTimeTextVerifier()(s);
        BTL::CDateTextVerifier()(s);
        // ExitTextAt works on a copy, so the calls below still get the text as it was generated.
        UnicodeString t = s;
        BTL::CDateTextVerifier().ExitTextAt(t, TDateTime(45000.0));
        // The outer group is left open unless the random text happens to close it, so the
        // converter also meets input that ends inside a group.
        BTL::CRTF2Plain(u"{\\rtf1 " + s, u"\r\n").Convert();
        try {
            // Just the named error type is accepted; a different exception escapes and fails the
            // test.
            BTL::StringToBinaryDataW(s);
        } catch (const ERangeError&) {
            // a marker at the end: the reader's refusal
        }
        try {
            BTL::StrToDateTime(u"dd.mm.yyyy hh:nn", s);
        } catch (const EConvertError&) {
            // a field out of range or no digit: the reader's refusal
        }
    }
}

}  // namespace
