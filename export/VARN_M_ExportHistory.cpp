// The history entry of an exported installation: the current tree gets a dated comment and
// stays behind as history, a copy becomes the facility's current tree. One host transaction
// per installation, rolled back on every failure.
#include "addin/AW_ListDialogs.h"
#include "addin/VARN_M_Ci18n.h"
#include "addin/VARN_M_IniFile.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "export/VARN_M_Export.h"
#include "export/VARN_M_ExportTexts.h"
#include "hostdb/AW_CRoFieldNos.h"
#include "hostdb/AW_CRoKey.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "hostdb/ZVRO_Tables.h"
#include "instrument/VARN_M_Privileges.h"
#include "platform/vcl/DateTimeFormat.h"

namespace VARN_M {

namespace {
// More tree numbers than any facility holds: a generator that keeps answering taken numbers
// (a counter that cannot be stored, for one) ends the search instead of the program.
constexpr int kMaxTreeNumberTries = 10000;
}

bool CExport::TreeNumberExists(ZVRO::AwCDatabase& db, const UnicodeString& number) {
    AW::CRoKey key;
    key.AddAString(AnsiString(number));
    AW::CRoFieldNos fields;
    fields.Add(3);
    return db.LoadRecord(ZVRO::AwCEI_FacilityTree::kClass, key, fields) != nullptr;
}

ZVRO::AwCEI_FacilityTree* CExport::LoadFacilityTree(ZVRO::AwCDatabase& db, int64_t id) {
    try {
        AW::CRoKey key;
        key.AddInt64(id);
        AW::CRoFieldNos fields;
        fields.Add(0);
        return dynamic_cast<ZVRO::AwCEI_FacilityTree*>(db.LoadRecord(ZVRO::AwCEI_FacilityTree::kClass, key, fields));
    } catch (const Exception&) {
        return nullptr;
    }
}

bool CExport::SaveFacility(ZVRO::AwCDatabase& db, ZVRO::AwCEI_Facility* facility) {
    UnicodeString refusal;
    if (!CheckUpdatePrivilege(ZVRO::AwCEI_Facility::kClass, refusal, db)) return false;
    facility->Save(true);
    return true;
}

void CExport::ReserveTreeNumber(ZVRO::AwCDatabase& db, ZVRO::AwCEI_Facility* facility) {
    int n = facility->GetF_FACILITY_TREE_NO_GEN();
    for (int tries = 0;; ++tries) {
        if (tries == kMaxTreeNumberTries) throw Exception(DialogText(texts::kNoFreeHistoryTreeNumber));
        ++n;
        facility->SetF_FACILITY_TREE_NO_GEN(n);
        // Without the right to store the counter the numbers never move: nothing to search.
        if (!SaveFacility(db, facility)) throw Exception(DialogText(texts::kNoRightForHistory));
        if (!TreeNumberExists(db, db.GenFacilityPartNo(facility->GetK_ID(), 0))) break;
    }
    facility->SetF_FACILITY_TREE_NO_GEN(n - 1);
    SaveFacility(db, facility);
}

void CExport::AddToHistory(ZVRO::AwCDatabase& db, ZVRO::AwCEI_Facility* facility) {
    db.ClearCaches();
    db.StartTransaction();
    try {
        UnicodeString refusal;
        if (!HasInsertPrivilege(ZVRO::AwCEI_FacilityTree::kClass, db) ||
            !CheckUpdatePrivilege(ZVRO::AwCEI_Facility::kClass, refusal, db))
            throw Exception(DialogText(texts::kNoRightForHistory));
        ZVRO::AwCEI_FacilityTree* current = facility->GetFacilityTree();
        // A facility without a tree has nothing to keep.
        if (!current) throw Exception(DialogText(texts::kTreeNotCopied));
        AnsiString format = facility->GetF_FACILITY_TREE_NO_FORMAT();
        AW::CLST_EI_Facility list(0, true);
        list.First();
        while (!list.Eof() && list.GetCurrID() != facility->GetK_ID()) list.Next();
        // The host copies the tree of the list's row: it must be this facility's.
        if (list.Eof()) throw Exception(DialogText(texts::kTreeNotCopied));
        current->SetF_COMMENT(
            AnsiString(DateTimeToStr(Now()) + u": " + TextDB(texts::kExportedToInstrument)));
        current->Save(true);
        ReserveTreeNumber(db, facility);
        list.Refresh();
        int64_t copyId = list.DupCurTree();
        if (copyId == 0) copyId = list.DupCurTree();
        ZVRO::AwCEI_FacilityTree* copy = copyId ? LoadFacilityTree(db, copyId) : nullptr;
        ZVRO::AwCEI_Facility* owner = copy ? copy->GetFacility() : nullptr;
        if (!copy || !owner || owner->GetK_ID() != facility->GetK_ID())
            throw Exception(DialogText(texts::kTreeNotCopied));
        facility->SetF_FACILITY_TREE_NO_FORMAT(format);
        facility->SetFacilityTree(copy);
        facility->Save(true);
        db.Commit();
    } catch (...) {
        db.Rollback();
        throw;
    }
}

void CExport::AskForHistory(int collected) {
    CIniFile settings;
    if (!settings.displayHistoryQuery || missingParameters.empty()) return;
    if (DialogMessageBox(
            DialogText(collected > 1 ? texts::kAddInstallationsToHistory : texts::kAddInstallationToHistory),
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    for (const CMissingParameter& p : missingParameters) {
        if (historyIds.count(p.facilityId)) continue;
        historyIds[p.facilityId] = p.facilityId;
        if (ZVRO::AwCEI_Facility* facility = ZVRO::AwCEI_Facility::FindById(*hostDatabase, p.facilityId)) {
            try {
                AddToHistory(*hostDatabase, facility);
            } catch (const Exception& e) {
                // That installation keeps its tree; the export goes on.
                DialogMessageBox(DialogText(texts::kNotAddedToHistory) +
                                     UnicodeString(facility->GetF_DSGN()) + u"\n" + e.Message,
                                 MB_OK | MB_ICONWARNING);
            }
        }
    }
}

}  // namespace VARN_M
