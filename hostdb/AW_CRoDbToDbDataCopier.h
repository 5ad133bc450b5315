// The add-in's half of the host's record copier between two host databases: each hook hands
// its step back to the host's own implementation unless a subclass overrides it.
#pragma once

#include <cstdint>

#include "platform/vcl/UnicodeString.h"

namespace AW {

class ARoObject;

class CRoDbToDbDataCopier {
public:
    CRoDbToDbDataCopier(intptr_t handle, bool create);
    virtual ~CRoDbToDbDataCopier();
    CRoDbToDbDataCopier(const CRoDbToDbDataCopier&) = delete;
    CRoDbToDbDataCopier& operator=(const CRoDbToDbDataCopier&) = delete;

    virtual int32_t DoCopyRecord(ARoObject* source, bool flag);
    // A null copied record is passed as handle 0.
    virtual int32_t DoAfterCopyRecord(ARoObject* source, ARoObject* copied);
    virtual int32_t DoCopyFields(ARoObject* source, ARoObject* target);
    virtual int32_t DoCopyReferences(ARoObject* source, ARoObject* target);
    virtual int32_t DoCopyReference(ARoObject* source, ARoObject* target, int32_t reference);
    virtual int32_t BeforeCommit();

    int32_t GetHandle() const { return handle_; }
    void ClearHandle() { handle_ = 0; }

private:
    int32_t handle_ = 0;
    UnicodeString text1_;
    UnicodeString text2_;
};

}  // namespace AW
