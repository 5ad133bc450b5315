/*
 * Builds the settings dialog in code and carries values between its controls and one CIniFile
 * object. The constructor makes the controls once; Execute then reloads them on each call, shows
 * the form modally and, after mrOk, has StoreSettings read them back and save. The port list is
 * the delicate part: fPorts, fPortNames and fTypeEntryCount are filled while the list is loaded
 * and are needed again to translate the chosen row when it is stored. Some lists are saved by row
 * index and others by text, so the order or the wording of their items is part of the stored
 * format.
 */
#include "dialogs/U_VARNM_Settings.h"

#include "addin/AWE_FormCreator.h"
#include "addin/AWU_AAddIn.h"
#include "addin/VARN_M_Ci18n.h"
#include "baselib/config/BTL_SettingRange.h"
#include "baselib/forms/BTL_HourGlassCursor.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "dialogs/VARN_M_FormControls.h"
#include "hostdb/AW_CRoCursor.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "instrument/Win_com_utilities.h"
#include "platform/vcl/SysUtils.h"

namespace texts = VARN_M::texts;

TDLG_Settings* DLG_Settings = nullptr;

namespace {

// Stands after DLG_Settings because it is handed that variable.
AWE::GAuto_FormCreator<TDLG_Settings> gDLG_Settings(DLG_Settings, false, false);

// LoadTaskKinds opens its cursor with this class number and casts the records to AwCEI_TaskKind
// without a check, so the number and the cast must change together.
const int kTaskKindClass = 277;

// An Exception gives its Unicode Message directly; other exceptions have only the narrow what()
// text, which is widened by way of AnsiString.
UnicodeString MessageOf(const std::exception& e) {
    if (auto* x = dynamic_cast<const Exception*>(&e)) return x->Message;
    return UnicodeString(AnsiString(e.what()));
}

using VARN_M::MakeControl;

TLabel* MakeLabel(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top,
                  const UnicodeString& caption) {
    TLabel* l = MakeControl<TLabel>(owner, parent, name, left, top, 200, 13);
    l->SetCaption(caption);
    return l;
}

// Check boxes share the left edge and the width, so a caller picks just the top; the import page
// sets them 24 apart.
TCheckBox* MakeCheck(TComponent* owner, TWinControl* parent, const char16_t* name, int top, const UnicodeString& caption) {
    TCheckBox* c = MakeControl<TCheckBox>(owner, parent, name, 8, top, 400, 17);
    c->SetCaption(caption);
    return c;
}

// The default style, csDropDownList, restricts the user to the given items. Items are appended in
// the order given, which matters where the row index is what gets stored.
TComboBox* MakeList(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top, int width,
                    std::initializer_list<UnicodeString> items, TComboBoxStyle style = csDropDownList) {
    TComboBox* c = MakeControl<TComboBox>(owner, parent, name, left, top, width, 21);
    c->SetStyle(style);
    for (const UnicodeString& item : items) c->GetItems()->Add(item);
    return c;
}

// Replaces the whole style set instead of adding to it, so a style set earlier on the label is
// lost.
void SetBold(TLabel* l, bool underline) {
    if (underline)
        l->GetFont()->SetStyle({fsBold, fsUnderline});
    else
        l->GetFont()->SetStyle({fsBold});
}

}  // namespace

// Returns the first exact match, or -1, which callers pass on to SetItemIndex to leave the box
// without a selection. In ComboBox1 "B+" gives 3, while a text that is not listed gives -1.
int TDLG_Settings::FindItemIndex(TComboBox* box, const UnicodeString& value) {
    TStrings* items = box->GetItems();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Strings(i) == value) return i;
    return -1;
}

// The order matters: the sheets need PageControl1, the controls need their sheets, and
// ConnectEvents dereferences controls from several of the builders, so it runs last.
TDLG_Settings::TDLG_Settings(TComponent* owner) : TForm(owner) {
    BTL::CHourGlassCursor hourglass;
    SetName(u"DLG_Settings");
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    // With KeyPreview the form's OnKeyDown sees a key even while a child control has the focus;
    // the help key depends on it.
    SetKeyPreview(true);
    SetClientWidth(468);
    SetClientHeight(420);
    SetCaption(VARN_M::Text(texts::kSettingsCaption) + u" - " + u"KELDRIX ZENTA");
    BuildButtons();
    BuildPages();
    BuildCommunicationPage();
    BuildImportPage();
    BuildExportPage();
    BuildDefaultsPage();
    fIniFile = new VARN_M::CIniFile();
    SetHelpContext(300000);
    ConnectEvents();
}

// A sheet joins the page control at the end, so the order of the calls is the order of the tabs.
TTabSheet* TDLG_Settings::MakeSheet(const char16_t* name, const UnicodeString& caption) {
    TTabSheet* s = new TTabSheet(this);
    s->SetName(name);
    s->SetPageControl(PageControl1);
    s->SetCaption(caption);
    return s;
}

