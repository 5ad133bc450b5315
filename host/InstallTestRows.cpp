#include "host/InstallTestRows.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace host::insttest::rows {
namespace {

// One row as it came: written as it comes, or kept and written later by the same statement, so
// that what a run keeps is stored as the same rows written one by one. Test: facility, kind.
// Line: line number, object kind, caption, object number. Value: position, record number, code,
// text, unit. Field: number, caption, unit. Tester: name. Report: field, value.
struct Row {
    enum Kind : uint8_t { Test, Line, Value, Field, Tester, Report } kind;
    explicit Row(Kind k) : kind(k) {}
    int64_t a = 0, b = 0, c = 0;
    std::string s, t;
    bool group = false;
};

struct State {
    bool testOpen = false;
    int64_t testId = 0;  // of the test written
    int64_t lineId = 0;  // of the line written last
    bool lineOpen = false;
    int lineNo = 0;
    int position = 0;
    bool running = false;     // a run keeps the rows
    bool testInRun = false;   // and the test is one of them
    std::vector<Row> kept;
};

State& S() {
    static State state;
    return state;
}

int64_t LastRowId() {
    db::Statement id("SELECT last_insert_rowid()");
    return id.Step() ? id.ColumnInt(0) : 0;
}

void CreateTables() {
    db::Exec("CREATE TABLE IF NOT EXISTS InstTest (K_ID INTEGER PRIMARY KEY, K_FACILITY_ID INTEGER, F_KIND INTEGER, "
             "F_TESTER_NAME TEXT, F_ANLAGE TEXT, F_ERDUNGS_WIDERSTAND TEXT, F_RCD_U_L TEXT, F_ERPROBUNG_10_TEXT TEXT, "
             "F_ERPROBUNG_10 TEXT, F_ERPROBUNG_11 TEXT)");
    db::Exec("CREATE TABLE IF NOT EXISTS InstTestLine (K_ID INTEGER PRIMARY KEY, K_INST_TEST_ID INTEGER, "
             "F_LINE_NO INTEGER, F_CAPTION TEXT, F_OBJECT_KIND INTEGER, F_OBJECT_NO TEXT)");
    db::Exec("CREATE TABLE IF NOT EXISTS InstTestValue (K_ID INTEGER PRIMARY KEY, K_LINE_ID INTEGER, F_POS INTEGER, "
             "F_RECORD_NO INTEGER, F_CODE INTEGER, F_TEXT TEXT, F_UNIT TEXT)");
    db::Exec("CREATE TABLE IF NOT EXISTS InstTestField (K_INST_TEST_ID INTEGER, F_NUMBER INTEGER, F_CAPTION TEXT, "
             "F_UNIT TEXT, F_DEFINED INTEGER, PRIMARY KEY (K_INST_TEST_ID, F_NUMBER))");
}

void Write(const Row& r) {
    State& st = S();
    switch (r.kind) {
        case Row::Test: {
            CreateTables();
            db::Statement s("INSERT INTO InstTest (K_FACILITY_ID, F_KIND) VALUES (?, ?)");
            s.BindInt(1, r.a).BindInt(2, r.b);
            s.Step();
            st.testId = LastRowId();
            break;
        }
        case Row::Line: {
            db::Statement s("INSERT INTO InstTestLine (K_INST_TEST_ID, F_LINE_NO, F_CAPTION, F_OBJECT_KIND, F_OBJECT_NO) "
                            "VALUES (?, ?, ?, ?, ?)");
            s.BindInt(1, st.testId).BindInt(2, r.a);
            s.Bind(3, r.group ? db::Cell{} : db::Cell::OfText(r.s));
            s.Bind(4, r.group ? db::Cell::OfInt(r.b) : db::Cell{});
            s.Bind(5, r.group ? db::Cell::OfText(r.t) : db::Cell{});
            s.Step();
            st.lineId = LastRowId();
            break;
        }
        case Row::Value: {
            db::Statement s("INSERT INTO InstTestValue (K_LINE_ID, F_POS, F_RECORD_NO, F_CODE, F_TEXT, F_UNIT) "
                            "VALUES (?, ?, ?, ?, ?, ?)");
            s.BindInt(1, st.lineId).BindInt(2, r.a).BindInt(3, r.b).BindInt(4, r.c);
            s.BindText(5, r.s).BindText(6, r.t);
            s.Step();
            break;
        }
        case Row::Field: {
            // A field is defined once per test; defining it again replaces its caption and unit.
            db::Statement s("INSERT INTO InstTestField (K_INST_TEST_ID, F_NUMBER, F_CAPTION, F_UNIT, F_DEFINED) "
                            "VALUES (?, ?, ?, ?, 1) ON CONFLICT (K_INST_TEST_ID, F_NUMBER) DO UPDATE SET "
                            "F_CAPTION = excluded.F_CAPTION, F_UNIT = excluded.F_UNIT, F_DEFINED = F_DEFINED + 1");
            s.BindInt(1, st.testId).BindInt(2, r.a).BindText(3, r.s).BindText(4, r.t);
            s.Step();
            break;
        }
        case Row::Tester: {
            db::Statement s("UPDATE InstTest SET F_TESTER_NAME = ? WHERE K_ID = ?");
            s.BindText(1, r.s).BindInt(2, st.testId);
            s.Step();
            break;
        }
        case Row::Report: {
            db::Statement s("UPDATE InstTest SET " + db::Quote(r.s) + " = ? WHERE K_ID = ?");
            s.BindText(1, r.t).BindInt(2, st.testId);
            s.Step();
            break;
        }
    }
}

void Put(Row r) {
    if (S().running)
        S().kept.push_back(std::move(r));
    else
        Write(r);
}

void CheckOpen() {
    if (!S().testOpen) throw std::runtime_error("the host has no installation test open");
}

// The run's rows are gone, and a test that came with them.
void Forget() {
    State& st = S();
    st.running = false;
    st.kept.clear();
    if (st.testInRun) {
        st.testOpen = false;
        st.testId = 0;
        st.lineOpen = false;
        st.lineId = 0;
    }
    st.testInRun = false;
}

}  // namespace

