#include "import/VARN_M_Import.h"

#include "addin/VARN_M_IniFile.h"
#include "baselib/config/Btl_paths.h"
#include "dialogs/U_VARNM_Choice.h"
#include "dialogs/U_VARNM_Filter.h"
#include "dialogs/U_VARNM_ShowInfo.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "import/VARN_M_ImportTexts.h"
#include "import/VARN_M_ProgressPhase.h"
#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_InstrumentTexts.h"
#include "instrument/VARN_M_ModelChecks.h"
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

// An error, the reason after it.
void TellError(UnicodeString message, const UnicodeString& reason) {
    if (!reason.IsEmpty()) message += u"\n\n" + reason;
    DialogMessageBox(message, MB_OK | MB_ICONERROR);
}

// The error of that number about the file (its "%s", taken as it stands), the reason after it.
void TellAboutFile(int text, const UnicodeString& fileName, const UnicodeString& reason = UnicodeString()) {
    TellError(StringReplace(DialogText(text), u"%s", u"\"" + fileName + u"\"", 0u), reason);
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
    // The read-out's phases end with it; the file source's lasts until the model check.
    std::unique_ptr<CProgressPhase> filePhase;
    if (sourceChoice_ == 0 || sourceChoice_ == 1) {
        if (!ReadFromInstrument()) return;
        checkFirmware = true;
    } else {
        filePhase = ImportLink::StartFileSource(*progress_);
        CopyTranslationFile();
        ImportLink::StepAndCheckCancel(*progress_);
    }

    CCompleteXMLObject data;
    if (!ReadDataSet(data, checkFirmware)) return;
    bool accepted = ImportLink::CheckModel(data.TestDevice);
    filePhase.reset();
    if (!accepted) return;

    if (data.Database.InstallationCount > 0)
        InstallationPasses(data);
    else if (data.Database.MachineCount > 0)
        Tell(texts::kMachinesOnly, MB_ICONWARNING);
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

// The one road of every source: the file's text, the translation table the read-out stored (or
// the shipped one), then the data set.
bool CImport::ReadDataSet(CCompleteXMLObject& data, bool checkFirmware) {
    bool read = false;
    CReadFailure failure;
    try {
        read = ImportXmlFile(data, fileName_, checkFirmware, &failure);
    } catch (const Exception& e) {
        TellAboutFile(texts::kFileNotReadable, fileName_, e.Message);
        return false;
    } catch (const std::bad_alloc&) {
        TellAboutFile(texts::kFileNotReadable, fileName_, DialogText(texts::kNotEnoughMemory));
        return false;
    }
    // What the reader could not take (bytes that are no container, text that is no XML), and
    // what holds no instrument's record (another program's XML, an export document), is no data
    // set of the instrument. One box says so, with the reader's reason; none when the user was
    // told already.
    if (!read) {
        if (failure.told) return false;
        // What the instrument sent is no file the user chose: the box says what came.
        if (sourceChoice_ == 0 || sourceChoice_ == 1)
            TellError(DialogText(texts::kReplyUnreadable), failure.reason);
        else
            TellAboutFile(texts::kFileNotReadable, fileName_, failure.reason);
        return false;
    }
    if (!data.TestDevice.orderno.IsEmpty()) return true;
    TellAboutFile(texts::kFileHoldsNoDataSet, fileName_);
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
        Tell(texts::kNoDataToImport, MB_ICONINFORMATION);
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
    if (!ImportServices().NewWriter) throw Exception(DialogText(texts::kDatabasePartMissing));
    std::unique_ptr<IInstallationWriter> writer = ImportServices().NewWriter();
    std::vector<UnicodeString> messages;
    std::vector<UnicodeString> written;
    bool last = true;
    bool cancelled = false;
    for (const CFilterObject& o : chosen.Objects) {
        if (o.Index >= 0 && o.Index < installations.Count() && installations[o.Index].Done) continue;
        last = writer->Import(data.Database, o, data.TestDevice);
        if (last) {
            if (o.Index >= 0 && o.Index < installations.Count()) installations[o.Index].Done = true;
            // The information at the end covers every installation of the pass.
            for (const UnicodeString& m : writer->GetMessages()) messages.push_back(m);
            written.push_back(o.Name());
        }
        cancelled = writer->Cancelled();
        if (!last || cancelled) break;
    }
    if (cancelled) {
        TellCancelled(written);
        last = false;
    }
    if (!messages.empty()) {
        std::unique_ptr<TDLG_Info> info(new TDLG_Info(nullptr));
        info->Execute(messages);
    }
    return last;
}

// The pass ends at a cancel; the user learns which installations are in the database.
void CImport::TellCancelled(const std::vector<UnicodeString>& written) {
    UnicodeString text = DialogText(texts::kCancelledWrittenSoFar);
    if (written.empty()) {
        text += u"\n" + DialogText(texts::kNoInstallation);
    } else {
        for (const UnicodeString& name : written) text += u"\n" + name;
    }
    DialogMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

}  // namespace VARN_M
