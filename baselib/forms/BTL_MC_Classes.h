// A map from class name (case-sensitive, ordinal order) to class reference, with a name.
#pragma once

#include <map>

#include "platform/vcl/Object.h"
#include "platform/vcl/StringList.h"

namespace BTL {

class CClasses {
public:
    CClasses() = default;
    explicit CClasses(const UnicodeString& name) : name_(name) {}

    // Enters the class under its name (replacing one of the same name); with withParents its
    // ancestors too, up to TForm or TDataModule (not included).
    void Add(TClass cls, bool withParents);
    TClass FindClass(const UnicodeString& name) const;
    // Clears the list, then lists the classes in name order with the class as the line's object.
    void GetClasses(TStrings* list) const;
    void AddClassesTo(TStrings* list) const;
    // False when another class of the same name is entered.
    bool CheckClass(TClass cls) const;

    const UnicodeString& getName() const { return name_; }
    size_t Count() const { return classes_.size(); }

private:
    std::map<UnicodeString, TClass> classes_;
    UnicodeString name_;
};

// True for the classes whose ancestor walk stops the registration (TForm, TDataModule).
bool IsRegistrationStop(TClass cls);

}  // namespace BTL

namespace BTL {
// The class a line of a class list carries as its object.
inline TClass ClassOfLine(const TStrings* list, int index) {
    return reinterpret_cast<TClass>(list->Objects(index));
}
}  // namespace BTL
