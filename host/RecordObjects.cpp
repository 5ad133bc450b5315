#include "host/RecordObjects.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <string>
#include <vector>

#include "host/AddInSession.h"
#include "host/HostDatabase.h"
#include "host/HostFunctions.h"
#include "host/HostProfile.h"
#include "host/RecordIndex.h"
#include "platform/abi/RoObjectAbi.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Variant.h"
#include "platform/win/CodePage.h"
#include "platform/win/International.h"

namespace host {
namespace {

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

[[noreturn]] void Fail(const std::string& what) { throw Exception(UnicodeString::FromUtf8(what)); }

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

// Both live for the whole process: the session's end releases what they hold, and that may
// come after other statics are gone.
HandleTable& Objects() {
    static auto* objects = new HandleTable;
    return *objects;
}
std::map<int, int32_t>& ObjectDefs() {
    static auto* defs = new std::map<int, int32_t>;  // class -> object-definition handle
    return *defs;
}

int32_t Add(std::unique_ptr<Object> o) { return Objects().Add(std::move(o)); }

template <typename T>
T& Get(intptr_t handle, Type type, const char* what) {
    Object* o = Objects().Find(handle);
    if (!o || o->type != type) Fail(std::string("the host has no ") + what + " with handle " + std::to_string(handle));
    return static_cast<T&>(*o);
}

Record& RecordOf(intptr_t h) {
    Record& r = Get<Record>(h, Type::Record, "record object");
    if (!r.cls) Fail("the record object " + std::to_string(h) + " belongs to no table");
    return r;
}

// Record objects and lists are both "_ARoObject"s.
Object& AnyObject(intptr_t h) {
    Object* o = Objects().Find(h);
    if (!o || (o->type != Type::Record && o->type != Type::Container))
        Fail("the host has no record object with handle " + std::to_string(h));
    return *o;
}

const schema::Class& TableClass(intptr_t cls) {
    const schema::Class* c = schema::ClassOf(static_cast<int>(cls));
    if (!c || !c->name) Fail("the host database has no class " + std::to_string(cls));
    if (!c->table) Fail(std::string("the host class ") + c->name + " has no table");
    return *c;
}

const schema::Field& FieldOf(const Record& r, intptr_t field) {
    if (field < 0 || field >= r.cls->fieldCount)
        Fail("field " + std::to_string(field) + " is not a field of " + r.cls->name);
    return r.cls->fields[field];
}

int FieldIndex(const schema::Class& c, const char* name) {
    for (int i = 0; i < c.fieldCount; ++i)
        if (std::strcmp(c.fields[i].name, name) == 0) return i;
    return -1;
}

const schema::Ref* RefOf(const schema::Class& c, intptr_t no) {
    for (int i = 0; i < c.refCount; ++i)
        if (c.refs[i].no == no) return &c.refs[i];
    return nullptr;
}

// ---- the add-in's entries ----

void* AddInEntry(const char* cls, const char* method) {
    AddInSession* s = AddInSession::Current();
    void* e = s ? s->Entry(cls, method) : nullptr;
    if (!e) Fail(std::string("the add-in has no entry ") + cls + "." + method);
    return e;
}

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

void DropAddInObject(Object& o) {
    if (!o.addIn) return;
    void* addIn = o.addIn;
    o.addIn = nullptr;
    static CachedEntry defs("CRoObjectDef", "DelObject"), objects("ARoObject", "DelObject");
    reinterpret_cast<void (*)(void*)>((o.type == Type::ObjectDef ? defs : objects).Get())(addIn);
}

// ---- texts ----

using codepage::IsAscii;
std::string AnsiToUtf8(const AnsiString& s) {
    if (IsAscii(s.str())) return s.str();
    return codepage::Utf16ToUtf8(codepage::ToUtf16(s.str()));
}
AnsiString Utf8ToAnsi(const std::string& s) {
    if (IsAscii(s)) return AnsiString(s);
    return AnsiString(codepage::FromUtf16(codepage::Utf8ToUtf16(s)));
}

std::string CellText(const Cell& c) {
    switch (c.type) {
        case Cell::Null: return std::string();
        case Cell::Integer: return std::to_string(c.i);
        case Cell::Real: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.17g", c.d);
            return buf;
        }
        case Cell::Text: return c.s;
    }
    return std::string();
}

bool ParseInt(const std::string& text, int64_t& out) {
    std::string t;
    for (char ch : text)
        if (ch != ' ' && ch != '\t') t += ch;
    if (t.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (!end || *end != '\0') return false;
    out = v;
    return true;
}

int64_t CellInt(const Cell& c) {
    switch (c.type) {
        case Cell::Integer: return c.i;
        case Cell::Real: return static_cast<int64_t>(c.d);
        case Cell::Text: {
            int64_t v = 0;
            return ParseInt(c.s, v) ? v : 0;
        }
        default: return 0;
    }
}

// Dates and times are kept to the millisecond, so that equal values compare equal.
double RoundMs(double v) { return std::round(v * 86400000.0) / 86400000.0; }

// Reads up to `width` digits at pos.
bool Digits(const std::u16string& t, size_t& pos, int maxWidth, int& out) {
    int n = 0, v = 0;
    while (pos < t.size() && n < maxWidth && t[pos] >= u'0' && t[pos] <= u'9') {
        v = v * 10 + (t[pos] - u'0');
        ++pos;
        ++n;
    }
    out = v;
    return n > 0;
}

// What the texts of dates and times are read with, taken from the regional settings: the order
// of d, M and y in the short date form and the separators. Kept while the settings stay, since
// every lookup by a date text asks for it.
struct DateForm {
    uint64_t version = 0;
    std::u16string order;
    char16_t dateSeparator = 0;
    char16_t timeSeparator = 0;
};

const DateForm& CurrentDateForm() {
    static DateForm form;
    uint64_t version = RegionalSettingsVersion();
    if (form.version == version) return form;
    RegionalSettings rs = GetRegionalSettings();
    form.order.clear();
    for (char16_t ch : rs.shortDateFormat) {
        char16_t l = ch == u'M' ? u'm' : ch;
        if ((l == u'd' || l == u'm' || l == u'y') && form.order.find(l) == std::u16string::npos) form.order += l;
    }
    if (form.order.size() != 3) form.order = u"dmy";
    form.dateSeparator = rs.dateSeparator;
    form.timeSeparator = rs.timeSeparator;
    form.version = version;
    return form;
}

// A date in the regional short date form.
bool ParseDate(const std::u16string& t, size_t& pos, const DateForm& rs, double& out) {
    const std::u16string& order = rs.order;
    int d = 0, m = 0, y = 0;
    for (size_t i = 0; i < 3; ++i) {
        int v = 0;
        if (!Digits(t, pos, order[i] == u'y' ? 4 : 2, v)) return false;
        (order[i] == u'd' ? d : order[i] == u'm' ? m : y) = v;
        if (i < 2) {
            if (pos >= t.size() || (t[pos] != rs.dateSeparator && t[pos] != u'.' && t[pos] != u'/' && t[pos] != u'-'))
                return false;
            ++pos;
        }
    }
    if (y < 100) y += 2000;
    TDateTime dt;
    if (!TryEncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d), dt)) return false;
    out = dt.Val;
    return true;
}

