/*
 * Runs connections and queries on SQLite. A connection owns the database handle and one
 * transaction flag, which its queries share: with AutoCommit off, the first query opened begins a
 * transaction that lasts until Commit, Rollback or Disconnect. InternalOpen prepares the query's
 * text, binds its parameters, reads the whole result into memory and hands it to the data set, so
 * no SQLite statement stays open between calls. Errors from SQLite are raised as EUniError with
 * its message.
 */
#include "platform/unidac/Uni.h"

#include <sqlite3.h>

#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"

namespace {

UnicodeString SqliteMessage(sqlite3* db, const char* what) {
    return UnicodeString::FromUtf8(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

// Finalizes the statement on every way out of InternalOpen, exceptions included; finalizing null
// does nothing.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

}  // namespace

TUniConnection::~TUniConnection() { Disconnect(); }

void TUniConnection::Connect() {
    // Connecting again while open changes nothing, even if Database now names another file.
    if (db_) return;
    if (ProviderName.CompareIC(u"SQLite") != 0) throw EUniError(u"provider not supported: " + ProviderName);
    std::string path = drivemap::ToHost(Database.c_str());
    // A read-only file opens for reading only, as the library does where the system refuses it
    // for writing; here root would be let through.
    DWORD attributes = GetFileAttributesW(Database.c_str());
    // A file that does not exist has no attributes to read and so counts as writable; the flags
    // below then let SQLite create it.
    bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
                    !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message has to be read
        // from it before it is closed, and db_ is set only on success.
        UnicodeString message = SqliteMessage(db, "cannot open the database");
        sqlite3_close(db);
        throw EUniError(message + u" (" + Database + u")");
    }
    db_ = db;
}

void TUniConnection::Disconnect() {
    if (!db_) return;
    // Work not committed is undone. The result is not looked at, so this raises nothing when the
    // destructor calls it.
    if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    sqlite3_close(db_);
    db_ = nullptr;
}

// The statement itself opens the error text, so a failed commit reads "COMMIT: " and then SQLite's
// reason.
void TUniConnection::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw EUniError(SqliteMessage(db_, sql));
}

// The script may hold several statements; SQLite runs them in turn and stops at the first error.
// Unlike a query, this begins no transaction when AutoCommit is off.
void TUniConnection::ExecSQL(const UnicodeString& script) {
    if (!db_) throw EUniError(u"the connection is not open");
    Exec(script.ToUtf8().c_str());
}

void TUniConnection::Commit() {
    // If COMMIT fails, the exception leaves inTransaction_ set, so the caller can still try again
    // or roll back.
    if (db_ && inTransaction_) Exec("COMMIT");
    inTransaction_ = false;
}

void TUniConnection::Rollback() {
    if (db_ && inTransaction_) Exec("ROLLBACK");
    inTransaction_ = false;
}

TUniQuery::TUniQuery(TComponent* owner) : TDataSet(owner), sql_(new TStringList) {}

TUniQuery::~TUniQuery() { delete sql_; }

// Finds the parameter ignoring case, or adds it, so the result is not null. Names are given
// without the mark they carry in the SQL.
TUniParam* TUniQuery::ParamByName(const UnicodeString& name) {
    for (auto& p : params_)
        if (p.first.CompareIC(name) == 0) return &p.second;
    params_.emplace_back(name, TUniParam());
    return &params_.back().second;
}

void TUniQuery::ExecSQL() {
    Close();
    TDataSet::Open();
    // A statement without a result leaves the data set closed.
    if (FieldCount() == 0) Close();
}

void TUniQuery::Refresh() {
    if (Active()) TDataSet::Refresh();
}

