// Every standard-measuring code the import writes for a result, with the designation the shipped
// language files give it: the code follows the decision tables from the measurement type, the
// result variable and the conductor or test-multiple parameter, and the designation names that
// quantity, that conductor pair and that multiple.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "import/VARN_M_DBImport.h"
#include "instrument/VARN_M_StdMeasuring.h"

namespace {

using VARN_M::CDBImport;

// The texts of a language file by number, as UTF-8 (the files are in Windows-1252 and use only
// its Latin-1 letters).
std::map<int, std::string> Texts(const std::string& language) {
    // A file that can't be opened gives an empty string and so an empty map; the test asserts that
    // the maps hold something before it looks up a number. Binary mode leaves the bytes as they
    // stand, which is why a carriage return may still end a line below.
    std::ifstream in(std::string(ZENTA_IDS_DIR) + "/AddIn_KELDRIX_ZENTA_" + language + ".ids", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<int, std::string> texts;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        // When the last line has no newline, end is the size of the text, so this moves past it
        // and the loop stops.
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t eq = line.find('=');
        // Only a line of exactly nine digits followed by "=" is a text. Section headers, blank
        // lines and lines without "=" (eq is then npos) are skipped. Nine digits also always fit
        // the int that std::stoi returns below.
        if (eq != 9 || line.find_first_not_of("0123456789") != 9) continue;
        std::string utf8;
        // The expected parts are UTF-8 literals, so the file's bytes must be converted before a
        // substring search can match them.
        for (unsigned char c : line.substr(eq + 1)) {
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else {
                // A Latin-1 byte equals its code point, so two UTF-8 bytes are enough: "ü" is 0xFC
                // and becomes 0xC3 0xBC, "×" is 0xD7 and becomes 0xC3 0x97. This does not hold for
                // 0x80 to 0x9F, where Windows-1252 has other characters than Latin-1.
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        // std::stoi reads decimal, so leading zeros of the number drop out. If a number stands
        // twice in the file, the later text wins.
        texts[std::stoi(line.substr(0, eq))] = utf8;
    }
    return texts;
}

// One expectation: the input of the code lookup, the code it must give and the parts its two texts
// must contain. The pointers are not owned, so they have to point to string literals, which
// outlive the functions that build the rows.
struct Row {
    const char* type;
    const char* variable;
    const char* parameter;  // "LEITER" or "FAKTOR", or empty
    // The parameter's value as the import receives it, such as "L1-L3" or "1.5x"; empty when there
    // is no parameter.
    const char* value;
    int code;
    // What the German and the English designation must contain.
    std::vector<std::string> de, en;
};

// Rows by conductor: one measured quantity, every conductor pair the instrument names.
std::vector<Row> ByConductor(const char* type, const char* variable, const std::string& de, const std::string& en,
                             const std::vector<std::pair<const char*, int>>& codes) {
    std::vector<Row> rows;
    for (const auto& [pair, code] : codes) {
        // "L1-L3" is the same pair as "L3-L1", whichever way a text writes it.
        std::string named = std::string(pair) == "L1-L3" ? "L3-L1" : pair;
        // The value stays as the table writes it, while the designation is searched for the form
        // in named: "L1-L3" goes in, "L3-L1" must be in the text. The order quantity, then
        // conductor matters, because AllRows later replaces the second entry by its index.
        rows.push_back({type, variable, "LEITER", pair, code, {de, named}, {en, named}});
    }
    return rows;
}

// Puts together the rows by conductor, the rows by test multiple and those without a parameter.
// Their order has no effect on the checks, only on which row fails first.
std::vector<Row> AllRows() {
    std::vector<Row> rows;
    auto add = [&](const std::vector<Row>& more) { rows.insert(rows.end(), more.begin(), more.end()); };
    const std::vector<std::pair<const char*, int>> pairs12 = {
        {"L-PE", 1}, {"L1-PE", 2}, {"L2-PE", 3}, {"L3-PE", 4}, {"N-PE", 5}, {"L1-N", 7},
        {"L2-N", 8}, {"L3-N", 9},  {"L1-L2", 10}, {"L2-L3", 11}, {"L1-L3", 12}, {"L+N-PE", 13}};
    // Joins a table of codes to the pairs by position, so each table must keep the order of
    // pairs12: riso[5] is 70111 and belongs to the sixth pair, "L1-N". The array reference accepts
    // only tables of length 12, but pairs12 has to have as many entries too, since its size drives
    // the loop.
    auto codes = [&](const int (&table)[12]) {
        std::vector<std::pair<const char*, int>> out;
        for (size_t i = 0; i < pairs12.size(); ++i) out.push_back({pairs12[i].first, table[i]});
        return out;
    };
    // An initializer list with too few numbers would still compile and fill the end with 0, so
    // count the entries when changing one of these tables.
    const int riso[12] = {70107, 70108, 70109, 70110, 70105, 70111, 70112, 70113, 70102, 70104, 70103, 1000009};
    const int uiso[12] = {70207, 70208, 70209, 70210, 70205, 70211, 70212, 70213, 70202, 70204, 70203, 1000010};
    // The first and the last entry are both 100101: "L+N-PE" shares its code with "L-PE".
    const int ulpe[12] = {100101, 100106, 100107, 100108, 100102, 100109, 100110, 100111, 100103, 100105, 100104, 100101};
    add(ByConductor("RISO", "RISO", "Isolationswiderstand", "Insulation resistance", codes(riso)));
    add(ByConductor("RISO", "UISO", "Prüfspannung Isolation", "Insulation test voltage", codes(uiso)));
    // The voltage to PE of conductor 13 is the general one of L-PE.
    std::vector<Row> voltages = ByConductor("U", "ULPE", "Spannung", "Voltage", codes(ulpe));
    // back() is the "L+N-PE" row, as that pair stands last in pairs12, and index 1 is the
    // conductor. Its text names "L-PE", which is not a part of "L+N-PE", so the expectation is
    // replaced while the value handed to the import stays.
    voltages.back().de[1] = voltages.back().en[1] = "L-PE";
    add(voltages);
    add(ByConductor("ZLPE", "ZLPE", "Schleifenimpedanz", "Loop impedance",
                    {{"L1-PE", 50005}, {"L2-PE", 50006}, {"L3-PE", 50007}}));
    add(ByConductor("ZLN", "ZLN", "Netzimpedanz", "Line impedance", {{"L1-N", 60003}, {"L2-N", 60004}, {"L3-N", 60005}}));
    // The trip time of the residual-current test by its test multiple.
    const struct {
        const char* factor;
        int code;
        // The space before "×" and the word before the number keep the multiples apart: "bei 1 ×
        // I" is found neither in "bei 10 × I" nor in "bei 1,5 × I". "1.5x" and "0.5 +" share code
        // 81006, so one text has to contain both of their wordings.
        std::vector<std::string> de, en;
    } multiples[] = {
        {"0.5x", 81002, {"bei 0,5 × I"}, {"at 0.5 × I"}},
        {"1.0x", 81000, {"bei 1 × I"}, {"at 1 × I"}},
        {"1.5x", 81006, {"bei 1,5 × I"}, {"at 1.5 × I"}},
        {"0.5 +", 81006, {"Rampe ab 0,5 × I"}, {"ramp from 0.5 × I"}},
        {"2.0x", 81003, {"bei 2 × I"}, {"at 2 × I"}},
        {"5.0x", 81001, {"bei 5 × I"}, {"at 5 × I"}},
        {"10.0x", 81004, {"bei 10 × I"}, {"at 10 × I"}},
    };
    for (const auto& m : multiples) {
        // Every multiple must name the trip time as well; "0.5x" ends up with "Auslösezeit" and
        // "bei 0,5 × I".
        std::vector<std::string> de = {"Auslösezeit"}, en = {"Trip time"};
        de.insert(de.end(), m.de.begin(), m.de.end());
        en.insert(en.end(), m.en.begin(), m.en.end());
        rows.push_back({"IDN", "TA", "FAKTOR", m.factor, m.code, de, en});
    }
    // Without a parameter: the general quantity, the trip time at the rated current.
    const std::vector<Row> plain = {
        {"RISO", "RISO", "", "", 70106, {"Isolationswiderstand"}, {"Insulation resistance"}},
        {"RISO", "UISO", "", "", 70206, {"Prüfspannung Isolation"}, {"Insulation test voltage"}},
        {"ZLPE", "ZLPE", "", "", 50000, {"Schleifenimpedanz"}, {"Loop impedance"}},
        {"ZLN", "ZLN", "", "", 60000, {"Netzimpedanz"}, {"Line impedance"}},
        {"IDN", "TA", "", "", 81000, {"bei 1 × I"}, {"at 1 × I"}},
        {"IMD", "TA", "", "", 81000, {"bei 1 × I"}, {"at 1 × I"}},
        {"UISO", "UISO", "", "", 1000021, {"Prüfspannung"}, {"est voltage"}},
        {"UISO", "IISO", "", "", 1000020, {"Isolationsstrom"}, {"nsulation current"}},
        {"RLO", "RLO+", "", "", 1000011, {"RLO+"}, {"RLO+"}},
        {"RLO", "RLO- OFFSET", "", "", 1000000, {"Offset"}, {"Offset"}},
        {"RLO", "RLO-", "", "", 1000012, {"RLO-"}, {"RLO-"}},
        {"RLO-25A", "RLO", "", "", 30000, {"Durchg"}, {"ontinuity"}},
        {"RLO", "I", "", "", 130000, {"Strom"}, {"urrent"}},
        {"IMD", "RLPE", "", "", 70107, {"Isolationswiderstand", "L-PE"}, {"Insulation resistance", "L-PE"}},
        {"IMD", "UL1PE", "", "", 100106, {"Spannung", "L1-PE"}, {"Voltage", "L1-PE"}},
        {"IMD", "UL2PE", "", "", 100107, {"Spannung", "L2-PE"}, {"Voltage", "L2-PE"}},
        {"IMD", "UL1L2", "", "", 100103, {"Spannung", "L1-L2"}, {"Voltage", "L1-L2"}},
        {"IMD", "ILPE", "", "", 1000005, {"IMD", "strom"}, {"IMD", "current"}},
        {"IMD", "IMD DAUER", "", "", 1000001, {"IMD", "zeit"}, {"IMD", "time"}},
        {"IMD", "F", "", "", 100001, {"Frequenz"}, {"requency"}},
        {"RCM-UIDN", "UIDN", "", "", 82003, {"Berührungsspannung"}, {"Touch voltage"}},
        {"RCM-UIDN", "RE", "", "", 90000, {"Erdungswiderstand"}, {"arth resistance"}},
        {"RCM-UIDN", "ULN", "", "", 100100, {"Spannung", "L-N"}, {"Voltage", "L-N"}},
        {"URES", "TU", "", "", 1000002, {"Entladezeit"}, {"ischarge time"}},
        {"URES", "URES", "", "", 1000003, {"Restspannung"}, {"esidual voltage"}},
        {"URES", "U", "", "", 100000, {"Spannung"}, {"Voltage"}},
        {"RE", "UE", "", "", 90004, {"Erderspannung"}, {"arth voltage"}},
        {"ZLN", "ZLN OFFSET", "", "", 1000000, {"Offset"}, {"Offset"}},
        {"ZLN", "IK", "", "", 60001, {"Kurzschlussstrom"}, {"hort-circuit current"}},
        {"ZLN", "DU", "", "", 121000, {"Spannungsfall"}, {"oltage drop"}},
        {"ZLOOP", "IK", "", "", 50001, {"Kurzschlussstrom"}, {"fault current"}},
        {"IF", "ID", "", "", 82002, {"Auslösestrom"}, {"rip current"}},
        {"IF", "UIDN", "", "", 82003, {"Berührungsspannung"}, {"Touch voltage"}},
        {"ZST", "ZST", "", "", 70003, {"Standortwiderstand"}, {"resistance"}},
        {"ZAEHLER", "P", "", "", 130003, {"Leistung"}, {"ower"}},
        {"ZANGE", "ZANGE", "", "", 130000, {"Strom"}, {"urrent"}},
        {"ZANGE", "U", "", "", 120000, {"Spannung"}, {"oltage"}},
        {"ZANGE", "S", "", "", 120002, {"Scheinleistung"}, {"pparent power"}},
        {"U", "UL1L3", "", "", 100104, {"Spannung", "L3-L1"}, {"Voltage", "L3-L1"}},
        {"U", "UL2L1", "", "", 100103, {"Spannung", "L1-L2"}, {"Voltage", "L1-L2"}},
        {"U", "UL3L2", "", "", 100105, {"Spannung", "L2-L3"}, {"Voltage", "L2-L3"}},
        {"U", "U", "", "", 100000, {"Spannung"}, {"Voltage"}},
        {"U", "UNPE", "", "", 100102, {"Spannung", "N-PE"}, {"Voltage", "N-PE"}},
        {"U", "USPE", "", "", 100150, {"Spannung", "Sonde"}, {"Voltage", "probe"}},
        {"RE-BAT", "RE_BAT", "", "", 90000, {"Erdungswiderstand"}, {"arth resistance"}},
        {"RE-BAT", "U(S)", "", "", 1000006, {"Batteriespannung"}, {"attery voltage"}},
        {"RE-BAT", "U_BAT (H)", "", "", 1000007, {"Batteriespannung"}, {"attery voltage"}},
        {"IL", "IL", "", "", 1000004, {"Ableitstrom"}, {"eakage current"}},
        {"HV-AC", "UMAX", "", "", 1000013, {"Prüfspannung"}, {"est voltage"}},
        {"HV-AC", "I", "", "", 1000014, {"Prüfstrom"}, {"est current"}},
        {"HV-AC", "F", "", "", 1000015, {"Prüffrequenz"}, {"est frequency"}},
        {"REISO", "REISO", "", "", 1000018, {"Erdungswiderstand"}, {"arth resistance"}},
        {"REISO", "UEISO", "", "", 1000019, {"Erderspannung"}, {"arth voltage"}},
    };
    // The search is case-sensitive, so some parts leave out their first letter: "est voltage"
    // matches "Test voltage" as well as "test voltage".
    add(plain);
    return rows;
}

// Takes each row through both steps, from type, variable and parameter to the code, then from the
// code to its text number and the text in both languages. A wrong code or wording is reported and
// the run goes on; a missing text ends the test, leaving later rows unchecked.
TEST(StdMeasuringDesignations, EveryCodeTheImportWritesNamesItsQuantity) {
    const std::map<std::string, std::map<int, std::string>> languages = {{"de", Texts("de")}, {"en_GB", Texts("en_GB")}};
    ASSERT_FALSE(languages.at("de").empty());
    ASSERT_FALSE(languages.at("en_GB").empty());
    for (const Row& row : AllRows()) {
        std::vector<VARN_M::CStr_PARAMETER> params;
        // With an empty parameter the list stays empty, which is how the rows for the general
        // quantity are asked. Otherwise it holds one entry, a conductor or a multiple, and both
        // lookups below get the same list.
        if (*row.parameter) {
            VARN_M::CStr_PARAMETER p;
            p.selectionlist = row.parameter;
            p.value = row.value;
            params.push_back(p);
        }
        const std::string name = std::string(row.type) + " / " + row.variable + " / " + row.value;
        const int code = VARN_M::GetStdMeasuringCodeOf(UnicodeString(row.type), UnicodeString(row.variable),
                                                       CDBImport::GetFactorCode(params),
                                                       CDBImport::GetConductorIndex(params, 6));
        EXPECT_EQ(code, row.code) << name;
        // Uses the code that was returned, not the expected one, so after a mismatch the text
        // checks apply to what the import would really write.
        const int number = VARN_M::StdMeasuringTextNumber(code);
        ASSERT_NE(number, 0) << name << ": code " << code << " has no text";
        for (const auto& [language, expected] : {std::pair{"de", row.de}, std::pair{"en_GB", row.en}}) {
            auto text = languages.at(language).find(number);
            // This has to be an ASSERT, because the loop below dereferences the iterator.
            ASSERT_NE(text, languages.at(language).end()) << language << " lacks text " << number;
            // Each part may stand anywhere in the text and in any order.
            for (const std::string& part : expected)
                EXPECT_NE(text->second.find(part), std::string::npos)
                    << name << ": " << language << " text " << number << " \"" << text->second << "\" does not name \""
                    << part << "\"";
        }
    }
}

}  // namespace