bool ParseTime(const std::u16string& t, size_t& pos, const DateForm& rs, double& out) {
    int parts[3] = {0, 0, 0};
    int n = 0;
    while (n < 3) {
        if (!Digits(t, pos, 2, parts[n])) return false;
        ++n;
        if (pos < t.size() && (t[pos] == rs.timeSeparator || t[pos] == u':')) {
            ++pos;
            continue;
        }
        break;
    }
    if (n < 2) return false;
    TDateTime dt;
    if (!TryEncodeTime(static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]), static_cast<uint16_t>(parts[2]), 0, dt))
        return false;
    out = dt.Val;
    return true;
}

// A date, time or both given as text, for the field's kind.
bool ParseDateTimeText(const std::string& utf8, Kind kind, double& out) {
    std::u16string t = codepage::Utf8ToUtf16(utf8);
    while (!t.empty() && t.back() == u' ') t.pop_back();
    size_t pos = 0;
    while (pos < t.size() && t[pos] == u' ') ++pos;
    double date = 0, time = 0;
    const DateForm& rs = CurrentDateForm();
    if (kind == Kind::Time) {
        if (!ParseTime(t, pos, rs, time)) return false;
    } else {
        if (!ParseDate(t, pos, rs, date)) return false;
        while (pos < t.size() && t[pos] == u' ') ++pos;
        if (pos < t.size() && kind == Kind::DateTime && !ParseTime(t, pos, rs, time)) return false;
    }
    if (pos != t.size()) return false;
    out = RoundMs(date + time);
    return true;
}

// A key value as the column of its field keeps it; false when it cannot match any row.
bool KeyCell(const RoValueView& v, Kind kind, Cell& out) {
    int32_t vk = v.strategy ? v.strategy->kind : RO_VALUE_NULL;
    std::string text;
    bool isText = false;
    switch (vk) {
        case RO_VALUE_NULL: out = Cell{}; return true;
        case RO_VALUE_BOOL: out = Cell::OfInt(v.data.b ? 1 : 0); break;
        case RO_VALUE_INT: out = Cell::OfInt(v.data.i); break;
        case RO_VALUE_INT64: out = Cell::OfInt(v.data.i64); break;
        case RO_VALUE_DOUBLE:
        case RO_VALUE_DATETIME: out = Cell::OfReal(v.data.d); break;
        case RO_VALUE_ASTRING: {
            std::string_view bytes;
            if (v.data.s.text && v.data.s.length > 0)
                bytes = std::string_view(static_cast<const char*>(v.data.s.text), static_cast<size_t>(v.data.s.length));
            // Plain ASCII needs no conversion, nor a copy on the way.
            text = IsAscii(bytes) ? std::string(bytes) : AnsiToUtf8(AnsiString(bytes));
            isText = true;
            break;
        }
        case RO_VALUE_WSTRING:
            text = v.data.s.text ? codepage::Utf16ToUtf8(std::u16string_view(
                                       static_cast<const char16_t*>(v.data.s.text), static_cast<size_t>(v.data.s.length)))
                                 : "";
            isText = true;
            break;
        default: Fail("a key value of kind " + std::to_string(vk) + " cannot be compared with a field");
    }
    switch (kind) {
        case Kind::Text:
        case Kind::Memo:
        case Kind::WText:
            if (!isText) out = Cell::OfText(CellText(out));
            else out = Cell::OfText(text);
            return true;
        case Kind::Int:
        case Kind::Id:
        case Kind::Flag: {
            if (!isText) {
                out = Cell::OfInt(CellInt(out));
                return true;
            }
            int64_t n = 0;
            if (!ParseInt(text, n)) return false;
            out = Cell::OfInt(n);
            return true;
        }
        case Kind::Date:
        case Kind::Time:
        case Kind::DateTime: {
            if (!isText) {
                out = Cell::OfReal(RoundMs(out.type == Cell::Integer ? static_cast<double>(out.i) : out.d));
                return true;
            }
            double d = 0;
            if (!ParseDateTimeText(text, kind, d)) return false;
            out = Cell::OfReal(d);
            return true;
        }
    }
    return false;
}

// ---- records ----

Database& DatabaseOf(int32_t h) { return Get<Database>(h, Type::Database, "database"); }

// Asks the add-in for its object of a new host record or list of the class, owned by the database.
int32_t NewHandedOut(Database& database, const schema::Class& cls, bool list) {
    int32_t handle = 0;
    if (database.addIn) {
        static CachedEntry entry("CRoDatabase", "NewRoObject");
        auto newRo = reinterpret_cast<int32_t (*)(void*, intptr_t)>(entry.Get());
        handle = newRo(database.addIn, cls.no);
    }
    if (handle != 0) {
        Object* made = Objects().Find(handle);
        Type want = list ? Type::Container : Type::Record;
        if (!made || made->type != want)
            Fail(std::string("the add-in's object of class ") + cls.name + " is not a " + (list ? "list" : "record"));
    } else {
        std::unique_ptr<Object> o;
        if (list) o = std::make_unique<Container>();
        else o = std::make_unique<Record>();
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
        std::erase_if(database.owned, [](int32_t o) { return Objects().Find(o) == nullptr; });
        database.ownedAlive = database.owned.size();
    }
    database.owned.push_back(handle);
    ++database.ownedAlive;
    return handle;
}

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
    if (int32_t known = database.records.Find(cls.no, id)) return Objects().At(known).addIn;
    auto row = db::ReadRow(cls, id);
    if (!row) return nullptr;
    Record& r = NewRecordObject(database, cls);
    r.id = id;
    r.stored = true;
    r.values = std::move(*row);
    r.written = r.values;
    database.records.Put(cls.no, id, r.handle);
    return r.addIn;
}

