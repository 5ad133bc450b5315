#include "dialogs/U_VARNM_MissingParameter.h"

#include <set>

#include "addin/AWU_AAddIn.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "dialogs/VARN_M_FormControls.h"
#include "dialogs/VARN_M_GridDatabase.h"
#include "instrument/VARN_M_Parsing.h"
#include "platform/vcl/SysUtils.h"

namespace texts = VARN_M::texts;

using VARN_M::DialogText;
using VARN_M::MakeComponent;
using VARN_M::MakeControl;

namespace {

const char16_t* const kGridStatement = u"select * from tblRecordTable";

// The pick list of a parameter type: its table and column; null for a typed value.
struct PickList {
    const char16_t* table;
    const char16_t* column;
};
PickList PickListOf(int type) {
    switch (type) {
        case 3: return {u"tblRCDNominalcurrent", u"ColRCDNominalcurrent"};
        case 5: return {u"tblRCD_Type", u"ColRCD_Type"};
        case 6: return {u"tblRCD_Kind", u"ColRCD_Kind"};
        case 7: return {u"tblCharakteristic", u"ColCharakteristic"};
        default: return {nullptr, nullptr};
    }
}

}  // namespace

TDLG_MissingParameter::TDLG_MissingParameter(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_MissingParameter");
    SetCaption(DialogText(texts::kMissingParameters));
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    SetClientWidth(934);
    SetClientHeight(489);

    UniConnection = MakeComponent<TUniConnection>(this, nullptr, u"UniConnection");
    UniConnection->AutoCommit = false;
    UniConnection->ProviderName = u"SQLite";
    UniQuery = MakeComponent<TUniQuery>(this, nullptr, u"UniQuery");
    UniQuery->Connection = UniConnection;
    UniQueryGrid = MakeComponent<TUniQuery>(this, nullptr, u"UniQueryGrid");
    UniQueryGrid->Connection = UniConnection;
    DataSourceGrid = MakeComponent<TDataSource>(this, nullptr, u"DataSourceGrid");
    DataSourceGrid->SetDataSet(UniQueryGrid);
    DataSourceGrid->SetAutoEdit(false);

    fPnl_Bottom = MakeComponent<TPanel>(this, this, u"fPnl_Bottom");
    fPnl_Bottom->SetAlign(alBottom);
    fPnl_Bottom->SetHeight(41);
    fPnl_Bottom->SetCaption(UnicodeString());
    fB_Ok = MakeControl<TButton>(this, fPnl_Bottom, u"fB_Ok", 758, 8, 80, 25);
    fB_Ok->SetCaption(DialogText(texts::kOk));
    fB_Ok->SetDefault(true);
    fB_Cancel = MakeControl<TButton>(this, fPnl_Bottom, u"fB_Cancel", 846, 8, 80, 25);
    fB_Cancel->SetCaption(DialogText(texts::kCancel));
    fB_Cancel->SetModalResult(mrCancel);
    fB_Cancel->SetCancel(true);

    fPnl_Top = MakeComponent<TPanel>(this, this, u"fPnl_Top");
    fPnl_Top->SetAlign(alTop);
    fPnl_Top->SetHeight(64);
    fPnl_Top->SetCaption(UnicodeString());
    fGB_Choice = MakeControl<TPanel>(this, fPnl_Top, u"fGB_Choice", 8, 4, 260, 56);
    fGB_Choice->SetCaption(DialogText(texts::kRows));
    fCB_AllDta = MakeControl<TCheckBox>(this, fGB_Choice, u"fCB_AllDta", 8, 8, 240, 17);
    fCB_AllDta->SetCaption(DialogText(texts::kAllRowsOfParameter));
    fCB_Onlyselcted = MakeControl<TCheckBox>(this, fGB_Choice, u"fCB_Onlyselcted", 8, 30, 240, 17);
    fCB_Onlyselcted->SetCaption(DialogText(texts::kSelectedRowOnly));
    fL_Parameter = MakeControl<TLabel>(this, fPnl_Top, u"fL_Parameter", 280, 8, 120, 17);
    fL_Parameter->SetCaption(DialogText(texts::kValue));
    fcxParameterTyp = MakeControl<TComboBox>(this, fPnl_Top, u"fcxParameterTyp", 400, 4, 300, 21);
    fcxParameterTyp->SetStyle(csDropDownList);
    for (int type = 0; type <= 8; ++type) fcxParameterTyp->GetItems()->Add(ParameterTypeText(type));
    fL_Eingabe = MakeControl<TLabel>(this, fPnl_Top, u"fL_Eingabe", 280, 36, 120, 17);
    fL_Eingabe->SetCaption(DialogText(texts::kInput));
    fcxMaskEdit = MakeControl<TEdit>(this, fPnl_Top, u"fcxMaskEdit", 400, 32, 300, 21);
    fcxMaskEdit->SetVisible(false);
    fcxLookupComboBox = MakeControl<TComboBox>(this, fPnl_Top, u"fcxLookupComboBox", 400, 32, 300, 21);
    fcxLookupComboBox->SetStyle(csDropDownList);
    fsp_refreshData = MakeControl<TButton>(this, fPnl_Top, u"fsp_refreshData", 708, 32, 25, 21);
    fsp_refreshData->SetCaption(u"\u2713");
    fsp_refreshData->SetEnabled(false);

    fcxGrid = MakeComponent<TcxGrid>(this, this, u"fcxGrid");
    fcxGrid->SetAlign(alClient);
    fcxGridDBDBTableView = fcxGrid->CreateView(u"fcxGridDBDBTableView");
    fcxGridDBDBTableView->SetDataSource(DataSourceGrid);
    fcxGridDBDBTableView->GroupByBox = false;
    fcxGridDBDBTableView->ColumnAutoWidth = true;
    fcxGridDBDBTableView->CellSelect = false;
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
    for (const auto& c : columns) {
        *c.column = fcxGridDBDBTableView->CreateColumn(c.name);
        (*c.column)->SetFieldName(c.field);
        (*c.column)->SetWidth(c.width);
        (*c.column)->SetVisible(c.caption != 0);
        if (c.caption) (*c.column)->SetCaption(DialogText(c.caption));
    }

    fB_Ok->OnClick = TNotifyEvent(this, &TDLG_MissingParameter::fB_OkClick);
    fcxParameterTyp->OnChange = TNotifyEvent(this, &TDLG_MissingParameter::fcxParameterTypPropertiesChange);
    fCB_AllDta->OnClick = TNotifyEvent(this, &TDLG_MissingParameter::fCB_AllDtaClick);
    fCB_Onlyselcted->OnClick = TNotifyEvent(this, &TDLG_MissingParameter::fCB_OnlyselctedClick);
    fsp_refreshData->OnClick = TNotifyEvent(this, &TDLG_MissingParameter::fsp_refreshDataClick);
    OnKeyDown = TKeyEvent(this, &TDLG_MissingParameter::FormKeyDown);
}

