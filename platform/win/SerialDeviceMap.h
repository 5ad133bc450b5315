// The serial device map: which device a COM port name stands for, and the driver's name of the
// port, as the registry key HKLM\HARDWARE\DEVICEMAP\SERIALCOMM lists them (value name
// "\Device\<driver name>", value text "COMn").
//
// Where the ports come from, in this order (a COM name that is already taken keeps its first
// device; a device that is already named is not listed twice):
//   1. ZENTA_SERIAL_PORTS: "COM7=/dev/pts/3;COM8=/dev/pts/4,BthModem0" (an optional driver name
//      after a comma);
//   2. the mapping file: $ZENTA_SERIAL_MAP, else $XDG_CONFIG_HOME/zenta/serial-ports, else
//      ~/.config/zenta/serial-ports (none when the user has no home, win::HomeFolder); lines
//      "COM7 /dev/pts/3 [driver name]", "#" starts a comment;
//   3. unless ZENTA_SERIAL_SCAN is "0": the devices /dev/ttyS* (UARTs that exist), /dev/ttyUSB*,
//      /dev/ttyACM*, /dev/rfcomm*, numbered in that order onto the lowest free COM numbers, with
//      the driver names "Serial<n>", "VCP<n>", "USBSER<n>" and "BthModem<n>".
// Extra ports without a driver name are "VirtualSerial<n>".
#pragma once

#include <string>
#include <vector>

namespace serialmap {

struct Entry {
    std::u16string valueName;  // "\Device\Serial0"
    std::u16string comName;    // "COM1"
    std::string device;        // "/dev/ttyS0"
};

// The map as it stands now, in registry value order.
std::vector<Entry> Entries();
// The device of a COM name (compared without case); false when the map does not name it.
bool DeviceOf(const std::u16string& comName, std::string& device);
// The mapping file in force (see above); empty when there is none.
std::string MappingFile();
// Enters or replaces one port in the mapping file, creating the file and its folder; false with
// errno set when the file cannot be written.
bool RegisterPort(const std::string& comName, const std::string& device, const std::string& driverName);
// Removes a port from the mapping file; true when it was there.
bool UnregisterPort(const std::string& comName);

}  // namespace serialmap