// The statement texts of a table, made once per class number.
const db::SqlText& SaveSql(const schema::Class& c, bool stored) {
    static std::vector<db::SqlText> texts(2 * schema::kClassCount);
    db::SqlText& text = texts[static_cast<size_t>(2 * c.no + (stored ? 1 : 0))];
    if (!text.empty()) return text;
    std::string sql;
    if (!stored) {
        sql = "INSERT INTO " + db::Quote(c.table) + " (";
        std::string marks;
        for (int i = 0; i < c.fieldCount; ++i) {
            sql += (i ? ", " : "") + db::Quote(c.fields[i].name);
            marks += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + marks + ")";
    } else {
        sql = "UPDATE " + db::Quote(c.table) + " SET ";
        for (int i = 0; i < c.fieldCount; ++i) sql += (i ? ", " : "") + db::Quote(c.fields[i].name) + " = ?";
        sql += " WHERE " + db::Quote(c.key) + " = ?";
    }
    text = db::SqlText(std::move(sql));
    return text;
}

bool SameCell(const Cell& a, const Cell& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case Cell::Null: return true;
        case Cell::Integer: return a.i == b.i;
        case Cell::Real: return a.d == b.d;
        case Cell::Text: return a.s == b.s;
    }
    return false;
}

// An update of only the fields changed since the object last read or updated its row (an
// update of every column rewrites every index of the table). It holds only while the other
// columns still hold what the object knows of them; false when it did not apply, and then the
// caller writes the whole row.
bool UpdateChanged(Record& r) {
    const schema::Class& c = *r.cls;
    if (r.written.size() != r.values.size()) return false;
    std::string shape(static_cast<size_t>(c.fieldCount) + 2, '0');
    shape[0] = static_cast<char>(c.no & 0xFF);
    shape[1] = static_cast<char>(c.no >> 8);
    int changed = 0;
    for (int i = 0; i < c.fieldCount; ++i)
        if (!SameCell(r.values[static_cast<size_t>(i)], r.written[static_cast<size_t>(i)])) {
            shape[static_cast<size_t>(i) + 2] = '1';
            ++changed;
        }
    if (changed == 0) return false;
    static std::unordered_map<std::string, db::SqlText> texts;
    auto text = texts.find(shape);
    if (text == texts.end()) {
        std::string set, guard;
        for (int i = 0; i < c.fieldCount; ++i) {
            std::string column = db::Quote(c.fields[i].name);
            if (shape[static_cast<size_t>(i) + 2] == '1') set += (set.empty() ? "" : ", ") + column + " = ?";
            else if (std::strcmp(c.fields[i].name, c.key) != 0) guard += " AND " + column + " IS ?";
        }
        text = texts.emplace(shape, db::SqlText("UPDATE " + db::Quote(c.table) + " SET " + set + " WHERE " +
                                                db::Quote(c.key) + " = ?" + guard)).first;
    }
    db::Statement s(text->second);
    int n = 0;
    for (int i = 0; i < c.fieldCount; ++i)
        if (shape[static_cast<size_t>(i) + 2] == '1') s.BindKept(++n, r.values[static_cast<size_t>(i)]);
    s.BindInt(++n, r.id);
    for (int i = 0; i < c.fieldCount; ++i)
        if (shape[static_cast<size_t>(i) + 2] == '0' && std::strcmp(c.fields[i].name, c.key) != 0)
            s.BindKept(++n, r.written[static_cast<size_t>(i)]);
    s.Step();
    return db::Changes() == 1;
}

void SaveRecord(Record& r) {
    const schema::Class& c = *r.cls;
    if (r.stored && UpdateChanged(r)) {
        r.written = r.values;
        return;
    }
    db::Statement s(SaveSql(c, r.stored));
    // The record's cells stay untouched until the statement is done.
    for (int i = 0; i < c.fieldCount; ++i) s.BindKept(i + 1, r.values[static_cast<size_t>(i)]);
    if (r.stored) s.BindInt(c.fieldCount + 1, r.id);
    s.Step();
    // A row just inserted is rarely saved again: its copy is made at its first update.
    if (r.stored) r.written = r.values;
    else r.written.clear();
    r.stored = true;
}

// Columns of a list's items that are no field (the owner's id) are written directly.
void SetItemColumn(Record& item, const std::string& column, int64_t owner) {
    int fi = FieldIndex(*item.cls, column.c_str());
    if (fi >= 0) {
        item.values[static_cast<size_t>(fi)] = Cell::OfInt(owner);
        if (item.stored) SaveRecord(item);
        return;
    }
    if (!item.stored) SaveRecord(item);
    db::Statement s("UPDATE " + db::Quote(item.cls->table) + " SET " + db::Quote(column) + " = ? WHERE " +
                    db::Quote(item.cls->key) + " = ?");
    s.BindInt(1, owner).BindInt(2, item.id);
    s.Step();
}

// ---- "_CRoDatabase" ----

int32_t DbNewLink(intptr_t, void* addIn) {
    auto d = std::make_unique<Database>();
    d->addIn = addIn;
    return Add(std::move(d));
}

void ForgetRecordObject(int32_t h);

