/*
 * Keeps one SQLite connection for the process and runs the host's SQL on it. Open connects, sets
 * the page size, turns away foreign files and creates the schema in one transaction; after that,
 * callers make a Statement, bind, step and read columns, and its destructor gives the prepared
 * statement back. Statements are cached by text and tied to a generation number that Close raises,
 * so one that outlives the cache cleans up after itself. Id counters and table rights are kept in
 * memory beside the connection; closing drops the counters but leaves the rights.
 */
#include "host/HostDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>

#include "host/HostProfile.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/SystemInfo.h"

namespace host::db {
namespace {

sqlite3* gDb = nullptr;
// Prepared statements by their text. One that is in use stays in the cache, marked, so that a
// nested use of the same text prepares its own. Closing the database empties the cache and
// raises the generation: statements still in use then finalize themselves.
struct CachedStatement {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
};
// An unordered_map keeps its elements in place when it grows, so Statement and SqlText may hold
// pointers into it. Entries leave only when the whole cache is emptied, so texts with values
// written into them would pile up.
std::unordered_map<std::string, CachedStatement> gStatements;
uint64_t gGeneration = 0;
std::map<int, int64_t> gNextIds;

// Rights: per class number the privilege kinds held; the default applies to classes not named.
bool gRightsLoaded = false;
std::set<int> gDefaultKinds;
// A class listed here uses its own set alone; the defaults are not added to it.
std::map<int, std::set<int>> gKinds;

// SQLite's message belongs to the latest call on the connection, so this must run before another
// SQLite call replaces it.
[[noreturn]] void Fail(const std::string& what) {
    std::string msg = what;
    if (gDb) msg += ": " + std::string(sqlite3_errmsg(gDb));
    throw Exception(UnicodeString::FromUtf8(msg));
}

sqlite3* Db() {
    if (!gDb) throw Exception(u"the host database is not open");
    return gDb;
}

void FinalizeAll() {
    for (auto& [sql, cached] : gStatements)
        if (!cached.inUse) sqlite3_finalize(cached.stmt);
    // The generation must rise with the clearing: it is what tells a Statement that its mark in
    // the cache no longer exists.
    gStatements.clear();
    ++gGeneration;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Text that is wholly a number is taken as the class number; anything else, such as 12x, is
// searched among class and table names, where the first match wins. Answers -1 for an unknown
// class.
int ClassNumberOf(const std::string& name) {
    char* end = nullptr;
    long n = std::strtol(name.c_str(), &end, 10);
    if (end && *end == '\0' && !name.empty()) return schema::ClassOf(static_cast<int>(n)) ? static_cast<int>(n) : -1;
    for (int i = 0; i < schema::kClassCount; ++i) {
        const schema::Class& c = schema::Classes()[i];
        if (c.name && (name == c.name || (c.table && name == c.table))) return i;
    }
    return -1;
}

std::string CellTextOf(const Cell& c) { return c.type == Cell::Text ? c.s : std::string(); }

}  // namespace

std::string Quote(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        // SQL writes a quote inside a quoted identifier twice, so a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

namespace {

// True when the database holds tables and none of them is one of the host's: some other
// program's file, which the host must not fill with its own tables.
bool HoldsOnlyForeignTables() {
    std::set<std::string> ours = {"_NUMBER_GENERATOR", "_COUNTRY"};
    for (int i = 0; i < schema::kClassCount; ++i)
        if (const char* table = schema::Classes()[i].table) ours.insert(table);
    Statement s("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    // Stays false for a file without tables, so a new database passes. A single table of the
    // host's is enough to accept a mixed file.
    bool any = false;
    while (s.Step()) {
        any = true;
        if (ours.count(CellTextOf(s.Column(0)))) return false;
    }
    return any;
}

}  // namespace

void Open(const std::string& path) {
    // Comes before the checks, so a failed Open leaves no database open rather than the previous
    // one.
    Close();
    if (path.empty()) throw Exception(u"no host database file named");
    if (path != ":memory:") {
        // A missing folder is a mistyped name more often than a wish for a new folder.
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        std::error_code error;
        if (!folder.empty() && !std::filesystem::is_directory(folder, error))
            throw Exception(UnicodeString::FromUtf8("cannot open the host database " + path + ": the folder " +
                                                    folder.string() + " does not exist"));
        if (std::filesystem::is_directory(path, error))
            throw Exception(UnicodeString::FromUtf8("cannot open the host database " + path + ": it is a folder"));
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::string msg = "cannot open the host database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        throw Exception(UnicodeString::FromUtf8(msg));
    }
    gDb = db;
    try {
        Configure(db);
        if (HoldsOnlyForeignTables())
            throw Exception(UnicodeString::FromUtf8("cannot open the host database " + path +
                                                    ": the file holds tables, but none of the host's"));
        int count = 0;
        const char* const* sql = schema::SchemaSql(count);
        // One transaction, so a statement that fails leaves no half-made schema in the file:
        // closing the connection rolls it back.
        Begin();
        for (int i = 0; i < count; ++i) Exec(sql[i]);
        Exec("CREATE TABLE IF NOT EXISTS \"_NUMBER_GENERATOR\" (\"SCOPE\" TEXT, \"OWNER\" INTEGER, \"KIND\" INTEGER, "
             "\"LAST_NO\" INTEGER, PRIMARY KEY (\"SCOPE\", \"OWNER\", \"KIND\"))");
        // The database's country, which the host answers through a stored procedure; 276 until
        // someone changes the row.
        Exec("CREATE TABLE IF NOT EXISTS \"_COUNTRY\" (\"CODE\" INTEGER NOT NULL)");
        // Inserts only into an empty table, so a changed code survives the next opening.
        Exec("INSERT INTO \"_COUNTRY\" (\"CODE\") SELECT 276 WHERE NOT EXISTS (SELECT 1 FROM \"_COUNTRY\")");
        Exec("CREATE VIEW IF NOT EXISTS \"SP_GET_COUNTRY\" AS SELECT \"CODE\" FROM \"_COUNTRY\" LIMIT 1");
        CommitTransaction();
    } catch (...) {
        Close();
        throw;
    }
}

void Configure(sqlite3* db) {
    char* error = nullptr;
    if (sqlite3_exec(db, "PRAGMA page_size = 8192", nullptr, nullptr, &error) != SQLITE_OK) {
        std::string msg = "cannot set up the host database: " + std::string(error ? error : "out of memory");
        sqlite3_free(error);
        throw Exception(UnicodeString::FromUtf8(msg));
    }
}

void Close() {
    FinalizeAll();
    gNextIds.clear();
    // A statement still in use closes the connection when it is finalized.
    if (gDb) sqlite3_close_v2(gDb);
    gDb = nullptr;
}

bool IsOpen() { return gDb != nullptr; }

std::string DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // An empty variable counts as unset. With XDG_DATA_HOME=/data the result is
    // /data/zenta/TORVANEX/Database.sqlite. Only the text is made here; Open needs the folder to
    // exist.
    if (xdg && *xdg) {
        base = xdg;
    } else {
        std::string home = win::HomeFolder();
        base = (home.empty() ? std::string(".") : home) + "/.local/share";
    }
    return base + "/zenta/TORVANEX/Database.sqlite";
}

// Uses the cached statement, marked as taken.
void Statement::Take(void* cached) {
    auto& entry = *static_cast<CachedStatement*>(cached);
    stmt_ = entry.stmt;
    // Points at the mark in the cache, which the destructor clears. A statement outside the cache
    // keeps this null and is finalized there instead.
    inUse_ = &entry.inUse;
    *inUse_ = true;
    generation_ = gGeneration;
}

// Prepares a statement of its own; the cache keeps it unless the text is cached already.
void Statement::Prepare(const std::string& sql) {
    const char* tail = nullptr;
    int rc = SQLITE_OK;
    {
        profile::SqliteCall timing;
        rc = sqlite3_prepare_v2(Db(), sql.c_str(), static_cast<int>(sql.size()), &stmt_, &tail);
    }
    if (rc != SQLITE_OK) Fail("cannot prepare " + sql);
    // SQLite compiles the first statement and points tail at the rest. A lone semicolon may
    // remain; in "SELECT 1; SELECT 2" the second part is refused instead of being silently
    // dropped.
    if (tail && !Trim(tail).empty() && Trim(tail) != ";") {
        // The constructor is still running, so the destructor will not run after the throw and the
        // statement must be finalized here.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw Exception(u"the host runs one SQL statement at a time");
    }
    if (!stmt_) throw Exception(u"the host was given an empty SQL statement");
}

// The cached statement of the text when it is free, else one of its own; the text's first
// statement is cached. Answers the text's entry in the cache.
void* Statement::Open(const std::string& sql) {
    auto it = gStatements.find(sql);
    if (it == gStatements.end()) {
        Prepare(sql);
        it = gStatements.emplace(sql, CachedStatement{stmt_, false}).first;
        Take(&it->second);
    } else if (!it->second.inUse) {
        Take(&it->second);
    } else {
        Prepare(sql);
    }
    return &it->second;
}

Statement::Statement(const std::string& sql) { Open(sql); }

Statement::Statement(const SqlText& sql) {
    // The pointer may be followed only while the generation matches; after Close it points at a
    // removed entry, and the text is looked up afresh.
    if (sql.cached_ && sql.generation_ == gGeneration && gDb) {
        auto* cached = static_cast<CachedStatement*>(sql.cached_);
        if (!cached->inUse)
            Take(cached);
        else
            Prepare(sql.text_);
        return;
    }
    // Entries of the map stay where they are until the cache is emptied, which raises the generation.
    sql.cached_ = Open(sql.text_);
    sql.generation_ = gGeneration;
}

Statement::~Statement() {
    if (!stmt_) return;
    {
        profile::SqliteCall timing;
        // The reset ends a read that was not stepped to its end. Clearing the bindings lets
        // BindKept skip NULLs and drops pointers to a caller's text.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    // The generation is compared before the mark is written, since the mark is gone once the cache
    // has been emptied.
    if (inUse_ && generation_ == gGeneration) {
        *inUse_ = false;
    } else {
        sqlite3_finalize(stmt_);
    }
}

Statement& Statement::Bind(int index, const Cell& v) {
    int rc = SQLITE_OK;
    switch (v.type) {
        case Cell::Null: rc = sqlite3_bind_null(stmt_, index); break;
        case Cell::Integer: rc = sqlite3_bind_int64(stmt_, index, v.i); break;
        case Cell::Real: rc = sqlite3_bind_double(stmt_, index, v.d); break;
        case Cell::Text:
            // SQLITE_TRANSIENT makes SQLite copy the text, so BindText may pass a temporary cell.
            rc = sqlite3_bind_text(stmt_, index, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
            break;
    }
    if (rc != SQLITE_OK) Fail("cannot bind a value");
    return *this;
}

Statement& Statement::BindKept(int index, const Cell& v) {
    // A statement is handed out with its bindings cleared, so its parameters are NULL already.
    if (v.type == Cell::Null) return *this;
    if (v.type != Cell::Text) return Bind(index, v);
    if (sqlite3_bind_text(stmt_, index, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC) != SQLITE_OK)
        Fail("cannot bind a value");
    return *this;
}

Statement& Statement::BindInt(int index, int64_t value) { return Bind(index, Cell::OfInt(value)); }

Statement& Statement::BindText(int index, const std::string& value) { return Bind(index, Cell::OfText(value)); }

bool Statement::Step() {
    int rc = SQLITE_OK;
    {
        profile::SqliteCall timing;
        rc = sqlite3_step(stmt_);
    }
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail("the host database refused " + std::string(sqlite3_sql(stmt_)));
}

Cell Statement::Column(int index) const {
    switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_INTEGER: return Cell::OfInt(sqlite3_column_int64(stmt_, index));
        case SQLITE_FLOAT: return Cell::OfReal(sqlite3_column_double(stmt_, index));
        case SQLITE_NULL: return Cell{};
        default: {
            // Blobs land here too and are read as text. The text is fetched before its length,
            // because the fetch may convert the value and change the byte count.
            const unsigned char* t = sqlite3_column_text(stmt_, index);
            int n = sqlite3_column_bytes(stmt_, index);
            return Cell::OfText(t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string());
        }
    }
}

// SQLite turns NULL into 0 here, which NextId relies on for an empty table.
int64_t Statement::ColumnInt(int index) const { return sqlite3_column_int64(stmt_, index); }

int Statement::ColumnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::ColumnName(int index) const {
    const char* name = sqlite3_column_name(stmt_, index);
    return name ? std::string(name) : std::string();
}

void Exec(const std::string& sql) {
    Statement s(sql);
    while (s.Step()) {
    }
}

int Changes() { return sqlite3_changes(Db()); }

void Begin() {
    // Transactions do not nest: a second Begin joins the running one, and the first commit or
    // rollback ends it for both.
    if (!InTransaction()) Exec("BEGIN");
}

void CommitTransaction() {
    if (InTransaction()) Exec("COMMIT");
}

void RollbackTransaction() {
    if (InTransaction()) Exec("ROLLBACK");
    // Ids given since the last count are forgotten; the next request counts again from the stored
    // maximum, so an id whose record was rolled back can be given again.
    gNextIds.clear();
}

bool InTransaction() { return gDb && sqlite3_get_autocommit(gDb) == 0; }

void LoadRights(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw Exception(UnicodeString::FromUtf8("cannot read the rights file " + path));
    // These hold when the file has no * line. What is parsed stays in locals until the whole file
    // is read, so a faulty file leaves the rights in force unchanged.
    std::set<int> defaults = {1, 2, 3, 4, 5};
    std::map<int, std::set<int>> kinds;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        auto eq = line.find('=');
        if (eq == std::string::npos)
            throw Exception(UnicodeString::FromUtf8(path + ":" + std::to_string(lineNo) + ": expected TABLE = KINDS"));
        std::string table = Trim(line.substr(0, eq));
        std::set<int> held;
        std::stringstream list(line.substr(eq + 1));
        for (std::string k; std::getline(list, k, ',');) {
            k = Trim(k);
            // Skipped items add nothing, so "T = none" or an empty right side stores an empty set,
            // which denies every kind, while "T = 1, 3" stores 1 and 3.
            if (k.empty() || k == "none") continue;
            char* end = nullptr;
            long v = std::strtol(k.c_str(), &end, 10);
            if (!end || *end != '\0')
                throw Exception(UnicodeString::FromUtf8(path + ":" + std::to_string(lineNo) + ": not a privilege number: " + k));
            held.insert(static_cast<int>(v));
        }
        if (table == "*") {
            defaults = held;
            continue;
        }
        int cls = ClassNumberOf(table);
        if (cls < 0) throw Exception(UnicodeString::FromUtf8(path + ":" + std::to_string(lineNo) + ": unknown table " + table));
        kinds[cls] = held;
    }
    gDefaultKinds = defaults;
    gKinds = kinds;
    gRightsLoaded = true;
}

void ClearRights() {
    gRightsLoaded = false;
    gKinds.clear();
    gDefaultKinds.clear();
}

bool HasPrivilege(int cls, int kind) {
    if (!gRightsLoaded) return true;
    auto it = gKinds.find(cls);
    const std::set<int>& held = it == gKinds.end() ? gDefaultKinds : it->second;
    return held.count(kind) != 0;
}

std::vector<std::string>& RecordedCalls() {
    static std::vector<std::string> calls;
    return calls;
}

int64_t NextId(const schema::Class& cls) {
    auto it = gNextIds.find(cls.no);
    // The table is asked once per class and later ids come from memory: a stored maximum of 41
    // gives 42, then 43 without a query, even if 42 was never stored.
    if (it == gNextIds.end()) {
        Statement s("SELECT MAX(" + Quote(cls.key) + ") FROM " + Quote(cls.table));
        int64_t max = s.Step() ? s.ColumnInt(0) : 0;
        it = gNextIds.emplace(cls.no, max).first;
    }
    return ++it->second;
}

std::optional<std::vector<Cell>> ReadRow(const schema::Class& cls, int64_t id) {
    // One text per class, indexed by class number and built on first use. The texts outlive a
    // reopened database, since Statement checks their generation.
    static std::vector<SqlText> texts(schema::kClassCount);
    SqlText& sql = texts[static_cast<size_t>(cls.no)];
    if (sql.empty()) sql = SqlText("SELECT * FROM " + Quote(cls.table) + " WHERE " + Quote(cls.key) + " = ?");
    Statement s(sql);
    s.BindInt(1, id);
    if (!s.Step()) return std::nullopt;
    std::vector<Cell> row;
    row.reserve(static_cast<size_t>(cls.fieldCount));
    // SELECT * gives columns in table order, so the table's columns must stand in the order of the
    // class's fields.
    for (int i = 0; i < cls.fieldCount; ++i) row.push_back(s.Column(i));
    return row;
}

std::string QueryPlan(const std::string& sql) {
    Statement s("EXPLAIN QUERY PLAN " + sql);
    std::string plan;
    while (s.Step()) plan += CellTextOf(s.Column(3)) + "\n";
    return plan;
}

int64_t LastNumber(const std::string& scope, int64_t owner, int64_t kind) {
    Statement s("SELECT \"LAST_NO\" FROM \"_NUMBER_GENERATOR\" WHERE \"SCOPE\" = ? AND \"OWNER\" = ? AND \"KIND\" = ?");
    s.BindText(1, scope).BindInt(2, owner).BindInt(3, kind);
    // 0 stands for a missing row as well as for a stored 0.
    return s.Step() ? s.ColumnInt(0) : 0;
}

void SetLastNumber(const std::string& scope, int64_t owner, int64_t kind, int64_t value) {
    // REPLACE works through the primary key of scope, owner and kind: an existing row is
    // overwritten, even by a lower number.
    Statement s("INSERT OR REPLACE INTO \"_NUMBER_GENERATOR\" (\"SCOPE\", \"OWNER\", \"KIND\", \"LAST_NO\") VALUES (?, ?, ?, ?)");
    s.BindText(1, scope).BindInt(2, owner).BindInt(3, kind).BindInt(4, value);
    s.Step();
}

}  // namespace host::db
