/*
 * Exports the host's machines with their customers to the instrument. Export connects, has
 * CollectMachines fill a database object, turns its elements into XML nodes, writes them to a
 * container file, then reads that file back and transmits it. The user confirms twice, once after
 * the collection and once before the file is written. The settings for numbers and names are read
 * at the start of the collection and steer how each machine is filled. A device kind without a
 * designation can end the whole export by an exception.
 */
#include "export/VARN_M_MExport.h"

#include "addin/AW_ListDialogs.h"
#include "addin/VARN_M_Ci18n.h"
#include "addin/VARN_M_IniFile.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_VARNM_ImportInfo.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "export/VARN_M_ExportTexts.h"
#include "export/VARN_M_ExportTransmission.h"
#include "hostdb/AW_CRoFieldNos.h"
#include "hostdb/AW_CRoKey.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "hostdb/ZVRO_Tables.h"
#include "instrument/VARN_M_Connection.h"
#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_Parsing.h"
#include "instrument/VARN_M_WorkingFiles.h"

namespace VARN_M {

namespace {
// A marker for the code, not a message for the user: AddMachineElement throws it and Export
// compares against it to stay silent, so both must use this constant.
constexpr const char16_t* kNoObjectDesignation = u"NoObjectDesignation";
}

CMExport::CMExport() : hostDatabase(std::make_unique<ZVRO::AwCDatabase>()) {}

CMExport::~CMExport() = default;

// Each step that fails or is declined ends the export by a plain return; exceptions from any step
// end in the handler below.
void CMExport::Export() {
    try {
        if (!ConnectInstrument(driver, progressForm.Driver(), true)) return;
        CDatabaseObject db;
        UnicodeString fileName = GetTempDataFileName(false);
        if (!CollectMachines(db)) return;
        {
            BTL::GAuto_FormPtr<TDLG_ImportInfo> page;
            page->ForExport();
            if (!page->ExecuteQuestion(DialogText(texts::kSendReplacesInstrumentData))) return;
        }
        XML::CNodes nodes;
        AppendExportRoot(nodes);
        // Carried from one element to the next, so an element without a parent takes the last
        // value set.
        UnicodeString parentGuid = u"+99999999";
        for (CStr_DBBase* element : db.ObjectList) {
            if (!element) continue;
            if (element->parent) parentGuid = ExportNodeGuid(*element->parent);
            // Only customers and machines get a real name and attributes, the two kinds that the
            // collection creates.
            XML::CNode node(u"?", ExportNodeGuid(*element), UnicodeString());
            if (element->typeId == kCustomer || element->typeId == kMachine) {
                node.SetName(element->typeId == kCustomer ? u"CUSTOMER" : u"MACHINE");
                node.SetAttributes(BuildAttributes(element->typeId, *element));
            }
            // Customers go back to the starting parent. For customer A, its machine, then customer
            // B, the machine gets A's guid, and without this reset B would be placed under A as
            // well.
            if (element->typeId == kCustomer) parentGuid = u"+99999999";
            node.SetParentGuid(parentGuid);
            nodes.push_back(std::move(node));
        }
        UnicodeString document = ExportDocumentText(nodes);
        if (document.IsEmpty()) return;
        {
            BTL::GAuto_FormPtr<TDLG_ImportInfo> page;
            page->ForExport();
            if (!page->ExecuteQuestion(DialogText(texts::kMachinesCollectedSend))) return;
        }
        // The transmission reads its text from this file, so nothing can be sent before it is
        // written.
        if (!WriteContainerFile(UnicodeString(ExportDocumentBytes(document)), fileName)) return;
        if (!SendExportFile(fileName, false)) return;
        BTL::GAuto_FormPtr<TDLG_ImportInfo> page;
        page->ForExport();
        page->ShowFinish(DialogText(texts::kDataSent));
    } catch (const Exception& e) {
        progressForm.StopPhase();
        // A missing designation has been reported where it was found.
        if (!e.Message.IsEmpty() && e.Message != kNoObjectDesignation) DialogMessageBox(e.Message, MB_OK | MB_ICONERROR);
    }
}

// Walks the whole inventory and keeps devices whose type is flagged as a machine. False ends the
// export before the user is asked anything.
bool CMExport::CollectMachines(CDatabaseObject& db) {
    DialogMessageBox(DialogText(texts::kCollectingMachines), MB_OK | MB_ICONINFORMATION);
    // Must be read before the walk, as AddMachineElement uses both choices for each device.
    CIniFile settings;
    noAs_ = settings.importExportNoAs;
    nameAs_ = settings.importExportNameAs;
    hostDatabase->ClearCaches();
    int count = 0;
    // The host's inventory list, walked row by row: the emulator's host has no data set to give.
    AW::CLST_Inventory list(0, true);
    for (list.First(); !list.Eof(); list.Next()) {
        ZVRO::AwCDevice* device = LoadDevice(list.GetCurrID());
        // Skipping a row still advances the list, since the step sits in the loop header.
        if (!device) continue;
        ZVRO::AwCDevType* type = device->GetDevType();
        if (!type || !type->GetF_IS_MACHINE()) continue;
        AddMachine(device, db);
        ++count;
    }
    return count > 0;
}

// Null when no record was loaded or when it is not a device, because dynamic_cast gives null in
// both cases; the caller skips such rows.
ZVRO::AwCDevice* CMExport::LoadDevice(int64_t id) {
    AW::CRoKey key;
    key.AddInt64(id);
    AW::CRoFieldNos fields;
    fields.Add(0);
    return dynamic_cast<ZVRO::AwCDevice*>(hostDatabase->LoadRecord(ZVRO::AwCDevice::kClass, key, fields));
}

// A device without a customer is left out. The customer element is obtained first because the
// machine is constructed with it as parent.
bool CMExport::AddMachine(ZVRO::AwCDevice* device, CDatabaseObject& db) {
    ZVRO::AwCCustomer* customer = device->GetCustomer();
    if (!customer) return false;
    AddMachineElement(FindOrAddCustomer(customer, db), device, db);
    return true;
}

CStr_DBBase* CMExport::FindOrAddCustomer(ZVRO::AwCCustomer* customer, CDatabaseObject& db) {
    return CustomerElement(customer, db);
}

void CMExport::AddMachineElement(CStr_DBBase* customer, ZVRO::AwCDevice* device, CDatabaseObject& db) {
    // A device that is already listed is not added again; it only gains a parent if it had none.
    if (CStr_DBBase* found = FindElement(db, kMachine, device->GetDEV_ID())) {
        if (!found->parent) found->parent = customer;
        return;
    }
    // Held by a unique_ptr because the missing designation below throws; the list takes the
    // machine over only once it is complete.
    auto machine = std::make_unique<CStr_MACHINE>(customer);
    machine->dbno = DbNoText(device->GetDEV_ID());
    ZVRO::AwCDevType* type = device->GetDevType();
    ZVRO::AwCDevKind* kind = type ? type->GetDevKind() : nullptr;
    if (type) {
        machine->type = type->GetTYPE_NAME();
        if (ZVRO::AwCManufacturer* maker = type->GetManufacturer()) machine->manufacturer = maker->GetF_ACRONYM();
    }
    machine->comment = AnsiString(RtfToPlainText(UnicodeString(device->GetMEMO())));
    machine->serialno = device->GetSERIAL_NO();
    // The two choices fill separate fields here: noAs_ decides the id, nameAs_ the text. With 0
    // and 2 the id is the device number and the text the kind's description; with 1 and 1 it is
    // the other way round.
    if (noAs_ == 0) machine->id = device->GetDEV_NO();
    if (noAs_ == 1 && kind) {
        machine->id = kind->GetDSCR();
        if (machine->id.IsEmpty()) {
            ZVRO::AwCCustomer* owner = device->GetCustomer();
            ReportMissingDesignation(device->GetDEV_NO(), Text(texts::kMachine),
                                     owner ? owner->GetF_ACRONYM() : AnsiString());
            // Stops the whole collection, not just this device, so nothing has been written or
            // sent by then.
            throw Exception(kNoObjectDesignation);
        }
    }
    if (nameAs_ == 1) machine->txt = device->GetDEV_NO();
    if (nameAs_ == 2 && kind) machine->txt = kind->GetDSCR();
    db.ObjectList.push_back(machine.release());
}

// Joins fixed text pieces and values into one message, so the pieces depend on this order. The
// device number is used twice.
void CMExport::ReportMissingDesignation(const AnsiString& deviceNo, const UnicodeString& marker, const AnsiString& customer) {
    UnicodeString text = DialogText(texts::kDeviceKindMissingStart) + UnicodeString(deviceNo) +
                         DialogText(texts::kDeviceKindMissingCustomer) + UnicodeString(customer) +
                         DialogText(texts::kDeviceKindMissingAs) + marker +
                         DialogText(texts::kDeviceKindMissingEnter) + UnicodeString(deviceNo) +
                         DialogText(texts::kDeviceKindMissingEnd);
    DialogMessageBox(text, MB_OK | MB_ICONWARNING);
}

// The type id must match the element's real class, since the cast to a machine is unchecked. Any
// other type gives an empty list.
XML::CAttributes CMExport::BuildAttributes(int typeId, CStr_DBBase& element) {
    XML::CAttributes list;
    auto add = [&](const char16_t* name, const AnsiString& value) { list.Add(name, UnicodeString(value), 2); };
    if (typeId == kCustomer) {
        add(u"id", element.id);
        add(u"txt", element.txt);
        // Written even though it is empty, so a customer node has the attribute too.
        add(u"comment", AnsiString());
    } else if (typeId == kMachine) {
        auto& machine = static_cast<CStr_MACHINE&>(element);
        add(u"id", machine.id);
        add(u"txt", machine.txt);
        add(u"comment", machine.comment);
        add(u"manufacturer", machine.manufacturer);
        add(u"serialno", machine.serialno);
        add(u"type", machine.type);
    }
    return list;
}

// The flag is accepted but has no effect; the result depends on the file alone.
bool CMExport::LoadExportFile(const UnicodeString& fileName, AnsiString& text, bool) {
    return LoadExportText(fileName, text);
}

// Sends nothing if the file cannot be loaded.
bool CMExport::SendExportFile(const UnicodeString& fileName, bool flag) {
    AnsiString text;
    if (!LoadExportFile(fileName, text, flag)) return false;
    return Send(text);
}

bool CMExport::Send(const AnsiString& text) { return TransmitExport(text, driver, progressForm, true); }

}  // namespace VARN_M