void DbDelLink(intptr_t h) {
    Database& d = DatabaseOf(static_cast<int32_t>(h));
    std::vector<int32_t> owned = d.owned;
    for (int32_t o : owned) {
        Object* object = Objects().Find(o);
        if (!object) continue;
        DropAddInObject(*object);
        ForgetRecordObject(o);
    }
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
    db::RollbackTransaction();
    // Records written in the transaction are gone; those that remain are read afresh.
    for (const RecordIndex::Entry& e : d.records.Entries()) {
        Record& r = static_cast<Record&>(Objects().At(e.handle));
        auto row = db::ReadRow(*r.cls, r.id);
        if (row) {
            r.values = std::move(*row);
            r.written = r.values;
        } else {
            r.stored = false;
            d.records.Erase(e.cls, e.id);
        }
    }
    for (int32_t o : d.owned) {
        Object* object = Objects().Find(o);
        if (!object || object->type != Type::Record) continue;
        auto& r = static_cast<Record&>(*object);
        if (r.stored && !db::ReadRow(*r.cls, r.id)) r.stored = false;
    }
}

void DbClearCaches(intptr_t h) {
    DatabaseOf(static_cast<int32_t>(h));
    db::RecordedCalls().push_back("ClearCaches");
}

// Tries before a number search gives up.
constexpr int kMaxNumberTries = 10000;

void DbGenFacilityNo(UnicodeString* out, intptr_t h, int64_t customerId) {
    DatabaseOf(static_cast<int32_t>(h));
    const schema::Class& facility = TableClass(244);
    int64_t n = db::LastNumber("FACILITY", customerId, -1);
    for (int tries = 0;; ++tries) {
        if (tries >= kMaxNumberTries) Fail("no free facility number found for customer " + std::to_string(customerId));
        ++n;
        db::Statement s("SELECT 1 FROM " + db::Quote(facility.table) + " WHERE \"K_CUSTOMER_ID\" = ? AND \"F_NO\" = ?");
        s.BindInt(1, customerId).BindText(2, std::to_string(n));
        if (!s.Step()) break;
    }
    db::SetLastNumber("FACILITY", customerId, -1, n);
    *out = UnicodeString::FromUtf8(std::to_string(n));
}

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
    Database& d = DatabaseOf(static_cast<int32_t>(h));
    const schema::Class& c = TableClass(cls);
    Record& r = NewRecordObject(d, c);
    r.id = db::NextId(c);
    r.values.assign(static_cast<size_t>(c.fieldCount), Cell{});
    r.values[static_cast<size_t>(FieldIndex(c, c.key))] = Cell::OfInt(r.id);
    d.records.Put(c.no, r.id, r.handle);
    return r.addIn;
}

void* DbGetRecord(intptr_t h, intptr_t cls, intptr_t count, const void* first) {
    Database& d = DatabaseOf(static_cast<int32_t>(h));
    const schema::Class& c = TableClass(cls);
    if (count != 1 || !first) return nullptr;
    Cell key;
    if (!KeyCell(*static_cast<const RoValueView*>(first), Kind::Id, key) || key.IsNull()) return nullptr;
    return RecordFor(d, c, key.i);
}

}  // namespace

std::string LoadRecordSql(const schema::Class& c, const std::vector<int>& fieldNos, const std::vector<bool>& nulls) {
    std::string sql = "SELECT " + db::Quote(c.key) + " FROM " + db::Quote(c.table) + " WHERE ";
    for (size_t i = 0; i < fieldNos.size(); ++i)
        sql += (i ? " AND " : "") + db::Quote(c.fields[fieldNos[i]].name) + (i < nulls.size() && nulls[i] ? " IS NULL" : " = ?");
    return sql + " ORDER BY " + db::Quote(c.key) + " LIMIT 1";
}

namespace {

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
        if (!cell.IsNull()) cells[bound++] = std::move(cell);
    }
    // The text of a lookup, made once for each shape.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static std::unordered_map<std::string, db::SqlText, Hash, std::equal_to<>> texts;
    std::string_view key(shape, length);
    auto text = texts.find(key);
    if (text == texts.end()) {
        std::vector<int> nos;
        std::vector<bool> nulls;
        for (intptr_t i = 0; i < count; ++i) {
            nos.push_back(fieldNos[i]);
            nulls.push_back(shape[2 + 3 * i + 2] == 'n');
        }
        text = texts.emplace(std::string(key), db::SqlText(LoadRecordSql(c, nos, nulls))).first;
    }
    db::Statement s(text->second);
    for (size_t i = 0; i < bound; ++i) s.BindKept(static_cast<int>(i + 1), cells[i]);
    if (!s.Step()) return nullptr;
    int64_t id = s.ColumnInt(0);
    return RecordFor(d, c, id);
}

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

int32_t DbGetRecordCount(intptr_t h, intptr_t cls, intptr_t) {
    DatabaseOf(static_cast<int32_t>(h));
    const schema::Class* c = schema::ClassOf(static_cast<int>(cls));
    if (!c || !c->table) return 0;
    db::Statement s("SELECT COUNT(*) FROM " + db::Quote(c->table));
    return s.Step() ? static_cast<int32_t>(s.ColumnInt(0)) : 0;
}

template <const char* Name>
void DbRecordCall(intptr_t h, intptr_t cls) {
    DatabaseOf(static_cast<int32_t>(h));
    db::RecordedCalls().push_back(std::string(Name) + " " + std::to_string(cls));
}
constexpr char kInvalidateDS[] = "InvalidateDS";
constexpr char kInvalidateLookupDS[] = "InvalidateLookupDS";
constexpr char kRefresh[] = "Refresh";

int32_t DbHasPrivilege(intptr_t h, intptr_t cls, intptr_t kind) {
    DatabaseOf(static_cast<int32_t>(h));
    return db::HasPrivilege(static_cast<int>(cls), static_cast<int>(kind)) ? 1 : 0;
}

// ---- "_ARoObject" ----

void ForgetRecordObject(int32_t h) {
    Object* o = Objects().Find(h);
    if (!o) return;
    int32_t database = 0;
    if (o->type == Type::Record) {
        auto& r = static_cast<Record&>(*o);
        database = r.database;
        for (auto& [ref, list] : r.lists) {
            if (Object* l = Objects().Find(list)) {
                DropAddInObject(*l);
                ForgetRecordObject(list);
            }
        }
        Object* d = Objects().Find(database);
        if (r.cls && d && d->type == Type::Database) {
            RecordIndex& records = static_cast<Database&>(*d).records;
            if (records.Find(r.cls->no, r.id) == h) records.Erase(r.cls->no, r.id);
        }
    } else if (o->type == Type::Container) {
        database = static_cast<Container&>(*o).database;
    }
    Object* d = Objects().Find(database);
    if (d && d->type == Type::Database) --static_cast<Database&>(*d).ownedAlive;
    Objects().Erase(h);
}