void TDLG_Settings::BuildButtons() {
    using VARN_M::Text;
    Panel1 = MakeControl<TPanel>(this, this, u"Panel1", 0, 380, 468, 40);
    Panel1->SetAlign(alBottom);
    Panel1->SetCaption(UnicodeString());
    fcxBtn_OK = MakeControl<TButton>(this, Panel1, u"fcxBtn_OK", 200, 8, 80, 25);
    fcxBtn_OK->SetCaption(Text(texts::kOk));
    fcxBtn_OK->SetDefault(true);
    fcxBtn_Cancel = MakeControl<TButton>(this, Panel1, u"fcxBtn_Cancel", 290, 8, 80, 25);
    fcxBtn_Cancel->SetCaption(Text(texts::kCancel));
    fcxBtn_Cancel->SetCancel(true);
    // Cancel closes the dialog through its modal result alone. OK gets no modal result here
    // because fcxBtn_OKClick must be able to refuse.
    fcxBtn_Cancel->SetModalResult(mrCancel);
    fcxBtn_Help = MakeControl<TButton>(this, Panel1, u"fcxBtn_Help", 380, 8, 80, 25);
    fcxBtn_Help->SetCaption(Text(texts::kHelp));
}

// The sheet order is relied on elsewhere: PageControl1Change looks up the help context by page
// index, and Execute counts visible sheets from the left.
void TDLG_Settings::BuildPages() {
    using VARN_M::Text;
    PageControl1 = MakeControl<TPageControl>(this, this, u"PageControl1", 0, 0, 468, 380);
    PageControl1->SetAlign(alClient);
    TabSheet1 = MakeSheet(u"TabSheet1", Text(texts::kCommunicationTab));
    TabSheet2 = MakeSheet(u"TabSheet2", u"Import");
    TabSheet3 = MakeSheet(u"TabSheet3", u"Export");
    TabSheet4 = MakeSheet(u"TabSheet4", Text(texts::kExportDefaultsTab));
}

void TDLG_Settings::BuildCommunicationPage() {
    using VARN_M::Text;
    FLabel_Port = MakeLabel(this, TabSheet1, u"FLabel_Port", 8, 12, Text(texts::kPortLabel));
    // Left empty here, since the rows depend on the ports found when Execute runs.
    fComboBox_Port = MakeList(this, TabSheet1, u"fComboBox_Port", 8, 30, 240, {});
    Label2 = MakeLabel(this, TabSheet1, u"Label2", 8, 64, Text(texts::kObjectAssignment));
    fP_softwareToDev2 = MakeControl<TPanel>(this, TabSheet1, u"fP_softwareToDev2", 8, 82, 440, 90);
    fP_softwareToDev2->SetCaption(UnicodeString());
    Label3 = MakeLabel(this, fP_softwareToDev2, u"Label3", 8, 8, Text(texts::kSoftware) + u": ");
    SetBold(Label3, true);
    Label4 = MakeLabel(this, fP_softwareToDev2, u"Label4", 240, 8, Text(texts::kInstrumentLabel));
    SetBold(Label4, true);
    Label6 = MakeLabel(this, fP_softwareToDev2, u"Label6", 8, 32, Text(texts::kNumberLabel));
    Label8 = MakeLabel(this, fP_softwareToDev2, u"Label8", 8, 60, Text(texts::kDesignationLabel));
    Label5 = MakeLabel(this, fP_softwareToDev2, u"Label5", 190, 32, u"<-->");
    Label7 = MakeLabel(this, fP_softwareToDev2, u"Label7", 190, 60, u"<-->");
    // The row index is stored, so the items must keep their order. The second list has an empty
    // row in front: "ID" is row 0 here but row 1 in fComB, and equal indexes therefore do not mean
    // equal columns.
    fComA = MakeList(this, fP_softwareToDev2, u"fComA", 240, 28, 180, {u"ID", Text(texts::kTextColumn)});
    fComB = MakeList(this, fP_softwareToDev2, u"fComB", 240, 56, 180,
                     {UnicodeString(), u"ID", Text(texts::kTextColumn)});
}

void TDLG_Settings::BuildImportPage() {
    using VARN_M::Text;
    Label1 = MakeLabel(this, TabSheet2, u"Label1", 8, 12, Text(texts::kTaskKind));
    fCB_TaskKind = MakeList(this, TabSheet2, u"fCB_TaskKind", 8, 30, 240, {});
    fcxCB_ShowChoiceDLG =
        MakeCheck(this, TabSheet2, u"fcxCB_ShowChoiceDLG", 64, Text(texts::kShowSourceChoice));
    fcxCB_AddGeneralTest =
        MakeCheck(this, TabSheet2, u"fcxCB_AddGeneralTest", 88, Text(texts::kAddGeneralTest));
    fcxCB_ImportEI_UpdateDetails = MakeCheck(this, TabSheet2, u"fcxCB_ImportEI_UpdateDetails", 112,
                                             Text(texts::kUpdateInstallationDetails));
    fcxCB_ImportPInst_NewLine =
        MakeCheck(this, TabSheet2, u"fcxCB_ImportPInst_NewLine", 136, Text(texts::kImportPartsAsNewLines));
    fcxCB_machineFilter =
        MakeCheck(this, TabSheet2, u"fcxCB_machineFilter", 160, Text(texts::kShowMachineFilter));
    // Hidden while the page is built; Execute makes it visible before the form is shown.
    fcxCB_machineFilter->SetVisible(false);
    fcxCheckBoxMeasurementFilter =
        MakeCheck(this, TabSheet2, u"fcxCheckBoxMeasurementFilter", 184, Text(texts::kFilterMeasurements));
}

