// Standard measuring codes and the insert statement, run against a real SQLite table.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "instrument/VARN_M_StdMeasuring.h"

namespace {

// Checks the lookup from a measuring code to its text number and the builder of the insert
// statement for LU_EI_STD_MEASURING. The lookup is compared with chosen pairs and then swept over
// a range of codes. The statement is compared once as text, then run against an in-memory table
// and read back, so that SQLite's own parser judges the quoting.
TEST(StdMeasuring, CodesAndTheirTextNumbers) {
    struct Case {
        int code;
        int text;
    } cases[] = {{30001, 700020002}, {70000, 700020017}, {70001, 700020016}, {81005, 0},
                 {70113, 700020031}, {1000018, 700020206}, {9000012, 700020122}, {9000001, 0},
                 {0, 0},             {130003, 700020073}};
    for (const Case& c : cases) EXPECT_EQ(VARN_M::StdMeasuringTextNumber(c.code), c.text) << c.code;
    // The sweep also notices a mapping added or dropped outside the pairs above. Its upper bound
    // is itself a code with a text, so the loop has to include it.
    int codes = 0;
    for (int code = 0; code <= 9000012; ++code)
        if (VARN_M::StdMeasuringTextNumber(code) != 0) ++codes;
    EXPECT_EQ(codes, 126);
}

TEST(StdMeasuring, InsertStatementKeepsEveryTextALiteral) {
    EXPECT_EQ(VARN_M::BuildStdMeasuringInsertSql(81005, u"Schleifenimpedanz", u"Group", u"Zs", u"Ohm", true, 2),
              u"INSERT INTO LU_EI_STD_MEASURING (K_ID, F_DSGN, F_GROUP_DSGN, F_ACRONYM, F_UNIT, F_CUSTOM, "
              u"F_VALUE_TYPE) VALUES (81005, 'Schleifenimpedanz', 'Group', 'Zs', 'Ohm', 1, 2);");

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE LU_EI_STD_MEASURING (K_ID INTEGER PRIMARY KEY, F_DSGN TEXT, F_GROUP_DSGN TEXT, "
                           "F_ACRONYM TEXT, F_UNIT TEXT, F_CUSTOM INTEGER, F_VALUE_TYPE INTEGER)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The texts stress the quoting: x''y must come back with both quotes, so neither may be taken
    // for an escape, and the second designation tries to close its literal and start a new
    // statement.
    struct Row {
        const char16_t* designation;
        const char16_t* group;
    } rows[] = {
        {u"Widerstand 'R' des Leiters", u"x''y"},
        {u"a'); DROP TABLE LU_EI_STD_MEASURING; --", u"'"},
        {u"Prüfstrom Δ", u""},
    };
    int code = 900;
    for (const Row& r : rows) {
        UnicodeString sql = VARN_M::BuildStdMeasuringInsertSql(code, r.designation, r.group, u"A'B", u"mA", false, -1);
        // sqlite3_exec runs all statements in the string, so a text that escaped its literal would
        // really drop the table, and the reads below would fail.
        ASSERT_EQ(sqlite3_exec(db, sql.ToUtf8().c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT F_DSGN, F_GROUP_DSGN, F_ACRONYM, F_UNIT, F_CUSTOM, F_VALUE_TYPE "
                                     "FROM LU_EI_STD_MEASURING WHERE K_ID = ?",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int(st, 1, code);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        auto text = [&](int i) { return UnicodeString::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
        EXPECT_EQ(text(0), UnicodeString(r.designation));
        EXPECT_EQ(text(1), UnicodeString(r.group));
        EXPECT_EQ(text(2), u"A'B");
        EXPECT_EQ(text(3), u"mA");
        EXPECT_EQ(sqlite3_column_int(st, 4), 0);
        EXPECT_EQ(sqlite3_column_int(st, 5), -1);
        sqlite3_finalize(st);
        // K_ID is the primary key, so the rows need different codes: 900, 901 and 902.
        ++code;
    }
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM LU_EI_STD_MEASURING", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 3);
    sqlite3_finalize(count);
    sqlite3_close(db);
}

}  // namespace