void RoDelLink(intptr_t h) {
    AnyObject(h);
    ForgetRecordObject(static_cast<int32_t>(h));
}

void RoSave(intptr_t h, intptr_t) { SaveRecord(RecordOf(h)); }

void* ObjectDefFor(const schema::Class& c);

void* RoGetObjectDef(intptr_t h) {
    Object& o = AnyObject(h);
    const schema::Class* c = o.type == Type::Record ? static_cast<Record&>(o).cls : static_cast<Container&>(o).cls;
    if (!c) Fail("the record object " + std::to_string(h) + " belongs to no table");
    return ObjectDefFor(*c);
}

const Cell& CellOf(intptr_t h, intptr_t field) {
    Record& r = RecordOf(h);
    FieldOf(r, field);
    return r.values[static_cast<size_t>(field)];
}

void SetCell(intptr_t h, intptr_t field, Cell value) {
    Record& r = RecordOf(h);
    FieldOf(r, field);
    r.values[static_cast<size_t>(field)] = std::move(value);
}

// The value in the kind of its field: texts as the platform's Unicode text, NULL as empty.
void RoGetVariant(Variant* out, intptr_t h, intptr_t field) {
    Record& r = RecordOf(h);
    const schema::Field& f = FieldOf(r, field);
    const Cell& c = r.values[static_cast<size_t>(field)];
    if (c.IsNull()) {
        *out = Variant::OfType(System::varNull);
        return;
    }
    switch (f.kind) {
        case Kind::Text:
        case Kind::Memo:
        case Kind::WText: *out = Variant(UnicodeString::FromUtf8(CellText(c))); break;
        case Kind::Int: *out = Variant(static_cast<int>(CellInt(c))); break;
        case Kind::Id: *out = Variant(CellInt(c)); break;
        case Kind::Flag: *out = Variant(CellInt(c) != 0); break;
        case Kind::Date:
        case Kind::Time:
        case Kind::DateTime: *out = Variant(TDateTime(c.type == Cell::Real ? c.d : static_cast<double>(CellInt(c)))); break;
    }
}

void RoGetAString(AnsiString* out, intptr_t h, intptr_t field) { *out = Utf8ToAnsi(CellText(CellOf(h, field))); }
void RoGetString(UnicodeString* out, intptr_t h, intptr_t field) {
    *out = UnicodeString::FromUtf8(CellText(CellOf(h, field)));
}
int32_t RoGetBoolean(intptr_t h, intptr_t field) { return CellInt(CellOf(h, field)) != 0 ? 1 : 0; }
int32_t RoGetInteger(intptr_t h, intptr_t field) { return static_cast<int32_t>(CellInt(CellOf(h, field))); }
int64_t RoGetInt64(intptr_t h, intptr_t field) { return CellInt(CellOf(h, field)); }

double RoGetDateTime(intptr_t h, intptr_t field, intptr_t kind) {
    const Cell& c = CellOf(h, field);
    double v = c.type == Cell::Real ? c.d : c.type == Cell::Integer ? static_cast<double>(c.i) : 0.0;
    if (c.type == Cell::Text) ParseDateTimeText(c.s, Kind::DateTime, v);
    if (kind == 0) return std::trunc(v);
    if (kind == 1) return RoundMs(v - std::trunc(v));
    return v;
}

void RoSetAString(intptr_t h, intptr_t field, const AnsiString* text) {
    SetCell(h, field, Cell::OfText(text ? AnsiToUtf8(*text) : std::string()));
}
void RoSetBoolean(intptr_t h, intptr_t field, intptr_t v) { SetCell(h, field, Cell::OfInt((v & 0xFF) ? 1 : 0)); }
void RoSetInteger(intptr_t h, intptr_t field, intptr_t v) { SetCell(h, field, Cell::OfInt(static_cast<int32_t>(v))); }
void RoSetInt64(intptr_t h, intptr_t field, int64_t v) { SetCell(h, field, Cell::OfInt(v)); }
void RoSetDateTime(intptr_t h, intptr_t field, double v) { SetCell(h, field, Cell::OfReal(RoundMs(v))); }
int32_t RoIsNull(intptr_t h, intptr_t field) { return CellOf(h, field).IsNull() ? 1 : 0; }
void RoClear(intptr_t h, intptr_t field) { SetCell(h, field, Cell{}); }

// ---- "_CRoRecord" and "_CRoContainer" ----

int32_t RecordNewLink(intptr_t, void* addIn) {
    auto r = std::make_unique<Record>();
    r->addIn = addIn;
    return Add(std::move(r));
}

int32_t ContainerNewLink(intptr_t, void* addIn) {
    auto c = std::make_unique<Container>();
    c->addIn = addIn;
    return Add(std::move(c));
}

void* RecGetObject(intptr_t h, intptr_t refNo) {
    Record& r = RecordOf(h);
    const schema::Ref* ref = RefOf(*r.cls, refNo);
    if (!ref) Fail(std::string(r.cls->name) + " has no reference " + std::to_string(refNo));
    Database& d = DatabaseOf(r.database);
    if (ref->list) {
        auto existing = r.lists.find(ref->no);
        if (existing != r.lists.end()) return Objects().At(existing->second).addIn;
        const schema::Class& listClass = *schema::ClassOf(ref->target);
        int32_t lh = NewHandedOut(d, listClass, true);
        auto& c = static_cast<Container&>(Objects().At(lh));
        c.database = d.handle;
        c.cls = &listClass;
        c.itemClass = schema::ClassOf(ref->itemClass);
        c.itemColumn = ref->itemColumn;
        c.owner = r.id;
        r.lists[ref->no] = lh;
        return c.addIn;
    }
    const Cell& id = r.values[static_cast<size_t>(FieldIndex(*r.cls, ref->column))];
    if (id.IsNull()) return nullptr;
    int target = ref->target;
    if (ref->classColumn) target = static_cast<int>(CellInt(r.values[static_cast<size_t>(FieldIndex(*r.cls, ref->classColumn))]));
    const schema::Class* tc = schema::ClassOf(target);
    if (!tc || !tc->table) return nullptr;
    return RecordFor(d, *tc, CellInt(id));
}

