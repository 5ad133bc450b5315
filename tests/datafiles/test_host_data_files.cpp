// Data files stored through the working folder of the product's folders.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "addin/VARN_M_Ci18n.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_ResultFilter.h"
#include "instrument/VARN_M_StdMeasuring.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/vcl/Exceptions.h"
#include "tests/datafiles/DataHostFixture.h"
#include "tests/datafiles/ZipTestSupport.h"

namespace {

using namespace datafiles_test;

// Tests what the add-in keeps through the host: data files stored as containers, the texts and
// rows of standard measurings, and the selection and ordering of result records. The file tests
// write through the working folder and check both the content read back and which files remain on
// disk. The measuring tests set up the host's table and the languages first, then compare the
// catalogue's texts with the host's rows. The result tests build rows around host records and
// follow them by their tags through filtering and sorting.
class HostDataFiles : public DataHostFixture {};

TEST_F(HostDataFiles, DataFilesAreContainersThroughTheScratchFile) {
    // The single byte E4 is the ANSI form of the umlaut. Storing turns it into the two bytes C3 A4
    // expected below, which then agree with the encoding the XML header declares.
    const AnsiString text("<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATA>Z\xE4hler</DATA>");
    const UnicodeString importFile = VARN_M::GetTempDataFileName(true);
    ASSERT_TRUE(VARN_M::SaveDataFile(text, importFile));
    EXPECT_FALSE(std::filesystem::exists(WorkingFolder() + "/Temp_File.zr")) << "the scratch file goes at once";
    // Stored as UTF-8, read back as the bytes stored.
    EXPECT_EQ(VARN_M::LoadDataFileText(importFile).str(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATA>Z\xC3\xA4hler</DATA>");

    // Whatever name a caller gives, the file is a container; only the extension is renamed.
    ASSERT_TRUE(VARN_M::WriteContainerFile(u"<a/>", VARN_M::GetWorkingFileName(u"export.xml")));
    EXPECT_TRUE(std::filesystem::exists(WorkingFolder() + "/export.zrq"));
    EXPECT_FALSE(std::filesystem::exists(WorkingFolder() + "/export.xml"));
    EXPECT_EQ(VARN_M::LoadDataFileText(VARN_M::GetWorkingFileName(u"export.zrq")), "<a/>");
    ASSERT_TRUE(VARN_M::SaveDataFile("seq", VARN_M::GetWorkingFileName(u"Sequences.txt")));
    // The name used for writing must also serve for reading, so a caller need not know about the
    // container's extension.
    EXPECT_EQ(VARN_M::ReadContainerFile(VARN_M::GetWorkingFileName(u"Sequences.txt")), "seq");
}

TEST_F(HostDataFiles, AMissingWorkingFolderRaisesAndMakesNoArchive) {
    std::filesystem::remove_all(WorkingFolder());
    // Lies outside the working folder, in a folder that exists, so the exception can only come
    // from the missing place for the scratch file.
    const std::string target = *tmp / "kept.zrq";
    EXPECT_THROW(VARN_M::SaveDataFile("text", Win(target)), EFCreateError);
    // The scratch file comes first; when that fails, the target must not be left behind as an
    // empty or partial archive.
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace

namespace {

using namespace datafiles_test;

class HostStdMeasurings : public DataHostFixture {};

TEST_F(HostStdMeasurings, CatalogueTextsFirstThenTheHostTable) {
    // Database texts follow the database's country, asked once per process (here, first): the
    // British one, while the user works in German.
    host::db::Exec("UPDATE \"_COUNTRY\" SET \"CODE\" = 826");
    std::ofstream(UserIni("Language.ini"), std::ios::trunc) << "[MAIN]\nLanguage=de\n";
    // Proves that the user's language really is German at this point, so the English texts below
    // must come from the database's language.
    ASSERT_EQ(VARN_M::Text(700020001), u"Niederohmige Durchgängigkeit");
    // The host's own rows: one for a listed code, which the catalogue text wins over.
    host::db::Exec("INSERT INTO LU_EI_STD_MEASURING (K_ID, F_DSGN) VALUES (30000, 'host text')");
    host::db::Exec("INSERT INTO LU_EI_STD_MEASURING (K_ID, F_DSGN) VALUES (81005, 'Touch current')");
    // The text comes from the catalogue alone, the designation falls back to the host's row. So
    // 30000, present in both, keeps the catalogue text, 81005 has only a designation, and 4711,
    // known to neither, gives two empty strings.
    struct Case {
        int code;
        const char16_t* text;
        const char16_t* designation;
    } cases[] = {
        {30000, u"Low-resistance continuity", u"Low-resistance continuity"},
        {70000, u"Continuity", u"Continuity"},  // 70000 and 70001 take their numbers in reverse
        {70001, u"Protective conductor resistance", u"Protective conductor resistance"},
        {81005, u"", u"Touch current"},  // not listed: the host's designation
        // listed: the catalogue text
        {81006, u"Trip time at 1.5 \u00D7 IdN or ramp from 0.5 \u00D7 IdN", u"Trip time at 1.5 \u00D7 IdN or ramp from 0.5 \u00D7 IdN"},
        {4711, u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VARN_M::GetStdMeasuringText(c.code), c.text) << c.code;
        EXPECT_EQ(VARN_M::GetStdMeasuringDesignation(c.code), c.designation) << c.code;
    }
}

TEST_F(HostStdMeasurings, TheInsertStatementRunsInTheHost) {
    ZVRO::AwCDatabase db;
    // The quotes in the designation and the semicolon in the group must reach the table as plain
    // characters; unescaped, the quote would end the SQL string early.
    ASSERT_TRUE(db.ExecSQL(VARN_M::BuildStdMeasuringInsertSql(9000001, u"Leakage 'differential'", u"Group; DROP", u"IDIFF",
                                                              u"mA", true, 2),
                           false));
    EXPECT_EQ(VARN_M::GetStdMeasuringDesignation(9000001), u"Leakage 'differential'");
    // Read directly from the table, because the designation function shows just one of the columns
    // written.
    host::db::Statement row("SELECT F_GROUP_DSGN, F_ACRONYM, F_UNIT, F_CUSTOM, F_VALUE_TYPE FROM LU_EI_STD_MEASURING "
                            "WHERE K_ID = 9000001");
    ASSERT_TRUE(row.Step());
    EXPECT_EQ(row.Column(0).s, "Group; DROP");
    EXPECT_EQ(row.Column(1).s, "IDIFF");
    EXPECT_EQ(row.Column(2).s, "mA");
    EXPECT_EQ(row.ColumnInt(3), 1);
    EXPECT_EQ(row.ColumnInt(4), 2);
}

}  // namespace

namespace {

using namespace datafiles_test;

class HostResultFilter : public DataHostFixture {
protected:
    // A row as the imports keep it: its host result record, and something of its own.
    struct Row {
        // May be null: a row can exist without a host record, and the filter has to cope with
        // that.
        ZVRO::AwCEI_TRI_Result* result = nullptr;
        int tag = 0;
    };
    // Creates a record in the given database and wraps it in a row whose tag identifies it later
    // on.
    Row Result(ZVRO::AwCDatabase& db, TDateTime date, TDateTime time, int tag) {
        auto* r = dynamic_cast<ZVRO::AwCEI_TRI_Result*>(db.CreateRecord(ZVRO::AwCEI_TRI_Result::kClass));
        // ASSERT cannot be used in a function that returns a value, hence the EXPECT followed by a
        // null check.
        EXPECT_NE(r, nullptr);
        if (r) {
            r->SetF_DATE(date);
            r->SetF_TIME(time);
        }
        return Row{r, tag};
    }
};

TEST_F(HostResultFilter, RowsOfOneTestMomentWithTheirPositions) {
    ZVRO::AwCDatabase db;
    const TDateTime day = EncodeDate(2024, 3, 5), otherDay = EncodeDate(2024, 3, 6);
    const TDateTime at = EncodeTime(14, 7, 9, 0), later = EncodeTime(14, 7, 10, 0);
    // Around the two matching rows, tags 10 and 14, stand the near misses: one second later, no
    // record at all, and the same time on the next day.
    std::vector<Row> rows = {Result(db, day, at, 10),    Result(db, day, later, 11), Row{nullptr, 12},
                             Result(db, otherDay, at, 13), Result(db, day, at, 14)};
    // A TDateTime counts days, with the time as the fraction, so date and time simply add up: 5
    // March 2024 is 45356 and 14:07:09 is about 0.5883.
    const TDateTime moment(day.Val + at.Val);
    ASSERT_DOUBLE_EQ(VARN_M::ResultDateTime(rows[0].result).Val, moment.Val);

    // Each hit pairs a copy of the row with its index in the full input. The rows passed over
    // still count, so tag 14 reports 4 and not 1.
    auto found = VARN_M::FilterResultsByDateTime(rows, moment);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first.tag, 10);
    EXPECT_EQ(found[0].second, 0);
    EXPECT_EQ(found[1].first.tag, 14);
    EXPECT_EQ(found[1].second, 4);
    EXPECT_EQ(found[1].first.result, rows[4].result) << "the copy refers to the same host record";
    EXPECT_EQ(rows.size(), 5u);
    auto nextDay = VARN_M::FilterResultsByDateTime(rows, TDateTime(otherDay.Val + at.Val));
    ASSERT_EQ(nextDay.size(), 1u);
    EXPECT_EQ(nextDay[0].second, 3);
    // The day matches but the hour does not: the date alone is not enough for a hit.
    EXPECT_TRUE(VARN_M::FilterResultsByDateTime(rows, TDateTime(day.Val + EncodeTime(1, 0, 0, 0).Val)).empty());
    EXPECT_TRUE(VARN_M::FilterResultsByDateTime(std::vector<Row>{}, moment).empty());
}

TEST_F(HostResultFilter, LatestFirst) {
    ZVRO::AwCDatabase db;
    const TDateTime day = EncodeDate(2024, 3, 5);
    std::vector<std::pair<Row, int>> pairs = {
        {Result(db, day, EncodeTime(9, 0, 0, 0), 1), 0},
        {Result(db, EncodeDate(2024, 3, 6), EncodeTime(8, 0, 0, 0), 2), 1},
        {Result(db, day, EncodeTime(9, 0, 0, 0), 3), 2},
        {Result(db, day, EncodeTime(10, 30, 0, 0), 4), 3},
    };
    // Sorting needs a strict ordering: for equal moments the comparison must be false both ways
    // round.
    EXPECT_FALSE(VARN_M::IsResultLater(pairs[0], pairs[2]));
    EXPECT_FALSE(VARN_M::IsResultLater(pairs[2], pairs[0])) << "equal moments are not ordered";
    EXPECT_TRUE(VARN_M::IsResultLater(pairs[1], pairs[3])) << "a later day beats an earlier hour";
    // Stable, so rows of the same moment keep their order: tags 1 and 3, both at 9:00 on 5 March,
    // stay in that sequence behind 2 (6 March) and 4 (10:30).
    std::stable_sort(pairs.begin(), pairs.end(), VARN_M::IsResultLater<Row>);
    std::vector<int> order;
    for (const auto& p : pairs) order.push_back(p.first.tag);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
}

}  // namespace
