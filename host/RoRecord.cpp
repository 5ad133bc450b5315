// "_CRoRecord": a record's references to other records and to its lists, and the writing of a
// record's row (an insert, or an update of what changed).
#include <cstring>
#include <unordered_map>

#include "host/RecordObjectsCore.h"

namespace host::ro {
namespace {

// The statement texts of a table, made once per class number.
const db::SqlText& SaveSql(const schema::Class& c, bool stored) {
    // Two places per class, the insert at 2 * no and the update after it: class 7 uses 14 and 15.
    // Class numbers must therefore lie below kClassCount. The vector keeps its size, so the
    // references returned stay valid.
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
        // The key is set along with the other columns and is needed again in the WHERE, so this
        // text has one placeholder more than the table has fields.
        for (int i = 0; i < c.fieldCount; ++i) sql += (i ? ", " : "") + db::Quote(c.fields[i].name) + " = ?";
        sql += " WHERE " + db::Quote(c.key) + " = ?";
    }
    text = db::SqlText(std::move(sql));
    return text;
}

bool SameCell(const Cell& a, const Cell& b) {
    // An integer 1 and a real 1.0 count as different; the field is then written although its
    // number is the same.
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
    // After an insert the written copy is empty, so the first update writes the whole row and
    // makes the copy for later ones.
    if (r.written.size() != r.values.size()) return false;
    // Two bytes for the class number, then a '1' for a changed field and a '0' for an unchanged
    // one. Class 7 with three fields, the second changed, gives the bytes 7 and 0 and then "010".
    std::string shape(static_cast<size_t>(c.fieldCount) + 2, '0');
    shape[0] = static_cast<char>(c.no & 0xFF);
    shape[1] = static_cast<char>(c.no >> 8);
    int changed = 0;
    for (int i = 0; i < c.fieldCount; ++i)
        if (!SameCell(r.values[static_cast<size_t>(i)], r.written[static_cast<size_t>(i)])) {
            shape[static_cast<size_t>(i) + 2] = '1';
            ++changed;
        }
    // With nothing changed there is no SET to write, and the caller falls back to the whole row.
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
    // The order of binding has to follow the text: the changed values, the id, then the known
    // values of the unchanged fields without the key.
    int n = 0;
    for (int i = 0; i < c.fieldCount; ++i)
        if (shape[static_cast<size_t>(i) + 2] == '1') s.BindKept(++n, r.values[static_cast<size_t>(i)]);
    s.BindInt(++n, r.id);
    for (int i = 0; i < c.fieldCount; ++i)
        if (shape[static_cast<size_t>(i) + 2] == '0' && std::strcmp(c.fields[i].name, c.key) != 0)
            s.BindKept(++n, r.written[static_cast<size_t>(i)]);
    s.Step();
    // No changed row means that the row is gone or that one of the guarded columns holds something
    // else by now.
    return db::Changes() == 1;
}

}  // namespace

// A stored record first tries the narrow update; a new one, or one where that did not apply, is
// written with all its columns. The written copy is brought up to date after an update, so the
// next save compares with what is in the row.
void SaveRecord(Record& r) {
    const schema::Class& c = *r.cls;
    if (r.stored && UpdateChanged(r)) {
        r.written = r.values;
        return;
    }
    db::Statement s(SaveSql(c, r.stored));
    // The record's cells stay untouched until the statement is done.
    for (int i = 0; i < c.fieldCount; ++i) s.BindKept(i + 1, r.values[static_cast<size_t>(i)]);
    // Fills the extra placeholder of the update, the key in its WHERE; the insert has none.
    if (r.stored) s.BindInt(c.fieldCount + 1, r.id);
    s.Step();
    // A row just inserted is rarely saved again: its copy is made at its first update.
    if (r.stored) r.written = r.values;
    else r.written.clear();
    // Changed last, because the text, the extra parameter and the handling of the written copy all
    // depend on the old value.
    r.stored = true;
}

