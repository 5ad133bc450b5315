// "_CRoCursor": a walk over every record of one table, in key order, from the ids read when it
// opens.
#include "host/RecordObjectsCore.h"

namespace host::ro {
namespace {

void CurDelLink(intptr_t h) {
    // Called for its check: a handle of another type fails here, where erasing a record would
    // leave its database's index and ownedAlive count out of step.
    Get<Cursor>(h, Type::Cursor, "cursor");
    Objects().Erase(static_cast<int32_t>(h));
}

Cursor& CursorOf(intptr_t h) { return Get<Cursor>(h, Type::Cursor, "cursor"); }

void CurInit(intptr_t h, intptr_t database, intptr_t cls) {
    Cursor& c = CursorOf(h);
    // Only checks the handle, so that a wrong one fails now and not at the first record asked for.
    DatabaseOf(static_cast<int32_t>(database));
    c.database = static_cast<int32_t>(database);
    c.cls = &TableClass(cls);
}

void CurOpen1(intptr_t h, intptr_t, intptr_t) {
    Cursor& c = CursorOf(h);
    if (!c.cls) Fail("the cursor was opened before it was given a table");
    // Opening again starts over with the ids of that moment; rows inserted during a walk are not
    // visited.
    c.ids.clear();
    db::Statement s("SELECT " + db::Quote(c.cls->key) + " FROM " + db::Quote(c.cls->table) + " ORDER BY " +
                    db::Quote(c.cls->key));
    while (s.Step()) c.ids.push_back(s.ColumnInt(0));
    c.pos = 0;
    c.open = true;
}

// The database and class stay set, so the cursor can be opened again without another Init.
void CurClose(intptr_t h) {
    Cursor& c = CursorOf(h);
    c.open = false;
    c.ids.clear();
    c.pos = 0;
}

void CurNext(intptr_t h) {
    Cursor& c = CursorOf(h);
    // Stops one past the last id: with 3 ids pos ends at 3, where isEof answers 1, and further
    // calls change nothing.
    if (c.pos < c.ids.size()) ++c.pos;
}

int32_t CurCountRecords(intptr_t h) {
    Cursor& c = CursorOf(h);
    // An open cursor counts the ids it read, a closed one asks the database for the table's count,
    // and one without a table gives 0.
    if (c.open) return static_cast<int32_t>(c.ids.size());
    return c.cls ? DbGetRecordCount(c.database, c.cls->no, 1) : 0;
}

void* CurGetDatabase(intptr_t h) {
    Cursor& c = CursorOf(h);
    // Handles start at 1, so 0 means Init has not run.
    return c.database ? DatabaseOf(c.database).addIn : nullptr;
}

int32_t CurIsEof(intptr_t h) {
    Cursor& c = CursorOf(h);
    return !c.open || c.pos >= c.ids.size() ? 1 : 0;
}

void* CurGetCurRecord(intptr_t h) {
    Cursor& c = CursorOf(h);
    if (!c.open || c.pos >= c.ids.size()) return nullptr;
    // A row deleted since the opening gives null here although isEof still answers 0.
    return RecordFor(DatabaseOf(c.database), *c.cls, c.ids[c.pos]);
}

}  // namespace

std::span<const Method> CursorMethods() {
    static const Method methods[] = {
        {"NewLink", Timed<&NewLink<Cursor>>()},
        {"DelLink", Timed<&CurDelLink>()},
        {"Init", Timed<&CurInit>()},
        {"Open1", Timed<&CurOpen1>()},
        {"Close", Timed<&CurClose>()},
        {"Next", Timed<&CurNext>()},
        {"CountRecords", Timed<&CurCountRecords>()},
        {"getDatabase", Timed<&CurGetDatabase>()},
        {"isEof", Timed<&CurIsEof>()},
        {"getCurRecord", Timed<&CurGetCurRecord>()},
    };
    return methods;
}

}  // namespace host::ro
