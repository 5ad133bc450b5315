/*
 * Lets the user fill in missing parameter values, either in the value cell of a grid row or for
 * several rows at once from the inputs above the grid. Execute copies the caller's list into list_
 * and loads it into a working table, where the id of a row is its index in list_. Each edit must
 * change both the table, which the grid shows, and list_, which goes back to the caller on OK.
 * Pick lists come from lookup tables filled out of the definition maps before the form is shown.
 */
#include "dialogs/U_VARNM_MissingParameter.h"

#include <set>

#include "addin/AWU_AAddIn.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "dialogs/VARN_M_FormControls.h"
#include "dialogs/VARN_M_GridDatabase.h"
#include "dialogs/VARN_M_GridSetup.h"
#include "instrument/VARN_M_Parsing.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/SysUtils.h"

namespace texts = VARN_M::texts;

using VARN_M::DialogText;
using VARN_M::MakeComponent;
using VARN_M::MakeControl;

namespace {

const char16_t* const kGridStatement = u"select * from tblRecordTable";

// The pick list of a parameter type: its table, column and the caption of its list column;
// null for a typed value.
struct PickList {
    const char16_t* table;
    const char16_t* column;
    int caption;
};
// The types with a table here must be the same ones that fcxGridDBDBTableViewCellClick sends to
// the lookup box. Any other number, including -1 for no choice, gives a null table, which callers
// test for.
PickList PickListOf(int type) {
    switch (type) {
        case 3: return {u"tblRCDNominalcurrent", u"ColRCDNominalcurrent", texts::kRatedCurrent};
        case 5: return {u"tblRCD_Type", u"ColRCD_Type", texts::kRcdKind};
        case 6: return {u"tblRCD_Kind", u"ColRCD_Kind", texts::kPickListRcdKind};
        case 7: return {u"tblCharakteristic", u"ColCharakteristic", texts::kCharacteristic};
        default: return {nullptr, nullptr, 0};
    }
}

}  // namespace

