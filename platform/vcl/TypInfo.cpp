/*
 * Keeps a table of property descriptors for each registered class and reads and writes properties
 * through the accessors stored in them. A lookup starts at the object's own class and climbs to
 * its ancestors, so the nearest registration wins. Most typed calls by name turn the name into a
 * descriptor with Need, then check kind and accessor in Getter or Setter before touching the
 * object. The text calls, GetPropValue and SetPropValue, first follow a dotted path to the object
 * that owns the last property. Classes must be registered before their properties can be found.
 */
#include "platform/vcl/TypInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/IntParse.h"

namespace {

// Lookups hand out pointers into this vector. Registering more properties for the same class can
// move the elements, so a descriptor pointer should not be kept across a registration.
struct Table {
    std::vector<TPropInfo> props;
};

std::map<TClass, Table>& Tables() {
    static std::map<TClass, Table> t;
    return t;
}

// Both stay null until SetColorTextConverters is called; until then TColor properties are read and
// written as plain numbers.
UnicodeString (*gColorToText)(int64_t) = nullptr;
bool (*gColorFromText)(const UnicodeString&, int64_t&) = nullptr;

[[noreturn]] void Unknown(const TObject* obj, const UnicodeString& name) {
    throw EPropertyError(u"Property " + name + u" does not exist in " + (obj ? obj->ClassName() : UnicodeString(u"nil")));
}

// Turns a missing object or property into EPropertyError, so callers can use the result without a
// null test.
const TPropInfo& Need(const TObject* obj, const UnicodeString& name) {
    if (!obj) throw EPropertyError(u"Property " + name + u" of a nil object");
    const TPropInfo* p = GetPropInfo(obj, name);
    if (!p) Unknown(obj, name);
    return *p;
}

// `wanted` ends the sentence "is not ...", so callers pass it with its article where it needs one,
// such as "a string".
[[noreturn]] void WrongKind(const TPropInfo& p, const char* wanted) {
    throw EPropertyError(u"Property " + p.Name + u" of type " + p.TypeName + u" is not " + UnicodeString(wanted));
}

[[noreturn]] void ReadOnly(const TPropInfo& p) { throw EPropertyError(u"Property " + p.Name + u" is read-only"); }

// The kinds whose value travels as an int64_t through GetOrd and SetOrd.
bool IsOrdinal(TTypeKind k) {
    return k == tkInteger || k == tkInt64 || k == tkEnumeration || k == tkSet || k == tkChar || k == tkWChar;
}

std::string Utf8(const UnicodeString& s) { return s.ToUtf8(); }

// A number given as text: the platform's integer rules, blanks around it allowed.
bool ParseInt64(const UnicodeString& text, int64_t& out) { return vcl::ParseInt64(text.Trim().view(), out); }

// Bit i stands for the i-th name: with the names A, B, C the bits 5 give "[A,C]", or "A,C" without
// brackets. Bits from 32 up, or without a name, leave no text.
UnicodeString SetText(const TPropInfo& p, int64_t bits, bool brackets) {
    UnicodeString r;
    if (p.Enum) {
        for (size_t i = 0; i < p.Enum->Names.size() && i < 32; ++i) {
            if (bits & (int64_t{1} << i)) {
                if (!r.IsEmpty()) r += u',';
                r += UnicodeString(p.Enum->Names[i]);
            }
        }
    }
    return brackets ? u"[" + r + u"]" : r;
}

// The reverse of SetText. For "[A, C]" the brackets go, the items "A" and "C" have indexes 0 and
// 2, and the result is 1 | 4 = 5. Brackets are optional, but are removed only as a pair.
int64_t SetFromText(const TPropInfo& p, const UnicodeString& text) {
    UnicodeString t = text.Trim();
    if (t.StartsWith(u"[") && t.EndsWith(u"]")) t = t.SubString(2, t.Length() - 2);
    int64_t bits = 0;
    int start = 1;
    // Runs one position past the end so that the last item is closed without a trailing comma; the
    // length test comes first, so t[i] is not read there.
    for (int i = 1; i <= t.Length() + 1; ++i) {
        if (i > t.Length() || t[i] == u',') {
            UnicodeString item = t.SubString(start, i - start).Trim();
            start = i + 1;
            // Makes "" and "[]" the empty set and lets "A,,C" pass.
            if (item.IsEmpty()) continue;
            int v = p.Enum ? GetEnumValue(*p.Enum, item) : -1;
            // Holds to the same 32 elements that SetText writes. A property without an Enum
            // accepts no element at all, only the empty set.
            if (v < 0 || v >= 32) throw EPropertyError(u"Invalid property element " + item + u" of " + p.Name);
            bits |= int64_t{1} << v;
        }
    }
    return bits;
}

}  // namespace

