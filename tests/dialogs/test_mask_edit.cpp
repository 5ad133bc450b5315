// The masked edits of the settings dialog: what a user enters goes through the edit mask, what
// the settings file holds is shown as it stands.
#include "DialogsFixture.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_VARNM_Settings.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Mask.h"

namespace {

// Accepts judges a text that may still be unfinished, IsComplete one that leaves no required
// position empty. With "00/00;1;_" the text "12/3" is accepted but not complete, and so is
// "1_/34", where the blank stands at a required digit. With 9 or c a position may stay empty, so
// even "" is complete for "!9999;1; ".
TEST(EditMask, AcceptsWhatFitsEachPosition) {
    struct Case {
        const char16_t* mask;
        const char16_t* text;
        bool accepts, complete;
    };
    // The backslash in "LL\\9#" makes the 9 a literal: "AB9-" fits, "AB8" fails at that literal
    // and "A19" at its second letter. "10.25" fails under "!cccc;1; " because it has five
    // characters for four positions. An empty mask lets any text through.
    const Case cases[] = {
        {u"!9999;1; ", u"", true, true},          {u"!9999;1; ", u"25", true, true},
        {u"!9999;1; ", u"  25", true, true},      {u"!9999;1; ", u"16 ", true, true},
        {u"!9999;1; ", u"12345", false, false},   {u"!9999;1; ", u"1.5", false, false},
        {u"!9999;1; ", u"2a", false, false},      {u"99999999;0; ", u"99999999", true, true},
        {u"99999999;0; ", u"-1", false, false},   {u"!cccc;1; ", u"1.5", true, true},
        {u"!cccc;1; ", u"2,50", true, true},      {u"!cccc;1; ", u"10.25", false, false},
        {u"00/00;1;_", u"12/3", true, false},     {u"00/00;1;_", u"12/34", true, true},
        {u"00/00;1;_", u"12-34", false, false},   {u"00/00;1;_", u"1_/34", true, false},
        {u"LL\\9#;1;_", u"AB9-", true, true},     {u"LL\\9#;1;_", u"AB8", false, false},
        {u"LL\\9#;1;_", u"\u00C4b9", true, true}, {u"LL\\9#;1;_", u"A19", false, false},
        {u"", u"anything at all", true, true},
    };
    for (const Case& c : cases) {
        TEditMask mask(c.mask);
        EXPECT_EQ(mask.Accepts(c.text), c.accepts) << UnicodeString(c.mask) << " / " << UnicodeString(c.text);
        EXPECT_EQ(mask.IsComplete(c.text), c.complete) << UnicodeString(c.mask) << " / " << UnicodeString(c.text);
    }
    // Length counts positions, not the mask's characters: the leading "!" and the fields after the
    // first semicolon do not count, the literal "/" does, so "00/00" gives 5.
    EXPECT_EQ(TEditMask(u"!9999;1; ").Length(), 4);
    EXPECT_EQ(TEditMask(u"00/00;1;_").Length(), 5);
    EXPECT_EQ(TEditMask(u"00/00;1;_").Blank(), u'_');
}

TEST(EditMask, TypedCharactersThatDoNotFitAreDroppedAndSetTextsRefused) {
    TMaskEdit edit;
    edit.SetName(u"MaskEdit2");
    edit.SetEditMask(u"!9999;1; ");
    EXPECT_EQ(edit.GetMaxLength(), 4);
    // Typing is judged character by character: 1, 2, 3 and 4 find a place, "a" and "." are skipped
    // without an error, and 5 and 6 come too late.
    edit.DriverAction("type", u"1a2.3456");
    EXPECT_EQ(edit.GetText(), u"1234") << "letters and the point refused, then the mask is full";
    // Unlike typing, "set" takes or refuses the text as a whole, so it throws and does not keep
    // the "15" that typing would leave.
    EXPECT_THROW(edit.DriverAction("set", u"1.5"), EInvalidOperation);
    EXPECT_EQ(edit.GetText(), u"1234") << "a refused text changes nothing";
    edit.DriverAction("set", u"30");
    EXPECT_EQ(edit.GetText(), u"30");
    // What the program puts in (a stored value) is shown as it stands.
    edit.SetText(u"1.5");
    EXPECT_EQ(edit.GetText(), u"1.5");
}

using MaskedSettings = DialogsFixture;

TEST_F(MaskedSettings, TheDialogsBoxesCarryTheirMasksAndStoreWhatTheMaskLetThrough) {
    {
        // The block ends this pointer's life before SendOptions opens a dialog for the script.
        BTL::GAuto_FormPtr<TDLG_Settings> dialog;
        EXPECT_EQ(dialog->fME_EndSleepTimeBetweenLines->GetEditMask(), u"99999999;0; ");
        for (TMaskEdit* e : {dialog->MaskEdit1, dialog->MaskEdit2, dialog->MaskEdit3, dialog->MaskEdit4, dialog->MaskEdit6})
            EXPECT_EQ(e->GetEditMask(), u"!9999;1; ") << e->GetName();
        for (TMaskEdit* e : {dialog->MaskEdit5, dialog->MaskEdit7})
            EXPECT_EQ(e->GetEditMask(), u"!cccc;1; ") << e->GetName() << ": a cross section has its decimal point";
    }
    // Each box is emptied first, so the stored result depends on the typed characters alone. The
    // box fCB_StandardParameter has to be checked before page 3 is chosen, since the defaults tab
    // shows only while it is.
    Script().ExpectForm(u"TDLG_Settings", {{"choose", u"PageControl1", u"2"},
                                           {"set", u"fME_EndSleepTimeBetweenLines", u""},
                                           {"type", u"fME_EndSleepTimeBetweenLines", u"3x00ms1234567"},
                                           {"set", u"fCB_StandardParameter", u"true"},
                                           {"choose", u"PageControl1", u"3"},
                                           {"set", u"MaskEdit3", u""},
                                           {"type", u"MaskEdit3", u"6,3A"},
                                           {"set", u"MaskEdit5", u""},
                                           {"type", u"MaskEdit5", u"12.55"},
                                           {"press", u"fcxBtn_OK", u""}});
    SendOptions();
    Finish();
    VARN_M::CIniFile ini(IniName());
    // The digits of "3x00ms1234567" are 3001234567, and the mask has room for the first eight.
    EXPECT_EQ(ini.sendSleepTimeBetweenLines, 30012345);
    EXPECT_EQ(ini.defaultParameters[VARN_M::CIniFile::CircuitNominalCurrent], u"63");
    EXPECT_EQ(ini.defaultParameters[VARN_M::CIniFile::CircuitCrossSection], u"12.5") << "four characters";
}

}  // namespace
