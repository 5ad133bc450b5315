// The record layer against the emulator's SQLite host database:
// - creating and saving 100 000 results (table 263) through the record layer in one
//   transaction, against inserting the same rows with one prepared statement directly; the
//   counter "ratio" is layer time over direct time;
// - LoadRecord by four fields on a table of 100 000 results, which must be answered from an index.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>

#include "host/AddInSession.h"
#include "host/HostDatabase.h"
#include "host/RecordObjects.h"
#include "hostdb/AW_CRoFieldNos.h"
#include "hostdb/AW_CRoKey.h"
#include "hostdb/ZVRO_AwCDatabase.h"

namespace {

// Times the record layer on in-memory SQLite databases. Both benchmarks call Host() before their
// timed loops, so the add-in is bound before a wrapper is created. The save benchmark runs the
// layer and then the plain insert in each iteration, reports the first as the iteration's time and
// keeps the second for the counters. The lookup benchmark fills its table once, stops if the query
// plan shows no index, and then times single lookups. The fill loops and the lookup keys derive
// their values from the row number by the same formulas, which must stay in step.
constexpr int kRows = 100000;

// The session is built on the first call and kept for the rest of the run. If the lambda throws,
// the static stays uninitialised and the next call tries again.
host::AddInSession& Host() {
    static std::unique_ptr<host::AddInSession> session = [] {
        host::RegisterRecordObjectMethods();
        auto s = std::make_unique<host::AddInSession>(ZENTA_ADDIN_PATH);
        if (!s->Bind()) throw std::runtime_error("the add-in did not bind");
        return s;
    }();
    return *session;
}

// The lookup key spells this date as the text "24.12.2026"; change both together.
const TDateTime kDate = EncodeDate(2026, 12, 24);

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The layer's road: wrapper, typed setters, Save, in one transaction.
double InsertThroughLayer() {
    host::db::Open(":memory:");
    auto start = std::chrono::steady_clock::now();
    {
        // The block ends before the clock is read, so destroying db counts as layer time, like the
        // commit.
        ZVRO::AwCDatabase db;
        db.StartTransaction();
        for (int i = 0; i < kRows; ++i) {
            ZVRO::AwCEI_TRI_Result* r = ZVRO::AwCEI_TRI_Result::Create(db);
            // A hundred consecutive rows share field 1 (i = 250 gives 3), while field 6 differs in
            // each row.
            r->SetInt64(1, 1 + i / 100);
            r->SetInt64(6, i);
            r->SetF_DSGN("RISO");
            r->SetF_DATE(kDate);
            r->SetF_CATEGORY(3);
            r->SetF_VALUE(">999");
            r->SetF_UNIT("MOhm");
            r->Save(true);
        }
        db.Commit();
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

// The same rows with one prepared statement on a connection of its own, set up as the host's,
// with the same schema.
double InsertDirectly() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // Set-up and schema come before the clock starts, so only the transaction and the statement's
    // own costs are measured.
    host::db::Configure(db);
    int count = 0;
    const char* const* sql = host::schema::SchemaSql(count);
    for (int i = 0; i < count; ++i) sqlite3_exec(db, sql[i], nullptr, nullptr, nullptr);
    auto start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO EI_TRI_Result (K_ID, K_TEST_REPORT_ID, K_TREE_PART_ID, F_DSGN, F_DATE, F_CATEGORY, "
                       "F_VALUE, F_UNIT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    for (int i = 0; i < kRows; ++i) {
        sqlite3_bind_int64(st, 1, i + 1);
        sqlite3_bind_int64(st, 2, 1 + i / 100);
        sqlite3_bind_int64(st, 3, i);
        // SQLITE_STATIC lets SQLite use the literal without copying it, which holds because
        // literals outlive the statement.
        sqlite3_bind_text(st, 4, "RISO", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 5, kDate.Val);
        sqlite3_bind_int(st, 6, 3);
        sqlite3_bind_text(st, 7, ">999", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 8, "MOhm", -1, SQLITE_STATIC);
        sqlite3_step(st);
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(st);
    }
    // sqlite3_close refuses to close a connection that still has an open statement, so this comes
    // first.
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    double t = Seconds(std::chrono::steady_clock::now() - start);
    sqlite3_close(db);
    return t;
}

void BM_SaveResultsThroughTheLayer(benchmark::State& state) {
    Host();
    double layer = 0, direct = 0;
    for (auto _ : state) {
        double l = InsertThroughLayer();
        double d = InsertDirectly();
        layer += l;
        direct += d;
        state.SetIterationTime(l);
    }
    state.counters["direct_s"] = direct / static_cast<double>(state.iterations());
    // A ratio of the sums over the iterations, not a mean of ratios: 3.0 s against 1.5 s gives 2.
    state.counters["ratio"] = direct > 0 ? layer / direct : 0;
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SaveResultsThroughTheLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadRecordByFourFields(benchmark::State& state) {
    Host();
    host::db::Open(":memory:");
    {
        ZVRO::AwCDatabase db;
        db.StartTransaction();
        for (int i = 0; i < kRows; ++i) {
            ZVRO::AwCEI_TRI_Result* r = ZVRO::AwCEI_TRI_Result::Create(db);
            r->SetInt64(1, 1 + i / 100);
            r->SetInt64(6, i);
            r->SetF_DSGN("RISO");
            r->SetF_DATE(kDate);
            r->Save(true);
        }
        db.Commit();
    }
    std::string plan = host::db::QueryPlan(host::LoadRecordSql(host::schema::Classes()[263], {1, 6, 17, 10}, {}));
    // Both words are checked because SQLite also reports a walk over a whole index as a SCAN, with
    // INDEX in the same line.
    if (plan.find("INDEX") == std::string::npos || plan.find("SCAN") != std::string::npos) {
        state.SkipWithError(("the lookup does not use an index: " + plan).c_str());
        return;
    }
    ZVRO::AwCDatabase db;
    int i = 0;
    for (auto _ : state) {
        AW::CRoKey key;
        // Values and field numbers pair up by position: 1, 6, 17, 10. For i = 7919 the key is 80,
        // 7919, "RISO" and the date.
        key.AddInt64(1 + i / 100).AddInt64(i).AddAString("RISO").AddAString("24.12.2026");
        AW::CRoFieldNos fields;
        fields.Add(1).Add(6).Add(17).Add(10);
        benchmark::DoNotOptimize(db.LoadRecord(263, key, fields));
        // 7919 shares no factor with 100000, so the steps jump about the table (0, 7919, 15838)
        // and reach each row once before repeating.
        i = (i + 7919) % kRows;
    }
}
BENCHMARK(BM_LoadRecordByFourFields)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
