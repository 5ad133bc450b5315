// The writer's frame: the privilege pre-check, the transaction of one installation, the saves
// that check the table's privilege, and the refresh of the host's data sets.
#include "import/VARN_M_DBImport.h"

#include <new>

#include "addin/VARN_M_Ci18n.h"
#include "baselib/forms/U_btl_progressdlg.h"
#include "import/VARN_M_ImportTexts.h"
#include "import/VARN_M_ProgressPhase.h"
#include "instrument/VARN_M_Privileges.h"
#include "platform/vcl/Exceptions.h"

namespace VARN_M {

const int kDBImportTables[29] = {
    ZVRO::AwCEI_Facility::kClass,
    ZVRO::AwCEI_FacilityTree::kClass,
    ZVRO::AwCCustomer::kClass,
    ZVRO::AwCEI_Distributor::kClass,
    ZVRO::AwCEI_DistributorType::kClass,
    ZVRO::AwCEI_Circuit::kClass,
    ZVRO::AwCEI_CircuitType::kClass,
    ZVRO::AwCEI_RCD::kClass,
    ZVRO::AwCEI_RCD_Type::kClass,
    ZVRO::AwCEI_EPB_Conductor::kClass,
    ZVRO::AwCEI_EPB_ConductorType::kClass,
    ZVRO::AwCEI_EPB_Bar::kClass,
    ZVRO::AwCEI_Equipment::kClass,
    ZVRO::AwCEI_EquipmentType::kClass,
    ZVRO::AwCEI_OCP_Category::kClass,
    ZVRO::AwCEI_OCP_Type::kClass,
    ZVRO::AwCEI_CableType::kClass,
    ZVRO::AwCEI_OCP_Characteristic::kClass,
    ZVRO::AwCEI_DueDate::kClass,
    ZVRO::AwCEI_Location::kClass,
    ZVRO::AwCEI_TestReport::kClass,
    ZVRO::AwCEI_TRI_Group::kClass,
    ZVRO::AwCEI_TRI_Result::kClass,
    ZVRO::AwCEI_TRI_Defect::kClass,
    ZVRO::AwCEI_UsedTestEquipment::kClass,
    ZVRO::AwCTestEquipmentType::kClass,
    ZVRO::AwCTestEquipment::kClass,
    ZVRO::AwCEI_Defect::kClass,
    ZVRO::AwCEI_DefectGroup::kClass,
};

namespace {

UnicodeString TableName(int cls) {
    const char* name = ZVRO::ClassName(cls);
    return UnicodeString::FromUtf8(name ? name : "") + u" (" + UnicodeString::FromUtf8(std::to_string(cls)) + u")";
}

// What the user is told of a refused right on a table: the kind's own text, which every table
// the import writes has; a table without one is named by its class.
UnicodeString RefusalText(int cls, int privilege) {
    int number = PrivilegeRefusalTextNumber(cls, privilege);
    if (number != 0) return DBImportServices().Text(number);
    return WithValue(DBImportServices().Text(privilege == kPrivilegeInsert ? texts::kNoRightToCreate
                                                                           : texts::kNoRightToChange),
                     TableName(cls)) +
           u"\n";
}

}  // namespace

bool CheckWrittenTablePrivileges(AW::CRoDatabase& db) {
    std::vector<int> numbers;
    bool granted = CollectImportRefusals([&](int cls, int privilege) { return db.HasPrivilege(cls, privilege); },
                                         numbers);
    UnicodeString lines;
    for (int n : numbers) lines += u"\n" + DBImportServices().Text(n);
    // The report's tables are written too; a refusal there would otherwise surface only midway.
    for (int cls : kDBImportTables) {
        bool listed = false;
        for (int t : kImportPrivilegeTables) listed = listed || t == cls;
        if (listed) continue;
        for (int privilege : {kPrivilegeInsert, kPrivilegeUpdate}) {
            if (db.HasPrivilege(cls, privilege)) continue;
            granted = false;
            lines += u"\n" + RefusalText(cls, privilege);
        }
    }
    if (granted) return true;
    UnicodeString text = DBImportServices().Text(texts::kRightsMissing) + lines + u"\n\n" +
                         DBImportServices().Text(texts::kImportAnyway);
    return DBImportServices().MessageBox(text, IDBImportServices::YesNoWarning);
}

CDBImport::CDBImport() = default;
CDBImport::~CDBImport() = default;

UnicodeString CDBImport::Text(int number) { return DBImportServices().Text(number); }

bool CDBImport::Import(CDatabaseObject& data, const CFilterObject& filter, const CStr_TESTDEVICE& device) {
    messages_.clear();
    cancelled_ = false;
    if (!CheckWrittenTablePrivileges(db_)) return false;
    saveModes_.clear();
    privileges_.clear();
    reportChoice_ = -1;
    facilityInfo_ = treeInfo_ = reportInfo_ = CFinalInfo();
    nothingToImport_ = false;
    itemsWritten_ = false;
    firstTestDate_ = lastTestDate_ = 0;
    settings_ = DBImportServices().ReadSettings();
    bool success = true;
    filter_ = filter;
    elementsValid_ = false;
    device_ = device;
    updateDetails_ = settings_.ImportEI_UpdateDetails;
    treeParts_.clear();
    types_.clear();
    lastSplit_ = SplitTestDate();
    db_.ClearCaches();
    db_.StartTransaction();
    IDBImportServices& ui = DBImportServices();
    ui.PrepareDatabaseImport(static_cast<int>(data.ObjectList.size()) + 1);
    // Whether the user has been told why the installation is not written.
    bool told = false;
    try {
        // The phase has stopped before any handler below shows a box.
        CProgressPhase phase(ui);
        ImportFacility(data);
        ui.ShowLastError();
    } catch (const CImportCancel&) {
        success = false;
        cancelled_ = true;
    } catch (const EProgressException&) {
        success = false;
        cancelled_ = true;
    } catch (const Exception& e) {
        if (e.Message == ui.Text(texts::kImportCancelled))
            ui.MessageBox(e.Message, IDBImportServices::Information);
        else
            SayNotWritten(e.Message);
        success = false;
        told = true;
    } catch (const std::exception& e) {
        // Not one of the platform's: out of memory, say. Told in words, the reason after them.
        if (!ui.ShowLastError())
            SayNotWritten(dynamic_cast<const std::bad_alloc*>(&e) ? Text(texts::kNotEnoughMemory)
                                                                  : UnicodeString::FromUtf8(e.what()));
        success = false;
        told = true;
    } catch (...) {
        if (!ui.ShowLastError()) {
            RollBack(true);  // the failure itself goes on to the caller
            throw;
        }
        success = false;
        told = true;
    }
    if (success) {
        success = CommitOrSay();
        told = !success;
    }
    if (success)
        RefreshHostTables();
    else
        RollBack(told);
    // A Cancel pressed after the last step (while a box was up, say) still ends the pass.
    if (ui.CancelPressed()) cancelled_ = true;
    return success;
}

// A commit the host refuses (a full disk, say) fails the installation like any error of its
// write: the user is told, and the caller rolls the transaction back so that nothing stays open.
bool CDBImport::CommitOrSay() {
    try {
        db_.Commit();
        return true;
    } catch (const Exception& e) {
        SayNotWritten(e.Message);
        return false;
    }
}

void CDBImport::SayNotWritten(const UnicodeString& reason) {
    DBImportServices().MessageBox(Text(texts::kInstallationNotWritten) + u" \"" +
                                      UnicodeString(filter_.Installation.txt) + u"\"\n" + reason,
                                  IDBImportServices::Error);
}

void CDBImport::RollBack(bool told) {
    try {
        db_.Rollback();
    } catch (const Exception& e) {
        if (!told) SayNotWritten(e.Message);
    }
    // What the rolled-back installation took is free again.
    takenNumbers_.clear();
    takenRuns_.clear();
}

void CDBImport::RefreshHostTables() {
    for (int cls :
         {ZVRO::AwCEI_Facility::kClass, ZVRO::AwCEI_FacilityTree::kClass, ZVRO::AwCEI_TestReport::kClass,
          ZVRO::AwCCustomer::kClass, ZVRO::AwCTestEquipmentType::kClass, ZVRO::AwCTestEquipment::kClass,
          ZVRO::AwCEI_UsedTestEquipment::kClass, ZVRO::AwCEI_RCD_Type::kClass,
          ZVRO::AwCEI_DistributorType::kClass, ZVRO::AwCEI_EquipmentType::kClass,
          ZVRO::AwCEI_CableType::kClass, ZVRO::AwCEI_OCP_Type::kClass, ZVRO::AwCEI_OCP_Category::kClass,
          ZVRO::AwCEI_Defect::kClass})
        db_.Refresh(cls);
    for (int cls :
         {ZVRO::AwCEI_RCD::kClass, ZVRO::AwCEI_Distributor::kClass, ZVRO::AwCEI_Equipment::kClass,
          ZVRO::AwCEI_Circuit::kClass, ZVRO::AwCEI_DefectGroup::kClass, ZVRO::AwCEI_OCP_Category::kClass}) {
        db_.InvalidateDS(cls);
        db_.InvalidateLookupDS(cls);
    }
}

bool CDBImport::SaveAllowed(int cls, int mode) {
    if (mode != 1 && mode != 2) return false;
    int privilege = mode == 1 ? kPrivilegeUpdate : kPrivilegeInsert;
    auto known = privileges_.find({cls, privilege});
    if (known == privileges_.end())
        known = privileges_.emplace(std::make_pair(cls, privilege), db_.HasPrivilege(cls, privilege)).first;
    return known->second;
}

void CDBImport::Save(int cls, AW::ARoObject* record, int mode) {
    bool allowed = SaveAllowed(cls, mode);
    if (allowed && record) {
        record->Save(true);
        return;
    }
    if (mode == 2)
        throw Exception(Text(texts::kRightsMissing) +
                        (allowed ? UnicodeString() : RefusalText(cls, kPrivilegeInsert)));
}

void CDBImport::SaveFacility(ZVRO::AwCEI_Facility* facility) {
    Save(ZVRO::AwCEI_Facility::kClass, facility);
}

void CDBImport::SaveFacilityLinks(ZVRO::AwCEI_Facility* facility) {
    int mode = Mode(ZVRO::AwCEI_Facility::kClass);
    Save(ZVRO::AwCEI_Facility::kClass, facility, mode == 0 ? 1 : mode);
}

// The services.

namespace {
std::unique_ptr<IDBImportServices>& Slot() {
    static std::unique_ptr<IDBImportServices> services = std::make_unique<CDefaultDBImportServices>();
    return services;
}
}  // namespace

IDBImportServices& DBImportServices() { return *Slot(); }

std::unique_ptr<IDBImportServices> InstallImportServices(std::unique_ptr<IDBImportServices> services) {
    std::unique_ptr<IDBImportServices> previous = std::move(Slot());
    Slot() = services ? std::move(services) : std::make_unique<CDefaultDBImportServices>();
    return previous;
}

}  // namespace VARN_M
