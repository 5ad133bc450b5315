// Rights, table privileges, model checks, the XML import's start and the definition lists, against
// the emulator's host with the add-in's real texts.
#include <filesystem>
#include <fstream>

#include "addin/VARN_M_Ci18n.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_ModelChecks.h"
#include "instrument/VARN_M_Privileges.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "tests/datafiles/DataHostFixture.h"
#include "tests/datafiles/ZipTestSupport.h"

namespace {

using namespace datafiles_test;

// Runs the add-in's checks in the emulated host: user rights, table privileges, instrument models,
// the start of the XML import, the definition lists, the working folder and one ini option. The
// fixture's driver stands in for the user: it takes the prepared answers and records the message
// boxes shown. A test therefore clears the boxes and sets the answers before a call that may ask,
// then looks at the result and at the recorded texts. Rights, privileges and ini files are
// rewritten in the middle of a test, and the checks must follow the new state.
class HostChecks : public DataHostFixture {};

TEST_F(HostChecks, UserRightsOfTheCommands) {
    // The rights the fixture starts with grant all three; the cases below replace them.
    EXPECT_TRUE(VARN_M::HasImportRight());
    EXPECT_TRUE(VARN_M::HasExportRight());
    EXPECT_TRUE(VARN_M::HasEisTestingRight());
    // DB 5 is enough to import but not to export, DB 6 allows both. The testing right hangs on its
    // own entry alone, whatever the DB line says.
    struct Case {
        const char* rights;
        bool import, exportRight, testing;
    } cases[] = {
        {"GLOBAL DB 5\n", true, false, false},
        {"GLOBAL DB 6\nGLOBAL EIS_TESTING 0\n", true, true, true},
        {"GLOBAL EIS_TESTING 0\n", false, false, true},
        {"# nothing\n", false, false, false},
    };
    for (const Case& c : cases) {
        // Each row must start from nothing: the third expects no import right although the second
        // has just granted DB 6.
        host::ClearRights();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is loaded.
        std::ofstream(*tmp / "rights.txt") << c.rights;
        host::LoadRightsFile(*tmp / "rights.txt");
        EXPECT_EQ(VARN_M::HasImportRight(), c.import) << c.rights;
        EXPECT_EQ(VARN_M::HasExportRight(), c.exportRight) << c.rights;
        EXPECT_EQ(VARN_M::HasEisTestingRight(), c.testing) << c.rights;
    }
}

TEST_F(HostChecks, PrivilegeChecksGiveTheTableTexts) {
    // With an empty text here, the comparisons below could pass although no refusal text was
    // given.
    ASSERT_FALSE(VARN_M::Text(600020059).IsEmpty()) << "the add-in's language file has the refusal texts";
    // Each line lists the privileges held on one table, and "*" stands for the tables without a
    // line. Privilege 1 is insert and 2 is update, so table 222 lacks insert, while 263 and 268
    // hold nothing but insert.
    TablePrivileges("* = 1, 2, 5\n222 = 2, 5\n263 = 1\n268 = 1\n");
    ZVRO::AwCDatabase db;
    EXPECT_FALSE(VARN_M::HasInsertPrivilege(222, db));
    EXPECT_TRUE(VARN_M::HasUpdatePrivilege(222, db));
    EXPECT_TRUE(VARN_M::HasPrivilegeFive(222, db));

    // Starts with content, to show that the check sets the text itself and does not just leave it
    // alone.
    UnicodeString refusal = u"left over";
    EXPECT_FALSE(VARN_M::CheckInsertPrivilege(222, refusal, db));
    EXPECT_EQ(refusal, VARN_M::Text(600020059));
    EXPECT_TRUE(VARN_M::CheckUpdatePrivilege(222, refusal, db));
    EXPECT_EQ(refusal, u"") << "emptied also when granted";
    // The results, which the import writes but does not take over, have texts for creating
    // and changing.
    EXPECT_FALSE(VARN_M::CheckUpdatePrivilege(263, refusal, db));
    EXPECT_EQ(refusal, VARN_M::Text(600020107));
    EXPECT_TRUE(VARN_M::CheckInsertPrivilege(263, refusal, db));
    // A refusal can come with an empty text, so a caller has to go by the result and not by
    // whether there is a text.
    EXPECT_FALSE(VARN_M::CheckPrivilegeFive(263, refusal, db));
    EXPECT_EQ(refusal, u"");
    // A table the import does not write has no text of its own.
    EXPECT_FALSE(VARN_M::CheckUpdatePrivilege(268, refusal, db));
    EXPECT_EQ(refusal, u"");
}

TEST_F(HostChecks, ImportPrivilegesAskOnceAndTheAnswerDecides) {
    {
        ZVRO::AwCDatabase db;
        EXPECT_TRUE(VARN_M::CheckImportPrivileges(db));
        EXPECT_TRUE(driver->boxes.empty()) << "every privilege held: no question";
    }
    TablePrivileges("* = 1, 2, 5\n222 = 2, 5\n");
    // The question is built from an opening text, one text for each refusal and a closing text.
    // Here table 222 lacks only privilege 1, which gives the single text in the middle.
    const UnicodeString expected = VARN_M::Text(600020090) + VARN_M::Text(600020059) + VARN_M::Text(600020091);
    for (int answer : {IDYES, IDNO}) {
        driver->boxes.clear();
        driver->answers = {answer};
        ZVRO::AwCDatabase db;
        // Missing privileges do not stop the import by themselves; the user's answer is what is
        // returned.
        EXPECT_EQ(VARN_M::CheckImportPrivileges(db), answer == IDYES);
        ASSERT_EQ(driver->boxes.size(), 1u);
        EXPECT_EQ(driver->boxes[0].text, expected);
        EXPECT_EQ(driver->boxes[0].flags & MB_TYPEMASK, MB_YESNO);
    }
    // Several refusals in the order the import asks: table 244 before 222, privilege 1 before 5.
    TablePrivileges("* = 1, 2, 5\n222 = 2\n244 = 2, 5\n");
    driver->boxes.clear();
    driver->answers = {IDNO};
    {
        ZVRO::AwCDatabase db;
        EXPECT_FALSE(VARN_M::CheckImportPrivileges(db));
    }
    ASSERT_EQ(driver->boxes.size(), 1u);
    // Three refusals make three texts in one box: insert on 244, then insert and privilege 5 on
    // 222.
    EXPECT_EQ(driver->boxes[0].text, VARN_M::Text(600020090) + VARN_M::Text(600020015) + VARN_M::Text(600020059) +
                                         VARN_M::Text(700020265) + VARN_M::Text(600020091));
    // Every refusal is named: also the change of circuit types.
    TablePrivileges("* = 1, 2, 5\n173 = 1, 5\n");
    driver->boxes.clear();
    driver->answers = {IDNO};
    {
        ZVRO::AwCDatabase db;
        EXPECT_FALSE(VARN_M::CheckImportPrivileges(db));
    }
    ASSERT_EQ(driver->boxes.size(), 1u);
    // Table 173 holds 1 and 5, so the missing update privilege is the one refusal named.
    EXPECT_EQ(driver->boxes[0].text, VARN_M::Text(600020090) + VARN_M::Text(600020096) + VARN_M::Text(600020091));
}

// Fills only the three fields that these tests vary; the rest keeps its defaults.
VARN_M::CStr_TESTDEVICE Device(const char* manufacturer, const char* type, const char* orderNo) {
    VARN_M::CStr_TESTDEVICE d;
    d.manufacturer = manufacturer;
    d.type = type;
    d.orderno = orderNo;
    return d;
}

TEST_F(HostChecks, InstrumentModels) {
    // Covers the four ways a check can end: accepted silently (T841C), accepted or refused by the
    // user's answer (T863A, T874), refused with a message (T896A), and refused without any box
    // when the order number is empty.
    struct Case {
        const char* orderNo;
        std::deque<int> answers;
        bool accepted;
        size_t boxes;
    } cases[] = {
        {"T841C", {}, true, 0},  {"T852A", {}, true, 0}, {"T863A", {IDYES}, true, 1}, {"T874", {IDNO}, false, 1},
        {"T896A", {}, false, 1}, {"", {}, false, 0},     {"T841", {}, true, 0},
    };
    for (const Case& c : cases) {
        driver->boxes.clear();
        driver->answers = c.answers;
        EXPECT_EQ(VARN_M::CheckInstrumentModel(Device("KELDRIX", "ZENTA", c.orderNo), false), c.accepted) << c.orderNo;
        EXPECT_EQ(driver->boxes.size(), c.boxes) << c.orderNo;
    }
    driver->boxes.clear();
    VARN_M::CheckInstrumentModel(Device("KELDRIX", "ZENTA", "T896A"), true);
    ASSERT_EQ(driver->boxes.size(), 1u);
    EXPECT_EQ(driver->boxes[0].text, VARN_M::Text(600020011) + u"KELDRIX ZENTA");
    // This box only informs. It has no choice to offer, which is why T896A has no answer prepared
    // above.
    EXPECT_EQ(driver->boxes[0].flags & MB_TYPEMASK, MB_OK);
}

TEST_F(HostChecks, ConfirmationNamesTheInstrumentAndTheDirection) {
    // Answers yes, expects exactly one box and returns its text for the caller to compare.
    auto ask = [&](const VARN_M::CStr_TESTDEVICE& d, bool forExport) {
        driver->boxes.clear();
        driver->answers = {IDYES};
        EXPECT_TRUE(VARN_M::ConfirmCompatibleModel(d, forExport));
        EXPECT_EQ(driver->boxes.size(), 1u);
        // A failed EXPECT does not end the lambda, so the empty case must be caught before the
        // first box is read.
        return driver->boxes.empty() ? UnicodeString() : driver->boxes[0].text;
    };
    using VARN_M::Text;
    EXPECT_EQ(ask(Device("KELDRIX", "ZENTA 863", "T863P"), false),
              Text(300001162) + u"KELDRIX ZENTA 863" + Text(300001163) + u"T863P" + Text(300001164) +
                  u"T841A; T841C" + Text(300001165));
    EXPECT_EQ(ask(Device("", "", "T874B"), true), Text(300001162) + u"???" + Text(300001163) + u"T874B" +
                                                      Text(300001164) + u"T841A; T841C" + Text(300001166));
    // One of the two is enough to name the instrument.
    EXPECT_EQ(ask(Device("", "ZENTA", "T874B"), true).Pos(u"???"), 0);
    // If both closing texts were alike, the comparisons above could not tell import from export.
    EXPECT_NE(Text(300001165), Text(300001166));
}

TEST_F(HostChecks, ImportXmlFileStartsTheImport) {
    VARN_M::CCompleteXMLObject empty;
    // An empty file name is answered with a message and false, and the object passed in stays
    // untouched.
    EXPECT_FALSE(VARN_M::ImportXmlFile(empty, UnicodeString(), false));
    ASSERT_EQ(driver->boxes.size(), 1u);
    EXPECT_EQ(driver->boxes[0].text, VARN_M::Text(300010120));
    EXPECT_FALSE(driver->boxes[0].text.IsEmpty());
    EXPECT_EQ(empty.TestDevice.orderno, "") << "nothing imported";

    VARN_M::CCompleteXMLObject data;
    // The last argument tells how the file is stored: false for plain XML as here, true for the
    // container read further down.
    EXPECT_TRUE(VARN_M::ImportXmlFile(data, Win(ZENTA_SOURCE_DIR "/data/samples/dataset-small.xml"), false));
    EXPECT_EQ(data.TestDevice.orderno, "T863P");
    // The import road's container, as the read-out stores it.
    std::ifstream sample(ZENTA_SOURCE_DIR "/data/samples/dataset-small.xml", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string xml((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(VARN_M::SaveDataFile(AnsiString(xml), VARN_M::GetTempDataFileName(true)));
    VARN_M::CCompleteXMLObject fromContainer;
    EXPECT_TRUE(VARN_M::ImportXmlFile(fromContainer, VARN_M::GetTempDataFileName(true), true));
    EXPECT_EQ(fromContainer.TestDevice.serialno, "21380457");
    // A file without a data set answers false.
    WriteText(*tmp / "broken.xml", "<not closed");
    VARN_M::CCompleteXMLObject broken;
    EXPECT_FALSE(VARN_M::ImportXmlFile(broken, Win(*tmp / "broken.xml"), false));
}

TEST_F(HostChecks, DefinitionListsComeFromAFreshWorkingCopy) {
    const std::string copy = WorkingFolder() + "/Def.json";
    // Recognisable content, so that the check below can tell a replaced copy from one left in
    // place.
    WriteText(copy, "stale");
    VARN_M::CDefList lists;
    EXPECT_TRUE(VARN_M::LoadDefinitionLists(lists));
    EXPECT_FALSE(lists.RcdKinds.empty());
    EXPECT_FALSE(lists.Characteristics.empty());
    EXPECT_NE(ReadBytes(copy), std::vector<uint8_t>({'s', 't', 'a', 'l', 'e'})) << "the old copy is replaced";

    // A damaged source still gives true, and the lists stay as they were.
    WriteText(*tmp / "damaged.json", "{ \"RCD_KIND\": [ ");
    // Taken after a successful load, so the comparisons are against filled lists and would notice
    // if a failed load emptied them.
    VARN_M::CDefList kept = lists;
    EXPECT_TRUE(VARN_M::LoadDefinitionListsFrom(lists, Win(*tmp / "damaged.json"), Win(copy)));
    EXPECT_EQ(lists.RcdKinds, kept.RcdKinds);
    EXPECT_EQ(lists.EquipmentKinds, kept.EquipmentKinds);
    // Without a source there is no copy: false, the old copy gone, the lists unchanged.
    EXPECT_FALSE(VARN_M::LoadDefinitionListsFrom(lists, Win(*tmp / "missing.json"), Win(copy)));
    // The damaged file was copied here a moment ago, so the copy has really been removed and was
    // not just never made.
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(lists.RcdTypes, kept.RcdTypes);
}

TEST_F(HostChecks, WorkingFolderAndTheHostsCancelOption) {
    EXPECT_EQ(VARN_M::GetWorkingFolder(), BTL::GetTempPathW() + u"KELDRIX_ZENTA\\");
    EXPECT_EQ(VARN_M::GetTempDataFileName(true), BTL::GetTempPathW() + u"KELDRIX_ZENTA\\KELDRIX_ZENTA_Temp_Import.zrq");
    EXPECT_EQ(VARN_M::GetTempDataFileName(false), BTL::GetTempPathW() + u"KELDRIX_ZENTA\\KELDRIX_ZENTA_Temp_Export.zrq");
    // The Windows path must lead to the very folder that the fixture uses; otherwise the tests
    // would look for files in the wrong place.
    EXPECT_EQ(drivemap::ToHost(VARN_M::GetWorkingFolder().str()), WorkingFolder());

    EXPECT_FALSE(VARN_M::GetShowWarningAfterCancel()) << "no zv.ini";
    // Only the word TRUE switches the option on, in upper or lower case and with blanks around it.
    // "1" and "yes" do not count, nor does the key under another section.
    struct Case {
        const char* ini;
        bool set;
    } cases[] = {
        {"[OPTIONS]\nShowWarningAfterCancel=TRUE\n", true},   {"[OPTIONS]\nShowWarningAfterCancel=true\n", true},
        {"[OPTIONS]\nShowWarningAfterCancel= TRUE \n", true}, {"[OPTIONS]\nShowWarningAfterCancel=FALSE\n", false},
        {"[OPTIONS]\nShowWarningAfterCancel=1\n", false},     {"[OPTIONS]\nShowWarningAfterCancel=yes\n", false},
        {"[OPTIONS]\nOther=TRUE\n", false},                   {"[OTHER]\nShowWarningAfterCancel=TRUE\n", false},
    };
    // Read at every call: each change of the file counts at once.
    for (const Case& c : cases) {
        // Truncating leaves just this row's text, and the temporary stream is closed before the
        // option is read.
        std::ofstream(UserIni("zv.ini"), std::ios::trunc) << c.ini;
        EXPECT_EQ(VARN_M::GetShowWarningAfterCancel(), c.set) << c.ini;
    }
}

}  // namespace
