// The platform's data sets, as far as the system reads them: a data set is opened, walked row
// by row, and its fields read by name. Rows are held in memory; a subclass fills them when the
// data set opens (a query runs its statement, for example).
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Variant.h"

class TDataSet;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
ZENTA_ENUM_INFO(TDataSetState, "dsInactive", "dsBrowse", "dsEdit", "dsInsert");

class TField : public TObject {
    ZENTA_ABSTRACT_CLASS(TField, TObject)
public:
    TField(TDataSet* dataSet, const UnicodeString& name, int index) : dataSet_(dataSet), name_(name), index_(index) {}

    const UnicodeString& FieldName() const { return name_; }
    // The value in the current row; Null when there is none.
    Variant Value() const;
    bool IsNull() const { return Value().IsNull(); }
    UnicodeString AsString() const;
    int AsInteger() const;
    int64_t AsLargeInt() const;
    double AsFloat() const;
    // "True", "1" and non-zero numbers are true; Null is false.
    bool AsBoolean() const;
    // Writes the current row; raises EDatabaseError unless the data set is in edit or insert state.
    void SetAsString(const UnicodeString& text);

private:
    TDataSet* dataSet_;
    UnicodeString name_;
    int index_;
};

class TDataSet : public TComponent {
    ZENTA_ABSTRACT_CLASS(TDataSet, TComponent)
public:
    explicit TDataSet(TComponent* owner = nullptr) : TComponent(owner) {}
    ~TDataSet() override;

    // Raises EDatabaseError when the data cannot be fetched.
    void Open();
    void Close();
    bool Active() const { return active_; }
    bool Eof() const { return !active_ || row_ >= rows_.size(); }
    bool Bof() const { return row_ == 0; }
    void First() { row_ = 0; }
    void Next() {
        if (row_ < rows_.size()) ++row_;
    }
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const;
    // The field of that name (any letter case), null when the data set has none.
    TField* FindField(const UnicodeString& name) const;
    // As FindField, but raises EDatabaseError for a missing field.
    TField* FieldByName(const UnicodeString& name) const;

    Variant CurrentValue(int index) const;
    // 1-based number of the current row (0 when there is none); SetRecNo clamps to the rows.
    int RecNo() const { return active_ && row_ < rows_.size() ? static_cast<int>(row_) + 1 : 0; }
    void SetRecNo(int recNo);
    // The value of a field in any row (0-based), without moving the cursor; Null outside.
    Variant ValueAt(int row, int index) const;
    // Fetches the data again and keeps the current row where it still exists.
    virtual void Refresh();

    // Browsing after Open; Edit changes the current row, Insert a new row at the end, which Post
    // keeps and Cancel takes back. Both raise EDatabaseError on a closed data set (Edit also
    // without a current row).
    TDataSetState State() const { return active_ ? state_ : dsInactive; }
    void Edit();
    void Insert();
    void Post();
    void Cancel();
    void SetCurrentValue(int index, const Variant& value);

protected:
    // Fills the columns and rows; called by Open.
    virtual void InternalOpen() = 0;
    void SetResult(const std::vector<UnicodeString>& columns, std::vector<std::vector<Variant>> rows);

private:
    bool active_ = false;
    TDataSetState state_ = dsBrowse;
    std::vector<Variant> saved_;  // the row as it was before Edit
    size_t row_ = 0;
    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<std::vector<Variant>> rows_;
};

// Links data-aware controls to a data set and can be switched off, so that its controls stop
// following the data set. AutoEdit off: the controls never put the data set into editing by
// themselves.
class TDataSource : public TComponent {
    ZENTA_CLASS(TDataSource, TComponent)
public:
    explicit TDataSource(TComponent* owner = nullptr) : TComponent(owner) {}
    ~TDataSource() override;

    TDataSet* GetDataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* v);
    bool GetAutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool v) { autoEdit_ = v; }
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    // The data set's state; inactive without a data set or while switched off.
    TDataSetState State() const;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSet* dataSet_ = nullptr;
    bool autoEdit_ = true;
    bool enabled_ = true;
};
