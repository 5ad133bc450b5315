// The installation-tester module: the object the host's installation-test dialogs use. It
// answers caption, version, help, options and the tester's identity, and runs the
// installation-test import: read the instrument or a file, let the user choose installations,
// convert every measurement into host result records and hand them to the open test.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "addin/AW_Modules.h"
#include "addin/AW_PwrInstResult.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "import/VARN_M_FilterObject.h"
#include "instrument/VARN_M_DriverServices.h"
#include "import/VARN_M_ResultWithParameter.h"
#include "import/VARN_M_StdMeasuringTable.h"
#include "platform/vcl/DateTime.h"
#include "xml/VARN_M_CompleteXMLObject.h"

namespace ZVRO {
class AwCEI_TRI_Result;
}

namespace VARN_M {

class CDriver;

// The module's progress form as the connection drives it: the port search shows each port with
// its baud rate on the second line.
class CDetectionHandler : public CProgressBarForm {
public:
    explicit CDetectionHandler(TDLG_PROGRESSBAR& form) : CProgressBarForm(form), form_(form) {}
    void ShowPort(const UnicodeString& port, const UnicodeString& detail) override { ShowPortTry(port, detail); }
    void ShowPortTry(const UnicodeString& port, const UnicodeString& detail);

private:
    TDLG_PROGRESSBAR& form_;
};

// The settings the import reads, with the defaults of the settings file.
struct CInstTestSettings {
    bool ShowImportInfoDLG = true;
    bool ShowChoiceDLG = true;
    bool ShowImportFinishDLG = true;
    bool DisplayMachineFilter = false;
    bool MeasurementFilter = false;
    bool ImportPInstNewLine = true;
    int ImportExportNoAs = 0;
    int ImportExportNameAs = 0;
};

// The state of one import. The measurements and the chosen machines point into the data set
// that the import reads and that owns them; the result records belong to the host database.
struct CInstTestImportState {
    UnicodeString DataFileName;
    int SourceChoice = 0;
    UnicodeString TesterName;
    bool SameTester = false;
    UnicodeString InstallationName;
    bool SameInstallation = false;
    int ImportedCount = 0;
    std::map<UnicodeString, const CStr_MACHINE*> ChosenMachines;
    int ImportKind = 0;
    bool DesignationWarningShown = false;
    std::set<UnicodeString> WrittenKeys;
    UnicodeString ColumnText;
    int ConductorIndex = 0;
    int FactorCode = 81000;
    std::vector<CEI_TRI_ResultWithParameter> Results;
    std::vector<CMeasurementObject*> Measurements;
    int MeasurementNo = 0;
};

// F_DATE and F_TIME of a result as the system's short date and time forms give them back.
void SetResultDateTime(ZVRO::AwCEI_TRI_Result* record, TDateTime t);

class CMPwrInstTester : public AW::AM_PwrInstTester {
public:
    explicit CMPwrInstTester(int hostHandle);
    ~CMPwrInstTester() override;
    static const char* TypeName() { return "VARN_M::CMPwrInstTester"; }

    UnicodeString GetCaption() override;
    UnicodeString GetVersionText() override;
    void Init() override;
    bool HasHelp() override { return true; }
    void ExecuteHelp(int context) override;
    bool HasOptionsDialog() override { return true; }
    void ExecuteOptionsDialog() override;
    int32_t Import2(bool flag) override;
    int32_t Import3(int kind) override;
    bool GetTesterInfo(AW::CTesterInfo* info) override;

    void ReleaseDriver();
    // The settings file's values; a test may answer others.
    virtual CInstTestSettings ReadSettings();

    // The import flow.
    bool ReadOut();
    void CopyTranslationFile();

    // Object selection.
    bool SelectMeasurements(CCompleteXMLObject& data, CFilterObjects& found);
    void AddInstallationOf(const CStr_DBBase& measurement, CFilterObjects& found);
    bool ChooseInstallations(CFilterObjects& found, CFilterObjects& chosen);
    bool IsMeasurementChosen(const CStr_DBBase& measurement, const CFilterObjects& chosen);

