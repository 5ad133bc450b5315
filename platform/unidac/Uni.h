// UniDAC over SQLite: a connection to one database file, queries whose parameters are found by
// name without regard to letter case, and the rows of a SELECT read as a data set.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/vcl/DB.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Object.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

struct sqlite3;

ZENTA_DECLARE_EXCEPTION(EUniError, EDatabaseError);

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

// A query on the connection. It is a data set: a SELECT's rows are read through its fields
// (and a data source shows them in a grid); a column declared boolean reads as a Boolean,
// "True" or "False".
class TUniQuery : public TDataSet {
    ZENTA_CLASS(TUniQuery, TDataSet)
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
    // Runs the statement again, on the same row where it still exists.
    void Refresh() override;

    // The field of that name (any letter case); raises EUniError when the result has none.
    TField* FieldByName(const UnicodeString& name) const;
    // Declared boolean: a grid shows it as a check box.
    bool IsBooleanField(int index) const;

protected:
    void InternalOpen() override;

private:
    TStringList* sql_;
    std::vector<std::pair<UnicodeString, TUniParam>> params_;
    std::vector<bool> booleans_;
};
