/*
 * Reads and writes the add-in's own settings on top of the framework's. Both constructors end in
 * Read; ReadSpecific fills the fields, with a default for each missing key, and WriteSpecific
 * stores them under the same keys. ReadSpecific also brings a file of another layout version up to
 * date, so merely constructing a settings object can write to disk. A new setting needs a line in
 * both methods.
 */
#include "addin/VARN_M_IniFile.h"

#include "addin/AWU_AAddIn.h"
#include "instrument/VARN_M_Container.h"
#include "platform/vcl/SysUtils.h"

namespace VARN_M {
namespace {

struct DefaultParameter {
    const char16_t* key;
    const char16_t* value;
};

// The row order is the index order of EDefaultParameter and of defaultParameters, so a row moved
// here must move there too. The array has a fixed size: a missing row would still compile and
// leave null pointers in the last one.
const DefaultParameter kDefaults[CIniFile::DefaultParameterCount] = {
    {u"RCD nominal current", u"25"},        {u"RCD nominal fault current", u"30"},
    {u"RCD type", u"A"},                    {u"RCD characteristic", u"RCD"},
    {u"Circuit characteristic", u"B"},      {u"Circuit nb. of conduction", u"3"},
    {u"Circuit nominal current", u"16"},    {u"Circuit cross section", u"1.5"},
    {u"Circuit type of conduction", u"NYM-J"}, {u"Equ. type of conduction", u"NYM-J"},
    {u"Equ. nb. of conduction", u"3"},      {u"Equ. cross section", u"1.5"},
};

// Raising this makes ReadSpecific rewrite each settings file once, when it is next read.
constexpr int kLayoutVersion = 11;

}  // namespace

const char16_t CIniFile::kContainerPasswordKey[] = u"Container password";

UnicodeString CIniFile::DefaultContainerPassword() { return UnicodeString(AnsiString(kDefaultContainerPassword)); }

// Reads this one key without building a CIniFile, whose constructor could rewrite the file. A
// missing and an empty entry both give the default, the same rule as in ReadSpecific.
UnicodeString CIniFile::ReadContainerPassword(const UnicodeString& fileName) {
    UnicodeString password = TIniFile(fileName).ReadString(u"SPECIFIC", kContainerPasswordKey, UnicodeString());
    return password.IsEmpty() ? DefaultContainerPassword() : password;
}

// Read is called here because, while the base constructor runs, virtual calls do not yet reach
// this class's overrides.
CIniFile::CIniFile() : AWU::CIniFile() { Read(); }

CIniFile::CIniFile(const UnicodeString& fileName) : AWU::CIniFile(false, fileName) { Read(); }

// Indexes the table unchecked, so the value must be below DefaultParameterCount.
const char16_t* CIniFile::DefaultParameterKey(EDefaultParameter which) { return kDefaults[which].key; }

UnicodeString CIniFile::DefaultTaskKind() {
    AW::AAddIn* addIn = AW::AAddIn::Current();
    // Upper case makes the search below ignore the title's case. With no current add-in the title
    // is empty, nothing is found and the second kind is returned.
    UnicodeString title = addIn ? AnsiUpperCase(addIn->GetAppTitle()) : UnicodeString();
    return title.Pos(u"TALMER") > 0 ? UnicodeString(u"\u00D6VE") : UnicodeString(u"BROVEK");
}

void CIniFile::ReadCommunication() {
    // The base part runs first, so the values set below are the ones that stand.
    AWU::CIniFile::ReadCommunication();
    SetSupportedPortTypes(GetText(u"Supported port types", u"usbser"));
    // No range correction here, and no change of the modified flag.
    maxPortsNumber = GetInt(u"Max. ports number", 30);
}

void CIniFile::ReadSpecific() {
    // Fetched once, as it serves both as the default for a missing TaskKind and as the replacement
    // for old layouts further down.
    UnicodeString defaultTask = DefaultTaskKind();
    iniFileVersion = GetInt(u"IniFile_Version", 0);
    baudRate = GetInt(u"BaudRate", 115200);
    lastImportChoice = GetInt(u"LastImportChoice", 0);
    lastChoiceFilePathName = GetText(u"LastChoiceFilePathName", u"");
    showChoiceDLG = GetBool(u"ShowChoiceDLG", true);
    showImportInfoDLG = GetBool(u"ShowImportInfoDLG", true);
    showImportFinishDLG = GetBool(u"ShowImportFinishDLG", true);
    taskKind = GetText(u"TaskKind", defaultTask);
    // The key spellings here and below are part of the file format. Correcting one would make
    // existing files fall back to the default for that setting.
    defaultTestIntervalMonths = GetInt(u"DefaultTestIntervall_Month", 12);
    noFormatStringCount = GetInt(u"NoFormatString_Count", 3);
    addGeneralTest = GetBool(u"AddGeneralTest", true);
    importPInstNewLine = GetBool(u"ImportPInst_NewLine", true);
    syncNrTxt = GetBool(u"Sync_Nr_Txt", true);
    importEIUpdateDetails = GetBool(u"ImportEI_UpdateDetails", true);
    // A file without this key gives 150 here; CAddIn::AfterFrameworkInit afterwards raises a value
    // below 250 to 250.
    sendSleepTimeBetweenLines = GetInt(u"SendSleepTimeBetweenLines", 150);
    exportTreeOrder = GetInt(u"Befor Export assort objekt of tree", 0);
    exportSequences = GetInt(u"Export sequences", 1);
    exportPartOfFacility = GetBool(u"Export part of facility", false);
    choiceExportOnlyRcdOrDistributor = GetBool(u"Choice export only RCD or Distributor", true);
    xmlLangFileVersion = GetText(u"xml lang-file version", u"");
    displayMachineFilter = GetBool(u"Display machine filter", false);
    importExportNoAs = GetInt(u"Import-Export no as", 0);
    importExportNameAs = GetInt(u"Import-Export name as", 2);
    measurementFilter = GetBool(u"Measurement filter", false);
    missingParameter = GetBool(u"Missing parameter", false);
    for (int i = 0; i < DefaultParameterCount; ++i) defaultParameters[i] = GetText(kDefaults[i].key, kDefaults[i].value);
    displayHistoryQuery = GetBool(u"Display query for adding exported installation to history", true);
    containerPassword = GetText(kContainerPasswordKey, UnicodeString());
    if (containerPassword.IsEmpty()) containerPassword = DefaultContainerPassword();

    // Must come before the version is stamped, or the test could no longer succeed. A missing
    // version reads as 0, so 0 to 9 lose their stored task kind, while 10 keeps it and is only
    // stamped 11 and written.
    if (iniFileVersion < 10) SetTaskKind(defaultTask);
    // Tests for unequal, not lower: a file with version 12 is also set back to 11 and written,
    // while one with 11 is left alone.
    if (iniFileVersion != kLayoutVersion) {
        SetIniFileVersion(kLayoutVersion);
        // At once; the modified flag stays set for the caller's next write. A file that cannot be
        // written is reported and the values read are used: a settings object is never refused.
        Guarded([this] { WriteSpecific(); });
    }
}

void CIniFile::WriteSpecific() {
    PutInt(u"IniFile_Version", iniFileVersion);
    PutInt(u"BaudRate", baudRate);
    PutInt(u"LastImportChoice", lastImportChoice);
    PutText(u"LastChoiceFilePathName", lastChoiceFilePathName);
    PutBool(u"ShowChoiceDLG", showChoiceDLG);
    PutBool(u"ShowImportInfoDLG", showImportInfoDLG);
    PutBool(u"ShowImportFinishDLG", showImportFinishDLG);
    PutText(u"TaskKind", taskKind);
    PutInt(u"DefaultTestIntervall_Month", defaultTestIntervalMonths);
    PutInt(u"NoFormatString_Count", noFormatStringCount);
    PutBool(u"AddGeneralTest", addGeneralTest);
    PutBool(u"ImportPInst_NewLine", importPInstNewLine);
    PutBool(u"Sync_Nr_Txt", syncNrTxt);
    PutBool(u"ImportEI_UpdateDetails", importEIUpdateDetails);
    PutInt(u"SendSleepTimeBetweenLines", sendSleepTimeBetweenLines);
    PutInt(u"Befor Export assort objekt of tree", exportTreeOrder);
    PutInt(u"Export sequences", exportSequences);
    PutBool(u"Export part of facility", exportPartOfFacility);
    PutBool(u"Choice export only RCD or Distributor", choiceExportOnlyRcdOrDistributor);
    PutText(u"xml lang-file version", xmlLangFileVersion);
    PutBool(u"Import-Export no as", importExportNoAs != 0);  // the file holds "1" or "0"
    // Stored as digits, so 2 becomes "2", which GetInt reads back as a number.
    PutText(u"Import-Export name as", IntToStr(importExportNameAs));
    PutBool(u"Display machine filter", displayMachineFilter);
    PutBool(u"Measurement filter", measurementFilter);
    PutBool(u"Missing parameter", missingParameter);
    // Uses the same index for key and value as the loop in ReadSpecific, so each text returns to
    // its own key.
    for (int i = 0; i < DefaultParameterCount; ++i) PutText(kDefaults[i].key, defaultParameters[i]);
    PutBool(u"Display query for adding exported installation to history", displayHistoryQuery);
    // The default is not spread into every settings file; a configured password is kept.
    if (containerPassword != DefaultContainerPassword()) PutText(kContainerPasswordKey, containerPassword);
}

}  // namespace VARN_M
