#include "dialogs/U_VARNM_Filter.h"
#include "dialogs/VARN_M_FormControls.h"

#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "platform/vcl/Exceptions.h"

namespace texts = VARN_M::texts;

using VARN_M::DialogText;

bool TVARNM_CheckListBox::ItemEnabled(int index) const {
    return index < 0 || static_cast<size_t>(index) >= disabled_.size() || !disabled_[static_cast<size_t>(index)];
}

void TVARNM_CheckListBox::SetItemEnabled(int index, bool on) {
    if (index < 0 || index >= GetItems()->Count()) throw EListError(u"List index out of bounds");
    if (disabled_.size() < static_cast<size_t>(GetItems()->Count())) disabled_.resize(static_cast<size_t>(GetItems()->Count()));
    disabled_[static_cast<size_t>(index)] = !on;
}

void TVARNM_CheckListBox::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (verb == "check" || verb == "uncheck") {
        int i = FindItem(value);
        if (i >= 0 && !ItemEnabled(i))
            throw EInvalidOperation(u"the entry \"" + GetItems()->Strings(i) + u"\" of " + GetName() + u" is greyed");
    }
    TCheckListBox::DriverAction(verb, value);
}

UnicodeString TVARNM_CheckListBox::Describe() const {
    UnicodeString r = GetName() + u":";
    for (int i = 0; i < GetItems()->Count(); ++i) {
        UnicodeString box = Checked(i) ? u"[x]" : u"[ ]";
        if (!ItemEnabled(i)) box = Checked(i) ? u"[#]" : u"[-]";
        r += u" " + box + u" " + GetItems()->Strings(i);
    }
    return r;
}

TDLG_Filter::TDLG_Filter(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_Filter");
    SetCaption(DialogText(texts::kInstallationChoiceCaption) + VARN_M::kInstrumentCaption);
    SetBorderStyle(bsSizeable);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    SetClientWidth(520);
    SetClientHeight(360);

    fRE_Info = VARN_M::MakeComponent<TRichEdit>(this, this, u"fRE_Info");
    fRE_Info->SetAlign(alTop);
    fRE_Info->SetHeight(60);
    fRE_Info->SetReadOnly(true);
    fRE_Info->SetEnabled(false);
    fRE_Info->SetColor(clWhite);
    fRE_Info->SetText(DialogText(texts::kInstallationsOfDataSet));

    TPanel* bottom = VARN_M::MakeComponent<TPanel>(this, this, u"fPnl_Bottom");
    bottom->SetAlign(alBottom);
    bottom->SetHeight(40);
    bottom->SetCaption(UnicodeString());
    fcxB_SelectAll = VARN_M::MakeComponent<TButton>(this, bottom, u"fcxB_SelectAll");
    fcxB_SelectAll->SetCaption(DialogText(texts::kSelectAll));
    fcxB_SelectAll->SetBounds(8, 8, 110, 25);
    fcxB_DeselectAll = VARN_M::MakeComponent<TButton>(this, bottom, u"fcxB_DeselectAll");
    fcxB_DeselectAll->SetCaption(DialogText(texts::kDeselectAll));
    fcxB_DeselectAll->SetBounds(124, 8, 110, 25);
    fcxBtn_OK = VARN_M::MakeComponent<TButton>(this, bottom, u"fcxBtn_OK");
    fcxBtn_OK->SetCaption(DialogText(texts::kOk));
    fcxBtn_OK->SetDefault(true);
    fcxBtn_OK->SetBounds(320, 8, 90, 25);
    fcxBtn_Cancel = VARN_M::MakeComponent<TButton>(this, bottom, u"fcxBtn_Cancel");
    fcxBtn_Cancel->SetCaption(DialogText(texts::kCancel));
    fcxBtn_Cancel->SetCancel(true);
    fcxBtn_Cancel->SetBounds(418, 8, 90, 25);

    fcxGB_Anlage = VARN_M::MakeComponent<TPanel>(this, this, u"fcxGB_Anlage");
    fcxGB_Anlage->SetAlign(alClient);
    fcxGB_Anlage->SetCaption(DialogText(texts::kInstallations));
    fCLB_Anlage = VARN_M::MakeComponent<TVARNM_CheckListBox>(this, fcxGB_Anlage, u"fCLB_Anlage");
    fCLB_Anlage->SetAlign(alClient);
    PM_CLB_Anlage = VARN_M::MakeComponent<TPopupMenu>(this, this, u"PM_CLB_Anlage");
    MI_SelectAll = VARN_M::MakeComponent<TMenuItem>(this, this, u"MI_SelectAll");
    MI_SelectAll->SetCaption(DialogText(texts::kSelectAll));
    MI_DeselectAll = VARN_M::MakeComponent<TMenuItem>(this, this, u"MI_DeselectAll");
    MI_DeselectAll->SetCaption(DialogText(texts::kDeselectAll));
    PM_CLB_Anlage->GetItems()->Add(MI_SelectAll);
    PM_CLB_Anlage->GetItems()->Add(MI_DeselectAll);

    fcxBtn_OK->OnClick = TNotifyEvent(this, &TDLG_Filter::fcxBtn_OKClick);
    fcxBtn_Cancel->OnClick = TNotifyEvent(this, &TDLG_Filter::fcxBtn_CancelClick);
    fcxB_SelectAll->OnClick = TNotifyEvent(this, &TDLG_Filter::MI_SelectAllClick);
    fcxB_DeselectAll->OnClick = TNotifyEvent(this, &TDLG_Filter::MI_DeselectAllClick);
    fCLB_Anlage->OnClickCheck = TNotifyEvent(this, &TDLG_Filter::fCLB_AnlageClickCheck);
    MI_SelectAll->OnClick = TNotifyEvent(this, &TDLG_Filter::MI_SelectAllClick);
    MI_DeselectAll->OnClick = TNotifyEvent(this, &TDLG_Filter::MI_DeselectAllClick);
    OnKeyDown = TKeyEvent(this, &TDLG_Filter::FormKeyDown);
}