void RaiseMethodTypeMismatch(const std::type_info& expected, const std::type_info* given) {
    throw EPropertyError(UnicodeString::FromUtf8(std::string("a value of type ") + (given ? given->name() : "?") +
                                                 " does not fit a property of type " + expected.name()));
}

// The order matters: the index is the ordinal value, so False must stay 0 and True 1.
const TEnumInfo& BooleanEnumInfo() {
    static const TEnumInfo info{"Boolean", {"False", "True"}};
    return info;
}

void SetColorTextConverters(UnicodeString (*toText)(int64_t), bool (*fromText)(const UnicodeString&, int64_t&)) {
    gColorToText = toText;
    gColorFromText = fromText;
}

// Calls for the same class add up. A name already in that class's table, compared without case, is
// replaced in place and keeps its position; tables of ancestors are not touched.
void RegisterProperties(TClass cls, std::vector<TPropInfo> props) {
    if (!cls) return;
    Table& t = Tables()[cls];
    for (auto& p : props) {
        bool replaced = false;
        for (auto& old : t.props) {
            if (old.Name.CompareIC(p.Name) == 0) {
                // Copied, not moved, because the loop goes on and still compares p.Name.
                old = p;
                replaced = true;
            }
        }
        if (!replaced) t.props.push_back(std::move(p));
    }
}

const TPropInfo* GetPropInfo(TClass cls, const UnicodeString& name) {
    for (TClass c = cls; c; c = c->ClassParent()) {
        auto it = Tables().find(c);
        // A class without a table of its own is passed over, and the search continues with its
        // parent.
        if (it == Tables().end()) continue;
        for (const auto& p : it->second.props)
            if (p.Name.CompareIC(name) == 0) return &p;
    }
    return nullptr;
}

const TPropInfo* GetPropInfo(const TObject* obj, const UnicodeString& name) {
    return obj ? GetPropInfo(obj->ClassType(), name) : nullptr;
}

std::vector<const TPropInfo*> GetPropList(TClass cls) {
    std::vector<TClass> chain;
    // Inserting at the front puts the root class first, so inherited properties come before those
    // a descendant adds.
    for (TClass c = cls; c; c = c->ClassParent()) chain.insert(chain.begin(), c);
    std::vector<const TPropInfo*> out;
    for (TClass c : chain) {
        auto it = Tables().find(c);
        if (it == Tables().end()) continue;
        for (const auto& p : it->second.props) {
            bool replaced = false;
            for (auto& o : out) {
                if (o->Name.CompareIC(p.Name) == 0) {
                    // A redeclared property takes over its ancestor's slot: a base with A and B
                    // and a descendant with A and C give the descendant's A, then B, then C.
                    o = &p;
                    replaced = true;
                }
            }
            if (!replaced) out.push_back(&p);
        }
    }
    return out;
}

bool IsPublishedProp(const TObject* obj, const UnicodeString& name) { return GetPropInfo(obj, name) != nullptr; }

// Answers tkUnknown for a null object or an unknown name instead of raising.
TTypeKind PropType(const TObject* obj, const UnicodeString& name) {
    const TPropInfo* p = GetPropInfo(obj, name);
    return p ? p->Kind : tkUnknown;
}

int GetPropList(TClass cls, TTypeKinds kinds, const TPropInfo** list, bool sorted) {
    std::vector<const TPropInfo*> all = GetPropList(cls);
    std::vector<const TPropInfo*> chosen;
    for (const TPropInfo* p : all)
        if (kinds.Contains(p->Kind)) chosen.push_back(p);
    if (sorted) {
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const TPropInfo* a, const TPropInfo* b) { return a->Name.CompareIC(b->Name) < 0; });
    }
    // With a null `list` the call only counts, so a caller can ask for the size first and then
    // pass an array with room for that many pointers; nothing here limits the copy.
    if (list) std::copy(chosen.begin(), chosen.end(), list);
    return static_cast<int>(chosen.size());
}

