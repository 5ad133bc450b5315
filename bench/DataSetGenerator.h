// Writes instrument data sets of any size as the instrument writes them: header, configuration,
// selection lists and a DATABASE of customers, installations, cabinets, RCDs, circuits, RCBOs,
// equipment, bonding, machines and measurements with their records. The same seed gives the same
// text, so a benchmark or a sample can be made again at will.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace dataset {

// Make and MakeGrowing write the fixed head, then call Customer until made_ reaches the number
// asked for. Customer nests buildings, cabinets, RCDs and circuits, and Measurement writes the
// records at the leaves. All text is appended to out_, and all chance comes from Next, so adding,
// removing or moving one draw changes everything written after it.
class Generator {
public:
    // About `measurements` measurements in all (whole circuits are written, so a few more).
    explicit Generator(uint32_t seed = 1) : state_(seed ? seed : 1) {}

    // The random state runs on from call to call: a second Make on the same object gives another
    // text, and only a fresh Generator with the same seed repeats the first. With 0 measurements
    // the DATABASE stays empty.
    std::string Make(int measurements) {
        out_.clear();
        // A forecast that spares regrowth, not a limit: 1000 measurements reserve 768192 bytes,
        // and the string still grows if the text is longer.
        out_.reserve(static_cast<size_t>(measurements) * 760 + 8192);
        made_ = 0;
        out_ += "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";
        out_ += "<KELDRIX_M version=\"2.1\" date=\"2026-11-28 16:42:10\" language=\"de\" country=\"DE\">\n";
        Header();
        out_ += " <DATABASE version=\"2.1\" level=\"3\" size=\"0\" language=\"de\" country=\"DE\">\n";
        // The loop ends because a customer begun below the target writes at least one building
        // with three measurements.
        for (int c = 1; made_ < measurements; ++c)
            Customer(c, measurements);
        out_ += " </DATABASE>\n</KELDRIX_M>\n";
        return out_;
    }
    // The count of the latest run, which can lie above the number asked for.
    int MeasurementsMade() const { return made_; }

