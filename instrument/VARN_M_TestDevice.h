// The instrument's identity record, as the data set carries it (element "TESTDEVICE") and as
// the model check and the database writer read it. One definition for every subsystem.
#pragma once

#include "platform/vcl/AnsiString.h"

namespace VARN_M {

struct CStr_TESTDEVICE {
    AnsiString manufacturer, type, orderno, serialno, firmware, hardware, calibdate, recalibdate,
        adjustmentdate, protocol, xml;
};

}  // namespace VARN_M
