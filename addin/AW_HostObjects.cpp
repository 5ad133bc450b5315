/*
 * Binds script, database and evaluation proxies to their host halves and enters them for the host
 * to create and delete. Constructors obtain a handle through NewLink or take the one given,
 * methods pass that handle to host functions looked up by class and method name, and destructors
 * give it back through DelLink. CTransaction builds on the database proxy to undo whatever is
 * still open when its scope ends.
 */
#include "addin/AW_HostObjects.h"

namespace AW {
namespace {

KW::CHostFunction<NewLinkFn> gScriptNew("CScript", "NewLink");
KW::CHostFunction<DelLinkFn> gScriptDel("CScript", "DelLink");
KW::CHostFunction<NewLinkFn> gDatabaseNew("CDatabase", "NewLink");
// The release goes by the base class name, because the destructor of ADatabase drops the handle
// for CDatabase too.
KW::CHostFunction<DelLinkFn> gDatabaseDel("ADatabase", "DelLink");
KW::CHostFunction<NewLinkFn> gEvalNew("CEvalItems", "NewLink");
KW::CHostFunction<DelLinkFn> gEvalDel("CEvalItems", "DelLink");

using VoidFn = void (*)(intptr_t);
using BoolFn = int32_t (*)(intptr_t);
using QueryFn = void* (*)(intptr_t, const UnicodeString*, intptr_t);

int32_t EvalItemsGetVersion(void*) { return 0; }

void Enter() {
    static bool done = false;
    if (done) return;
    done = true;
    GProxyEntries<CScript>::Enter("CScript", true);
    // ADatabase gets no NewObject entry: its constructor takes no create flag, which the shared
    // NewObject needs.
    KW::AddEntry(&GProxyEntries<ADatabase>::DelObject, "ADatabase", "DelObject");
    GProxyEntries<CDatabase>::Enter("CDatabase", true);
    GProxyEntries<CEvalItems>::Enter("CEvalItems", true);
    KW::AddEntry(&EvalItemsGetVersion, "CEvalItems", "GetVersion");
    CRegisteredClass::Register("AW::CScript", &GProxyEntries<CScript>::Factory);
    CRegisteredClass::Register("AW::ADatabase", &ADatabase::Factory);
    CRegisteredClass::Register("AW::CDatabase", &GProxyEntries<CDatabase>::Factory);
    CRegisteredClass::Register("AW::CEvalItems", &GProxyEntries<CEvalItems>::Factory);
}

[[maybe_unused]] const bool kEntered = (Enter(), true);

}  // namespace

CScript::CScript(int handle, bool create) : hostHandle(BindHostHalf(gScriptNew, handle, create, this)) {}
CScript::~CScript() { ReleaseHostHalf(gScriptDel, hostHandle); }

ADatabase::~ADatabase() { ReleaseHostHalf(gDatabaseDel, hostHandle); }

// Ignores the value it is given and calls no NewLink, so the handle stays 0 and the destructor has
// nothing to release.
void* ADatabase::Factory(intptr_t) {
    return KW::Guard("factory", static_cast<void*>(nullptr), []() -> void* { return new ADatabase(0); });
}

void ADatabase::StartTransaction() {
    static KW::CHostFunction<VoidFn> fn("ADatabase", "StartTransaction");
    fn.Get()(hostHandle);
}

bool ADatabase::GetInTransaction() {
    static KW::CHostFunction<BoolFn> fn("ADatabase", "GetInTransaction");
    return fn.Get()(hostHandle) != 0;
}

void ADatabase::Rollback() {
    static KW::CHostFunction<VoidFn> fn("ADatabase", "Rollback");
    fn.Get()(hostHandle);
}

void* ADatabase::CreateQuery(const UnicodeString& sql, int option) {
    static KW::CHostFunction<QueryFn> fn("ADatabase", "CreateQuery");
    return fn.Get()(hostHandle, &sql, option);
}

// The base starts with handle 0, so if NewLink throws, its destructor releases nothing.
// CDatabase(0, true) asks for a new half, while CDatabase(7, true) takes over handle 7.
CDatabase::CDatabase(int handle, bool create) : ADatabase(0) {
    hostHandle = BindHostHalf(gDatabaseNew, handle, create, this);
}

// With a null database or a transaction already running, database_ stays null and the scope leaves
// the outer transaction alone. It is set only after StartTransaction returned, so a failed start
// is not rolled back.
CTransaction::CTransaction(ADatabase* database) {
    if (database && !database->GetInTransaction()) {
        database->StartTransaction();
        database_ = database;
    }
}

// The database must outlive this scope. The guard keeps a failing rollback from throwing out of
// the destructor.
CTransaction::~CTransaction() {
    if (database_) KW::GuardVoid("Rollback", [&] { database_->Rollback(); });
}

CEvalItems::CEvalItems(int handle, bool create) : hostHandle(BindHostHalf(gEvalNew, handle, create, this)) {}
CEvalItems::~CEvalItems() { ReleaseHostHalf(gEvalDel, hostHandle); }

}  // namespace AW