    // The same elements in a few installations that grow with the data set (one customer each,
    // cabinets without end), as a large plant's read-out holds them: numbers stay unique within
    // an installation, as a tester numbers them.
    std::string MakeGrowing(int measurements, int installations) {
        // Makes Customer write one installation whose cabinets go on until the target is reached.
        // It is cleared again before the return, so a later Make writes the usual shape.
        growing_ = true;
        // Rounded up so that the shares cover the whole: 1000 measurements in 3 installations give
        // (1000 + 2) / 3 = 334 each. The number of installations must not be 0.
        const int share = (measurements + installations - 1) / installations;
        out_.clear();
        out_.reserve(static_cast<size_t>(measurements) * 760 + 8192);
        made_ = 0;
        out_ += "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";
        out_ += "<KELDRIX_M version=\"2.1\" date=\"2026-11-28 16:42:10\" language=\"de\" country=\"DE\">\n";
        Header();
        out_ += " <DATABASE version=\"2.1\" level=\"3\" size=\"0\" language=\"de\" country=\"DE\">\n";
        // The second argument is a total for the whole document, not a share: if the first
        // customer stops at 340, the next one aims at 340 + 334 = 674, and the last is capped at
        // the full number. Overshoot can leave fewer customers than asked for, never more.
        for (int c = 1; made_ < measurements; ++c)
            Customer(c, std::min(measurements, made_ + share));
        out_ += " </DATABASE>\n</KELDRIX_M>\n";
        growing_ = false;
        return out_;
    }

private:
    uint32_t Next() {
        // xorshift32: small, fast and the same everywhere.
        state_ ^= state_ << 13;
        // A state of 0 would stay 0 through all three steps, which is why the constructor turns
        // seed 0 into 1; a state other than 0 never becomes 0. Seeds 0 and 1 therefore give the
        // same text.
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // A number from 0 to n - 1; n must be above 0. Used as a condition, Pick(3) is true in two
    // cases of three.
    int Pick(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    // Keeps trailing zeros: Num(0.2, 2) gives "0.20". The decimal sign follows the C locale, a
    // point unless the program sets another.
    std::string Num(double v, int decimals) {
        char b[32];
        std::snprintf(b, sizeof b, "%.*f", decimals, v);
        return b;
    }
    std::string Int(long v) { return std::to_string(v); }
    // Prefix and number, built by appending (GCC 12 warns wrongly about literal + string).
    std::string Cat(const char* prefix, long v) {
        std::string s(prefix);
        s += std::to_string(v);
        return s;
    }
    std::string Date() {
        char b[96];
        // Drawn one by one, the last first: the arguments of a call come in no fixed order.
        const int second = Pick(60);
        const int minute = Pick(60);
        // Pick(10) gives 0 to 9, so the hours run from 7 to 16.
        const int hour = 7 + Pick(10);
        const int month = 1 + Pick(12);
        // Stops at 28 so that the day exists in every month, February included.
        const int day = 1 + Pick(28);
        std::snprintf(b, sizeof b, "%02d.%02d.2026 %02d:%02d:%02d", day, month, hour, minute, second);
        return b;
    }
    // Leaves the start tag unfinished so that Attr calls can follow. EndEmpty or EndOpen must then
    // finish it, and after EndOpen a Close with the same depth and name is due.
    void Open(int depth, const char* name) {
        out_.append(static_cast<size_t>(depth), ' ');
        out_ += '<';
        out_ += name;
    }
    // The value goes out as it is, without escaping: a caller with an ampersand or a quote in its
    // text must pass it already written as an entity.
    void Attr(const char* name, const std::string& value) {
        out_ += ' ';
        out_ += name;
        out_ += "=\"";
        out_ += value;
        out_ += '"';
    }
    void EndEmpty() { out_ += "/>\n"; }
    void EndOpen() { out_ += ">\n"; }
    void Close(int depth, const char* name) {
        out_.append(static_cast<size_t>(depth), ' ');
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    // Fixed text without a draw, so editing it leaves the random part of the document unchanged.
    void Header() {
        out_ +=
            " <TESTDEVICE manufacturer=\"KELDRIX\" type=\"ZENTA 863\" orderno=\"T863P\" serialno=\"21380457\""
            " firmware=\"2.04.1\" hardware=\"1.3\" calibdate=\"2026-03-02\" recalibdate=\"2027-03-02\""
            " adjustmentdate=\"2026-03-01\" protocol=\"3\" xml=\"2.1\"/>\n";
        out_ +=
            " <CONFIG version=\"2.1\" level=\"1\" size=\"4096\" language=\"de\" country=\"DE\">\n"
            "  <PROFILES id=\"1\" txt=\"Profile\" info=\"\" count=\"2\" selected=\"1\" default=\"1\">\n"
            "   <PROFILE id=\"1\" txt=\"Wohnungsbau\" root=\"1\" customer=\"1\" building=\"1\""
            " distributioncabinet=\"1\" rcd=\"1\" circuit=\"1\" measurement=\"1\" "
            "electricalequipment=\"0\"/>\n"
            "   <PROFILE id=\"2\" txt=\"Industrie\" root=\"1\" customer=\"1\" building=\"1\""
            " distributioncabinet=\"1\" rcd=\"1\" circuit=\"1\" measurement=\"1\" "
            "electricalequipment=\"1\"/>\n"
            "  </PROFILES>\n"
            "  <CULTURES id=\"2\" txt=\"Sprachen\" info=\"\" count=\"2\" selected=\"1\" default=\"1\">\n"
            "   <CULTURE id=\"1\" language=\"de\" country=\"DE\"/>\n"
            "   <CULTURE id=\"2\" language=\"en\" country=\"GB\"/>\n"
            "  </CULTURES>\n"
            "  <REGIONS version=\"1\" size=\"3\" count=\"1\">\n"
            "   <REGION id=\"1\" txt=\"Europa\" start=\"0\" level=\"1\" size=\"3\"/>\n"
            "  </REGIONS>\n"
            "  <SYSTEM date=\"2026-11-28 16:42:10\" brightness=\"80\" contrast=\"50\" lighton=\"60\" "
            "delay=\"5\"/>\n"
            "  <HARDWARE>\n"
            "   <BOARDS id=\"1\" txt=\"Baugruppen\" info=\"\" count=\"2\">\n"
            "    <BOARD id=\"1\" txt=\"Hauptplatine\" processor=\"ARM Cortex-M7\" firmware=\"2.04.1\" "
            "hardware=\"1.3\""
            " productiondate=\"2024-09-12\" calibdate=\"2026-03-02\" recalibdate=\"2027-03-02\""
            " adjustmentdate=\"2026-03-01\"/>\n"
            "    <BOARD id=\"2\" txt=\"Messplatine\" processor=\"DSP\" firmware=\"1.12\" hardware=\"2.0\""
            " productiondate=\"2024-09-10\" calibdate=\"2026-03-02\" recalibdate=\"2027-03-02\""
            " adjustmentdate=\"2026-03-01\"/>\n"
            "   </BOARDS>\n"
            "   <DISPLAY manufacturer=\"Kyoto Displays\" width=\"320\" height=\"240\"/>\n"
            "  </HARDWARE>\n"
            " </CONFIG>\n";
        // The literals are split after \xBC because a hex escape takes in every hex digit that
        // follows: the f and e of "fer" would become part of the number. The same split is used
        // further down.
        out_ +=
            " <SELECTIONLISTS version=\"1\" level=\"1\" size=\"3\" count=\"3\" language=\"de\" "
            "country=\"DE\">\n"
            "  <SELECTIONLIST id=\"1\" txt=\"Pr\xC3\xBC"
            "fer\" info=\"\" count=\"3\" max=\"20\" idsize=\"2\""
            " txtsize=\"30\" selected=\"1\" default=\"1\" editable=\"1\">\n"
            "   <LISTITEM id=\"1\" txt=\"M. Berger\"/>\n   <LISTITEM id=\"2\" txt=\"S. Yilmaz\"/>\n"
            "   <LISTITEM id=\"3\" txt=\"J. K\xC3\xB6hler\"/>\n"
            "  </SELECTIONLIST>\n"
            "  <SELECTIONLIST id=\"2\" txt=\"Leitungstyp\" info=\"\" count=\"3\" max=\"20\" idsize=\"2\""
            " txtsize=\"20\" selected=\"1\" default=\"1\" editable=\"1\">\n"
            "   <LISTITEM id=\"1\" txt=\"NYM-J\"/>\n   <LISTITEM id=\"2\" txt=\"NYY-J\"/>\n"
            "   <LISTITEM id=\"3\" txt=\"H07V-K\"/>\n"
            "  </SELECTIONLIST>\n"
            "  <SELECTIONLIST id=\"3\" txt=\"Pr\xC3\xBC"
            "fspannung\" info=\"\" count=\"3\" max=\"5\" idsize=\"1\""
            " txtsize=\"8\" selected=\"2\" default=\"2\" editable=\"0\">\n"
            "   <LISTITEM id=\"1\" txt=\"250V\"/>\n   <LISTITEM id=\"2\" txt=\"500V\"/>\n"
            "   <LISTITEM id=\"3\" txt=\"1000V\"/>\n"
            "  </SELECTIONLIST>\n"
            " </SELECTIONLISTS>\n";
    }

    const char* Tester() {
        static const char* const names[] = {"M. Berger", "S. Yilmaz", "J. K\xC3\xB6hler"};
        return names[Pick(3)];
    }
    static constexpr const char* kOhm = "\xE2\x84\xA6";  // the Ohm sign in UTF-8

    // All attributes are written, empty ones too. The verdict is the caller's and is not worked
    // out from the value and its limits.
    void Result(int d, const std::string& variable, const std::string& value, const std::string& unit,
                const std::string& lower, const std::string& upper, bool passed) {
        Open(d, "RESULT");
        Attr("variable", variable);
        Attr("value", value);
        Attr("unit", unit);
        Attr("lowerlimit", lower);
        Attr("upperlimit", upper);
        Attr("lowertolerance", "");
        Attr("uppertolerance", "");
        Attr("setpoint", "");
        Attr("passed", passed ? "1" : "0");
        EndEmpty();
    }
    void Parameter(int d, const char* element, const std::string& list, const std::string& description,
                   const std::string& value) {
        Open(d, element);
        Attr("selectionlist", list);
        Attr("description", description);
        Attr("value", value);
        EndEmpty();
    }

    // The id comes from the caller's counter and is unique only as far as that counter runs; the
    // type decides which records follow.
    void Measurement(int d, int id, const char* type) {
        // The only place that counts, so the loops in Make, MakeGrowing and Customer see every
        // measurement, wherever it hangs in the tree.
        ++made_;
        Open(d, "MEASUREMENT");
        Attr("id", Int(id));
        Attr("txt", std::string(type) + Cat(" ", id));
        Attr("type", type);
        Attr("testdate", Date());
        Attr("tester", Tester());
        Attr("completed", "1");
        // One measurement in forty fails. The records given ok below share this verdict; those
        // given true pass even then.
        const bool ok = Pick(40) != 0;
        Attr("passed", ok ? "1" : "0");
        EndOpen();
        const int r = d + 1;
        const std::string ohm = kOhm;
        // Compared as a string, since == on two char pointers would compare addresses.
        if (std::string(type) == "RISO") {
            // The "3" is the id of the voltage list in Header, and 500V is one of its entries; the
            // two places must be kept in step.
            Parameter(r, "TRANSLATEABLEPARAMETER", "3",
                      "Pr\xC3\xBC"
                      "fspannung",
                      "500V");
            // Two draws in three stand for a reading above the range, the others give 20 to 919.
            // The sign is escaped twice, so an XML parser hands on the text "&gt;999M", with the
            // entity still in it.
            Result(r, "RISO L-PE", Pick(3) ? "&amp;gt;999M" + ohm : Num(20 + Pick(900), 0) + "M" + ohm,
                   "M" + ohm, "1.00M" + ohm, "", ok);
            Result(r, "RISO N-PE", "&amp;gt;999M" + ohm, "M" + ohm, "1.00M" + ohm, "", true);
            Result(r, "UISO", Num(505 + Pick(30), 0) + "V", "V", "500V", "", true);
        } else if (std::string(type) == "RLO") {
            Parameter(r, "PARAMETER", "",
                      "Pr\xC3\xBC"
                      "fstrom",
                      "200mA");
            // From 0.05 to 0.84, below the limit of 1.00, so a failed record here still shows a
            // value within it.
            Result(r, "RLO", Num(0.05 + Pick(80) / 100.0, 2) + ohm, ohm, "", "1.00" + ohm, ok);
            Result(r, "RLO+", Num(0.05 + Pick(80) / 100.0, 2) + ohm, ohm, "", "", true);
            Result(r, "RLO-", Num(0.05 + Pick(80) / 100.0, 2) + ohm, ohm, "", "", true);
        } else if (std::string(type) == "ZLPE") {
            // From 0.20 to 1.69 against a limit of 1.44; the verdict follows ok, whichever side
            // the value falls on.
            Result(r, "ZLPE", Num(0.2 + Pick(150) / 100.0, 2) + ohm, ohm, "", "1.44" + ohm, ok);
            Result(r, "IK", Num(150 + Pick(900), 0) + "A", "A", "160A", "", ok);
            Result(r, "ULN", Num(225 + Pick(12), 0) + "V", "V", "", "", true);
        } else if (std::string(type) == "IDN") {
            Parameter(r, "UNTRANSLATEABLEPARAMETER", "", "I\xCE\x94N", "30mA");
            Result(r, "UI\xCE\x94N", Num(0.5 + Pick(60) / 10.0, 1) + "V", "V", "", "50.0V", true);
            Result(r, "tA", Num(12 + Pick(200) / 10.0, 1) + "ms", "ms", "", "300ms", ok);
            // From 16.0 to 27.9, inside both limits.
            Result(r, "I\xCE\x94", Num(16 + Pick(120) / 10.0, 1) + "mA", "mA", "15.0mA", "30.0mA", ok);
        } else if (std::string(type) == "U") {
            Result(r, "ULN", Num(228 + Pick(8), 0) + "V", "V", "207V", "253V", true);
            Result(r, "ULPE", Num(228 + Pick(8), 0) + "V", "V", "", "", true);
            Result(r, "F", "50.0Hz", "Hz", "", "", true);
            // Written by hand because this element has neither unit nor limits, which Result would
            // add.
            Open(r, "VERIFICATION");
            Attr("variable", "Drehfeld");
            Attr("value", "rechts");
            Attr("setpoint", "rechts");
            Attr("passed", "1");
            EndEmpty();
        } else {  // RE
            // Any type not named above would land here; the calls in this class leave only RE.
            Result(r, "RE", Num(2 + Pick(300) / 10.0, 1) + ohm, ohm, "", "100" + ohm, ok);
            Result(r, "UE", Num(Pick(20) / 10.0, 1) + "V", "V", "", "", true);
        }
        Close(d, "MEASUREMENT");
    }

    // The caller's measurementId is counted on by reference, so numbering continues from circuit
    // to circuit. The circuit's own id also names its equipment: F7 holds B7.
    void Circuit(int d, int id, bool rcbo, int& measurementId) {
        const char* element = rcbo ? "RCBO" : "CIRCUIT";
        static const char* const cables[] = {"NYM-J", "NYY-J", "H07V-K"};
        static const char* const sections[] = {"1,5 mm\xC2\xB2", "2,5 mm\xC2\xB2", "4 mm\xC2\xB2", "6",
                                               "10 mm\xC2\xB2"};
        static const char* const chars[] = {"B", "C", "D", "gL/gG &amp;lt;0.4s", "K"};
        static const char* const currents[] = {"10A", "13A", "16A", "20A", "32A"};
        Open(d, element);
        Attr("dbno", "");
        Attr("id", Cat("F", id));
        Attr("txt", Cat("Stromkreis ", id));
        Attr("typeofconduction", cables[Pick(3)]);
        Attr("numberofconduction", Pick(3) ? "3" : "5");
        Attr("crosssection", sections[Pick(5)]);
        Attr("characteristic", chars[Pick(5)]);
        // Only the first three entries, B, C or D, can come up here, while the line before draws
        // from all five.
        if (rcbo) Attr("circuitcharacteristic", chars[Pick(3)]);
        Attr("nominalcurrent", currents[Pick(5)]);
        Attr("nominalfaultcurrent", rcbo ? "30mA" : "");
        Attr("comment", Pick(5) ? ""
                                : "K\xC3\xBC"
                                  "che &amp; Bad");
        EndOpen();
        static const char* const types[] = {"RISO", "RLO", "ZLPE", "U"};
        // Two to four measurements, their types drawn independently, so one circuit can hold the
        // same type twice.
        const int n = 2 + Pick(3);
        for (int i = 0; i < n; ++i)
            Measurement(d + 1, ++measurementId, types[Pick(4)]);
        if (Pick(4) == 0) {
            Open(d + 1, "ELECTRICALEQUIPMENT");
            Attr("id", Cat("B", id));
            Attr("txt", Pick(2) ? "Steckdose" : "Leuchte");
            Attr("count", Int(1 + Pick(6)));
            Attr("type", "Betriebsmittel");
            Attr("typeofconduction", "H05VV-F");
            Attr("numberofconduction", "3");
            Attr("crosssection", "1,5 mm\xC2\xB2");
            Attr("location", Cat("Raum ", 1 + Pick(20)));
            Attr("comment", "");
            EndEmpty();
        }
        Close(d, element);
    }

    // The target is compared with made_, the total of the whole document, not with what this
    // customer has written.
    void Customer(int c, int target) {
        Open(2, "CUSTOMER");
        Attr("dbno", "");
        Attr("id", Int(1000 + c));
        Attr("txt", c % 3 == 0 ? Cat("Stadtwerke S\xC3\xBC"
                                     "dheide ", c) + " GmbH"
                               : Cat("Wohnbau ", c) + " KG");
        Attr("comment", "");
        EndOpen();
        // Runs through all buildings of the customer and its machine, so measurement ids are
        // unique within a customer and start at 1 again in the next.
        int measurementId = 0;
        // In growing mode nothing is drawn here, so the same seed leads to other values than in
        // Make.
        const int installations = growing_ ? 1 : 1 + Pick(3);
        for (int b = 1; b <= installations && made_ < target; ++b) {
            // Odd customers get BUILDING, even ones INSTALLATION. The end tag repeats this test,
            // and the two must agree or the XML is no longer well formed.
            Open(3, c % 2 ? "BUILDING" : "INSTALLATION");
            Attr("id", Int(b));
            Attr("txt", Cat("Geb\xC3\xA4ude ", b));
            Attr("comment", "");
            EndOpen();
            Open(4, "GROUNDING");
            Attr("id", "E1");
            Attr("txt", "Fundamenterder");
            EndOpen();
            // This measurement and the two on the conductors are written without looking at the
            // target, so a building begun has at least three.
            Measurement(5, ++measurementId, "RE");
            Close(4, "GROUNDING");
            Open(4, "EP_BUSBAR");
            Attr("id", "PA1");
            Attr("txt", "Haupterdungsschiene");
            Attr("comment", "");
            EndOpen();
            for (int k = 1; k <= 2; ++k) {
                Open(5, "EP_CONDUCTOR");
                Attr("id", Cat("PA1.", k));
                Attr("txt", k == 1 ? "Wasser" : "Heizung");
                Attr("comment", "");
                Attr("typeofconduction", "H07V-K");
                Attr("crosssection", "10 mm\xC2\xB2");
                EndOpen();
                Measurement(6, ++measurementId, "RLO");
                Close(5, "EP_CONDUCTOR");
            }
            Close(4, "EP_BUSBAR");
            const int cabinets = 1 + Pick(3);
            // Counts through all cabinets and RCDs of one building, which keeps the circuit ids
            // F1, F2 and so on unique within it.
            int circuitId = 0;
            // In growing mode the drawn number is ignored and only the target ends the loop; that
            // works because every cabinet begun adds at least one RCD with its measurements.
            for (int v = 1; (growing_ || v <= cabinets) && made_ < target; ++v) {
                Open(4, "DISTRIBUTIONCABINET");
                Attr("id", Cat("UV", v));
                Attr("txt", Cat("Unterverteilung ", v));
                Attr("comment", "");
                EndOpen();
                const int rcds = 1 + Pick(3);
                for (int r = 1; r <= rcds && made_ < target; ++r) {
                    Open(5, "RCD");
                    // In growing mode the id carries the cabinet: RCD 2 in cabinet 1 is Q1.2.
                    // Otherwise it is plain Q2 and comes back in other cabinets of the building.
                    std::string rcd = growing_ ? Cat("Q", v) : std::string("Q");
                    if (growing_) rcd += '.';
                    rcd += std::to_string(r);
                    Attr("id", rcd);
                    Attr("txt", Cat("FI ", r));
                    Attr("nominalcurrent", Pick(2) ? "40A" : "63A");
                    Attr("nominalfaultcurrent", Pick(4) ? "30mA" : "300mA");
                    Attr("type", Pick(3) ? "A" : "B");
                    Attr("characteristic", "RCD");
                    Attr("comment", "");
                    EndOpen();
                    Measurement(6, ++measurementId, "IDN");
                    const int circuits = 3 + Pick(10);
                    // The target is not tested here: an RCD once begun gets all its circuits, at
                    // most 1 + 12 * 4 = 49 measurements, and the total can run past the target by
                    // nearly that many.
                    for (int s = 0; s < circuits; ++s)
                        Circuit(6, ++circuitId, Pick(8) == 0, measurementId);
                    Close(5, "RCD");
                }
                Close(4, "DISTRIBUTIONCABINET");
            }
            Close(3, c % 2 ? "BUILDING" : "INSTALLATION");
        }
        // Every fourth customer has a machine. Its two measurements are added even when the target
        // is already reached.
        if (c % 4 == 0) {
            Open(3, "MACHINE");
            Attr("id", Cat("M", c));
            Attr("txt", "Fr\xC3\xA4smaschine");
            Attr("nominalcurrent", "32A");
            Attr("typeofconduction", "H07RN-F");
            Attr("numberofconduction", "5");
            Attr("crosssection", "6 mm\xC2\xB2");
            Attr("characteristic", "C");
            Attr("manufacturer", "Hobel &amp; S\xC3\xB6hne");
            Attr("serialno", Int(400000 + c));
            Attr("type", "FM 250");
            EndOpen();
            Measurement(4, ++measurementId, "RLO");
            Measurement(4, ++measurementId, "RISO");
            Close(3, "MACHINE");
        }
        Close(2, "CUSTOMER");
    }

    uint32_t state_;
    bool growing_ = false;
    std::string out_;
    int made_ = 0;
};

}  // namespace dataset
