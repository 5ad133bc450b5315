// Factories of module classes. Every meta-module links itself into one list at construction;
// the host's "Init" makes each module that the host did not make through the registry.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "addin/AW_RegisteredClass.h"
#include "platform/vcl/Exceptions.h"

namespace AW {

class AMetaModule {
public:
    AMetaModule();
    virtual ~AMetaModule() = default;
    virtual void CreateModule() = 0;

    // Calls CreateModule of every meta-module, newest first.
    static void CreateAll();
    static AMetaModule* Head();
    AMetaModule* Next() const { return next_; }

private:
    AMetaModule* next_;
};

// Meta-module of module class T. T has a constructor taking the host handle (0: make a new host
// half) and a static `TypeName()` giving its qualified name.
template <typename T>
class GMetaModule : public AMetaModule {
public:
    GMetaModule() { CRegisteredClass::Register(T::TypeName(), &Factory); }

    static void* Factory(intptr_t hostHandle) {
        Created() = true;
        return new T(static_cast<int>(hostHandle));
    }

    void CreateModule() override {
        if (Created()) return;
        try {
            (void)Factory(0);  // the host owns the module from here on
        } catch (const Exception&) {
            // A host that cannot make the module's host half offers no dialog that would call
            // it; the add-in's own initialisation goes on.
        }
    }

    static bool& Created() {
        static bool created = false;
        return created;
    }
};

}  // namespace AW
