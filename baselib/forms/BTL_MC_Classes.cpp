/*
 * Keeps classes by name and hands them out singly or as a list. Walking up the ancestors ends
 * before the form and data module base classes, though either can be added directly.
 */
#include "baselib/forms/BTL_MC_Classes.h"

#include "platform/vcl/Forms.h"

namespace BTL {

bool IsRegistrationStop(TClass cls) { return cls == TForm::StaticClass() || cls == TDataModule::StaticClass(); }

void CClasses::Add(TClass cls, bool withParents) {
    for (TClass c = cls; c; c = c->ClassParent()) {
        if (c != cls && IsRegistrationStop(c)) break;
        // A class already entered under the same name is replaced.
        classes_[c->ClassName()] = c;
        if (!withParents) break;
    }
}

TClass CClasses::FindClass(const UnicodeString& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

void CClasses::GetClasses(TStrings* list) const {
    if (!list) return;
    list->BeginUpdate();
    list->Clear();
    AddClassesTo(list);
    list->EndUpdate();
}

// Appends without clearing, so several sets can fill one list.
void CClasses::AddClassesTo(TStrings* list) const {
    if (!list) return;
    list->BeginUpdate();
    for (const auto& [name, cls] : classes_)
        list->AddObject(name, const_cast<TObject*>(reinterpret_cast<const TObject*>(cls)));
    list->EndUpdate();
}

bool CClasses::CheckClass(TClass cls) const {
    if (!cls) return true;
    TClass found = FindClass(cls->ClassName());
    // True when the name is still free or already stands for this very class.
    return !found || found == cls;
}

}  // namespace BTL
