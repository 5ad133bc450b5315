// The default services of the database writer: the host's message box, list dialogs and last
// error through the add-in object; texts as their numbers until the text catalogue is wired.
#include "import/VARN_M_DBImportServices.h"

#include <string>

#include "addin/AW_AAddIn.h"
#include "addin/AW_ListDialogs.h"
#include "addin/VARN_M_Ci18n.h"
#include "addin/VARN_M_IniFile.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "import/VARN_M_ResultWithParameter.h"
#include "platform/win/WinTypes.h"

namespace VARN_M {

// Serves the database import with settings, texts, progress display, message boxes and selection
// lists by passing each request to the ini file, the text catalogue, a progress form or the host's
// dialogs. The form is created by the first PrepareDatabaseImport; until then the other progress
// calls do nothing. The result filter is a dialog function registered for the whole process, and
// without one the rows count as confirmed.
struct CDefaultDBImportServices::Progress {
    BTL::GAuto_FormPtr<TDLG_PROGRESSBAR> form;
};

CDefaultDBImportServices::CDefaultDBImportServices() = default;
// Defined here, below Progress, because destroying a unique_ptr needs the complete type.
CDefaultDBImportServices::~CDefaultDBImportServices() = default;

// Each call reads through a new ini object and answers a copy, so the caller's settings stay the
// same during its import.
CImportSettings CDefaultDBImportServices::ReadSettings() {
    CIniFile ini;
    CImportSettings s;
    s.ImportEI_UpdateDetails = ini.importEIUpdateDetails;
    s.AddGeneralTest = ini.addGeneralTest;
    s.MeasurementFilter = ini.measurementFilter;
    s.ImportExportNoAs = ini.importExportNoAs;
    s.ImportExportNameAs = ini.importExportNameAs;
    s.TaskKind = ini.taskKind;
    s.DefaultTestIntervall_Month = ini.defaultTestIntervalMonths;
    return s;
}

// The namespace must be written out, since a plain Text would find this method and call itself
// without end.
UnicodeString CDefaultDBImportServices::Text(int number) { return VARN_M::Text(number); }

// The database texts share the language file until their own catalogue exists.
UnicodeString CDefaultDBImportServices::DBText(int number) { return VARN_M::Text(number); }

void CDefaultDBImportServices::PrepareDatabaseImport(int maximum) {
    // The form is kept for further imports; only the preparation with the new maximum is repeated.
    if (!progress_) progress_ = std::make_unique<Progress>();
    progress_->form->PrepareDatabaseImport(maximum);
}

void CDefaultDBImportServices::StartPhase() {
    if (progress_) progress_->form->StartPhase();
}

void CDefaultDBImportServices::StopPhase() {
    if (progress_) progress_->form->StopPhase();
}

void CDefaultDBImportServices::StepAndCheckCancel() {
    if (progress_) progress_->form->StepAndCheckCancel();
}

void CDefaultDBImportServices::StepsAndCheckCancel(int count) {
    // A count of 0 must stop here, as the calculation below would otherwise move the bar back by
    // one.
    if (!progress_ || count <= 0) return;
    TDLG_PROGRESSBAR* form = progress_->form;
    // The bar clamps at its maximum, so one move lands where the single steps would.
    form->fProgressBar->SetPosition(form->GetPosition() + (count - 1));
    form->StepAndCheckCancel();
}

bool CDefaultDBImportServices::CancelPressed() { return progress_ && progress_->form->TakeUserCancel(); }

void CDefaultDBImportServices::SetDetailText(const UnicodeString& text) {
    if (progress_) progress_->form->SetDetailText(text);
}

// For the question only Yes gives true; the other kinds have nothing to decide and give true
// whatever was answered.
bool CDefaultDBImportServices::MessageBox(const UnicodeString& text, EBox kind) {
    UINT flags = MB_OK;
    switch (kind) {
        case Information: flags = MB_OK | MB_ICONINFORMATION; break;
        case Warning: flags = MB_OK | MB_ICONWARNING; break;
        case Error: flags = MB_OK | MB_ICONERROR; break;
        case YesNoWarning: flags = MB_YESNO | MB_ICONWARNING; break;
    }
    int answer = AW::ShowAddInBox(text, flags);
    return kind == YesNoWarning ? answer == IDYES : true;
}

namespace {
ResultFilterDialog gResultFilterDialog = nullptr;
}  // namespace

// Passing null takes the dialog out again, and FilterResults then confirms the rows unchanged.
void SetResultFilterDialog(ResultFilterDialog dialog) { gResultFilterDialog = dialog; }

EResultFilter CDefaultDBImportServices::FilterResults(std::vector<CEI_TRI_ResultWithParameter>& rows,
                                                      UnicodeString& message) {
    if (!gResultFilterDialog) return EResultFilter::Confirmed;
    return gResultFilterDialog(rows, message);
}

int64_t CDefaultDBImportServices::SelectCustomer() {
    AW::CLST_Customer list(0, true);
    return list.ExecuteSelectLST();
}

int64_t CDefaultDBImportServices::SelectFacility() {
    AW::CLST_EI_Facility list(0, true);
    return list.ExecuteSelectLST();
}

int64_t CDefaultDBImportServices::SelectEmployee() {
    AW::CLST list(10);
    return list.ExecuteSelectLST();
}

// Duplicating works on the list's current entry, so the list is first moved to the facility. The
// answer is the new id, or 0 if the facility is not in the list or both attempts gave none.
int64_t CDefaultDBImportServices::DuplicateFacilityTree(int64_t facilityId) {
    AW::CLST_EI_Facility list(0, true);
    list.First();
    while (!list.Eof() && list.GetCurrID() != facilityId) list.Next();
    if (list.Eof()) return 0;
    list.Refresh();
    int64_t id = list.DupCurTree();
    if (id == 0) id = list.DupCurTree();
    list.Refresh();
    return id;
}

// True only if there is a current add-in object and it reports an error as shown.
bool CDefaultDBImportServices::ShowLastError() {
    AW::AAddIn* addIn = AW::AAddIn::Current();
    return addIn && addIn->ShowLastError() != 0;
}

}  // namespace VARN_M