void TDLG_Settings::BuildExportPage() {
    using VARN_M::Text;
    Label9 = MakeLabel(this, TabSheet3, u"Label9", 8, 12, Text(texts::kUploadLineDelay));
    fME_EndSleepTimeBetweenLines = MakeControl<TMaskEdit>(this, TabSheet3, u"fME_EndSleepTimeBetweenLines", 8, 30, 80, 21);
    // Up to eight optional digits with blanks as filler. The largest entry, 99999999, still fits
    // the int that StoreSettings converts it to.
    fME_EndSleepTimeBetweenLines->SetEditMask(u"99999999;0; ");
    fRG_AssortBeforExport = MakeControl<TRadioGroup>(this, TabSheet3, u"fRG_AssortBeforExport", 8, 60, 440, 60);
    fRG_AssortBeforExport->SetCaption(Text(texts::kExportOrder));
    // The row index is the stored exportTreeOrder, 0 for the tree order and 1 for the designation,
    // so these two lines must not be swapped.
    fRG_AssortBeforExport->GetItems()->Add(Text(texts::kOrderAsInTree));
    fRG_AssortBeforExport->GetItems()->Add(Text(texts::kOrderByDesignation));
    fCB_ExportFacilityPart =
        MakeCheck(this, TabSheet3, u"fCB_ExportFacilityPart", 128, Text(texts::kExportFacilityParts));
    fCB_StandardParameter = MakeCheck(this, TabSheet3, u"fCB_StandardParameter", 152, u"Standard-Parameter setzten");
    fRG_ExportSequence = MakeControl<TRadioGroup>(this, TabSheet3, u"fRG_ExportSequence", 8, 176, 440, 60);
    fRG_ExportSequence->SetCaption(Text(texts::kExportSequencesGroup));
    // Stored by index as well: 0 leaves sequences out of the export, 1 includes them.
    fRG_ExportSequence->GetItems()->Add(Text(texts::kDoNotExportSequences));
    fRG_ExportSequence->GetItems()->Add(Text(texts::kExportSequences));
    fCB_DisplayAddToHistory =
        MakeCheck(this, TabSheet3, u"fCB_DisplayAddToHistory", 244, Text(texts::kAskAddToHistory));
}

