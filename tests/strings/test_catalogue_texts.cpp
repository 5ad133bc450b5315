/*
 * Checks number and currency input whose warning text or unit comes from a text catalogue loaded
 * at run time. The fixture writes a small catalogue, starts the catalogue service on it and shuts
 * it down after each test. Message boxes are answered by a script driver, which each test has to
 * install before a box can appear and close again with ExpectScriptDone. Most checks run under
 * both decimal separators.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "baselib/strings/BTL_TextVerifier.h"
#include "baselib/strings/Utl_str_utilitiesw.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/ui/UiDriver.h"
#include "support/Separators.h"
#include "support/TempFolder.h"

using testing_support::UnderBothSeparators;

namespace {

class CatalogueTexts : public ::testing::Test {
protected:
    // The file is written into the temporary folder but opened as a path on drive C, so the two
    // names must stay in step.
    void LoadCatalogue(const char* body) {
        std::ofstream(folder_ / "ids.ini") << body;
        ASSERT_NE(ZRQ_IDS::Startup(u"C:\\ids.ini"), nullptr);
    }
    // Runs after tests that never loaded a catalogue as well.
    void TearDown() override { ZRQ_IDS::Shutdown(); }

    // The driver answers the boxes the test expects and records anything else.
    ui::ScriptDriver& Script() {
        // Each call needs its own ExpectScriptDone before the next one; otherwise previous_ would
        // take the scripted driver and the original would be lost.
        auto d = std::make_unique<ui::ScriptDriver>();
        script_ = d.get();
        previous_ = ui::Install(std::move(d));
        return *script_;
    }
    void ExpectScriptDone() {
        ASSERT_NE(script_, nullptr);
        EXPECT_TRUE(script_->Failures().empty()) << (script_->Failures().empty() ? "" : script_->Failures()[0]);
        // The failures are read above because this call gives up the scripted driver, after which
        // script_ would dangle.
        ui::Install(std::move(previous_));
        script_ = nullptr;
    }

    testing_support::TempFolder folder_;
    ui::ScriptDriver* script_ = nullptr;
    std::unique_ptr<ui::Driver> previous_;
};

TEST_F(CatalogueTexts, IsDoubleStringTakesOnlyTheCurrentSeparator) {
    LoadCatalogue("[ids_ZV]\nIDS_ERR_FORMAT_NUMBERS_ONLY=Digits only, please.\n");
    UnderBothSeparators([this](char16_t sep) {
        UnicodeString good = UnicodeString(u"1") + UnicodeString(sep) + u"5";
        // Holds the separator that is not in force: with "." as the current one, good is "1.5" and
        // other is "1,5".
        UnicodeString other = UnicodeString(u"1") + UnicodeString(sep == u'.' ? u',' : u'.') + u"5";
        // No box is expected here, so one raised by the quiet refusals below would be recorded as
        // a failure.
        Script();
        EXPECT_TRUE(UTL::IsDoubleString(u"", true));
        EXPECT_TRUE(UTL::IsDoubleString(good, true));
        EXPECT_TRUE(UTL::IsDoubleString(u" -2e3 ", true));
        EXPECT_FALSE(UTL::IsDoubleString(other, false));
        EXPECT_FALSE(UTL::IsDoubleString(u"abc", false));
        ExpectScriptDone();
        // Asked to, a refusal warns once with the catalogue's text.
        Script().ExpectMessage(u"Digits only, please.");
        EXPECT_FALSE(UTL::IsDoubleString(other, true));
        // A step still waiting would mean that the warning never came.
        EXPECT_EQ(script_->RemainingSteps(), 0u);
        ExpectScriptDone();
    });
}

TEST_F(CatalogueTexts, IsDoubleStringWarnsWithoutACatalogueToo) {
    // With no catalogue loaded, the key itself stands in the box.
    Script().ExpectMessage(u"IDS_ERR_FORMAT_NUMBERS_ONLY");
    EXPECT_FALSE(UTL::IsDoubleString(u"x", true));
    EXPECT_EQ(script_->RemainingSteps(), 0u);
    ExpectScriptDone();
}

TEST_F(CatalogueTexts, CurrencyVerifierTakesTheCatalogueCurrencyAsItsUnit) {
    LoadCatalogue("[ids_BTL]\nkIDS_Currency=EUR\n");
    UnderBothSeparators([](char16_t) {
        BTL::CCurrencyTextVerifier v;
        struct Case {
            const char16_t* text;
            bool ok;
        };
        // Either separator is accepted whichever is current, and the unit may follow with or
        // without a blank or be left out. A lone minus passes, but a unit without a number does
        // not.
        const Case cases[] = {{u"12,5 EUR", true}, {u"12.5EUR", true}, {u"12,5", true}, {u"-", true},
                              {u"EUR", false},     {u"12 USD", false}, {u"", false}};
        for (const Case& c : cases) EXPECT_EQ(v(c.text), c.ok) << UnicodeString(c.text);
        UnicodeString t = u"150 EUR";
        // A text that already carries its unit is left as it is, and false is the answer.
        EXPECT_FALSE(v.ExitText(t));
        EXPECT_EQ(t, UnicodeString(u"150 EUR"));
    });
}

TEST_F(CatalogueTexts, CurrencyVerifierWithoutCatalogueHasNoUnit) {
    BTL::CCurrencyTextVerifier none;
    EXPECT_TRUE(none(u"12,5"));
    EXPECT_FALSE(none(u"12,5 EUR"));
    // A catalogue without the text gives no unit either, never its missing-key marker.
    LoadCatalogue("[ids_BTL]\nother=x\n");
    BTL::CCurrencyTextVerifier missing;
    EXPECT_TRUE(missing(u"3"));
    EXPECT_FALSE(missing(u"3 [ids_BTL::kIDS_Currency]"));
}

}  // namespace
