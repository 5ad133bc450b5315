#include "platform/vcl/DBCtrls.h"

TDataSource::~TDataSource() { SetDataSet(nullptr); }

void TDataSource::SetDataSet(TDataSet* v) {
    if (v == dataSet_) return;
    if (dataSet_) dataSet_->RemoveFreeNotification(this);
    dataSet_ = v;
    if (dataSet_) dataSet_->FreeNotification(this);
}

TDataSetState TDataSource::State() const { return dataSet_ && enabled_ ? dataSet_->State() : dsInactive; }

void TDataSource::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == dataSet_) dataSet_ = nullptr;
}

TDBEdit::~TDBEdit() { SetDataSource(nullptr); }

void TDBEdit::SetDataSource(TDataSource* v) {
    if (v == dataSource_) return;
    if (dataSource_) dataSource_->RemoveFreeNotification(this);
    dataSource_ = v;
    if (dataSource_) dataSource_->FreeNotification(this);
}

TField* TDBEdit::Field() const {
    TDataSet* ds = dataSource_ ? dataSource_->GetDataSet() : nullptr;
    return ds && ds->Active() ? ds->FindField(dataField_) : nullptr;
}

void TDBEdit::Notification(TComponent* component, TOperation operation) {
    TCustomEdit::Notification(component, operation);
    if (operation == opRemove && component == dataSource_) dataSource_ = nullptr;
}

namespace {
const bool kProps = (Published<TDataSource>()
                         .Prop("DataSet", &TDataSource::GetDataSet, &TDataSource::SetDataSet)
                         .Prop("Enabled", &TDataSource::GetEnabled, &TDataSource::SetEnabled),
                     Published<TDBEdit>()
                         .Prop("DataSource", &TDBEdit::GetDataSource, &TDBEdit::SetDataSource)
                         .Prop("DataField", &TDBEdit::GetDataField, &TDBEdit::SetDataField),
                     true);
}  // namespace