TDLG_MissingParameter::TDLG_MissingParameter(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_MissingParameter");
    SetCaption(DialogText(texts::kMissingParameters));
    SetBorderStyle(bsSingle);
    if (HICON icon = AWU::AAddIn::GetAddInIcon()) GetIcon()->SetHandle(icon);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    SetClientWidth(934);
    SetClientHeight(489);

    // Data components first: they are freed after the controls that show them.
    UniConnection = MakeComponent<TUniConnection>(this, nullptr, u"UniConnection");
    UniConnection->AutoCommit = false;
    UniConnection->ProviderName = u"SQLite";
    UniQueryTemp = MakeComponent<TUniQuery>(this, nullptr, u"UniQueryTemp");
    UniQueryTemp->Connection = UniConnection;
    DataSourceTemp = MakeComponent<TDataSource>(this, nullptr, u"DataSourceTemp");
    DataSourceTemp->SetDataSet(UniQueryTemp);
    UniQueryGrid = MakeComponent<TUniQuery>(this, nullptr, u"UniQueryGrid");
    UniQueryGrid->Connection = UniConnection;
    UniQueryGrid->SQL()->Add(kGridStatement);
    DataSourceGrid = MakeComponent<TDataSource>(this, nullptr, u"DataSourceGrid");
    DataSourceGrid->SetDataSet(UniQueryGrid);
    // Typing in the grid must not put the data set into edit mode; values reach the table through
    // the update statements, which also keep list_ in step.
    DataSourceGrid->SetAutoEdit(false);
    UniQueryComboBox = MakeComponent<TUniQuery>(this, nullptr, u"UniQueryComboBox");
    UniQueryComboBox->Connection = UniConnection;
    DataSourceComboBox = MakeComponent<TDataSource>(this, nullptr, u"DataSourceComboBox");
    DataSourceComboBox->SetDataSet(UniQueryComboBox);
    cxLocalizer = MakeComponent<TcxLocalizer>(this, nullptr, u"cxLocalizer");
    VARN_M::SetUpGridLocalizer(*cxLocalizer);
    cxStyle_Header = MakeComponent<TcxStyle>(this, nullptr, u"cxStyle_Header");
    VARN_M::SetUpHeaderStyle(*cxStyle_Header);

    fPnl_Bottom = MakeComponent<TPanel>(this, this, u"fPnl_Bottom");
    fPnl_Bottom->SetAlign(alBottom);
    fPnl_Bottom->SetHeight(41);
    fPnl_Bottom->SetCaption(UnicodeString());
    fB_Ok = MakeControl<TButton>(this, fPnl_Bottom, u"fB_Ok", 758, 8, 80, 25);
    fB_Ok->SetCaption(DialogText(texts::kOk));
    fB_Ok->SetDefault(true);
    fB_Cancel = MakeControl<TButton>(this, fPnl_Bottom, u"fB_Cancel", 846, 8, 80, 25);
    fB_Cancel->SetCaption(DialogText(texts::kCancel));
    // Cancel closes the form by itself, while OK has no modal result, because fB_OkClick may first
    // have to ask about rows without a value.
    fB_Cancel->SetModalResult(mrCancel);
    fB_Cancel->SetCancel(true);
    MakeTopPanel();
    MakeGrid();

    fB_Ok->OnClick = TNotifyEvent(this, &TDLG_MissingParameter::fB_OkClick);
    fBtn_CountRecords->OnClick = TNotifyEvent(this, &TDLG_MissingParameter::fBtn_CountRecordsClick);
    fcxParameterTyp->OnChange = TNotifyEvent(this, &TDLG_MissingParameter::fcxParameterTypPropertiesChange);
    fCB_AllDta->OnClick = TNotifyEvent(this, &TDLG_MissingParameter::fCB_AllDtaClick);
    fCB_Onlyselcted->OnClick = TNotifyEvent(this, &TDLG_MissingParameter::fCB_OnlyselctedClick);
    fsp_refreshData->OnClick = TNotifyEvent(this, &TDLG_MissingParameter::fsp_refreshDataClick);
    fcxMaskEdit->OnKeyPress = TKeyPressEvent(this, &TDLG_MissingParameter::fcxMaskEditKeyPress);
    fcxMaskEdit->OnKeyUp = TKeyEvent(this, &TDLG_MissingParameter::fcxMaskEditKeyUp);
    const TNotifyEvent maskChange(this, &TDLG_MissingParameter::fcxMaskEditPropertiesChange);
    fcxMaskEdit->OnChange = maskChange;
    fcxMaskEdit->OnEditValueChanged = maskChange;
    // The placed editor is connected only to the change of its edit value, not to OnChange as the
    // editor above the grid is.
    fcxMaskEditGrid->OnEditValueChanged = maskChange;
    const TNotifyEvent lookupChange(this, &TDLG_MissingParameter::cxLookupComboBoxPropertiesChange);
    fcxLookupComboBox->OnChange = lookupChange;
    fcxLookupComboBox_Temp->OnChange = lookupChange;
    fcxLookupComboBox->OnPopup = TNotifyEvent(this, &TDLG_MissingParameter::fcxLookupComboBoxPropertiesPopup);
    fcxLookupComboBox_Temp->OnPopup = TNotifyEvent(this, &TDLG_MissingParameter::fcxLookupComboBox_TempPropertiesPopup);
    fcxGridDBDBTableView->OnCellClick =
        TcxGridCellClickEvent(this, &TDLG_MissingParameter::fcxGridDBDBTableViewCellClick);
    OnResize = TNotifyEvent(this, &TDLG_MissingParameter::FormResize);
    OnKeyDown = TKeyEvent(this, &TDLG_MissingParameter::FormKeyDown);
}

void TDLG_MissingParameter::MakeTopPanel() {
    fPnl_Top = MakeComponent<TPanel>(this, this, u"fPnl_Top");
    fPnl_Top->SetAlign(alTop);
    fPnl_Top->SetHeight(64);
    fPnl_Top->SetCaption(UnicodeString());
    cxDBNavigator = MakeControl<TcxDBNavigator>(this, fPnl_Top, u"cxDBNavigator", 8, 4, 180, 25);
    fBtn_CountRecords = MakeControl<TButton>(this, fPnl_Top, u"fBtn_CountRecords", 196, 4, 25, 25);
    VARN_M::SetUpCountButton(*fBtn_CountRecords);
    fGB_Choice = MakeControl<TPanel>(this, fPnl_Top, u"fGB_Choice", 232, 4, 240, 56);
    fGB_Choice->SetCaption(DialogText(texts::kRows));
    fCB_AllDta = MakeControl<TCheckBox>(this, fGB_Choice, u"fCB_AllDta", 8, 8, 224, 17);
    fCB_AllDta->SetCaption(DialogText(texts::kAllRowsOfParameter));
    fCB_Onlyselcted = MakeControl<TCheckBox>(this, fGB_Choice, u"fCB_Onlyselcted", 8, 30, 224, 17);
    fCB_Onlyselcted->SetCaption(DialogText(texts::kSelectedRowOnly));
    fL_Parameter = MakeControl<TLabel>(this, fPnl_Top, u"fL_Parameter", 484, 8, 110, 17);
    fL_Parameter->SetCaption(DialogText(texts::kValue));
    fcxParameterTyp = MakeControl<TComboBox>(this, fPnl_Top, u"fcxParameterTyp", 596, 4, 296, 21);
    fcxParameterTyp->SetStyle(csDropDownList);
    // The position of an item equals its parameter type, 0 to 8, so other methods use the item
    // index directly as the type. Sorting or inserting items would break that.
    for (int type = 0; type <= 8; ++type) fcxParameterTyp->GetItems()->Add(ParameterTypeText(type));
    fL_Eingabe = MakeControl<TLabel>(this, fPnl_Top, u"fL_Eingabe", 484, 36, 110, 17);
    fL_Eingabe->SetCaption(DialogText(texts::kInput));
    fcxMaskEdit = MakeControl<TcxMaskEdit>(this, fPnl_Top, u"fcxMaskEdit", 596, 32, 296, 21);
    fcxMaskEdit->SetVisible(false);
    // Shares its place with fcxMaskEdit; fcxParameterTypPropertiesChange shows the one that fits
    // the chosen type.
    fcxLookupComboBox = MakeControl<TcxLookupComboBox>(this, fPnl_Top, u"fcxLookupComboBox", 596, 32, 296, 21);
    fcxLookupComboBox->DropDownWidth = 550;
    fcxLookupComboBox->DropDownSizeable = true;
    fsp_refreshData = MakeControl<TButton>(this, fPnl_Top, u"fsp_refreshData", 900, 32, 25, 21);
    fsp_refreshData->SetCaption(u"\u2713");
    fsp_refreshData->SetEnabled(false);
}

void TDLG_MissingParameter::MakeGrid() {
    TcxGridDBTableView* v = VARN_M::MakeGridView(*this, fcxGrid, DataSourceGrid, cxStyle_Header, *cxDBNavigator);
    fcxGridDBDBTableView = v;
    // Several selected rows can get one value by the apply button; the editors in the cells still
    // open only when exactly one row is selected.
    v->MultiSelect = true;
    const struct {
        TcxGridDBColumn** column;
        const char16_t* name;
        const char16_t* field;
        int width;
        int caption;
    } columns[] = {{&fcxViewColumn_id, u"fcxViewColumn_id", u"id", 0, 0},
                   {&fcxViewColumn_FacilityNo, u"fcxViewColumn_FacilityNo", u"colFacilityNo", 79,
                    texts::kParameterColumnInstallationNo},
                   {&fcxViewColumn_FacilityName, u"fcxViewColumn_FacilityName", u"colFacilityName", 115,
                    texts::kParameterColumnInstallation},
                   {&fcxViewColumn_ObjectDBNo, u"fcxViewColumn_ObjectDBNo", u"colObjectDBNo", 0, 0},
                   {&fcxViewColumn_ObjectNo, u"fcxViewColumn_ObjectNo", u"colObjectNo", 75,
                    texts::kParameterColumnObjectNo},
                   {&fcxViewColumn_ObjectName, u"fcxViewColumn_ObjectName", u"colObjectName", 148,
                    texts::kParameterColumnObject},
                   {&fcxViewColumn_ObjectTypeStr, u"fcxViewColumn_ObjectTypeStr", u"colObjectTypeStr", 138,
                    texts::kParameterColumnObjectKind},
                   {&fcxViewColumn_ParameterType, u"fcxViewColumn_ParameterType", u"colParameterType", 0, 0},
                   {&fcxViewColumn_Parameter, u"fcxViewColumn_Parameter", u"colParameter", 195,
                    texts::kMissingParameters},
                   {&fcxViewColumn_Value, u"fcxViewColumn_Value", u"colValue", 165, texts::kValue}};
    // A caption of 0 marks a hidden column. The hidden id and parameter type columns are still
    // needed, since the editors read the row and type of a record through them.
    for (const auto& c : columns) {
        *c.column = v->CreateColumn(c.name);
        (*c.column)->SetFieldName(c.field);
        (*c.column)->SetWidth(c.width);
        (*c.column)->SetVisible(c.caption != 0);
        if (c.caption) (*c.column)->SetCaption(DialogText(c.caption));
    }
    // Made after the grid, so that they lie above it.
    fcxMaskEditGrid = MakeComponent<TcxMaskEdit>(this, this, u"fcxMaskEditGrid");
    fcxMaskEditGrid->SetVisible(false);
    fcxLookupComboBox_Temp = MakeComponent<TcxLookupComboBox>(this, this, u"fcxLookupComboBox_Temp");
    fcxLookupComboBox_Temp->SetVisible(false);
}

TDLG_MissingParameter::~TDLG_MissingParameter() = default;

