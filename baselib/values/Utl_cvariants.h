// The ordered array of tagged values; filled like an output stream, converted to and from the
// platform's Variant arrays.
#pragma once

#include <vector>

#include "baselib/values/Utl_cvariant.h"

namespace UTL {

// Items keep the order in which they were added, and that order is their index, from 0.
class CVariants {
public:
    explicit CVariants(unsigned capacity = 0);
    CVariants(const int* values, unsigned count);
    CVariants(const double* values, unsigned count);
    CVariants(const CVariants& other) = default;
    CVariants& operator=(const CVariants& other) = default;

    // Each overload wraps its value in a CVariant for Append, which returns the list, so calls
    // chain: list << 1 << 2.5 adds two items.
    CVariants& operator<<(bool value) { return Append(CVariant(value)); }
    CVariants& operator<<(int value) { return Append(CVariant(value)); }
    CVariants& operator<<(int64_t value) { return Append(CVariant(value)); }
    CVariants& operator<<(double value) { return Append(CVariant(value)); }
    CVariants& operator<<(const TDateTime& value) { return Append(CVariant(value)); }
    // Without the pointer overloads a string literal would go to the bool one, as pointer to bool
    // is a standard conversion and wins over one through a string class.
    CVariants& operator<<(const char* text) { return Append(CVariant(text)); }
    CVariants& operator<<(const char16_t* text) { return Append(CVariant(text)); }
    CVariants& operator<<(const CSimpleString& text) { return Append(CVariant(text)); }
    CVariants& operator<<(const AnsiString& text) { return Append(CVariant(text)); }
    CVariants& operator<<(const UnicodeString& text) { return Append(CVariant(text)); }
    CVariants& operator<<(const Variant& value) { return Append(CVariant(value)); }
    CVariants& operator<<(const CVariant& value) { return Append(CVariant(value)); }

    void AddItems(const int* values, unsigned count);
    void AddItems(const double* values, unsigned count);
    void AddItems(const Variant& values);
    void SetItems(const int* values, unsigned count);
    void SetItems(const double* values, unsigned count);
    void SetItems(const Variant& values);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // Returns a copy, so changing it leaves the list alone. No index accessor checks its range:
    // the index must lie in 0 to GetCount() - 1.
    CVariant getItem(int index) const { return items_[static_cast<size_t>(index)]; }
    void setItem(int index, const CVariant& value) { items_[static_cast<size_t>(index)] = value; }
    const CVariant& Item(int index) const { return items_[static_cast<size_t>(index)]; }
    // The reference points into the vector: it is valid only until an append makes the vector grow
    // or SetItems empties it.
    CVariant& Item(int index) { return items_[static_cast<size_t>(index)]; }

    void GetItems(Variant& target) const;
    Variant ToVariant() const;
    UnicodeString get_DebugInfo() const;
    // "[", the items' dumps separated by ",", "]".
    void WriteTo(BTL::COutStream& out) const;

private:
    // Takes a temporary, so the new item can be moved in.
    CVariants& Append(CVariant&& value) {
        items_.push_back(std::move(value));
        return *this;
    }

    std::vector<CVariant> items_;
};

}  // namespace UTL
