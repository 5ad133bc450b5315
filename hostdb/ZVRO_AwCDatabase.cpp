#include "hostdb/ZVRO_AwCDatabase.h"

#include "addin/AW_RegisteredClass.h"

namespace ZVRO {
namespace {

// Filled on the first NewRoObject, never changed afterwards.
FClassFactory gClassTable[kClassCount];
bool gClassTableFilled = false;

void* Factory(intptr_t handle) { return static_cast<AW::CRoDatabase*>(new AwCDatabase(handle)); }

struct Registration {
    Registration() { AW::CRegisteredClass::Register("ZVRO::AwCDatabase", &Factory); }
} gRegistration;

}  // namespace

AwCDatabase::AwCDatabase(intptr_t handle) : AW::CRoDatabase(handle, true) {}

AwCDatabase::~AwCDatabase() = default;

AW::ARoObject* AwCDatabase::NewRoObject(int32_t cls) {
    if (!gClassTableFilled) {
        FillClassTable(gClassTable);
        gClassTableFilled = true;
    }
    // Numbers outside the table have no class.
    if (cls < 0 || cls >= kClassCount) return nullptr;
    return gClassTable[cls]();
}

}  // namespace ZVRO