void RecSetObject(intptr_t h, intptr_t refNo, intptr_t other) {
    Record& r = RecordOf(h);
    const schema::Ref* ref = RefOf(*r.cls, refNo);
    if (!ref || ref->list) Fail(std::string(r.cls->name) + " has no reference " + std::to_string(refNo) + " to set");
    size_t col = static_cast<size_t>(FieldIndex(*r.cls, ref->column));
    if (other == 0) {
        r.values[col] = Cell{};
        if (ref->classColumn) r.values[static_cast<size_t>(FieldIndex(*r.cls, ref->classColumn))] = Cell{};
        return;
    }
    Record& o = RecordOf(other);
    if (ref->target >= 0 && o.cls->no != ref->target)
        Fail(std::string("reference ") + ref->role + " of " + r.cls->name + " takes a record of " +
             schema::ClassOf(ref->target)->name + ", not of " + o.cls->name);
    r.values[col] = Cell::OfInt(o.id);
    if (ref->classColumn) r.values[static_cast<size_t>(FieldIndex(*r.cls, ref->classColumn))] = Cell::OfInt(o.cls->no);
}

Container& ContainerOf(intptr_t h) {
    Container& c = Get<Container>(h, Type::Container, "list");
    if (!c.itemClass) Fail("the list " + std::to_string(h) + " belongs to no record");
    return c;
}

std::string ItemWhere(const Container& c) {
    return " FROM " + db::Quote(c.itemClass->table) + " WHERE " + db::Quote(c.itemColumn) + " = ?";
}

int32_t ContGetCount(intptr_t h) {
    Container& c = ContainerOf(h);
    db::Statement s("SELECT COUNT(*)" + ItemWhere(c));
    s.BindInt(1, c.owner);
    return s.Step() ? static_cast<int32_t>(s.ColumnInt(0)) : 0;
}

void* ContGetItem(intptr_t h, intptr_t index) {
    Container& c = ContainerOf(h);
    if (index < 0) return nullptr;
    db::Statement s("SELECT " + db::Quote(c.itemClass->key) + ItemWhere(c) + " ORDER BY " + db::Quote(c.itemClass->key) +
                    " LIMIT 1 OFFSET ?");
    s.BindInt(1, c.owner).BindInt(2, index);
    if (!s.Step()) return nullptr;
    int64_t id = s.ColumnInt(0);
    return RecordFor(DatabaseOf(c.database), *c.itemClass, id);
}

void ContAddItem(intptr_t h, intptr_t item) {
    Container& c = ContainerOf(h);
    if (item == 0) return;
    Record& r = RecordOf(item);
    if (r.cls != c.itemClass) Fail(std::string("a list of ") + c.itemClass->name + " takes no record of " + r.cls->name);
    SetItemColumn(r, c.itemColumn, c.owner);
}

// ---- "_CRoObjectDef" ----

int32_t DataType(Kind k) { return static_cast<int32_t>(k) + 1; }

void* ObjectDefFor(const schema::Class& c) {
    auto it = ObjectDefs().find(c.no);
    if (it != ObjectDefs().end()) return Objects().At(it->second).addIn;
    auto d = std::make_unique<ObjectDef>();
    d->cls = &c;
    d->name = codepage::Utf8ToUtf16(c.name);
    for (int i = 0; i < c.fieldCount; ++i) d->fieldNames.push_back(codepage::Utf8ToUtf16(c.fields[i].name));
    int32_t h = Add(std::move(d));
    ObjectDefs()[c.no] = h;
    auto make = reinterpret_cast<void* (*)(intptr_t)>(AddInEntry("CRoObjectDef", "NewObject"));
    void* addIn = make(h);
    if (!addIn) {
        ObjectDefs().erase(c.no);
        Objects().Erase(h);
        Fail(std::string("the add-in made no definition of ") + c.name);
    }
    Objects().At(h).addIn = addIn;
    return addIn;
}

int32_t DefNewLink(intptr_t, void* addIn) {
    auto d = std::make_unique<ObjectDef>();
    d->addIn = addIn;
    return Add(std::move(d));
}

void DefDelLink(intptr_t h) {
    Get<ObjectDef>(h, Type::ObjectDef, "object definition");
    for (auto it = ObjectDefs().begin(); it != ObjectDefs().end(); ++it)
        if (it->second == h) {
            ObjectDefs().erase(it);
            break;
        }
    Objects().Erase(static_cast<int32_t>(h));
}

void DefInit(intptr_t h, RoObjectDefInit* init) {
    ObjectDef& d = Get<ObjectDef>(h, Type::ObjectDef, "object definition");
    if (!init) Fail("no definition record to fill");
    if (!d.cls) return;  // a definition of no table: nothing to tell
    const schema::Class& c = *d.cls;
    init->kind = c.kind == schema::ClassKind::List ? 3 : 1;
    init->name = d.name.c_str();
    init->fieldCount = c.fieldCount;
    init->primaryKeyCount = 0;
    if (c.key) {
        init->primaryKeyCount = 1;
        init->primaryKey[0] = FieldIndex(c, c.key);
    }
    init->referenceCount = std::min(c.refCount, static_cast<int>(RO_MAX_REFERENCES));
    for (int i = 0; i < init->referenceCount; ++i) {
        init->firstReferenceNo[i] = c.refs[i].no;
        init->secondReferenceNo[i] = c.refs[i].target;
    }
}

size_t gFieldNoLookups = 0;

int32_t DefGetFieldNo(intptr_t h, const UnicodeString* name) {
    ++gFieldNoLookups;
    ObjectDef& d = Get<ObjectDef>(h, Type::ObjectDef, "object definition");
    if (!d.cls || !name) return -1;
    return FieldIndex(*d.cls, name->ToUtf8().c_str());
}

void DefGetFieldDef(intptr_t h, intptr_t index, RoFieldDef* entry) {
    ObjectDef& d = Get<ObjectDef>(h, Type::ObjectDef, "object definition");
    if (!d.cls || !entry || index < 0 || index >= d.cls->fieldCount)
        Fail("no field " + std::to_string(index) + " to define");
    entry->name = d.fieldNames[static_cast<size_t>(index)].c_str();
    entry->dataType = DataType(d.cls->fields[index].kind);
}

