// The add-in's settings object: the framework's settings with the section "SPECIFIC".
#pragma once

#include "addin/AWU_IniFile.h"

namespace VARN_M {

class CIniFile : public AWU::CIniFile {
public:
    // Reads the whole file; a file of another layout version gets its section "SPECIFIC"
    // written at once.
    CIniFile();
    // The same on a given file (tests, tools).
    explicit CIniFile(const UnicodeString& fileName);

    void ReadCommunication() override;
    void ReadSpecific() override;
    void WriteSpecific() override;

    // "ÖVE" under a host whose title holds "TALMER", "BROVEK" otherwise.
    static UnicodeString DefaultTaskKind();

    // The password of the data-file containers, key "Container password" of "SPECIFIC". Every
    // container stored so far is protected with the default, so it holds while nothing else is
    // configured (an empty value included). A secret: never log it, show it or pack it.
    static const char16_t kContainerPasswordKey[];
    static UnicodeString DefaultContainerPassword();
    // That one key of a settings file, by the same rule, without reading or correcting the rest.
    static UnicodeString ReadContainerPassword(const UnicodeString& fileName);
    void SetContainerPassword(const UnicodeString& v) {
        Change(containerPassword, v.IsEmpty() ? DefaultContainerPassword() : v);
    }

    void SetIniFileVersion(int v) { Change(iniFileVersion, v); }
    void SetLastImportChoice(int v) { Change(lastImportChoice, v); }
    void SetLastChoiceFilePathName(const UnicodeString& v) { Change(lastChoiceFilePathName, v); }
    void SetShowChoiceDLG(bool v) { Change(showChoiceDLG, v); }
    void SetShowImportInfoDLG(bool v) { Change(showImportInfoDLG, v); }
    void SetTaskKind(const UnicodeString& v) { Change(taskKind, v); }
    void SetAddGeneralTest(bool v) { Change(addGeneralTest, v); }
    void SetImportPInstNewLine(bool v) { Change(importPInstNewLine, v); }
    void SetImportEIUpdateDetails(bool v) { Change(importEIUpdateDetails, v); }
    void SetSendSleepTimeBetweenLines(int v) { Change(sendSleepTimeBetweenLines, v); }
    void SetExportTreeOrder(int v) { Change(exportTreeOrder, v); }
    void SetExportSequences(int v) { Change(exportSequences, v); }
    void SetExportPartOfFacility(bool v) { Change(exportPartOfFacility, v); }
    void SetChoiceExportOnlyRcdOrDistributor(bool v) { Change(choiceExportOnlyRcdOrDistributor, v); }
    void SetDisplayMachineFilter(bool v) { Change(displayMachineFilter, v); }
    void SetImportExportNoAs(int v) { Change(importExportNoAs, v); }
    void SetImportExportNameAs(int v) { Change(importExportNameAs, v); }
    void SetMeasurementFilter(bool v) { Change(measurementFilter, v); }
    void SetMissingParameter(bool v) { Change(missingParameter, v); }
    void SetDisplayHistoryQuery(bool v) { Change(displayHistoryQuery, v); }

    // The twelve default parameters of the export, in their order in the file.
    enum EDefaultParameter {
        RcdNominalCurrent,
        RcdNominalFaultCurrent,
        RcdType,
        RcdCharacteristic,
        CircuitCharacteristic,
        CircuitConductors,
        CircuitNominalCurrent,
        CircuitCrossSection,
        CircuitConductorType,
        EquipmentConductorType,
        EquipmentConductors,
        EquipmentCrossSection,
        DefaultParameterCount
    };
    void SetDefaultParameter(EDefaultParameter which, const UnicodeString& v) { Change(defaultParameters[which], v); }
    static const char16_t* DefaultParameterKey(EDefaultParameter which);

    int iniFileVersion = 0;
    int baudRate = 0;
    int lastImportChoice = 0;
    UnicodeString lastChoiceFilePathName;
    bool showChoiceDLG = false;
    bool showImportInfoDLG = false;
    bool showImportFinishDLG = false;
    UnicodeString taskKind;
    int defaultTestIntervalMonths = 0;
    int noFormatStringCount = 0;
    bool addGeneralTest = false;
    bool importPInstNewLine = false;
    bool syncNrTxt = false;
    bool importEIUpdateDetails = false;
    int sendSleepTimeBetweenLines = 0;
    int exportTreeOrder = 0;
    int exportSequences = 0;
    bool exportPartOfFacility = false;
    bool choiceExportOnlyRcdOrDistributor = false;
    UnicodeString xmlLangFileVersion;
    bool displayMachineFilter = false;
    int importExportNoAs = 0;
    int importExportNameAs = 0;
    bool measurementFilter = false;
    bool missingParameter = false;
    UnicodeString defaultParameters[DefaultParameterCount];
    bool displayHistoryQuery = false;
    UnicodeString containerPassword;
};

}  // namespace VARN_M
