#include "addin/VARN_M_CAddIn.h"

#include <new>

#include "addin/AW_RegisteredClass.h"
#include "addin/VARN_M_AddInTexts.h"
#include "addin/VARN_M_Ci18n.h"
#include "addin/VARN_M_IniFile.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "export/VARN_M_Export.h"
#include "export/VARN_M_Export_TesterNames.h"
#include "export/VARN_M_MExport.h"
#include "import/VARN_M_Import.h"
#include "instrument/VARN_M_Privileges.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/FileNames.h"
#include "platform/win/Kernel32.h"

namespace VARN_M {
namespace {

void* Factory(intptr_t value) { return new CAddIn(value); }

bool gRegistered = false;
bool gConstructed = false;
alignas(CAddIn) unsigned char gStorage[sizeof(CAddIn)];

CAddIn* Stored() { return std::launder(reinterpret_cast<CAddIn*>(gStorage)); }

// Destroys the global instance at unload.
struct Finalizer {
    ~Finalizer() {
        if (gConstructed) {
            gConstructed = false;
            Stored()->~CAddIn();
        }
    }
};

[[maybe_unused]] const bool kMade = (EnsureAddInObject(), true);

}  // namespace

CAddIn::CAddIn(intptr_t) {}

CAddIn::~CAddIn() = default;

int32_t CAddIn::OnReceiveFrom(intptr_t, const UnicodeString& name, intptr_t value) {
    if (name == u"Options") {
        ExecuteOptionsDialog();
        return 1;
    }
    if (name == u"Import") {
        Execute(206);
        return 1;
    }
    // The tester names have no menu entry: the host passes their command in.
    if (name == u"Execute" && value == 208) {
        Execute(208);
        return 1;
    }
    return 0;
}

namespace {

// A command the user's rights do not allow ends with the reason, not in silence.
void ReportMissingRight(int text) {
    if (AW::AAddIn* addIn = AW::AAddIn::Current()) addIn->MessageBox(Text(text), MB_OK | MB_ICONERROR);
}

bool MayImport() { return HasEisTestingRight() && HasImportRight(); }

// Without its language file every text of the add-in is empty: said once, naming the file, with
// the host's text, since the add-in has none then.
void CheckLanguageFile() {
    const UnicodeString file = Ci18n().getFile();
    if (FileExists(file)) return;
    UnicodeString text = I18N_ValueEvalSect(u"ids_AWU", u"IDS_TheFileNotExists", file.c_str());
    BTL::MessageBoxW(text.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace

void CAddIn::AfterFrameworkInit() {
    CheckLanguageFile();
    BuildMenus();
    EnableByRights(MayImport(), HasExportRight());
    try {
        CIniFile settings;
        bool active = settings.addInActive;
        int pause = settings.sendSleepTimeBetweenLines;
        // Writing with a changed value writes every section, so the file holds every key. Both
        // writes reach the file together, and not at all when they leave its text as it was.
        settings.BeginUpdate();
        settings.SetAddInActive(!active);
        settings.Write();
        bool written = !settings.IsModified();  // a failed write was reported once already
        if (pause < 250) settings.SetSendSleepTimeBetweenLines(250);
        settings.SetAddInActive(active);
        if (written) settings.Write();
        settings.Guarded([&settings] { settings.EndUpdate(); });
    } catch (const Exception& e) {
        // The settings file could not even be completed; go on with the defaults in memory.
        AWU::AIniFile::ReportWriteFailure(GetIniFileName(), e.Message);
    }
    UnicodeString working = GetWorkingFolder();
    if (!DirectoryExists(working)) CreateDirectoryW(working.c_str(), nullptr);
}

void CAddIn::AddSupportFiles(TStrings* files) {
    if (!files) return;
    UnicodeString working = GetWorkingFolder();
    for (const char16_t* name :
         {u"KELDRIX_ZENTA_Temp_Import.zrq", u"KELDRIX_ZENTA_Temp_Export.zrq", u"KELDRIX_ZENTA_Temp_Sequences.zrq"}) {
        UnicodeString full = working + name;
        if (FileExists(full)) files->Add(full);
    }
}

void CAddIn::Execute(int command) {
    switch (command) {
        case 206:
            if (MayImport()) {
                CImport import;
                import.Import();
            } else {
                ReportMissingRight(texts::kNoImportRights);
            }
            break;
        case 207:
            if (HasExportRight()) {
                CExport exporter;
                exporter.Export();
            } else {
                ReportMissingRight(texts::kNoExportRight);
            }
            break;
        case 208:  // tester names and machines leave the host too: the export right
            if (HasExportRight()) {
                CExport_TesterNames exporter;
                exporter.Run();
            } else {
                ReportMissingRight(texts::kNoExportRight);
            }
            break;
        case 209:
            if (HasExportRight()) {
                CMExport exporter;
                exporter.Export();
            } else {
                ReportMissingRight(texts::kNoExportRight);
            }
            break;
        default:
            CCmdReceiver::Execute(command);
    }
}

void CAddIn::RegisterFactory() { AW::CRegisteredClass::Register(TypeName(), &Factory); }

CAddIn* CAddIn::Instance() { return gConstructed ? Stored() : nullptr; }

void EnsureAddInObject() {
    if (!gRegistered) {
        CAddIn::RegisterFactory();
        gRegistered = true;
    }
    if (!gConstructed) {
        static Finalizer finalizer;
        new (gStorage) CAddIn(0);
        gConstructed = true;
    }
}

}  // namespace VARN_M
