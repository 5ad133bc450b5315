#include "platform/vcl/DB.h"

Variant TField::Value() const { return dataSet_ ? dataSet_->CurrentValue(index_) : System::Null(); }
UnicodeString TField::AsString() const { return IsNull() ? UnicodeString() : Value().AsString(); }
int TField::AsInteger() const { return IsNull() ? 0 : Value().AsInt(); }
int64_t TField::AsLargeInt() const { return IsNull() ? 0 : Value().AsInt64(); }
double TField::AsFloat() const { return IsNull() ? 0.0 : Value().AsDouble(); }

bool TField::AsBoolean() const {
    Variant v = Value();
    if (v.IsNull() || v.IsEmpty()) return false;
    if (VarIsStr(v)) {
        UnicodeString t = v.AsString().Trim();
        return t.CompareIC(u"true") == 0 || t == u"1";
    }
    if (VarIsNumeric(v) && !VarIsOrdinal(v)) return v.AsDouble() != 0;
    return v.AsBool();
}

TDataSet::~TDataSet() = default;

void TDataSet::Open() {
    if (active_) return;
    InternalOpen();
    active_ = true;
    row_ = 0;
}

void TDataSet::Close() {
    active_ = false;
    row_ = 0;
    rows_.clear();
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
    if (!active_ || row_ >= rows_.size() || index < 0 || static_cast<size_t>(index) >= rows_[row_].size())
        return System::Null();
    return rows_[row_][static_cast<size_t>(index)];
}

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
    int recNo = RecNo();
    Close();
    Open();
    SetRecNo(recNo);
}
