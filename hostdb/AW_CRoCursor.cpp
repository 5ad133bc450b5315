/*
 * Steps through the records of one class in a host database by forwarding each call with the
 * cursor's link handle. The position and the open state are held by the host, and no member here
 * tracks them, so the order of calls is up to the caller: Open1, then getCurRecord and Next until
 * isEof, then Close.
 */
#include "hostdb/AW_CRoCursor.h"

#include "addin/AW_RegisteredClass.h"
#include "addin/KW_EntryGuard.h"
#include "addin/KW_FunctionExportMap.h"
#include "hostdb/AW_ARoObject.h"
#include "hostdb/AW_CRoDatabase.h"
#include "hostdb/KW_RoLink.h"

namespace AW {
namespace {

constexpr const char* kHost = "_CRoCursor";

void* NewObjectEntry(intptr_t handle) {
    return KW::Guard("CRoCursor.NewObject", static_cast<void*>(nullptr),
                     [&]() -> void* { return new CRoCursor(handle, false); });
}

void DelObjectEntry(void* object) {
    KW::GuardVoid("CRoCursor.DelObject", [&] {
        if (!object) return;
        auto* c = static_cast<CRoCursor*>(object);
        // With the handle cleared, the destructor does not answer the host's own release with a
        // DelLink. The cursor has no ARoObject base, so it needs this entry of its own.
        c->ClearHandle();
        delete c;
    });
}

void* Factory(intptr_t handle) { return new CRoCursor(handle, true); }

struct Entries {
    Entries() {
        KW::AddEntry(&NewObjectEntry, "CRoCursor", "NewObject");
        KW::AddEntry(&DelObjectEntry, "CRoCursor", "DelObject");
        CRegisteredClass::Register("AW::CRoCursor", &Factory);
    }
} gEntries;

// Gives both constructors the same function slot.
KW::CHostFunction<KW::FNewLink>& NewLink() {
    static KW::CHostFunction<KW::FNewLink> fn(kHost, "NewLink");
    return fn;
}

}  // namespace

CRoCursor::CRoCursor(CRoDatabase& db, int32_t cls) {
    // The link has to exist before Init, which needs the new handle. The database is passed by its
    // handle as well, not by its address.
    handle_ = KW::LinkHandle(NewLink(), 0, true, this);
    static KW::CHostFunction<void (*)(intptr_t, intptr_t, intptr_t)> fn(kHost, "Init");
    fn.Get()(handle_, db.GetHandle(), cls);
}

CRoCursor::CRoCursor(intptr_t handle, bool create) { handle_ = KW::LinkHandle(NewLink(), handle, create, this); }

// Gives up the link without calling Close.
CRoCursor::~CRoCursor() {
    static KW::CHostFunction<KW::FDelLink> fn(kHost, "DelLink");
    KW::ReleaseLink(fn, handle_, "_CRoCursor.DelLink");
}

void CRoCursor::Open1(int32_t number, bool flag) {
    static KW::CHostFunction<void (*)(intptr_t, intptr_t, intptr_t)> fn(kHost, "Open1");
    fn.Get()(handle_, number, flag ? 1 : 0);
}

void CRoCursor::Close() {
    static KW::CHostFunction<void (*)(intptr_t)> fn(kHost, "Close");
    fn.Get()(handle_);
}

// Returns nothing, so the caller has to ask isEof after each step.
void CRoCursor::Next() {
    static KW::CHostFunction<void (*)(intptr_t)> fn(kHost, "Next");
    fn.Get()(handle_);
}

int32_t CRoCursor::CountRecords() {
    static KW::CHostFunction<int32_t (*)(intptr_t)> fn(kHost, "CountRecords");
    return fn.Get()(handle_);
}

CRoDatabase* CRoCursor::getDatabase() {
    static KW::CHostFunction<void* (*)(intptr_t)> fn(kHost, "getDatabase");
    return static_cast<CRoDatabase*>(fn.Get()(handle_));
}

bool CRoCursor::isEof() {
    static KW::CHostFunction<int32_t (*)(intptr_t)> fn(kHost, "isEof");
    return fn.Get()(handle_) != 0;
}

ARoObject* CRoCursor::getCurRecord() {
    static KW::CHostFunction<void* (*)(intptr_t)> fn(kHost, "getCurRecord");
    return static_cast<ARoObject*>(fn.Get()(handle_));
}

}  // namespace AW
