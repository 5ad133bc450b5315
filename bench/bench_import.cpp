// The data-set import into a fresh host database in memory: the realistic sample and a generated
// data set of about 20 000 measurements, read from their text and written installation by
// installation. Counters: measurements per second; the seconds spent parsing and writing; and
// "ratio", the write time over a bare prepared insert of as many result rows as the import wrote
// (goal: within 3).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "DataSetGenerator.h"
#include "host/AddInSession.h"
#include "host/HostDatabase.h"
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
    int64_t SelectCustomer() override { return 0; }
    int64_t SelectFacility() override { return 0; }
    int64_t SelectEmployee() override { return 0; }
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

// The same number of rows inserted with one prepared statement, in one transaction.
double BareInsert(int64_t rows) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "CREATE TABLE R (K_ID INTEGER PRIMARY KEY, K_TEST_REPORT_ID INTEGER, K_TREE_PART_ID INTEGER, "
                 "F_DSGN TEXT, F_VALUE TEXT, F_UNIT TEXT, F_DATE REAL, F_TIME REAL, F_TEST_RSLT INTEGER);"
                 "CREATE INDEX IX_R ON R (K_TEST_REPORT_ID, K_TREE_PART_ID, F_DSGN, F_DATE);",
                 nullptr, nullptr, nullptr);
    auto start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO R VALUES (?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
    for (int64_t i = 0; i < rows; ++i) {
        sqlite3_bind_int64(st, 1, i + 1);
        sqlite3_bind_int64(st, 2, 1 + i / 100);
        sqlite3_bind_int64(st, 3, i);
        sqlite3_bind_text(st, 4, "RISO", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, "0,55", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, "MOhm", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 7, 46000.0);
        sqlite3_bind_double(st, 8, 0.5);
        sqlite3_bind_int(st, 9, 1);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    double s = Seconds(std::chrono::steady_clock::now() - start);
    sqlite3_close(db);
    return s;
}

void RunImport(benchmark::State& state, const std::string& text) {
    Host();
    double parse = 0, write = 0, bare = 0;
    int64_t measurements = 0, results = 0, written = 0, installations = 0;
    for (auto _ : state) {
        host::db::Open(":memory:");
        auto t0 = std::chrono::steady_clock::now();
        CCompleteXMLObject data;
        CXml_Import reader;
        if (reader.ImportText(data, text, false) != 0) {
            state.SkipWithError("the data set did not parse");
            return;
        }
        auto t1 = std::chrono::steady_clock::now();
        CDBImport writer;
        for (CStr_DBBase* e : data.Database.ObjectList) {
            if (!e || e->GetTypeId() != kBuilding || !e->GetParent()) continue;
            CFilterObject filter;
            filter.Installation.id = e->id, filter.Installation.txt = e->txt;
            filter.Customer.id = e->GetParent()->id, filter.Customer.txt = e->GetParent()->txt;
            ++installations;
            written += writer.Import(data.Database, filter, data.TestDevice) ? 1 : 0;
        }
        auto t2 = std::chrono::steady_clock::now();
        parse += Seconds(t1 - t0);
        write += Seconds(t2 - t1);
        host::db::Statement count("SELECT COUNT(*) FROM EI_TRI_Result");
        int64_t rows = count.Step() ? count.ColumnInt(0) : 0;
        results = rows;
        bare += BareInsert(rows);
        measurements = 0;
        for (CStr_DBBase* e : data.Database.ObjectList) measurements += e && e->GetTypeId() == kMeasurement;
    }
    if (!Quiet::error.empty()) state.SkipWithError(Quiet::error.c_str());
    double n = static_cast<double>(state.iterations());
    state.counters["measurements"] = static_cast<double>(measurements);
    state.counters["results"] = static_cast<double>(results);
    state.counters["installations"] = static_cast<double>(installations) / n;
    state.counters["committed"] = static_cast<double>(written) / n;
    state.counters["measurements_per_s"] = static_cast<double>(measurements) * n / (parse + write);
    state.counters["parse_s"] = parse / n;
    state.counters["write_s"] = write / n;
    state.counters["ratio"] = bare > 0 ? write / bare : 0;
}

void BM_ImportRealisticSample(benchmark::State& state) {
    static const std::string text = ReadFile(ZENTA_SAMPLES_DIR "/dataset-realistic.xml");
    RunImport(state, text);
}
BENCHMARK(BM_ImportRealisticSample)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportGenerated20000(benchmark::State& state) {
    static const std::string text = dataset::Generator(7).Make(20000);
    RunImport(state, text);
}
BENCHMARK(BM_ImportGenerated20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
