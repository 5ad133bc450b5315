// What the instrument driver needs of units that are built elsewhere: its settings, texts by
// number, the progress form, the model checks and the data-file store. Each need is one small
// interface here, so that the driver is written against it once; the add-in installs the real
// services, and until it does the defaults below answer.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "xml/VARN_M_CompleteXMLObject.h"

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

// The user's cancel in the progress form. It is not of the platform's exception family, so that
// no retry or swallowing of errors ever catches it.
class CProgressCancel : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled by the user"; }
};

// The progress form as the driver and the connection functions drive it. The step functions
// raise CProgressCancel when the user pressed Cancel.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void PrepareDetection() = 0;
    virtual void PrepareConnection(int maximum) = 0;
    virtual void PrepareTranslationRead() = 0;
    virtual void PrepareLanguageRead(int maximum) = 0;
    virtual void PrepareSequencesRead() = 0;
    virtual void PrepareUploadSetup(int steps) = 0;
    virtual void PrepareDatabaseUpload(int maximum) = 0;
    virtual void StartPhase() = 0;
    virtual void StopPhase() = 0;
    virtual void SetPositionNow(int position) = 0;
    virtual void StepWithoutCancel() = 0;
    virtual void StepAndCheckCancel() = 0;
    virtual void StepBelowThreeQuarters() = 0;
    virtual int GetMax() const = 0;
    // Lets the platform process pending messages and raises CProgressCancel after a Cancel.
    virtual void CheckCancel() = 0;
    // Shows which port the detection tries.
    virtual void ShowPort(const UnicodeString& port, const UnicodeString& baud) = 0;
};

// The model check takes the instrument's identity record of the data set (CStr_TESTDEVICE).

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

// The defaults until the add-in's own services exist: the settings' defaults; texts as their
// number in brackets; no compatible models; no T885 group; no container store and no folders.
class CDefaultDriverServices : public IDriverServices {
public:
    CDriverSettings ReadSettings() override { return CDriverSettings(); }
    UnicodeString Text(int number) override;
    bool IsCompatibleModel(const AnsiString&) override { return false; }
    bool CheckInstrumentModel(const CStr_TESTDEVICE&, bool) override { return false; }
    bool IsT885ModelGroup(const AnsiString&) override { return false; }
    bool SaveDataFile(const AnsiString&, const UnicodeString&) override { return false; }
    AnsiString LoadDataFileText(const UnicodeString&) override { return AnsiString(); }
    UnicodeString WorkingFileName(const UnicodeString&) override { return UnicodeString(); }
    UnicodeString DataFileName(const UnicodeString&) override { return UnicodeString(); }
    void ProcessMessages() override;
};

// The process-wide identity of the last identified instrument (manufacturer, type, serial
// number, firmware), and its order number (upper case; empty while none is identified).
struct CTesterIdentity {
    AnsiString Manufacturer, Type, SerialNo, Firmware;
};
CTesterIdentity& TesterIdentity();
AnsiString& TesterOrderNumber();

}  // namespace VARN_M
