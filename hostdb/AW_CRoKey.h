// The key values that a finder hands to the host: up to 16 tagged values that the host reads in
// place (count and address of the first value).
#pragma once

#include <cstdint>

#include "baselib/values/Utl_cvariant.h"
#include "platform/abi/RoObjectAbi.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

namespace AW {

class CRoKey {
public:
    static constexpr int32_t kMaxValues = RO_MAX_KEY_FIELDS;

    CRoKey() = default;

    // Each stores the value in the first free slot while fewer than 16 are held; later values
    // are dropped. Each answers the key, so calls chain.
    CRoKey& AddBool(bool value);  // stored as the integer 0 or 1
    CRoKey& AddInt(int32_t value);
    CRoKey& AddInt64(int64_t value);
    CRoKey& AddCStr(const char* text);
    CRoKey& AddAString(const AnsiString& text);
    CRoKey& AddString(const UnicodeString& text);
    // A value that matches only a field that is empty (null).
    CRoKey& AddNull();

    int32_t Count() const { return count_; }
    const UTL::CVariant& Value(int32_t index) const { return values_[index]; }
    // The first value, as the host reads the key.
    const RoValueView* First() const;
    // The text form: nothing for an empty key, otherwise "[", the values each in its own
    // written form separated by ",", then "]".
    void WriteTo(BTL::COutStream& out) const;

private:
    template <typename T>
    CRoKey& Append(const T& value);

    int32_t count_ = 0;
    UTL::CVariant values_[kMaxValues];
};

}  // namespace AW
