// "_CRoObjectDef": the definition of a table as the add-in reads it (kind, name, key, fields and
// references), one per class for as long as the session lasts.
#include <algorithm>

#include "host/RecordObjects.h"
#include "host/RecordObjectsCore.h"
#include "platform/win/CodePage.h"

namespace host {
namespace ro {
namespace {

// Describes tables to the add-in. ObjectDefFor makes a definition on the first request for a class
// and remembers its handle by class number, so later requests give the same add-in object. The
// add-in then reads the totals through Init and the fields one at a time by index. Names are
// converted to UTF-16 once and belong to the definition, so the pointers handed out last as long
// as it does. The counter here goes up with each search for a field by name.
size_t gFieldNoLookups = 0;

// The add-in sees the position of a kind plus one, so changing the order of Kind changes what it
// is told.
int32_t DataType(Kind k) { return static_cast<int32_t>(k) + 1; }

}  // namespace

void* ObjectDefFor(const schema::Class& c) {
    auto it = ObjectDefs().find(c.no);
    if (it != ObjectDefs().end()) return Objects().At(it->second).addIn;
    auto d = std::make_unique<ObjectDef>();
    d->cls = &c;
    d->name = codepage::Utf8ToUtf16(c.name);
    for (int i = 0; i < c.fieldCount; ++i) d->fieldNames.push_back(codepage::Utf8ToUtf16(c.fields[i].name));
    int32_t h = Add(std::move(d));
    // Object and map entry are both in place before the add-in is called with the handle. If it
    // makes nothing, both are removed, so a later request starts anew instead of finding a
    // definition without an add-in object.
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

namespace {

void DefDelLink(intptr_t h) {
    Get<ObjectDef>(h, Type::ObjectDef, "object definition");
    // The map is keyed by class number, so the handle has to be searched for. An entry left behind
    // would lead ObjectDefFor to a handle that is gone. A definition of no table has no entry, and
    // the loop then finds nothing.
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
    // A table without a key reports 0 here and leaves the key array untouched.
    init->primaryKeyCount = 0;
    if (c.key) {
        init->primaryKeyCount = 1;
        init->primaryKey[0] = FieldIndex(c, c.key);
    }
    // The arrays of the record have a fixed size, so references beyond RO_MAX_REFERENCES are left
    // out.
    init->referenceCount = std::min(c.refCount, static_cast<int>(RO_MAX_REFERENCES));
    for (int i = 0; i < init->referenceCount; ++i) {
        init->firstReferenceNo[i] = c.refs[i].no;
        init->secondReferenceNo[i] = c.refs[i].target;
    }
}

// Answers -1 for a missing name or a definition of no table. The lookup is counted even then.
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
    // The pointer leads into the definition's own names, which were filled in the order of the
    // class's fields, so one index serves both.
    entry->name = d.fieldNames[static_cast<size_t>(index)].c_str();
    entry->dataType = DataType(d.cls->fields[index].kind);
}

}  // namespace

std::span<const Method> ObjectDefMethods() {
    static const Method methods[] = {
        {"NewLink", Timed<&NewLink<ObjectDef>>()},
        {"DelLink", Timed<&DefDelLink>()},
        {"Init", Timed<&DefInit>()},
        {"GetFieldNo", Timed<&DefGetFieldNo>()},
        {"GetFieldDef", Timed<&DefGetFieldDef>()},
    };
    return methods;
}

}  // namespace ro

size_t FieldNoLookups() { return ro::gFieldNoLookups; }

}  // namespace host
