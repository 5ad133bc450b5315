/*
 * Moves whole arrays of ints, doubles or Variants into the item vector and back out as a Variant
 * array, a debug text or a stream dump. The AddItems overloads append at the end; the array
 * constructors and SetItems both go through them, SetItems after emptying the vector. ToVariant is
 * GetItems on a fresh Variant.
 */
#include "baselib/values/Utl_cvariants.h"

#include <string>

#include "baselib/values/BTL_IOStream.h"

namespace UTL {

CVariants::CVariants(unsigned capacity) { items_.reserve(capacity); }

CVariants::CVariants(const int* values, unsigned count) { AddItems(values, count); }

CVariants::CVariants(const double* values, unsigned count) { AddItems(values, count); }

void CVariants::AddItems(const int* values, unsigned count) {
    items_.reserve(items_.size() + count);
    for (unsigned i = 0; i < count; ++i) items_.emplace_back(values[i]);
}

void CVariants::AddItems(const double* values, unsigned count) {
    items_.reserve(items_.size() + count);
    for (unsigned i = 0; i < count; ++i) items_.emplace_back(values[i]);
}

// The elements of the first dimension of a Variant array (the other dimensions at their low
// bounds), or the Variant itself.
void CVariants::AddItems(const Variant& values) {
    if (!VarIsArray(values)) {
        items_.emplace_back(values);
        return;
    }
    int dims = VarArrayDimCount(values);
    // Both bounds are inclusive and read from the array: 1 to 3 gives three items, and a high
    // bound below the low one gives none.
    int low = VarArrayLowBound(values, 1), high = VarArrayHighBound(values, 1);
    for (int i = low; i <= high; ++i) {
        // An array of three or more dimensions throws at its first element, before anything is
        // appended.
        if (dims == 1)
            items_.emplace_back(values.GetElement(i));
        else if (dims == 2)
            items_.emplace_back(values.GetElement(i, VarArrayLowBound(values, 2)));
        else
            throw EVariantError(u"Unsupported Variant Type.");
    }
}

void CVariants::SetItems(const int* values, unsigned count) {
    items_.clear();
    AddItems(values, count);
}

void CVariants::SetItems(const double* values, unsigned count) {
    items_.clear();
    AddItems(values, count);
}

void CVariants::SetItems(const Variant& values) {
    // The old items go first, so if AddItems throws on an unsupported array the list is left
    // empty.
    items_.clear();
    AddItems(values);
}

void CVariants::GetItems(Variant& target) const {
    Variant array = VarArrayCreate({{0, GetCount() - 1}}, System::varVariant);
    for (int i = 0; i < GetCount(); ++i) array.PutElement(items_[static_cast<size_t>(i)].ToVariant(), i);
    // The target is replaced only when the array is complete; an exception in the loop leaves it
    // as it was.
    target = std::move(array);
}

Variant CVariants::ToVariant() const {
    Variant v;
    GetItems(v);
    return v;
}

UnicodeString CVariants::get_DebugInfo() const {
    UnicodeString s = u"[" + UnicodeString(std::to_string(items_.size()).c_str()) + u"]";
    for (const CVariant& item : items_) s += u"; " + item.ToStringDef(u"?");
    return s;
}

void CVariants::WriteTo(BTL::COutStream& out) const {
    out << '[';
    for (size_t i = 0; i < items_.size(); ++i) {
        // A comma stands before each item but the first, so an empty list gives "[]".
        if (i > 0) out << ',';
        items_[i].WriteTo(out);
    }
    out << ']';
}

}  // namespace UTL
