// Component classes by name among the classes of a class's published fields.
#pragma once

#include "platform/vcl/FormReader.h"

namespace Pasu_classtable {

// The class's own table of published field classes; null when it declares none.
const TFieldClassTable* GetFieldClassTable(TClass cls);
// The first field class of that name (letters A to Z without case), the nearest class first and
// up to TPersistent; else the registered class of that name, or null.
TClass GetFieldClass(TClass cls, const UnicodeString& name);

}  // namespace Pasu_classtable