// Relies on the nine text ids following each other from kParameterCableType on, in the order of
// the types: type 3 takes kParameterCableType + 3. Other numbers give an empty text.
UnicodeString TDLG_MissingParameter::ParameterTypeText(int type) {
    return type >= 0 && type <= 8 ? DialogText(texts::kParameterCableType + type) : UnicodeString();
}

// A number that is not in the table, such as 8, gives an empty text.
UnicodeString TDLG_MissingParameter::ObjectTypeText(int type) {
    static const std::pair<int, int> kTexts[] = {
        {1, texts::kCustomer},  {2, texts::kInstallation},      {3, texts::kDistributionBoards},
        {4, texts::kRcds},      {5, texts::kCircuit},           {6, texts::kMeasurement},
        {7, texts::kEquipment}, {9, texts::kMachine},           {10, texts::kEarthing},
        {11, texts::kRcm},      {12, texts::kBondingConductor}, {13, texts::kBondingBusbar}};
    for (const auto& [id, text] : kTexts)
        if (id == type) return DialogText(text);
    return UnicodeString();
}

// Adds the unit of the type unless the text already contains it, so a stored value can pass
// through again unchanged. Type 2 turns "1,5" into "1.5mm²", type 4 turns "30" into "30mA", and
// type 3 leaves "16A" alone. Only type 2 has its comma replaced. An empty text would become the
// bare unit, so the callers leave empty input out beforehand.
UnicodeString TDLG_MissingParameter::WithUnit(int type, const UnicodeString& text) {
    UnicodeString value = text;
    UnicodeString unit;
    if (type == 2) {
        unit = u"mm\u00B2";
        value = VARN_M::ReplaceFirst(value, u",", u".");
    }
    if (type == 3 || type == 8) unit = u"A";
    if (type == 4) unit = u"mA";
    if (!unit.IsEmpty() && !value.Contains(unit)) value += unit;
    return value;
}

// All statements share this one query, and each call replaces the text of the last. The caller
// must bind and run it before asking for the next one.
TUniQuery* TDLG_MissingParameter::Statement(const UnicodeString& sql) {
    UniQueryTemp->SQL()->Clear();
    UniQueryTemp->SQL()->Add(sql);
    return UniQueryTemp;
}

void TDLG_MissingParameter::Refresh() {
    // Reads the rows again so that the grid shows what an update through the other query has
    // changed; a query that is not open is left alone.
    if (UniQueryGrid->Active()) UniQueryGrid->Refresh();
}

// Writes one value to the table and to list_. The row is the id that FillRecordTable gave, so it
// serves both as key and as index; the unit is added once, before both writes, to keep them equal.
void TDLG_MissingParameter::StoreValue(int type, int row, const UnicodeString& text) {
    UnicodeString value = WithUnit(type, text);
    TUniQuery* q = Statement(u"UPDATE tblRecordTable SET colValue = :pcolValue  WHERE id = :pid");
    q->ParamByName(u"pcolValue")->SetAsString(value);
    q->ParamByName(u"pid")->SetAsInteger(row);
    q->ExecSQL();
    // A row outside the list changes no list entry.
    if (row >= 0 && static_cast<size_t>(row) < list_.size()) list_[static_cast<size_t>(row)].value = value;
    Refresh();
}

// Fills one pick list table from the values of a map. The set drops duplicates and sorts, so the
// values B, C and B become row 1 with B and row 2 with C.
void TDLG_MissingParameter::FillLookupTable(const char16_t* table, const char16_t* column, const VARN_M::TDefMap& map,
                                            bool plainBrackets) {
    // The instrument's keys, each once, in order.
    std::set<UnicodeString> keys;
    for (const auto& entry : map) keys.insert(entry.second);
    int counter = 1;
    for (const UnicodeString& key : keys) {
        UnicodeString text = key;
        // The brackets are replaced only after sorting, so the order follows the escaped text:
        // "&lt;" sorts by its ampersand but is stored as "<".
        if (plainBrackets) text = VARN_M::ReplaceAll(VARN_M::ReplaceAll(text, u"&lt;", u"<"), u"&gt;", u">");
        // Table and column names cannot be bound as parameters, so they are joined into the text;
        // Execute passes fixed names. The value itself is bound.
        TUniQuery* q = Statement(UnicodeString(u"INSERT INTO ") + table + u" (k_ID , " + column + u") VALUES (:pk_ID, :p" +
                                 column + u")");
        q->ParamByName(u"pk_ID")->SetAsInteger(counter++);
        q->ParamByName(UnicodeString(u"p") + column)->SetAsString(text);
        q->ExecSQL();
    }
}

