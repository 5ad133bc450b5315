/*
 * Lets the user tick, in a grid, the results that are to be kept, and hands back just those.
 * Execute takes over the caller's rows, writes each as a record of tblResults in a working copy of
 * the grid database and shows the form. The grid reads through UniQueryGrid, while UniQuery runs
 * the other statements; the buttons and the mouse handler change only the flag column and then
 * refresh the grid. After OK the flagged keys are read back and map_ turns each into its full row
 * again, since the table holds display texts only.
 */
#include "dialogs/U_VARNM_ResultFilter.h"

#include "hostdb/ZVRO_AwCDatabase.h"
#include "addin/AWU_AAddIn.h"
#include "addin/AW_AAddIn.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "dialogs/VARN_M_FormControls.h"
#include "dialogs/VARN_M_GridDatabase.h"
#include "dialogs/VARN_M_GridSetup.h"
#include "instrument/VARN_M_StdMeasuring.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Kernel32.h"

namespace texts = VARN_M::texts;

using VARN_M::CEI_TRI_ResultWithParameter;
using VARN_M::DialogText;

namespace {

const char16_t* const kGridStatement = u"select * from tblResults";

}  // namespace

TDLG_ResultFilter::TDLG_ResultFilter(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_ResultFilter");
    SetCaption(DialogText(texts::kResultFilterCaption));
    SetBorderStyle(bsSizeable);
    // Without an add-in icon the form keeps its default one.
    if (HICON icon = AWU::AAddIn::GetAddInIcon()) GetIcon()->SetHandle(icon);
    SetPosition(poMainFormCenter);
    SetKeyPreview(true);
    SetClientWidth(1049);
    SetClientHeight(490);

    // Data components first: they are freed after the controls that show them.
    UniConnection = VARN_M::MakeComponent<TUniConnection>(this, nullptr, u"UniConnection");
    // The fill, the grid and the final read share this one connection, so they see each other's
    // changes without a commit.
    UniConnection->AutoCommit = false;
    UniConnection->ProviderName = u"SQLite";
    UniQuery = VARN_M::MakeComponent<TUniQuery>(this, nullptr, u"UniQuery");
    UniQuery->Connection = UniConnection;
    DataSourceTemp = VARN_M::MakeComponent<TDataSource>(this, nullptr, u"DataSourceTemp");
    DataSourceTemp->SetDataSet(UniQuery);
    UniQueryGrid = VARN_M::MakeComponent<TUniQuery>(this, nullptr, u"UniQueryGrid");
    UniQueryGrid->Connection = UniConnection;
    UniQueryGrid->SQL()->Add(kGridStatement);
    DataSourceGrid = VARN_M::MakeComponent<TDataSource>(this, nullptr, u"DataSourceGrid");
    DataSourceGrid->SetDataSet(UniQueryGrid);
    // Keeps the grid from switching the dataset to editing by itself; the flag is changed by the
    // form's own UPDATE statements.
    DataSourceGrid->SetAutoEdit(false);

    cxLocalizer = VARN_M::MakeComponent<TcxLocalizer>(this, nullptr, u"cxLocalizer");
    VARN_M::SetUpGridLocalizer(*cxLocalizer);
    cxStyle_Header = VARN_M::MakeComponent<TcxStyle>(this, nullptr, u"cxStyle_Header");
    VARN_M::SetUpHeaderStyle(*cxStyle_Header);

    fPnl_Bottom = VARN_M::MakeComponent<TPanel>(this, this, u"fPnl_Bottom");
    fPnl_Bottom->SetAlign(alBottom);
    fPnl_Bottom->SetHeight(41);
    fPnl_Bottom->SetCaption(UnicodeString());
    fBt_SelectAll = VARN_M::MakeComponent<TButton>(this, fPnl_Bottom, u"fBt_SelectAll");
    fBt_SelectAll->SetCaption(DialogText(texts::kSelectAll));
    fBt_SelectAll->SetBounds(8, 8, 120, 25);
    fBt_DeselctAll = VARN_M::MakeComponent<TButton>(this, fPnl_Bottom, u"fBt_DeselctAll");
    fBt_DeselctAll->SetCaption(DialogText(texts::kDeselectAll));
    fBt_DeselctAll->SetBounds(136, 8, 120, 25);
    fB_Ok = VARN_M::MakeComponent<TButton>(this, fPnl_Bottom, u"fB_Ok");
    fB_Ok->SetCaption(DialogText(texts::kOk));
    // The modal results of OK and Cancel end ShowModal on their own, so neither button needs a
    // click handler. Enter acts as OK and Esc as Cancel.
    fB_Ok->SetModalResult(mrOk);
    fB_Ok->SetDefault(true);
    fB_Ok->SetBounds(873, 8, 80, 25);
    fB_Cancel = VARN_M::MakeComponent<TButton>(this, fPnl_Bottom, u"fB_Cancel");
    fB_Cancel->SetCaption(DialogText(texts::kCancel));
    fB_Cancel->SetModalResult(mrCancel);
    fB_Cancel->SetCancel(true);
    fB_Cancel->SetBounds(961, 8, 80, 25);

    fPnl_Top = VARN_M::MakeComponent<TPanel>(this, this, u"fPnl_Top");
    fPnl_Top->SetAlign(alTop);
    fPnl_Top->SetHeight(33);
    fPnl_Top->SetCaption(UnicodeString());
    cxDBNavigator = VARN_M::MakeComponent<TcxDBNavigator>(this, fPnl_Top, u"cxDBNavigator");
    cxDBNavigator->SetBounds(8, 4, 180, 25);
    fBtn_CountRecords = VARN_M::MakeComponent<TButton>(this, fPnl_Top, u"fBtn_CountRecords");
    fBtn_CountRecords->SetBounds(196, 4, 25, 25);
    VARN_M::SetUpCountButton(*fBtn_CountRecords);

    TcxGridDBTableView* v = VARN_M::MakeGridView(*this, fcxGrid, DataSourceGrid, cxStyle_Header, *cxDBNavigator);
    fcxGridDBDBTableView = v;
    v->ShowIndicator = true;
    v->DragScrolling = false;

    // Each entry holds the address of a member pointer, through which the loop below stores the
    // created column. The members are usable only after that loop. Captions are missing here
    // because Execute sets them.
    const struct {
        TcxGridDBColumn** column;
        const char16_t* name;
        const char16_t* field;
        int width;
    } columns[] = {{&fcxViewColDoImport, u"fcxViewColDoImport", u"ColDoImport", 99},
                   {&fcxViewColDate, u"fcxViewColDate", u"ColDate", 146},
                   {&fcxViewColNumber, u"fcxViewColNumber", u"ColNumber", 51},
                   {&fcxViewColGroupNo, u"fcxViewColGroupNo", u"ColGroupNo", 66},
                   {&fcxViewColParentDsg, u"fcxViewColParentDsg", u"ColParentDsg", 158},
                   {&fcxViewColParentNo, u"fcxViewColParentNo", u"ColParentNo", 90},
                   {&fcxViewColResultDsg, u"fcxViewColResultDsg", u"ColResultDsg", 281},
                   {&fcxViewColResultValue, u"fcxViewColResultValue", u"ColResultValue", 109},
                   {&fcxViewColUnit, u"fcxViewColUnit", u"ColUnit", 63}};
    for (const auto& c : columns) {
        *c.column = v->CreateColumn(c.name);
        (*c.column)->SetFieldName(c.field);
        (*c.column)->SetWidth(c.width);
    }
    // Shows the flag as a check box; the click itself is handled in the mouse-up handler, which
    // writes the new state to the table.
    fcxViewColDoImport->SetEditKind(ceCheckBox);

    fBt_SelectAll->OnClick = TNotifyEvent(this, &TDLG_ResultFilter::fBt_SelectAllClick);
    fBt_DeselctAll->OnClick = TNotifyEvent(this, &TDLG_ResultFilter::fBt_DeselctAllClick);
    fBtn_CountRecords->OnClick = TNotifyEvent(this, &TDLG_ResultFilter::fBtn_CountRecordsClick);
    v->OnMouseUp = TMouseEvent(this, &TDLG_ResultFilter::fcxGridDBDBTableViewMouseUp);
    v->OnCellClick = TcxGridCellClickEvent(this, &TDLG_ResultFilter::fcxGridDBDBTableViewCellClick);
    OnKeyDown = TKeyEvent(this, &TDLG_ResultFilter::FormKeyDown);
}

