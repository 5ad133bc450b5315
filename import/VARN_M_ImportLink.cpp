// The import command's side of the instrument link: read-out into a container, the model check,
// the progress of a file source and the command's driver and progress objects.
#include "baselib/config/Btl_paths.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "import/VARN_M_Import.h"
#include "import/VARN_M_ImportTexts.h"
#include "import/VARN_M_ProgressPhase.h"
#include "instrument/VARN_M_Connection.h"
#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_DriverServices.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/vcl/FileNames.h"
#include "platform/win/Kernel32.h"

namespace VARN_M {

namespace {

// Shows nothing; steps keep the interface alive and there is no cancel button to honour.
class CQuietProgress : public IProgress {
public:
    void PrepareDetection() override {}
    void PrepareConnection(int maximum) override { max_ = maximum; }
    void PrepareFileRead(int maximum) override { max_ = maximum; }
    void PrepareTranslationRead() override {}
    void PrepareLanguageRead(int maximum) override { max_ = maximum; }
    void PrepareSequencesRead() override {}
    void PrepareUploadSetup(int steps) override { max_ = steps; }
    void PrepareDatabaseUpload(int maximum) override { max_ = maximum; }
    void PrepareAbort() override {}
    void StartPhase() override {}
    void StopPhase() override {}
    void SetPositionNow(int) override {}
    void StepWithoutCancel() override { Services().ProcessMessages(); }
    void StepAndCheckCancel() override { Services().ProcessMessages(); }
    void StepBelowThreeQuarters() override { Services().ProcessMessages(); }
    int GetMax() const override { return max_; }
    void CheckCancel() override { Services().ProcessMessages(); }
    void ShowPort(const UnicodeString&, const UnicodeString&) override {}

private:
    int max_ = 0;
};

}  // namespace

CImport::CImport() {
    progress_ = ImportServices().NewProgress ? ImportServices().NewProgress() : std::make_unique<CQuietProgress>();
}

// Out of line: the driver is complete only here.
CImport::~CImport() = default;

namespace ImportLink {

bool ReadInstrumentToFile(std::unique_ptr<CDriver>& driver, IProgress& progress, const UnicodeString& fileName) {
    // The translations of this read-out are the ones it brings: a dialect that brings none gets
    // the shipped file, never one that an earlier read-out left.
    DeleteFileW(WorkingFileNameIn(BTL::GetTempPathW(), kTempLanguageFile).c_str());
    if (!ConnectInstrument(driver, progress, false)) return false;
    UnicodeString text;
    if (!ReadInstrumentData(text, driver, progress)) return false;
    ForceDirectories(WorkingFolderIn(BTL::GetTempPathW()));
    UnicodeString scratch = WorkingFileNameIn(BTL::GetTempPathW(), kContainerScratchFile);
    if (WriteContainerFileVia(text, fileName, scratch)) return true;
    // The data were read but cannot be kept (no such folder, no right to write there): the
    // command ends, and not without a word.
    DialogMessageBox(DialogText(texts::kNotStoredInFile) + u"\n" + ContainerFileName(fileName),
                     MB_OK | MB_ICONERROR);
    return false;
}

bool CheckModel(const CStr_TESTDEVICE& device) { return Services().CheckInstrumentModel(device, false); }

std::unique_ptr<CProgressPhase> StartFileSource(IProgress& progress) {
    progress.PrepareFileRead(2);
    return std::make_unique<CProgressPhase>(progress);
}

UnicodeString DataFileName(const UnicodeString& fileName) { return Services().DataFileName(fileName); }


void StepAndCheckCancel(IProgress& progress) { progress.StepAndCheckCancel(); }

}  // namespace ImportLink

}  // namespace VARN_M