void TUniQuery::InternalOpen() {
    if (!Connection || !Connection->Connected()) throw EUniError(u"the query " + GetName() + u" has no open connection");
    sqlite3* db = Connection->db_;
    // Any query begins the transaction, one that only reads included. The flag is set after BEGIN
    // has succeeded, so a failure does not leave it claiming a transaction.
    if (!Connection->AutoCommit && !Connection->inTransaction_) {
        Connection->Exec("BEGIN");
        Connection->inTransaction_ = true;
    }
    std::string sql = sql_->Text().ToUtf8();
    Statement st;
    // Compiles only the first statement in the text; a script of several belongs in the
    // connection's ExecSQL.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st.s, nullptr) != SQLITE_OK) throw EUniError(SqliteMessage(db, "SQL error"));
    // Parameters are bound by name, never spliced into the text.
    for (int i = 1; i <= sqlite3_bind_parameter_count(st.s); ++i) {
        const char* raw = sqlite3_bind_parameter_name(st.s, i);
        // A bare "?" has no name to look up in params_, so it is refused.
        if (!raw) throw EUniError(u"the statement has a parameter without a name");
        // SQLite's name includes its leading mark: ":Id" becomes "Id" and matches a parameter set
        // as "id".
        UnicodeString name = UnicodeString::FromUtf8(raw + 1);
        const TUniParam* p = nullptr;
        for (auto& q : params_)
            if (q.first.CompareIC(name) == 0) p = &q.second;
        if (!p) throw EUniError(u"the parameter " + name + u" has no value");
        int rc = SQLITE_OK;
        switch (p->kind) {
            case TUniValueKind::Null: rc = sqlite3_bind_null(st.s, i); break;
            case TUniValueKind::Integer:
            case TUniValueKind::Boolean: rc = sqlite3_bind_int64(st.s, i, p->integer); break;
            case TUniValueKind::Text: {
                std::string t = p->text.ToUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy, needed because t is gone at the
                // end of this case, before the statement runs.
                rc = sqlite3_bind_text(st.s, i, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                break;
            }
        }
        if (rc != SQLITE_OK) throw EUniError(SqliteMessage(db, "cannot bind a parameter"));
    }
    int columns = sqlite3_column_count(st.s);
    std::vector<UnicodeString> names;
    std::vector<bool> booleans;
    for (int c = 0; c < columns; ++c) {
        names.push_back(UnicodeString::FromUtf8(sqlite3_column_name(st.s, c)));
        // SQLite has no boolean storage, so the declared column type decides. An expression such
        // as count(*) has no declared type and stays a number.
        const char* decl = sqlite3_column_decltype(st.s, c);
        booleans.push_back(decl && UnicodeString::FromUtf8(decl).CompareIC(u"boolean") == 0);
    }
    std::vector<std::vector<Variant>> rows;
    for (;;) {
        // A statement without columns, such as an INSERT, does its work in this step too, and ends
        // with no rows.
        int rc = sqlite3_step(st.s);
        if (rc == SQLITE_DONE) break;
        // An error midway leaves before SetResult, so a partly read result is not handed on.
        if (rc != SQLITE_ROW) throw EUniError(SqliteMessage(db, "SQL error"));
        // Cells start as Null, which is why the SQLITE_NULL case has nothing to do.
        std::vector<Variant> row(static_cast<size_t>(columns), System::Null());
        for (int c = 0; c < columns; ++c) {
            Variant& cell = row[static_cast<size_t>(c)];
            switch (sqlite3_column_type(st.s, c)) {
                case SQLITE_NULL: break;
                case SQLITE_INTEGER: {
                    int64_t v = sqlite3_column_int64(st.s, c);
                    // In a boolean column any integer but 0 becomes true: 1 and 5 alike.
                    cell = booleans[static_cast<size_t>(c)] ? Variant(v != 0) : Variant(v);
                    break;
                }
                case SQLITE_FLOAT: cell = Variant(sqlite3_column_double(st.s, c)); break;
                default:
                    cell = Variant(UnicodeString::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.s, c))));
            }
        }
        rows.push_back(std::move(row));
    }
    booleans_ = std::move(booleans);
    SetResult(names, std::move(rows));
}

// For callers that need the field: a missing one raises an error naming the query and the field,
// where FindField answers null.
TField* TUniQuery::FieldByName(const UnicodeString& name) const {
    if (TField* f = FindField(name)) return f;
    throw EUniError(u"the data set " + GetName() + u" has no field " + name);
}

// The index is the column's position in the last result read; one outside it, -1 included, answers
// false.
bool TUniQuery::IsBooleanField(int index) const {
    return index >= 0 && static_cast<size_t>(index) < booleans_.size() && booleans_[static_cast<size_t>(index)];
}
