/*
 * Shows the installations of a data set as checkable lines in a modal page and hands the checked
 * ones back. FillList builds the list box and the vector entries_ side by side, so an index means
 * the same entry in both; Execute relies on this when it walks them after OK. The list box class
 * keeps its greyed flags apart from the check marks. Greying guards an entry against the driver
 * verbs and keeps it out of the result, but not against SetAllChecked.
 */
#include "dialogs/U_VARNM_Filter.h"

#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "dialogs/VARN_M_FilterPage.h"
#include "dialogs/VARN_M_FormControls.h"
#include "platform/vcl/Exceptions.h"

namespace texts = VARN_M::texts;

using VARN_M::DialogText;

// An index without a flag counts as enabled, because disabled_ stays empty until SetItemEnabled
// first runs.
bool TVARNM_CheckListBox::ItemEnabled(int index) const {
    return index < 0 || static_cast<size_t>(index) >= disabled_.size() || !disabled_[static_cast<size_t>(index)];
}

void TVARNM_CheckListBox::SetItemEnabled(int index, bool on) {
    if (index < 0 || index >= GetItems()->Count()) throw EListError(u"List index out of bounds");
    // The flags added here start as false, which means enabled. With five entries and a first call
    // for index 2, five flags arise and only the third is set.
    if (disabled_.size() < static_cast<size_t>(GetItems()->Count())) disabled_.resize(static_cast<size_t>(GetItems()->Count()));
    disabled_[static_cast<size_t>(index)] = !on;
}

// Refuses to check or uncheck a greyed entry before the base class acts. A value that FindItem
// does not find, and any other verb, goes on to the base class.
void TVARNM_CheckListBox::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (verb == "check" || verb == "uncheck") {
        int i = FindItem(value);
        if (i >= 0 && !ItemEnabled(i))
            throw EInvalidOperation(u"the entry \"" + GetItems()->Strings(i) + u"\" of " + GetName() + u" is greyed");
    }
    TCheckListBox::DriverAction(verb, value);
}

void TVARNM_CheckListBox::SetAllChecked(bool on) {
    for (int i = 0; i < GetItems()->Count(); ++i) SetChecked(i, on);
}

bool TVARNM_CheckListBox::AnyChecked() const {
    for (int i = 0; i < GetItems()->Count(); ++i)
        if (Checked(i)) return true;
    return false;
}

// The box shows check and greying together: [x] and [ ] for enabled entries, [#] and [-] for
// greyed ones. A checked A and a greyed, checked B give " [x] A [#] B" after the name.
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
    VARN_M::BuildFilterPage(this, u"DLG_Filter", DialogText(texts::kInstallationsOfDataSet),
                            DialogText(texts::kInstallations), u"fcxB_DeselectAll", &TDLG_Filter::fcxB_DeselectAll);
    PM_CLB_Anlage = VARN_M::MakeComponent<TPopupMenu>(this, this, u"PM_CLB_Anlage");
    MI_SelectAll = VARN_M::MakeComponent<TMenuItem>(this, this, u"MI_SelectAll");
    MI_SelectAll->SetCaption(DialogText(texts::kSelectAll));
    MI_DeselectAll = VARN_M::MakeComponent<TMenuItem>(this, this, u"MI_DeselectAll");
    MI_DeselectAll->SetCaption(DialogText(texts::kDeselectAll));
    PM_CLB_Anlage->GetItems()->Add(MI_SelectAll);
    PM_CLB_Anlage->GetItems()->Add(MI_DeselectAll);
    MI_SelectAll->OnClick = TNotifyEvent(this, &TDLG_Filter::MI_SelectAllClick);
    MI_DeselectAll->OnClick = TNotifyEvent(this, &TDLG_Filter::MI_DeselectAllClick);
}

UnicodeString TDLG_Filter::ItemText(const VARN_M::CFilterObject& o) {
    return UnicodeString(o.Customer.txt) + u" (ID: " + UnicodeString(o.Customer.id) + u") - " +
           UnicodeString(o.Installation.txt) + u" (ID: " + UnicodeString(o.Installation.id) + u") ";
}

void TDLG_Filter::FillList(VARN_M::CFilterObjects& input) {
    fCLB_Anlage->GetItems()->Clear();
    entries_.clear();
    // The extra entry takes list position 0 and a null in entries_, so each installation then
    // stands one position further down than in the input.
    if (!importMode_ && input.WithoutInstallation) {
        fCLB_Anlage->GetItems()->Add(DialogText(texts::kMeasurementsWithoutInstallation));
        entries_.push_back(nullptr);
    }
    for (int k = 0; k < input.Count(); ++k) {
        VARN_M::CFilterObject& o = input[k];
        // This is the position in the input, not in the list: behind the extra entry, input[0]
        // gets 0 but stands at list entry 1.
        o.Index = k;
        int entry = fCLB_Anlage->GetItems()->Add(ItemText(o));
        entries_.push_back(&o);
        if (importMode_ && o.Done) {
            fCLB_Anlage->SetChecked(entry, true);
            fCLB_Anlage->SetItemEnabled(entry, false);
        }
    }
}

// Checks up to and including the first real installation. With the extra entry in front, entries 0
// and 1 are both checked; without it, only entry 0.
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
    // The menu's handlers change greyed entries as well, so import mode runs without it.
    fCLB_Anlage->SetPopupMenu(importMode_ ? nullptr : PM_CLB_Anlage);
    if (ShowModal() != mrOk) return false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        int entry = static_cast<int>(i);
        if (!fCLB_Anlage->Checked(entry)) continue;
        // A null entry only sets the flag. A greyed entry is checked but not added, since it marks
        // an installation already done.
        if (!entries_[i])
            chosen.WithoutInstallation = 1;
        else if (fCLB_Anlage->ItemEnabled(entry))
            chosen.Add(*entries_[i]);
    }
    return true;
}

void TDLG_Filter::fcxBtn_OKClick(TObject*) {
    // Greyed entries that are still checked count here too.
    if (fCLB_Anlage->AnyChecked())
        SetModalResult(mrOk);
    else
        VARN_M::DialogMessageBox(DialogText(texts::kSelectOneInstallation), MB_OK | MB_ICONINFORMATION);
}

void TDLG_Filter::fcxBtn_CancelClick(TObject*) {
    if (VARN_M::ConfirmCancel(importMode_ ? texts::kReallyEndImport : texts::kReallyCancel))
        SetModalResult(mrCancel);
}

void TDLG_Filter::MI_SelectAllClick(TObject*) { fCLB_Anlage->SetAllChecked(true); }

// Greyed entries are unchecked too; OK then refuses an empty choice.
void TDLG_Filter::MI_DeselectAllClick(TObject*) { fCLB_Anlage->SetAllChecked(false); }

void TDLG_Filter::fCLB_AnlageClickCheck(TObject*) {}

void TDLG_Filter::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }
