// Discovery of COM ports: the driver type name of each port from the serial device map.
#pragma once

#include "instrument/Win_com.h"

namespace WIN {

// The serial device map as (value name, value text) pairs, in the map's order.
struct CSerialMapValue {
    AnsiString Name;   // "\Device\Serial0"
    AnsiString Value;  // "COM1"
};
std::vector<CSerialMapValue> ReadSerialDeviceMap();

}  // namespace WIN

// Port index to driver type name (the value name without "\Device\").
void GetPortTypeNames(WIN::CComTypeNameList& list);
// One port's driver type name; trailing digits removed unless keepDigits. Empty when the port is
// not in the map, "0" after an error (shown in a message box).
AnsiString GetPortTypeName(int index, bool keepDigits);
