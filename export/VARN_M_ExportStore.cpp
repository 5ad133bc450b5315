// Completed parameters written back into the host records they were missing from: in one host
// transaction per element, only with the rights for every table written, committed only whole.
#include "addin/VARN_M_Ci18n.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "export/VARN_M_Export.h"
#include "export/VARN_M_ExportTexts.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "hostdb/ZVRO_Tables.h"
#include "import/VARN_M_DBImport.h"
#include "instrument/VARN_M_Privileges.h"

namespace VARN_M {

namespace {

// The tables a write-back of that element may change (the record's, its tree's) or fill (the
// type records it may create).
struct Tables {
    std::vector<int> changed;
    std::vector<int> created;
};
Tables TablesOf(int typeId) {
    switch (typeId) {
        case kRcd: return {{224, 246}, {172}};
        case kCircuit: return {{228, 246}, {167, 166, 165, 164}};
        case kElectricalEquipment: return {{238, 246}, {164}};
        default: return {};
    }
}

// The refusals of the tables' rights, one line each; empty when every right is granted.
UnicodeString Refusals(const Tables& tables, AW::CRoDatabase& db) {
    UnicodeString all;
    UnicodeString refusal;
    for (int table : tables.changed)
        if (!CheckUpdatePrivilege(table, refusal, db))
            all += refusal.IsEmpty() ? DialogText(texts::kNoRightForChange) : refusal;
    for (int table : tables.created)
        if (!CheckInsertPrivilege(table, refusal, db))
            all += refusal.IsEmpty() ? DialogText(texts::kNoRightForChange) : refusal;
    return all;
}

// The add-in's own history comment ends with its text; any other comment is the user's.
bool IsHistoryComment(const AnsiString& comment) {
    AnsiString own(TextDB(texts::kExportedToInstrument));
    return !own.IsEmpty() && comment.Length() >= own.Length() &&
           comment.SubString(comment.Length() - own.Length() + 1, own.Length()) == own;
}

}  // namespace

void CExport::StoreParameters(CStr_DBBase& element) {
    Tables tables = TablesOf(element.typeId);
    if (tables.changed.empty()) return;
    CDBImport writer;
    ZVRO::AwCDatabase& db = writer.Database();
    UnicodeString refused = Refusals(tables, db);
    if (!refused.IsEmpty()) {
        DialogMessageBox(DialogText(texts::kParametersNotStored) + refused, MB_OK | MB_ICONWARNING);
        return;
    }
    int64_t id = 0;
    try {
        id = std::stoll(element.dbno.str());
    } catch (const std::exception&) {
        return;  // not a host record of this run
    }
    db.ClearCaches();
    db.StartTransaction();
    try {
        ZVRO::AwAEI_FacilityTreePart* record = nullptr;
        if (element.typeId == kRcd) {
            if (auto* rcd = ZVRO::AwCEI_RCD::FindById(db, id)) {
                if (auto* type = writer.FindOrCreateRcdType(element)) rcd->SetRCD_Type(type);
                record = rcd;
            }
        } else if (element.typeId == kCircuit) {
            if (auto* circuit = ZVRO::AwCEI_Circuit::FindById(db, id)) {
                if (auto* type = writer.FindOrCreateOcpType(element)) circuit->SetOCP_Type(type);
                if (auto* cable = writer.FindOrCreateCableType(element, false)) circuit->SetCableType(cable);
                record = circuit;
            }
        } else if (auto* equipment = ZVRO::AwCEI_Equipment::FindById(db, id)) {
            if (auto* cable = writer.FindOrCreateCableType(element, true)) equipment->SetCableType(cable);
            record = equipment;
        }
        if (record) {
            record->Save(true);
            // The record's tree is the one the values belong to. When the history entry of this
            // export has just made a copy the facility's current tree, this tree becomes current
            // again without the add-in's history comment (the copy keeps it and stands in the
            // history as what went to the instrument), so that the next export finds the values.
            ZVRO::AwCEI_FacilityTree* tree = record->GetFacilityTree();
            if (tree && IsHistoryComment(tree->GetF_COMMENT())) {
                tree->SetF_COMMENT(AnsiString());
                tree->Save(true);
            }
            ZVRO::AwCEI_Facility* facility = tree ? tree->GetFacility() : nullptr;
            if (facility && facility->GetK_CUR_TREE_ID() != tree->GetK_ID()) {
                UnicodeString refusal;
                if (!CheckUpdatePrivilege(ZVRO::AwCEI_Facility::kClass, refusal, db))
                    throw Exception(refusal.IsEmpty() ? DialogText(texts::kNoRightForChange) : refusal);
                facility->SetFacilityTree(tree);
                facility->Save(true);
            }
        }
        db.Commit();
    } catch (const Exception& e) {
        db.Rollback();
        DialogMessageBox(DialogText(texts::kParametersNotStored) + e.Message, MB_OK | MB_ICONWARNING);
    }
    writer.RefreshHostTables();
}

}  // namespace VARN_M
