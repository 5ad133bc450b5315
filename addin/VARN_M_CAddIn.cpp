#include "addin/VARN_M_CAddIn.h"

#include <new>

#include "addin/AW_RegisteredClass.h"

namespace VARN_M {
namespace {

void* Factory(intptr_t value) { return new CAddIn(value); }

bool gRegistered = false;
bool gConstructed = false;
alignas(CAddIn) unsigned char gStorage[sizeof(CAddIn)];

CAddIn* Stored() { return std::launder(reinterpret_cast<CAddIn*>(gStorage)); }

// Destroys the global instance at unload.
struct Finalizer {
    ~Finalizer() {
        if (gConstructed) {
            gConstructed = false;
            Stored()->~CAddIn();
        }
    }
};

[[maybe_unused]] const bool kMade = (EnsureAddInObject(), true);

}  // namespace

CAddIn::CAddIn(intptr_t) {}

CAddIn::~CAddIn() = default;

void CAddIn::RegisterFactory() { AW::CRegisteredClass::Register(TypeName(), &Factory); }

CAddIn* CAddIn::Instance() { return gConstructed ? Stored() : nullptr; }

void EnsureAddInObject() {
    if (!gRegistered) {
        CAddIn::RegisterFactory();
        gRegistered = true;
    }
    if (!gConstructed) {
        static Finalizer finalizer;
        new (gStorage) CAddIn(0);
        gConstructed = true;
    }
}

}  // namespace VARN_M
