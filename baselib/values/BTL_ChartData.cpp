/*
 * Stores the values of chart series and finds their smallest and largest value per axis, for one
 * series or a whole chart. AChartData owns its series: NewSeries supplies them and ClearSeries
 * deletes them. Both classes cache the extremes in min_ and max_, where DBL_MAX and DBL_MIN mean
 * "not yet computed", and ClearMinMaxValues returns them to that state.
 */
#include "baselib/values/BTL_ChartData.h"

#include <algorithm>

namespace UTL {
// Instantiates the whole vector template for this element type here.
template class GSimpleVector<BTL::AChartSeries*>;
}

namespace BTL {

// ---------------------------------------------------------------------------------------------
// AChartSeries

AChartSeries::AChartSeries() { ClearMinMaxValues(); }

AChartSeries::AChartSeries(const AChartSeries& other)
    : Text(other.Text), Number(other.Number), type_(other.type_), x_(other.x_), y_(other.y_), z_(other.z_) {
    // The copy starts with an empty cache and computes its extremes from the copied lists when
    // first asked.
    ClearMinMaxValues();
}

AChartSeries& AChartSeries::operator=(const AChartSeries& other) {
    if (this == &other) return *this;
    Text = other.Text;
    Number = other.Number;
    type_ = other.type_;
    x_ = other.x_;
    y_ = other.y_;
    z_ = other.z_;
    // Assignment takes the cached extremes along with the values they belong to.
    std::copy(other.min_, other.min_ + 3, min_);
    std::copy(other.max_, other.max_ + 3, max_);
    return *this;
}

void AChartSeries::ClearValues() {
    type_ = tNone;
    x_.clear();
    y_.clear();
    z_.clear();
    ClearMinMaxValues();
}

void AChartSeries::AddX(double x) {
    // The type follows the latest Add call and the lists grow separately. Keep to one Add form
    // until ClearValues, since AddXY after AddX would leave x_ longer than y_.
    type_ = tX;
    x_.push_back(x);
}

void AChartSeries::AddXY(double x, double y) {
    type_ = tXY;
    x_.push_back(x);
    y_.push_back(y);
}

void AChartSeries::AddXYZ(double x, double y, double z) {
    type_ = tXYZ;
    x_.push_back(x);
    y_.push_back(y);
    z_.push_back(z);
}

// A richer series also contains the simpler forms: one of type tXYZ answers true for tX and tXY.
// tNone matches only a series without values.
bool AChartSeries::Contains(EType type) const {
    switch (type) {
        case tX: return type_ == tX || type_ == tXY || type_ == tXYZ;
        case tXY: return type_ == tXY || type_ == tXYZ;
        case tXYZ: return type_ == tXYZ;
        default: return type == type_;
    }
}

void AChartSeries::ClearMinMaxValues() {
    std::fill(min_, min_ + 3, DBL_MAX);
    std::fill(max_, max_ + 3, DBL_MIN);
}

double AChartSeries::GetMinValue(int axis) const {
    // Checked before List is called, so that it receives only axes 0 to 2.
    if (axis < 0 || axis > 2) return DBL_MAX;
    return GetMinValue(axis, List(axis));
}

double AChartSeries::GetMaxValue(int axis) const {
    if (axis < 0 || axis > 2) return DBL_MIN;
    return GetMaxValue(axis, List(axis));
}

double AChartSeries::GetMinValue(int axis, const UTL::CDoubleVector& list) const {
    if (axis < 0 || axis > 2) return DBL_MAX;
    // The list is read only while nothing is cached. Later calls return the cached value whatever
    // list they pass, until ClearMinMaxValues runs.
    if (min_[axis] == DBL_MAX) min_[axis] = list.GetMinValue();
    return min_[axis];
}

double AChartSeries::GetMaxValue(int axis, const UTL::CDoubleVector& list) const {
    if (axis < 0 || axis > 2) return DBL_MIN;
    if (max_[axis] == DBL_MIN) max_[axis] = list.GetMaxValue();
    return max_[axis];
}

// ---------------------------------------------------------------------------------------------
// AChartData

AChartData::AChartData() { ClearMinMaxValues(); }

AChartData::AChartData(const AChartData& other) {
    // Takes over texts and numbers only; the new chart starts without series, whereas assignment
    // copies them too.
    CopyFields(other);
    ClearMinMaxValues();
}

AChartData& AChartData::operator=(const AChartData& other) {
    // Needed for more than speed: in a self-assignment ClearSeries would delete the very series
    // that are to be copied.
    if (this == &other) return *this;
    CopyFields(other);
    ClearSeries();
    AddSeries(other.series_);
    return *this;
}

AChartData::~AChartData() { ClearSeries(); }

void AChartData::CopyFields(const AChartData& other) {
    Text1 = other.Text1;
    Text2 = other.Text2;
    Number1 = other.Number1;
    Number2 = other.Number2;
    Text3 = other.Text3;
    Text4 = other.Text4;
    Text5 = other.Text5;
}

AChartSeries* AChartData::NewSeries(const AChartSeries*) { return nullptr; }
void AChartData::SaveToFile(const UnicodeString&) const {}
void AChartData::LoadFromFile(const UnicodeString&) {}

void AChartData::AddSeries(const UTL::GSimpleVector<AChartSeries*>& series) {
    ClearMinMaxValues();
    series_.reserve(series_.size() + series.size());
    for (AChartSeries* s : series) {
        // Each source series is passed to NewSeries as the model, and the chart keeps the object
        // returned, not the source's pointer.
        AChartSeries* copy = NewSeries(s);
        if (copy) series_.push_back(copy);  // a class without series of its own adds none
    }
}

// The returned series still belongs to the chart, so the caller must not delete it. It is null
// when NewSeries supplies none.
AChartSeries* AChartData::AddSeries() {
    ClearMinMaxValues();
    AChartSeries* s = NewSeries(nullptr);
    if (s) series_.push_back(s);
    return s;
}

void AChartData::ClearSeries() {
    ClearMinMaxValues();
    // Pointers obtained from AddSeries are dangling after this.
    for (AChartSeries* s : series_) delete s;
    series_.clear();
}

void AChartData::ClearMinMaxValues() {
    std::fill(min_, min_ + 3, DBL_MAX);
    std::fill(max_, max_ + 3, DBL_MIN);
}

double AChartData::GetMinValue(int axis) const {
    if (axis < 0 || axis > 2) return DBL_MAX;
    if (min_[axis] != DBL_MAX) return min_[axis];
    // DBL_MAX is a neutral start for a minimum, so an empty chart simply answers DBL_MAX.
    for (AChartSeries* s : series_) min_[axis] = std::min(min_[axis], s->GetMinValue(axis));
    return min_[axis];
}

double AChartData::GetMaxValue(int axis) const {
    if (axis < 0 || axis > 2) return DBL_MIN;
    if (max_[axis] != DBL_MIN) return max_[axis];
    // Guards the access to the first series below.
    if (series_.empty()) return max_[axis];
    // Starts from a real series because DBL_MIN is the smallest positive normal number, not the
    // lowest one. With maxima of -5 and -2 the answer is -2; starting from DBL_MIN would hide
    // both.
    double m = series_[0]->GetMaxValue(axis);
    for (AChartSeries* s : series_) m = std::max(m, s->GetMaxValue(axis));
    max_[axis] = m;
    return m;
}

}  // namespace BTL
