// The import command's writer and progress form: the database writer and the add-in's
// progress form, installed when the library loads; the writer asks its new-test question and
// shows its result filter with the add-in's dialogs.
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_VARNM_Msg.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "dialogs/U_VARNM_ResultFilter.h"
#include "import/VARN_M_DBImport.h"
#include "import/VARN_M_DBImportServices.h"
#include "import/VARN_M_Import.h"
#include "instrument/VARN_M_DriverServices.h"

namespace VARN_M {
namespace {

class CDBImportWriter : public IInstallationWriter {
public:
    bool Import(CDatabaseObject& database, const CFilterObject& installation, const CStr_TESTDEVICE& device) override {
        return writer_.Import(database, installation, device);
    }
    std::vector<UnicodeString> GetMessages() const override { return writer_.GetMessages(); }
    bool Cancelled() const override { return writer_.Cancelled(); }

private:
    CDBImport writer_;
};

// The form lives as long as the progress that shows it.
struct ProgressFormHolder {
    std::unique_ptr<TDLG_PROGRESSBAR> form = std::make_unique<TDLG_PROGRESSBAR>(nullptr);
};

class COwnedProgressForm : private ProgressFormHolder, public CProgressBarForm {
public:
    COwnedProgressForm() : CProgressBarForm(*form) {}
};

class CAddInDBImportServices : public CDefaultDBImportServices {
public:
    int AskNewTestOrExtension() override {
        BTL::GAuto_FormPtr<TDLG_Msg> form;
        return form->Execute();
    }
};

std::unique_ptr<IInstallationWriter> NewWriter() { return std::make_unique<CDBImportWriter>(); }
std::unique_ptr<IProgress> NewProgress() { return std::make_unique<COwnedProgressForm>(); }

[[maybe_unused]] const bool kInstalled = [] {
    ImportServices().NewWriter = &NewWriter;
    ImportServices().NewProgress = &NewProgress;
    SetResultFilterDialog(&ShowResultFilter);
    InstallImportServices(std::make_unique<CAddInDBImportServices>());
    return true;
}();

}  // namespace
}  // namespace VARN_M
