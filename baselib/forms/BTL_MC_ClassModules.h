// Classes grouped by the module (program or library file) whose image holds them; modules are
// ordered by name without regard to letter case.
#pragma once

#include <map>
#include <memory>

#include "baselib/forms/BTL_MC_Classes.h"

namespace BTL {

class CClassModule {
public:
    CClassModule(const UnicodeString& name, const UnicodeString& fileName)
        : name_(name), fileName_(fileName), classes_(name) {}
    virtual ~CClassModule() = default;

    TClass FindClass(const UnicodeString& className) const { return classes_.FindClass(className); }
    CClasses& getClasses() { return classes_; }
    const CClasses& getClasses() const { return classes_; }
    const UnicodeString& getName() const { return name_; }
    const UnicodeString& getFileName() const { return fileName_; }

private:
    UnicodeString name_;
    UnicodeString fileName_;
    CClasses classes_;
};

struct CClassModuleLess {
    bool operator()(const UnicodeString& a, const UnicodeString& b) const;
};

class CClassModules {
public:
    // Enters the class under the module that holds it; with withParents every ancestor up to
    // TForm or TDataModule (not included) under its own module.
    void AddClass(TClass cls, bool withParents);
    CClassModule* FindClassModule(const UnicodeString& name) const;
    void GetClassModules(TStrings* list) const;
    void GetClasses(TStrings* list) const;

private:
    std::map<UnicodeString, std::shared_ptr<CClassModule>, CClassModuleLess> modules_;
};

// The module file of the loaded image that holds the address (full path), empty when none.
UnicodeString ModuleFileOf(const void* address);

}  // namespace BTL
