// The emulator's statement cache, lookups that differ only in which key values are NULL, 8-bit
// texts through the host, and the profile that the import benchmark reads.
#include <functional>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "host/HostProfile.h"
#include "hostdb/AW_CRoFieldNos.h"
#include "hostdb/AW_CRoKey.h"
#include "hostdb/ZVRO_AwCDatabase.h"

namespace {

using namespace hostdb_test;
using namespace ZVRO;
using host::db::Statement;

using Statements = HostDb;

std::vector<int64_t> Column(Statement& s) {
    std::vector<int64_t> out;
    while (s.Step()) out.push_back(s.ColumnInt(0));
    return out;
}

TEST_F(Statements, OneTextInUseTwiceRunsTwoStatements) {
    host::db::Exec("CREATE TABLE T (A INTEGER)");
    for (int i = 1; i <= 3; ++i) host::db::Statement("INSERT INTO T VALUES (?)").BindInt(1, i).Step();
    const std::string all = "SELECT A FROM T ORDER BY A";
    std::vector<int64_t> outer, firstOfInner;
    {
        Statement s(all);
        while (s.Step()) {
            outer.push_back(s.ColumnInt(0));
            Statement inner(all);
            firstOfInner.push_back(inner.Step() ? inner.ColumnInt(0) : -1);
        }
    }
    EXPECT_EQ(outer, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(firstOfInner, (std::vector<int64_t>{1, 1, 1}));

    // Taken again, a statement starts afresh and keeps no value bound by its last user.
    const std::string above = "SELECT A FROM T WHERE A > ? ORDER BY A";
    {
        Statement s(above);
        s.BindInt(1, 1);
        ASSERT_TRUE(s.Step());
    }
    Statement again(above);
    EXPECT_EQ(Column(again), std::vector<int64_t>{}) << "an unbound parameter is NULL";
    Statement bound(above);
    bound.BindInt(1, 1);
    EXPECT_EQ(Column(bound), (std::vector<int64_t>{2, 3}));
}

TEST_F(Statements, AKeptTextRunsLikeItsTextThroughNestingAndReopening) {
    using host::db::SqlText;
    host::db::Exec("CREATE TABLE T (A INTEGER, B TEXT)");
    const SqlText insert("INSERT INTO T VALUES (?, ?)");
    for (int i = 1; i <= 3; ++i) {
        // A text bound without a copy is read while the statement runs.
        host::db::Cell name = host::db::Cell::OfText("n" + std::to_string(i));
        Statement(insert).BindInt(1, i).BindKept(2, name).Step();
    }
    // A NULL bound to a statement used before leaves no value of its last user behind.
    Statement(insert).BindInt(1, 4).BindKept(2, host::db::Cell{}).Step();
    {
        Statement nulls("SELECT A FROM T WHERE B IS NULL");
        EXPECT_EQ(Column(nulls), std::vector<int64_t>{4});
    }
    host::db::Exec("DELETE FROM T WHERE A = 4");
    const SqlText all("SELECT A FROM T ORDER BY A");
    std::vector<int64_t> outer, firstOfInner;
    {
        Statement s(all);
        while (s.Step()) {
            outer.push_back(s.ColumnInt(0));
            Statement inner(all);  // the kept statement is taken: this one prepares its own
            firstOfInner.push_back(inner.Step() ? inner.ColumnInt(0) : -1);
        }
    }
    EXPECT_EQ(outer, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(firstOfInner, (std::vector<int64_t>{1, 1, 1}));
    {
        Statement byText("SELECT B FROM T WHERE A = 2");
        ASSERT_TRUE(byText.Step());
        EXPECT_EQ(byText.Column(0).s, "n2");
    }
    // The same text as a plain string and kept share one cached statement, and either finds it free.
    const SqlText above("SELECT A FROM T WHERE A > ? ORDER BY A");
    {
        Statement s(above.str());
        s.BindInt(1, 1);
        EXPECT_EQ(Column(s), (std::vector<int64_t>{2, 3}));
    }
    Statement again(above);
    again.BindInt(1, 2);
    EXPECT_EQ(Column(again), (std::vector<int64_t>{3}));

    // A new database: the kept texts prepare against it, never the statements of the old one.
    host::db::Open(":memory:");
    host::db::Exec("CREATE TABLE T (A INTEGER, B TEXT)");
    host::db::Cell name = host::db::Cell::OfText("x");
    Statement(insert).BindInt(1, 7).BindKept(2, name).Step();
    Statement s(all);
    EXPECT_EQ(Column(s), (std::vector<int64_t>{7}));
}

TEST_F(Statements, ReopeningWhileAStatementIsInUseLeavesBothSound) {
    {
        Statement s("SELECT 1");
        ASSERT_TRUE(s.Step());
        host::db::Open(":memory:");
    }
    Statement s("SELECT 1");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnInt(0), 1);
}

TEST_F(Statements, LookupsByOneFieldWithAndWithoutNullFindTheirOwnRecords) {
    AwCDatabase db;
    auto make = [&](const char* name) {
        AwCEI_DefectGroup* g = AwCEI_DefectGroup::Create(db);
        if (name) g->SetF_DSGN(name);
        g->Save(true);
        return g;
    };
    AwCEI_DefectGroup* plain = make("Leitungen");
    AwCEI_DefectGroup* unnamed = make(nullptr);
    AwCEI_DefectGroup* eight = make("Stra\xDF" "e \xD6l");
    struct Case {
        const char* name;
        AwCEI_DefectGroup* expected;
    } cases[] = {
        {"Leitungen", plain}, {nullptr, unnamed}, {"Leitungen", plain},  {"Stra\xDF" "e \xD6l", eight},
        {nullptr, unnamed},   {"Strasse", nullptr}, {"Stra\xDF" "e \xD6l", eight},
    };
    AW::CRoFieldNos field;
    field.Add(1);
    for (const Case& c : cases) {
        AW::CRoKey key;
        key.AddCStr(c.name);
        EXPECT_EQ(db.LoadRecord(270, key, field), c.expected) << (c.name ? c.name : "NULL");
    }
    AwCDatabase other;
    auto* back = static_cast<AwCEI_DefectGroup*>(other.GetRecord(270, AW::CRoKey().AddInt64(eight->GetInt64(0))));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetString(1), UnicodeString(u"Stra\u00DFe \u00D6l"));
    EXPECT_EQ(back->GetAString(1), AnsiString("Stra\xDF" "e \xD6l"));
}

// A saved record's row holds what the record holds, whichever fields changed and whatever else
// wrote to the row in between.
TEST_F(Statements, SavesWriteTheRecordsWholeRow) {
    const host::schema::Class& results = *host::schema::ClassOf(263);
    auto stored = [&](int64_t id, int field) {
        auto row = host::db::ReadRow(results, id);
        return row ? (*row)[static_cast<size_t>(field)] : host::db::Cell::OfText("no row");
    };
    AwCDatabase db;
    AwCEI_TRI_Result* r = AwCEI_TRI_Result::Create(db);
    r->SetF_DSGN("RISO");
    r->SetF_TEST_RSLT(1);
    r->Save(true);
    int64_t id = r->GetInt64(0);
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* dsgn;
        int64_t result;
    } cases[] = {
        {"one field changed", [&] { r->SetF_TEST_RSLT(2); }, "RISO", 2},
        {"again the same field", [&] { r->SetF_TEST_RSLT(3); }, "RISO", 3},
        {"another field", [&] { r->SetF_DSGN("ZS"); }, "ZS", 3},
        {"nothing changed", [] {}, "ZS", 3},
        {"the row changed behind the record",
         [&] {
             host::db::Exec("UPDATE \"EI_TRI_Result\" SET \"F_TEST_RSLT\" = 9, \"F_DSGN\" = 'X' WHERE \"K_ID\" = " +
                            std::to_string(id));
             r->SetF_DSGN("RLO");
         },
         "RLO", 3},
        {"a field set to NULL", [&] { r->Clear(18); }, "RLO", -1},
        {"a field changed after a rollback of another",
         [&] {
             db.StartTransaction();
             r->SetF_TEST_RSLT(5);
             r->Save(true);
             db.Rollback();
             r->SetF_DSGN("ISO");
         },
         "ISO", -1},
    };
    for (const Case& c : cases) {
        c.change();
        r->Save(true);
        EXPECT_EQ(stored(id, 17).s, c.dsgn) << c.what;
        host::db::Cell result = stored(id, 18);
        if (c.result < 0) EXPECT_TRUE(result.IsNull()) << c.what;
        else EXPECT_EQ(result.i, c.result) << c.what;
    }
}

