// The database of the generated wrappers: it makes the wrapper of any table from its class
// number, through the class table of 585 slots.
#pragma once

#include "hostdb/ZVRO_Tables.h"

namespace ZVRO {

class AwCDatabase : public AW::CRoDatabase {
public:
    // Handle 0 makes a new host database object.
    explicit AwCDatabase(intptr_t handle = 0);
    ~AwCDatabase() override;

    // A new wrapper of the table, or null for a number without a class.
    AW::ARoObject* NewRoObject(int32_t cls) override;
};

}  // namespace ZVRO
