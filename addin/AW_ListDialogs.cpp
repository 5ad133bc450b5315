/*
 * Drives the host's list dialogs through proxies: each method looks up a host function by name and
 * passes it the proxy's handle. The lists built on CLST share its methods and its release, and
 * differ in the NewLink that makes their host half and in their table dialog number. CLST_Customer
 * stands apart with a handle, a release and a selection call of its own. The entries and factories
 * for all of them are registered during static initialisation.
 */
#include "addin/AW_ListDialogs.h"

namespace AW {
namespace {

KW::CHostFunction<NewLinkFn> gListNew("CLST", "NewLink");
KW::CHostFunction<DelLinkFn> gListDel("CLST", "DelLink");
KW::CHostFunction<NewLinkFn> gBaseNew("ALST_Base", "NewLink");
// These lists have no DelLink of their own, because the CLST destructor releases whatever handle
// they hold.
KW::CHostFunction<NewLinkFn> gFacilityNew("CLST_EI_Facility", "NewLink");
KW::CHostFunction<NewLinkFn> gInventoryNew("CLST_Inventory", "NewLink");
KW::CHostFunction<NewLinkFn> gVdeNew("CLST_VDE_0100", "NewLink");
KW::CHostFunction<NewLinkFn> gCustomerNew("CLST_Customer", "NewLink");
KW::CHostFunction<DelLinkFn> gCustomerDel("CLST_Customer", "DelLink");

using IdFn = int64_t (*)(intptr_t);
using VoidFn = void (*)(intptr_t);

// DelObject through the virtual destructor, so a derived list is destroyed whole.
void DelListEntry(void* proxy) {
    KW::GuardVoid("CLST.DelObject", [&] {
        if (!proxy) return;
        auto* p = static_cast<CLST*>(proxy);
        // The host is dropping its half itself; without the reset the destructor would call
        // DelLink for it.
        p->hostHandle = 0;
        delete p;
    });
}

void Enter() {
    static bool done = false;
    if (done) return;
    done = true;
    KW::AddEntry(&DelListEntry, "CLST", "DelObject");
    KW::AddEntry(&GProxyEntries<CLST>::NewObject, "CLST", "NewObject");
    // This class uses the shared DelObject, which deletes by its exact type, since DelListEntry
    // would cast the pointer to CLST.
    GProxyEntries<CLST_Customer>::Enter("CLST_Customer", true);
    // One delete function serves these three, while NewObject below must differ because it
    // constructs the concrete class.
    for (const char* c : {"CLST_EI_Facility", "CLST_Inventory", "CLST_VDE_0100"}) KW::AddEntry(&DelListEntry, c, "DelObject");
    KW::AddEntry(&GProxyEntries<CLST_EI_Facility>::NewObject, "CLST_EI_Facility", "NewObject");
    KW::AddEntry(&GProxyEntries<CLST_Inventory>::NewObject, "CLST_Inventory", "NewObject");
    KW::AddEntry(&GProxyEntries<CLST_VDE_0100>::NewObject, "CLST_VDE_0100", "NewObject");
    CRegisteredClass::Register("AW::CLST", &GProxyEntries<CLST>::Factory);
    CRegisteredClass::Register("AW::CLST_Customer", &GProxyEntries<CLST_Customer>::Factory);
    CRegisteredClass::Register("AW::CLST_EI_Facility", &GProxyEntries<CLST_EI_Facility>::Factory);
    CRegisteredClass::Register("AW::CLST_Inventory", &GProxyEntries<CLST_Inventory>::Factory);
    CRegisteredClass::Register("AW::CLST_VDE_0100", &GProxyEntries<CLST_VDE_0100>::Factory);
}

[[maybe_unused]] const bool kEntered = (Enter(), true);

}  // namespace

CLST::CLST(int handle, bool create) : hostHandle(BindHostHalf(gListNew, handle, create, this)) {}

// Only records the table dialog number in the proxy; the host is not told of it.
CLST::CLST(int handle, bool create, int tableDialog)
    : hostHandle(BindHostHalf(gListNew, handle, create, this)), tableDialog_(tableDialog) {}

// The single number is a table dialog, not a handle. A new host half is made each time, and
// SetTableDialog needs its handle, so it follows the binding.
CLST::CLST(int tableDialog) : hostHandle(BindHostHalf(gListNew, 0, true, this)), tableDialog_(tableDialog) {
    static KW::CHostFunction<void (*)(intptr_t, intptr_t)> fn("CLST", "SetTableDialog");
    fn.Get()(hostHandle, tableDialog);
}

CLST::~CLST() { ReleaseHostHalf(gListDel, hostHandle); }

int64_t CLST::GetCurrID() {
    static KW::CHostFunction<IdFn> fn("CLST", "GetCurrID");
    return fn.Get()(hostHandle);
}

// The host answers with a 32-bit number, and a nonzero one counts as true.
bool CLST::Eof() {
    static KW::CHostFunction<int32_t (*)(intptr_t)> fn("CLST", "Eof");
    return fn.Get()(hostHandle) != 0;
}

void CLST::First() {
    static KW::CHostFunction<VoidFn> fn("CLST", "First");
    fn.Get()(hostHandle);
}

void CLST::Next() {
    static KW::CHostFunction<VoidFn> fn("CLST", "Next");
    fn.Get()(hostHandle);
}

void CLST::Refresh() {
    static KW::CHostFunction<VoidFn> fn("CLST", "Refresh");
    fn.Get()(hostHandle);
}

// The host's pointer is handed on untyped and unchanged.
void* CLST::GetDataSet() {
    static KW::CHostFunction<void* (*)(intptr_t)> fn("CLST", "GetDataSet");
    return fn.Get()(hostHandle);
}

UnicodeString CLST::GetStringValueOf(const UnicodeString& field) {
    // The host writes its answer into the string passed first.
    static KW::CHostFunction<void (*)(UnicodeString*, intptr_t, const UnicodeString*)> fn("CLST", "GetStringValueOf");
    UnicodeString value;
    // The host gets addresses of both strings, so value must exist before the call; it stays empty
    // if the host writes nothing.
    fn.Get()(&value, hostHandle, &field);
    return value;
}

void CLST::SetStringValueOf(const UnicodeString& field, const UnicodeString& value) {
    static KW::CHostFunction<void (*)(intptr_t, const UnicodeString*, const UnicodeString*)> fn("CLST",
                                                                                              "SetStringValueOf");
    fn.Get()(hostHandle, &field, &value);
}

int64_t CLST::ExecuteSelectLST() {
    static KW::CHostFunction<IdFn> fn("CLST", "ExecuteSelectLST");
    return fn.Get()(hostHandle);
}

// CLST is built with create false, so no plain CLST half is made first. The body then calls
// ALST_Base.NewLink only if create is true and no handle was given.
ALST_Base::ALST_Base(int handle, bool create, int tableDialog) : CLST(handle, false, tableDialog) {
    hostHandle = BindHostHalf(gBaseNew, handle, create, this);
}

// Each level below passes create as false, so just one NewLink runs, that of the concrete class.
// With (0, true) the handle stays 0 through CLST and ALST_Base and is filled here; with (5, true)
// it is 5 throughout and no NewLink runs.
CLST_EI_Facility::CLST_EI_Facility(int handle, bool create) : ALST_Base(handle, false, 32) {
    hostHandle = BindHostHalf(gFacilityNew, handle, create, this);
}

int64_t CLST_EI_Facility::DupCurTree() {
    // The one list function a host may lack: then nothing is duplicated.
    static KW::CHostFunction<int64_t (*)(intptr_t, intptr_t)> fn("CLST_EI_Facility", "DupCurTree");
    // TryGet gives null for a missing function, which makes the answer 0.
    auto f = fn.TryGet();
    return f ? f(hostHandle, 0) : 0;
}

CLST_Inventory::CLST_Inventory(int handle, bool create) : ALST_Base(handle, false, 3) {
    hostHandle = BindHostHalf(gInventoryNew, handle, create, this);
}

CLST_VDE_0100::CLST_VDE_0100(int handle, bool create) : ALST_Base(handle, false, 19) {
    hostHandle = BindHostHalf(gVdeNew, handle, create, this);
}

// The handle comes from CLST_Customer.NewLink and must go back through the DelLink of that class,
// not through CLST's.
CLST_Customer::CLST_Customer(int handle, bool create) : hostHandle(BindHostHalf(gCustomerNew, handle, create, this)) {}

CLST_Customer::~CLST_Customer() { ReleaseHostHalf(gCustomerDel, hostHandle); }

// Looked up under its own class name, because the handle belongs to a CLST_Customer half rather
// than a CLST one.
int64_t CLST_Customer::ExecuteSelectLST() {
    static KW::CHostFunction<int64_t (*)(intptr_t)> fn("CLST_Customer", "ExecuteSelectLST");
    return fn.Get()(hostHandle);
}

}  // namespace AW
