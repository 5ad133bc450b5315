// The settings dialog as the host opens it, driven by scripts: controls to settings keys and back.
#include "DialogsFixture.h"
#include "addin/VARN_M_Ci18n.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_VARNM_Settings.h"

namespace {

using P = VARN_M::CIniFile;

// Adds two helpers to the dialog fixture. Read builds a new settings object on each call, so a
// check sees what reached the file and not what an older object still holds in memory. Entry turns
// a list index into its text, for checks that must not depend on the index alone.
class SettingsDialog : public DialogsFixture {
protected:
    // The settings as a fresh settings object reads them from the file.
    static std::unique_ptr<VARN_M::CIniFile> Read() { return std::make_unique<VARN_M::CIniFile>(IniName()); }
    static UnicodeString Entry(TComboBox* box, int i) { return box->GetItems()->Strings(i); }
};

// Works in both directions: a script fills the controls and presses OK, the file is checked
// through a fresh settings object, and then a second dialog is opened to see that the stored
// values find their way back into the controls.
TEST_F(SettingsDialog, EveryControlIsStoredUnderItsKey) {
    // A page is chosen before the controls on it are used. The last page can be chosen only
    // because fCB_StandardParameter was checked on the page before, which is what makes the
    // defaults tab visible.
    Script().ExpectForm(u"TDLG_Settings",
                        {{"choose", u"fComboBox_Port", u"COM 3    (usbser)"},
                         {"choose", u"fComA", u"1"},
                         {"choose", u"fComB", u"1"},
                         {"choose", u"PageControl1", u"1"},
                         {"choose", u"fCB_TaskKind", u"1"},
                         {"set", u"fcxCB_ShowChoiceDLG", u"false"},
                         {"set", u"fcxCB_AddGeneralTest", u"true"},
                         {"set", u"fcxCB_ImportPInst_NewLine", u"true"},
                         {"set", u"fcxCB_ImportEI_UpdateDetails", u"true"},
                         {"set", u"fcxCB_machineFilter", u"true"},
                         {"set", u"fcxCheckBoxMeasurementFilter", u"true"},
                         {"choose", u"PageControl1", u"2"},
                         {"set", u"fME_EndSleepTimeBetweenLines", u"250"},
                         {"choose", u"fRG_AssortBeforExport", u"1"},
                         {"set", u"fCB_ExportFacilityPart", u"true"},
                         {"choose", u"fRG_ExportSequence", u"1"},
                         {"set", u"fCB_StandardParameter", u"true"},
                         {"set", u"fCB_DisplayAddToHistory", u"false"},
                         {"choose", u"PageControl1", u"3"},
                         {"set", u"MaskEdit2", u"16 "},
                         {"set", u"MaskEdit1", u"30"},
                         {"choose", u"ComboBox1", u"B+"},
                         {"choose", u"ComboBox2", u"PRCD-K"},
                         {"choose", u"ComboBox3", u"gL/gG <5s"},
                         {"set", u"MaskEdit4", u"3"},
                         {"set", u"MaskEdit3", u"20"},
                         {"set", u"MaskEdit5", u"2.5"},
                         {"set", u"Edit6", u"  NYM-J  "},
                         {"set", u"Edit8", u"H07RN-F"},
                         {"set", u"MaskEdit6", u"5"},
                         {"set", u"MaskEdit7", u"1.5"},
                         {"press", u"fcxBtn_OK", u""}});
    SendOptions();
    Finish();
    auto ini = Read();
    // Port numbers are stored counting from zero, so "COM 3" becomes 2. The port type stays empty
    // because a single port was chosen and not one of the type entries.
    EXPECT_EQ(ini->usedPort, 2);
    EXPECT_EQ(ini->usedPortType, u"");
    EXPECT_EQ(ini->importExportNoAs, 1);
    EXPECT_EQ(ini->importExportNameAs, 1);
    // The task kind is stored as the text of the entry, while the two assignments above are stored
    // as list indexes.
    EXPECT_EQ(ini->taskKind, u"\u00D6VE");
    EXPECT_FALSE(ini->showChoiceDLG);
    EXPECT_TRUE(ini->addGeneralTest);
    EXPECT_TRUE(ini->importPInstNewLine);
    EXPECT_TRUE(ini->importEIUpdateDetails);
    EXPECT_TRUE(ini->displayMachineFilter);
    EXPECT_TRUE(ini->measurementFilter);
    EXPECT_EQ(ini->sendSleepTimeBetweenLines, 250);
    EXPECT_EQ(ini->exportTreeOrder, 1);
    EXPECT_TRUE(ini->exportPartOfFacility);
    EXPECT_EQ(ini->exportSequences, 1);
    EXPECT_TRUE(ini->missingParameter);
    EXPECT_FALSE(ini->displayHistoryQuery);
    // The numbers of the boxes do not follow the order of the parameters: MaskEdit2 feeds
    // RcdNominalCurrent, MaskEdit1 RcdNominalFaultCurrent, MaskEdit4 CircuitConductors and
    // MaskEdit3 CircuitNominalCurrent. Blanks around a value are not stored: "16 " becomes "16"
    // and "  NYM-J  " becomes "NYM-J".
    const std::pair<P::EDefaultParameter, const char16_t*> expected[] = {
        {P::RcdNominalCurrent, u"16"},       {P::RcdNominalFaultCurrent, u"30"},   {P::RcdType, u"B+"},
        {P::RcdCharacteristic, u"PRCD-K"},   {P::CircuitCharacteristic, u"gL/gG <5s"}, {P::CircuitConductors, u"3"},
        {P::CircuitNominalCurrent, u"20"},   {P::CircuitCrossSection, u"2.5"},     {P::CircuitConductorType, u"NYM-J"},
        {P::EquipmentConductorType, u"H07RN-F"}, {P::EquipmentConductors, u"5"}, {P::EquipmentCrossSection, u"1.5"}};
    for (const auto& [which, text] : expected) EXPECT_EQ(ini->defaultParameters[which], text) << UnicodeString(P::DefaultParameterKey(which));

    // Opened again, the dialog shows what was stored.
    BTL::GAuto_FormPtr<TDLG_Settings> dialog;
    // The script must be queued before Execute, which returns only when a button has closed the
    // dialog. The controls can still be read afterwards because the pointer keeps the form alive.
    Script().ExpectForm(u"TDLG_Settings", {{"press", u"fcxBtn_Cancel", u""}});
    EXPECT_FALSE(dialog->Execute(0, false));
    Finish();
    EXPECT_EQ(Entry(dialog->fComboBox_Port, dialog->fComboBox_Port->GetItemIndex()), u"COM 3    (usbser)");
    EXPECT_EQ(dialog->fComA->GetItemIndex(), 1);
    EXPECT_EQ(dialog->fME_EndSleepTimeBetweenLines->GetText(), u"250");
    // 9 is the place of "gL/gG <5s" in the list, so an entry added in front of it changes this
    // number.
    EXPECT_EQ(dialog->ComboBox3->GetItemIndex(), 9);
    EXPECT_EQ(dialog->Edit6->GetText(), u"NYM-J");
    EXPECT_TRUE(dialog->TabSheet4->GetTabVisible()) << "the defaults tab shows while its box is checked";
    EXPECT_EQ(Entry(dialog->fCB_TaskKind, dialog->fCB_TaskKind->GetItemIndex()), u"\u00D6VE");
}

// The list starts with the entries for port types, followed by the ports that exist. Cancel is
// enough here, since the list is filled by opening the dialog.
TEST_F(SettingsDialog, ThePortListHasTheTypeEntriesAndTheMappedPorts) {
    BTL::GAuto_FormPtr<TDLG_Settings> dialog;
    Script().ExpectForm(u"TDLG_Settings", {{"press", u"fcxBtn_Cancel", u""}});
    dialog->Execute(0, false);
    Finish();
    TComboBox* box = dialog->fComboBox_Port;
    // The add-in's own default port types are "usbser" alone.
    ASSERT_EQ(box->GetItems()->Count(), 2) << box->GetItems()->Text();
    EXPECT_EQ(Entry(box, 0), VARN_M::Text(600020001) + u" (usbser)");
    EXPECT_EQ(Entry(box, 1), u"COM 3    (usbser)");
    // The type entries shift the list against Ports: box index 1 less one type entry is position 0
    // in Ports, which holds 2 for "COM 3".
    EXPECT_EQ(dialog->TypeEntryCount(), 1);
    EXPECT_EQ(dialog->Ports(), (std::vector<int>{2}));
}

// 2147483647 is the largest 32-bit int. A search for ports that took it at its word would run for
// a very long time, and a counter going one past it would overflow. The dialog must still open and
// list the one mapped port.
TEST_F(SettingsDialog, AHugePortCountInTheFileStopsAtTheLastPort) {
    {
        P ini(IniName());
        ini.maxPortsNumber = 2147483647;
        ini.Write();
    }
    BTL::GAuto_FormPtr<TDLG_Settings> dialog;
    Script().ExpectForm(u"TDLG_Settings", {{"press", u"fcxBtn_Cancel", u""}});
    dialog->Execute(0, false);
    Finish();
    EXPECT_EQ(dialog->Ports(), (std::vector<int>{2}));
}

TEST_F(SettingsDialog, AnUnlistedPortFallsBackAndIsWrittenEvenWhenCancelled) {
    {
        P ini(IniName());
        // Counted from zero, 19 is COM 20. Neither this port nor the type "bthmodem" has an entry
        // in the list, so the dialog has nothing to select for them.
        ini.SetUsedPort(19);
        ini.SetUsedPortType(u"bthmodem");
        ini.Write();
    }
    Script().ExpectForm(u"TDLG_Settings", {{"press", u"fcxBtn_Cancel", u""}});
    SendOptions();
    Finish();
    auto ini = Read();
    // The script pressed Cancel, yet the file has changed: the fallback of no port and no type is
    // written without waiting for OK. A change that saves only on OK breaks this test.
    EXPECT_EQ(ini->usedPort, -1);
    EXPECT_EQ(ini->usedPortType, u"");
}

// The two lists are offset by one: index 0 in fComA and index 1 in fComB mean the same, whereas 1
// and 1 in EveryControlIsStoredUnderItsKey are different and are accepted. The first OK brings the
// message and leaves the dialog open. The refusal also resets the designation, so the second OK
// finds no clash and closes it; with only one message queued, a second refusal would not fit the
// script.
TEST_F(SettingsDialog, EqualAssignmentsAreRefusedOnce) {
    Script()
        .ExpectForm(u"TDLG_Settings", {{"choose", u"fComA", u"0"},
                                       {"choose", u"fComB", u"1"},
                                       {"press", u"fcxBtn_OK", u""},
                                       {"press", u"fcxBtn_OK", u""}})
        .ExpectMessage(VARN_M::Text(700020244), "OK");
    SendOptions();
    Finish();
    auto ini = Read();
    EXPECT_EQ(ini->importExportNameAs, 0) << "the designation went back to the empty entry";
}

TEST_F(SettingsDialog, EmptyDelayAndUnknownTypeStoreTheirFallbacks) {
    {
        P ini(IniName());
        // "ZZ" is not among the entries of the type box, and the setter takes it without checking.
        ini.SetDefaultParameter(P::RcdType, u"ZZ");
        ini.Write();
    }
    BTL::GAuto_FormPtr<TDLG_Settings> dialog;
    Script().ExpectForm(u"TDLG_Settings", {{"choose", u"PageControl1", u"2"},
                                           {"set", u"fME_EndSleepTimeBetweenLines", u""},
                                           {"press", u"fcxBtn_OK", u""}});
    EXPECT_TRUE(dialog->Execute(0, false));
    Finish();
    // With no matching entry the box has no selection, and OK then stores an empty text, so the
    // unknown "ZZ" is lost from the file.
    EXPECT_EQ(dialog->ComboBox1->GetItemIndex(), -1);
    auto ini = Read();
    // An emptied delay box is stored as 150, not as zero.
    EXPECT_EQ(ini->sendSleepTimeBetweenLines, 150);
    EXPECT_EQ(ini->defaultParameters[P::RcdType], u"");
}

TEST_F(SettingsDialog, HiddenPagesLeaveOnlyTheDefaultsTab) {
    {
        P ini(IniName());
        // The defaults tab depends on this setting, the one behind fCB_StandardParameter. It has
        // to be in the file before the dialog opens, or the tab checked below would not show.
        ini.SetMissingParameter(true);
        ini.Write();
    }
    BTL::GAuto_FormPtr<TDLG_Settings> dialog;
    Script().ExpectForm(u"TDLG_Settings", {{"press", u"fcxBtn_Cancel", u""}});
    // The second argument hides the other pages; the tests that pass false see the full dialog.
    EXPECT_FALSE(dialog->Execute(0, true));
    Finish();
    EXPECT_FALSE(dialog->TabSheet1->GetTabVisible());
    EXPECT_FALSE(dialog->TabSheet3->GetTabVisible());
    // The active page has to move as well, since the pages in front of this one are hidden.
    EXPECT_EQ(dialog->PageControl1->GetActivePage(), dialog->TabSheet4);
    EXPECT_EQ(dialog->GetHelpContext(), 300000);
}

// The wheel over the default parameters scrolls them, also over a combo box, whose choice stays.
TEST_F(SettingsDialog, TheWheelScrollsTheDefaultParameters) {
    {
        P ini(IniName());
        ini.SetMissingParameter(true);
        ini.Write();
    }
    BTL::GAuto_FormPtr<TDLG_Settings> dialog;
    // Three steps down and one up leave two steps down, and the final position of 6 makes that
    // three units a step. The steps go to a combo box, an edit and the scroll box itself, and they
    // all move the same scroll bar.
    Script().ExpectForm(u"TDLG_Settings", {{"wheel", u"ComboBox1", u"down"},
                                          {"wheel", u"ComboBox1", u"down"},
                                          {"wheel", u"ScrollBox", u"up"},
                                          {"wheel", u"Edit8", u"down"},
                                          {"press", u"fcxBtn_Cancel", u""}});
    // -2 can't be a real result, because a combo box without a selection reports -1. If the value
    // is still -2 at the end, OnChange has not run at all.
    int choice = -2;
    dialog->ComboBox1->OnChange = [&](TObject*) { choice = dialog->ComboBox1->GetItemIndex(); };
    EXPECT_FALSE(dialog->Execute(0, true));
    Finish();
    EXPECT_EQ(dialog->ScrollBox->GetVertScrollBar()->GetPosition(), 6);
    EXPECT_EQ(choice, -2) << "the wheel changed no combo box";
    // The scroll box holds the focus at the end, although the last step was made over Edit8.
    EXPECT_TRUE(dialog->ScrollBox->Focused());
}

}  // namespace
