// Collecting the host's installations into the export's database object, with the count
// question, the progress and the dialogs that follow the collection.
#include "hostdb/ZVRO_Tables.h"

#include <algorithm>

#include "addin/VARN_M_Ci18n.h"
#include "addin/VARN_M_IniFile.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_VARNM_ExportChoice.h"
#include "dialogs/U_VARNM_ExportFilter.h"
#include "dialogs/U_VARNM_ImportInfo.h"
#include "dialogs/U_VARNM_MissingParameter.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "dialogs/U_VARNM_Settings.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "export/VARN_M_Export.h"
#include "export/VARN_M_ExportTexts.h"
#include "hostdb/AW_CRoCursor.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "platform/vcl/SysUtils.h"

namespace VARN_M {

namespace {
// Searched for inside an exception's message to recognise the failure that ends the collection
// loop early.
constexpr const char16_t* kNoObjectDesignation = u"NoObjectDesignation";
}

// Must run before any element is built, because BuildFacilityTree chooses the target fields by
// noAs_ and nameAs_. The marker texts are fetched anew each time, and all but the no-value text
// are converted to AnsiString here.
void CExport::ReadSettings() {
    CIniFile settings;
    noAs_ = settings.importExportNoAs;
    nameAs_ = settings.importExportNameAs;
    treeOrder_ = settings.exportTreeOrder;
    markers_.machine = AnsiString(Text(texts::kMachine));
    markers_.grounding = AnsiString(Text(texts::kEarthing));
    markers_.imd = AnsiString(Text(texts::kInsulationMonitoring));
    markers_.measuringPoint = AnsiString(Text(texts::kMeasuringPoint));
    markers_.rcm = AnsiString(Text(texts::kRcm));
    markers_.noValue = Text(texts::kEquipmentGeneral);
}

// Walks the installations with a cursor, lets BuildFacilityTree add each one's elements to the
// database object, and passes control to CompleteCollection when at least one tree was collected.
// False makes Export stop without building a document.
bool CExport::CollectObjects(CDatabaseObject& db) {
    historyIds.clear();
    ReadSettings();
    CIniFile settings;
    AW::CRoCursor cursor(*hostDatabase, ZVRO::AwCEI_Facility::kClass);
    int count = hostDatabase->GetRecordCount(ZVRO::AwCEI_Facility::kClass, 1);
    if (count == 0) {
        DialogMessageBox(DialogText(texts::kNoInstallationToExport), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // When only part of the installations is to be exported, this question is left out, because
    // CompleteCollection asks for the choice after the collection.
    if (!settings.exportPartOfFacility) {
        // A single installation has a sentence of its own; for three, the text is the start, "3"
        // and the end joined directly.
        UnicodeString question = count == 1 ? DialogText(texts::kOneInstallationGoOn)
                                            : DialogText(texts::kInstallationCountStart) + IntToStr(count) +
                                                  DialogText(texts::kInstallationCountEnd);
        BTL::GAuto_FormPtr<TDLG_ImportInfo> page;
        page->ForExport();
        if (!page->ExecuteQuestion(question)) return false;
    }
    currentFacilityNo = UnicodeString();
    currentFacilityDsgn = UnicodeString();
    currentFacilityId = 0;
    int collected = 0;
    try {
        cursor.Open1(1, true);
        progressForm.Form().PrepareExportCollect(cursor.CountRecords());
        progressForm.Form().StartPhase();
        while (!cursor.isEof()) {
            auto* facility = static_cast<ZVRO::AwCEI_Facility*>(cursor.getCurRecord());
            try {
                if (facility) {
                    // Set before the tree is built, so that these fields name the installation in
                    // hand throughout its walk.
                    currentFacilityNo = UnicodeString(facility->GetF_NO());
                    currentFacilityDsgn = UnicodeString(facility->GetF_DSGN());
                    currentFacilityId = facility->GetK_ID();
                    // Only a completed walk counts and moves the progress on; an installation
                    // without a customer is passed over.
                    if (BuildFacilityTree(facility, db)) {
                        ++collected;
                        progressForm.Form().StepAndCheckCancel();
                    }
                }
            } catch (const Exception& e) {
                // Any other failure is rethrown with its type intact, so the outer handlers can
                // still tell a progress exception from the rest. This one leaves the loop with the
                // count at zero, which leads to the finish page below instead of the completion
                // dialogs.
                if (!e.Message.Contains(kNoObjectDesignation)) throw;
                collected = 0;
                break;
            }
            // Reached for a null record and a failed walk too, so the loop always moves on.
            cursor.Next();
        }
        progressForm.StopPhase();
        if (collected == 0) {
            BTL::GAuto_FormPtr<TDLG_ImportInfo> page;
            page->ForExport();
            page->ShowFinish(DialogText(texts::kNoTreeCollected));
            return true;
        }
        return CompleteCollection(db, collected);
    } catch (const EProgressException&) {
        // Ends the collection without a message of its own, unlike the general handler below.
        progressForm.StopPhase();
        return false;
    } catch (const Exception& e) {
        progressForm.StopPhase();
        // The end marker thrown by CompleteCollection arrives here and is shown as a cancellation,
        // never as raw text. An empty message ends the export silently.
        if (e.Message == kEndOfExport)
            DialogMessageBox(DialogText(texts::kExportCancelled), MB_OK | MB_ICONINFORMATION);
        else if (!e.Message.IsEmpty() && e.Message != Text(texts::kExportCancelled))
            // A host or platform failure ends the export; the user learns why.
            DialogMessageBox(e.Message, MB_OK | MB_ICONERROR);
        return false;
    }
}

// Adds the customer's element and a building below it, then walks the facility tree with the
// building as parent. A null facility or one without a customer yields false before anything is
// added.
bool CExport::BuildFacilityTree(ZVRO::AwCEI_Facility* facility, CDatabaseObject& db) {
    if (!facility) return false;
    ZVRO::AwCCustomer* customer = facility->GetCustomer();
    if (!customer) return false;
    CStr_DBBase* customerElement = GetCustomerObject(customer, db);
    auto* building = new CStr_BUILDING(customerElement);
    building->dbno = DbNoText(facility->GetK_ID());
    // Number and designation can each go to id or txt. With 0 and 2, the members' initial values,
    // the number becomes the id and the designation the text. If both settings name the same
    // field, the designation wins because it is assigned later.
    if (noAs_ == 0) building->id = facility->GetF_NO();
    if (noAs_ == 1) building->txt = facility->GetF_NO();
    if (nameAs_ == 1) building->id = facility->GetF_DSGN();
    if (nameAs_ == 2) building->txt = facility->GetF_DSGN();
    // The building joins the list before its tree is walked, so it stands ahead of its children;
    // BuildNodes writes the nodes in list order.
    db.ObjectList.push_back(building);
    ZVRO::AwCEI_FacilityTree* tree = facility->GetFacilityTree();
    bool walked = CollectTreeParts(building, tree, db);
    // Remembered only after a successful walk, so a facility whose walk failed is not among the
    // exported ones.
    if (walked) exportedFacilities.push_back({facility, tree});
    return walked;
}

}  // namespace VARN_M

namespace VARN_M {

// Runs the dialogs in a fixed order: the optional filter, then the history question, then the
// completion of missing values. Filtering comes first so that the user is not asked about elements
// that were left out. False ends the export quietly, while the thrown end marker makes
// CollectObjects report a cancellation.
bool CExport::CompleteCollection(CDatabaseObject& db, int collected) {
    if (CIniFile().exportPartOfFacility) {
        int choice = 0;
        {
            BTL::GAuto_FormPtr<TTDLG_ExportChoice> dialog;
            if (!dialog->Execute(choice)) return false;
        }
        BTL::GAuto_FormPtr<TTDLG_ExportFilter> filter;
        if (!filter->Execute(choice, db)) return false;
        // Gaps of the elements left out are no longer the export's.
        std::erase_if(missingParameters, [&](const CMissingParameter& p) {
            // Type and record id must both match, since ids are unique only within their table: a
            // gap of circuit 7 is dropped when only an RCD 7 remains in the list.
            AnsiString dbno(p.objectDbNo);
            return std::none_of(db.ObjectList.begin(), db.ObjectList.end(), [&](const CStr_DBBase* e) {
                return e && e->typeId == p.objectType && e->dbno == dbno;
            });
        });
    }
    if (missingParameters.empty()) return true;
    AskForHistory(collected);
    CIniFile settings;
    // With this setting the user confirms the defaults once instead of filling each gap. The
    // branch leaves writeBackParameters as Export reset it, so BuildNodes stores nothing in the
    // host.
    if (settings.missingParameter) {
        BTL::GAuto_FormPtr<TDLG_Settings> dialog;
        if (!dialog->Execute(0, true)) throw Exception(kEndOfExport);
        ApplyDefaultParameters(db);
        return true;
    }
    if (!ShowMissingParameters(&progressForm.Form(), missingParameters, definitionLists)) return false;
    // Only the answer is kept here. The storing happens in BuildNodes, element by element, once
    // the attributes have been built.
    writeBackParameters =
        DialogMessageBox(DialogText(texts::kStoreCompletedParameters), MB_YESNO | MB_ICONQUESTION) == IDYES;
    ApplyMissingParameters(db);
    return true;
}

}  // namespace VARN_M