// The default parameters of the export.
void TDLG_Settings::BuildDefaultsPage() {
    using VARN_M::Text;
    ScrollBox = MakeControl<TScrollBox>(this, TabSheet4, u"ScrollBox", 0, 0, 460, 350);
    ScrollBox->SetAlign(alClient);
    Label16 = MakeLabel(this, ScrollBox, u"Label16", 8, 4, Text(texts::kExportDefaultsHint));
    SetBold(Label16, false);
    Label16->GetFont()->SetColor(clRed);
    Label16->SetWordWrap(true);
    Label10 = MakeLabel(this, ScrollBox, u"Label10", 8, 40, Text(texts::kRcdKind));
    SetBold(Label10, true);
    // Makes a field of up to four optional digits and connects its click handler, which is why
    // ConnectEvents does not mention these fields. Unused positions are blanks, so the text has to
    // be trimmed before it is stored.
    auto fourDigits = [&](const char16_t* name, int top) {
        TMaskEdit* e = MakeControl<TMaskEdit>(this, ScrollBox, name, 200, top, 60, 21);
        e->SetEditMask(u"!9999;1; ");
        e->OnClick = TNotifyEvent(this, &TDLG_Settings::MaskEditClick);
        return e;
    };
    // A cross section has a decimal point ("1.5" mm², the default), which a digit mask refuses:
    // four characters of any kind.
    auto crossSection = [&](const char16_t* name, int top) {
        // Position, size and click handler come from fourDigits and just the mask is replaced. The
        // width stays at four characters: "2.5" and "10.5" fit, "120.5" does not.
        TMaskEdit* e = fourDigits(name, top);
        e->SetEditMask(u"!cccc;1; ");
        return e;
    };
    fL_NominalCurrent =
        MakeLabel(this, ScrollBox, u"fL_NominalCurrent", 8, 62, Text(texts::kParameterRatedCurrent));
    MaskEdit2 = fourDigits(u"MaskEdit2", 60);
    Label11 = MakeLabel(this, ScrollBox, u"Label11", 266, 62, u"A");
    fL_RatedResidualCurrent = MakeLabel(this, ScrollBox, u"fL_RatedResidualCurrent", 8, 86,
                                        Text(texts::kParameterRatedResidualCurrent));
    MaskEdit1 = fourDigits(u"MaskEdit1", 84);
    Label12 = MakeLabel(this, ScrollBox, u"Label12", 266, 86, u"mA");
    fL_Rcd_Type = MakeLabel(this, ScrollBox, u"fL_Rcd_Type", 8, 110, Text(texts::kParameterRcdType));
    // This box and the two below are stored by text, not by index. Items may be reordered, but
    // rewording one means that a stored default with the old wording is no longer found and the
    // box opens without a selection.
    ComboBox1 = MakeList(this, ScrollBox, u"ComboBox1", 200, 108, 120, {u"A", u"AC", u"B", u"B+", u"F"}, csOwnerDrawFixed);
    fL_RCD_Kind = MakeLabel(this, ScrollBox, u"fL_RCD_Kind", 8, 134, Text(texts::kRcdKind));
    ComboBox2 = MakeList(this, ScrollBox, u"ComboBox2", 200, 132, 120,
                         {u"RCD", u"RCD-S", u"RCBO", u"PRCD-S", u"PRCD-K", u"RCMB", u"RDC", u"SRCD"}, csOwnerDrawFixed);
    fL_Circuit = MakeLabel(this, ScrollBox, u"fL_Circuit", 8, 160, Text(texts::kCircuit));
    SetBold(fL_Circuit, true);
    fL_Characteristic =
        MakeLabel(this, ScrollBox, u"fL_Characteristic", 8, 182, Text(texts::kCharacteristic));
    ComboBox3 = MakeList(this, ScrollBox, u"ComboBox3", 200, 180, 120,
                         {u"A", u"B", u"C", u"D", u"E", u"G", u"gL/gG <0.2s", u"gL/gG <0.4s", u"gL/gG <1s", u"gL/gG <5s",
                          u"H", u"K", u"L", u"PKZM 10", u"PKZM 12", u"PKZM 14", u"PKZM 6", u"PKZM 8"},
                         csOwnerDrawFixed);
    fL_NbOfCondution = MakeLabel(this, ScrollBox, u"fL_NbOfCondution", 8, 206, Text(texts::kConductorCount));
    MaskEdit4 = fourDigits(u"MaskEdit4", 204);
    fL_C_NominalCurrent =
        MakeLabel(this, ScrollBox, u"fL_C_NominalCurrent", 8, 230, Text(texts::kRatedCurrent));
    MaskEdit3 = fourDigits(u"MaskEdit3", 228);
    Label13 = MakeLabel(this, ScrollBox, u"Label13", 266, 230, u"A");
    fL_CrossSection = MakeLabel(this, ScrollBox, u"fL_CrossSection", 8, 254, Text(texts::kCrossSection));
    MaskEdit5 = crossSection(u"MaskEdit5", 252);
    Label14 = MakeLabel(this, ScrollBox, u"Label14", 266, 254, u"mm\u00B2");
    fL_TypeOfConduction = MakeLabel(this, ScrollBox, u"fL_TypeOfConduction", 8, 278, Text(texts::kCableType));
    Edit6 = MakeControl<TEdit>(this, ScrollBox, u"Edit6", 200, 276, 120, 21);
    fL_Equipement = MakeLabel(this, ScrollBox, u"fL_Equipement", 8, 304, Text(texts::kEquipment));
    SetBold(fL_Equipement, true);
    fL_EQUI_TypeOfConduction =
        MakeLabel(this, ScrollBox, u"fL_EQUI_TypeOfConduction", 8, 326, Text(texts::kCableType));
    Edit8 = MakeControl<TEdit>(this, ScrollBox, u"Edit8", 200, 324, 120, 21);
    fL_EQUI_NbOfConduction =
        MakeLabel(this, ScrollBox, u"fL_EQUI_NbOfConduction", 8, 350, Text(texts::kEquipmentConductorCount));
    MaskEdit6 = fourDigits(u"MaskEdit6", 348);
    fLEQUI_CrossSection =
        MakeLabel(this, ScrollBox, u"fLEQUI_CrossSection", 8, 374, Text(texts::kCrossSection));
    MaskEdit7 = crossSection(u"MaskEdit7", 372);
    Label15 = MakeLabel(this, ScrollBox, u"Label15", 266, 374, u"mm\u00B2");
}

// Needs the controls to exist already. The click handlers of the masked fields are set where those
// fields are made.
void TDLG_Settings::ConnectEvents() {
    fcxBtn_OK->OnClick = TNotifyEvent(this, &TDLG_Settings::fcxBtn_OKClick);
    fcxBtn_Help->OnClick = TNotifyEvent(this, &TDLG_Settings::fcxBtn_HelpClick);
    PageControl1->OnChange = TNotifyEvent(this, &TDLG_Settings::PageControl1Change);
    fCB_StandardParameter->OnClick = TNotifyEvent(this, &TDLG_Settings::fCB_StandardParameterClick);
    ScrollBox->OnClick = TNotifyEvent(this, &TDLG_Settings::ScrollBoxClick);
    ScrollBox->OnMouseWheel = TMouseWheelEvent(this, &TDLG_Settings::ScrollBoxMouseWheel);
    ScrollBox->OnMouseWheelDown = TMouseWheelUpDownEvent(this, &TDLG_Settings::ScrollBoxMouseWheelDown);
    ScrollBox->OnMouseWheelUp = TMouseWheelUpDownEvent(this, &TDLG_Settings::ScrollBoxMouseWheelUp);
    OnKeyDown = TKeyEvent(this, &TDLG_Settings::FormKeyDown);
}

