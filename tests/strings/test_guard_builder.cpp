/*
 * Checks the scope guard for the decimal separator, a string builder and the shared empty strings.
 * The guard changes the format settings of the process when it is built and puts the former
 * separator back when it is destroyed, so guards must end in the reverse order of their start. The
 * tests also compare the user's registry hive before and after, and let a child process end inside
 * a guard.
 */
#include <gtest/gtest.h>

#include "baselib/strings/Btl_str_cstringbuilder.h"
#include "baselib/strings/Btl_str_emptystring.h"
#include "baselib/strings/Btl_str_setdecimalseparator.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/International.h"
#include "platform/win/Registry.h"
#include "support/ForkedChild.h"
#include "support/Separators.h"

using testing_support::ScopedSeparator;

namespace {

TEST(DecimalSeparatorGuard, SetsAndRestores) {
    ScopedSeparator comma(u',');
    {
        BTL::CSetDecimalSeparator point('.');
        EXPECT_EQ(FloatToStr(1.5), u"1.5");
        {
            // Nested guards each remember what they found: this one restores the point, and the
            // outer one then restores the comma.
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
    // The guard takes an 8-bit character but must remember the old separator in full width, or
    // this one would come back cut.
    EXPECT_EQ(GetFormatSettings().DecimalSeparator, u'\u066B');
    // No ScopedSeparator is used here, so the changed setting has to be reset by hand for the
    // tests that follow.
    ResetRegionalSettings();
}

// The guard changes the process's own format settings: the user's regional settings, which
// every other program reads, are neither written nor left changed by a guard that never ends.
TEST(DecimalSeparatorGuard, ChangesNothingOutsideTheProcess) {
    ScopedSeparator comma(u',');
    // The generation changes with writes to the hive, so an equal number later means that nothing
    // was written.
    uint64_t hive = registry::Generation(HKEY_CURRENT_USER);
    {
        BTL::CSetDecimalSeparator point('.');
        EXPECT_EQ(FloatToStr(1.5), u"1.5");
        EXPECT_EQ(registry::Generation(HKEY_CURRENT_USER), hive) << "the guard wrote the registry";
        // The user's setting still says comma while FloatToStr already writes a point.
        EXPECT_EQ(GetRegionalSettings().decimalSeparator, u',');
        // Another value of the user's hive changing does not undo the guard.
        HKEY k;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Other", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                  nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(k);
        // Creating the key counts as a change, so the number is taken anew; the check after the
        // block then covers the guard's destructor alone.
        hive = registry::Generation(HKEY_CURRENT_USER);
        EXPECT_EQ(FloatToStr(1.5), u"1.5");
    }
    EXPECT_EQ(registry::Generation(HKEY_CURRENT_USER), hive);
    EXPECT_EQ(FloatToStr(1.5), u"1,5");

    testing_support::ForkedChild crashes([](testing_support::ForkedChild&) {
        new BTL::CSetDecimalSeparator('.');  // never destroyed: the process ends inside the guard
        // The result becomes the child's exit code, with 0 meaning that the guard was in force
        // when the process ended.
        return FloatToStr(1.5) == u"1.5" ? 0 : 1;
    });
    ASSERT_TRUE(crashes.Started());
    EXPECT_EQ(crashes.Wait(), 0);
    registry::Reset();  // what a program started now reads
    EXPECT_EQ(GetRegionalSettings().decimalSeparator, u',');
    EXPECT_EQ(FloatToStr(1.5), u"1,5");
}

TEST(StringBuilder, AppendsAndReportsTheLastCharacter) {
    BTL::CStringBuilder b;
    // An empty builder reports 0 instead of reading before its start.
    EXPECT_EQ(b.LastChar(), 0);
    EXPECT_EQ(b.ToString(), u"");
    b << UnicodeString(u"key") << ":";
    EXPECT_EQ(b.LastChar(), u':');
    b << u'x';
    EXPECT_EQ(b.ToString(), u"key:x");
    // The capacity is only a starting size; longer text makes the buffer grow.
    BTL::CStringBuilder small(1);
    small << UnicodeString(u"grows beyond its capacity");
    EXPECT_EQ(small.ToString(), u"grows beyond its capacity");
}

TEST(EmptyStrings, AreEmpty) {
    EXPECT_TRUE(kEmptyString.IsEmpty());
    EXPECT_TRUE(kEmptyAnsiString.IsEmpty());
    // The character forms are empty because their first element is already the terminator.
    EXPECT_EQ(kEmptyACharString[0], '\0');
    EXPECT_EQ(kEmptyWCharString[0], u'\0');
    EXPECT_EQ(kEmptyCharString[0], u'\0');
}

}  // namespace
