/*
 * Connects the instrument driver to the add-in through one replaceable services object, held in a
 * single slot that is filled with the add-in's implementation on first use. Driver code reaches it
 * through Services(), and most calls go straight on to free functions of the namespace, with file
 * names first turned into working-folder names. The identity and order number of the instrument
 * are kept apart from the services, so replacing these leaves both unchanged.
 */
#include "instrument/VARN_M_DriverServices.h"

#include "addin/AWU_AAddIn.h"
#include "addin/VARN_M_Ci18n.h"
#include "addin/VARN_M_IniFile.h"
#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_ModelChecks.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/ui/UiDriver.h"

namespace VARN_M {
namespace {

std::unique_ptr<IDriverServices>& Slot() {
    static std::unique_ptr<IDriverServices> s = std::make_unique<CAddInDriverServices>();
    return s;
}

}  // namespace

// The reference lasts only as long as the installed object, so don't keep it across
// InstallServices.
IDriverServices& Services() { return *Slot(); }

// Passing null puts a new add-in implementation in the slot, so Services() always has an object to
// dereference. The caller owns the returned services and can hand them back later to restore them.
std::unique_ptr<IDriverServices> InstallServices(std::unique_ptr<IDriverServices> services) {
    std::unique_ptr<IDriverServices> old = std::move(Slot());
    Slot() = services ? std::move(services) : std::make_unique<CAddInDriverServices>();
    return old;
}

// Read at every call, so that a change in the settings dialog counts at the next connection.
CDriverSettings CAddInDriverServices::ReadSettings() {
    CIniFile ini;
    CDriverSettings settings;
    settings.LoggingActive = ini.loggingActive;
    settings.BaudRate = ini.baudRate;
    settings.SendSleepTimeBetweenLines = ini.sendSleepTimeBetweenLines;
    settings.UsedPort = ini.usedPort;
    settings.MaxPortsNumber = ini.maxPortsNumber;
    settings.ExportSequences = ini.exportSequences;
    return settings;
}

// The qualifier matters: inside the class, the bare name would find this member instead of the
// free function.
UnicodeString CAddInDriverServices::Text(int number) { return VARN_M::Text(static_cast<EIDS>(number)); }

bool CAddInDriverServices::IsCompatibleModel(const AnsiString& orderNo) { return VARN_M::IsCompatibleModel(orderNo); }

bool CAddInDriverServices::CheckInstrumentModel(const CStr_TESTDEVICE& device, bool forExport) {
    return VARN_M::CheckInstrumentModel(device, forExport);
}

bool CAddInDriverServices::IsT885ModelGroup(const AnsiString& orderNo) { return VARN_M::IsT885ModelGroup(orderNo); }

bool CAddInDriverServices::SaveDataFile(const AnsiString& text, const UnicodeString& fileName) {
    return VARN_M::SaveDataFile(text, GetWorkingFileName(fileName));
}

AnsiString CAddInDriverServices::LoadDataFileText(const UnicodeString& fileName) {
    return VARN_M::LoadDataFileText(GetWorkingFileName(fileName));
}

UnicodeString CAddInDriverServices::WorkingFileName(const UnicodeString& fileName) {
    return GetWorkingFileName(fileName);
}

UnicodeString CAddInDriverServices::DataFileName(const UnicodeString& fileName) {
    AWU::AAddIn* addIn = AWU::AAddIn::CurrentFramework();
    return addIn ? addIn->GetDataPath(true) + fileName : UnicodeString();
}

void CAddInDriverServices::ProcessMessages() { ui::Current().ProcessMessages(); }

void CProgressBarForm::CheckCancel() {
    // Pending messages go first, so that a waiting click on Cancel is handled before the check
    // below.
    ui::Current().ProcessMessages();
    form_.ThrowPendingCancel();
}

void CProgressBarForm::ShowPort(const UnicodeString& port, const UnicodeString& baud) {
    // Port "COM3" and baud "115200" show as "COM3 115200".
    form_.SetDetailText(port + u" " + baud);
}

AW::CTesterInfo& TesterIdentity() {
    static AW::CTesterInfo identity;
    return identity;
}

AnsiString& TesterOrderNumber() {
    static AnsiString orderNumber;
    return orderNumber;
}

}  // namespace VARN_M
