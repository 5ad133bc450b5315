#include "import/VARN_M_Import.h"

#include "addin/VARN_M_IniFile.h"
#include "baselib/config/Btl_paths.h"
#include "dialogs/U_VARNM_Choice.h"
#include "dialogs/U_VARNM_Filter.h"
#include "dialogs/U_VARNM_ShowInfo.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Kernel32.h"
#include "xml/VARN_M_CompleteXMLObject.h"
#include "xml/VARN_M_Xml_Import.h"

namespace VARN_M {

CImportServices& ImportServices() {
    static CImportServices services;
    return services;
}

namespace {

// Informs with the add-in's text of that number.
void Tell(int text, UINT icon) { DialogMessageBox(DialogText(text), MB_OK | icon); }

// The error of that number about the file (its "%s", taken as it stands), the reason after it.
void TellAboutFile(int text, const UnicodeString& fileName, const UnicodeString& reason = UnicodeString()) {
    UnicodeString message = StringReplace(DialogText(text), u"%s", u"\"" + fileName + u"\"", 0u);
    if (!reason.IsEmpty()) message += u"\n\n" + reason;
    DialogMessageBox(message, MB_OK | MB_ICONERROR);
}

}  // namespace

void CImport::Import() {
    CIniFile settings;
    if (settings.showChoiceDLG) {
        fileName_ = UnicodeString();
        std::unique_ptr<TDLG_Choice> page(new TDLG_Choice(nullptr));
        if (!page->Execute(sourceChoice_, fileName_)) return;
    } else {
        sourceChoice_ = 0;
        fileName_ = TempDataFileNameIn(BTL::GetTempPathW(), true);
    }

    bool checkFirmware = false;
    if (sourceChoice_ == 0 || sourceChoice_ == 1) {
        if (!ReadFromInstrument()) return;
        checkFirmware = true;
    } else {
        ImportLink::StartFileSource(*progress_);
        CopyTranslationFile();
        ImportLink::StepAndCheckCancel(*progress_);
    }

    CCompleteXMLObject data;
    if (!ReadDataSet(data, checkFirmware)) {
        ImportLink::StopPhase(*progress_);
        return;
    }
    bool accepted = ImportLink::CheckModel(data.TestDevice);
    ImportLink::StopPhase(*progress_);
    if (!accepted) return;

    if (data.Database.InstallationCount > 0)
        InstallationPasses(data);
    else if (data.Database.MachineCount > 0)
        Tell(300010183, MB_ICONWARNING);
}

bool CImport::ReadFromInstrument() {
    return ImportLink::ReadInstrumentToFile(driver_, *progress_, fileName_);
}

// A missing or uncopyable translation file only means untranslated values.
void CImport::CopyTranslationFile() {
    UnicodeString source = ImportLink::DataFileName(u"TranslationFile.zrq");
    if (source.IsEmpty()) return;
    UnicodeString temp = BTL::GetTempPathW();
    ForceDirectories(WorkingFolderIn(temp));
    UnicodeString target = WorkingFileNameIn(temp, kTempLanguageFile);
    CopyFileW(source.c_str(), target.c_str(), FALSE);
}

bool CImport::ReadDataSet(CCompleteXMLObject& data, bool checkFirmware) {
    if (fileName_.IsEmpty()) {
        Tell(300010120, MB_ICONERROR);
        return false;
    }
    AnsiString text;
    try {
        text = LoadDataFileText(fileName_);
    } catch (const Exception& e) {
        TellAboutFile(300010122, fileName_, e.Message);
        return false;
    }
    CXml_Import reader;
    if (!text.IsEmpty() && reader.ImportText(data, text, checkFirmware) != 0) {
        // The reader has said what it met; this says what it means for the import.
        TellAboutFile(300010122, fileName_);
        return false;
    }
    // Nothing read, or no instrument's record in it: no data set of the instrument (bytes that
    // are no container, another program's XML, an export document).
    if (!text.IsEmpty() && !data.TestDevice.orderno.IsEmpty()) return true;
    TellAboutFile(300010121, fileName_);
    return false;
}

void CImport::InstallationPasses(CCompleteXMLObject& data) {
    CFilterObjects installations;
    if (!CollectInstallations(data, installations)) return;
    int n = installations.Count();
    for (;;) {
        CFilterObjects chosen;
        bool good = true;
        bool allDone = false;
        if (n < 2) {
            for (int i = 0; i < n; ++i) {
                installations[i].Index = i;
                chosen.Add(installations[i]);
            }
        } else {
            good = ChooseInstallations(installations, chosen, allDone);
            if (good && allDone) return;
        }
        bool answer = good && ImportInstallations(data, installations, chosen);
        if (n < 2 || !good || !answer) return;
    }
}

bool CImport::CollectInstallations(CCompleteXMLObject& data, CFilterObjects& installations) {
    if (data.Database.ObjectList.empty()) {
        Tell(300010140, MB_ICONINFORMATION);
        return false;
    }
    for (CStr_DBBase* element : data.Database.ObjectList)
        if (element && element->GetTypeId() == kBuilding) AddFilterObject(*element, installations);
    return true;
}

void CImport::AddFilterObject(const CStr_DBBase& installation, CFilterObjects& installations) {
    CFilterObject object;
    object.Installation.id = installation.id;
    object.Installation.txt = installation.txt;
    for (const CStr_DBBase* p = installation.GetParent(); p; p = p->GetParent())
        if (p->GetTypeId() == kCustomer) {
            object.Customer.id = p->id;
            object.Customer.txt = p->txt;
            break;
        }
    installations.Add(object);
}

bool CImport::ChooseInstallations(CFilterObjects& installations, CFilterObjects& chosen, bool& allDone) {
    allDone = true;
    for (const CFilterObject& o : installations.Objects)
        if (!o.Done) allDone = false;
    if (allDone) return true;
    std::unique_ptr<TDLG_Filter> form(new TDLG_Filter(nullptr));
    return form->Execute(installations, chosen, true);
}

bool CImport::ImportInstallations(CCompleteXMLObject& data, CFilterObjects& installations, CFilterObjects& chosen) {
    if (!ImportServices().NewWriter)
        throw Exception(u"The database writer of the import is not available in this build.");
    std::unique_ptr<IInstallationWriter> writer = ImportServices().NewWriter();
    std::vector<UnicodeString> messages;
    bool last = true;
    for (const CFilterObject& o : chosen.Objects) {
        if (o.Index >= 0 && o.Index < installations.Count() && installations[o.Index].Done) continue;
        last = writer->Import(data.Database, o, data.TestDevice);
        if (!last) break;
        if (o.Index >= 0 && o.Index < installations.Count()) installations[o.Index].Done = true;
        messages = writer->GetMessages();
    }
    if (!messages.empty()) {
        std::unique_ptr<TDLG_Info> info(new TDLG_Info(nullptr));
        info->Execute(messages);
    }
    return last;
}

}  // namespace VARN_M
