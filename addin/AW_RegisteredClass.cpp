/*
 * Collects registered classes in one list that is created on first use and given away whole.
 */
#include "addin/AW_RegisteredClass.h"

namespace AW {
namespace {

// A local static exists before its first use, so static initializers of other files can register
// safely in any order.
std::unique_ptr<CRegisteredClasses>& Registry() {
    static std::unique_ptr<CRegisteredClasses> r;
    return r;
}

}  // namespace

void CRegisteredClass::Register(const char* className, ClassFactory factory) {
    auto& r = Registry();
    if (!r) r = std::make_unique<CRegisteredClasses>();
    r->push_back(CRegisteredClass{className ? className : "", factory});
}

// Moving leaves the registry null, so a later Register starts a new list.
std::unique_ptr<CRegisteredClasses> TakeRegisteredClasses() { return std::move(Registry()); }

size_t PendingRegisteredClasses() { return Registry() ? Registry()->size() : 0; }

}  // namespace AW