// The controls are created with this form as owner and go with it; the settings object is no
// component and has to be deleted here.
TDLG_Settings::~TDLG_Settings() { delete fIniFile; }

// Returns true only after the settings were stored. After Cancel the control values are dropped,
// but loading the port list may already have changed the used port and its type before the form
// opened. The form can be shown repeatedly, as the controls are set from fIniFile each time.
bool TDLG_Settings::Execute(int page, bool hidePages) {
    VARN_M::CIniFile& ini = *fIniFile;
    ScrollBox->GetVertScrollBar()->SetPosition(0);
    // hidePages covers the first three sheets; the fourth depends on the standard parameter box
    // and is set further down.
    TabSheet1->SetTabVisible(!hidePages);
    TabSheet2->SetTabVisible(!hidePages);
    TabSheet3->SetTabVisible(!hidePages);
    fComPrefs.SetIniFile(fIniFile);
    fComPrefs.SetPortsControl(fComboBox_Port, true, true);
    // Must be set before LoadPortSettings, which reads it to decide whether automatic detection
    // rows precede the COM rows.
    fWithTypeEntries = true;
    LoadPortSettings();

    // A stored index outside the list becomes -1, no selection. With two items, a stored 1 selects
    // the second one and a stored 2 selects nothing.
    fComA->SetItemIndex(ini.importExportNoAs >= 0 && ini.importExportNoAs < fComA->GetItems()->Count() ? ini.importExportNoAs : -1);
    fComB->SetItemIndex(ini.importExportNameAs >= 0 && ini.importExportNameAs < fComB->GetItems()->Count() ? ini.importExportNameAs : -1);
    fcxCB_ShowChoiceDLG->SetChecked(ini.showChoiceDLG);
    fcxCB_AddGeneralTest->SetChecked(ini.addGeneralTest);
    fcxCB_ImportPInst_NewLine->SetChecked(ini.importPInstNewLine);
    fcxCB_ImportEI_UpdateDetails->SetChecked(ini.importEIUpdateDetails);
    fcxCB_machineFilter->SetChecked(ini.displayMachineFilter);
    fcxCheckBoxMeasurementFilter->SetChecked(ini.measurementFilter);
    fME_EndSleepTimeBetweenLines->SetText(IntToStr(ini.sendSleepTimeBetweenLines));
    // The bound 2 is the number of items added in BuildExportPage; a third choice there needs a
    // larger bound here.
    fRG_AssortBeforExport->SetItemIndex(ini.exportTreeOrder >= 0 && ini.exportTreeOrder < 2 ? ini.exportTreeOrder : -1);
    fCB_ExportFacilityPart->SetChecked(ini.exportPartOfFacility);
    fRG_ExportSequence->SetItemIndex(ini.exportSequences >= 0 && ini.exportSequences < 2 ? ini.exportSequences : -1);
    fCB_StandardParameter->SetChecked(ini.missingParameter);
    fCB_DisplayAddToHistory->SetChecked(ini.displayHistoryQuery);
    using P = VARN_M::CIniFile;
    MaskEdit2->SetText(ini.defaultParameters[P::RcdNominalCurrent]);
    MaskEdit1->SetText(ini.defaultParameters[P::RcdNominalFaultCurrent]);
    ComboBox1->SetItemIndex(FindItemIndex(ComboBox1, ini.defaultParameters[P::RcdType]));
    ComboBox2->SetItemIndex(FindItemIndex(ComboBox2, ini.defaultParameters[P::RcdCharacteristic]));
    ComboBox3->SetItemIndex(FindItemIndex(ComboBox3, ini.defaultParameters[P::CircuitCharacteristic]));
    MaskEdit4->SetText(ini.defaultParameters[P::CircuitConductors]);
    MaskEdit3->SetText(ini.defaultParameters[P::CircuitNominalCurrent]);
    MaskEdit5->SetText(ini.defaultParameters[P::CircuitCrossSection]);
    Edit6->SetText(ini.defaultParameters[P::CircuitConductorType]);
    Edit8->SetText(ini.defaultParameters[P::EquipmentConductorType]);
    MaskEdit6->SetText(ini.defaultParameters[P::EquipmentConductors]);
    MaskEdit7->SetText(ini.defaultParameters[P::EquipmentCrossSection]);
    fcxCB_machineFilter->SetVisible(true);
    // Makes the fourth tab agree with the value just loaded. It has to happen before the page is
    // chosen below, because that search counts visible tabs.
    TabSheet4->SetTabVisible(fCB_StandardParameter->GetChecked());

    LoadTaskKinds();

    // page counts visible sheets, not all sheets. With every tab shown, 1 opens TabSheet2; with
    // hidePages and the standard parameter box ticked, 0 opens TabSheet4. Other values, or too few
    // visible tabs, leave the active page alone.
    if (page >= 0 && page <= 2) {
        int seen = 0;
        for (int i = 0; i < PageControl1->PageCount(); ++i) {
            TTabSheet* s = PageControl1->Pages(i);
            if (!s->GetTabVisible()) continue;
            if (seen++ == page) {
                PageControl1->SetActivePage(s);
                break;
            }
        }
    }

    if (ShowModal() != mrOk) return false;
    StoreSettings();
    return true;
}

