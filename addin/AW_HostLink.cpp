/*
 * Joins add-in and host in one handshake: QUELV checks the interface, keeps the host's block and
 * fills in the add-in's name, object and lookup table. The host then finds entries through that
 * table, while calls in the other direction read the kept block. Only the pointer is kept, so the
 * block must outlive the later host calls.
 */
#include "addin/AW_HostLink.h"

#include "addin/AW_AAddIn.h"
#include "addin/AW_RegisteredClass.h"
#include "addin/KW_FunctionExportMap.h"

namespace AW {
namespace {

AddInLink* gHostLink = nullptr;

void* LookupExportEntry(const char* className, const char* methodName) {
    return KW::CFunctionExportMap::Find(className, methodName);
}

// Filled before the host can call QUELV, once.
const AddInExportTable& ExportTable() {
    static const AddInExportTable table{&LookupExportEntry};
    return table;
}

}  // namespace

AddInLink* HostLink() { return gHostLink; }

intptr_t HostCookie() { return gHostLink ? static_cast<intptr_t>(gHostLink->hostCookie) : 0; }

void* LookupExport(const char* className, const char* methodName) { return LookupExportEntry(className, methodName); }

}  // namespace AW

extern "C" void QUELV(void* block) {
    auto* link = static_cast<AddInLink*>(block);
    if (!link || !link->hostFunctions || !link->hostFunctions->CheckInterface) return;
    // Zero means refusal; the link then stays as it was, null or the block accepted earlier.
    if (link->hostFunctions->CheckInterface(QUELV_INTERFACE_TAG, QUELV_INTERFACE_VERSION) == 0) return;
    // Set before the host is called again below, so code run from within those calls already finds
    // the link bound.
    AW::gHostLink = link;
    AW::AAddIn* addIn = AW::AAddIn::Current();
    if (!addIn) return;
    link->interfaceTag = QUELV_INTERFACE_TAG;
    link->interfaceVersion = QUELV_INTERFACE_VERSION;
    link->addInName = addIn->KeepNameText();
    link->addInObject = addIn;
    link->exportTable = &AW::ExportTable();
    if (link->hostFunctions->ConnectAddIn)
        addIn->SetHostHandle(link->hostFunctions->ConnectAddIn(addIn, link->hostCookie));
    if (auto classes = AW::TakeRegisteredClasses()) {
        for (const auto& c : *classes) {
            if (link->hostFunctions->RegisterClass)
                link->hostFunctions->RegisterClass(link, c.className.c_str(), c.factory);
        }
    }
}

extern "C" void QUELV_RO(void* block) {
    if (block) static_cast<AddInLink*>(block)->recordObjectVersion = QUELV_RECORD_OBJECT_VERSION;
}