// Enters each element of list_ as one row. The progress window is optional, and a phase that was
// started is stopped on both the normal and the exceptional way out.
void TDLG_MissingParameter::FillRecordTable() {
    if (progress_) {
        progress_->PrepareMissingParameters(static_cast<int>(list_.size()));
        progress_->StartPhase();
    }
    try {
        for (size_t i = 0; i < list_.size(); ++i) {
            const VARN_M::CMissingParameter& p = list_[i];
            // The insert names no colValue. fB_OkClick later looks for rows where it is null or
            // empty.
            TUniQuery* q = Statement(
                u"INSERT INTO tblRecordTable (id, colFacilityNo, colFacilityName, colObjectDBNo, colObjectNo, colObjectName, "
                u"colObjectTypeStr, colObjectType, colParameterType, colParameter ) VALUES (:pid, :pcolFacilityNo, "
                u":pcolFacilityName, :pcolObjectDBNo, :pcolObjectNo, :pcolObjectName, :pcolObjectTypeStr, :pcolObjectType, "
                u":pcolParameterType, :pcolParameter)");
            // The id is the index in list_, so the third element gets "2". StoreValue depends on
            // this, hence list_ must not be reordered or shortened while the form is in use.
            q->ParamByName(u"pid")->SetAsString(IntToStr(static_cast<int>(i)));
            q->ParamByName(u"pcolFacilityNo")->SetAsString(p.facilityNo);
            q->ParamByName(u"pcolFacilityName")->SetAsString(p.facilityName);
            q->ParamByName(u"pcolObjectDBNo")->SetAsString(p.objectDbNo);
            q->ParamByName(u"pcolObjectNo")->SetAsString(p.objectNo);
            q->ParamByName(u"pcolObjectName")->SetAsString(p.objectName);
            q->ParamByName(u"pcolObjectTypeStr")->SetAsString(ObjectTypeText(p.objectType));
            q->ParamByName(u"pcolObjectType")->SetAsInteger(p.objectType);
            q->ParamByName(u"pcolParameterType")->SetAsInteger(p.parameterType);
            q->ParamByName(u"pcolParameter")->SetAsString(ParameterTypeText(p.parameterType));
            q->ExecSQL();
            // Called after the insert, so an exception raised here leaves the current row in the
            // table.
            if (progress_) progress_->StepAndCheckCancel();
        }
    } catch (...) {
        // The phase ends before the exception travels on; Execute then tells a progress exception
        // from a real failure.
        if (progress_) progress_->StopPhase();
        throw;
    }
    if (progress_) progress_->StopPhase();
}

// Prepares the inputs, loads the working database and shows the form. The caller's list is
// replaced only on OK. A false result with a failure message means that loading failed; without
// one, that the user closed the form another way. The last map is not used.
bool TDLG_MissingParameter::Execute(TDLG_PROGRESSBAR* progress, VARN_M::CMissingParameterList& list,
                                    VARN_M::TDefMap rcdKinds, VARN_M::TDefMap rcdTypes, VARN_M::TDefMap characteristics,
                                    VARN_M::TDefMap) {
    inputMode_ = 0;
    chosenType_ = -1;
    // Also clears the editor's row and type, so that no change is stored into a row of an earlier
    // run.
    HideCellEditors();
    fcxParameterTyp->SetEnabled(false);
    fcxMaskEdit->SetEnabled(false);
    fcxLookupComboBox->SetEnabled(false);
    // Edits go to this copy, which is what lets a cancel leave the caller's values as they were.
    list_ = list;
    progress_ = progress;
    failure_ = UnicodeString();
    try {
        VARN_M::ConnectGridDatabase(*UniConnection);
        if (!UniConnection->Connected()) {
            // The message is only kept here; ShowMissingParameters displays it after the return.
            failure_ = DialogText(texts::kWorkingDatabaseNotConnected) + VARN_M::GridDatabaseCopyPath();
            return false;
        }
        FillLookupTable(u"tblCharakteristic", u"ColCharakteristic", characteristics, true);
        FillLookupTable(u"tblRCD_Kind", u"ColRCD_Kind", rcdKinds, false);
        FillLookupTable(u"tblRCD_Type", u"ColRCD_Type", rcdTypes, false);
        FillRecordTable();
        // The text is set afresh, so a repeated run does not add the statement a second time.
        UniQueryGrid->SQL()->Clear();
        UniQueryGrid->SQL()->Add(kGridStatement);
        UniQueryGrid->Open();
        if (fcxGridDBDBTableView->RecordCount() > 0) fcxGridDBDBTableView->SetFocusedRecordIndex(0);
    } catch (const EProgressException&) {
        // The rows entered so far are shown.
    } catch (const Exception& e) {
        // A list that cannot be shown whole must not be completed in part without the user knowing.
        failure_ = e.Message;
        return false;
    }
    if (ShowModal() != mrOk) return false;
    list = list_;
    return true;
}