namespace {

// The accessor a kind has, or the error of a property of another kind or without a setter.
template <class F>
const F& Getter(const TPropInfo* p, F TPropInfo::*accessor, const char* wanted) {
    // Having the accessor is the test of the kind: a property without GetOrd, for example, is
    // reported as not ordinal.
    if (!(p->*accessor)) WrongKind(*p, wanted);
    return p->*accessor;
}

template <class F>
const F& Setter(const TPropInfo* p, bool kindFits, F TPropInfo::*accessor, const char* wanted) {
    // The kind is checked before the accessor, so a mismatch is reported as such, and "read-only"
    // is kept for a property of the right kind without a setter.
    if (!kindFits) WrongKind(*p, wanted);
    if (!(p->*accessor)) ReadOnly(*p);
    return p->*accessor;
}

}  // namespace

// The overloads taking a descriptor use `p` without a null test and pass `obj` straight to the
// accessor, so the caller must supply a descriptor that belongs to the object's class.
int64_t GetOrdProp(TObject* obj, const TPropInfo* p) { return Getter(p, &TPropInfo::GetOrd, "ordinal")(obj); }

void SetOrdProp(TObject* obj, const TPropInfo* p, int64_t value) {
    const auto& set = Setter(p, IsOrdinal(p->Kind), &TPropInfo::SetOrd, "ordinal");
    // Only enumerations with a name table are limited, to 0 up to the number of names less one: a
    // Boolean takes 0 and 1. Other ordinals reach the setter as given.
    if (p->Kind == tkEnumeration && p->Enum && (value < 0 || value >= static_cast<int64_t>(p->Enum->Names.size())))
        throw EPropertyError(u"Value out of range for property " + p->Name);
    set(obj, value);
}

double GetFloatProp(TObject* obj, const TPropInfo* p) {
    return Getter(p, &TPropInfo::GetFloat, "a floating-point number")(obj);
}

void SetFloatProp(TObject* obj, const TPropInfo* p, double value) {
    Setter(p, p->Kind == tkFloat, &TPropInfo::SetFloat, "a floating-point number")(obj, value);
}

UnicodeString GetStrProp(TObject* obj, const TPropInfo* p) { return Getter(p, &TPropInfo::GetStr, "a string")(obj); }

void SetStrProp(TObject* obj, const TPropInfo* p, const UnicodeString& value) {
    Setter(p, IsStringKind(p->Kind), &TPropInfo::SetStr, "a string")(obj, value);
}

TObject* GetObjectProp(TObject* obj, const TPropInfo* p) { return Getter(p, &TPropInfo::GetObject, "a class")(obj); }

TMethod GetMethodProp(TObject* obj, const TPropInfo* p) { return Getter(p, &TPropInfo::GetMethod, "a method")(obj); }

void SetMethodProp(TObject* obj, const TPropInfo* p, const TMethod& value) {
    Setter(p, p->Kind == tkMethod, &TPropInfo::SetMethod, "a method")(obj, value);
}

Variant GetVariantProp(TObject* obj, const TPropInfo* p) {
    return Getter(p, &TPropInfo::GetVariant, "a variant")(obj);
}

void SetVariantProp(TObject* obj, const TPropInfo* p, const Variant& value) {
    Setter(p, p->Kind == tkVariant, &TPropInfo::SetVariant, "a variant")(obj, value);
}

// The overloads by name go through Need first, so a null object or unknown name raises before any
// accessor runs.
int64_t GetOrdProp(TObject* obj, const UnicodeString& name) { return GetOrdProp(obj, &Need(obj, name)); }
void SetOrdProp(TObject* obj, const UnicodeString& name, int64_t value) { SetOrdProp(obj, &Need(obj, name), value); }
double GetFloatProp(TObject* obj, const UnicodeString& name) { return GetFloatProp(obj, &Need(obj, name)); }
void SetFloatProp(TObject* obj, const UnicodeString& name, double value) { SetFloatProp(obj, &Need(obj, name), value); }
UnicodeString GetStrProp(TObject* obj, const UnicodeString& name) { return GetStrProp(obj, &Need(obj, name)); }
void SetStrProp(TObject* obj, const UnicodeString& name, const UnicodeString& value) {
    SetStrProp(obj, &Need(obj, name), value);
}
TObject* GetObjectProp(TObject* obj, const UnicodeString& name) { return GetObjectProp(obj, &Need(obj, name)); }

void SetObjectProp(TObject* obj, const UnicodeString& name, TObject* value) {
    const TPropInfo* p = &Need(obj, name);
    // Checks the property's kind but not the class of `value`, which goes to the setter as given,
    // null included.
    Setter(p, p->Kind == tkClass, &TPropInfo::SetObject, "a class")(obj, value);
}

