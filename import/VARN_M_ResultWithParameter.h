// The result row kept for every host result record before it is stored: the record and the
// data of the tested object.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/UnicodeString.h"

namespace ZVRO {
class AwCEI_TRI_Result;
}

namespace VARN_M {

struct CParameter {
    int32_t Reserved = 0;
    UnicodeString NumberText;
    UnicodeString NameText;
    int32_t ObjectKind = 0;
    UnicodeString TypeOfConduction;
    UnicodeString NumberOfConductors;
    UnicodeString CrossSection;
    UnicodeString OcpCharacteristic;
    UnicodeString OcpRatedCurrent;
    UnicodeString RcdType;
    UnicodeString RcdRatedCurrent;
    UnicodeString RcdRatedFaultCurrent;
    UnicodeString RcdCharacteristic;
    UnicodeString DesignationPath;
    UnicodeString CircuitNo;
    UnicodeString CabinetNo;
    UnicodeString RcdNo;
    UnicodeString InstallationName;
    UnicodeString EquipmentNo;
    UnicodeString MachineNo;
    UnicodeString MeasurementText;
    std::vector<UnicodeString> CircuitNos;
    std::vector<UnicodeString> RcdNos;

    bool operator==(const CParameter&) const = default;
};

class CEI_TRI_ResultWithParameter {
public:
    ZVRO::AwCEI_TRI_Result* Result = nullptr;  // host-owned
    CParameter Parameter;
    bool First = false;
    // What the report's verdict and dates take from the row once it is stored: the passed
    // code (0 not rated, 1 passed, 2 failed), the test date (0 none) and whether the row is a
    // measured result (verification and wave-signal rows do not rate the report).
    int32_t PassedCode = 0;
    double TestDate = 0;
    bool RatesReport = false;
    // The record's date plus its time, as set on it: what the rows are sorted by.
    double RecordDateTime = 0;
    // The record's key, read when it was made: the rows are stored in key order.
    int64_t Key = 0;
};

}  // namespace VARN_M
