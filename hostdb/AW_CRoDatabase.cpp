/*
 * Pairs an add-in object with a host database through a 32-bit handle and forwards most of its
 * work to host functions looked up by name. Calls run in two directions: the host comes in through
 * the entry functions, which a static object puts in the export map during static initialization,
 * and add-in code goes out through the members, which pass handle_ along. Each member keeps its
 * host function in a function-local static, so one lookup slot serves all databases. The handle
 * has to be set by the constructor before any member is used.
 */
#include "hostdb/AW_CRoDatabase.h"

#include "addin/AW_RegisteredClass.h"
#include "addin/KW_EntryGuard.h"
#include "addin/KW_FunctionExportMap.h"
#include "hostdb/AW_ARoObject.h"
#include "hostdb/AW_CRoFieldNos.h"
#include "hostdb/AW_CRoKey.h"
#include "hostdb/KW_RoLink.h"

namespace AW {
namespace {

constexpr const char* kHost = "_CRoDatabase";

// With create false the object adopts the host's handle as it stands, so even handle 0 makes no
// new host object. Factory passes true and does make one for 0.
void* NewObjectEntry(intptr_t handle) {
    return KW::Guard("CRoDatabase.NewObject", static_cast<void*>(nullptr),
                     [&]() -> void* { return new CRoDatabase(handle, false); });
}

void DelObjectEntry(void* object) {
    KW::GuardVoid("CRoDatabase.DelObject", [&] {
        if (!object) return;
        auto* db = static_cast<CRoDatabase*>(object);
        // This deletion comes from the host, so the handle is zeroed first. ReleaseLink in the
        // destructor then returns at once instead of calling DelLink back into the host.
        db->ClearHandle();
        delete db;
    });
}

int32_t GetVersionEntry(intptr_t) { return CRoDatabase::kVersion; }

int32_t GetAddInDBDefNoEntry(intptr_t) { return CRoDatabase::kDefinitionNo; }

int32_t NewRoObjectEntry(void* object, intptr_t cls) {
    return KW::Guard("CRoDatabase.NewRoObject", int32_t(0), [&]() -> int32_t {
        if (!object) throw Exception(u"the host asked for a record object without a database");
        // The call is virtual: a derived database such as ZVRO::AwCDatabase picks the class from
        // its table, while the plain one yields null. The host gets the new object's handle, not
        // its address, and 0 stands for no object.
        ARoObject* o = static_cast<CRoDatabase*>(object)->NewRoObject(static_cast<int32_t>(cls));
        return o ? o->GetHandle() : 0;
    });
}

void* Factory(intptr_t handle) { return new CRoDatabase(handle, true); }

struct Entries {
    Entries() {
        KW::AddEntry(&NewObjectEntry, "CRoDatabase", "NewObject");
        KW::AddEntry(&DelObjectEntry, "CRoDatabase", "DelObject");
        KW::AddEntry(&GetVersionEntry, "CRoDatabase", "GetVersion");
        KW::AddEntry(&GetAddInDBDefNoEntry, "CRoDatabase", "GetAddInDBDefNo");
        KW::AddEntry(&NewRoObjectEntry, "CRoDatabase", "NewRoObject");
        CRegisteredClass::Register("AW::CRoDatabase", &Factory);
    }
} gEntries;

template <typename Fn>
using Slot = KW::CHostFunction<Fn>;
using FVoid = void (*)(intptr_t);
using FClass = void (*)(intptr_t, intptr_t);

}  // namespace

CRoDatabase::CRoDatabase(intptr_t handle, bool create) {
    static Slot<KW::FNewLink> fn(kHost, "NewLink");
    // The host is given this as a CRoDatabase pointer, and the entries cast the void pointer back
    // to that same type, so both sides must keep to it.
    handle_ = KW::LinkHandle(fn, handle, create, this);
}

CRoDatabase::~CRoDatabase() {
    static Slot<KW::FDelLink> fn(kHost, "DelLink");
    // An adopted handle is dropped just like a created one, unless ClearHandle ran before.
    KW::ReleaseLink(fn, handle_, "_CRoDatabase.DelLink");
}

ARoObject* CRoDatabase::NewRoObject(int32_t) { return nullptr; }

// No transaction state is kept here, so pairing this with Commit or Rollback is up to the caller.
void CRoDatabase::StartTransaction() {
    static Slot<FVoid> fn(kHost, "StartTransaction");
    fn.Get()(handle_);
}

void CRoDatabase::Commit() {
    static Slot<FVoid> fn(kHost, "Commit");
    fn.Get()(handle_);
}

void CRoDatabase::Rollback() {
    static Slot<FVoid> fn(kHost, "Rollback");
    fn.Get()(handle_);
}

void CRoDatabase::ClearCaches() {
    static Slot<FVoid> fn(kHost, "ClearCaches");
    if (FVoid f = fn.TryGet()) f(handle_);
}

UnicodeString CRoDatabase::GenFacilityNo(int64_t customerId) {
    static Slot<void (*)(UnicodeString*, intptr_t, int64_t)> fn(kHost, "GenFacilityNo");
    UnicodeString out;
    // The host writes its answer through the first argument, ahead of the handle, so out must
    // already be a constructed string.
    fn.Get()(&out, handle_, customerId);
    return out;
}

UnicodeString CRoDatabase::GenFacilityPartNo(int64_t facilityId, int32_t partKind) {
    static Slot<void (*)(UnicodeString*, intptr_t, int64_t, intptr_t)> fn(kHost, "GenFacilityPartNo");
    UnicodeString out;
    fn.Get()(&out, handle_, facilityId, partKind);
    return out;
}

ARoObject* CRoDatabase::CreateRecord(int32_t cls) {
    static Slot<void* (*)(intptr_t, intptr_t)> fn(kHost, "CreateRecord");
    return static_cast<ARoObject*>(fn.Get()(handle_, cls));
}

ARoObject* CRoDatabase::GetRecord(int32_t cls, const CRoKey& key) {
    static Slot<void* (*)(intptr_t, intptr_t, intptr_t, const void*)> fn(kHost, "GetRecord");
    // First gives the address of slot 0 even for an empty key, so the count alone tells the host
    // how many values to read.
    return static_cast<ARoObject*>(fn.Get()(handle_, cls, key.Count(), key.First()));
}

ARoObject* CRoDatabase::LoadRecord(int32_t cls, const CRoKey& key, const CRoFieldNos& fields) {
    // The host gets one count for both arrays. With 2 values and 1 field it would look for a
    // second field number past the list, so such a call ends here. Two empty lists pass the check
    // and reach the host with count 0 and a null field array.
    if (key.Count() != fields.Count()) return nullptr;
    static Slot<void* (*)(intptr_t, intptr_t, intptr_t, const void*, const int32_t*)> fn(kHost, "LoadRecord");
    return static_cast<ARoObject*>(fn.Get()(handle_, cls, key.Count(), key.First(), fields.Front()));
}

bool CRoDatabase::ExecSQL(const UnicodeString& sql, bool flag) {
    static Slot<int32_t (*)(intptr_t, const UnicodeString*, intptr_t)> fn(kHost, "ExecSQL");
    return fn.Get()(handle_, &sql, flag ? 1 : 0) != 0;
}

int32_t CRoDatabase::GetRecordCount(int32_t cls, int32_t mode) {
    static Slot<int32_t (*)(intptr_t, intptr_t, intptr_t)> fn(kHost, "GetRecordCount");
    return fn.Get()(handle_, cls, mode);
}

void CRoDatabase::InvalidateDS(int32_t cls) {
    static Slot<FClass> fn(kHost, "InvalidateDS");
    fn.Get()(handle_, cls);
}

void CRoDatabase::InvalidateLookupDS(int32_t cls) {
    static Slot<FClass> fn(kHost, "InvalidateLookupDS");
    fn.Get()(handle_, cls);
}

void CRoDatabase::Refresh(int32_t cls) {
    static Slot<FClass> fn(kHost, "Refresh");
    fn.Get()(handle_, cls);
}

bool CRoDatabase::HasPrivilege(int32_t cls, int32_t kind) {
    static Slot<int32_t (*)(intptr_t, intptr_t, intptr_t)> fn(kHost, "HasPrivilege");
    return fn.Get()(handle_, cls, kind) != 0;
}

}  // namespace AW
