// The numbers of the language-file texts that the dialogs show, named by what the text says.
// The names of the object kinds and the common buttons are here too, since the import and the
// export show them as well.
#pragma once

namespace VARN_M::texts {

// ---- buttons and questions of every dialog ----
constexpr int kOk = 300030125;
constexpr int kCancel = 300030115;
constexpr int kEndImport = 300030116;
constexpr int kNext = 700020131;  // "Next >"
constexpr int kHelp = 700020132;
constexpr int kFinish = 700020290;
constexpr int kSelectAll = 700020142;
constexpr int kDeselectAll = 700020143;
constexpr int kReallyCancel = 300001100;
constexpr int kReallyEndImport = 300001102;  // installations already imported are kept
constexpr int kInformationCaption = 300000012;
constexpr int kInformationHeading = 300030050;  // "Information:"
constexpr int kSupportFileWarning = 300000081;  // the support file may hold customer data

// ---- the object kinds ----
constexpr int kCustomer = 300030060;
constexpr int kFacility = 300030055;
constexpr int kSoftware = 300030056;
constexpr int kInstallation = 300030409;
constexpr int kDistributionBoards = 300030401;
constexpr int kRcds = 300030402;
constexpr int kCircuit = 300030403;
constexpr int kEquipment = 300030404;
constexpr int kMachine = 300030408;
constexpr int kMeasurement = 300030410;
constexpr int kEarthing = 300030411;
constexpr int kRcm = 300030412;
constexpr int kBondingConductor = 300030413;
constexpr int kBondingBusbar = 300030414;

// ---- the working copy of the grid database ----
constexpr int kTemplateDatabaseMissing = 300001252;
constexpr int kTemplateDatabaseNotCopied = 300001253;
constexpr int kWorkingDatabaseNotConnected = 300001254;

// ---- the source of the import ----
constexpr int kSourceCaption = 700020201;  // "Source of the import - "
constexpr int kSourceQuestion = 600020008;
constexpr int kReadFromInstrument = 600020004;
constexpr int kStraightIntoDatabase = 600020005;  // no file is kept
constexpr int kAlsoKeptInFile = 600020006;
constexpr int kReadFromFile = 600020007;
constexpr int kSaveDataAs = 300002000;
constexpr int kFileExistsStart = 300002100;  // "The file "
constexpr int kFileExistsEnd = 300002101;    // " already exists. Do you want to replace it?"

// ---- the choice of installations and machines ----
constexpr int kInstallationChoiceCaption = 700020139;  // "Choice of installations - "
constexpr int kInstallationsOfDataSet = 700020140;
constexpr int kInstallations = 700020141;
constexpr int kMeasurementsWithoutInstallation = 300030110;
constexpr int kChooseInstallationsToTakeOver = 300030100;
constexpr int kChooseInstallationsToImport = 300030101;
constexpr int kInstallationsHeading = 300030102;  // "Installations (customer - building)"
constexpr int kInstallationsToImportHeading = 300030103;
constexpr int kSelectOneInstallation = 300001101;
constexpr int kChooseMachines = 700020146;
constexpr int kChooseMachineHeading = 300030126;  // "(machine - customer)"
constexpr int kSelectOneMachine = 600020013;

// ---- the import information and the new-test question ----
constexpr int kImportInfoCaption = 700020144;  // "Import information - "
constexpr int kExportInfoCaption = 700020298;  // "Export information - "
constexpr int kDoNotShowAgain = 700020145;
constexpr int kNewTestQuestion = 700020164;
constexpr int kNewTest = 700020165;
constexpr int kExtendTest = 700020166;

// ---- the phases of the progress form ----
constexpr int kProgressOk = 700020176;
constexpr int kSearchingInstrument = 300010040;
constexpr int kExchangingData = 300010041;
constexpr int kAwaitingAbort = 300010042;
constexpr int kReadingFile = 300010045;
constexpr int kReadingXml = 700020167;
constexpr int kReadingTranslation = 600020009;
constexpr int kReadingSequences = 700020168;
constexpr int kSendingSequences = 300040105;
constexpr int kReadingLanguageTexts = 600020012;
constexpr int kWritingDatabase = 700020169;
constexpr int kConvertingMeasurements = 700020170;
constexpr int kWritingResults = 700020171;
constexpr int kPreparingTransfer = 700020172;
constexpr int kCollectingObjects = 700020173;
constexpr int kFindingMissingParameters = 700020174;
constexpr int kSendingDatabase = 700020175;

// ---- the result filter ----
constexpr int kResultFilterCaption = 700020234;
constexpr int kFirstRecord = 700020237;
constexpr int kPreviousRecord = 700020238;
constexpr int kNextRecord = 700020239;
constexpr int kLastRecord = 700020240;
constexpr int kRefreshData = 700020291;
constexpr int kFilter = 700020292;
constexpr int kCountRecords = 700020235;
constexpr int kNumberOfRecords = 700020231;
constexpr int kResultColumnImport = 700020222;
constexpr int kResultColumnDate = 700020223;
constexpr int kResultColumnNumber = 700020224;
constexpr int kResultColumnGroup = 700020225;
constexpr int kResultColumnObjectDesignation = 700020226;
constexpr int kResultColumnObjectNo = 700020227;
constexpr int kResultColumnMeasurement = 700020228;
constexpr int kResultColumnValue = 700020229;
constexpr int kResultColumnUnit = 700020230;

// ---- the settings ----
constexpr int kSettingsCaption = 700020198;
constexpr int kCommunicationTab = 700020177;
constexpr int kExportDefaultsTab = 700020236;  // "Default parameters of the export"
constexpr int kPortLabel = 700020178;
constexpr int kAutomaticDetection = 600020001;
constexpr int kAllTypes = 600020002;
constexpr int kObjectAssignment = 700020179;
constexpr int kInstrumentLabel = 700020180;
constexpr int kNumberLabel = 700020181;
constexpr int kDesignationLabel = 700020182;
constexpr int kTextColumn = 700020199;
constexpr int kNumberAndDesignationInOneField = 700020244;
constexpr int kTaskKind = 700020184;
constexpr int kShowSourceChoice = 700020183;
constexpr int kAddGeneralTest = 700020185;
constexpr int kUpdateInstallationDetails = 700020186;
constexpr int kImportPartsAsNewLines = 700020187;
constexpr int kShowMachineFilter = 700020188;
constexpr int kFilterMeasurements = 700020189;
constexpr int kUploadLineDelay = 700020190;
constexpr int kExportOrder = 700020191;
constexpr int kOrderAsInTree = 700020192;
constexpr int kOrderByDesignation = 700020193;
constexpr int kExportFacilityParts = 700020194;
constexpr int kExportSequencesGroup = 700020195;
constexpr int kDoNotExportSequences = 700020196;
constexpr int kExportSequences = 700020197;
constexpr int kAskAddToHistory = 700020243;
constexpr int kExportDefaultsHint = 300020029;  // missing export parameters take these values
constexpr int kRcdKind = 700020214;
constexpr int kCharacteristic = 700020215;
constexpr int kConductorCount = 700020216;
constexpr int kRatedCurrent = 700020217;
constexpr int kCrossSection = 700020218;
constexpr int kCableType = 700020219;
constexpr int kEquipmentConductorCount = 700020220;

// ---- the missing parameters of an export ----
constexpr int kMissingParameters = 700020152;
constexpr int kNotEveryParameterHasValue = 700020163;
constexpr int kRows = 300030415;
constexpr int kAllRowsOfParameter = 300030416;
constexpr int kSelectedRowOnly = 300030417;
constexpr int kValue = 300030418;
constexpr int kInput = 300030419;
constexpr int kParameterColumnInstallationNo = 700020147;
constexpr int kParameterColumnInstallation = 700020148;
constexpr int kParameterColumnObjectNo = 700020149;
constexpr int kParameterColumnObject = 700020150;
constexpr int kParameterColumnObjectKind = 700020151;
// The kinds of parameters follow one another from the first, in the order of their numbers.
constexpr int kParameterCableType = 700020153;
constexpr int kParameterRatedCurrent = 700020156;
constexpr int kParameterRatedResidualCurrent = 700020157;
constexpr int kParameterRcdType = 700020158;
constexpr int kNumberOfParameterRecords = 700020162;
// The caption of the RCD kinds' pick-list column; the other pick lists share the settings' labels.
constexpr int kPickListRcdKind = 700020213;

// ---- the choices of what an export sends ----
constexpr int kExportCaption = 700020293;
constexpr int kSwitchableObjects = 700020136;  // customers, installations and boards switch on and off
constexpr int kFollowingObjects = 700020137;   // objects that follow the object they hang on
constexpr int kPleaseWait = 700020138;
constexpr int kRcdsWithTheirBoards = 700020221;
constexpr int kExportPartCaption = 700020133;
constexpr int kWhichPartQuestion = 700020248;
constexpr int kOnlyRcds = 700020134;
constexpr int kChooseSingleBoards = 700020135;
constexpr int kTreeOrBondingCaption = 700020126;  // "Choice for the export"
constexpr int kTreeOrBondingQuestion = 700020127;
constexpr int kTreeOnly = 700020128;
constexpr int kBondingOnly = 700020129;
constexpr int kTreeAndBonding = 700020130;

}  // namespace VARN_M::texts
