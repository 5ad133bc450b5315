/*
 * Wraps a host list as a record object: counting, reading and adding go to the host by link
 * handle, and the text form lists the keys of the items. Wrappers come about in two ways, around
 * an existing host list through NewObjectEntry or with create set through the registered Factory.
 * Release is left to the base destructor.
 */
#include "hostdb/AW_CRoContainer.h"

#include "addin/AW_RegisteredClass.h"
#include "addin/KW_EntryGuard.h"
#include "addin/KW_FunctionExportMap.h"
#include "baselib/values/BTL_IOStream.h"
#include "hostdb/AW_CRoKey.h"
#include "hostdb/AW_CRoObjectDef.h"
#include "hostdb/KW_RoLink.h"

namespace AW {
namespace {

constexpr const char* kHost = "_CRoContainer";

void* NewObjectEntry(intptr_t handle) {
    return KW::Guard("CRoContainer.NewObject", static_cast<void*>(nullptr),
                     [&]() -> void* { return static_cast<ARoObject*>(new CRoContainer(handle, false)); });
}

void* Factory(intptr_t handle) { return static_cast<ARoObject*>(new CRoContainer(handle, true)); }

struct Entries {
    Entries() {
        KW::AddEntry(&NewObjectEntry, "CRoContainer", "NewObject");
        CRegisteredClass::Register("AW::CRoContainer", &Factory);
    }
} gEntries;

}  // namespace

CRoContainer::CRoContainer(intptr_t handle, bool create) {
    static KW::CHostFunction<KW::FNewLink> fn(kHost, "NewLink");
    // The object is registered under its ARoObject address, the type to which GetItem casts the
    // pointers it gets back.
    handle_ = KW::LinkHandle(fn, handle, create, static_cast<ARoObject*>(this));
}

CRoContainer::~CRoContainer() = default;

void CRoContainer::WriteFields(BTL::COutStream& out) {
    CRoObjectDef& def = Definition();
    def.WriteName(out);
    out << " : {Key : ";
    KeyOf(def.GetPrimaryKeyFieldNos()).WriteTo(out);
    out << ",Items : [";
    // The count is read once, and a null item still takes its place, as in [k1,NULL,k3].
    int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        if (i) out << ",";
        ARoObject* item = GetItem(i);
        if (!item) {
            out << "NULL";
            continue;
        }
        // Definition() is protected and cannot be called through an ARoObject pointer, hence the
        // separate null check.
        CRoObjectDef* itemDef = item->GetObjectDef();
        if (!itemDef) throw Exception(u"the host gave no definition for an item of a list");
        item->KeyOf(itemDef->GetPrimaryKeyFieldNos()).WriteTo(out);
    }
    out << "]}" << "\r\n";
}

int32_t CRoContainer::GetCount() {
    static KW::CHostFunction<int32_t (*)(intptr_t)> fn(kHost, "GetCount");
    return fn.Get()(handle_);
}

ARoObject* CRoContainer::GetItem(int32_t index) {
    static KW::CHostFunction<void* (*)(intptr_t, intptr_t)> fn(kHost, "GetItem");
    return static_cast<ARoObject*>(fn.Get()(handle_, index));
}

void CRoContainer::AddItem(ARoObject* record) {
    static KW::CHostFunction<void (*)(intptr_t, intptr_t)> fn(kHost, "AddItem");
    // A null record is still passed on, as handle 0.
    fn.Get()(handle_, record ? record->GetHandle() : 0);
}

}  // namespace AW
