// The instrument writes translation keys where a text depends on the user's language; the import
// stores the translated texts, whichever road the data set takes: a file (with the translation
// file shipped beside the add-in) or a read-out (with the one the instrument sent).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostRun.h"

using namespace importe2e;

namespace {

// A trial of the RCD's test button, a rotating-field check with its verification, a fault-current
// test with its wave signal, equipment of a kind the instrument names by key, and a defect: each
// type or name that matters to the import is a translation key.
const std::string kKeyedDataSet =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<KELDRIX_M version=\"2.1\" date=\"2026-12-02 12:00:00\" language=\"de\" country=\"DE\">\n"
    "<TESTDEVICE manufacturer=\"KELDRIX\" type=\"ZENTA 863\" orderno=\"T863P\" serialno=\"21380457\" "
    "firmware=\"2.04.1\" hardware=\"1.3\" calibdate=\"2026-03-02\" recalibdate=\"2027-03-02\" "
    "adjustmentdate=\"2026-03-01\" protocol=\"3\" xml=\"2.1\"/>\n"
    "<DATABASE version=\"2.1\" level=\"3\" size=\"0\" language=\"de\" country=\"DE\">\n"
    "<CUSTOMER id=\"3001\" txt=\"Praxis Adler\" comment=\"\"><BUILDING id=\"9\" txt=\"Praxis\" comment=\"\">"
    "<DISTRIBUTIONCABINET id=\"UV2\" txt=\"Verteiler Praxis\" comment=\"\">"
    "<RCD id=\"Q2\" txt=\"FI Praxis\" nominalcurrent=\"40A\" nominalfaultcurrent=\"30mA\" type=\"A\" "
    "characteristic=\"RCD\" comment=\"\">"
    "<REPORT id=\"E1\" txt=\"RCD Prüftaste\" type=\"TS2002\" testdate=\"02.12.2026 10:15:00\" tester=\"M. Berger\" "
    "testing=\"\" passed=\"true\" notpassed=\"false\"/>"
    "<CIRCUIT id=\"F2\" txt=\"Behandlung\" typeofconduction=\"NYM-J\" numberofconduction=\"5\" "
    "crosssection=\"2,5 mm²\" characteristic=\"B\" nominalcurrent=\"16A\" nominalfaultcurrent=\"\" comment=\"\">"
    "<MEASUREMENT id=\"1\" txt=\"Drehfeld\" type=\"DREHFELD\" testdate=\"02.12.2026 10:20:00\" tester=\"M. Berger\" "
    "completed=\"1\" passed=\"true\">"
    "<RESULT variable=\"UL1L2\" value=\"400V\" unit=\"V\" lowerlimit=\"\" upperlimit=\"\" lowertolerance=\"\" "
    "uppertolerance=\"\" setpoint=\"\" passed=\"1\"/>"
    "<VERIFICATION variable=\"TS3001\" value=\"rechts\" setpoint=\"\" passed=\"true\"/></MEASUREMENT>"
    "<MEASUREMENT id=\"2\" txt=\"Auslösezeit\" type=\"IDN\" testdate=\"02.12.2026 10:25:00\" tester=\"M. Berger\" "
    "completed=\"1\" passed=\"true\">"
    "<PARAMETER selectionlist=\"\" description=\"TS3002\" value=\"AC\"/>"
    "<RESULT variable=\"TA\" value=\"22ms\" unit=\"ms\" lowerlimit=\"\" upperlimit=\"300ms\" lowertolerance=\"\" "
    "uppertolerance=\"\" setpoint=\"\" passed=\"1\"/></MEASUREMENT>"
    "<ELECTRICALEQUIPMENT id=\"B2\" txt=\"Behandlungsleuchte\" count=\"1\" type=\"TS1104\" typeofconduction=\"\" "
    "numberofconduction=\"\" crosssection=\"\" location=\"\" comment=\"\"/>"
    "</CIRCUIT></RCD></DISTRIBUTIONCABINET>"
    "<REPORT id=\"E3\" txt=\"Abdeckung fehlt\" type=\"TS2003\" testdate=\"02.12.2026 10:30:00\" tester=\"M. Berger\" "
    "testing=\"\" passed=\"false\" notpassed=\"true\"/>"
    "</BUILDING></CUSTOMER>\n</DATABASE>\n</KELDRIX_M>\n";

// The instrument's own translation file names the equipment kind otherwise than the shipped one,
// so the rows show whose table was applied.
const std::string kInstrumentTranslations =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<sl:MoFiles xmlns:sl=\"urn:keldrix:translations\" version=\"1\"><sl:MoFile Culture=\"de-DE\"><sl:TRANSLATIONS>"
    "<sl:T Key=\"TS1104\">Leuchte</sl:T><sl:T Key=\"TS2002\">Erprobung</sl:T><sl:T Key=\"TS2003\">Fehler</sl:T>"
    "<sl:T Key=\"TS3001\">Drehfeld rechts</sl:T><sl:T Key=\"TS3002\">RCD - Welle Signal</sl:T>"
    "</sl:TRANSLATIONS></sl:MoFile></sl:MoFiles>";

class TranslatedImport : public InstrumentImport {
protected:
    // What the stored rows must show, the equipment kind by the table that was applied.
    void ExpectTranslated(const std::string& road, const std::string& equipmentKind) {
        Sql sql(db);
        EXPECT_EQ(sql.Column("SELECT t.F_DSGN FROM EI_Equipment e JOIN EI_EquipmentType t "
                             "ON e.K_EQUIPMENT_TYPE_ID = t.K_ID WHERE e.F_NO = 'B2'"),
                  std::vector<std::string>{equipmentKind})
            << road;
        // The trial is a check of category 2, and it dates the RCD's last test (02.12.2026 10:15).
        EXPECT_EQ(sql.Column("SELECT F_CATEGORY || ':' || F_TEST_RSLT FROM EI_TRI_Result WHERE F_DSGN = 'RCD Prüftaste'"),
                  std::vector<std::string>{"2:1"})
            << road;
        EXPECT_EQ(sql.Text("SELECT ROUND(F_LAST_TEST * 96) FROM EI_RCD WHERE F_NO = 'Q2'"),
                  std::to_string(46358 * 96 + 41) + ".0")
            << road;
        // The defect is a defect, not a failed check.
        EXPECT_EQ(sql.Column("SELECT F_DEFECT FROM EI_TRI_Defect"), std::vector<std::string>{"Abdeckung fehlt"}) << road;
        EXPECT_EQ(sql.Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_DSGN = 'Abdeckung fehlt'"), 0) << road;
        // The rows that depend on translated names: the rotating field's verification and the
        // fault-current test's wave signal.
        EXPECT_EQ(sql.Column("SELECT F_DSGN || '=' || F_VALUE FROM EI_TRI_Result "
                             "WHERE F_DSGN IN ('Drehfeld rechts', 'RCD - Welle Signal') ORDER BY F_DSGN"),
                  (std::vector<std::string>{"Drehfeld rechts=rechts", "RCD - Welle Signal=AC"}))
            << road;
        EXPECT_EQ(sql.Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_DSGN LIKE 'TS%' OR F_COMMENT LIKE 'TS%'"), 0)
            << road;
    }
};

TEST_F(TranslatedImport, AFileIsStoredWithTheShippedTranslations) {
    WriteAll(tmp / "keyed.xml", kKeyedDataSet);
    WriteAll(tmp / "keyed.orq", kKeyedDataSet);
    ASSERT_EQ(testing_support::RunCommand(std::string(ZENTA_ZRQ_PACK) + " " + tmp / "keyed.xml" + " " + tmp / "keyed.zrq")
                  .status,
              0);
    for (const char* name : {"keyed.xml", "keyed.orq", "keyed.zrq"}) {
        db = tmp / (std::string(name) + ".sqlite");
        ASSERT_EQ(Host("db").status, 0);
        HostResult r = Import(FromFile(name) + ", " + CompatibleModel() + ", " + Messages());
        ASSERT_EQ(r.status, 0) << r.out;
        ExpectTranslated(name, "Betriebsmittel");
    }
}

// The XML dialect sends its translation file after the data; the plain dialect sends none, and
// the shipped one takes its place.
TEST_F(TranslatedImport, AReadOutIsStoredWithTheTranslationsItBrought) {
    WriteAll(tmp / "translation.xml", kInstrumentTranslations);
    struct Case {
        const char* dialect;
        const char* equipmentKind;
    } const cases[] = {{"xml", "Leuchte"}, {"plain", "Betriebsmittel"}};
    for (const Case& c : cases) {
        db = tmp / (std::string(c.dialect) + ".sqlite");
        ASSERT_EQ(Host("db").status, 0);
        StartInstrument(c.dialect, kKeyedDataSet);
        HostResult r = Import(FromInstrument() + ", " + CompatibleModel() + ", " + Messages());
        sim.reset();
        ASSERT_EQ(r.status, 0) << c.dialect << "\n" << r.out;
        ExpectTranslated(c.dialect, c.equipmentKind);
    }
}

}  // namespace
