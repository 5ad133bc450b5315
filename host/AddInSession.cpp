/*
 * Loads one add-in library and joins it to the host through a link block that both sides read. The
 * constructor loads the library, fills the table of host callbacks and makes itself the current
 * session; Bind then hands the link to the add-in's two entry functions, after which Entry and
 * Text find the add-in's functions in the export table left there. The callbacks are given no
 * session, so they reach it through gCurrent, which the newest session takes over.
 */
#include "host/AddInSession.h"

#include <dlfcn.h>

#include <cstdio>
#include <stdexcept>

#include "host/HostFunctions.h"
#include "host/RecordObjects.h"
#include "platform/win/CodePage.h"

namespace host {
namespace {

AddInSession* gCurrent = nullptr;
constexpr uint32_t kHostCookie = 0x7A56;

uint32_t CheckInterface(uint32_t tag, uint32_t version) {
    return tag == QUELV_INTERFACE_TAG && version == QUELV_INTERFACE_VERSION ? 1u : 0u;
}

uint32_t RegisterClassFn(AddInLink*, const char* className, void* (*factory)(intptr_t)) {
    if (gCurrent && className) gCurrent->AddClass(className, factory);
    return 1;
}

uint32_t GetAddInClassID(AddInLink*, const char* className) {
    if (!gCurrent || !className) return 0;
    const auto& classes = gCurrent->Classes();
    // Ids are positions counted from 1, so that 0 can mean not found: the class added third gets
    // 3. A name added twice answers with its first position.
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i].name == className) return static_cast<uint32_t>(i + 1);
    return 0;
}

uint32_t ConnectAddIn(void*, uint32_t) { return gCurrent ? gCurrent->NextHandle() : 0; }

void* GetFunction(const char* className, const char* methodName) { return FindFunction(className, methodName); }

}  // namespace

AddInSession::AddInSession(const std::string& libraryPath) : path_(libraryPath) {
    // RTLD_NOW resolves the library's functions here, so an unresolved one fails the load and not
    // a later call.
    library_ = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        const char* err = dlerror();
        throw std::runtime_error("cannot load the add-in " + libraryPath + ": " + (err ? err : "unknown error"));
    }
    table_ = HostFunctionTable{&CheckInterface, &RegisterClassFn, &GetAddInClassID, &ConnectAddIn, &GetFunction};
    link_.hostCookie = kHostCookie;
    link_.hostFunctions = &table_;
    static uint64_t lastSerial = 0;
    serial_ = ++lastSerial;
    // Set last, so a failed load leaves the earlier session current.
    gCurrent = this;
}

AddInSession::~AddInSession() {
    // The library stays loaded: an add-in built with unique symbols cannot be unloaded anyway.
    // What the host still holds of the add-in's objects (records, lists, object definitions) goes
    // back to it while it is still bound.
    if (gCurrent != this) return;
    // An exception leaving a destructor would end the process, so the failure is only printed.
    try {
        ReleaseRecordObjects();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zenta-host: the add-in's objects could not be released: %s\n", e.what());
    }
    gCurrent = nullptr;
}

AddInSession* AddInSession::Current() { return gCurrent; }

bool AddInSession::Bind() {
    auto quelv = reinterpret_cast<QuelvEntry>(dlsym(library_, "QUELV"));
    auto quelvRo = reinterpret_cast<QuelvEntry>(dlsym(library_, "QUELV_RO"));
    if (!quelv || !quelvRo) throw std::runtime_error("the library " + path_ + " exports no QUELV and QUELV_RO");
    quelv(&link_);
    quelvRo(&link_);
    // What the add-in wrote into the link decides: without the tag, its object or the export table
    // it counts as not bound.
    return link_.interfaceTag == QUELV_INTERFACE_TAG && link_.addInObject && link_.exportTable;
}

void* AddInSession::Entry(const char* className, const char* methodName) const {
    if (!link_.exportTable || !link_.exportTable->LookupExport) return nullptr;
    return link_.exportTable->LookupExport(className, methodName);
}

std::string AddInSession::Text(const char* method) const {
    auto fn = EntryAs<const char16_t* (*)(void*)>("AAddIn", method);
    if (!fn) return std::string();
    const char16_t* t = fn(link_.addInObject);
    return t ? codepage::Utf16ToUtf8(t) : std::string();
}

}  // namespace host
