/*
 * Sorts classes into groups by the file of the module whose image contains them. The address of
 * the class itself leads to the module, and the file name without its path is the key of the
 * group. Groups are created when their first class arrives and belong to the map.
 */
#include "baselib/forms/BTL_MC_ClassModules.h"

#include "platform/win/Kernel32.h"

namespace BTL {

bool CClassModuleLess::operator()(const UnicodeString& a, const UnicodeString& b) const {
    if (a.data() == b.data()) return false;
    // An empty name sorts before any other, and two empty names count as equal.
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && !b.IsEmpty();
    return a.CompareIC(b) < 0;
}

UnicodeString ModuleFileOf(const void* address) {
    HMODULE module = ModuleOfAddress(address);
    if (!module) return UnicodeString();
    char16_t buf[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(module, buf, static_cast<DWORD>(sizeof buf / sizeof buf[0]));
    return n ? UnicodeString(buf, static_cast<int>(n)) : UnicodeString();
}

void CClassModules::AddClass(TClass cls, bool withParents) {
    for (TClass c = cls; c; c = c->ClassParent()) {
        if (c != cls && IsRegistrationStop(c)) break;
        UnicodeString path = ModuleFileOf(c);
        // For "C:\app\x.dll" the cut is 7, and the 5 characters after it give "x.dll".
        int cut = path.LastDelimiter(u"\\/:");
        UnicodeString name = path.SubString(cut + 1, path.Length() - cut);
        auto it = modules_.find(name);
        if (it == modules_.end()) it = modules_.emplace(name, std::make_shared<CClassModule>(name, path)).first;
        // Added without parents, since an ancestor may live in another module and is entered there
        // by this loop.
        it->second->getClasses().Add(c, false);
        if (!withParents) break;
    }
}

CClassModule* CClassModules::FindClassModule(const UnicodeString& name) const {
    auto it = modules_.find(name);
    return it == modules_.end() ? nullptr : it->second.get();
}

void CClassModules::GetClassModules(TStrings* list) const {
    if (!list) return;
    list->BeginUpdate();
    list->Clear();
    // The objects are module pointers in disguise, still owned by the map: cast them back, never
    // free them.
    for (const auto& [name, module] : modules_) list->AddObject(name, reinterpret_cast<TObject*>(module.get()));
    list->EndUpdate();
}

void CClassModules::GetClasses(TStrings* list) const {
    if (!list) return;
    list->BeginUpdate();
    list->Clear();
    for (const auto& [name, module] : modules_) module->getClasses().AddClassesTo(list);
    list->EndUpdate();
}

}  // namespace BTL
