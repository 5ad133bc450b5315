// The module itself: its registration with its meta-module, what it answers the host, the
// progress form of its read-out, and the import flow with its answers.
#include "import/VARN_M_MPwrInstTester.h"

#include "addin/AWU_AAddIn.h"
#include "addin/AW_AMetaModule.h"
#include "addin/VARN_M_Ci18n.h"
#include "addin/VARN_M_IniFile.h"
#include "baselib/config/Btl_paths.h"
#include "dialogs/U_VARNM_Choice.h"
#include "dialogs/U_VARNM_ImportInfo.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "dialogs/U_VARNM_Settings.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "import/VARN_M_Import.h"
#include "import/VARN_M_ImportTexts.h"
#include "instrument/VARN_M_Driver.h"
#include "instrument/VARN_M_DriverServices.h"
#include "instrument/VARN_M_ModelChecks.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FileNames.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Shell.h"

namespace VARN_M {
namespace {

// Carries an installation-test import from the host's call to the finish page. Import3 stores the
// kind of test and clears the old results, Import2 turns every exception it catches into a return
// code, and RunImport runs the steps: dialogs, read-out or data file, model check, selection,
// writing. The steps pass their data through state_, so each depends on what the earlier ones left
// there. The database, the progress form and its handler are made on first use and then kept for
// the life of the module.
AW::GMetaModule<CMPwrInstTester>& MetaModule() {
    static AW::GMetaModule<CMPwrInstTester> meta;
    return meta;
}

// The comma expression calls MetaModule() during static initialization, so the meta-module exists
// as soon as the library is loaded and not only when something asks for it.
[[maybe_unused]] const bool kRegistered = (MetaModule(), true);

}  // namespace

// The bar wraps round while many ports are tried.
void CDetectionHandler::ShowPortTry(const UnicodeString& port, const UnicodeString& detail) {
    // The reset comes before the step: with a maximum of 10, a bar standing at 10 goes to 0 and
    // then shows 1.
    if (form_.GetPosition() == form_.GetMax()) form_.SetPosition(0);
    form_.IncPosition(1);
    form_.SetText2(UnicodeString(AnsiString(Text(texts::kSearchingAt) + port)));
    form_.FLabel3->SetCaption(detail.IsEmpty() ? UnicodeString()
                                               : UnicodeString(AnsiString(Text(texts::kBaudRate) + detail)));
    // The search runs on inside the caller's loop, so waiting window messages have to be let
    // through here for the form to repaint.
    Services().ProcessMessages();
}

CMPwrInstTester::CMPwrInstTester(int hostHandle) : AM_PwrInstTester(hostHandle, true) {}

CMPwrInstTester::~CMPwrInstTester() = default;

UnicodeString CMPwrInstTester::GetCaption() {
    AW::AAddIn* addIn = AW::AAddIn::Current();
    return addIn ? addIn->GetCaption() : UnicodeString();
}

UnicodeString CMPwrInstTester::GetVersionText() {
    AWU::AAddIn* addIn = AWU::AAddIn::CurrentFramework();
    return addIn ? addIn->GetFileVersion() : UnicodeString();
}

void CMPwrInstTester::Init() { Driver.reset(); }

// The module keeps no help file of its own, so the user is told that there is none.
void CMPwrInstTester::ExecuteHelp(int) {
    UnicodeString path;
    if (path.IsEmpty() || !FileExists(path)) {
        DialogMessageBox(Text(texts::kHelpFileNotFound) + path, MB_OK | MB_ICONERROR);
        return;
    }
    ShellExecuteW(nullptr, u"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CMPwrInstTester::ExecuteOptionsDialog() {
    std::unique_ptr<TDLG_Settings> form(new TDLG_Settings(nullptr));
    form->Execute(0, false);
}

// Answers true even for a null info, which is then left unfilled. The identity is the shared one
// that RunImport clears before each read-out.
bool CMPwrInstTester::GetTesterInfo(AW::CTesterInfo* info) {
    if (info) *info = TesterIdentity();
    return true;
}

void CMPwrInstTester::ReleaseDriver() { Driver.reset(); }

CInstTestSettings CMPwrInstTester::ReadSettings() {
    CIniFile ini;
    CInstTestSettings s;
    s.ShowImportInfoDLG = ini.showImportInfoDLG;
    s.ShowChoiceDLG = ini.showChoiceDLG;
    s.ShowImportFinishDLG = ini.showImportFinishDLG;
    s.DisplayMachineFilter = ini.displayMachineFilter;
    s.MeasurementFilter = ini.measurementFilter;
    s.ImportPInstNewLine = ini.importPInstNewLine;
    s.ImportExportNoAs = ini.importExportNoAs;
    s.ImportExportNameAs = ini.importExportNameAs;
    return s;
}

ZVRO::AwCDatabase& CMPwrInstTester::HostDatabase() {
    if (!database_) database_ = std::make_unique<ZVRO::AwCDatabase>();
    return *database_;
}

TDLG_PROGRESSBAR& CMPwrInstTester::ProgressForm() {
    if (!progressForm_) progressForm_ = std::make_unique<TDLG_PROGRESSBAR>(nullptr);
    return *progressForm_;
}

// The handler keeps a reference to the form. progress_ is declared after progressForm_ and is
// therefore destroyed first; keep that order.
IProgress& CMPwrInstTester::Progress() {
    if (!progress_) progress_ = std::make_unique<CDetectionHandler>(ProgressForm());
    return *progress_;
}

// A copy that fails only leaves the values untranslated.
void CMPwrInstTester::CopyTranslationFile() {
    UnicodeString source = Services().DataFileName(u"TranslationFile.zrq");
    if (source.IsEmpty()) return;
    UnicodeString temp = BTL::GetTempPathW();
    // CopyFileW creates no folders, so the working folder has to exist first. Its FALSE argument
    // lets the copy replace one from an earlier import.
    ForceDirectories(WorkingFolderIn(temp));
    CopyFileW(source.c_str(), WorkingFileNameIn(temp, kTempLanguageFile).c_str(), FALSE);
}

// The results are cleared and the kind is stored before the range check, so a kind outside 0 to 2
// answers 0 but still changes the state.
int32_t CMPwrInstTester::Import3(int kind) {
    CopyTranslationFile();
    state_.Results.clear();
    state_.ImportKind = kind;
    if (kind < 0 || kind > 2) return 0;
    return Import2(kind == 1);
}

// Answers 1 for an import that ran to its end or was cancelled on a form, and 0 after an error.
// The flag is ignored; RunImport goes by state_.ImportKind.
int32_t CMPwrInstTester::Import2(bool) {
    // The form lives as long as the module: a Cancel that an earlier import left is no part of
    // this one.
    ProgressForm().TakeUserCancel();
    CopyTranslationFile();
    state_.DesignationWarningShown = false;
    try {
        return RunImport();
    } catch (const EProgressException&) {
        // The user cancelled on the progress form: the import ends as any cancel does.
        ProgressForm().StopPhase();
        return 1;
    } catch (const Exception& e) {
        ProgressForm().StopPhase();
        // BuildMeasurementParameter throws this text when the user gives up at the designation
        // question, so it ends the import without an error message.
        if (e.Message.Pos(u"DO_CANCEL") > 0) return 0;
        DialogMessageBox(e.Message, MB_OK | MB_ICONERROR);
        return 0;
    } catch (const std::exception& e) {
        ProgressForm().StopPhase();
        DialogMessageBox(UnicodeString::FromUtf8(e.what()), MB_OK | MB_ICONERROR);
        return 0;
    }
}

int32_t CMPwrInstTester::RunImport() {
    CInstTestSettings settings = ReadSettings();
    if (state_.ImportKind == 1 && settings.ShowImportInfoDLG) {
        bool show = true;
        std::unique_ptr<TDLG_ImportInfo> page(new TDLG_ImportInfo(nullptr));
        if (!page->Execute(Text(texts::kTakeOverIntroduction), show)) return 1;
        // The page may have changed show; the file is written only if that made the settings
        // differ.
        CIniFile ini;
        ini.SetShowImportInfoDLG(show);
        if (ini.IsModified()) ini.Write();
    }
    bool ok = true;
    if (settings.ShowChoiceDLG) {
        std::unique_ptr<TDLG_Choice> page(new TDLG_Choice(nullptr));
        ok = page->Execute(state_.SourceChoice, state_.DataFileName);
    } else {
        state_.SourceChoice = 0;
        // Without the choice page the source is 0, so the instrument is read into the temporary
        // data file.
        state_.DataFileName = GetTempDataFileName(true);
    }
    if (!ok) return 1;
    state_.ImportedCount = 0;
    TesterIdentity() = AW::CTesterInfo();
    // Sources 0 and 1 fill DataFileName from the instrument first; with another source the file is
    // parsed as it stands.
    if (state_.SourceChoice == 0 || state_.SourceChoice == 1) ok = ReadOut();

    // Owns the measurements that state_ points to, so it must outlive WriteInstallationData, and
    // those pointers must not be followed after this function returns.
    CCompleteXMLObject data;
    if (ok && !ImportXmlFile(data, state_.DataFileName, true)) return 0;
    if (!CheckInstrumentModel(data.TestDevice, false)) return 0;
    CFilterObjects found, chosen;
    if (ok && SelectMeasurements(data, found)) {
        ok = ChooseInstallations(found, chosen);
        if (ok) ok = WriteInstallationData(data, chosen);
        if (ok && settings.ShowImportFinishDLG) {
            std::unique_ptr<TDLG_ImportInfo> page(new TDLG_ImportInfo(nullptr));
            page->ShowFinish(Text(texts::kMeasuredValuesTakenOver) +
                             UnicodeString::FromUtf8(std::to_string(state_.ImportedCount)));
        }
    }
    // Also reached when the user chose nothing or a step answered false, so 1 does not prove that
    // values were taken over.
    return 1;
}

// The read-out of the data-set import: a data file that cannot be stored is reported there.
bool CMPwrInstTester::ReadOut() { return ImportLink::ReadInstrumentToFile(Driver, Progress(), state_.DataFileName); }

}  // namespace VARN_M
