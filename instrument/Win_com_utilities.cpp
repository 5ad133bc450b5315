/*
 * Finds the driver type name behind each COM port by reading the serial device map and cutting the
 * device prefix off the value names. GetPortTypeNames fills a list keyed by zero-based port index,
 * and GetPortTypeName builds that list anew for each call, looks up one port and may trim trailing
 * digits. Errors derived from std::exception end in a message box, after which callers get a
 * partial or empty list, or the text "0".
 */
#include "instrument/Win_com_utilities.h"

#include "addin/AW_AAddIn.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/SerialDeviceMap.h"

namespace WIN {

// The registry's HARDWARE\DEVICEMAP\SERIALCOMM, answered by the platform's device map.
std::vector<CSerialMapValue> ReadSerialDeviceMap() {
    std::vector<CSerialMapValue> values;
    for (const serialmap::Entry& e : serialmap::Entries()) {
        values.push_back(CSerialMapValue{AnsiString(UnicodeString(e.valueName)), AnsiString(UnicodeString(e.comName))});
    }
    return values;
}

}  // namespace WIN

namespace {

const char kBoxPrefix[] = "Exception:\n----------------------\nLocation:\n";

void ErrorBox(const AnsiString& text) { AW::ShowAddInBox(UnicodeString(text), MB_OK | MB_ICONERROR); }

AnsiString MessageOf(const std::exception& e) {
    // VCL exceptions carry their text in Message, so that is preferred to what().
    if (auto* x = dynamic_cast<const Exception*>(&e)) return AnsiString(x->Message);
    return AnsiString(e.what());
}

}  // namespace

void GetPortTypeNames(WIN::CComTypeNameList& list) {
    WIN::CComTypeNameList result;
    try {
        std::vector<WIN::CSerialMapValue> values = WIN::ReadSerialDeviceMap();
        for (size_t pos = 0; pos < values.size(); ++pos) {
            try {
                const WIN::CSerialMapValue& v = values[pos];
                int n = -1;
                // "COM3" gives 3 and is stored under index 2; "COMX" gives -1 and is skipped.
                if (v.Value.SubString(1, 3) == "COM") n = v.Value.SubString(4, v.Value.Length()).ToIntDef(-1);
                if (n > 0 && v.Name.Pos("\\Device\\") > 0) {
                    // "\Device\" has eight characters and AnsiString counts from 1, so
                    // "\Device\Serial0" becomes "Serial0".
                    result.Add(static_cast<WIN::ECom>(n - 1), v.Name.SubString(9, v.Name.Length()));
                }
            } catch (const std::exception& e) {
                ErrorBox(AnsiString(kBoxPrefix) + "\tGetPortTypeNames()::Part2::(size=" +
                         AnsiString(std::to_string(values.size())) + ",pos=" + AnsiString(std::to_string(pos)) +
                         ")\n" + "Message:\n\t" + MessageOf(e));
                // Entries collected before the failure stay in the result and still reach the
                // caller.
                break;
            }
        }
    } catch (const std::exception& e) {
        ErrorBox(AnsiString(kBoxPrefix) + "\tGetPortTypeNames()::Part1\n" + "Message:\n\t" + MessageOf(e));
    }
    list = result;
}

AnsiString GetPortTypeName(int index, bool keepDigits) {
    WIN::CComTypeNameList list;
    try {
        GetPortTypeNames(list);
    } catch (const std::exception& e) {
        ErrorBox(AnsiString(kBoxPrefix) + "GetPortTypeName()::Part1\n" + "Message:\n\t" + MessageOf(e));
        return "0";
    }
    AnsiString name;
    if (!list.Find(static_cast<WIN::ECom>(index), name)) return AnsiString();
    if (keepDigits) return name;
    const AnsiString found = name;
    try {
        // A name made only of digits has nothing left to cut: that is an error of the map.
        for (;;) {
            // Checked before each read, because an empty string has no last character; "Serial10"
            // becomes "Serial1", then "Serial".
            if (name.IsEmpty()) throw ERangeError(u"the driver name has no letters");
            char last = name[name.Length()];
            if (last < '0' || last > '9') break;
            name.SetLength(name.Length() - 1);
        }
    } catch (const std::exception& e) {
        ErrorBox(AnsiString(kBoxPrefix) + "GetPortTypeName()::Part3::(name=" + name + ",tmp=" + found + ")\n" +
                 "Message:\n\t" + MessageOf(e));
        return "0";
    }
    return name;
}
