/*
 * Collects key values in a fixed array of tagged values and exposes that array to the host without
 * converting it. The Add methods all go through Append, and First and Count together describe the
 * result to the host. This works only while the add-in's value type and the host's view of it
 * share one memory layout, which the compile-time checks enforce.
 */
#include "hostdb/AW_CRoKey.h"

#include <type_traits>

#include "baselib/values/BTL_IOStream.h"

namespace AW {

// The host reads the tagged values in place: data, then the strategy whose kind follows its
// table of operations.
static_assert(std::is_standard_layout_v<UTL::CVariant>);
// The host steps through the array by the size of its own view, so a different size would misplace
// every value after the first.
static_assert(sizeof(UTL::CVariant) == sizeof(RoValueView));
static_assert(sizeof(UTL::UVariantData) == sizeof(RoValueView::data));
static_assert(offsetof(UTL::UVariantData, Str.Length) == offsetof(decltype(RoValueView::data), s.length));
// Compares the numbers behind two separate enums, because the host reads the kind as stored, with
// no translation.
constexpr bool SameKind(UTL::EVariantDataType a, RoValueKind b) { return static_cast<int>(a) == static_cast<int>(b); }
static_assert(SameKind(UTL::vdtInt, RO_VALUE_INT) && SameKind(UTL::vdtInt64, RO_VALUE_INT64) &&
              SameKind(UTL::vdtAString, RO_VALUE_ASTRING) && SameKind(UTL::vdtWString, RO_VALUE_WSTRING) &&
              SameKind(UTL::vdtVariants, RO_VALUE_ARRAY));

// Points into the key itself, so it is valid only as long as the key lives.
const RoValueView* CRoKey::First() const { return reinterpret_cast<const RoValueView*>(&values_[0]); }

template <typename T>
CRoKey& CRoKey::Append(const T& value) {
    // A 17th value leaves the count at 16 without an error, so LoadRecord with 17 field numbers
    // then sees 16 against 17 and answers null.
    if (count_ < kMaxValues) values_[count_++] = value;
    return *this;
}

// The conditional yields an int, so the value is stored under the integer kind.
CRoKey& CRoKey::AddBool(bool value) { return Append(value ? 1 : 0); }
CRoKey& CRoKey::AddInt(int32_t value) { return Append(static_cast<int>(value)); }
CRoKey& CRoKey::AddInt64(int64_t value) { return Append(value); }
CRoKey& CRoKey::AddCStr(const char* text) { return Append(text); }
CRoKey& CRoKey::AddAString(const AnsiString& text) { return Append(text); }
CRoKey& CRoKey::AddString(const UnicodeString& text) { return Append(text); }
CRoKey& CRoKey::AddNull() { return Append(UTL::CVariant()); }

void CRoKey::WriteTo(BTL::COutStream& out) const {
    if (count_ == 0) return;
    out << "[";
    for (int32_t i = 0; i < count_; ++i) {
        // The comma goes before each value but the first, so two values written as 5 and 7 give
        // [5,7].
        if (i) out << ",";
        values_[i].WriteTo(out);
    }
    out << "]";
}

}  // namespace AW