TDLG_ResultFilter::~TDLG_ResultFilter() = default;

UnicodeString TDLG_ResultFilter::WorkingCopyPath() { return VARN_M::GridDatabaseCopyPath(); }

UnicodeString TDLG_ResultFilter::TemplatePath() { return VARN_M::GridDatabaseTemplatePath(); }

// Returns the one shared query with its text replaced, so a caller must be done with the previous
// statement and its results before asking for the next. Parameters are set after this call, since
// they belong to the new text.
TUniQuery* TDLG_ResultFilter::Statement(const UnicodeString& sql) {
    UniQuery->SQL()->Clear();
    UniQuery->SQL()->Add(sql);
    return UniQuery;
}

void TDLG_ResultFilter::ConnectWorkingCopy() { VARN_M::ConnectGridDatabase(*UniConnection); }

void TDLG_ResultFilter::FillResults() {
    for (size_t i = 0; i < list_.size(); ++i) {
        const CEI_TRI_ResultWithParameter& row = list_[i];
        ZVRO::AwCEI_TRI_Result* r = row.Result;
        // Ends the fill instead of skipping the row; Execute catches this and reports it as the
        // failure.
        if (!r) throw Exception(u"A result row without its result record cannot be shown.");
        // The texts of the row's parameter are the fallback: when the result belongs to a facility
        // tree part, that part's number and designation replace both.
        UnicodeString parentNo = row.Parameter.NumberText;
        UnicodeString parentDsg = row.Parameter.NameText;
        if (ZVRO::AwAEI_FacilityTreePart* part = r->GetFacilityTreePart()) {
            parentNo = UnicodeString(part->GetF_NO());
            parentDsg = UnicodeString(part->GetF_DSGN());
        }
        UnicodeString date = DateToStr(r->GetF_DATE()) + u" " + TimeToStr(r->GetF_TIME());
        // The text of the standard measuring goes first; the result's own designation is used only
        // when that text is empty.
        UnicodeString dsg = VARN_M::GetStdMeasuringText(r->GetF_STD_MEASURING());
        if (dsg.IsEmpty()) dsg = UnicodeString(r->GetF_DSGN());
        // Keys count from 1, so list_[0] gets key 1. The same number is the record's k_id, the
        // number shown in the grid and the key in map_; the mouse handler and the final read both
        // rely on this match.
        int key = static_cast<int>(i) + 1;
        TUniQuery* q = Statement(
            u"INSERT INTO tblResults (k_id, colDoImport , colDate, colNumber, colGroupNo, colParentDsg, colParentNo, "
            u"colResultDsg, colResultValue, colUnit) VALUES (:pk_id, :pcolDoImport , :pcolDate, :pcolNumber, "
            u":pcolGroupNo, :pcolParentDsg, :pcolParentNo, :pcolResultDsg, :pcolResultValue, :pcolUnit)");
        q->ParamByName(u"pk_id")->SetAsInteger(key);
        // Every row starts ticked, so OK without any change returns the whole list.
        q->ParamByName(u"pcolDoImport")->SetAsBoolean(true);
        q->ParamByName(u"pcolDate")->SetAsString(date);
        q->ParamByName(u"pcolNumber")->SetAsString(IntToStr(key));
        q->ParamByName(u"pcolGroupNo")->SetAsString(IntToStr(r->GetF_GROUPING_NO()));
        q->ParamByName(u"pcolParentDsg")->SetAsString(parentDsg);
        q->ParamByName(u"pcolParentNo")->SetAsString(parentNo);
        q->ParamByName(u"pcolResultDsg")->SetAsString(dsg);
        q->ParamByName(u"pcolResultValue")->SetAsString(UnicodeString(r->GetF_VALUE()));
        q->ParamByName(u"pcolUnit")->SetAsString(UnicodeString(r->GetF_UNIT()));
        // A row that cannot be entered ends the fill: the dialog must not offer an incomplete
        // list whose missing rows would silently be left out of the import.
        q->ExecSQL();
        map_[key] = row;
    }
}

