// A parameter that the instrument needs for an exported RCD, circuit or piece of equipment and
// that the host record lacks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/UnicodeString.h"

namespace VARN_M {

// Kinds of missing parameters; each names one field of the element.
enum EMissingParameter : int32_t {
    kMissingConductorType = 0,
    kMissingConductorCount = 1,
    kMissingCrossSection = 2,
    kMissingRcdNominalCurrent = 3,
    kMissingRcdFaultCurrent = 4,
    kMissingRcdType = 5,
    kMissingRcdKind = 6,
    kMissingCharacteristic = 7,
    kMissingCircuitNominalCurrent = 8,
};

struct CMissingParameter {
    UnicodeString objectDbNo;
    UnicodeString objectNo;
    UnicodeString objectName;
    int32_t objectType = 0;
    UnicodeString facilityNo;
    UnicodeString facilityName;
    int64_t facilityId = 0;
    int32_t parameterType = -1;
    UnicodeString value;
};

using CMissingParameterList = std::vector<CMissingParameter>;

}  // namespace VARN_M
