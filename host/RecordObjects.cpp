// The record-object host classes over the host database. This file is their core: the handle
// table, the conversion of keys and values, and the registration of every class's methods.
//
//   host/RecordObjectsCore.h   what the files share: host object types, handle table, helpers
//   host/RecordObjects.cpp     handle table, add-in entries, keys and values, registration
//   host/RoDatabase.cpp        "_CRoDatabase": transactions, numbers, records handed out, lookups
//   host/RoObject.cpp          "_ARoObject": field values of a record, save, drop
//   host/RoRecord.cpp          "_CRoRecord": references, and the writing of rows
//   host/RoContainer.cpp       "_CRoContainer": the items of a to-many reference
//   host/RoCursor.cpp          "_CRoCursor": a walk over a table's records
//   host/RoObjectDef.cpp       "_CRoObjectDef": a table's definition for the add-in
//   host/RoDataCopier.cpp      "_CRoDbToDbDataCopier": the host's own steps of a record copy
#include "host/RecordObjects.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/RecordObjectsCore.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/CodePage.h"
#include "platform/win/International.h"

namespace host::ro {

// ---- the handle table ----

[[noreturn]] void Fail(const std::string& what) { throw Exception(UnicodeString::FromUtf8(what)); }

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

Record& RecordOf(intptr_t h) {
    Record& r = Get<Record>(h, Type::Record, "record object");
    if (!r.cls) Fail("the record object " + std::to_string(h) + " belongs to no table");
    return r;
}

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

Database& DatabaseOf(int32_t h) { return Get<Database>(h, Type::Database, "database"); }

// ---- the add-in's entries ----

void* AddInEntry(const char* cls, const char* method) {
    AddInSession* s = AddInSession::Current();
    void* e = s ? s->Entry(cls, method) : nullptr;
    if (!e) Fail(std::string("the add-in has no entry ") + cls + "." + method);
    return e;
}

void DropAddInObject(Object& o) {
    if (!o.addIn) return;
    void* addIn = o.addIn;
    o.addIn = nullptr;
    static CachedEntry defs("CRoObjectDef", "DelObject"), objects("ARoObject", "DelObject");
    reinterpret_cast<void (*)(void*)>((o.type == Type::ObjectDef ? defs : objects).Get())(addIn);
}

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

void DropOwned(Database& d) {
    // Every record in the index goes: emptied at once, it need not be searched for each.
    d.records.Clear();
    std::vector<int32_t> owned = d.owned;
    for (int32_t o : owned) {
        Object* object = Objects().Find(o);
        if (!object) continue;
        DropAddInObject(*object);
        ForgetRecordObject(o);
    }
}

// ---- keys and values ----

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

namespace {

// An integer, blanks and tabs anywhere in it left out; false for anything else.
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

}  // namespace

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

namespace {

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
    std::u16string am, pm;  // the 12-hour designators, upper case
};

std::u16string Upper(std::u16string s) {
    for (char16_t& c : s) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    return s;
}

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
    form.am = Upper(rs.timeAMString);
    form.pm = Upper(rs.timePMString);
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

// The 12-hour designator at pos (the regional one or AM/PM, with the blanks before it): 1 for
// the morning, 2 for the afternoon, 0 for none.
int ParseHalf(const std::u16string& t, size_t& pos, const DateForm& rs) {
    size_t at = pos;
    while (at < t.size() && t[at] == u' ') ++at;
    for (int half : {1, 2}) {
        for (const std::u16string& word : {half == 1 ? rs.am : rs.pm, std::u16string(half == 1 ? u"AM" : u"PM")}) {
            if (word.empty() || t.size() - at < word.size() || Upper(t.substr(at, word.size())) != word) continue;
            pos = at + word.size();
            while (pos < t.size() && t[pos] == u' ') ++pos;
            return half;
        }
    }
    return 0;
}

bool ParseTime(const std::u16string& t, size_t& pos, const DateForm& rs, double& out) {
    int half = ParseHalf(t, pos, rs);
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
    if (!half) half = ParseHalf(t, pos, rs);
    if (half) {
        if (parts[0] < 1 || parts[0] > 12) return false;
        parts[0] = parts[0] % 12 + (half == 2 ? 12 : 0);
    }
    TDateTime dt;
    if (!TryEncodeTime(static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]), static_cast<uint16_t>(parts[2]), 0, dt))
        return false;
    out = dt.Val;
    return true;
}

}  // namespace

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

}  // namespace host::ro

namespace host {

// ---- the registration table ----

void RegisterRecordObjectMethods() {
    struct HostClass {
        const char* name;
        std::span<const ro::Method> (*methods)();
    };
    static const HostClass classes[] = {
        {"_CRoDatabase", ro::DatabaseMethods},
        {"_ARoObject", ro::ObjectMethods},
        {"_CRoRecord", ro::RecordMethods},
        {"_CRoContainer", ro::ContainerMethods},
        {"_CRoCursor", ro::CursorMethods},
        {"_CRoObjectDef", ro::ObjectDefMethods},
        {"_CRoDbToDbDataCopier", ro::CopierMethods},
    };
    for (const HostClass& c : classes)
        for (const ro::Method& m : c.methods()) RegisterFunction(c.name, m.name, m.function);
}

void ReleaseRecordObjects() {
    using namespace ro;
    // Databases first: they release their records and lists.
    for (int32_t h : Objects().HandlesOf(Type::Database)) {
        Object* object = Objects().Find(h);
        if (!object) continue;
        auto& d = static_cast<Database&>(*object);
        DropOwned(d);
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

size_t LiveRecordObjects() { return ro::Objects().Live(); }

}  // namespace host
