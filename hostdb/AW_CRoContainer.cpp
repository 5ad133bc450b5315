#include "hostdb/AW_CRoContainer.h"

#include "addin/AW_RegisteredClass.h"
#include "addin/KW_EntryGuard.h"
#include "addin/KW_FunctionExportMap.h"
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
    handle_ = KW::LinkHandle(fn, handle, create, static_cast<ARoObject*>(this));
}

CRoContainer::~CRoContainer() = default;

UnicodeString CRoContainer::FieldsForm() {
    CRoObjectDef& def = Definition();
    UnicodeString out = def.NameForm() + u" : {Key : " + KeyText(def.GetPrimaryKeyFieldNos()) + u",Items : [";
    int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        if (i) out += u",";
        ARoObject* item = GetItem(i);
        if (!item) {
            out += u"NULL";
            continue;
        }
        CRoObjectDef* itemDef = item->GetObjectDef();
        if (!itemDef) throw Exception(u"the host gave no definition for an item of a list");
        CRoKey key;
        for (int32_t k = 0; k < itemDef->GetPrimaryKeyFieldNos().Count(); ++k)
            key.AddString(item->GetString(itemDef->GetPrimaryKeyFieldNos().Item(k)));
        out += UnicodeString(key.Text().c_str());
    }
    return out + u"]}\r\n";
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
    fn.Get()(handle_, record ? record->GetHandle() : 0);
}

}  // namespace AW