TMethod GetMethodProp(TObject* obj, const UnicodeString& name) { return GetMethodProp(obj, &Need(obj, name)); }
void SetMethodProp(TObject* obj, const UnicodeString& name, const TMethod& value) {
    SetMethodProp(obj, &Need(obj, name), value);
}
Variant GetVariantProp(TObject* obj, const UnicodeString& name) { return GetVariantProp(obj, &Need(obj, name)); }
void SetVariantProp(TObject* obj, const UnicodeString& name, const Variant& value) {
    SetVariantProp(obj, &Need(obj, name), value);
}

// The first entry with the value wins, and `ident` is left alone when none matches.
bool IntToIdent(int value, UnicodeString& ident, const TIdentMapEntry* map, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (map[i].Value == value) {
            ident = UnicodeString(map[i].Name);
            return true;
        }
    }
    return false;
}

// Compares without case; the first match wins, and `value` is left alone when none does.
bool IdentToInt(const UnicodeString& ident, int& value, const TIdentMapEntry* map, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (ident.CompareIC(UnicodeString(map[i].Name)) == 0) {
            value = map[i].Value;
            return true;
        }
    }
    return false;
}

// An ordinal outside the table gives the empty text, not an error, so GetEnumProp does not raise
// for such a value.
UnicodeString GetEnumName(const TEnumInfo& info, int64_t value) {
    if (value < 0 || value >= static_cast<int64_t>(info.Names.size())) return UnicodeString();
    return UnicodeString(info.Names[static_cast<size_t>(value)]);
}

// Compares without case and answers the index, which is the ordinal; -1 means no such name.
int GetEnumValue(const TEnumInfo& info, const UnicodeString& identifier) {
    for (size_t i = 0; i < info.Names.size(); ++i)
        if (UnicodeString(info.Names[i]).CompareIC(identifier) == 0) return static_cast<int>(i);
    return -1;
}

UnicodeString GetEnumProp(TObject* obj, const UnicodeString& name) {
    const TPropInfo& p = Need(obj, name);
    if (p.Kind != tkEnumeration || !p.Enum) WrongKind(p, "an enumeration");
    return GetEnumName(*p.Enum, p.GetOrd(obj));
}

// Takes names only, whereas SetPropValue also reads an index. Each check comes before the setter,
// so a refused call leaves the property as it was.
void SetEnumProp(TObject* obj, const UnicodeString& name, const UnicodeString& identifier) {
    const TPropInfo& p = Need(obj, name);
    if (p.Kind != tkEnumeration || !p.Enum) WrongKind(p, "an enumeration");
    int v = GetEnumValue(*p.Enum, identifier);
    if (v < 0) throw EPropertyError(u"Invalid property value " + identifier + u" of " + p.Name);
    if (!p.SetOrd) ReadOnly(p);
    p.SetOrd(obj, v);
}

UnicodeString GetSetProp(TObject* obj, const UnicodeString& name, bool brackets) {
    const TPropInfo& p = Need(obj, name);
    if (p.Kind != tkSet) WrongKind(p, "a set");
    return SetText(p, p.GetOrd(obj), brackets);
}

void SetSetProp(TObject* obj, const UnicodeString& name, const UnicodeString& text) {
    const TPropInfo& p = Need(obj, name);
    if (p.Kind != tkSet) WrongKind(p, "a set");
    if (!p.SetOrd) ReadOnly(p);
    // The text replaces the whole set. It is parsed before the setter is entered, so a bad element
    // changes nothing.
    p.SetOrd(obj, SetFromText(p, text));
}

// Walks the path with 1-based positions. For "Font.Color" the dot is at 5, so the first step is
// SubString(1, 4), and the next starts at 6 and takes the remaining 5 characters. The result pairs
// the object owning the last property with its descriptor.
std::pair<TObject*, const TPropInfo*> ResolvePropPath(TObject* obj, const UnicodeString& path) {
    TObject* cur = obj;
    int start = 1;
    for (;;) {
        int dot = path.Pos(u".", start);
        UnicodeString step = dot ? path.SubString(start, dot - start) : path.SubString(start, path.Length() - start + 1);
        const TPropInfo& p = Need(cur, step);
        // The last step returns before its value is read, so it may be of any kind; only the steps
        // before it must be non-nil objects.
        if (!dot) return {cur, &p};
        if (p.Kind != tkClass) throw EPropertyError(u"Property " + step + u" of path " + path + u" is no object");
        TObject* next = p.GetObject(cur);
        if (!next) throw EPropertyError(u"Property " + step + u" of path " + path + u" is nil");
        cur = next;
        start = dot + 1;
    }
}

