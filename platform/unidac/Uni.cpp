#include "platform/unidac/Uni.h"

#include <sqlite3.h>

#include "platform/win/DriveMap.h"

namespace {

UnicodeString SqliteMessage(sqlite3* db, const char* what) {
    return UnicodeString::FromUtf8(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

}  // namespace

TUniConnection::~TUniConnection() { Disconnect(); }

void TUniConnection::Connect() {
    if (db_) return;
    if (ProviderName.CompareIC(u"SQLite") != 0) throw EUniError(u"provider not supported: " + ProviderName);
    std::string path = drivemap::ToHost(Database.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        UnicodeString message = SqliteMessage(db, "cannot open the database");
        sqlite3_close(db);
        throw EUniError(message + u" (" + Database + u")");
    }
    db_ = db;
}

void TUniConnection::Disconnect() {
    if (!db_) return;
    if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    sqlite3_close(db_);
    db_ = nullptr;
}

void TUniConnection::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw EUniError(SqliteMessage(db_, sql));
}

void TUniConnection::ExecSQL(const UnicodeString& script) {
    if (!db_) throw EUniError(u"the connection is not open");
    Exec(script.ToUtf8().c_str());
}

void TUniConnection::Commit() {
    if (db_ && inTransaction_) Exec("COMMIT");
    inTransaction_ = false;
}

void TUniConnection::Rollback() {
    if (db_ && inTransaction_) Exec("ROLLBACK");
    inTransaction_ = false;
}

int64_t TUniField::AsInteger() const {
    if (null_) return 0;
    if (isInteger_) return integer_;
    return text_.ToIntDef(0);
}

bool TUniField::AsBoolean() const {
    if (null_) return false;
    if (isInteger_) return integer_ != 0;
    return text_.CompareIC(u"true") == 0 || text_ == u"1";
}

UnicodeString TUniField::AsString() const {
    if (null_) return UnicodeString();
    if (IsBoolean) return AsBoolean() ? u"True" : u"False";
    if (isInteger_) return UnicodeString(std::to_string(integer_).c_str());
    return text_;
}

TUniQuery::TUniQuery(TComponent* owner) : TComponent(owner), sql_(new TStringList) {}

TUniQuery::~TUniQuery() { delete sql_; }

TUniParam* TUniQuery::ParamByName(const UnicodeString& name) {
    for (auto& p : params_)
        if (p.first.CompareIC(name) == 0) return &p.second;
    params_.emplace_back(name, TUniParam());
    return &params_.back().second;
}

void TUniQuery::Close() {
    fields_.clear();
    rows_.clear();
    row_ = 0;
    active_ = false;
}

void TUniQuery::ExecSQL() {
    if (!Connection || !Connection->Connected()) throw EUniError(u"the query " + GetName() + u" has no open connection");
    Close();
    sqlite3* db = Connection->db_;
    if (!Connection->AutoCommit && !Connection->inTransaction_) {
        Connection->Exec("BEGIN");
        Connection->inTransaction_ = true;
    }
    std::string sql = sql_->Text().ToUtf8();
    Statement st;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st.s, nullptr) != SQLITE_OK) throw EUniError(SqliteMessage(db, "SQL error"));
    // Parameters are bound by name, never spliced into the text.
    for (int i = 1; i <= sqlite3_bind_parameter_count(st.s); ++i) {
        const char* raw = sqlite3_bind_parameter_name(st.s, i);
        if (!raw) throw EUniError(u"the statement has a parameter without a name");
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
                rc = sqlite3_bind_text(st.s, i, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                break;
            }
        }
        if (rc != SQLITE_OK) throw EUniError(SqliteMessage(db, "cannot bind a parameter"));
    }
    int columns = sqlite3_column_count(st.s);
    for (int c = 0; c < columns; ++c) {
        TUniField f;
        f.FieldName = UnicodeString::FromUtf8(sqlite3_column_name(st.s, c));
        const char* decl = sqlite3_column_decltype(st.s, c);
        f.IsBoolean = decl && UnicodeString::FromUtf8(decl).CompareIC(u"boolean") == 0;
        fields_.push_back(f);
    }
    for (;;) {
        int rc = sqlite3_step(st.s);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw EUniError(SqliteMessage(db, "SQL error"));
        std::vector<Cell> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            Cell& cell = row[static_cast<size_t>(c)];
            switch (sqlite3_column_type(st.s, c)) {
                case SQLITE_NULL: break;
                case SQLITE_INTEGER:
                    cell.null = false;
                    cell.isInteger = true;
                    cell.integer = sqlite3_column_int64(st.s, c);
                    break;
                default:
                    cell.null = false;
                    cell.text = UnicodeString::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.s, c)));
            }
        }
        rows_.push_back(std::move(row));
    }
    active_ = columns > 0;
}

void TUniQuery::Refresh() {
    if (active_) ExecSQL();
}

void TUniQuery::Load(TUniField& field, size_t column) {
    if (Eof()) throw EUniError(u"the data set " + GetName() + u" has no current row");
    const Cell& cell = rows_[row_][column];
    field.null_ = cell.null;
    field.isInteger_ = cell.isInteger;
    field.integer_ = cell.integer;
    field.text_ = cell.text;
}

TUniField* TUniQuery::FieldByName(const UnicodeString& name) {
    for (size_t c = 0; c < fields_.size(); ++c)
        if (fields_[c].FieldName.CompareIC(name) == 0) {
            Load(fields_[c], c);
            return &fields_[c];
        }
    throw EUniError(u"the data set " + GetName() + u" has no field " + name);
}

TUniField* TUniQuery::Fields(int index) {
    TUniField& f = fields_.at(static_cast<size_t>(index));
    Load(f, static_cast<size_t>(index));
    return &f;
}
