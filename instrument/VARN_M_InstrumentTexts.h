// The numbers of the language-file texts that the instrument's connection, driver, containers and
// checks show, named by what the text says. The rights texts they share with the import are named
// there.
#pragma once

#include "import/VARN_M_ImportTexts.h"

namespace VARN_M::texts {

// ---- finding the instrument ----
constexpr int kInstrumentNotFound = 300001150;
constexpr int kInstrumentNotFoundNoAccess = 300001151;  // "%s": the ports that could not be opened
constexpr int kPortUnusable = 300001200;
constexpr int kPortInUse = 300001211;     // " It is in use by another program."
constexpr int kPortNoAnswer = 300001212;  // " No KELDRIX ZENTA answers on this port."
constexpr int kPortNoAccess = 300001213;  // " You lack the right to read and write its device ..."
constexpr int kNoConnection = 300001240;

// ---- reading out and sending ----
constexpr int kReadOutIncomplete = 300001241;  // the connection broke or the reply was cut short
constexpr int kEmptyDataSet = 300001258;
constexpr int kEmptyTranslation = 300001259;
constexpr int kDataSetNotSent = 300001280;      // no answer of its own within the tries
constexpr int kTranslationNotSent = 300001281;  // the same for the translation file
constexpr int kReplyUnreadable = 300001282;     // arrived whole but no XML; the reason follows
constexpr int kPortReportsDisconnected = 300001283;
constexpr int kPortReportsError = 300001284;   // "%d": the port's error code
constexpr int kTesterNotSendable = 300001285;  // a control character in number or name; the testers follow
constexpr int kSendFailed = 300010110;
constexpr int kDatabaseNotAccepted = 600020098;
constexpr int kDatabaseNotConfirmed = 700020124;
constexpr int kSequenceLineNotSent = 700020125;

// ---- working files, the exchange log and containers ----
constexpr int kFileNotCreated = 300001255;
constexpr int kFileNotWritten = 300001256;
constexpr int kExchangeLogNotWritten = 300001257;
constexpr int kContainerPasswordWrong = 300000080;
constexpr int kContainerTooLarge = 300000090;  // above ContainerLimitMB or memory
constexpr int kContainerMethodUnsupported = 300000091;

// ---- the model of the instrument ----
constexpr int kNotSupportedBy = 600020011;        // followed by the name of the add-in
constexpr int kCompatibleModelStart = 300001162;  // "The connected instrument ("
constexpr int kCompatibleModelOrderNumber = 300001163;
constexpr int kCompatibleModelSupported = 300001164;  // followed by the confirmed order numbers
constexpr int kCompatibleModelImportAnyway = 300001165;
constexpr int kCompatibleModelExportAnyway = 300001166;
constexpr int kNoFileChosen = 300010120;

// ---- the refusals of the table rights, one row per kind of record ----
struct TRightRefusals {
    int create;
    int change;
    int takeOver;  // taking the records over from the instrument; 0: not asked of the kind
};

constexpr TRightRefusals kCustomerRefusals{600020042, 600020041, 700020258};
constexpr TRightRefusals kCableTypeRefusals{600020025, 600020024, 700020282};
constexpr TRightRefusals kTrippingCharacteristicRefusals{600020076, 600020075, 700020283};
constexpr TRightRefusals kProtectiveDeviceCategoryRefusals{600020029, 600020028, 700020280};
constexpr TRightRefusals kProtectiveDeviceTypeRefusals{600020027, 600020026, 700020281};
constexpr TRightRefusals kDistributorTypeRefusals{600020021, 600020020, 700020275};
constexpr TRightRefusals kRcdTypeRefusals{600020019, 600020018, 700020277};
constexpr TRightRefusals kCircuitTypeRefusals{600020097, 600020096, 700020276};
constexpr TRightRefusals kBondingConductorTypeRefusals{600020069, 600020068, 700020271};
constexpr TRightRefusals kEquipmentTypeRefusals{600020023, 600020022, 700020279};
constexpr TRightRefusals kDistributorRefusals{600020059, 600020058, 700020265};
constexpr TRightRefusals kRcdRefusals{600020061, 600020060, 700020266};
constexpr TRightRefusals kCircuitRefusals{600020063, 600020062, 700020267};
constexpr TRightRefusals kBondingBusbarRefusals{600020065, 600020064, 700020268};
constexpr TRightRefusals kBondingConductorRefusals{600020067, 600020066, 700020269};
constexpr TRightRefusals kEquipmentRefusals{600020074, 600020073, 700020278};
constexpr TRightRefusals kFacilityRefusals{600020015, 600020014, 700020273};
constexpr TRightRefusals kFacilityTreeRefusals{600020017, 600020016, 700020274};
constexpr TRightRefusals kDueDateRefusals{600020077, 600020078, 700020284};
// The kinds the import writes without taking them over from the instrument.
constexpr TRightRefusals kLocationRefusals{600020100, 600020101, 0};
constexpr TRightRefusals kTestReportRefusals{600020102, 600020103, 0};
constexpr TRightRefusals kResultGroupRefusals{600020104, 600020105, 0};
constexpr TRightRefusals kResultRefusals{600020106, 600020107, 0};
constexpr TRightRefusals kReportDefectRefusals{600020108, 600020109, 0};
constexpr TRightRefusals kUsedTestEquipmentRefusals{600020110, 600020111, 0};
constexpr TRightRefusals kTestEquipmentTypeRefusals{600020112, 600020113, 0};
constexpr TRightRefusals kTestEquipmentRefusals{600020114, 600020115, 0};
constexpr TRightRefusals kDefectCatalogueRefusals{600020116, 600020117, 0};
constexpr TRightRefusals kDefectGroupRefusals{600020118, 600020119, 0};

}  // namespace VARN_M::texts
