/*
 * Keeps two process-wide registries and routes registration and look-up through them. Component
 * classes go into a flat registry by name, while forms, frames and data modules first pass an
 * ancestry check and are then grouped by module. A class has to be registered before a look-up can
 * return it; the functions that walk up the class parents need no registration.
 */
#include "baselib/forms/Btl_mc_classutilities.h"

#include "platform/vcl/Forms.h"

namespace BTL {

// Built on the first call, so a registration made while other units initialise their statics still
// finds a complete registry.
CClasses& ComponentClassRegistry() {
    static CClasses registry;
    return registry;
}

CClassModules& ClassModuleRegistry() {
    static CClassModules registry;
    return registry;
}

void RegisterComponentClass(TClass cls) { ComponentClassRegistry().Add(cls, false); }

TClass GetComponentClass(const UnicodeString& name) { return ComponentClassRegistry().FindClass(name); }

namespace {
void RegisterBelow(TClass cls, TClass base) {
    // A null class, the base itself and a class outside the base's line are dropped without an
    // error: RegisterFormClass with TForm adds nothing.
    if (cls && cls != base && cls->InheritsFrom(base)) ClassModuleRegistry().AddClass(cls, true);
}
}  // namespace

void RegisterFormClass(TClass cls) { RegisterBelow(cls, TForm::StaticClass()); }
void RegisterFrameClass(TClass cls) { RegisterBelow(cls, TFrame::StaticClass()); }
void RegisterDataModuleClass(TClass cls) { RegisterBelow(cls, TDataModule::StaticClass()); }

TClass FindClass(const UnicodeString& moduleName, const UnicodeString& className) {
    CClassModule* m = ClassModuleRegistry().FindClassModule(moduleName);
    return m ? m->FindClass(className) : nullptr;
}

void GetClassModules(TStrings* list) { ClassModuleRegistry().GetClassModules(list); }

void GetClasses(const UnicodeString& moduleName, TStrings* list) {
    if (!list) return;
    if (CClassModule* m = ClassModuleRegistry().FindClassModule(moduleName)) {
        m->getClasses().GetClasses(list);
    } else {
        // An unknown module empties the list, so entries of an earlier call cannot pass for its
        // classes.
        list->Clear();
    }
}

void GetClasses(TStrings* list) { ClassModuleRegistry().GetClasses(list); }

void GetClasses(TClass cls, TStrings* list) {
    if (!list) return;
    list->Clear();
    // Each object slot holds a class reference, not an instance: cast it back to TClass, and never
    // let the list own its objects.
    for (TClass c = cls; c && !IsRegistrationStop(c); c = c->ClassParent())
        list->AddObject(c->ClassName(), const_cast<TObject*>(reinterpret_cast<const TObject*>(c)));
}

// The class itself counts as well as its ancestors; a null class gives false.
bool InheritsFrom(TClass cls, const UnicodeString& className) {
    for (TClass c = cls; c; c = c->ClassParent())
        if (c->ClassName() == className) return true;
    return false;
}

}  // namespace BTL
