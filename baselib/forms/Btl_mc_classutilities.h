// The process's class registries: component classes by name, and form, frame and data-module
// classes by the module that holds them; lists, look-ups and ancestry by class name.
#pragma once

#include "baselib/forms/BTL_MC_ClassModules.h"

namespace BTL {

void RegisterComponentClass(TClass cls);
TClass GetComponentClass(const UnicodeString& name);
void RegisterFormClass(TClass cls);
void RegisterFrameClass(TClass cls);
void RegisterDataModuleClass(TClass cls);
TClass FindClass(const UnicodeString& moduleName, const UnicodeString& className);
void GetClassModules(TStrings* list);
void GetClasses(const UnicodeString& moduleName, TStrings* list);
void GetClasses(TStrings* list);
// The class and its ancestors up to TForm or TDataModule (not included); no registry.
void GetClasses(TClass cls, TStrings* list);
bool InheritsFrom(TClass cls, const UnicodeString& className);

CClasses& ComponentClassRegistry();
CClassModules& ClassModuleRegistry();

}  // namespace BTL