UnicodeString TDLG_Filter::ItemText(const VARN_M::CFilterObject& o) {
    return UnicodeString(o.Customer.txt) + u" (ID: " + UnicodeString(o.Customer.id) + u") - " +
           UnicodeString(o.Installation.txt) + u" (ID: " + UnicodeString(o.Installation.id) + u") ";
}

void TDLG_Filter::FillList(VARN_M::CFilterObjects& input) {
    fCLB_Anlage->GetItems()->Clear();
    entries_.clear();
    if (!importMode_ && input.WithoutInstallation) {
        fCLB_Anlage->GetItems()->Add(DialogText(texts::kMeasurementsWithoutInstallation));
        entries_.push_back(nullptr);
    }
    for (int k = 0; k < input.Count(); ++k) {
        VARN_M::CFilterObject& o = input[k];
        o.Index = k;
        int entry = fCLB_Anlage->GetItems()->Add(ItemText(o));
        entries_.push_back(&o);
        if (importMode_ && o.Done) {
            fCLB_Anlage->SetChecked(entry, true);
            fCLB_Anlage->SetItemEnabled(entry, false);
        }
    }
}

void TDLG_Filter::CheckFirstEntry() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        fCLB_Anlage->SetChecked(static_cast<int>(i), true);
        if (entries_[i]) break;
    }
}

bool TDLG_Filter::Execute(VARN_M::CFilterObjects& input, VARN_M::CFilterObjects& chosen, bool importMode) {
    importMode_ = importMode;
    FillList(input);
    if (!importMode_) CheckFirstEntry();
    fRE_Info->SetText(DialogText(importMode_ ? texts::kChooseInstallationsToImport
                                             : texts::kChooseInstallationsToTakeOver));
    fcxGB_Anlage->SetCaption(
        DialogText(importMode_ ? texts::kInstallationsToImportHeading : texts::kInstallationsHeading));
    fcxBtn_Cancel->SetCaption(DialogText(importMode_ ? texts::kEndImport : texts::kCancel));
    fCLB_Anlage->SetPopupMenu(importMode_ ? nullptr : PM_CLB_Anlage);
    if (ShowModal() != mrOk) return false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        int entry = static_cast<int>(i);
        if (!fCLB_Anlage->Checked(entry)) continue;
        if (!entries_[i])
            chosen.WithoutInstallation = 1;
        else if (fCLB_Anlage->ItemEnabled(entry))
            chosen.Add(*entries_[i]);
    }
    return true;
}

void TDLG_Filter::fcxBtn_OKClick(TObject*) {
    for (int i = 0; i < fCLB_Anlage->GetItems()->Count(); ++i)
        if (fCLB_Anlage->Checked(i)) {
            SetModalResult(mrOk);
            return;
        }
    VARN_M::DialogMessageBox(DialogText(texts::kSelectOneInstallation), MB_OK | MB_ICONINFORMATION);
}

void TDLG_Filter::fcxBtn_CancelClick(TObject*) {
    if (VARN_M::ConfirmCancel(importMode_ ? texts::kReallyEndImport : texts::kReallyCancel))
        SetModalResult(mrCancel);
}

void TDLG_Filter::MI_SelectAllClick(TObject*) {
    for (int i = 0; i < fCLB_Anlage->GetItems()->Count(); ++i) fCLB_Anlage->SetChecked(i, true);
}

// Greyed entries are unchecked too; OK then refuses an empty choice.
void TDLG_Filter::MI_DeselectAllClick(TObject*) {
    for (int i = 0; i < fCLB_Anlage->GetItems()->Count(); ++i) fCLB_Anlage->SetChecked(i, false);
}

void TDLG_Filter::fCLB_AnlageClickCheck(TObject*) {}

void TDLG_Filter::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }
