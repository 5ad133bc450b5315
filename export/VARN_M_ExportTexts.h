// The numbers of the language-file texts that the exports show, named by what the text says.
// The object kinds and the texts they share with the import are named there.
#pragma once

#include "import/VARN_M_ImportTexts.h"

namespace VARN_M::texts {

// ---- collecting and sending ----
constexpr int kNoInstallationToExport = 300001300;
constexpr int kOneInstallationGoOn = 300030200;
constexpr int kInstallationCountStart = 300030201;  // "There are "
constexpr int kInstallationCountEnd = 300030202;    // " installations to be sent to the instrument. Go on?"
constexpr int kNoTreeCollected = 300030205;
constexpr int kSendReplacesInstrumentData = 300030206;  // please connect the instrument
constexpr int kExportCancelled = 300030207;
constexpr int kDataSent = 300030210;
constexpr int kDataNotSent = 300030220;
constexpr int kInsulationMonitoring = 300030420;
constexpr int kMeasuringPoint = 300030421;

// ---- completed parameters stored back ----
constexpr int kStoreCompletedParameters = 300020027;
constexpr int kNoRightForChange = 300030221;
constexpr int kParametersNotStored = 300030222;

// ---- the history entry ----
constexpr int kAddInstallationToHistory = 700020245;
constexpr int kAddInstallationsToHistory = 700020246;
constexpr int kExportedToInstrument = 700020249;
constexpr int kNoFreeHistoryTreeNumber = 300030223;
constexpr int kNoRightForHistory = 300030224;
constexpr int kTreeNotCopied = 300030225;
constexpr int kNotAddedToHistory = 300030226;

// ---- machines ----
constexpr int kCollectingMachines = 700020241;
constexpr int kMachinesCollectedSend = 300030306;
constexpr int kDeviceKindMissingStart = 300030300;     // "The device "
constexpr int kDeviceKindMissingCustomer = 300030301;  // " of the customer "
constexpr int kDeviceKindMissingAs = 300030302;        // " has no designation of its device kind as "
constexpr int kDeviceKindMissingEnter = 300030303;     // ". Please enter the designation of the device kind of "
constexpr int kDeviceKindMissingEnd = 300030304;       // "; nothing was sent."

// ---- tester names ----
constexpr int kNoEmployeeToSend = 300001301;
constexpr int kTesterListUnchangeable = 300001310;
constexpr int kEmptyTesterListFirst = 300001311;
constexpr int kTesterNamesSent = 300001320;
constexpr int kNotAllTesterNamesSent = 300001321;

}  // namespace VARN_M::texts
