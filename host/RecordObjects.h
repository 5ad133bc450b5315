// The host classes of the record-object model: "_CRoDatabase", "_ARoObject", "_CRoRecord",
// "_CRoContainer", "_CRoCursor", "_CRoObjectDef" and "_CRoDbToDbDataCopier", over the host
// database. Host objects are numbered by handle; the add-in's objects are made and dropped
// through its entries ("CRoDatabase.NewRoObject", "CRoRecord.NewObject", "ARoObject.DelObject").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/HostSchema.h"

namespace host {

void RegisterRecordObjectMethods();

// Drops every add-in object the host holds (records, lists, object definitions), telling the
// add-in through its "DelObject" entries; used before the host closes its database.
void ReleaseRecordObjects();

// Host objects alive now, and how often the add-in asked a field number by name, for tests.
size_t LiveRecordObjects();
size_t FieldNoLookups();

// The statement of a lookup by the given fields (those marked null compared with IS NULL).
std::string LoadRecordSql(const schema::Class& cls, const std::vector<int>& fieldNos, const std::vector<bool>& nulls);

}  // namespace host