// The Write follows the loading because LoadPortsList may have replaced a port or type that
// matched no row.
void TDLG_Settings::LoadPortSettings() {
    LoadPortsList();
    fIniFile->Write();
}

// Fills the list in two blocks, automatic detection rows first and then the COM ports found. Each
// stage catches its own exceptions, so a failure in one is reported and the later ones still run.
// StorePort reverses this layout, so both must change together.
void TDLG_Settings::LoadPortsList() {
    using VARN_M::Text;
    VARN_M::CIniFile& ini = *fIniFile;
    fPorts.clear();
    fPortNames.clear();
    try {
        WIN::CComTypeNameList map;
        GetPortTypeNames(map);
        // The limit is inclusive and zero-based: 3 tries ports 0 to 3, shown as COM 1 to COM 4. A
        // limit of -1 skips the loop.
        const int highest = BTL::ClampSetting(ini.maxPortsNumber, -1, BTL::kHighestComIndex);
        for (int port = 0; port <= highest; ++port) {
            AnsiString name;
            // Ports without a name are left out. Both vectors grow together, so one index serves
            // both.
            if (map.Find(static_cast<WIN::ECom>(port), name) && !name.IsEmpty()) {
                fPorts.push_back(port);
                fPortNames.push_back(UnicodeString(name));
            }
        }
    } catch (const std::exception& e) {
        AWU::ShowGuardedException(u"CComPrefs::LoadPortsList()::Part1\n", MessageOf(e));
    }
    TStrings* items = fComboBox_Port->GetItems();
    items->Clear();
    fComboBox_Port->SetItemIndex(-1);
    if (fWithTypeEntries) {
        std::vector<UnicodeString> types;
        // Declared outside the try so that the handler can report how far the loop got.
        size_t i = 0;
        try {
            types = AWU::CComPrefs::SplitPortTypes(ini.supportedPortTypes);
            for (i = 0; i < types.size(); ++i) {
                // An empty type is labelled as all types. It also equals an empty usedPortType,
                // the value stored along with a fixed port, so this row may be selected first and
                // then replaced by the matching COM row below.
                UnicodeString label = types[i].IsEmpty() ? Text(texts::kAllTypes) : types[i];
                int at = items->Add(Text(texts::kAutomaticDetection) + u" (" + label + u")");
                if (types[i] == ini.usedPortType) fComboBox_Port->SetItemIndex(at);
            }
        } catch (const std::exception& e) {
            AWU::ShowGuardedException(u"CComPrefs::LoadPortsList()::Part3::(count=\n" +
                                          IntToStr(static_cast<int>(types.size())) + u",pos=" +
                                          IntToStr(static_cast<int>(i)) + u")\n",
                                      MessageOf(e));
        }
    }
    // Taken before the COM rows are added, so it marks where they begin. With three type rows, row
    // 4 is fPorts[1]. The list must stay unsorted for this to hold.
    fTypeEntryCount = items->Count();
    size_t j = 0;
    try {
        for (j = 0; j < fPorts.size(); ++j) {
            UnicodeString name = fPortNames[j];
            // Drops the digits at the end of the name but keeps at least one character. The string
            // is 1-based, so name[name.Length()] is the last one. "Serial12" becomes "Serial" and
            // "7" stays.
            while (name.Length() >= 2 && name[name.Length()] >= u'0' && name[name.Length()] <= u'9')
                name.SetLength(name.Length() - 1);
            // Port numbers are zero-based inside and one-based on screen, and just the bracketed
            // part is put in lower case: port 2 named "Serial12" reads "COM 3    (serial)".
            int at = items->Add(u"COM " + IntToStr(fPorts[j] + 1) + (u"    (" + name + u")").LowerCase());
            if (fPorts[j] == ini.usedPort) fComboBox_Port->SetItemIndex(at);
        }
    } catch (const std::exception& e) {
        AWU::ShowGuardedException(u"CComPrefs::LoadPortsList()::Part4::(count=\n" + IntToStr(static_cast<int>(fPorts.size())) +
                                      u",pos=" + IntToStr(static_cast<int>(j)) + u")\n",
                                  MessageOf(e));
    }
    int index = fComboBox_Port->GetItemIndex();
    try {
        // No row matched the stored port or type, for instance because the port is gone. The type
        // is cleared and the port becomes -1, the value for automatic detection, or the first port
        // found if the list has no type rows. The first row is then selected, and StorePort takes
        // its value from there after OK.
        if (index < 0) {
            ini.SetUsedPortType(UnicodeString());
            if (fWithTypeEntries || fPorts.empty())
                ini.SetUsedPort(-1);
            else
                ini.SetUsedPort(fPorts[0]);
            if (items->Count() > 0) fComboBox_Port->SetItemIndex(0);
        }
    } catch (const std::exception& e) {
        AWU::ShowGuardedException(u"CComPrefs::LoadPortsList()::Part5::(index=" + IntToStr(index), MessageOf(e));
    }
}