// Returns true only after OK, with the ticked rows in the vector, which may be none. In all other
// cases the vector comes back empty; a cancel leaves the failure text empty, while an error fills
// it.
bool TDLG_ResultFilter::Execute(std::vector<CEI_TRI_ResultWithParameter>& rows) {
    failure_ = UnicodeString();
    map_.clear();
    // The rows are copied before the caller's vector is emptied, so each early return below
    // already leaves it empty.
    list_ = rows;
    rows.clear();
    try {
        ConnectWorkingCopy();
        if (!UniConnection->Connected()) {
            failure_ = DialogText(texts::kWorkingDatabaseNotConnected) + WorkingCopyPath();
            return false;
        }
        FillResults();
        UniQueryGrid->SQL()->Clear();
        UniQueryGrid->SQL()->Add(kGridStatement);
        // Opened after the fill, so the grid's first read finds all the records.
        UniQueryGrid->Open();
        const struct {
            TcxGridDBColumn* column;
            int text;
        } captions[] = {{fcxViewColDoImport, texts::kResultColumnImport},
                        {fcxViewColDate, texts::kResultColumnDate},
                        {fcxViewColNumber, texts::kResultColumnNumber},
                        {fcxViewColGroupNo, texts::kResultColumnGroup},
                        {fcxViewColParentDsg, texts::kResultColumnObjectDesignation},
                        {fcxViewColParentNo, texts::kResultColumnObjectNo},
                        {fcxViewColResultDsg, texts::kResultColumnMeasurement},
                        {fcxViewColResultValue, texts::kResultColumnValue},
                        {fcxViewColUnit, texts::kResultColumnUnit}};
        for (const auto& c : captions) {
            c.column->SetCaption(DialogText(c.text));
            c.column->SetVisible(true);
        }
        // An empty list has no record to focus.
        if (fcxGridDBDBTableView->RecordCount() > 0) fcxGridDBDBTableView->SetFocusedRecordIndex(0);
        if (ShowModal() != mrOk) return false;
        Statement(u"SELECT k_id, colDoImport FROM tblResults WHERE colDoImport = 1")->ExecSQL();
        std::vector<CEI_TRI_ResultWithParameter> kept;
        if (UniQuery->RecordCount() > 0) {
            for (UniQuery->First(); !UniQuery->Eof(); UniQuery->Next()) {
                if (!UniQuery->FieldByName(u"colDoImport")->AsBoolean()) continue;
                // The key leads back to the complete row: with three rows and the second unticked,
                // keys 1 and 3 give list_[0] and list_[2]. A key that map_ does not know is passed
                // over.
                auto it = map_.find(UniQuery->FieldByName(u"k_id")->AsInteger());
                if (it != map_.end()) kept.push_back(it->second);
            }
        }
        // The caller's vector is filled only once the whole read has succeeded, so an error
        // halfway does not hand over part of the choice.
        rows = kept;
        return true;
    } catch (const Exception& e) {
        // Both handlers only record the text and then run on to the common exit, which empties the
        // vector and returns false.
        failure_ = e.Message;
    } catch (const std::exception& e) {
        failure_ = UnicodeString::FromUtf8(e.what());
    }
    rows.clear();
    return false;
}