// One call of the add-in counts once, the host's callbacks into the add-in included; the time
// in SQLite is a part of the time in the host.
TEST_F(Statements, ProfileCountsTheAddInsCallsAndTheirSqlite) {
    AwCDatabase db;
    AwCEI_DefectGroup* g = nullptr;
    struct Case {
        const char* what;
        std::function<void()> call;
        int64_t hostCalls;
        bool sqlite;
    } cases[] = {
        {"a new record, made through the add-in's object", [&] { g = AwCEI_DefectGroup::Create(db); }, 1, true},
        {"a field set", [&] { g->SetAString(1, "x"); }, 1, false},
        {"a save", [&] { g->Save(true); }, 1, true},
        {"a lookup", [&] { db.GetRecord(270, AW::CRoKey().AddInt64(g->GetInt64(0))); }, 2, false},
    };
    for (const Case& c : cases) {
        host::profile::Reset();
        host::profile::Enable(true);
        c.call();
        host::profile::Enable(false);
        host::profile::Totals t = host::profile::Read();
        EXPECT_EQ(t.hostCalls, c.hostCalls) << c.what;
        EXPECT_EQ(t.sqliteCalls > 0, c.sqlite) << c.what;
        EXPECT_LE(t.sqliteSeconds, t.hostSeconds) << c.what;
        EXPECT_GT(t.hostSeconds, 0.0) << c.what;
    }
    host::profile::Reset();
    g->Save(true);
    host::profile::Totals off = host::profile::Read();
    EXPECT_EQ(off.hostCalls, 0) << "nothing is counted while the profile is off";
    EXPECT_EQ(off.sqliteCalls, 0);
}

}  // namespace
