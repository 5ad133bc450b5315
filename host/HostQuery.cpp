/*
 * Hands out an unopened data set for an SQL text; opening it runs the statement to its end and
 * collects all columns and rows in memory before SetResult receives them.
 */
#include "host/HostQuery.h"

#include "host/HostDatabase.h"
#include "host/HostFunctions.h"

namespace host {
namespace {

// The caller owns the data set; it is not open yet.
void* CreateQuery(intptr_t, const UnicodeString* sql, intptr_t) {
    auto* query = new THostQuery;
    if (sql) query->SQL = *sql;
    // The pointer travels as void*, so it is converted to the base class first; a receiver that
    // takes it for a TDataSet* then has the right address wherever the base lies in the object.
    return static_cast<TDataSet*>(query);
}

Variant ToVariant(const db::Cell& c) {
    switch (c.type) {
        case db::Cell::Integer: return Variant(static_cast<int64_t>(c.i));
        case db::Cell::Real: return Variant(c.d);
        case db::Cell::Text: return Variant(UnicodeString::FromUtf8(c.s));
        default: return System::Null();
    }
}

}  // namespace

void THostQuery::InternalOpen() {
    if (!db::IsOpen()) throw EDatabaseError(u"the host has no database open");
    try {
        db::Statement statement(SQL.ToUtf8());
        std::vector<UnicodeString> columns;
        std::vector<std::vector<Variant>> rows;
        for (int i = 0; i < statement.ColumnCount(); ++i) columns.push_back(UnicodeString::FromUtf8(statement.ColumnName(i)));
        while (statement.Step()) {
            std::vector<Variant> row;
            for (int i = 0; i < statement.ColumnCount(); ++i) row.push_back(ToVariant(statement.Column(i)));
            rows.push_back(std::move(row));
        }
        SetResult(columns, std::move(rows));
    } catch (const EDatabaseError&) {
        // Passed on unchanged; the next handler would rebuild it from its message alone.
        throw;
    } catch (const Exception& e) {
        throw EDatabaseError(e.Message);
    }
}

void RegisterQueryMethods() { RegisterFunction("ADatabase", "CreateQuery", AsFunction(&CreateQuery)); }

}  // namespace host