void TDLG_ResultFilter::SetAllFlags(bool on) {
    // Without a WHERE clause this reaches every record of the table, not just those in view or
    // selected.
    TUniQuery* q = Statement(u"UPDATE tblResults SET colDoImport = :pcolDoImport");
    q->ParamByName(u"pColDoImport")->SetAsBoolean(on);
    q->ExecSQL();
    // The UPDATE goes past the grid's own query, which would show the old flags until it is read
    // again.
    UniQueryGrid->Refresh();
}

void TDLG_ResultFilter::fBt_SelectAllClick(TObject*) { SetAllFlags(true); }

void TDLG_ResultFilter::fBt_DeselctAllClick(TObject*) { SetAllFlags(false); }

void TDLG_ResultFilter::fcxGridDBDBTableViewMouseUp(TObject*, TMouseButton, TShiftState, int x, int y) {
    TcxGridDBTableView* v = fcxGridDBDBTableView;
    TcxGridHitTest hit = v->GetHitTest(x, y);
    // Only a click on a cell of the flag column goes on; headers, empty space and other columns
    // are ignored. The null test must come before the column's name is read.
    if (hit.Kind != ghtRecordCell || !hit.Column || !hit.Column->GetName().Contains(u"fcxViewColDoImport")) return;
    if (v->SelectedRecordCount() == 0) return;
    int number = static_cast<int>(v->Value(v->SelectedRecordIndex(0), fcxViewColNumber).AsInt64());
    UnicodeString current = v->Value(hit.RecordIndex, hit.Column).AsString();
    // Turns the displayed state round: "True" becomes false, and any other text, an empty one
    // included, becomes true.
    bool flag = current.UpperCase() != u"TRUE";
    TUniQuery* q = Statement(u"UPDATE tblResults SET colDoImport = :pcolDoImport WHERE colNumber = :pcolNumber");
    q->ParamByName(u"pcolNumber")->SetAsInteger(number);
    q->ParamByName(u"pColDoImport")->SetAsBoolean(flag);
    q->ExecSQL();
    UniQueryGrid->Refresh();
}

// Left empty on purpose of the event flow: the flag changes on mouse-up, and a second change here
// would undo it.
void TDLG_ResultFilter::fcxGridDBDBTableViewCellClick(TObject*, const TcxGridHitTest&, TMouseButton, TShiftState,
                                                       bool&) {}

void TDLG_ResultFilter::fBtn_CountRecordsClick(TObject*) {
    VARN_M::ShowRecordCount(texts::kNumberOfRecords, *UniQueryGrid);
}

void TDLG_ResultFilter::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }

namespace VARN_M {

// Confirmed leaves the message untouched. Otherwise Execute has returned false for a cancel and
// for an error alike, and the failure text, copied to the message, decides: empty means Cancelled,
// anything else Failed.
EResultFilter ShowResultFilter(std::vector<CEI_TRI_ResultWithParameter>& rows, UnicodeString& message) {
    BTL::GAuto_FormPtr<TDLG_ResultFilter> form;
    if (form->Execute(rows)) return EResultFilter::Confirmed;
    message = form->FailureMessage();
    return message.IsEmpty() ? EResultFilter::Cancelled : EResultFilter::Failed;
}

}  // namespace VARN_M
