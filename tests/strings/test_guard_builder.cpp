#include <gtest/gtest.h>

#include "baselib/strings/Btl_str_cstringbuilder.h"
#include "baselib/strings/Btl_str_emptystring.h"
#include "baselib/strings/Btl_str_setdecimalseparator.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"
#include "support/Separators.h"

using testing_support::ScopedSeparator;

namespace {

TEST(DecimalSeparatorGuard, SetsAndRestores) {
    ScopedSeparator comma(u',');
    {
        BTL::CSetDecimalSeparator point('.');
        EXPECT_EQ(FloatToStr(1.5), u"1.5");
        {
            BTL::CSetDecimalSeparator inner(',');
            EXPECT_EQ(FloatToStr(1.5), u"1,5");
        }
        EXPECT_EQ(FloatToStr(1.5), u"1.5");
    }
    EXPECT_EQ(FloatToStr(1.5), u"1,5");
}

TEST(DecimalSeparatorGuard, RestoresACharacterBeyondSevenBits) {
    SetDecimalSeparatorSetting(u'\u066B');  // the Arabic decimal separator
    {
        BTL::CSetDecimalSeparator point('.');
        EXPECT_EQ(GetFormatSettings().DecimalSeparator, u'.');
    }
    EXPECT_EQ(GetFormatSettings().DecimalSeparator, u'\u066B');
    ResetRegionalSettings();
}

TEST(StringBuilder, AppendsAndReportsTheLastCharacter) {
    BTL::CStringBuilder b;
    EXPECT_EQ(b.LastChar(), 0);
    EXPECT_EQ(b.ToString(), u"");
    b << UnicodeString(u"key") << ":";
    EXPECT_EQ(b.LastChar(), u':');
    b << u'x';
    EXPECT_EQ(b.ToString(), u"key:x");
    BTL::CStringBuilder small(1);
    small << UnicodeString(u"grows beyond its capacity");
    EXPECT_EQ(small.ToString(), u"grows beyond its capacity");
}

TEST(EmptyStrings, AreEmpty) {
    EXPECT_TRUE(kEmptyString.IsEmpty());
    EXPECT_TRUE(kEmptyAnsiString.IsEmpty());
    EXPECT_EQ(kEmptyACharString[0], '\0');
    EXPECT_EQ(kEmptyWCharString[0], u'\0');
    EXPECT_EQ(kEmptyCharString[0], u'\0');
}

}  // namespace