// Loads the pick list of a type into a lookup box and shows the box. Both boxes draw on the same
// query, so filling one changes the source of the other. For a type without a pick list the query
// stays closed and the box gets no list column.
void TDLG_MissingParameter::FillLookup(TcxLookupComboBox* box, const UnicodeString& text, int type) {
    PickList pick = PickListOf(type);
    // The query is closed before its statement changes, since the last type may have used another
    // table.
    UniQueryComboBox->Close();
    UniQueryComboBox->SQL()->Clear();
    if (pick.table) {
        UniQueryComboBox->SQL()->Add(UnicodeString(u"select * from ") + pick.table);
        UniQueryComboBox->Open();
    }
    box->ListColumns.clear();
    box->SetListSource(DataSourceComboBox);
    box->KeyFieldNames = u"k_ID";
    if (pick.table) box->ListColumns.push_back({DialogText(pick.caption), pick.column});
    box->RefreshItems();
    // On opening a cell the text is set while the placed box is still hidden. A change event
    // raised by it then fails the visibility test in cxLookupComboBoxPropertiesChange and stores
    // nothing.
    if (!text.IsEmpty()) box->SetText(text);
    box->SetVisible(true);
}

// Loads the list again on each opening, because the placed box may have switched the shared query
// to another table since.
void TDLG_MissingParameter::fcxLookupComboBoxPropertiesPopup(TObject*) {
    FillLookup(fcxLookupComboBox, fcxLookupComboBox->GetText(), fcxParameterTyp->GetItemIndex());
}

void TDLG_MissingParameter::fcxLookupComboBox_TempPropertiesPopup(TObject*) {
    TcxGridDBTableView* v = fcxGridDBDBTableView;
    // Without a single selected row and a placed editor there is no type to load a list for.
    if (v->SelectedRecordCount() != 1 || editorRow_ < 0) return;
    FillLookup(fcxLookupComboBox_Temp, fcxLookupComboBox_Temp->GetText(), editorType_);
}

void TDLG_MissingParameter::HideCellEditors() {
    fcxMaskEditGrid->SetVisible(false);
    fcxLookupComboBox_Temp->SetVisible(false);
    // The value -1 means that no editor is placed; the change handlers test the row before
    // storing.
    editorRow_ = editorType_ = -1;
}

// Lays an editor over the value cell of a record and remembers which row and type it edits. These
// come from the hidden columns and must be set before the editor is shown, because its change
// handler stores by them.
void TDLG_MissingParameter::ShowCellEditor(TControl* editor, int record) {
    TcxGridDBTableView* v = fcxGridDBDBTableView;
    TRect cell = v->CellRect(record, fcxViewColumn_Value);
    // The cell's rectangle is counted from the grid, the editor's position from the form, so the
    // grid's offset is added. A cell top of 40 in a grid at 64 puts the editor at 104.
    editor->SetBounds(cell.Left + fcxGrid->GetLeft(), cell.Top + fcxGrid->GetTop(), cell.Width(), cell.Height());
    editorRow_ = static_cast<int>(v->Value(record, fcxViewColumn_id).AsInt64());
    editorType_ = static_cast<int>(v->Value(record, fcxViewColumn_ParameterType).AsInt64());
    UnicodeString text = v->DisplayText(record, fcxViewColumn_Value);
    if (editor == fcxMaskEditGrid) {
        // The editor starts afresh on each cell: a text left from another row must not pass
        // for this one's.
        fcxMaskEditGrid->Reset(text);
        // Shown only after the reset, so a change event from the reset finds the editor hidden and
        // stores nothing.
        fcxMaskEditGrid->SetVisible(true);
    } else {
        FillLookup(fcxLookupComboBox_Temp, text, editorType_);
    }
    // In the VCL, setting the focus to a control that cannot take it raises an exception, hence
    // the test.
    if (auto* w = dynamic_cast<TWinControl*>(editor); w && w->CanFocus()) w->SetFocus();
}

void TDLG_MissingParameter::fcxGridDBDBTableViewCellClick(TObject*, const TcxGridHitTest& cell, TMouseButton,
                                                          TShiftState, bool&) {
    // Done before any test, so a click on another column or a multiple selection also closes the
    // editor that was open.
    HideCellEditors();
    TcxGridDBTableView* v = fcxGridDBDBTableView;
    if (v->SelectedRecordCount() != 1 || cell.Column != fcxViewColumn_Value) return;
    int record = v->SelectedRecordIndex(0);
    // Typed types get the mask editor, types with a pick list the lookup box. Any other number
    // opens nothing.
    switch (v->Value(record, fcxViewColumn_ParameterType).AsInt64()) {
        case 0: case 1: case 2: case 4: case 8: ShowCellEditor(fcxMaskEditGrid, record); break;
        case 3: case 5: case 6: case 7: ShowCellEditor(fcxLookupComboBox_Temp, record); break;
        default: break;
    }
}

// The placed editors store into the row they were placed on; the editors above the grid take
// their value to the rows by the apply button, so a change there stores nothing.
void TDLG_MissingParameter::fcxMaskEditPropertiesChange(TObject*) {
    if (!fcxMaskEditGrid->GetVisible() || editorRow_ < 0) return;
    UnicodeString text = fcxMaskEditGrid->GetText();
    // An emptied editor stores nothing, so a value already in the row stays.
    if (!text.IsEmpty()) StoreValue(editorType_, editorRow_, text);
}

void TDLG_MissingParameter::cxLookupComboBoxPropertiesChange(TObject*) {
    if (!fcxLookupComboBox_Temp->GetVisible() || editorRow_ < 0) return;
    UnicodeString text = fcxLookupComboBox_Temp->GetText();
    // As with the mask editor, an empty text leaves the stored value alone.
    if (!text.IsEmpty()) StoreValue(editorType_, editorRow_, text);
}

// Switches the input above the grid to suit the chosen type: the mask editor for typed values, the
// lookup box for types with a pick list. With no choice (-1) neither branch runs and both editors
// stay as they are.
void TDLG_MissingParameter::fcxParameterTypPropertiesChange(TObject*) {
    inputMode_ = 0;
    chosenType_ = fcxParameterTyp->GetItemIndex();
    bool pick = PickListOf(chosenType_).table != nullptr;
    if (!pick && chosenType_ >= 0) {
        fcxLookupComboBox->SetVisible(false);
        fcxMaskEdit->Reset();
        fcxMaskEdit->SetEnabled(true);
        fcxMaskEdit->SetVisible(true);
        // Mode 2 limits typing to numbers in fcxMaskEditKeyPress. Type 0 stays in mode 0 and takes
        // free text.
        if (chosenType_ != 0) inputMode_ = 2;
    } else if (pick) {
        fcxMaskEdit->SetVisible(false);
        fcxLookupComboBox->SetEnabled(true);
        FillLookup(fcxLookupComboBox, fcxLookupComboBox->GetText(), chosenType_);
    }
    fsp_refreshData->SetEnabled(fcxMaskEdit->GetEnabled() || fcxLookupComboBox->GetEnabled());
}

// In mode 2 only digits, backspace and one decimal separator get through; setting the key to 0
// swallows the rest. After "1" a comma is accepted, after "1,5" a point is dropped, and a comma in
// an empty field is dropped as well.
void TDLG_MissingParameter::fcxMaskEditKeyPress(TObject*, char16_t& key) {
    if (key == u'\b' || inputMode_ != 2) return;
    if (key >= u'0' && key <= u'9') return;
    UnicodeString text = fcxMaskEdit->GetText();
    // One decimal separator, either of the two, after at least one digit.
    if ((key == u',' || key == u'.') && !text.IsEmpty() && !text.Contains(u",") && !text.Contains(u".")) return;
    key = 0;
}

void TDLG_MissingParameter::fcxMaskEditKeyUp(TObject*, WORD& key, TShiftState) {
    // The key press filter swallows the character of Enter in mode 2, but the key-up event still
    // arrives, so Enter applies the value in both modes.
    if (key == VK_RETURN) fsp_refreshDataClick(fcxMaskEdit);
}

// Until one of the two row choices is checked, the type, both editors and the apply button are
// disabled and the chosen type is cleared.
void TDLG_MissingParameter::UpdateInputState() {
    bool either = fCB_AllDta->GetChecked() || fCB_Onlyselcted->GetChecked();
    if (either) {
        fcxParameterTyp->SetEnabled(true);
    } else {
        fcxParameterTyp->SetItemIndex(-1);
        chosenType_ = -1;
        fcxParameterTyp->SetEnabled(false);
        fcxLookupComboBox->SetEnabled(false);
        fcxMaskEdit->SetEnabled(false);
        fsp_refreshData->SetEnabled(false);
    }
    // The apply button follows the editors: checking a row choice alone does not enable it, a type
    // must have enabled an editor first.
    fsp_refreshData->SetEnabled(fcxLookupComboBox->GetEnabled() || fcxMaskEdit->GetEnabled());
}

