// The data-set import into a fresh host database: the realistic sample and generated data sets of
// 2 000 to 200 000 measurements in two shapes (many small installations; three installations that
// grow with the set), read from their text and written installation by installation, into a
// database in memory and into one on disk. Counters: measurements per second; the seconds and
// shares of the whole spent parsing, in the import's own work, in the host's record layer and in
// SQLite; "ratio", the record layer and SQLite together over a bare prepared insert of the same
// rows into the same schema on the same kind of storage in as many transactions; "write_ratio", the whole write over the
// bare insert (goal: within 3); and "write_us_per_row" (goal: grows less than 10 % from 2 000 to
// 200 000 measurements), beside "bare_us_per_row", the bare insert's per row.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "DataSetGenerator.h"
#include "host/AddInSession.h"
#include "host/HostDatabase.h"
#include "host/HostProfile.h"
#include "host/HostSchema.h"
#include "host/RecordObjects.h"
#include "import/VARN_M_DBImport.h"
#include "xml/VARN_M_Xml_Import.h"

namespace {

using namespace VARN_M;

// No dialogs: every question is answered yes, nothing is filtered, no progress form.
class Quiet : public CDefaultDBImportServices {
public:
    CImportSettings ReadSettings() override { return CImportSettings(); }
    void PrepareDatabaseImport(int) override {}
    void StartPhase() override {}
    void StopPhase() override {}
    void StepAndCheckCancel() override {}
    void SetDetailText(const UnicodeString&) override {}
    UnicodeString Text(int) override { return UnicodeString(); }
    UnicodeString DBText(int) override { return UnicodeString(); }
    // An error box means an installation was rolled back: the benchmark reports it.
    bool MessageBox(const UnicodeString& text, EBox kind) override {
        if (kind == Error && error.empty()) error = text.ToUtf8();
        return true;
    }
    static inline std::string error;
    // A choice asked of the user means the writer could not place an installation by itself and
    // leaves it out when none is made: the figures would then leave its rows out too.
    int64_t SelectCustomer() override { return Refuse("the writer asked for a customer to be chosen"); }
    int64_t SelectFacility() override { return Refuse("the writer asked for a facility to be chosen"); }
    int64_t SelectEmployee() override { return Refuse("the writer asked for a tester to be chosen"); }
    static int64_t Refuse(const char* why) {
        if (error.empty()) error = why;
        return 0;
    }
    bool ShowLastError() override { return false; }
};

void Host() {
    static std::unique_ptr<host::AddInSession> session = [] {
        host::RegisterRecordObjectMethods();
        auto s = std::make_unique<host::AddInSession>(ZENTA_ADDIN_PATH);
        if (!s->Bind()) throw std::runtime_error("the add-in did not bind");
        InstallImportServices(std::make_unique<Quiet>());
        return s;
    }();
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The rows the import stored: per table, the rows past those a fresh database starts with.
struct StoredRows {
    const host::schema::Class* cls;
    std::vector<std::vector<host::db::Cell>> rows;
};

std::vector<int64_t> LastKeys() {
    std::vector<int64_t> last(host::schema::kClassCount, 0);
    for (int i = 0; i < host::schema::kClassCount; ++i) {
        const host::schema::Class& c = host::schema::Classes()[i];
        if (!c.table) continue;
        host::db::Statement s("SELECT MAX(" + host::db::Quote(c.key) + ") FROM " + host::db::Quote(c.table));
        last[static_cast<size_t>(i)] = s.Step() ? s.ColumnInt(0) : 0;
    }
    return last;
}

std::vector<StoredRows> NewRows(const std::vector<int64_t>& before, int64_t& count) {
    std::vector<StoredRows> out;
    count = 0;
    for (int i = 0; i < host::schema::kClassCount; ++i) {
        const host::schema::Class& c = host::schema::Classes()[i];
        if (!c.table) continue;
        host::db::Statement s("SELECT * FROM " + host::db::Quote(c.table) + " WHERE " + host::db::Quote(c.key) + " > ?");
        s.BindInt(1, before[static_cast<size_t>(i)]);
        StoredRows t{&c, {}};
        while (s.Step()) {
            std::vector<host::db::Cell> row;
            for (int f = 0; f < s.ColumnCount(); ++f) row.push_back(s.Column(f));
            t.rows.push_back(std::move(row));
        }
        count += static_cast<int64_t>(t.rows.size());
        if (!t.rows.empty()) out.push_back(std::move(t));
    }
    return out;
}

// The same rows inserted into the same schema (tables and indexes), on a connection set up as the
// host's, with one prepared statement per table, in as many transactions as the import committed
// (each takes its share of every table's rows): on disk a commit costs what it costs whoever
// makes it.
double BareInsert(const std::vector<StoredRows>& tables, const std::string& path, int64_t transactions) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    host::db::Configure(db);
    int count = 0;
    const char* const* schema = host::schema::SchemaSql(count);
    for (int i = 0; i < count; ++i) sqlite3_exec(db, schema[i], nullptr, nullptr, nullptr);
    std::vector<sqlite3_stmt*> inserts;
    for (const StoredRows& t : tables) {
        std::string sql = "INSERT INTO " + host::db::Quote(t.cls->table) + " VALUES (";
        for (size_t f = 0; f < t.rows.front().size(); ++f) sql += f ? ",?" : "?";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, (sql + ")").c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error("the bare insert cannot prepare " + sql + ": " + sqlite3_errmsg(db));
        inserts.push_back(st);
    }
    const size_t parts = static_cast<size_t>(std::max<int64_t>(1, transactions));
    auto start = std::chrono::steady_clock::now();
    for (size_t part = 0; part < parts; ++part) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (size_t k = 0; k < tables.size(); ++k) {
            const auto& rows = tables[k].rows;
            sqlite3_stmt* st = inserts[k];
            for (size_t r = rows.size() * part / parts; r < rows.size() * (part + 1) / parts; ++r) {
                const auto& row = rows[r];
                for (size_t f = 0; f < row.size(); ++f) {
                    const host::db::Cell& v = row[f];
                    int n = static_cast<int>(f + 1);
                    switch (v.type) {
                        case host::db::Cell::Null: sqlite3_bind_null(st, n); break;
                        case host::db::Cell::Integer: sqlite3_bind_int64(st, n, v.i); break;
                        case host::db::Cell::Real: sqlite3_bind_double(st, n, v.d); break;
                        case host::db::Cell::Text:
                            sqlite3_bind_text(st, n, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
                            break;
                    }
                }
                if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error("the bare insert was refused");
                sqlite3_reset(st);
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    double s = Seconds(std::chrono::steady_clock::now() - start);
    for (sqlite3_stmt* st : inserts) sqlite3_finalize(st);
    sqlite3_close(db);
    return s;
}

// One round: the text parsed, every installation written into a fresh database, and the same
// rows inserted bare.
struct Round {
    double parse = 0, write = 0, layer = 0, sqlite = 0, bare = 0;
    int64_t measurements = 0, results = 0, rows = 0, written = 0, installations = 0, hostCalls = 0, sqliteCalls = 0;
};

// Where a round's databases live: in memory, or in files of the temporary folder made anew.
struct Storage {
    bool onDisk;
    std::string File(const char* which) const {
        static const bench_support::BenchFolder folder("zenta-bench-import");
        return folder / (std::string(which) + ".db");
    }
    void Remove(const char* which) const {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((File(which) + suffix).c_str());
    }
    std::string Fresh(const char* which) const {
        if (!onDisk) return ":memory:";
        Remove(which);
        return File(which);
    }
};

bool ImportRound(const std::string& text, Round& r, const Storage& storage) {
    host::db::Open(storage.Fresh("host"));
    std::vector<int64_t> before = LastKeys();
    auto t0 = std::chrono::steady_clock::now();
    CCompleteXMLObject data;
    CXml_Import reader;
    if (reader.ImportText(data, text, false) != 0) return false;
    auto t1 = std::chrono::steady_clock::now();
    host::profile::Reset();
    host::profile::Enable(true);
    {
        CDBImport writer;
        for (CStr_DBBase* e : data.Database.ObjectList) {
            if (!e || e->GetTypeId() != kBuilding || !e->GetParent()) continue;
            CFilterObject filter;
            filter.Installation.id = e->id, filter.Installation.txt = e->txt;
            filter.Customer.id = e->GetParent()->id, filter.Customer.txt = e->GetParent()->txt;
            ++r.installations;
            r.written += writer.Import(data.Database, filter, data.TestDevice) ? 1 : 0;
        }
    }
    auto t2 = std::chrono::steady_clock::now();
    host::profile::Enable(false);
    host::profile::Totals host = host::profile::Read();
    r.parse = Seconds(t1 - t0);
    r.write = Seconds(t2 - t1);
    r.layer = host.hostSeconds - host.sqliteSeconds;
    r.hostCalls = host.hostCalls, r.sqliteCalls = host.sqliteCalls;
    r.sqlite = host.sqliteSeconds;
    host::db::Statement count("SELECT COUNT(*) FROM EI_TRI_Result");
    r.results = count.Step() ? count.ColumnInt(0) : 0;
    r.bare = BareInsert(NewRows(before, r.rows), storage.Fresh("bare"), r.written);
    for (CStr_DBBase* e : data.Database.ObjectList) r.measurements += e && e->GetTypeId() == kMeasurement;
    return true;
}

// Rounds, each the import and then the bare insert of its rows, at least the given number and as
// many more as make about two seconds of writes: a small case's best round is then picked from as
// many as a large one's time holds. Every time is the best of the rounds (the machine is shared,
// and others only ever add time), the counts are the same in each.
void RunImport(benchmark::State& state, const std::string& text, const Storage& storage, int rounds = 5) {
    Host();
    Round best;
    constexpr double kSecondsOfWrites = 2.0;
    constexpr int kMostRounds = 40;
    for (auto _ : state) {
        double spent = 0;
        for (int i = 0; i < rounds || (spent < kSecondsOfWrites && i < kMostRounds); ++i) {
            Round r;
            if (!ImportRound(text, r, storage)) {
                state.SkipWithError("the data set did not parse");
                return;
            }
            spent += r.write + r.bare;
            if (i == 0) {
                best = r;
                continue;
            }
            best.parse = std::min(best.parse, r.parse);
            best.write = std::min(best.write, r.write);
            best.layer = std::min(best.layer, r.layer);
            best.sqlite = std::min(best.sqlite, r.sqlite);
            best.bare = std::min(best.bare, r.bare);
        }
    }
    if (storage.onDisk) {
        host::db::Open(":memory:");
        storage.Remove("host");
        storage.Remove("bare");
    }
    if (!Quiet::error.empty()) state.SkipWithError(Quiet::error.c_str());
    const Round& b = best;
    const double whole = b.parse + b.write;
    const double own = std::max(0.0, b.write - b.layer - b.sqlite);
    state.counters["measurements"] = static_cast<double>(b.measurements);
    state.counters["results"] = static_cast<double>(b.results);
    state.counters["rows"] = static_cast<double>(b.rows);
    state.counters["host_calls"] = static_cast<double>(b.hostCalls);
    state.counters["sqlite_calls"] = static_cast<double>(b.sqliteCalls);
    state.counters["installations"] = static_cast<double>(b.installations);
    state.counters["committed"] = static_cast<double>(b.written);
    state.counters["measurements_per_s"] = static_cast<double>(b.measurements) / whole;
    state.counters["parse_s"] = b.parse;
    state.counters["write_s"] = b.write;
    state.counters["import_s"] = own;
    state.counters["record_layer_s"] = b.layer;
    state.counters["sqlite_s"] = b.sqlite;
    state.counters["bare_insert_s"] = b.bare;
    state.counters["parse_share"] = b.parse / whole;
    state.counters["import_share"] = own / whole;
    state.counters["record_layer_share"] = b.layer / whole;
    state.counters["sqlite_share"] = b.sqlite / whole;
    state.counters["ratio"] = b.bare > 0 ? (b.layer + b.sqlite) / b.bare : 0;
    state.counters["write_ratio"] = b.bare > 0 ? b.write / b.bare : 0;
    state.counters["write_us_per_row"] = b.rows > 0 ? b.write / static_cast<double>(b.rows) * 1e6 : 0;
    state.counters["bare_us_per_row"] = b.rows > 0 ? b.bare / static_cast<double>(b.rows) * 1e6 : 0;
}

void BM_ImportRealisticSample(benchmark::State& state) {
    static const std::string text = ReadFile(ZENTA_SAMPLES_DIR "/dataset-realistic.xml");
    RunImport(state, text, Storage{state.range(0) != 0});
}
BENCHMARK(BM_ImportRealisticSample)->ArgName("disk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The per-row cost of the write from 2 000 to 200 000 measurements: shape 0 spreads them over many
// small installations, shape 1 over three that grow; disk 1 writes to files.
void BM_ImportGenerated(benchmark::State& state) {
    const int measurements = static_cast<int>(state.range(1));
    const std::string text = state.range(0) == 0 ? dataset::Generator(7).Make(measurements)
                                                 : dataset::Generator(7).MakeGrowing(measurements, 3);
    RunImport(state, text, Storage{state.range(2) != 0}, measurements > 100000 ? 3 : 5);
}
BENCHMARK(BM_ImportGenerated)
    ->ArgNames({"shape", "measurements", "disk"})
    ->ArgsProduct({{0, 1}, {2000, 20000, 200000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One installation whose cabinet holds the circuits, each with one measurement, all numbered 1
// or numbered 1, 2, 3 and on: the writer gives the first kind stars until each number is free
// (the n-th circuit n - 1 of them) and warns of every change in one box.
std::string CircuitsOfOneCabinet(int circuits, bool allNumberedOne) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<KELDRIX_M version=\"2.1\" date=\"2026-11-28 16:42:10\" language=\"de\" country=\"DE\">\n"
        " <TESTDEVICE manufacturer=\"KELDRIX\" type=\"ZENTA 863\" orderno=\"T863P\" serialno=\"21380457\""
        " firmware=\"2.04.1\" hardware=\"1.3\" calibdate=\"2026-03-02\" recalibdate=\"2027-03-02\""
        " adjustmentdate=\"2026-03-01\" protocol=\"3\" xml=\"2.1\"/>\n"
        " <DATABASE version=\"2.1\" level=\"3\" size=\"0\" language=\"de\" country=\"DE\">\n"
        "  <CUSTOMER id=\"1001\" txt=\"Wohnbau 1 KG\" comment=\"\">\n"
        "   <BUILDING id=\"1\" txt=\"Geb\xC3\xA4ude 1\" comment=\"\">\n"
        "    <DISTRIBUTIONCABINET id=\"UV1\" txt=\"Unterverteilung 1\" comment=\"\">\n";
    for (int i = 1; i <= circuits; ++i) {
        const std::string n = std::to_string(i);
        text += "     <CIRCUIT id=\"" + (allNumberedOne ? std::string("1") : n) + "\" txt=\"Stromkreis " + n +
                "\" typeofconduction=\"NYM-J\" numberofconduction=\"3\" crosssection=\"1,5 mm\xC2\xB2\""
                " characteristic=\"B\" nominalcurrent=\"16A\" nominalfaultcurrent=\"\" comment=\"\">\n"
                "      <MEASUREMENT id=\"" + n + "\" txt=\"ZLPE " + n + "\" type=\"ZLPE\""
                " testdate=\"28.11.2026 09:05:12\" tester=\"M. Berger\" completed=\"1\" passed=\"1\">\n"
                "       <RESULT variable=\"ZLPE\" value=\"0.64\xE2\x84\xA6\" unit=\"\xE2\x84\xA6\" lowerlimit=\"\""
                " upperlimit=\"1.44\xE2\x84\xA6\" lowertolerance=\"\" uppertolerance=\"\" setpoint=\"\" passed=\"1\"/>\n"
                "      </MEASUREMENT>\n"
                "     </CIRCUIT>\n";
    }
    text += "    </DISTRIBUTIONCABINET>\n   </BUILDING>\n  </CUSTOMER>\n </DATABASE>\n</KELDRIX_M>\n";
    return text;
}

// The import (parse and write, in memory) of circuits that all carry one number over that of
// the same circuits numbered apart, the two taking turns for seven rounds, each its best:
// "renumber_ratio" (goal: within 3).
void BM_ImportRenumbered(benchmark::State& state) {
    const int circuits = static_cast<int>(state.range(0));
    const std::string same = CircuitsOfOneCabinet(circuits, true);
    const std::string apart = CircuitsOfOneCabinet(circuits, false);
    Host();
    double bestSame = 0, bestApart = 0;
    int64_t rowsSame = 0, rowsApart = 0;
    for (auto _ : state) {
        for (int i = 0; i < 7; ++i) {
            Round a, b;
            if (!ImportRound(same, a, Storage{false}) || !ImportRound(apart, b, Storage{false})) {
                state.SkipWithError("the data set did not parse");
                return;
            }
            bestSame = i == 0 ? a.parse + a.write : std::min(bestSame, a.parse + a.write);
            bestApart = i == 0 ? b.parse + b.write : std::min(bestApart, b.parse + b.write);
            rowsSame = a.rows, rowsApart = b.rows;
        }
    }
    if (!Quiet::error.empty()) state.SkipWithError(Quiet::error.c_str());
    if (rowsSame != rowsApart) state.SkipWithError("the renumbered circuits were not all stored");
    state.counters["circuits"] = circuits;
    state.counters["rows"] = static_cast<double>(rowsSame);
    state.counters["same_number_s"] = bestSame;
    state.counters["numbered_apart_s"] = bestApart;
    state.counters["renumber_ratio"] = bestApart > 0 ? bestSame / bestApart : 0;
}
BENCHMARK(BM_ImportRenumbered)->ArgName("circuits")->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
