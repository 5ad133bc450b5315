// UniDAC over SQLite: a connection to one database file, queries whose parameters are found by
// name without regard to letter case, and the rows of a SELECT read as a data set.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Object.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

struct sqlite3;

ZENTA_DECLARE_EXCEPTION(EUniError, Exception);

class TUniConnection : public TComponent {
    ZENTA_CLASS(TUniConnection, TComponent)
public:
    explicit TUniConnection(TComponent* owner = nullptr) : TComponent(owner) {}
    ~TUniConnection() override;

    UnicodeString ProviderName = u"SQLite";
    UnicodeString Database;  // a Windows path
    bool AutoCommit = false;
    // Provider options by name ("ClientLibrary"); the stand-in links SQLite and needs none.
    std::map<UnicodeString, UnicodeString> SpecificOptions;

    // Opens the database file (SQLite creates a missing one); raises EUniError when it cannot.
    void Connect();
    void Disconnect();
    bool Connected() const { return db_ != nullptr; }
    // Runs a script of statements without parameters (a schema).
    void ExecSQL(const UnicodeString& script);
    void Commit();
    void Rollback();
    sqlite3* Handle() const { return db_; }

private:
    void Exec(const char* sql);
    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
    friend class TUniQuery;
};

enum class TUniValueKind { Null, Integer, Boolean, Text };

class TUniParam {
public:
    void SetAsInteger(int64_t v) { kind = TUniValueKind::Integer, integer = v; }
    void SetAsBoolean(bool v) { kind = TUniValueKind::Boolean, integer = v ? 1 : 0; }
    void SetAsString(const UnicodeString& v) { kind = TUniValueKind::Text, text = v; }
    TUniValueKind kind = TUniValueKind::Null;
    int64_t integer = 0;
    UnicodeString text;
};

// One field of the current row.
class TUniField {
public:
    UnicodeString FieldName;
    bool IsBoolean = false;  // declared boolean: shown as a check box, read as "True" or "False"
    bool IsNull() const { return null_; }
    int64_t AsInteger() const;
    bool AsBoolean() const;
    UnicodeString AsString() const;

private:
    friend class TUniQuery;
    bool null_ = true;
    bool isInteger_ = false;
    int64_t integer_ = 0;
    UnicodeString text_;
};

class TUniQuery : public TComponent {
    ZENTA_CLASS(TUniQuery, TComponent)
public:
    explicit TUniQuery(TComponent* owner = nullptr);
    ~TUniQuery() override;

    TUniConnection* Connection = nullptr;
    TStrings* SQL() const { return sql_; }

    // The parameter of that name (without its colon, any letter case), made on first use.
    TUniParam* ParamByName(const UnicodeString& name);
    // Runs the statement; a SELECT keeps its rows, positioned on the first.
    void ExecSQL();
    void Open() { ExecSQL(); }
    void Close();
    bool Active() const { return active_; }
    void Refresh();

    int RecordCount() const { return static_cast<int>(rows_.size()); }
    void First() { row_ = 0; }
    void Next() {
        if (row_ < rows_.size()) ++row_;
    }
    bool Eof() const { return row_ >= rows_.size(); }
    int RecNo() const { return static_cast<int>(row_); }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    // The field of the current row; raises EUniError for a name the result does not have.
    TUniField* FieldByName(const UnicodeString& name);
    TUniField* Fields(int index);

private:
    struct Cell {
        bool null = true;
        bool isInteger = false;
        int64_t integer = 0;
        UnicodeString text;
    };
    void Load(TUniField& field, size_t column);
    TStringList* sql_;
    std::vector<std::pair<UnicodeString, TUniParam>> params_;
    std::vector<TUniField> fields_;
    std::vector<std::vector<Cell>> rows_;
    size_t row_ = 0;
    bool active_ = false;
};
