/*
 * Keeps a fetched result in memory and moves a cursor, row_, over it. Open has the subclass
 * deliver columns and rows through SetResult; the fields hold no values but read and write the
 * cursor's row through the data set. Edits go straight into that row, so Edit first saves a copy
 * for Cancel to restore, while Post merely drops the copy. A data source passes on the data set's
 * state and is told when the data set is freed.
 */
#include "platform/vcl/DB.h"

Variant TField::Value() const { return dataSet_ ? dataSet_->CurrentValue(index_) : System::Null(); }
UnicodeString TField::AsString() const { return IsNull() ? UnicodeString() : Value().AsString(); }
int TField::AsInteger() const { return IsNull() ? 0 : Value().AsInt(); }
int64_t TField::AsLargeInt() const { return IsNull() ? 0 : Value().AsInt64(); }
double TField::AsFloat() const { return IsNull() ? 0.0 : Value().AsDouble(); }

bool TField::AsBoolean() const {
    Variant v = Value();
    if (v.IsNull() || v.IsEmpty()) return false;
    // Of the texts only "true" in any case and "1" count as true, after trimming; "yes" or "2" is
    // false.
    if (VarIsStr(v)) {
        UnicodeString t = v.AsString().Trim();
        return t.CompareIC(u"true") == 0 || t == u"1";
    }
    // A fractional number is compared as a double, so 0.5 is true.
    if (VarIsNumeric(v) && !VarIsOrdinal(v)) return v.AsDouble() != 0;
    return v.AsBool();
}

void TField::SetAsString(const UnicodeString& text) {
    if (!dataSet_) throw EDatabaseError(u"Field '" + name_ + u"' has no data set");
    dataSet_->SetCurrentValue(index_, Variant(text));
}

TDataSet::~TDataSet() = default;

void TDataSet::Open() {
    if (active_) return;
    // Runs before active_ is set, so a fetch that throws leaves the data set closed.
    InternalOpen();
    active_ = true;
    state_ = dsBrowse;
    row_ = 0;
}

void TDataSet::Close() {
    active_ = false;
    state_ = dsBrowse;
    saved_.clear();
    row_ = 0;
    rows_.clear();
    // This destroys the field objects: a TField pointer obtained earlier is invalid after Close,
    // and so after Refresh too.
    fields_.clear();
}

TField* TDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount()) throw EListError(u"List index out of bounds");
    return fields_[static_cast<size_t>(index)].get();
}

TField* TDataSet::FindField(const UnicodeString& name) const {
    for (const auto& f : fields_)
        if (f->FieldName().CompareIC(name) == 0) return f.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const UnicodeString& name) const {
    TField* f = FindField(name);
    if (!f) throw EDatabaseError(GetName() + u": Field '" + name + u"' not found");
    return f;
}

Variant TDataSet::CurrentValue(int index) const {
    // A row may hold fewer values than there are columns; the absent ones read as Null.
    if (!active_ || row_ >= rows_.size() || index < 0 || static_cast<size_t>(index) >= rows_[row_].size())
        return System::Null();
    return rows_[row_][static_cast<size_t>(index)];
}

// A field's index is its column's position, so the values in each row must come in the order of
// the columns.
void TDataSet::SetResult(const std::vector<UnicodeString>& columns, std::vector<std::vector<Variant>> rows) {
    fields_.clear();
    for (size_t i = 0; i < columns.size(); ++i)
        fields_.push_back(std::make_unique<TField>(this, columns[i], static_cast<int>(i)));
    rows_ = std::move(rows);
}

void TDataSet::SetRecNo(int recNo) {
    if (rows_.empty()) {
        row_ = 0;
        return;
    }
    // With three rows, 0 goes to the first and 9 to the third.
    if (recNo < 1) recNo = 1;
    if (static_cast<size_t>(recNo) > rows_.size()) recNo = static_cast<int>(rows_.size());
    row_ = static_cast<size_t>(recNo - 1);
}

Variant TDataSet::ValueAt(int row, int index) const {
    if (!active_ || row < 0 || static_cast<size_t>(row) >= rows_.size() || index < 0 ||
        static_cast<size_t>(index) >= rows_[static_cast<size_t>(row)].size())
        return System::Null();
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(index)];
}

void TDataSet::Refresh() {
    if (!active_) return;
    // Taken before Close, which resets the cursor. If the cursor stood on row 5 and three rows
    // come back, it ends on row 3; past the end RecNo is 0, which leads to the first row. An edit
    // in progress is lost with the old rows.
    int recNo = RecNo();
    Close();
    Open();
    SetRecNo(recNo);
}

void TDataSet::Edit() {
    if (!active_) throw EDatabaseError(GetName() + u": Cannot perform this operation on a closed dataset");
    if (state_ != dsBrowse) return;
    if (row_ >= rows_.size()) throw EDatabaseError(GetName() + u": Cannot edit without a current record");
    saved_ = rows_[row_];
    state_ = dsEdit;
}

void TDataSet::Insert() {
    if (!active_) throw EDatabaseError(GetName() + u": Cannot perform this operation on a closed dataset");
    // Changes still pending on another row are kept, not cancelled.
    if (state_ != dsBrowse) Post();
    rows_.emplace_back(fields_.size(), System::Null());
    row_ = rows_.size() - 1;
    state_ = dsInsert;
}

void TDataSet::Post() {
    if (state_ == dsEdit || state_ == dsInsert) state_ = dsBrowse;
    saved_.clear();
}

void TDataSet::Cancel() {
    if (state_ == dsEdit) {
        rows_[row_] = saved_;
    } else if (state_ == dsInsert) {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row_));
        // Erasing the last row leaves the cursor one past the end, so it steps back to the new
        // last row, not to where it stood before Insert. When no row remains it stays 0.
        if (row_ > 0 && row_ >= rows_.size()) row_ = rows_.size() - 1;
    }
    state_ = dsBrowse;
    saved_.clear();
}

void TDataSet::SetCurrentValue(int index, const Variant& value) {
    // Asks State(), not state_, so that a closed data set is refused as well.
    if (State() != dsEdit && State() != dsInsert)
        throw EDatabaseError(GetName() + u": Dataset not in edit or insert mode");
    if (index < 0 || static_cast<size_t>(index) >= fields_.size()) throw EListError(u"List index out of bounds");
    std::vector<Variant>& row = rows_[row_];
    if (row.size() < fields_.size()) row.resize(fields_.size(), System::Null());
    row[static_cast<size_t>(index)] = value;
}

TDataSource::~TDataSource() { SetDataSet(nullptr); }

void TDataSource::SetDataSet(TDataSet* v) {
    if (v == dataSet_) return;
    if (dataSet_) dataSet_->RemoveFreeNotification(this);
    dataSet_ = v;
    if (dataSet_) dataSet_->FreeNotification(this);
}

TDataSetState TDataSource::State() const { return dataSet_ && enabled_ ? dataSet_->State() : dsInactive; }

// The data set is being freed, so the pointer is just dropped, without going through SetDataSet.
void TDataSource::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == dataSet_) dataSet_ = nullptr;
}

namespace {
const bool kProps = (Published<TDataSource>()
                         .Prop("DataSet", &TDataSource::GetDataSet, &TDataSource::SetDataSet)
                         .Prop("AutoEdit", &TDataSource::GetAutoEdit, &TDataSource::SetAutoEdit)
                         .Prop("Enabled", &TDataSource::GetEnabled, &TDataSource::SetEnabled),
                     true);
}  // namespace
