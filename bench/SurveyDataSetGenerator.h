// A second maker of instrument data sets, written apart from DataSetGenerator.h so that the
// benchmarks do not only read the shapes that one generator writes. What the document format
// allows and the other never writes: a byte-order mark, single quotes and CR LF line ends, tabs;
// a guid on every element of the database; attributes in a new order for every element, names
// the reader does not know among them; long and empty comments, numbers with many digits, the
// Ohm sign as a character reference; deep trees (cabinets inside cabinets, equipment holding its
// own measurements, measurements straight under an installation), reports, RCMs, IMDs and
// measuring points, and long selection lists; comments and character content in elements.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace survey {

// Make writes the selection lists, then customers until the text is long enough, then the device
// data. Customer calls Installation, which nests cabinets, devices, circuits and equipment down to
// Measurement and Result. Element and Shuffled leave a start tag unfinished, Close0 ends it, and
// each method writes its own end tags. The length of out_ is the only measure of progress.
class Generator {
public:
    // Any seed will do, 0 included, since Next moves the state on by addition.
    explicit Generator(uint64_t seed = 0x5EED) : state_(seed) {}

    // A data set of about `bytes` bytes (whole installations are written, so a little more).
    std::string Make(size_t bytes) {
        out_.clear();
        // A sixteenth more than asked for and 64 KiB on top, for the last installation that runs
        // over: 16000000 bytes reserve 17065536.
        out_.reserve(bytes + (bytes >> 4) + 65536);
        // The byte-order mark must be the very first bytes, ahead of the XML declaration.
        out_ += "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>\r\n";
        out_ += "<!-- site survey export -->\r\n";
        Element(0, "KELDRIX_M", {{"country", "AT"}, {"language", "de"}, {"date", "2027-01-09 07:55:01"},
                                 {"version", "2.3"}, {"build", "20270105"}});
        Close0(">");
        Lists();
        Element(1, "DATABASE", {{"size", "0"}, {"version", "2.3"}, {"country", "AT"}, {"level", "3"}});
        Close0(">");
        // The lists already count towards the size, so a request smaller than they are gives a
        // DATABASE without customers.
        for (int c = 1; out_.size() < bytes; ++c)
            Customer(c, bytes);
        Line(1, "</DATABASE>");
        // The device data come after the DATABASE, so a reader has seen all measurements before it
        // learns which instrument made them.
        Device();
        Line(0, "</KELDRIX_M>");
        return out_;
    }

private:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    // splitmix64
    uint64_t Next() {
        // The state only steps by a constant and wraps at 64 bits; the mixing works on the copy z,
        // so no state can get stuck.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A number from 0 to n - 1; n must be above 0. The unsigned modulo keeps the result from being
    // negative.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    // Chance(30) is true for the draws 0 to 29 of a hundred; Chance(0) never is, but still uses up
    // a draw.
    bool Chance(int percent) { return Below(100) < percent; }

    std::string Guid() {
        // Separate declarators are evaluated in order, so a is always the earlier draw; as
        // arguments of one call the two could change places.
        const uint64_t a = Next(), b = Next();
        char text[96];
        // The literal 4 and the 0x8000 over 14 random bits set version and variant of a random
        // UUID, so the fourth group starts with 8, 9, A or B.
        std::snprintf(text, sizeof text, "%08X-%04X-4%03X-%04X-%012llX", static_cast<unsigned>(a >> 32),
                      static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                      static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                      static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
        return text;
    }
    std::string Number(double v, int decimals) {
        char text[96];
        std::snprintf(text, sizeof text, "%.*f", decimals, v);
        return text;
    }
    // Ten significant digits and an exponent: 0.0005 becomes 5.000000000E-04.
    std::string Exponent(double v) {
        char text[96];
        std::snprintf(text, sizeof text, "%.9E", v);
        return text;
    }
    std::string When() {
        char text[96];
        const int day = 1 + Below(28), month = 1 + Below(12), hour = Below(24), minute = Below(60), second = Below(60);
        // The year is the one draw left inside the call, 2025 to 2027. The others are taken
        // beforehand because the arguments of a call are evaluated in no fixed order.
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", 2025 + Below(3), month, day, hour, minute,
                      second);
        return text;
    }
    // Free text from a few words, from nothing to a few hundred bytes.
    std::string Prose(int most) {
        // The entries are already escaped, as Element writes them unchanged; a bare apostrophe
        // would end the single-quoted value. Literals are split where a letter after a hex escape
        // would be read as another digit of it.
        static const char* const words[] = {
            "Anlage",       "renoviert",   "Zugang",          "\xC3\xBC" "ber", "Keller",  "Schl\xC3\xBCssel",
            "beim",         "Hausmeister", "&amp;",           "&lt;50V",        "&quot;A&quot;", "Stra\xC3\x9F" "e",
            "\xCE\xA9",     "ok",          "nachpr\xC3\xBC" "fen", "Leitung",   "\xE2\x82\xAC", "&apos;alt&apos;",
        };
        std::string text;
        // The + 1 lets the count reach most itself; 0 gives an empty text.
        const int n = Below(most + 1);
        for (int i = 0; i < n; ++i) {
            if (i) text += ' ';
            // The quotient is the number of entries, so a word added to the table joins the draw
            // by itself.
            text += words[Below(sizeof words / sizeof words[0])];
        }
        return text;
    }

    void Indent(int depth) { out_.append(static_cast<size_t>(depth), '\t'); }
    void Line(int depth, const char* text) {
        Indent(depth);
        out_ += text;
        out_ += "\r\n";
    }
    // Pass ">" for an element with content, which then needs its own end tag, or "/>" for an empty
    // one.
    void Close0(const char* end) {
        out_ += end;
        out_ += "\r\n";
    }
    // An element's start tag without its end, the attributes in the order given.
    void Element(int depth, const char* name, const Attributes& attributes) {
        Indent(depth);
        out_ += '<';
        out_ += name;
        // Values are not escaped here: ampersands, less-than signs and apostrophes must arrive as
        // entities.
        for (const auto& [key, value] : attributes) {
            out_ += ' ';
            out_ += key;
            out_ += "='";
            out_ += value;
            out_ += '\'';
        }
    }
    // The same with the attributes shuffled and a guid among them.
    void Shuffled(int depth, const char* name, Attributes attributes, bool guid = true) {
        // Both extras are added before the shuffle, so they can land at any place among the
        // others. The list is taken by value and can be changed freely.
        if (guid) attributes.emplace_back("guid", Guid());
        if (Chance(30)) attributes.emplace_back("state", std::to_string(Below(4)));
        // A Fisher-Yates shuffle: slot i - 1 swaps with one of the slots 0 to i - 1, itself
        // included, so any order can come out. A single attribute stays where it is.
        for (size_t i = attributes.size(); i > 1; --i)
            std::swap(attributes[i - 1], attributes[static_cast<size_t>(Below(static_cast<int>(i)))]);
        Element(depth, name, attributes);
    }

    void Lists() {
        // Element instead of Shuffled: the attributes of the lists keep this order and get no
        // guid. The count of 4 must match the loop below.
        Element(1, "SELECTIONLISTS", {{"count", "4"}, {"language", "de"}, {"version", "1"}});
        Close0(">");
        static const char* const lists[] = {"Pr\xC3\xBC" "fer", "Kabel", "Pr\xC3\xBC" "fger\xC3\xA4t", "Ort"};
        for (int l = 0; l < 4; ++l) {
            // From 40 to 199 entries, drawn before the start tag so that its count attribute
            // agrees with the items that follow.
            const int items = 40 + Below(160);
            Element(2, "SELECTIONLIST", {{"txt", lists[l]}, {"id", std::to_string(l + 1)},
                                         {"count", std::to_string(items)}, {"editable", "1"}});
            Close0(">");
            for (int i = 1; i <= items; ++i) {
                Element(3, "LISTITEM", {{"txt", std::string(lists[l]) + " " + std::to_string(i)}, {"id", std::to_string(i)}});
                Close0("/>");
            }
            Line(2, "</SELECTIONLIST>");
        }
        Line(1, "</SELECTIONLISTS>");
    }

    void Device() {
        Element(1, "TESTDEVICE", {{"xml", "2.3"}, {"orderno", "T863P"}, {"serialno", "77001234"},
                                  {"firmware", "3.1.0"}, {"type", "ZENTA 863"}, {"manufacturer", "KELDRIX"}});
        Close0("/>");
        Element(1, "CONFIG", {{"level", "2"}, {"version", "2.3"}});
        Close0(">");
        Element(2, "SYSTEM", {{"delay", "3"}, {"date", "2027-01-09 07:55:01"}});
        Close0("/>");
        Line(1, "</CONFIG>");
    }

    void Result(int depth, const std::string& variable, const std::string& value, const std::string& unit,
                const std::string& lower, const std::string& upper) {
        // The verdict is drawn apart from the value: five records in a hundred fail, whatever they
        // show.
        Attributes a = {{"variable", variable}, {"value", value}, {"unit", unit}, {"passed", Chance(95) ? "1" : "0"}};
        // A given limit is always written. An empty one is left out half the time and written as
        // an empty attribute otherwise, so a reader meets both forms.
        if (!lower.empty() || Chance(50)) a.emplace_back("lowerlimit", lower);
        if (!upper.empty() || Chance(50)) a.emplace_back("upperlimit", upper);
        if (Chance(20)) a.emplace_back("lowertolerance", Number(Below(50) / 10.0, 1) + "%");
        if (Chance(20)) a.emplace_back("uppertolerance", Number(Below(50) / 10.0, 1) + "%");
        // Division by 7 gives values with many digits, up to about 14285.57, in exponent form.
        if (Chance(10)) a.emplace_back("setpoint", Exponent(Below(100000) / 7.0));
        if (Chance(15)) a.emplace_back("index", std::to_string(Below(9)));
        // The list is moved on and must not be used afterwards; one record in five gets a guid.
        Shuffled(depth, "RESULT", std::move(a), Chance(20));
        Close0("/>");
    }

    void Measurement(int depth, int& number) {
        static const char* const types[] = {"ZI", "RPE", "RISO", "IA", "DIELECTRIC", "IDN", "U", "RLO"};
        // The type only labels the measurement: the records below are drawn without regard to it,
        // so RISO can hold voltages.
        const char* type = types[Below(8)];
        // Counted up before it is written, so ids start at 1. The counter belongs to the
        // installation and runs through all its levels.
        ++number;
        // The entries of a braced list are evaluated from left to right, so the draws inside it
        // come in the order written.
        Shuffled(depth, "MEASUREMENT",
                 {{"id", std::to_string(number)},
                  {"txt", Chance(60) ? std::string(type) : std::string(type) + " / " + Prose(6)},
                  {"type", type},
                  {"testdate", When()},
                  {"tester", Chance(50) ? "Ing. A. Gruber" : "B. Novak"},
                  {"completed", Chance(97) ? "1" : "0"},
                  {"passed", Chance(93) ? "1" : "0"},
                  {"duration", Number(Below(9000) / 100.0, 2)}});
        Close0(">");
        if (Chance(3)) {
            Indent(depth + 1);
            out_ += "<!-- repeated after fault -->\r\n";
        }
        const int d = depth + 1;
        // Drawn once, so all records of a measurement spell the unit alike: as a character
        // reference in 70 cases of 100, as a word otherwise.
        const std::string ohm = Chance(70) ? "&#x2126;" : "Ohm";
        if (Chance(60)) {
            Shuffled(d, Chance(50) ? "UNTRANSLATEABLEPARAMETER" : "PARAMETER",
                     {{"description", Chance(50) ? "Netzform" : "Pr\xC3\xBC" "fspannung"},
                      {"value", Chance(50) ? "TN-S" : "1000V"},
                      {"selectionlist", Chance(50) ? "" : "2"}},
                     false);
            Close0("/>");
        }
        const int results = 1 + Below(12);
        for (int r = 0; r < results; ++r) {
            switch (Below(5)) {
                case 0:
                    // From 0.00000 to 2.99999 against a limit of 2.87.
                    Result(d, "ZI L-N", Number(Below(300000) / 100000.0, 5) + ohm, ohm, "", "2.87" + ohm);
                    break;
                case 1:
                    Result(d, "IK L-N", Number(80 + Below(4000), 0) + "A", "A", "63A", "");
                    break;
                case 2:
                    // The sign is escaped twice, so a parser delivers "&gt;1.99G" with the entity
                    // still in it.
                    Result(d, "RISO L1-PE", Chance(40) ? "&amp;gt;1.99G" + ohm : Number(Below(99999) / 10.0, 1) + "M" + ohm,
                           "M" + ohm, "1.0M" + ohm, "");
                    break;
                case 3:
                    // From 0 to 0.000999, written as 9.990000000E-04 at the top end.
                    Result(d, "ILEAK", Exponent(Below(1000) / 1e6), "mA", "", "3.5mA");
                    break;
                default:
                    Result(d, "UN", Number(215 + Below(300) / 10.0, 1) + "V", "V", "207V", "253V");
                    break;
            }
        }
        if (Chance(25)) {
            Shuffled(d, "VERIFICATION", {{"variable", "Sichtpr\xC3\xBC" "fung"}, {"passed", "1"}, {"value", "i.O."}}, false);
            Close0("/>");
        }
        // Bare text between child elements: a reader has to cope with mixed content here.
        if (Chance(4)) {
            Indent(d);
            out_ += "Messung unterbrochen\r\n";
        }
        Line(depth, "</MEASUREMENT>");
    }

    void Equipment(int depth, int id, int& number) {
        Shuffled(depth, "ELECTRICALEQUIPMENT",
                 {{"id", "BM-" + std::to_string(id)},
                  {"txt", Chance(50) ? "Waschmaschine" : "Herd 400V"},
                  {"count", std::to_string(1 + Below(3))},
                  {"location", Prose(3)},
                  {"comment", Prose(40)},
                  {"crosssection", Chance(50) ? "2,5 mm\xC2\xB2" : "6"}});
        // Four in ten are empty elements and end here, since they have no end tag to write. The
        // others hold one to three measurements, numbered with the installation's counter.
        if (Chance(40)) {
            Close0("/>");
            return;
        }
        Close0(">");
        const int n = 1 + Below(3);
        for (int i = 0; i < n; ++i)
            Measurement(depth + 1, number);
        Line(depth, "</ELECTRICALEQUIPMENT>");
    }

    void Circuit(int depth, int id, int& number) {
        const bool rcbo = Chance(30);
        const char* element = rcbo ? "RCBO" : "CIRCUIT";
        // Currents are even numbers from 6 to 36 A, cross sections run from 1.5 to 4.5.
        Attributes a = {{"id", std::to_string(id)},
                        {"txt", "Kreis " + std::to_string(id) + (Chance(30) ? " " + Prose(8) : "")},
                        {"nominalcurrent", std::to_string(6 + 2 * Below(16)) + "A"},
                        {"characteristic", Chance(50) ? "B" : "C"},
                        {"crosssection", Number(1.5 + Below(4), 1)},
                        {"numberofconduction", Chance(50) ? "3" : "5"},
                        {"typeofconduction", Chance(50) ? "NYM-J" : "NYY-J"},
                        {"dbno", Chance(10) ? std::to_string(100000 + Below(900000)) : ""}};
        if (rcbo) {
            a.emplace_back("circuitcharacteristic", "B");
            a.emplace_back("nominalfaultcurrent", "30mA");
        }
        if (Chance(30)) a.emplace_back("comment", Prose(60));
        Shuffled(depth, element, std::move(a));
        Close0(">");
        // From 0 to 3, so a circuit can be without measurements and still have a start and an end
        // tag.
        const int n = Below(4);
        for (int i = 0; i < n; ++i)
            Measurement(depth + 1, number);
        // The equipment takes the circuit's number: circuit 7 holds BM-7.
        if (Chance(35)) Equipment(depth + 1, id, number);
        // Put together by hand because the name depends on the draw; it must be the one the start
        // tag used.
        Indent(depth);
        out_ += "</";
        out_ += element;
        out_ += ">\r\n";
    }

    // A cabinet with its protective devices and circuits, and with a chance sub-cabinets of its
    // own, down to a few levels.
    void Cabinet(int depth, int level, const std::string& id, int& circuit, int& number) {
        // Ids grow along the path: cabinet V1 has the devices V1-F1 and V1-F2 and the sub-cabinets
        // V1.1 and V1.2. Both counters are references, so numbering runs on through the
        // sub-cabinets.
        Shuffled(depth, "DISTRIBUTIONCABINET", {{"id", id}, {"txt", "Verteiler " + id}, {"comment", Prose(20)}});
        Close0(">");
        const int devices = 1 + Below(3);
        for (int r = 1; r <= devices; ++r) {
            const bool rcm = Chance(15);
            Shuffled(depth + 1, rcm ? "RCM" : "RCD",
                     {{"id", id + "-F" + std::to_string(r)},
                      {"txt", rcm ? "Differenzstrom\xC3\xBC" "berwachung" : "RCD Typ " + std::string(Chance(50) ? "A" : "B")},
                      {"nominalfaultcurrent", Chance(80) ? "30mA" : "300mA"},
                      {"nominalcurrent", "40A"},
                      {"type", Chance(70) ? "A" : "F"}});
            Close0(">");
            Measurement(depth + 2, number);
            const int circuits = 2 + Below(6);
            for (int s = 0; s < circuits; ++s)
                Circuit(depth + 2, ++circuit, number);
            // The same flag chose the start tag, so the two names agree.
            Line(depth + 1, rcm ? "</RCM>" : "</RCD>");
        }
        // The outermost cabinet has level 1 and level 3 gets no children, so the recursion ends at
        // an id such as V1.2.1.
        if (level < 3 && Chance(45)) {
            const int subs = 1 + Below(2);
            for (int s = 1; s <= subs; ++s)
                Cabinet(depth + 1, level + 1, id + "." + std::to_string(s), circuit, number);
        }
        Line(depth, "</DISTRIBUTIONCABINET>");
    }

    void Installation(int depth, int id) {
        Shuffled(depth, "INSTALLATION",
                 {{"id", std::to_string(id)}, {"txt", "Objekt " + std::to_string(id) + ", " + Prose(5)},
                  {"comment", Prose(80)}, {"dbno", ""}});
        Close0(">");
        // Fresh for each installation: measurement and circuit ids are unique within it and repeat
        // in the next.
        int number = 0, circuit = 0;
        // Measurements of the whole installation stand straight in it.
        const int own = Below(3);
        for (int i = 0; i < own; ++i)
            Measurement(depth + 1, number);
        if (Chance(50)) {
            Shuffled(depth + 1, "IMD", {{"id", "IMD1"}, {"txt", "Isolationsw\xC3\xA4" "chter"}});
            Close0(">");
            Measurement(depth + 2, number);
            Line(depth + 1, "</IMD>");
        }
        const int points = Below(3);
        for (int p = 1; p <= points; ++p) {
            Shuffled(depth + 1, "MEASURINGPOINT", {{"id", "MP" + std::to_string(p)}, {"txt", Prose(4)}});
            Close0(">");
            Measurement(depth + 2, number);
            Line(depth + 1, "</MEASURINGPOINT>");
        }
        // At least one cabinet, which has at least one device with a measurement, so no
        // installation is without any.
        const int cabinets = 1 + Below(2);
        for (int v = 1; v <= cabinets; ++v)
            Cabinet(depth + 1, 1, "V" + std::to_string(v), circuit, number);
        if (Chance(30)) {
            Shuffled(depth + 1, "MACHINE",
                     {{"id", "MA" + std::to_string(id)}, {"txt", "Presse"}, {"manufacturer", "Brandl &amp; Co"},
                      {"serialno", std::to_string(Next() % 100000000)}, {"nominalcurrent", "63A"}, {"crosssection", "16"}});
            Close0(">");
            Measurement(depth + 2, number);
            Line(depth + 1, "</MACHINE>");
        }
        // One report closes each installation. Its verdict is fixed and does not follow from the
        // measurements above.
        Shuffled(depth + 1, "REPORT",
                 {{"id", "P" + std::to_string(id)}, {"type", "E8701"}, {"testdate", When()}, {"tester", "B. Novak"},
                  {"testing", "Wiederholungspr\xC3\xBC" "fung"}, {"passed", "1"}, {"notpassed", "0"}});
        Close0("/>");
        Line(depth, "</INSTALLATION>");
    }

    void Customer(int c, size_t bytes) {
        Shuffled(2, "CUSTOMER", {{"id", "K" + std::to_string(c)}, {"txt", "Hausverwaltung " + Prose(3)}, {"comment", ""}});
        Close0(">");
        // Few customers, each with many installations.
        const int installations = 20 + Below(60);
        // The size is tested before each installation, and one that is begun is written to its
        // end. The last customer can therefore have fewer than the 20 to 79 drawn.
        for (int i = 1; i <= installations && out_.size() < bytes; ++i)
            Installation(3, i);
        Line(2, "</CUSTOMER>");
    }

    uint64_t state_;
    std::string out_;
};

}  // namespace survey
