// Small data sets for the tests, written as the instrument writes them: one customer whose
// installations the test puts together from the pieces below.
#pragma once

#include <string>

namespace importe2e {

// The whole document with one customer around the installations; `comment` pads the customer.
inline std::string DataSetOf(const std::string& installations, const std::string& comment = "") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<KELDRIX_M version=\"2.1\" date=\"2026-12-01 12:00:00\" language=\"de\" country=\"DE\">\n"
           "<TESTDEVICE manufacturer=\"KELDRIX\" type=\"ZENTA 863\" orderno=\"T863P\" serialno=\"21380457\" "
           "firmware=\"2.04.1\" hardware=\"1.3\" calibdate=\"2026-03-02\" recalibdate=\"2027-03-02\" "
           "adjustmentdate=\"2026-03-01\" protocol=\"3\" xml=\"2.1\"/>\n"
           "<DATABASE version=\"2.1\" level=\"3\" size=\"0\" language=\"de\" country=\"DE\">\n"
           "<CUSTOMER id=\"4001\" txt=\"Autohaus Brand\" comment=\"" + comment + "\">" + installations +
           "</CUSTOMER>\n</DATABASE>\n</KELDRIX_M>\n";
}

inline std::string Building(const std::string& id, const std::string& txt, const std::string& content) {
    return "<BUILDING id=\"" + id + "\" txt=\"" + txt + "\" comment=\"\">" + content + "</BUILDING>";
}

inline std::string Cabinet(const std::string& id, const std::string& content) {
    return "<DISTRIBUTIONCABINET id=\"" + id + "\" txt=\"Verteiler " + id + "\" comment=\"\">" + content +
           "</DISTRIBUTIONCABINET>";
}

inline std::string Circuit(const std::string& id, const std::string& txt, const std::string& measurements) {
    return "<CIRCUIT id=\"" + id + "\" txt=\"" + txt + "\" typeofconduction=\"NYM-J\" numberofconduction=\"5\" "
           "crosssection=\"2,5 mm²\" characteristic=\"C\" nominalcurrent=\"16A\" nominalfaultcurrent=\"\" comment=\"\">" +
           measurements + "</CIRCUIT>";
}

// A passed insulation measurement at the given minute of 01.12.2026, 09:00.
inline std::string Insulation(int id, int minute, const std::string& value = "520MΩ") {
    const std::string mm = (minute < 10 ? "0" : "") + std::to_string(minute);
    return "<MEASUREMENT id=\"" + std::to_string(id) + "\" txt=\"RISO " + std::to_string(id) +
           "\" type=\"RISO\" testdate=\"01.12.2026 09:" + mm + ":00\" tester=\"M. Berger\" completed=\"1\" "
           "passed=\"1\"><RESULT variable=\"RISO\" value=\"" + value + "\" unit=\"MΩ\" lowerlimit=\"1.00MΩ\" "
           "upperlimit=\"\" lowertolerance=\"\" uppertolerance=\"\" setpoint=\"\" passed=\"1\"/></MEASUREMENT>";
}

}  // namespace importe2e
