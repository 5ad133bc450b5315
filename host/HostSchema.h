// The host database's schema, generated from the table-definition source that also makes the
// add-in's wrappers: one entry per class number.
#pragma once

#include <cstdint>

namespace host::schema {

enum class Kind { Text, Memo, WText, Int, Id, Flag, Date, Time, DateTime };
enum class ClassKind { None, Record, List };

struct Field {
    int no;
    const char* name;
    Kind kind;
};

struct Ref {
    int no;
    const char* role;
    bool list;
    int target;               // to-one: the class number, -1 when the class column tells; list: the list class
    const char* column;       // to-one: the key column
    const char* classColumn;  // to-one: the column of the referenced class number, or null
    int itemClass;            // list: the class of the items
    const char* itemColumn;   // list: the items' column that holds the owner's id
};

struct Counter {
    int partKind;
    const char* field;
};

struct Class {
    int no;
    const char* name;  // null: a number without a class
    ClassKind kind;
    const char* table;  // null: no SQL table
    const char* key;
    const Field* fields;
    int fieldCount;
    const Ref* refs;
    int refCount;
    const Counter* counters;
    int counterCount;
    int itemClass;  // a list class's typed items, or -1
};

constexpr int kClassCount = 585;

// Indexed by class number.
const Class* Classes();
// The statements that create the tables and their indexes.
const char* const* SchemaSql(int& count);

inline const Class* ClassOf(int no) { return no >= 0 && no < kClassCount ? &Classes()[no] : nullptr; }

}  // namespace host::schema
