/*
 * Gives a host record its add-in object and reaches its references through the host by number. The
 * object passes its own address to the host when it links, and the reference getters receive such
 * addresses back as void pointers. For that round trip to work, every address that crosses over
 * has to be that of the ARoObject part. References are read from the host each time and not kept
 * here.
 */
#include "hostdb/AW_CRoRecord.h"

#include "addin/AW_RegisteredClass.h"
#include "addin/KW_EntryGuard.h"
#include "addin/KW_FunctionExportMap.h"
#include "baselib/values/BTL_IOStream.h"
#include "hostdb/AW_CRoContainer.h"
#include "hostdb/AW_CRoKey.h"
#include "hostdb/AW_CRoObjectDef.h"
#include "hostdb/KW_RoLink.h"

namespace AW {
namespace {

constexpr const char* kHost = "_CRoRecord";

void* NewObjectEntry(intptr_t handle) {
    // The cast to ARoObject comes before the conversion to void, because the pointer is later cast
    // back from void to ARoObject, not to CRoRecord.
    return KW::Guard("CRoRecord.NewObject", static_cast<void*>(nullptr),
                     [&]() -> void* { return static_cast<ARoObject*>(new CRoRecord(handle, false)); });
}

void* Factory(intptr_t handle) { return static_cast<ARoObject*>(new CRoRecord(handle, true)); }

struct Entries {
    Entries() {
        KW::AddEntry(&NewObjectEntry, "CRoRecord", "NewObject");
        CRegisteredClass::Register("AW::CRoRecord", &Factory);
    }
} gEntries;

}  // namespace

CRoRecord::CRoRecord(intptr_t handle, bool create) {
    static KW::CHostFunction<KW::FNewLink> fn(kHost, "NewLink");
    handle_ = KW::LinkHandle(fn, handle, create, static_cast<ARoObject*>(this));
}

CRoRecord::~CRoRecord() = default;

void CRoRecord::WriteKey(BTL::COutStream& out) {
    CRoObjectDef& def = Definition();
    def.WriteName(out);
    out << " : {PK : ";
    // The primary key part is written even when the key is empty, as an empty key writes nothing.
    // For a table named Orders with key values 5 and 7 the text is "Orders : {PK : [5], SK :
    // [7]}", and without a secondary key "Orders : {PK : [5]}".
    KeyOf(def.GetPrimaryKeyFieldNos()).WriteTo(out);
    CRoKey secondary = KeyOf(def.GetSecondaryKeyFieldNos());
    if (secondary.Count() > 0) {
        out << ", SK : ";
        secondary.WriteTo(out);
    }
    out << "}";
}

ARoObject* CRoRecord::_GetObject(int32_t reference) {
    static KW::CHostFunction<void* (*)(intptr_t, intptr_t)> fn(kHost, "_GetObject");
    return static_cast<ARoObject*>(fn.Get()(handle_, reference));
}

void CRoRecord::_SetObject(int32_t reference, ARoObject* record) {
    static KW::CHostFunction<void (*)(intptr_t, intptr_t, intptr_t)> fn(kHost, "_SetObject");
    // The record goes over as its handle, though _GetObject gets an address back; 0 empties the
    // reference.
    fn.Get()(handle_, reference, record ? record->GetHandle() : 0);
}

// The cast is unchecked, so the caller must know that the number names a to-one reference; a list
// is to be read with GetList.
CRoRecord* CRoRecord::GetObject(int32_t reference) { return static_cast<CRoRecord*>(_GetObject(reference)); }

// Uses the same host call as GetObject and differs only in the cast, which needs the full
// definition of CRoContainer.
CRoContainer* CRoRecord::GetList(int32_t reference) { return static_cast<CRoContainer*>(_GetObject(reference)); }

void CRoRecord::SetObject(int32_t reference, ARoObject* record) { _SetObject(reference, record); }

}  // namespace AW
