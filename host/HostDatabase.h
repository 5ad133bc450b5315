// The host database: one SQLite file (or one in memory), one table per host class that has
// fields, made from the generated schema. Every statement is prepared with bound parameters.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/HostSchema.h"

namespace host::db {

// One stored value as SQLite keeps it: nothing, an integer, a double or UTF-8 text.
struct Cell {
    enum Type { Null, Integer, Real, Text } type = Null;
    int64_t i = 0;
    double d = 0.0;
    std::string s;

    static Cell OfInt(int64_t v) { return Cell{Integer, v, 0.0, {}}; }
    static Cell OfReal(double v) { return Cell{Real, 0, v, {}}; }
    static Cell OfText(std::string v) { return Cell{Text, 0, 0.0, std::move(v)}; }
    bool IsNull() const { return type == Null; }
};

// Opens or creates the database file ("::memory:" style ":memory:" for one in memory), with the
// schema and the lookup rows; replaces a database that is open. Raises Exception on failure.
void Open(const std::string& path);
// What a connection to a host database is set to before anything is read or made: pages of 8 KB
// rather than SQLite's 4 KB, for a new database (one that exists keeps its own). The large tables'
// trees stay a level shallower, and an installation's transaction touches fewer pages. The
// benchmarks' bare inserts start their connections the same way.
void Configure(sqlite3* db);
void Close();
bool IsOpen();
// The embedded database file in the user's data folder.
std::string DefaultPath();

// A statement text that remembers its prepared statement in the cache, so that a statement made
// from it again finds it without hashing the text (an insert of every column of a table runs to
// hundreds of characters). For texts kept and used many times.
class SqlText {
public:
    SqlText() = default;
    explicit SqlText(std::string sql) : text_(std::move(sql)) {}
    const std::string& str() const { return text_; }
    bool empty() const { return text_.empty(); }

private:
    friend class Statement;
    std::string text_;
    mutable void* cached_ = nullptr;  // its entry in the cache while the generation holds
    mutable uint64_t generation_ = 0;
};

// A prepared statement, cached by its text; reset on each use.
class Statement {
public:
    explicit Statement(const std::string& sql);
    explicit Statement(const SqlText& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const Cell& value);
    // Binds a text without copying it: the cell must stay as it is until the statement is gone.
    // For a parameter bound once: a NULL binds nothing, since every parameter starts as NULL.
    Statement& BindKept(int index, const Cell& value);
    Statement& BindInt(int index, int64_t value);
    Statement& BindText(int index, const std::string& value);
    // True while a row is there.
    bool Step();
    Cell Column(int index) const;
    int64_t ColumnInt(int index) const;
    int ColumnCount() const;
    std::string ColumnName(int index) const;

private:
    void Take(void* cached);
    void Prepare(const std::string& sql);
    void* Open(const std::string& sql);

    sqlite3_stmt* stmt_ = nullptr;
    bool* inUse_ = nullptr;  // the cache's mark while the cached statement is taken
    uint64_t generation_ = 0;
};

// Runs one statement that gives no rows.
void Exec(const std::string& sql);
// The rows that the last insert, update or delete changed.
int Changes();

// Transactions: real SQLite transactions; a rollback leaves the file as it was.
void Begin();
void CommitTransaction();
void RollbackTransaction();
bool InTransaction();

// Table privileges, from the rights file; without one every privilege is held.
void LoadRights(const std::string& path);
void ClearRights();
bool HasPrivilege(int cls, int kind);

// "Refresh 1", "InvalidateDS 244", ... in the order the add-in asked.
std::vector<std::string>& RecordedCalls();

// The next free id of a table (ids are given at creation, before the record is stored).
int64_t NextId(const schema::Class& cls);
// The row of a table by its key, all fields in order; nothing when there is none.
std::optional<std::vector<Cell>> ReadRow(const schema::Class& cls, int64_t id);

// Number generators: the last number given per scope, owner and kind.
int64_t LastNumber(const std::string& scope, int64_t owner, int64_t kind);
void SetLastNumber(const std::string& scope, int64_t owner, int64_t kind, int64_t value);

// What SQLite's planner says of a statement, one line per step.
std::string QueryPlan(const std::string& sql);

// Quoted SQL identifier.
std::string Quote(const std::string& name);

}  // namespace host::db
