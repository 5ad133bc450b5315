// The record object of one host record, base of every generated record wrapper.
#pragma once

#include "hostdb/AW_ARoObject.h"

namespace AW {

class CRoContainer;

class CRoRecord : public ARoObject {
public:
    // With create set and handle 0 a new host record object is made ("_CRoRecord" "NewLink").
    CRoRecord(intptr_t handle, bool create);
    ~CRoRecord() override;

    // The primary key, and the secondary key when it has fields.
    void WriteKey(BTL::COutStream& out) override;

    // The referenced record, or for a to-many reference the list; null when empty. Host-owned.
    ARoObject* _GetObject(int32_t reference);
    // Null empties the reference.
    void _SetObject(int32_t reference, ARoObject* record);
    CRoRecord* GetObject(int32_t reference);
    CRoContainer* GetList(int32_t reference);
    void SetObject(int32_t reference, ARoObject* record);
};

}  // namespace AW