// ---- "_CRoCursor" ----

int32_t CurNewLink(intptr_t, void* addIn) {
    auto c = std::make_unique<Cursor>();
    c->addIn = addIn;
    return Add(std::move(c));
}

void CurDelLink(intptr_t h) {
    Get<Cursor>(h, Type::Cursor, "cursor");
    Objects().Erase(static_cast<int32_t>(h));
}

Cursor& CursorOf(intptr_t h) { return Get<Cursor>(h, Type::Cursor, "cursor"); }

void CurInit(intptr_t h, intptr_t database, intptr_t cls) {
    Cursor& c = CursorOf(h);
    DatabaseOf(static_cast<int32_t>(database));
    c.database = static_cast<int32_t>(database);
    c.cls = &TableClass(cls);
}

void CurOpen1(intptr_t h, intptr_t, intptr_t) {
    Cursor& c = CursorOf(h);
    if (!c.cls) Fail("the cursor was opened before it was given a table");
    c.ids.clear();
    db::Statement s("SELECT " + db::Quote(c.cls->key) + " FROM " + db::Quote(c.cls->table) + " ORDER BY " +
                    db::Quote(c.cls->key));
    while (s.Step()) c.ids.push_back(s.ColumnInt(0));
    c.pos = 0;
    c.open = true;
}

void CurClose(intptr_t h) {
    Cursor& c = CursorOf(h);
    c.open = false;
    c.ids.clear();
    c.pos = 0;
}

void CurNext(intptr_t h) {
    Cursor& c = CursorOf(h);
    if (c.pos < c.ids.size()) ++c.pos;
}

int32_t CurCountRecords(intptr_t h) {
    Cursor& c = CursorOf(h);
    if (c.open) return static_cast<int32_t>(c.ids.size());
    return c.cls ? DbGetRecordCount(c.database, c.cls->no, 1) : 0;
}

void* CurGetDatabase(intptr_t h) {
    Cursor& c = CursorOf(h);
    return c.database ? DatabaseOf(c.database).addIn : nullptr;
}

int32_t CurIsEof(intptr_t h) {
    Cursor& c = CursorOf(h);
    return !c.open || c.pos >= c.ids.size() ? 1 : 0;
}

void* CurGetCurRecord(intptr_t h) {
    Cursor& c = CursorOf(h);
    if (!c.open || c.pos >= c.ids.size()) return nullptr;
    return RecordFor(DatabaseOf(c.database), *c.cls, c.ids[c.pos]);
}

// ---- "_CRoDbToDbDataCopier": the host's own steps of a record copy ----

int32_t CopNewLink(intptr_t, void* addIn) {
    auto c = std::make_unique<Copier>();
    c->addIn = addIn;
    return Add(std::move(c));
}

void CopDelLink(intptr_t h) {
    Get<Copier>(h, Type::Copier, "record copier");
    Objects().Erase(static_cast<int32_t>(h));
}

void CopyRefColumns(Record& from, Record& to, const schema::Ref& ref) {
    if (ref.list) return;
    size_t col = static_cast<size_t>(FieldIndex(*to.cls, ref.column));
    to.values[col] = from.values[col];
    if (ref.classColumn) {
        size_t cc = static_cast<size_t>(FieldIndex(*to.cls, ref.classColumn));
        to.values[cc] = from.values[cc];
    }
}

void SameTable(const Record& a, const Record& b) {
    if (a.cls != b.cls) Fail(std::string("a record of ") + a.cls->name + " cannot be copied into one of " + b.cls->name);
}

int32_t CopDoCopyFields(intptr_t h, intptr_t source, intptr_t target) {
    Get<Copier>(h, Type::Copier, "record copier");
    Record& s = RecordOf(source);
    Record& t = RecordOf(target);
    SameTable(s, t);
    std::set<std::string> refColumns;
    for (int i = 0; i < s.cls->refCount; ++i)
        if (!s.cls->refs[i].list) refColumns.insert(s.cls->refs[i].column);
    for (int i = 0; i < s.cls->fieldCount; ++i) {
        const char* name = s.cls->fields[i].name;
        if (std::strcmp(name, s.cls->key) == 0 || refColumns.count(name)) continue;
        t.values[static_cast<size_t>(i)] = s.values[static_cast<size_t>(i)];
    }
    return 1;
}

int32_t CopDoCopyReference(intptr_t h, intptr_t source, intptr_t target, intptr_t refNo) {
    Get<Copier>(h, Type::Copier, "record copier");
    Record& s = RecordOf(source);
    Record& t = RecordOf(target);
    SameTable(s, t);
    const schema::Ref* ref = RefOf(*s.cls, refNo);
    if (!ref) Fail(std::string(s.cls->name) + " has no reference " + std::to_string(refNo));
    CopyRefColumns(s, t, *ref);
    return 1;
}

int32_t CopDoCopyReferences(intptr_t h, intptr_t source, intptr_t target) {
    Get<Copier>(h, Type::Copier, "record copier");
    Record& s = RecordOf(source);
    Record& t = RecordOf(target);
    SameTable(s, t);
    for (int i = 0; i < s.cls->refCount; ++i) CopyRefColumns(s, t, s.cls->refs[i]);
    return 1;
}

// A new record of the source's table in the source's database, with its fields and references,
// stored; answers 1 when it was made.
int32_t CopDoCopyRecord(intptr_t h, intptr_t source, intptr_t) {
    Get<Copier>(h, Type::Copier, "record copier");
    Record& s = RecordOf(source);
    auto* made = static_cast<void*>(DbCreateRecord(s.database, s.cls->no));
    Database& d = DatabaseOf(s.database);
    int32_t th = 0;
    for (int32_t o : d.owned)
        if (Object* object = Objects().Find(o); object && object->addIn == made) th = o;
    CopDoCopyFields(h, source, th);
    CopDoCopyReferences(h, source, th);
    SaveRecord(RecordOf(th));
    return 1;
}

int32_t CopDoAfterCopyRecord(intptr_t h, intptr_t, intptr_t) {
    Get<Copier>(h, Type::Copier, "record copier");
    return 1;
}