void OpenTest(int64_t facilityId, int kind) {
    State& st = S();
    st.testOpen = false;
    st.testId = 0;
    st.lineOpen = false;
    st.lineId = 0;
    st.lineNo = 0;
    st.position = 0;
    Row r(Row::Test);
    r.a = facilityId;
    r.b = kind;
    Put(std::move(r));
    st.testOpen = true;
    if (st.running) st.testInRun = true;
}

bool TestOpen() { return S().testOpen; }

int64_t TestId() { return S().testId; }

void NewLine(const std::string& caption, int objectKind, const std::string& objectNo, bool group) {
    CheckOpen();
    State& st = S();
    Row r(Row::Line);
    r.a = ++st.lineNo;
    r.b = objectKind;
    r.s = caption;
    r.t = objectNo;
    r.group = group;
    st.lineOpen = true;
    st.position = 0;
    Put(std::move(r));
}

bool LineOpen() { return S().lineOpen; }

void AddValue(int32_t recordNo, int32_t code, const std::string& text, const std::string& unit) {
    CheckOpen();
    if (!S().lineOpen) throw std::runtime_error("the installation test has no line for a value");
    Row r(Row::Value);
    r.a = ++S().position;
    r.b = recordNo;
    r.c = code;
    r.s = text;
    r.t = unit;
    Put(std::move(r));
}

void DefineField(int64_t number, const std::string& caption, const std::string& unit) {
    CheckOpen();
    Row r(Row::Field);
    r.a = number;
    r.s = caption;
    r.t = unit;
    Put(std::move(r));
}

void SetTester(const std::string& name) {
    CheckOpen();
    Row r(Row::Tester);
    r.s = name;
    Put(std::move(r));
}

void SetReportField(const std::string& field, const std::string& value) {
    CheckOpen();
    Row r(Row::Report);
    r.s = field;
    r.t = value;
    Put(std::move(r));
}

db::Cell ReportField(const std::string& field) {
    CheckOpen();
    const State& st = S();
    // The last value a run keeps for the field; a test that the run keeps holds no other.
    for (auto r = st.kept.rbegin(); r != st.kept.rend(); ++r) {
        if (r->kind == Row::Report && r->s == field) return db::Cell::OfText(r->t);
        if (r->kind == Row::Test) return db::Cell{};
    }
    db::Statement s("SELECT " + db::Quote(field) + " FROM InstTest WHERE K_ID = ?");
    s.BindInt(1, st.testId);
    return s.Step() ? s.Column(0) : db::Cell{};
}

Run::Run() {
    if (S().running) throw std::logic_error("a run of the installation test is already open");
    S().running = true;
    S().kept.clear();
    S().testInRun = false;
}

Run::~Run() {
    if (S().running) Forget();
}

void Run::Keep() {
    State& st = S();
    if (!st.running) return;
    st.running = false;
    const std::vector<Row> rows = std::move(st.kept);
    st.kept.clear();
    // A transaction the module left open takes the rows, as it takes every row written in it.
    const bool own = !db::InTransaction();
    try {
        if (own) db::Begin();
        for (const Row& r : rows) Write(r);
        if (own) db::CommitTransaction();
    } catch (...) {
        if (own) db::RollbackTransaction();
        Forget();
        throw;
    }
    st.testInRun = false;
}

}  // namespace host::insttest::rows
