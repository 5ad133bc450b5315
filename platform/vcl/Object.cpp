/*
 * Walks class references up their parents and keeps the registry of classes by name. Names are
 * upper-cased both when stored and when looked up, so they match without case.
 */
#include "platform/vcl/Object.h"

#include <map>

#include "platform/vcl/Exceptions.h"

namespace {

std::map<UnicodeString, TClass>& Registry() {
    // Built on first use, so registrations made during static initialisation find it ready.
    static std::map<UnicodeString, TClass> r;
    return r;
}

}  // namespace

bool TMetaClass::InheritsFrom(const TMetaClass* other) const {
    for (const TMetaClass* c = this; c; c = c->parent_)
        if (c == other) return true;
    return false;
}

TClass TObject::StaticClass() {
    static const TMetaClass meta("TObject", nullptr, []() -> TObject* { return new TObject(); });
    return &meta;
}

void RegisterClass(TClass cls) {
    // A later class of the same name replaces the earlier one.
    if (cls) Registry()[cls->ClassName().UpperCase()] = cls;
}

TClass GetClass(const UnicodeString& name) {
    auto it = Registry().find(name.UpperCase());
    return it == Registry().end() ? nullptr : it->second;
}

TClass FindClass(const UnicodeString& name) {
    TClass c = GetClass(name);
    if (!c) throw EClassNotFound(u"Class " + name + u" not found");
    return c;
}
