// What the instrument driver needs of units that are built elsewhere: its settings, texts by
// number, the progress form, the model checks and the data-file store. Each need is one small
// interface here, so that the driver is written against it once; the add-in's own units answer
// by default, and tests may install services of their own.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "addin/AW_Modules.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "xml/VARN_M_CStr_TESTDEVICE.h"

namespace VARN_M {

// The settings the driver and the connection functions read, with the defaults of the settings
// file ("Logging active", "BaudRate", "SendSleepTimeBetweenLines", "Used port",
// "Max. ports number", "Export sequences").
struct CDriverSettings {
    bool LoggingActive = true;
    int BaudRate = 115200;
    int SendSleepTimeBetweenLines = 250;
    int UsedPort = -1;  // a port index; -1 scans
    int MaxPortsNumber = 30;
    int ExportSequences = 1;
};

// The progress form as the driver and the connection functions drive it. The step functions
// raise the progress form's cancel value (EProgressException) when the user pressed Cancel; it is
// not of the platform's exception family, so no retry or swallowing of errors ever catches it.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void PrepareDetection() = 0;
    virtual void PrepareConnection(int maximum) = 0;
    virtual void PrepareFileRead(int maximum) = 0;
    virtual void PrepareTranslationRead() = 0;
    virtual void PrepareLanguageRead(int maximum) = 0;
    virtual void PrepareSequencesRead() = 0;
    virtual void PrepareUploadSetup(int steps) = 0;
    virtual void PrepareDatabaseUpload(int maximum) = 0;
    // The phase of a cancelled transfer while the instrument's answer to the abort is awaited.
    virtual void PrepareAbort() = 0;
    virtual void StartPhase() = 0;
    virtual void StopPhase() = 0;
    virtual void SetPositionNow(int position) = 0;
    virtual void StepWithoutCancel() = 0;
    virtual void StepAndCheckCancel() = 0;
    virtual void StepBelowThreeQuarters() = 0;
    virtual int GetMax() const = 0;
    // Lets the platform process pending messages and raises the cancel value after a Cancel.
    virtual void CheckCancel() = 0;
    // Shows which port the detection tries.
    virtual void ShowPort(const UnicodeString& port, const UnicodeString& baud) = 0;
};

// The identification record of the model check is the data set's (CStr_TESTDEVICE).

class IDriverServices {
public:
    virtual ~IDriverServices() = default;
    virtual CDriverSettings ReadSettings() = 0;
    // The text of the add-in's text catalogue.
    virtual UnicodeString Text(int number) = 0;
    // Compatible-model test and the model check of a compatible model (the user may decline).
    virtual bool IsCompatibleModel(const AnsiString& orderNo) = 0;
    virtual bool CheckInstrumentModel(const CStr_TESTDEVICE& device, bool forExport) = 0;
    virtual bool IsT885ModelGroup(const AnsiString& orderNo) = 0;
    // Stores a text as a data file of the working folder (a container); false when it was not
    // stored.
    virtual bool SaveDataFile(const AnsiString& text, const UnicodeString& fileName) = 0;
    // The text of a data file of the working folder; empty when there is none.
    virtual AnsiString LoadDataFileText(const UnicodeString& fileName) = 0;
    // Full names of a file in the working folder and in the add-in's data folder; empty while
    // the folders are not known.
    virtual UnicodeString WorkingFileName(const UnicodeString& fileName) = 0;
    virtual UnicodeString DataFileName(const UnicodeString& fileName) = 0;
    // Lets the platform process pending messages.
    virtual void ProcessMessages() = 0;
};

// The services in force, and their replacement (answers the previous ones).
IDriverServices& Services();
std::unique_ptr<IDriverServices> InstallServices(std::unique_ptr<IDriverServices> services);

// The add-in's units: the settings file, the texts by number, the model checks, the container
// store of the working folder and the add-in's data folder.
class CAddInDriverServices : public IDriverServices {
public:
    CDriverSettings ReadSettings() override;
    UnicodeString Text(int number) override;
    bool IsCompatibleModel(const AnsiString& orderNo) override;
    bool CheckInstrumentModel(const CStr_TESTDEVICE& device, bool forExport) override;
    bool IsT885ModelGroup(const AnsiString& orderNo) override;
    bool SaveDataFile(const AnsiString& text, const UnicodeString& fileName) override;
    AnsiString LoadDataFileText(const UnicodeString& fileName) override;
    UnicodeString WorkingFileName(const UnicodeString& fileName) override;
    // Empty while no add-in is loaded.
    UnicodeString DataFileName(const UnicodeString& fileName) override;
    void ProcessMessages() override;
};

// The add-in's progress form as the driver drives it.
class CProgressBarForm : public IProgress {
public:
    explicit CProgressBarForm(TDLG_PROGRESSBAR& form) : form_(form) {}
    void PrepareDetection() override { form_.PrepareDetection(); }
    void PrepareConnection(int maximum) override { form_.PrepareConnection(maximum); }
    void PrepareFileRead(int maximum) override { form_.PrepareFileRead(maximum); }
    void PrepareTranslationRead() override { form_.PrepareTranslationRead(); }
    void PrepareLanguageRead(int maximum) override { form_.PrepareLanguageRead(maximum); }
    void PrepareSequencesRead() override { form_.PrepareSequencesRead(); }
    void PrepareUploadSetup(int steps) override { form_.PrepareUploadSetup(steps); }
    void PrepareDatabaseUpload(int maximum) override { form_.PrepareDatabaseUpload(maximum); }
    void PrepareAbort() override { form_.PrepareAbort(); }
    void StartPhase() override { form_.StartPhase(); }
    void StopPhase() override { form_.StopPhase(); }
    void SetPositionNow(int position) override { form_.SetPositionNow(position); }
    void StepWithoutCancel() override { form_.StepWithoutCancel(); }
    void StepAndCheckCancel() override { form_.StepAndCheckCancel(); }
    void StepBelowThreeQuarters() override { form_.StepBelowThreeQuarters(); }
    int GetMax() const override { return form_.fProgressBar->GetMax(); }
    void CheckCancel() override;
    void ShowPort(const UnicodeString& port, const UnicodeString& baud) override;

private:
    TDLG_PROGRESSBAR& form_;
};

// The process-wide identity of the last identified instrument (manufacturer, type, serial
// number, firmware), and its order number (upper case; empty while none is identified).
AW::CTesterInfo& TesterIdentity();
AnsiString& TesterOrderNumber();

}  // namespace VARN_M
