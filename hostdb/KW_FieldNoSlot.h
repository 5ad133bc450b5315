// The field number behind one generated accessor: looked up by name on the accessor's first call
// and kept for the life of the process, whatever record or table later calls use.
#pragma once

#include "hostdb/AW_ARoObject.h"

namespace KW {

class CFieldNoSlot {
public:
    explicit CFieldNoSlot(const char* fieldName) : name_(fieldName) {}

    int32_t Of(AW::ARoObject& record) {
        if (!looked_) {
            no_ = record.GetFieldNo(UnicodeString(name_));
            looked_ = true;
        }
        return no_;
    }
    bool Looked() const { return looked_; }

private:
    const char* name_;
    int32_t no_ = -1;
    bool looked_ = false;
};

// The index of an accessor of a run of numbered fields (F_INTERVAL_0 to F_INTERVAL_7).
void CheckRunIndex(int index, int count, const char* firstField);

}  // namespace KW