    // The installation data write.
    bool WriteInstallationData(CCompleteXMLObject& data, const CFilterObjects& chosen);
    void TakeTesterIdentity(const CStr_TESTDEVICE& device);
    bool ConvertMeasurements();
    void WriteResults();
    static double MaxResultValue(const std::vector<ZVRO::AwCEI_TRI_Result*>& records);

    // Measurement dispatch and result writing.
    void ImportMeasurement(CMeasurementObject& m);
    CParameter BuildMeasurementParameter(const CMeasurementObject& m);
    ZVRO::AwCEI_TRI_Result* CreateResult(int code, const UnicodeString& unit, const UnicodeString& comment,
                                         TDateTime testDate, double fl, double fu, double fv, CStr_RESULT r);
    void AppendResult(ZVRO::AwCEI_TRI_Result* record, bool first, CParameter p);
    void WriteResult(ZVRO::AwCEI_TRI_Result* record, CParameter p);
    static AW::CPwrInstResult MakeValueEntry(ZVRO::AwCEI_TRI_Result* record);

    // Result columns and parameter texts.
    static UnicodeString BuildColumnText(const std::vector<CStr_PARAMETER>& params);
    static void AbbreviateColumnText(UnicodeString& text);
    static void ReplaceFirstNoCase(UnicodeString& text, const UnicodeString& search, const UnicodeString& replacement);
    static void RemoveAllNoCase(UnicodeString& text, const UnicodeString& search);
    static int GetConductorIndex(const std::vector<CStr_PARAMETER>& params, int defaultIndex);
    static int GetFactorCode(const std::vector<CStr_PARAMETER>& params);
    static int GetPassedState(const AnsiString& resultPassed, const AnsiString& measurementPassed);
    void WriteParameterColumns(CParameter p);
    bool EnsureRotaryFieldMeasuring();

    // The converters: (measurement, result index, test date) -> a new host result record or none.
    using Converter = ZVRO::AwCEI_TRI_Result* (CMPwrInstTester::*)(CMeasurementObject&, int, TDateTime);
    ZVRO::AwCEI_TRI_Result* ConvertRISO(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertREISO(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertUISO(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertRLO(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertIMD(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertRCM_UIDN(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertIF(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertIDN(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertRE(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertRE_BAT(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertZLN(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertZLPE(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertZST(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertU(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertURES(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertZAEHLER(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertZANGE(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertIL(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertHV_AC(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertVerification(CMeasurementObject& m, int i, TDateTime t);
    ZVRO::AwCEI_TRI_Result* ConvertWaveSignal(CMeasurementObject& m, int i, TDateTime t);
    // The procedure every converter above but the last two runs around its own table.
    ZVRO::AwCEI_TRI_Result* RunConverter(const CStdMeasuringTable& table, CMeasurementObject& m, int i, TDateTime t);

    // The host database the converters make their records in; made when an import first needs
    // it, so a module that never imports asks the host for none.
    ZVRO::AwCDatabase& HostDatabase();

    // What the import holds, for its callers and tests.
    const CInstTestImportState& State() const { return state_; }
    // Whether a driver waits for the next import.
    bool HasDriver() const { return Driver != nullptr; }
    // The kind of the host's open test; Import3 takes it from the host's call.
    void SetImportKind(int kind) { state_.ImportKind = kind; }
    // What ConvertMeasurements converts; WriteInstallationData chooses them from the data set.
    void TakeMeasurements(std::vector<CMeasurementObject*> measurements) { state_.Measurements = std::move(measurements); }
    // A machine whose measurements the machine filter keeps.
    void ChooseMachine(const CStr_MACHINE& machine);

private:
    int32_t RunImport();
    TDLG_PROGRESSBAR& ProgressForm();
    IProgress& Progress();

    // The read-out's driver: every read-out, failed detection and cancel drops it; only a
    // detection that the user or the model check ended leaves it for the next import.
    std::unique_ptr<CDriver> Driver;
    CInstTestImportState state_;
    std::unique_ptr<ZVRO::AwCDatabase> database_;
    std::unique_ptr<TDLG_PROGRESSBAR> progressForm_;
    std::unique_ptr<IProgress> progress_;
};

}  // namespace VARN_M