UnicodeString GetPropValue(TObject* obj, const UnicodeString& path) {
    auto [o, p] = ResolvePropPath(obj, path);
    switch (p->Kind) {
        case tkEnumeration: return GetEnumName(*p->Enum, p->GetOrd(o));
        case tkSet: return SetText(*p, p->GetOrd(o), true);
        case tkInteger:
        case tkInt64:
        case tkChar:
        case tkWChar: {
            int64_t v = p->GetOrd(o);
            // A colour has an integer kind, so only its type name tells it apart from a plain
            // number.
            if (p->TypeName == u"TColor" && gColorToText) return gColorToText(v);
            return UnicodeString(std::to_string(v).c_str());
        }
        case tkFloat: {
            char buf[64];
            // Fifteen significant digits keep binary remainders out of the text: 0.1 reads "0.1",
            // where seventeen would give 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.15g", p->GetFloat(o));
            return UnicodeString(buf);
        }
        case tkString:
        case tkLString:
        case tkWString:
        case tkUString: return p->GetStr(o);
        case tkClass: {
            TObject* v = p->GetObject(o);
            if (!v) return UnicodeString();
            // An object is shown by its own Name property when it has one of kind tkUString, even
            // if that is empty, otherwise by its class name.
            if (const TPropInfo* n = GetPropInfo(v, u"Name"); n && n->Kind == tkUString) return n->GetStr(v);
            return v->ClassName();
        }
        // Tells only whether a handler is assigned; SetPropValue does not take this text back.
        case tkMethod: return p->GetMethod(o).Assigned() ? UnicodeString(u"(handler)") : UnicodeString();
        default: return UnicodeString();
    }
}

void SetPropValue(TObject* obj, const UnicodeString& path, const UnicodeString& text) {
    auto [o, p] = ResolvePropPath(obj, path);
    // Tested before the text is read, so a read-only property is reported as such even when the
    // text is bad too.
    if (!p->Writable()) ReadOnly(*p);
    switch (p->Kind) {
        case tkEnumeration: {
            int v = GetEnumValue(*p->Enum, text.Trim());
            int64_t n;
            // A name is tried first, then an index within the table: for a Boolean both "true" and
            // "1" give 1, while "2" raises.
            if (v < 0 && ParseInt64(text, n) && n >= 0 && n < static_cast<int64_t>(p->Enum->Names.size())) v = static_cast<int>(n);
            if (v < 0) throw EPropertyError(u"Invalid property value " + text + u" of " + p->Name);
            p->SetOrd(o, v);
            return;
        }
        case tkSet: p->SetOrd(o, SetFromText(*p, text)); return;
        case tkInteger:
        case tkInt64:
        case tkChar:
        case tkWChar: {
            int64_t v;
            bool ok = (p->TypeName == u"TColor" && gColorFromText) ? gColorFromText(text.Trim(), v) : ParseInt64(text, v);
            if (!ok) throw EPropertyError(u"Invalid property value " + text + u" of " + p->Name);
            // Accepts the signed and the unsigned 32-bit range together, -2147483648 to
            // 4294967295; tkInt64 is exempt.
            if (p->Kind != tkInt64 && (v < INT32_MIN || v > UINT32_MAX))
                throw EPropertyError(u"Value out of range for property " + p->Name);
            p->SetOrd(o, v);
            return;
        }
        case tkFloat: {
            std::string s = Utf8(text.Trim());
            for (auto& c : s)
                if (c == ',') c = '.';
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            // The whole text must be used up, and "inf", "nan" or an overflow such as "1e999" is
            // refused as not finite.
            if (s.empty() || !end || *end || !std::isfinite(d))
                throw EPropertyError(u"Invalid property value " + text + u" of " + p->Name);
            p->SetFloat(o, d);
            return;
        }
        // Text goes in as given, with its blanks, unlike the kinds above, which trim it.
        case tkString:
        case tkLString:
        case tkWString:
        case tkUString: p->SetStr(o, text); return;
        default: throw EPropertyError(u"Property " + p->Name + u" cannot be set from text");
    }
}
