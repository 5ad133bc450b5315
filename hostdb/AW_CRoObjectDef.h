// The add-in's copy of the host's definition of one table: name, kind, fields, key fields and
// references, filled once from the record the host fills through "_CRoObjectDef" "Init".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hostdb/AW_CRoFieldNos.h"
#include "platform/abi/RoObjectAbi.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {
class COutStream;
}

namespace AW {

// One field's definition as the host fills it, with the add-in's presets.
struct CRoFieldDef : RoFieldDef {
    CRoFieldDef();
};

class CRoObjectDef {
public:
    CRoObjectDef(intptr_t handle, bool create);
    ~CRoObjectDef();
    CRoObjectDef(const CRoObjectDef&) = delete;
    CRoObjectDef& operator=(const CRoObjectDef&) = delete;

    int32_t GetHandle() const { return handle_; }
    void ClearHandle() { handle_ = 0; }

    // The field's number as the host answers it.
    int32_t GetFieldNo(const UnicodeString& name);
    // Definition of field index (0 to field count - 1), asked from the host only while unfilled.
    const CRoFieldDef* GetFieldDef(int32_t index);
    // Writes the name, followed by ".S" for a set and ".L" for a list.
    void WriteName(BTL::COutStream& out) const;

    const UnicodeString& GetName() const { return name_; }
    int32_t GetKind() const { return kind_; }
    int32_t GetFieldCount() const { return fieldCount_; }
    const CRoFieldNos& GetPrimaryKeyFieldNos() const { return primaryKey_; }
    const CRoFieldNos& GetSecondaryKeyFieldNos() const { return secondaryKey_; }
    int32_t GetReferenceCount() const { return referenceCount_; }
    // -1 for a slot at or beyond the reference count.
    int32_t GetFirstReferenceNo(int32_t slot) const;
    int32_t GetSecondReferenceNo(int32_t slot) const;
    int32_t GetCountM() const { return countM_; }
    int32_t GetCountK() const { return countK_; }
    const UnicodeString& GetText5() const { return text5_; }

private:
    int32_t handle_ = 0;
    int32_t numberA_ = 0;
    bool flagB_ = false;
    int32_t numberC_ = 0;
    int32_t numberD_ = 0;
    int32_t kind_ = 0;
    bool flagE_ = false;
    bool flagF_ = false;
    UnicodeString text1_, name_, text2_, text3_, text4_, text6_;
    int32_t fieldCount_ = 0;
    std::unique_ptr<CRoFieldDef[]> fieldDefs_;
    int32_t indexCount_ = 0;
    CRoFieldNos primaryKey_;
    CRoFieldNos secondaryKey_;
    UnicodeString text5_;
    int32_t referenceCount_ = 0;
    std::vector<int32_t> firstReferenceNos_;
    std::vector<int32_t> secondReferenceNos_;
    int32_t countM_ = 0;
    std::vector<int32_t> listM_;
    int32_t countK_ = 0;
    std::vector<int32_t> listK_;
};

}  // namespace AW
