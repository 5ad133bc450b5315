// "_CRoContainer": the items of a record's to-many reference, the rows whose key column names
// the owner.
#include "host/RecordObjectsCore.h"

namespace host::ro {
namespace {

// A list made through "NewLink" alone has no itemClass, so each entry below comes through here
// before it builds a query or compares classes.
Container& ContainerOf(intptr_t h) {
    Container& c = Get<Container>(h, Type::Container, "list");
    if (!c.itemClass) Fail("the list " + std::to_string(h) + " belongs to no record");
    return c;
}

// GetCount and GetItem share this clause, so the count and the offsets cover the same rows. The
// owner stays a parameter, which callers must bind as number 1.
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
    // Ordering by key ties an index to a row while the rows stay the same: index 2 skips two and
    // reads the third lowest key. An index past the end yields no row, hence null.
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
    // The list keeps no items itself; membership is the owner's id in the item's row.
    SetItemColumn(r, c.itemColumn, c.owner);
}

}  // namespace

std::span<const Method> ContainerMethods() {
    static const Method methods[] = {
        {"NewLink", Timed<&NewLink<Container>>()},
        {"GetCount", Timed<&ContGetCount>()},
        {"GetItem", Timed<&ContGetItem>()},
        {"AddItem", Timed<&ContAddItem>()},
    };
    return methods;
}

}  // namespace host::ro