int32_t CopBeforeCommit(intptr_t h) {
    Get<Copier>(h, Type::Copier, "record copier");
    return 1;
}

// Every record-object function is registered through a trampoline that the profile can time.
template <auto F>
struct Timed;
template <typename R, typename... A, R (*F)(A...)>
struct Timed<F> {
    static R Call(A... a) {
        profile::HostCall timing;
        return F(a...);
    }
};

template <auto F>
void Reg(const char* cls, const char* method) {
    RegisterFunction(cls, method, AsFunction(&Timed<F>::Call));
}

}  // namespace

void RegisterRecordObjectMethods() {
    const char* D = "_CRoDatabase";
    Reg<&DbNewLink>(D, "NewLink");
    Reg<&DbDelLink>(D, "DelLink");
    Reg<&DbStartTransaction>(D, "StartTransaction");
    Reg<&DbCommit>(D, "Commit");
    Reg<&DbRollback>(D, "Rollback");
    Reg<&DbClearCaches>(D, "ClearCaches");
    Reg<&DbGenFacilityNo>(D, "GenFacilityNo");
    Reg<&DbGenFacilityPartNo>(D, "GenFacilityPartNo");
    Reg<&DbCreateRecord>(D, "CreateRecord");
    Reg<&DbGetRecord>(D, "GetRecord");
    Reg<&DbLoadRecord>(D, "LoadRecord");
    Reg<&DbExecSQL>(D, "ExecSQL");
    Reg<&DbGetRecordCount>(D, "GetRecordCount");
    Reg<&DbRecordCall<kInvalidateDS>>(D, "InvalidateDS");
    Reg<&DbRecordCall<kInvalidateLookupDS>>(D, "InvalidateLookupDS");
    Reg<&DbRecordCall<kRefresh>>(D, "Refresh");
    Reg<&DbHasPrivilege>(D, "HasPrivilege");

    const char* O = "_ARoObject";
    Reg<&RoDelLink>(O, "DelLink");
    Reg<&RoSave>(O, "Save");
    Reg<&RoGetObjectDef>(O, "GetObjectDef");
    Reg<&RoGetVariant>(O, "GetVariant");
    Reg<&RoGetAString>(O, "GetAMemo");
    Reg<&RoGetString>(O, "GetString");
    Reg<&RoGetAString>(O, "GetAString");
    Reg<&RoGetBoolean>(O, "GetBoolean");
    Reg<&RoGetInteger>(O, "GetInteger");
    Reg<&RoGetInt64>(O, "GetInt64");
    Reg<&RoGetDateTime>(O, "GetDateTime");
    Reg<&RoSetAString>(O, "SetAMemo");
    Reg<&RoSetAString>(O, "SetAString");
    Reg<&RoSetBoolean>(O, "SetBoolean");
    Reg<&RoSetInteger>(O, "SetInteger");
    Reg<&RoSetInt64>(O, "SetInt64");
    Reg<&RoSetDateTime>(O, "SetDateTime");
    Reg<&RoIsNull>(O, "IsNull");
    Reg<&RoClear>(O, "Clear");

    Reg<&RecordNewLink>("_CRoRecord", "NewLink");
    Reg<&RecGetObject>("_CRoRecord", "_GetObject");
    Reg<&RecSetObject>("_CRoRecord", "_SetObject");

    Reg<&ContainerNewLink>("_CRoContainer", "NewLink");
    Reg<&ContGetCount>("_CRoContainer", "GetCount");
    Reg<&ContGetItem>("_CRoContainer", "GetItem");
    Reg<&ContAddItem>("_CRoContainer", "AddItem");

    const char* C = "_CRoCursor";
    Reg<&CurNewLink>(C, "NewLink");
    Reg<&CurDelLink>(C, "DelLink");
    Reg<&CurInit>(C, "Init");
    Reg<&CurOpen1>(C, "Open1");
    Reg<&CurClose>(C, "Close");
    Reg<&CurNext>(C, "Next");
    Reg<&CurCountRecords>(C, "CountRecords");
    Reg<&CurGetDatabase>(C, "getDatabase");
    Reg<&CurIsEof>(C, "isEof");
    Reg<&CurGetCurRecord>(C, "getCurRecord");

    const char* F = "_CRoObjectDef";
    Reg<&DefNewLink>(F, "NewLink");
    Reg<&DefDelLink>(F, "DelLink");
    Reg<&DefInit>(F, "Init");
    Reg<&DefGetFieldNo>(F, "GetFieldNo");
    Reg<&DefGetFieldDef>(F, "GetFieldDef");

    const char* P = "_CRoDbToDbDataCopier";
    Reg<&CopNewLink>(P, "NewLink");
    Reg<&CopDelLink>(P, "DelLink");
    Reg<&CopDoCopyRecord>(P, "DoCopyRecord");
    Reg<&CopDoAfterCopyRecord>(P, "DoAfterCopyRecord");
    Reg<&CopDoCopyFields>(P, "DoCopyFields");
    Reg<&CopDoCopyReferences>(P, "DoCopyReferences");
    Reg<&CopDoCopyReference>(P, "DoCopyReference");
    Reg<&CopBeforeCommit>(P, "BeforeCommit");
}

void ReleaseRecordObjects() {
    // Databases first: they release their records and lists.
    for (int32_t h : Objects().HandlesOf(Type::Database)) {
        Object* object = Objects().Find(h);
        if (!object) continue;
        auto& d = static_cast<Database&>(*object);
        std::vector<int32_t> owned = d.owned;
        for (int32_t o : owned) {
            Object* item = Objects().Find(o);
            if (!item) continue;
            DropAddInObject(*item);
            ForgetRecordObject(o);
        }
        d.records.Clear();
    }
    std::vector<int32_t> defs;
    for (auto& [cls, h] : ObjectDefs()) defs.push_back(h);
    ObjectDefs().clear();
    for (int32_t h : defs) {
        Object* def = Objects().Find(h);
        if (!def) continue;
        DropAddInObject(*def);
        Objects().Erase(h);
    }
}

size_t LiveRecordObjects() { return Objects().Live(); }

size_t FieldNoLookups() { return gFieldNoLookups; }

}  // namespace host
