/*
 * Binds an edit to a field by name through a data source it doesn't own. Free notification clears
 * the pointer when the source goes first; the destructor unregisters when the edit does.
 */
#include "platform/vcl/DBCtrls.h"

TDBEdit::~TDBEdit() { SetDataSource(nullptr); }

void TDBEdit::SetDataSource(TDataSource* v) {
    if (v == dataSource_) return;
    if (dataSource_) dataSource_->RemoveFreeNotification(this);
    dataSource_ = v;
    if (dataSource_) dataSource_->FreeNotification(this);
}

TField* TDBEdit::Field() const {
    TDataSet* ds = dataSource_ ? dataSource_->GetDataSet() : nullptr;
    // Looked up on each call, because closing the data set destroys its fields.
    return ds && ds->Active() ? ds->FindField(dataField_) : nullptr;
}

void TDBEdit::Notification(TComponent* component, TOperation operation) {
    TCustomEdit::Notification(component, operation);
    if (operation == opRemove && component == dataSource_) dataSource_ = nullptr;
}

namespace {
const bool kProps = (Published<TDBEdit>()
                         .Prop("DataSource", &TDBEdit::GetDataSource, &TDBEdit::SetDataSource)
                         .Prop("DataField", &TDBEdit::GetDataField, &TDBEdit::SetDataField),
                     true);
}  // namespace
