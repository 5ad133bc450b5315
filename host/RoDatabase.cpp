// "_CRoDatabase": the host's database object, its transactions and number searches, and the
// records it hands out (each stored row once per database object) and looks up by key.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "host/RecordObjects.h"
#include "host/RecordObjectsCore.h"
#include "platform/vcl/Exceptions.h"

namespace host {

// Serves a database handle: it makes and finds records, runs transactions and SQL, and draws
// numbers for facilities and parts. A lookup by key fields first finds an id and then goes through
// RecordFor, which answers from the database's index of records or reads the row. New objects come
// from NewHandedOut, which also lists their handles in the database, and rollback walks both the
// index and that list. The lookup text built here has a placeholder for each key value that is not
// NULL, and DbLoadRecord must bind in the same order.
std::string LoadRecordSql(const schema::Class& c, const std::vector<int>& fieldNos, const std::vector<bool>& nulls) {
    std::string sql = "SELECT " + db::Quote(c.key) + " FROM " + db::Quote(c.table) + " WHERE ";
    // NULL is not equal to anything in SQL, so such a field is tested with IS NULL and takes no
    // placeholder. Fields A and B with nulls {false, true} give "A" = ? AND "B" IS NULL, with one
    // value to bind. Where nulls is shorter than fieldNos, the remaining fields count as not NULL.
    for (size_t i = 0; i < fieldNos.size(); ++i)
        sql += (i ? " AND " : "") + db::Quote(c.fields[fieldNos[i]].name) + (i < nulls.size() && nulls[i] ? " IS NULL" : " = ?");
    // When several rows match, the one with the lowest key is taken, so repeated lookups agree.
    return sql + " ORDER BY " + db::Quote(c.key) + " LIMIT 1";
}

namespace ro {

// Asks the add-in for its object of a new host record or list of the class, owned by the database.
int32_t NewHandedOut(Database& database, const schema::Class& cls, bool list) {
    int32_t handle = 0;
    // A database with an add-in object lets that object make the new one and answer with its
    // handle. Without one, or when the answer is 0, the host makes its own object below and asks
    // the add-in for the counterpart.
    if (database.addIn) {
        static CachedEntry entry("CRoDatabase", "NewRoObject");
        auto newRo = reinterpret_cast<int32_t (*)(void*, intptr_t)>(entry.Get());
        handle = newRo(database.addIn, cls.no);
    }
    if (handle != 0) {
        Object* made = Objects().Find(handle);
        // Callers cast the handle's object to Record or Container without another look, so a wrong
        // type has to stop here.
        Type want = list ? Type::Container : Type::Record;
        if (!made || made->type != want)
            Fail(std::string("the add-in's object of class ") + cls.name + " is not a " + (list ? "list" : "record"));
    } else {
        std::unique_ptr<Object> o;
        if (list) o = std::make_unique<Container>();
        else o = std::make_unique<Record>();
        // The object is entered first because the add-in is given its handle. If the add-in makes
        // nothing, the entry is taken out again and no half-made object stays behind.
        handle = Add(std::move(o));
        static CachedEntry containers("CRoContainer", "NewObject"), records("CRoRecord", "NewObject");
        auto make = reinterpret_cast<void* (*)(intptr_t)>((list ? containers : records).Get());
        void* addIn = make(handle);
        if (!addIn) {
            Objects().Erase(handle);
            Fail(std::string("the add-in made no object for a record of ") + cls.name);
        }
        Objects().At(handle).addIn = addIn;
    }
    // Dropped handles are taken out of the list once they are the greater part of it.
    if (database.owned.size() >= 64 && database.owned.size() > 2 * database.ownedAlive) {
        // With 64 handles listed and 31 alive, 64 > 62 starts the sweep; with 32 alive it does
        // not. What remains after the sweep is alive, so the count is set to the new size.
        std::erase_if(database.owned, [](int32_t o) { return Objects().Find(o) == nullptr; });
        database.ownedAlive = database.owned.size();
    }
    database.owned.push_back(handle);
    ++database.ownedAlive;
    return handle;
}

// Ties the new object to its database and class, no more. The caller still has to set the id and
// the values and enter the record in the index.
Record& NewRecordObject(Database& database, const schema::Class& cls) {
    int32_t h = NewHandedOut(database, cls, false);
    Record& r = static_cast<Record&>(Objects().At(h));
    r.database = database.handle;
    r.cls = &cls;
    return r;
}

// The record object of a stored row, the same object each time it is asked for; null when the
// row does not exist.
void* RecordFor(Database& database, const schema::Class& cls, int64_t id) {
    // The index is asked before the row, so a record with unsaved changes comes back as it is and
    // is not overwritten by its stored values.
    if (int32_t known = database.records.Find(cls.no, id)) return Objects().At(known).addIn;
    auto row = db::ReadRow(cls, id);
    if (!row) return nullptr;
    Record& r = NewRecordObject(database, cls);
    r.id = id;
    r.stored = true;
    r.values = std::move(*row);
    // The second copy is what a later save compares with to find the changed fields.
    r.written = r.values;
    database.records.Put(cls.no, id, r.handle);
    return r.addIn;
}

// The id is drawn now and not at the save, so that references can point to the record before it
// has a row. The key cell and r.id have to hold the same number.
Record& CreateRecord(Database& database, const schema::Class& c) {
    Record& r = NewRecordObject(database, c);
    r.id = db::NextId(c);
    r.values.assign(static_cast<size_t>(c.fieldCount), Cell{});
    r.values[static_cast<size_t>(FieldIndex(c, c.key))] = Cell::OfInt(r.id);
    // Entered while still unsaved: a request for this id then finds the object, where reading the
    // row would find nothing.
    database.records.Put(c.no, r.id, r.handle);
    return r;
}

int32_t DbGetRecordCount(intptr_t h, intptr_t cls, intptr_t) {
    DatabaseOf(static_cast<int32_t>(h));
    const schema::Class* c = schema::ClassOf(static_cast<int>(cls));
    // An unknown class, or one without a table, counts as empty instead of failing.
    if (!c || !c->table) return 0;
    db::Statement s("SELECT COUNT(*) FROM " + db::Quote(c->table));
    return s.Step() ? static_cast<int32_t>(s.ColumnInt(0)) : 0;
}

namespace {

void DbDelLink(intptr_t h) {
    // The owned objects go first, as their list is in the database object that the next line
    // erases.
    DropOwned(DatabaseOf(static_cast<int32_t>(h)));
    Objects().Erase(static_cast<int32_t>(h));
}

void DbStartTransaction(intptr_t h) {
    DatabaseOf(static_cast<int32_t>(h));
    if (db::InTransaction()) Fail("the host database is already in a transaction");
    db::Begin();
}

void DbCommit(intptr_t h) {
    DatabaseOf(static_cast<int32_t>(h));
    db::CommitTransaction();
}

void DbRollback(intptr_t h) {
    Database& d = DatabaseOf(static_cast<int32_t>(h));
    // The rollback has to come before the reading below, or the rows would still show the state of
    // the transaction.
    db::RollbackTransaction();
    // Records written in the transaction are gone; those that remain are read afresh.
    for (const RecordIndex::Entry& e : d.records.Entries()) {
        Record& r = static_cast<Record&>(Objects().At(e.handle));
        auto row = db::ReadRow(*r.cls, r.id);
        if (row) {
            // Both copies are replaced, so unsaved edits of the record are lost as well.
            r.values = std::move(*row);
            r.written = r.values;
        } else {
            // The object keeps its values but has no row, so its next save is an insert. Out of
            // the index, it is no longer what RecordFor gives for this id. A record created and
            // not yet saved takes this path too.
            r.stored = false;
            d.records.Erase(e.cls, e.id);
        }
    }
    // A second pass for records that the database owns but the index does not hold. Handles of
    // dropped objects and of lists are passed over, and only the stored flag is corrected here,
    // not the values.
    for (int32_t o : d.owned) {
        Object* object = Objects().Find(o);
        if (!object || object->type != Type::Record) continue;
        auto& r = static_cast<Record&>(*object);
        if (r.stored && !db::ReadRow(*r.cls, r.id)) r.stored = false;
    }
}

void DbClearCaches(intptr_t h) {
    DatabaseOf(static_cast<int32_t>(h));
    // The call is noted by name; the index and the record objects stay as they are.
    db::RecordedCalls().push_back("ClearCaches");
}

// Tries before a number search gives up.
constexpr int kMaxNumberTries = 10000;

// Counts up from the customer's last number and steps over those already in the table. With 7 as
// the last number and facilities 8 and 9 present, it tries 8, 9 and 10 and answers 10.
void DbGenFacilityNo(UnicodeString* out, intptr_t h, int64_t customerId) {
    DatabaseOf(static_cast<int32_t>(h));
    const schema::Class& facility = TableClass(244);
    int64_t n = db::LastNumber("FACILITY", customerId, -1);
    for (int tries = 0;; ++tries) {
        if (tries >= kMaxNumberTries) Fail("no free facility number found for customer " + std::to_string(customerId));
        ++n;
        db::Statement s("SELECT 1 FROM " + db::Quote(facility.table) + " WHERE \"K_CUSTOMER_ID\" = ? AND \"F_NO\" = ?");
        // The number is compared as text, in the same form in which it is handed out.
        s.BindInt(1, customerId).BindText(2, std::to_string(n));
        if (!s.Step()) break;
    }
    // Kept at once, so the next call goes on after this number even if no facility has been saved
    // with it yet.
    db::SetLastNumber("FACILITY", customerId, -1, n);
    *out = UnicodeString::FromUtf8(std::to_string(n));
}

// The next number follows the larger of two marks: the last one handed out for this facility and
// kind, and the facility's own counter column for the kind. With 4 handed out and a counter of 6
// the answer is 7; the next call sees 7 and 6 and answers 8. A kind without a counter column
// starts from 0 there.
void DbGenFacilityPartNo(UnicodeString* out, intptr_t h, int64_t facilityId, intptr_t kind) {
    DatabaseOf(static_cast<int32_t>(h));
    const schema::Class& facility = TableClass(244);
    auto row = db::ReadRow(facility, facilityId);
    if (!row) Fail("the host has no facility " + std::to_string(facilityId));
    int64_t counter = 0;
    for (int i = 0; i < facility.counterCount; ++i)
        if (facility.counters[i].partKind == kind) {
            int fi = FieldIndex(facility, facility.counters[i].field);
            counter = CellInt((*row)[static_cast<size_t>(fi)]);
        }
    int64_t last = db::LastNumber("PART", facilityId, kind);
    int64_t n = std::max(last, counter) + 1;
    db::SetLastNumber("PART", facilityId, kind, n);
    *out = UnicodeString::FromUtf8(std::to_string(n));
}

void* DbCreateRecord(intptr_t h, intptr_t cls) {
    return CreateRecord(DatabaseOf(static_cast<int32_t>(h)), TableClass(cls)).addIn;
}

void* DbGetRecord(intptr_t h, intptr_t cls, intptr_t count, const void* first) {
    Database& d = DatabaseOf(static_cast<int32_t>(h));
    const schema::Class& c = TableClass(cls);
    if (count != 1 || !first) return nullptr;
    Cell key;
    // A key that cannot be read as an id, or is NULL, answers null like a missing row.
    if (!KeyCell(*static_cast<const RoValueView*>(first), Kind::Id, key) || key.IsNull()) return nullptr;
    return RecordFor(d, c, key.i);
}

// Turns the key values into cells, finds the statement text by the shape of the lookup, binds the
// cells and hands the found id to RecordFor. The search sees the rows in the table, so an unsaved
// change to a key field is not found by its new value.
void* DbLoadRecord(intptr_t h, intptr_t cls, intptr_t count, const void* first, const int32_t* fieldNos) {
    Database& d = DatabaseOf(static_cast<int32_t>(h));
    const schema::Class& c = TableClass(cls);
    if (count <= 0 || count > RO_MAX_KEY_FIELDS || !first || !fieldNos) return nullptr;
    const auto* values = static_cast<const RoValueView*>(first);
    Cell cells[RO_MAX_KEY_FIELDS];
    size_t bound = 0;
    // The shape of the lookup: table, and per key field its number and whether it is NULL.
    char shape[2 + 3 * RO_MAX_KEY_FIELDS];
    size_t length = 0;
    // Numbers are split into low and high byte. Class 300 with field 5 that has a value gives the
    // bytes 44, 1, 5, 0 and 'v'. Two lookups may share a text only if these bytes agree.
    shape[length++] = static_cast<char>(c.no & 0xFF);
    shape[length++] = static_cast<char>(c.no >> 8);
    for (intptr_t i = 0; i < count; ++i) {
        int32_t no = fieldNos[i];
        if (no < 0 || no >= c.fieldCount) return nullptr;
        Cell cell;
        if (!KeyCell(values[i], c.fields[no].kind, cell)) return nullptr;
        shape[length++] = static_cast<char>(no & 0xFF);
        shape[length++] = static_cast<char>(no >> 8);
        shape[length++] = cell.IsNull() ? 'n' : 'v';
        // Values are packed without gaps because a NULL field has no placeholder: with the first
        // of two fields NULL, the second one is bound as number 1.
        if (!cell.IsNull()) cells[bound++] = std::move(cell);
    }
    // The text of a lookup, made once for each shape.
    struct Hash {
        using is_transparent = void;
        // Together with std::equal_to<> this lets the map be searched by a string_view, so a
        // std::string is made only for a new shape.
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static std::unordered_map<std::string, db::SqlText, Hash, std::equal_to<>> texts;
    // The length is passed along because the shape can contain zero bytes, which would end a C
    // string early.
    std::string_view key(shape, length);
    auto text = texts.find(key);
    if (text == texts.end()) {
        std::vector<int> nos;
        std::vector<bool> nulls;
        for (intptr_t i = 0; i < count; ++i) {
            nos.push_back(fieldNos[i]);
            // Reads back the mark of key field i, the last of its three bytes: for i = 1 this is
            // byte 7.
            nulls.push_back(shape[2 + 3 * i + 2] == 'n');
        }
        text = texts.emplace(std::string(key), db::SqlText(LoadRecordSql(c, nos, nulls))).first;
    }
    db::Statement s(text->second);
    // The cells are declared before the statement and so outlive it. Placeholders count from 1.
    for (size_t i = 0; i < bound; ++i) s.BindKept(static_cast<int>(i + 1), cells[i]);
    if (!s.Step()) return nullptr;
    int64_t id = s.ColumnInt(0);
    return RecordFor(d, c, id);
}

// A failing statement is reported on stderr and answered with 0. The handle is looked up outside
// the try, so a failure there is not turned into an answer. Record objects are not read afresh
// here after the SQL has run.
int32_t DbExecSQL(intptr_t h, const UnicodeString* sql, intptr_t) {
    DatabaseOf(static_cast<int32_t>(h));
    if (!sql) return 0;
    try {
        db::Exec(sql->ToUtf8());
        return 1;
    } catch (const Exception& e) {
        std::fprintf(stderr, "zenta-host: ExecSQL failed: %s\n", e.what());
        return 0;
    }
}

template <const char* Name>
void DbRecordCall(intptr_t h, intptr_t cls) {
    DatabaseOf(static_cast<int32_t>(h));
    // The name is a template argument, so one body serves three methods of the table; a Refresh
    // for class 244 is noted as "Refresh 244".
    db::RecordedCalls().push_back(std::string(Name) + " " + std::to_string(cls));
}
// These are named arrays because a string literal cannot be a template argument itself.
constexpr char kInvalidateDS[] = "InvalidateDS";
constexpr char kInvalidateLookupDS[] = "InvalidateLookupDS";
constexpr char kRefresh[] = "Refresh";

int32_t DbHasPrivilege(intptr_t h, intptr_t cls, intptr_t kind) {
    DatabaseOf(static_cast<int32_t>(h));
    return db::HasPrivilege(static_cast<int>(cls), static_cast<int>(kind)) ? 1 : 0;
}

}  // namespace

std::span<const Method> DatabaseMethods() {
    static const Method methods[] = {
        {"NewLink", Timed<&NewLink<Database>>()},
        {"DelLink", Timed<&DbDelLink>()},
        {"StartTransaction", Timed<&DbStartTransaction>()},
        {"Commit", Timed<&DbCommit>()},
        {"Rollback", Timed<&DbRollback>()},
        {"ClearCaches", Timed<&DbClearCaches>()},
        {"GenFacilityNo", Timed<&DbGenFacilityNo>()},
        {"GenFacilityPartNo", Timed<&DbGenFacilityPartNo>()},
        {"CreateRecord", Timed<&DbCreateRecord>()},
        {"GetRecord", Timed<&DbGetRecord>()},
        {"LoadRecord", Timed<&DbLoadRecord>()},
        {"ExecSQL", Timed<&DbExecSQL>()},
        {"GetRecordCount", Timed<&DbGetRecordCount>()},
        {"InvalidateDS", Timed<&DbRecordCall<kInvalidateDS>>()},
        {"InvalidateLookupDS", Timed<&DbRecordCall<kInvalidateLookupDS>>()},
        {"Refresh", Timed<&DbRecordCall<kRefresh>>()},
        {"HasPrivilege", Timed<&DbHasPrivilege>()},
    };
    return methods;
}

}  // namespace ro
}  // namespace host