// Reads the task kinds from the host database and selects the stored one by name. If several
// records bear that name, the last one read is selected.
void TDLG_Settings::LoadTaskKinds() {
    fCB_TaskKind->GetItems()->Clear();
    fCB_TaskKind->SetItemIndex(-1);
    try {
        ZVRO::AwCDatabase db;
        AW::CRoCursor cursor(db, kTaskKindClass);
        cursor.Open1(0, false);
        // Converted once so that the comparison is made between AnsiStrings, the type the record
        // names are held in.
        AnsiString wanted(fIniFile->taskKind);
        for (; !cursor.isEof(); cursor.Next()) {
            auto* kind = static_cast<ZVRO::AwCEI_TaskKind*>(cursor.getCurRecord());
            // The continue still runs cursor.Next(), so a skipped record does not stall the loop.
            if (!kind || kind->GetF_CATEGORY() == 1) continue;
            AnsiString name = kind->GetF_DSGN();
            int at = fCB_TaskKind->GetItems()->Add(UnicodeString(name));
            if (name == wanted) fCB_TaskKind->SetItemIndex(at);
        }
        cursor.Close();
    } catch (const std::exception&) {
        // The list keeps the kinds read so far; the dialog stays usable without the host.
    }
    // Without a match the first kind is selected, and OK then stores it. An empty list stays at
    // -1, which StoreSettings takes as a reason to keep the stored kind.
    if (fCB_TaskKind->GetItemIndex() < 0 && fCB_TaskKind->GetItems()->Count() > 0) fCB_TaskKind->SetItemIndex(0);
}

// Mirrors the loading in Execute; a new setting needs a line in both. The setters run first and a
// single Save at the end, after StorePort, covers them all.
void TDLG_Settings::StoreSettings() {
    VARN_M::CIniFile& ini = *fIniFile;
    using P = VARN_M::CIniFile;
    ini.SetImportExportNoAs(fComA->GetItemIndex());
    ini.SetImportExportNameAs(fComB->GetItemIndex());
    ini.SetShowChoiceDLG(fcxCB_ShowChoiceDLG->GetChecked());
    ini.SetAddGeneralTest(fcxCB_AddGeneralTest->GetChecked());
    ini.SetImportPInstNewLine(fcxCB_ImportPInst_NewLine->GetChecked());
    ini.SetImportEIUpdateDetails(fcxCB_ImportEI_UpdateDetails->GetChecked());
    ini.SetDisplayMachineFilter(fcxCB_machineFilter->GetChecked());
    ini.SetMeasurementFilter(fcxCheckBoxMeasurementFilter->GetChecked());
    // Text that is no number, such as an empty field, is stored as 150.
    ini.SetSendSleepTimeBetweenLines(StrToIntDef(fME_EndSleepTimeBetweenLines->GetText().Trim(), 150));
    ini.SetExportTreeOrder(fRG_AssortBeforExport->GetItemIndex());
    ini.SetExportPartOfFacility(fCB_ExportFacilityPart->GetChecked());
    ini.SetExportSequences(fRG_ExportSequence->GetItemIndex());
    ini.SetMissingParameter(fCB_StandardParameter->GetChecked());
    ini.SetDisplayHistoryQuery(fCB_DisplayAddToHistory->GetChecked());
    // The mask pads with blanks, so "16  " must be trimmed to "16" before it is stored.
    ini.SetDefaultParameter(P::RcdNominalCurrent, MaskEdit2->GetText().Trim());
    ini.SetDefaultParameter(P::RcdNominalFaultCurrent, MaskEdit1->GetText().Trim());
    // A box without a selection gives an empty string, which avoids asking the items for row -1. A
    // stored default that matched no item is thus replaced by an empty one on OK.
    auto comboText = [](TComboBox* box) {
        int i = box->GetItemIndex();
        return i < 0 ? UnicodeString() : box->GetItems()->Strings(i).Trim();
    };
    ini.SetDefaultParameter(P::RcdType, comboText(ComboBox1));
    ini.SetDefaultParameter(P::RcdCharacteristic, comboText(ComboBox2));
    ini.SetDefaultParameter(P::CircuitCharacteristic, comboText(ComboBox3));
    ini.SetDefaultParameter(P::CircuitConductors, MaskEdit4->GetText().Trim());
    ini.SetDefaultParameter(P::CircuitNominalCurrent, MaskEdit3->GetText().Trim());
    ini.SetDefaultParameter(P::CircuitCrossSection, MaskEdit5->GetText().Trim());
    ini.SetDefaultParameter(P::CircuitConductorType, Edit6->GetText().Trim());
    ini.SetDefaultParameter(P::EquipmentConductorType, Edit8->GetText().Trim());
    ini.SetDefaultParameter(P::EquipmentConductors, MaskEdit6->GetText().Trim());
    ini.SetDefaultParameter(P::EquipmentCrossSection, MaskEdit7->GetText().Trim());
    int kind = fCB_TaskKind->GetItemIndex();
    // If the host database could not be read the list may be empty, and the stored kind then stays
    // as it was.
    if (kind >= 0) {
        UnicodeString text = fCB_TaskKind->GetItems()->Strings(kind);
        if (!text.IsEmpty()) ini.SetTaskKind(text);
    }
    StorePort();
    ini.Save();
}

