// What the database writer of the data-set import needs of units built elsewhere: its settings,
// texts by number, message boxes, the new-test question, the result filter, the host's
// selection lists and the progress form. The writer is written against this interface once;
// the add-in installs its real dialogs, and until it does the defaults below answer.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "platform/vcl/UnicodeString.h"

namespace VARN_M {

class CEI_TRI_ResultWithParameter;

// The settings of section "SPECIFIC" that the writer reads, with their defaults.
struct CImportSettings {
    bool ImportEI_UpdateDetails = true;
    bool AddGeneralTest = true;
    bool MeasurementFilter = false;
    int ImportExportNoAs = 0;
    int ImportExportNameAs = 2;
    UnicodeString TaskKind;
    int DefaultTestIntervall_Month = 12;
};

// The user's cancel in the progress form, as the writer sees it. Not of the platform's
// exception family, so that no handler of errors catches it by mistake.
class CImportCancel : public std::exception {
public:
    const char* what() const noexcept override { return "DO_CANCEL"; }
};

// What the result filter did with the rows.
enum class EResultFilter { Confirmed, Cancelled, Failed };

class IDBImportServices {
public:
    enum EBox { Information, Warning, Error, YesNoWarning };

    virtual ~IDBImportServices() = default;
    virtual CImportSettings ReadSettings() = 0;
    // Texts of the add-in's language file and of its database texts; empty when it has none.
    virtual UnicodeString Text(int number) = 0;
    virtual UnicodeString DBText(int number) = 0;
    // Answers true for Yes (and for the OK of the other kinds).
    virtual bool MessageBox(const UnicodeString& text, EBox kind) = 0;
    // The question of a new test or an extension: 0 new test, 1 extension, -1 closed.
    virtual int AskNewTestOrExtension() = 0;
    // The result filter over the rows: on Confirmed the rows are those the user kept; on
    // Cancelled they are empty; on Failed they are empty and the message says why.
    virtual EResultFilter FilterResults(std::vector<CEI_TRI_ResultWithParameter>& rows, UnicodeString& message) = 0;
    // The host's selection lists; 0 when the user chose nothing.
    virtual int64_t SelectCustomer() = 0;
    virtual int64_t SelectFacility() = 0;
    virtual int64_t SelectEmployee() = 0;
    // Has the host duplicate the current tree of the facility; the new tree's id, 0 for none.
    virtual int64_t DuplicateFacilityTree(int64_t facilityId) = 0;
    // The host's pending last error shown; true when there was one.
    virtual bool ShowLastError() = 0;
    // The progress form of the database phase. StepAndCheckCancel raises CImportCancel (or the
    // progress form's EProgressException) after the user pressed Cancel.
    virtual void PrepareDatabaseImport(int maximum) = 0;
    virtual void StartPhase() = 0;
    virtual void StopPhase() = 0;
    virtual void StepAndCheckCancel() = 0;
    // `count` steps that do no work between them, taken at once: the bar ends where the single
    // steps would leave it, and messages and Cancel are looked at once. Taken one by one unless
    // a form can do better.
    virtual void StepsAndCheckCancel(int count) {
        for (int i = 0; i < count; ++i)
            StepAndCheckCancel();
    }
    // Cancel was pressed and no step has raised it yet, also when the phase has ended; asking
    // handles it.
    virtual bool CancelPressed() = 0;
    virtual void SetDetailText(const UnicodeString& text) = 0;
};

// The result filter dialog that the default services show, as the add-in installs it; until
// one is installed (null) they keep every row.
using ResultFilterDialog = EResultFilter (*)(std::vector<CEI_TRI_ResultWithParameter>& rows, UnicodeString& message);
void SetResultFilterDialog(ResultFilterDialog dialog);

// The services in force, and their replacement (answers the previous ones).
IDBImportServices& DBImportServices();
std::unique_ptr<IDBImportServices> InstallImportServices(std::unique_ptr<IDBImportServices> services);

// The defaults until the add-in's import dialogs are installed: the add-in's settings file and
// language file; message boxes through the add-in's host message box; the host's list dialogs
// and tree duplication; the add-in's progress form; the new-test question answers -1 (as a
// closed form) until its dialog exists; the result filter is the installed dialog.
class CDefaultDBImportServices : public IDBImportServices {
public:
    CDefaultDBImportServices();
    ~CDefaultDBImportServices() override;
    CImportSettings ReadSettings() override;
    UnicodeString Text(int number) override;
    UnicodeString DBText(int number) override;
    bool MessageBox(const UnicodeString& text, EBox kind) override;
    int AskNewTestOrExtension() override { return -1; }
    EResultFilter FilterResults(std::vector<CEI_TRI_ResultWithParameter>& rows, UnicodeString& message) override;
    int64_t SelectCustomer() override;
    int64_t SelectFacility() override;
    int64_t SelectEmployee() override;
    int64_t DuplicateFacilityTree(int64_t facilityId) override;
    bool ShowLastError() override;
    void PrepareDatabaseImport(int maximum) override;
    void StartPhase() override;
    void StopPhase() override;
    void StepAndCheckCancel() override;
    void StepsAndCheckCancel(int count) override;
    bool CancelPressed() override;
    void SetDetailText(const UnicodeString& text) override;

private:
    struct Progress;
    std::unique_ptr<Progress> progress_;
};

}  // namespace VARN_M
