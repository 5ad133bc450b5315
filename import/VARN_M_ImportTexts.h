// The numbers of the language-file texts that the import shows, named by what the text says.
// The object kinds and the buttons it shares with the dialogs are named there.
#pragma once

#include "dialogs/VARN_M_DialogTexts.h"

namespace VARN_M::texts {

// ---- reading the data set ----
constexpr int kSearchingAt = 300000010;  // "Searching for the instrument at "
constexpr int kBaudRate = 300000011;
constexpr int kHelpFileNotFound = 300003000;
constexpr int kNotStoredInFile = 300001242;
constexpr int kFileHoldsNoDataSet = 300010130;
constexpr int kFileNotReadable = 300010131;
constexpr int kNoDataToImport = 300010140;
constexpr int kDatabasePartMissing = 300010156;  // not contained in this edition
constexpr int kMachinesOnly = 300010183;         // machines are not taken over by this import

// ---- the end of an import ----
constexpr int kImportCancelled = 700020212;
constexpr int kCancelledWrittenSoFar = 300010184;
constexpr int kNoInstallation = 300010185;
constexpr int kInstallationNotWritten = 300010186;  // the import ends here
constexpr int kNotEnoughMemory = 300010187;
constexpr int kNewlyCreated = 300030051;
constexpr int kAlreadyPresent = 300030052;
constexpr int kColonSeparator = 300030053;  // ": "
constexpr int kTestReport = 300030057;
constexpr int kAllMeasurementsImportedBefore = 300030058;
constexpr int kNoMeasurementsPresent = 300001520;

// ---- the rights the import needs ----
constexpr int kRightsMissing = 600020090;
constexpr int kImportAnyway = 600020091;
constexpr int kNoRightToCreate = 600020092;  // in the table %1
constexpr int kNoRightToChange = 600020093;

// ---- facility, tree and report ----
constexpr int kImportingFacility = 700020232;  // "XXXX" stands for the number
constexpr int kChooseFacility = 300001500;
constexpr int kChooseCustomer = 300001501;
constexpr int kNoTesterInDataSet = 700020123;
constexpr int kUnknown = 700020233;
constexpr int kGeneralGroup = 300000001;  // a result group without a designation
constexpr int kEquipmentGeneral = 300000016;
constexpr int kFirmware = 300000017;
constexpr int kNoFreeCustomerNumber = 300010157;
constexpr int kNoFreeTreeNumber = 300010158;
constexpr int kNoFreeReportNumber = 300010150;
constexpr int kNoFreeLocationNumber = 300010151;
constexpr int kNoFreeRcdTypeDesignation = 300010152;
constexpr int kNoFreeProtectiveDeviceDesignation = 300010153;
constexpr int kNoFreeCableTypeDesignation = 300010154;
constexpr int kNoUniqueNumber = 300010155;
constexpr int kRcdSelective = 300030422;
constexpr int kRcdGeneral = 300030423;

// ---- the structure: headings of the object kinds and their designations ----
constexpr int kCircuits = 300030424;
constexpr int kMachines = 300030426;
constexpr int kBondingConductors = 300030407;
constexpr int kBondingBusbars = 300030425;
constexpr int kMainDistributionBoard = 300040000;
constexpr int kSubDistributionBoard = 300040001;
constexpr int kRenumberedObjects = 300040106;  // numbers that occurred more than once
constexpr int kRenumberedHeadingEnd = 300040107;
constexpr int kElementNumberTooLong = 700020247;

// ---- results ----
constexpr int kResultFilterFailed = 300001250;
constexpr int kResultFilterCancelled = 300001251;
constexpr int kPassed = 300040100;
constexpr int kNotPassed = 300040101;
constexpr int kNotAssessed = 300040102;
constexpr int kOpenCircuit = 300040104;

// ---- the installation-test module ----
constexpr int kTakeOverIntroduction = 300030000;
constexpr int kMeasuredValuesTakenOver = 300030010;
constexpr int kNoMeasurementsToTakeOver = 300010121;
constexpr int kNoDesignationQuestion = 700020242;  // "-" as the designation: go on anyway?
constexpr int kRotatingField = 600020003;
constexpr int kBatteryVoltageS = 700020105;
constexpr int kBatteryVoltageH = 700020106;
constexpr int kQuantityNominalVoltage = 700020250;
constexpr int kQuantityTouchVoltageLimit = 700020251;
constexpr int kQuantityRatedCurrent = 700020252;
constexpr int kQuantityCharacteristic = 700020253;
constexpr int kQuantityRatedFaultCurrent = 700020254;
constexpr int kQuantityTestKind = 700020255;
constexpr int kQuantityCrossSection = 700020256;
constexpr int kQuantityCoreCount = 700020257;

}  // namespace VARN_M::texts
