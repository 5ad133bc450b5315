// The record object of a host list (a to-many reference), base of every generated list wrapper.
#pragma once

#include "hostdb/AW_ARoObject.h"

namespace AW {

class CRoContainer : public ARoObject {
public:
    CRoContainer(intptr_t handle, bool create);
    ~CRoContainer() override;

    // Its own key, then the primary key of each item ("NULL" for a missing one).
    void WriteFields(BTL::COutStream& out) override;

    int32_t GetCount();
    // The record at the index (0 to GetCount() - 1), host-owned, or null.
    ARoObject* GetItem(int32_t index);
    void AddItem(ARoObject* record);
};

}  // namespace AW
