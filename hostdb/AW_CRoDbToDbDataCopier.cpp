/*
 * Lets add-in subclasses step into the host's copying of records from one database to another. The
 * host calls an exported entry with the copier's address, the entry turns the raw arguments into
 * typed ones and calls the virtual method, and the base method passes the step on to the host
 * function of the same name. Records arrive from the host as object addresses but go back to it as
 * handles. The handle ties both halves together and has to be set before any base method runs.
 */
#include "hostdb/AW_CRoDbToDbDataCopier.h"

#include "addin/AW_RegisteredClass.h"
#include "addin/KW_EntryGuard.h"
#include "addin/KW_FunctionExportMap.h"
#include "hostdb/AW_ARoObject.h"
#include "hostdb/KW_RoLink.h"

namespace AW {
namespace {

constexpr const char* kHost = "_CRoDbToDbDataCopier";

// Lets a missing record travel to the host as handle 0 instead of being dereferenced.
intptr_t HandleOf(ARoObject* r) { return r ? r->GetHandle() : 0; }

// Throws on null, so it has to be called inside a guarded lambda, as the hook entries do.
// DelObjectEntry does not use it, because deleting a null copier is simply ignored there.
CRoDbToDbDataCopier* Self(void* object) {
    if (!object) throw Exception(u"the host called a copier hook without the copier");
    return static_cast<CRoDbToDbDataCopier*>(object);
}

void* NewObjectEntry(intptr_t handle) {
    return KW::Guard("CRoDbToDbDataCopier.NewObject", static_cast<void*>(nullptr),
                     [&]() -> void* { return new CRoDbToDbDataCopier(handle, false); });
}

void DelObjectEntry(void* object) {
    KW::GuardVoid("CRoDbToDbDataCopier.DelObject", [&] {
        if (!object) return;
        auto* c = static_cast<CRoDbToDbDataCopier*>(object);
        // Zeroing the handle keeps the destructor from calling DelLink for a deletion that the
        // host itself asked for.
        c->ClearHandle();
        delete c;
    });
}

// The mask decides the flag: 0x100 has a zero low byte and gives false, while 0x101 gives true.
// Testing the whole argument would turn the first into true.
int32_t DoCopyRecordEntry(void* copier, void* source, intptr_t flag) {
    return KW::Guard("CRoDbToDbDataCopier.DoCopyRecord", int32_t(0), [&] {
        // Only the low byte carries the flag.
        return Self(copier)->DoCopyRecord(static_cast<ARoObject*>(source), (flag & 0xFF) != 0);
    });
}

int32_t DoAfterCopyRecordEntry(void* copier, void* source, void* copied) {
    return KW::Guard("CRoDbToDbDataCopier.DoAfterCopyRecord", int32_t(0), [&] {
        // The void pointers must be addresses of the ARoObject part of a record, since static_cast
        // from void does no adjustment. CRoRecord hands the host exactly that address when it
        // links.
        return Self(copier)->DoAfterCopyRecord(static_cast<ARoObject*>(source), static_cast<ARoObject*>(copied));
    });
}

int32_t DoCopyFieldsEntry(void* copier, void* source, void* target) {
    return KW::Guard("CRoDbToDbDataCopier.DoCopyFields", int32_t(0), [&] {
        return Self(copier)->DoCopyFields(static_cast<ARoObject*>(source), static_cast<ARoObject*>(target));
    });
}

int32_t DoCopyReferencesEntry(void* copier, void* source, void* target) {
    return KW::Guard("CRoDbToDbDataCopier.DoCopyReferences", int32_t(0), [&] {
        return Self(copier)->DoCopyReferences(static_cast<ARoObject*>(source), static_cast<ARoObject*>(target));
    });
}

int32_t DoCopyReferenceEntry(void* copier, void* source, void* target, intptr_t reference) {
    return KW::Guard("CRoDbToDbDataCopier.DoCopyReference", int32_t(0), [&] {
        // The reference number arrives at pointer width and is narrowed to the 32 bits that the
        // virtual method takes.
        return Self(copier)->DoCopyReference(static_cast<ARoObject*>(source), static_cast<ARoObject*>(target),
                                             static_cast<int32_t>(reference));
    });
}

int32_t BeforeCommitEntry(void* copier) {
    return KW::Guard("CRoDbToDbDataCopier.BeforeCommit", int32_t(0), [&] { return Self(copier)->BeforeCommit(); });
}

// Used for creation by class name: create is true, so handle 0 makes a new host copier, whereas
// NewObjectEntry adopts whatever handle it is given.
void* Factory(intptr_t handle) { return new CRoDbToDbDataCopier(handle, true); }

// The constructor of gEntries does the registering during static initialization. The names must
// match what the host asks for, and a new hook needs its own line here to be reachable from the
// host.
struct Entries {
    Entries() {
        const char* c = "CRoDbToDbDataCopier";
        KW::AddEntry(&NewObjectEntry, c, "NewObject");
        KW::AddEntry(&DelObjectEntry, c, "DelObject");
        KW::AddEntry(&DoCopyRecordEntry, c, "DoCopyRecord");
        KW::AddEntry(&DoAfterCopyRecordEntry, c, "DoAfterCopyRecord");
        KW::AddEntry(&DoCopyFieldsEntry, c, "DoCopyFields");
        KW::AddEntry(&DoCopyReferencesEntry, c, "DoCopyReferences");
        KW::AddEntry(&DoCopyReferenceEntry, c, "DoCopyReference");
        KW::AddEntry(&BeforeCommitEntry, c, "BeforeCommit");
        CRegisteredClass::Register("AW::CRoDbToDbDataCopier", &Factory);
    }
} gEntries;

using FTwo = int32_t (*)(intptr_t, intptr_t, intptr_t);

}  // namespace

CRoDbToDbDataCopier::CRoDbToDbDataCopier(intptr_t handle, bool create) {
    static KW::CHostFunction<KW::FNewLink> fn(kHost, "NewLink");
    // Passing this lets the host hand the copier's address back as the first argument of the hook
    // entries.
    handle_ = KW::LinkHandle(fn, handle, create, this);
}

CRoDbToDbDataCopier::~CRoDbToDbDataCopier() {
    static KW::CHostFunction<KW::FDelLink> fn(kHost, "DelLink");
    KW::ReleaseLink(fn, handle_, "_CRoDbToDbDataCopier.DelLink");
}

// This base version is what runs the host's part of the step. An override that does not call it
// replaces that part, and the same holds for the other hooks. The result is the host's own number,
// passed on unchanged.
int32_t CRoDbToDbDataCopier::DoCopyRecord(ARoObject* source, bool flag) {
    static KW::CHostFunction<FTwo> fn(kHost, "DoCopyRecord");
    return fn.Get()(handle_, HandleOf(source), flag ? 1 : 0);
}

int32_t CRoDbToDbDataCopier::DoAfterCopyRecord(ARoObject* source, ARoObject* copied) {
    static KW::CHostFunction<FTwo> fn(kHost, "DoAfterCopyRecord");
    return fn.Get()(handle_, HandleOf(source), HandleOf(copied));
}

int32_t CRoDbToDbDataCopier::DoCopyFields(ARoObject* source, ARoObject* target) {
    static KW::CHostFunction<FTwo> fn(kHost, "DoCopyFields");
    return fn.Get()(handle_, HandleOf(source), HandleOf(target));
}

int32_t CRoDbToDbDataCopier::DoCopyReferences(ARoObject* source, ARoObject* target) {
    static KW::CHostFunction<FTwo> fn(kHost, "DoCopyReferences");
    return fn.Get()(handle_, HandleOf(source), HandleOf(target));
}

int32_t CRoDbToDbDataCopier::DoCopyReference(ARoObject* source, ARoObject* target, int32_t reference) {
    static KW::CHostFunction<int32_t (*)(intptr_t, intptr_t, intptr_t, intptr_t)> fn(kHost, "DoCopyReference");
    return fn.Get()(handle_, HandleOf(source), HandleOf(target), reference);
}

// Works on the copier's handle alone; no record is involved in this step.
int32_t CRoDbToDbDataCopier::BeforeCommit() {
    static KW::CHostFunction<int32_t (*)(intptr_t)> fn(kHost, "BeforeCommit");
    return fn.Get()(handle_);
}

}  // namespace AW