// Turns the selected row back into a port or a type. With two type rows, row 1 stores the second
// type and port -1, while row 3 stores fPorts[1] and an empty type. A fixed port and a port type
// thus exclude each other. Without a selection nothing is changed.
void TDLG_Settings::StorePort() {
    VARN_M::CIniFile& ini = *fIniFile;
    int i = fComboBox_Port->GetItemIndex();
    if (i < 0) return;
    if (i >= fTypeEntryCount) {
        size_t at = static_cast<size_t>(i - fTypeEntryCount);
        if (at >= fPorts.size()) return;
        ini.SetUsedPortType(UnicodeString());
        ini.SetUsedPort(fPorts[at]);
    } else {
        // Splits the setting again instead of keeping the earlier result, so supportedPortTypes
        // must not change while the dialog is open or the row would point at another type.
        std::vector<UnicodeString> types = AWU::CComPrefs::SplitPortTypes(ini.supportedPortTypes);
        if (static_cast<size_t>(i) < types.size()) ini.SetUsedPortType(types[static_cast<size_t>(i)]);
        ini.SetUsedPort(-1);
    }
}

// Compares the texts because the two lists number their columns differently. On a clash the
// designation goes back to its empty row and mrNone keeps the dialog open. A number list without a
// selection has an empty text too, so together with the empty designation row it is also refused.
void TDLG_Settings::fcxBtn_OKClick(TObject*) {
    if (fComA->GetText() == fComB->GetText()) {
        BTL::MessageBoxW(VARN_M::Text(texts::kNumberAndDesignationInOneField).c_str(),
                         MB_OK | MB_ICONWARNING);
        fComB->SetItemIndex(0);
        SetModalResult(mrNone);
        return;
    }
    SetModalResult(mrOk);
}

void TDLG_Settings::fcxBtn_HelpClick(TObject*) {
    VARN_M::ShowDialogHelp(GetHelpContext());
}

void TDLG_Settings::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }

// The index runs over all sheets, hidden ones included. The fourth sheet has no entry, so the
// context of the page shown before it remains.
void TDLG_Settings::PageControl1Change(TObject*) {
    const int contexts[3] = {300000, 300010, 300020};
    int index = PageControl1->GetActivePageIndex();
    if (index >= 0 && index < 3) SetHelpContext(contexts[index]);
}

// Shows or hides the defaults page at once while the dialog is open.
void TDLG_Settings::fCB_StandardParameterClick(TObject*) { TabSheet4->SetTabVisible(fCB_StandardParameter->GetChecked()); }

// Clicking into the middle of an empty field would start the entry there, so the caret goes to the
// first position. The four blanks are the empty text of the four-character masks and must follow
// their length.
void TDLG_Settings::MaskEditClick(TObject* sender) {
    auto* edit = dynamic_cast<TCustomEdit*>(sender);
    if (edit && (edit->GetText().IsEmpty() || edit->GetText() == u"    ")) edit->SetSelStart(0);
}

void TDLG_Settings::ComboBoxCloseUp(TObject*) { ScrollBox->SetFocus(); }

// The wheel goes to the control with the focus, so a click on the free area lets the wheel scroll
// the parameters.
void TDLG_Settings::ScrollBoxClick(TObject*) { ScrollBox->SetFocus(); }

// Leaves handled as it is, so processing goes on to the separate handlers for down and up.
void TDLG_Settings::ScrollBoxMouseWheel(TObject*, TShiftState, int, TPoint, bool&) {}

// The wheel scrolls the parameters, never the choice of a combo box under the mouse.
void TDLG_Settings::ScrollBoxMouseWheelDown(TObject*, TShiftState, TPoint, bool& handled) {
    // The focus has to leave the combo boxes before the scrolling, otherwise one of them could go
    // on taking wheel turns.
    CloseUpComboBoxes();
    ScrollBox->GetVertScrollBar()->SetPosition(ScrollBox->GetVertScrollBar()->GetPosition() + 3);
    // Marks the turn as used up, so no default wheel handling follows the three-unit step.
    handled = true;
}

void TDLG_Settings::ScrollBoxMouseWheelUp(TObject*, TShiftState, TPoint, bool& handled) {
    CloseUpComboBoxes();
    ScrollBox->GetVertScrollBar()->SetPosition(ScrollBox->GetVertScrollBar()->GetPosition() - 3);
    handled = true;
}

// At most one of the three boxes has the focus, so at least two calls move it to ScrollBox. If
// ComboBox1 has it, that box is skipped and the turn of ComboBox2 takes the focus away.
void TDLG_Settings::CloseUpComboBoxes() {
    for (TComboBox* box : {ComboBox1, ComboBox2, ComboBox3})
        if (!box->Focused()) ComboBoxCloseUp(box);
}
