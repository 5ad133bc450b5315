// A list of field numbers: the fields a finder's key values are compared with, in key order, and
// the key fields of an object definition. The host reads the numbers in place.
#pragma once

#include <cstdint>

#include "baselib/values/Utl_GSimpleVector.h"

namespace AW {

class CRoFieldNos {
public:
    CRoFieldNos() { nos_.reserve(16); }
    // A null array leaves the list empty.
    CRoFieldNos(const int32_t* numbers, int32_t count) {
        if (!numbers || count <= 0) return;
        nos_.reserve(count);
        for (int32_t i = 0; i < count; ++i) nos_.push_back(numbers[i]);
    }

    CRoFieldNos& Add(int32_t fieldNo) {
        nos_.push_back(fieldNo);
        return *this;
    }
    // -1 for a position outside the list.
    int32_t Item(int32_t position) const {
        return position < 0 || position >= Count() ? -1 : nos_[static_cast<unsigned>(position)];
    }
    int32_t Count() const { return static_cast<int32_t>(nos_.size()); }
    // The first number, as the host reads the list.
    const int32_t* Front() const { return Count() == 0 ? nullptr : &nos_.front(); }

private:
    UTL::GSimpleVector<int> nos_;
};

}  // namespace AW
