/*
 * Finds a component class by name, first in the field tables of a class and its ancestors, then
 * among the registered classes.
 */
#include "baselib/system/Pasu_classtable.h"

#include "platform/vcl/SysUtils.h"

namespace Pasu_classtable {

const TFieldClassTable* GetFieldClassTable(TClass cls) { return cls ? FieldClassTableOf(cls) : nullptr; }

TClass GetFieldClass(TClass cls, const UnicodeString& name) {
    // The walk stops before TPersistent, whose own table is not searched.
    for (TClass c = cls; c && c != TPersistent::StaticClass(); c = c->ClassParent()) {
        const TFieldClassTable* table = GetFieldClassTable(c);
        if (!table) continue;
        for (TClass field : table->Classes)
            if (field && CompareText(field->ClassName(), name) == 0) return field;
    }
    return GetClass(name);
}

}  // namespace Pasu_classtable
