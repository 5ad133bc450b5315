// "_CRoDbToDbDataCopier": the host's own steps of a record copy (fields, references, a whole
// record) between records of one table.
#include <cstring>
#include <set>

#include "host/RecordObjectsCore.h"

namespace host::ro {
namespace {

// Copies cells between two records of one table in memory and, for a whole record, stores the
// copy. The field step leaves out the key and the id columns of single references, and the
// reference step fills the latter, so a full copy needs both. The whole-record step makes the
// target in the source's database, runs both steps on it and saves it at the end. Each entry first
// looks up its own handle as a record copier.
void CopDelLink(intptr_t h) {
    Get<Copier>(h, Type::Copier, "record copier");
    Objects().Erase(static_cast<int32_t>(h));
}

// The id column and the class column travel together: an id copied without its class number would
// be looked up in the wrong table. A list has no column in this record, so it is passed over.
void CopyRefColumns(Record& from, Record& to, const schema::Ref& ref) {
    if (ref.list) return;
    size_t col = static_cast<size_t>(FieldIndex(*to.cls, ref.column));
    to.values[col] = from.values[col];
    if (ref.classColumn) {
        size_t cc = static_cast<size_t>(FieldIndex(*to.cls, ref.classColumn));
        to.values[cc] = from.values[cc];
    }
}

// Compares the class pointers. When they are equal, one index means the same column in both value
// vectors, which the copying steps rely on.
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
        // The target keeps its own key; with the source's key in its cells, its row would be
        // written under the other record's id.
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
    int32_t th = CreateRecord(DatabaseOf(s.database), TableClass(s.cls->no)).handle;
    CopDoCopyFields(h, source, th);
    CopDoCopyReferences(h, source, th);
    // Saved last, while the record is still not stored, so that one insert carries fields and
    // references together.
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

}  // namespace

// The table is static because the returned span only points at it.
std::span<const Method> CopierMethods() {
    static const Method methods[] = {
        {"NewLink", Timed<&NewLink<Copier>>()},
        {"DelLink", Timed<&CopDelLink>()},
        {"DoCopyRecord", Timed<&CopDoCopyRecord>()},
        {"DoAfterCopyRecord", Timed<&CopDoAfterCopyRecord>()},
        {"DoCopyFields", Timed<&CopDoCopyFields>()},
        {"DoCopyReferences", Timed<&CopDoCopyReferences>()},
        {"DoCopyReference", Timed<&CopDoCopyReference>()},
        {"BeforeCommit", Timed<&CopBeforeCommit>()},
    };
    return methods;
}

}  // namespace host::ro
