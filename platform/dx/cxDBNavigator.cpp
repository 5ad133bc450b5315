/*
 * Moves through a data set, refreshes it or toggles a view's filter row when one of its buttons is
 * clicked. DriverAction turns a button's name into its kind and hands it to ClickButton, which
 * checks visibility and enabling before it acts. The data source and the filter view are not
 * owned: free notifications clear either pointer when its component goes away, and the clicks that
 * need it then do nothing.
 */
#include "platform/dx/cxDBNavigator.h"

#include "platform/dx/cxGrid.h"
#include "platform/vcl/Exceptions.h"

TcxDBNavigator::TcxDBNavigator(TComponent* owner) : TCustomControl(owner) {}

TcxDBNavigator::~TcxDBNavigator() {
    // Withdrawn here so that neither component later notifies a navigator that no longer exists.
    if (dataSource_) dataSource_->RemoveFreeNotification(this);
    if (filterView_) filterView_->RemoveFreeNotification(this);
}

void TcxDBNavigator::SetDataSource(TDataSource* v) {
    // The old source lets go before the new one is registered, so only the current source keeps
    // this navigator on its list.
    if (dataSource_) dataSource_->RemoveFreeNotification(this);
    dataSource_ = v;
    if (v) v->FreeNotification(this);
}

void TcxDBNavigator::SetFilterView(TcxGridDBTableView* v) {
    if (filterView_) filterView_->RemoveFreeNotification(this);
    filterView_ = v;
    if (v) v->FreeNotification(this);
}

void TcxDBNavigator::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == dataSource_) dataSource_ = nullptr;
    if (component == filterView_) filterView_ = nullptr;
}

void TcxDBNavigator::ClickButton(TcxNavigatorButtonKind kind) {
    const UnicodeString name = GetEnumName(EnumTraits<TcxNavigatorButtonKind>::Info(), kind);
    const TcxNavigatorButton& b = buttons_[kind];
    if (!b.Visible || !b.Enabled || !GetEnabled())
        throw EInvalidOperation(u"the button " + name + u" of " + GetName() + u" cannot be pressed");
    TDataSet* ds = dataSource_ ? dataSource_->GetDataSet() : nullptr;
    switch (kind) {
        case nbFirst:
            if (ds) ds->First();
            return;
        case nbPrior:
            // RecNo counts from 1, so on the first record nothing happens, and from record 5 it
            // moves to 4.
            if (ds && ds->RecNo() > 1) ds->SetRecNo(ds->RecNo() - 1);
            return;
        case nbNext:
            if (ds && ds->RecNo() < ds->RecordCount()) ds->SetRecNo(ds->RecNo() + 1);
            return;
        case nbLast:
            if (ds) ds->SetRecNo(ds->RecordCount());
            return;
        case nbRefresh:
            if (ds) ds->Refresh();
            return;
        case nbFilter:
            // Hiding the filter row also clears the view's filters, so a second click brings back
            // all rows.
            if (filterView_) filterView_->SetFilterRowVisible(!filterView_->GetFilterRowVisible());
            return;
        // The bookmark buttons land here too, even when visible and enabled.
        default:
            throw EInvalidOperation(u"the button " + name + u" of " + GetName() + u" edits the data set, which it may not");
    }
}

void TcxDBNavigator::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (verb != "press") RaiseUnsupportedAction(this, verb);
    const TEnumInfo& info = EnumTraits<TcxNavigatorButtonKind>::Info();
    int kind = GetEnumValue(info, value);
    // The second try lets "Next" stand for "nbNext".
    if (kind < 0) kind = GetEnumValue(info, u"nb" + value);
    if (kind < 0) throw EInvalidOperation(u"the navigator " + GetName() + u" has no button " + value);
    ClickButton(static_cast<TcxNavigatorButtonKind>(kind));
}

UnicodeString TcxDBNavigator::Describe() const {
    UnicodeString r;
    const TEnumInfo& info = EnumTraits<TcxNavigatorButtonKind>::Info();
    for (int k = 0; k < kButtonCount; ++k)
        if (buttons_[k].Visible) r += (r.IsEmpty() ? u"" : u" ") + (u"[" + UnicodeString(info.Names[k] + 2) + u"]");
    return r;
}