TDLG_MissingParameter::~TDLG_MissingParameter() = default;

UnicodeString TDLG_MissingParameter::ParameterTypeText(int type) {
    return type >= 0 && type <= 8 ? DialogText(texts::kParameterCableType + type) : UnicodeString();
}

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

TUniQuery* TDLG_MissingParameter::Statement(const UnicodeString& sql) {
    UniQuery->SQL()->Clear();
    UniQuery->SQL()->Add(sql);
    return UniQuery;
}

void TDLG_MissingParameter::Refresh() {
    if (UniQueryGrid->Active()) UniQueryGrid->Refresh();
}

void TDLG_MissingParameter::StoreValue(int type, int row, const UnicodeString& text) {
    UnicodeString value = WithUnit(type, text);
    TUniQuery* q = Statement(u"UPDATE tblRecordTable SET colValue = :pcolValue  WHERE id = :pid");
    q->ParamByName(u"pcolValue")->SetAsString(value);
    q->ParamByName(u"pid")->SetAsInteger(row);
    q->ExecSQL();
    if (row >= 0 && static_cast<size_t>(row) < list_.size()) list_[static_cast<size_t>(row)].value = value;
    Refresh();
}

void TDLG_MissingParameter::FillLookupTable(const char16_t* table, const char16_t* column, const VARN_M::TDefMap& map,
                                            bool plainBrackets) {
    // The instrument's keys, each once, in order.
    std::set<UnicodeString> keys;
    for (const auto& entry : map) keys.insert(entry.second);
    int counter = 1;
    for (const UnicodeString& key : keys) {
        UnicodeString text = key;
        if (plainBrackets) text = VARN_M::ReplaceAll(VARN_M::ReplaceAll(text, u"&lt;", u"<"), u"&gt;", u">");
        TUniQuery* q = Statement(UnicodeString(u"INSERT INTO ") + table + u" (k_ID , " + column + u") VALUES (:pk_ID, :p" +
                                 column + u")");
        q->ParamByName(u"pk_ID")->SetAsInteger(counter++);
        q->ParamByName(UnicodeString(u"p") + column)->SetAsString(text);
        q->ExecSQL();
    }
}

void TDLG_MissingParameter::FillRecordTable() {
    if (progress_) {
        progress_->PrepareMissingParameters(static_cast<int>(list_.size()));
        progress_->StartPhase();
    }
    try {
        for (size_t i = 0; i < list_.size(); ++i) {
            const VARN_M::CMissingParameter& p = list_[i];
            TUniQuery* q = Statement(
                u"INSERT INTO tblRecordTable (id, colFacilityNo, colFacilityName, colObjectDBNo, colObjectNo, colObjectName, "
                u"colObjectTypeStr, colObjectType, colParameterType, colParameter ) VALUES (:pid, :pcolFacilityNo, "
                u":pcolFacilityName, :pcolObjectDBNo, :pcolObjectNo, :pcolObjectName, :pcolObjectTypeStr, :pcolObjectType, "
                u":pcolParameterType, :pcolParameter)");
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
            if (progress_) progress_->StepAndCheckCancel();
        }
    } catch (...) {
        if (progress_) progress_->StopPhase();
        throw;
    }
    if (progress_) progress_->StopPhase();
}

bool TDLG_MissingParameter::Execute(TDLG_PROGRESSBAR* progress, VARN_M::CMissingParameterList& list,
                                    VARN_M::TDefMap rcdKinds, VARN_M::TDefMap rcdTypes, VARN_M::TDefMap characteristics,
                                    VARN_M::TDefMap) {
    chosenType_ = -1;
    fcxParameterTyp->SetEnabled(false);
    fcxMaskEdit->SetEnabled(false);
    fcxLookupComboBox->SetEnabled(false);
    list_ = list;
    progress_ = progress;
    failure_ = UnicodeString();
    try {
        VARN_M::ConnectGridDatabase(*UniConnection);
        if (!UniConnection->Connected()) {
            failure_ = DialogText(texts::kWorkingDatabaseNotConnected) + VARN_M::GridDatabaseCopyPath();
            return false;
        }
        FillLookupTable(u"tblCharakteristic", u"ColCharakteristic", characteristics, true);
        FillLookupTable(u"tblRCD_Kind", u"ColRCD_Kind", rcdKinds, false);
        FillLookupTable(u"tblRCD_Type", u"ColRCD_Type", rcdTypes, false);
        FillRecordTable();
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

void TDLG_MissingParameter::FillLookup(int type) {
    PickList pick = PickListOf(type);
    fcxLookupComboBox->GetItems()->Clear();
    if (!pick.table) return;
    TUniQuery* q = Statement(UnicodeString(u"select * from ") + pick.table);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) fcxLookupComboBox->GetItems()->Add(q->FieldByName(pick.column)->AsString());
}

void TDLG_MissingParameter::fcxParameterTypPropertiesChange(TObject*) {
    chosenType_ = fcxParameterTyp->GetItemIndex();
    bool pick = PickListOf(chosenType_).table != nullptr;
    fcxMaskEdit->SetVisible(!pick);
    fcxMaskEdit->SetEnabled(!pick && chosenType_ >= 0);
    fcxMaskEdit->SetText(UnicodeString());
    fcxLookupComboBox->SetVisible(pick);
    fcxLookupComboBox->SetEnabled(pick);
    if (pick) FillLookup(chosenType_);
    fsp_refreshData->SetEnabled(fcxMaskEdit->GetEnabled() || fcxLookupComboBox->GetEnabled());
}

void TDLG_MissingParameter::UpdateInputState() {
    bool either = fCB_AllDta->GetChecked() || fCB_Onlyselcted->GetChecked();
    fcxParameterTyp->SetEnabled(either);
    if (!either) {
        fcxParameterTyp->SetItemIndex(-1);
        fcxLookupComboBox->SetEnabled(false);
        fcxMaskEdit->SetEnabled(false);
    }
    fsp_refreshData->SetEnabled(either && (fcxLookupComboBox->GetEnabled() || fcxMaskEdit->GetEnabled()));
}

void TDLG_MissingParameter::fCB_AllDtaClick(TObject*) {
    if (fCB_AllDta->GetChecked()) fCB_Onlyselcted->SetChecked(false);
    UpdateInputState();
}

void TDLG_MissingParameter::fCB_OnlyselctedClick(TObject*) {
    if (fCB_Onlyselcted->GetChecked()) fCB_AllDta->SetChecked(false);
    UpdateInputState();
}

void TDLG_MissingParameter::fsp_refreshDataClick(TObject*) {
    UnicodeString value;
    if (fcxMaskEdit->GetVisible()) value = Trim(fcxMaskEdit->GetText());
    else if (fcxLookupComboBox->GetVisible()) value = fcxLookupComboBox->GetText();
    if (value.IsEmpty() || chosenType_ < 0) return;
    TcxGridDBTableView* v = fcxGridDBDBTableView;
    if (fCB_Onlyselcted->GetChecked()) {
        for (int i = 0; i < v->SelectedRecordCount(); ++i) {
            int record = v->SelectedRecordIndex(i);
            if (v->Value(record, fcxViewColumn_ParameterType).AsInt64() != chosenType_) continue;
            StoreValue(chosenType_, static_cast<int>(v->Value(record, fcxViewColumn_id).AsInt64()), value);
        }
    } else if (fCB_AllDta->GetChecked()) {
        // The table and the list change for the same rows: those of the chosen type.
        UnicodeString stored = WithUnit(chosenType_, value);
        TUniQuery* q = Statement(u"UPDATE tblRecordTable SET colValue = :pcolValue  WHERE colParameterType = :pcolParameterType");
        q->ParamByName(u"pcolValue")->SetAsString(stored);
        q->ParamByName(u"pcolParameterType")->SetAsInteger(chosenType_);
        q->ExecSQL();
        for (VARN_M::CMissingParameter& p : list_)
            if (p.parameterType == chosenType_) p.value = stored;
    }
    Refresh();
}

void TDLG_MissingParameter::fB_OkClick(TObject*) {
    TUniQuery* q = Statement(u"SELECT colValue, colParameter FROM tblRecordTable where colValue is null or colValue ='';");
    q->Open();
    if (q->RecordCount() == 0 || VARN_M::DialogMessageBox(DialogText(texts::kNotEveryParameterHasValue),
                                                          MB_YESNO | MB_ICONQUESTION) == IDYES)
        SetModalResult(mrOk);
}

void TDLG_MissingParameter::FormKeyDown(TObject*, WORD& key, TShiftState) {
    if (key == VK_F1)
        if (AWU::AAddIn* fw = AWU::AAddIn::CurrentFramework()) fw->ShowHelp(0);
}

namespace VARN_M {

bool ShowMissingParameters(TDLG_PROGRESSBAR* progress, CMissingParameterList& list, const CDefList& lists) {
    BTL::GAuto_FormPtr<TDLG_MissingParameter> form;
    bool ok = form->Execute(progress, list, lists.RcdKinds, lists.RcdTypes, lists.Characteristics, lists.EquipmentKinds);
    if (!ok && !form->FailureMessage().IsEmpty()) DialogMessageBox(form->FailureMessage(), MB_OK | MB_ICONWARNING);
    return ok;
}

}  // namespace VARN_M
