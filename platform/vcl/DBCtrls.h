// Data-aware controls: a data-aware edit shows one field of a data source and writes a modified
// text back.
#pragma once

#include "platform/vcl/DB.h"
#include "platform/vcl/StdCtrls.h"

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