// Sets the other box to the opposite, so after a click exactly one is checked; unchecking this one
// checks the other. If the assignment raises a click there, that handler writes back the value
// already present, and the exchange ends.
void TDLG_MissingParameter::fCB_AllDtaClick(TObject*) {
    fCB_Onlyselcted->SetChecked(!fCB_AllDta->GetChecked());
    UpdateInputState();
}

void TDLG_MissingParameter::fCB_OnlyselctedClick(TObject*) {
    fCB_AllDta->SetChecked(!fCB_Onlyselcted->GetChecked());
    UpdateInputState();
}

// Applies the value above the grid to the selected rows or to all rows of the chosen type. The
// visible editor decides where the value comes from; an empty one ends the call before anything
// changes.
void TDLG_MissingParameter::fsp_refreshDataClick(TObject*) {
    bool maskShown = fcxMaskEdit->GetVisible();
    if (maskShown ? fcxMaskEdit->GetText().IsEmpty()
                  : fcxLookupComboBox->GetVisible() && fcxLookupComboBox->GetText().IsEmpty())
        return;
    // A placed editor would otherwise go on showing the old value of a row that is changed here.
    HideCellEditors();
    UnicodeString value;
    // Typed text is trimmed, so blanks alone leave an empty value and both branches below are
    // skipped.
    if (maskShown) value = Trim(fcxMaskEdit->GetText());
    else if (fcxLookupComboBox->GetVisible()) value = fcxLookupComboBox->GetText();
    TcxGridDBTableView* v = fcxGridDBDBTableView;
    if (fCB_Onlyselcted->GetChecked() && !value.IsEmpty()) {
        for (int record : v->SelectedRecords()) {
            // Selected rows of another type are passed over: with types 2, 2 and 3 selected and 2
            // chosen, two rows get the value.
            if (v->Value(record, fcxViewColumn_ParameterType).AsInt64() != fcxParameterTyp->GetItemIndex()) continue;
            StoreValue(chosenType_, static_cast<int>(v->Value(record, fcxViewColumn_id).AsInt64()), value);
        }
    } else if (fCB_AllDta->GetChecked() && !value.IsEmpty() && chosenType_ >= 0) {
        // The table and the list change for the same rows: those of the chosen type.
        UnicodeString stored = WithUnit(chosenType_, value);
        // One statement covers all rows of the type, including those that already have a value. It
        // does not go through StoreValue, so the unit was added above: type 4 with "30" writes
        // "30mA" to each of them.
        TUniQuery* q = Statement(u"UPDATE tblRecordTable SET colValue = :pcolValue  WHERE colParameterType = :pcolParameterType");
        q->ParamByName(u"pcolValue")->SetAsString(stored);
        q->ParamByName(u"pcolParameterType")->SetAsInteger(chosenType_);
        q->ExecSQL();
        for (VARN_M::CMissingParameter& p : list_)
            if (p.parameterType == chosenType_) p.value = stored;
    }
    Refresh();
}

void TDLG_MissingParameter::fBtn_CountRecordsClick(TObject*) { VARN_M::ShowRecordCount(texts::kNumberOfParameterRecords, *UniQueryGrid); }

void TDLG_MissingParameter::FormResize(TObject*) {
    // Setting the width may raise another resize, but at 845 the test fails and the handler does
    // not repeat.
    if (GetClientWidth() < 845) SetClientWidth(845);
}

// Looks in the whole table for rows whose value is null or empty. If there are none the form
// closes at once; otherwise only a yes to the question closes it, and the gaps stay in the list.
void TDLG_MissingParameter::fB_OkClick(TObject*) {
    TUniQuery* q = Statement(u"SELECT colValue, colParameter FROM tblRecordTable where colValue is null or colValue ='';");
    q->Open();
    if (q->RecordCount() == 0 || VARN_M::DialogMessageBox(DialogText(texts::kNotEveryParameterHasValue),
                                                          MB_YESNO | MB_ICONQUESTION) == IDYES)
        SetModalResult(mrOk);
}

void TDLG_MissingParameter::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }

namespace VARN_M {

// Runs the dialog and reports a loading failure afterwards, while the form that holds the message
// still exists. A plain cancel has no message and returns false silently.
bool ShowMissingParameters(TDLG_PROGRESSBAR* progress, CMissingParameterList& list, const CDefList& lists) {
    BTL::GAuto_FormPtr<TDLG_MissingParameter> form;
    bool ok = form->Execute(progress, list, lists.RcdKinds, lists.RcdTypes, lists.Characteristics, lists.EquipmentKinds);
    if (!ok && !form->FailureMessage().IsEmpty()) DialogMessageBox(form->FailureMessage(), MB_OK | MB_ICONWARNING);
    return ok;
}

}  // namespace VARN_M
