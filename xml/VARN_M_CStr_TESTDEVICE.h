// The instrument's identity record of a data set: one class for the data set, the driver and
// the model check alike.
#pragma once

#include "platform/vcl/AnsiString.h"

namespace VARN_M {

struct CStr_TESTDEVICE {
    AnsiString manufacturer, type, orderno, serialno, firmware, hardware, calibdate, recalibdate,
        adjustmentdate, protocol, xml;
};

}  // namespace VARN_M
