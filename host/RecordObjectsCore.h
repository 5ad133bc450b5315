// What the files of the record-object host classes share: the host objects and their handle
// table, the add-in's entries for its objects, the conversion of keys and values, the records a
// database hands out and writes, and the registration of a class's methods. Only those files
// include it; the map of the files is at the top of host/RecordObjects.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/AddInSession.h"
#include "host/HostDatabase.h"
#include "host/HostFunctions.h"
#include "host/HostProfile.h"
#include "host/HostSchema.h"
#include "host/RecordIndex.h"
#include "platform/abi/RoObjectAbi.h"
#include "platform/vcl/AnsiString.h"

namespace host::ro {

using db::Cell;
using schema::Kind;

enum class Type { Database, Record, Container, Cursor, ObjectDef, Copier };

struct Object {
    explicit Object(Type t) : type(t) {}
    virtual ~Object() = default;
    Type type;
    void* addIn = nullptr;  // the add-in's object of this host object
    int32_t handle = 0;
};

struct Record : Object {
    Record() : Object(Type::Record) {}
    int32_t database = 0;
    const schema::Class* cls = nullptr;
    int64_t id = 0;
    bool stored = false;
    std::vector<Cell> values;
    // The row as this object last read or updated it; empty after an insert, until the next save.
    std::vector<Cell> written;
    std::map<int, int32_t> lists;  // list reference -> container handle
};

struct Container : Object {
    Container() : Object(Type::Container) {}
    int32_t database = 0;
    const schema::Class* cls = nullptr;  // the list class
    const schema::Class* itemClass = nullptr;
    std::string itemColumn;
    int64_t owner = 0;
};

struct Database : Object {
    Database() : Object(Type::Database) {}
    RecordIndex records;  // (class, id) -> record handle
    // Records and lists handed out, in the order they were made. A handle is never given twice,
    // so one that was dropped stays in the list, skipped, until the list is compacted.
    std::vector<int32_t> owned;
    size_t ownedAlive = 0;
};

struct Cursor : Object {
    Cursor() : Object(Type::Cursor) {}
    int32_t database = 0;
    const schema::Class* cls = nullptr;
    std::vector<int64_t> ids;
    size_t pos = 0;
    bool open = false;
};

struct ObjectDef : Object {
    ObjectDef() : Object(Type::ObjectDef) {}
    const schema::Class* cls = nullptr;
    std::u16string name;
    std::vector<std::u16string> fieldNames;
};

struct Copier : Object {
    Copier() : Object(Type::Copier) {}
};

[[noreturn]] void Fail(const std::string& what);

// The host objects by handle. Handles only grow and are never given twice, so the table is an
// array indexed by handle, looked up on every call; a dropped object leaves its slot empty.
class HandleTable {
public:
    Object* Find(intptr_t h) const {
        return h > 0 && static_cast<size_t>(h) < slots_.size() ? slots_[static_cast<size_t>(h)].get() : nullptr;
    }
    // An object that must be there.
    Object& At(int32_t h) const {
        Object* o = Find(h);
        if (!o) Fail("the host lost its object " + std::to_string(h));
        return *o;
    }
    int32_t Add(std::unique_ptr<Object> o) {
        if (slots_.empty()) slots_.emplace_back();  // handle 0 is no object
        int32_t h = static_cast<int32_t>(slots_.size());
        o->handle = h;
        slots_.push_back(std::move(o));
        ++live_;
        return h;
    }
    void Erase(int32_t h) {
        if (!Find(h)) return;
        slots_[static_cast<size_t>(h)].reset();
        --live_;
    }
    size_t Live() const { return live_; }
    // The handles of the objects of one type, in the order they were made.
    std::vector<int32_t> HandlesOf(Type type) const {
        std::vector<int32_t> out;
        for (size_t h = 0; h < slots_.size(); ++h)
            if (slots_[h] && slots_[h]->type == type) out.push_back(static_cast<int32_t>(h));
        return out;
    }

private:
    std::vector<std::unique_ptr<Object>> slots_;
    size_t live_ = 0;
};

// Every host object, and the object definitions by class number.
HandleTable& Objects();
std::map<int, int32_t>& ObjectDefs();

int32_t Add(std::unique_ptr<Object> o);

// The host half of an add-in object: every class's "NewLink".
template <typename T>
int32_t NewLink(intptr_t, void* addIn) {
    auto o = std::make_unique<T>();
    o->addIn = addIn;
    return Add(std::move(o));
}

template <typename T>
T& Get(intptr_t handle, Type type, const char* what) {
    Object* o = Objects().Find(handle);
    if (!o || o->type != type) Fail(std::string("the host has no ") + what + " with handle " + std::to_string(handle));
    return static_cast<T&>(*o);
}

Record& RecordOf(intptr_t h);
// Record objects and lists are both "_ARoObject"s.
Object& AnyObject(intptr_t h);
Database& DatabaseOf(int32_t h);
const schema::Class& TableClass(intptr_t cls);
const schema::Field& FieldOf(const Record& r, intptr_t field);
int FieldIndex(const schema::Class& c, const char* name);
const schema::Ref* RefOf(const schema::Class& c, intptr_t no);

// ---- the add-in's entries ----

void* AddInEntry(const char* cls, const char* method);

// An entry that the host calls for every record it hands out, asked once per bound add-in.
class CachedEntry {
public:
    CachedEntry(const char* cls, const char* method) : cls_(cls), method_(method) {}
    void* Get() {
        AddInSession* s = AddInSession::Current();
        uint64_t serial = s ? s->Serial() : 0;
        if (!entry_ || serial != serial_) {
            entry_ = AddInEntry(cls_, method_);
            serial_ = serial;
        }
        return entry_;
    }

private:
    const char* cls_;
    const char* method_;
    void* entry_ = nullptr;
    uint64_t serial_ = 0;
};

// Tells the add-in to drop its object of a host object.
void DropAddInObject(Object& o);
// Takes a record or list out of the table and of its database (a record's lists with it).
void ForgetRecordObject(int32_t h);
// Drops every record and list the database handed out, on both sides.
void DropOwned(Database& d);

// ---- keys and values ----

std::string AnsiToUtf8(const AnsiString& s);
AnsiString Utf8ToAnsi(const std::string& s);
std::string CellText(const Cell& c);
bool ParseInt(const std::string& text, int64_t& out);
int64_t CellInt(const Cell& c);
// Dates and times are kept to the millisecond, so that equal values compare equal.
double RoundMs(double v);
// A date, time or both given as text in the regional short forms, for the field's kind.
bool ParseDateTimeText(const std::string& utf8, Kind kind, double& out);
// A key value as the column of its field keeps it; false when it cannot match any row.
bool KeyCell(const RoValueView& v, Kind kind, Cell& out);

// ---- the records a database hands out (host/RoDatabase.cpp) ----

// Asks the add-in for its object of a new host record or list of the class, owned by the database.
int32_t NewHandedOut(Database& database, const schema::Class& cls, bool list);
Record& NewRecordObject(Database& database, const schema::Class& cls);
// The record object of a stored row, the same object each time it is asked for; null when the
// row does not exist.
void* RecordFor(Database& database, const schema::Class& cls, int64_t id);
// A new, unsaved record of the table with its id given.
Record& CreateRecord(Database& database, const schema::Class& cls);
int32_t DbGetRecordCount(intptr_t h, intptr_t cls, intptr_t);

// ---- rows (host/RoRecord.cpp) ----

void SaveRecord(Record& r);
// Columns of a list's items that are no field (the owner's id) are written directly.
void SetItemColumn(Record& item, const std::string& column, int64_t owner);

// ---- object definitions (host/RoObjectDef.cpp) ----

void* ObjectDefFor(const schema::Class& c);

// ---- registration ----

// Every record-object function is registered through a trampoline that the profile can time.
template <auto F>
struct TimedCall;
template <typename R, typename... A, R (*F)(A...)>
struct TimedCall<F> {
    static R Call(A... a) {
        profile::HostCall timing;
        return F(a...);
    }
};

template <auto F>
void* Timed() {
    return AsFunction(&TimedCall<F>::Call);
}

// One row of a host class's methods; the class names are in the core's table.
struct Method {
    const char* name;
    void* function;
};

std::span<const Method> DatabaseMethods();
std::span<const Method> ObjectMethods();
std::span<const Method> RecordMethods();
std::span<const Method> ContainerMethods();
std::span<const Method> CursorMethods();
std::span<const Method> ObjectDefMethods();
std::span<const Method> CopierMethods();

}  // namespace host::ro