// Makes owner the value of an item's column. If the column is a field of the item's class, the
// cell is set, and the row is written only if there is one already; for a new item the later
// insert carries the value.
void SetItemColumn(Record& item, const std::string& column, int64_t owner) {
    int fi = FieldIndex(*item.cls, column.c_str());
    if (fi >= 0) {
        item.values[static_cast<size_t>(fi)] = Cell::OfInt(owner);
        if (item.stored) SaveRecord(item);
        return;
    }
    // A column outside the class's fields has no cell to wait in, so the row must exist before it
    // can be updated directly.
    if (!item.stored) SaveRecord(item);
    db::Statement s("UPDATE " + db::Quote(item.cls->table) + " SET " + db::Quote(column) + " = ? WHERE " +
                    db::Quote(item.cls->key) + " = ?");
    s.BindInt(1, owner).BindInt(2, item.id);
    s.Step();
}
namespace {

void* RecGetObject(intptr_t h, intptr_t refNo) {
    Record& r = RecordOf(h);
    const schema::Ref* ref = RefOf(*r.cls, refNo);
    if (!ref) Fail(std::string(r.cls->name) + " has no reference " + std::to_string(refNo));
    Database& d = DatabaseOf(r.database);
    if (ref->list) {
        // A list is made at the first request and kept under its reference number, so the record
        // gives the same list from then on.
        auto existing = r.lists.find(ref->no);
        if (existing != r.lists.end()) return Objects().At(existing->second).addIn;
        const schema::Class& listClass = *schema::ClassOf(ref->target);
        int32_t lh = NewHandedOut(d, listClass, true);
        auto& c = static_cast<Container&>(Objects().At(lh));
        c.database = d.handle;
        c.cls = &listClass;
        c.itemClass = schema::ClassOf(ref->itemClass);
        c.itemColumn = ref->itemColumn;
        // Item class, column and owner id tie the list to this record; the id is there even before
        // the record is saved.
        c.owner = r.id;
        r.lists[ref->no] = lh;
        return c.addIn;
    }
    const Cell& id = r.values[static_cast<size_t>(FieldIndex(*r.cls, ref->column))];
    if (id.IsNull()) return nullptr;
    int target = ref->target;
    // With a class column the row itself says which table the id belongs to, and the target in the
    // definition is not used.
    if (ref->classColumn) target = static_cast<int>(CellInt(r.values[static_cast<size_t>(FieldIndex(*r.cls, ref->classColumn))]));
    const schema::Class* tc = schema::ClassOf(target);
    // A class number that names no table answers null, like an empty reference.
    if (!tc || !tc->table) return nullptr;
    return RecordFor(d, *tc, CellInt(id));
}

// Changes the cells of the reference and leaves the saving to the caller. A list is refused
// because this record has no column for it.
void RecSetObject(intptr_t h, intptr_t refNo, intptr_t other) {
    Record& r = RecordOf(h);
    const schema::Ref* ref = RefOf(*r.cls, refNo);
    if (!ref || ref->list) Fail(std::string(r.cls->name) + " has no reference " + std::to_string(refNo) + " to set");
    size_t col = static_cast<size_t>(FieldIndex(*r.cls, ref->column));
    // Handle 0 empties the reference. The class column is emptied with it, so that no class number
    // remains without an id.
    if (other == 0) {
        r.values[col] = Cell{};
        if (ref->classColumn) r.values[static_cast<size_t>(FieldIndex(*r.cls, ref->classColumn))] = Cell{};
        return;
    }
    Record& o = RecordOf(other);
    // A negative target accepts records of different classes. Otherwise the class has to match,
    // since the id alone would later be read from the target's table.
    if (ref->target >= 0 && o.cls->no != ref->target)
        Fail(std::string("reference ") + ref->role + " of " + r.cls->name + " takes a record of " +
             schema::ClassOf(ref->target)->name + ", not of " + o.cls->name);
    // A record with id 12 of class 7 leaves 12 here and, where there is a class column, 7 in that
    // one. RecGetObject reads the same pair back.
    r.values[col] = Cell::OfInt(o.id);
    if (ref->classColumn) r.values[static_cast<size_t>(FieldIndex(*r.cls, ref->classColumn))] = Cell::OfInt(o.cls->no);
}

}  // namespace

std::span<const Method> RecordMethods() {
    static const Method methods[] = {
        {"NewLink", Timed<&NewLink<Record>>()},
        {"_GetObject", Timed<&RecGetObject>()},
        {"_SetObject", Timed<&RecSetObject>()},
    };
    return methods;
}

}  // namespace host::ro
