// Data-aware controls: a data source links controls to a data set and can be switched off, so
// that its controls stop following the data set; a data-aware edit shows one field of it and
// writes a modified text back.
#pragma once

#include "platform/vcl/DB.h"
#include "platform/vcl/StdCtrls.h"

class TDataSource : public TComponent {
    ZENTA_CLASS(TDataSource, TComponent)
public:
    explicit TDataSource(TComponent* owner = nullptr) : TComponent(owner) {}
    ~TDataSource() override;

    TDataSet* GetDataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* v);
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    // The data set's state; inactive without a data set or while switched off.
    TDataSetState State() const;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
};

class TDBEdit : public TCustomEdit {
    ZENTA_CLASS(TDBEdit, TCustomEdit)
public:
    explicit TDBEdit(TComponent* owner = nullptr) : TCustomEdit(owner) {}
    ~TDBEdit() override;

    TDataSource* GetDataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* v);
    UnicodeString GetDataField() const { return dataField_; }
    void SetDataField(const UnicodeString& v) { dataField_ = v; }
    // The field shown, null without an open data set that has it.
    TField* Field() const;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSource* dataSource_ = nullptr;
    UnicodeString dataField_;
};
