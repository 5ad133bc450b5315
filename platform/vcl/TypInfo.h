// Published properties by name: every class lists its properties with kind, type name, getter
// and setter (and the identifiers of enumerations and sets), so that code can read and write
// them by name and by path ("Font.Color"), as the form files, property documents and control
// utilities do. Events are method properties whose values are handler objects. The kinds keep
// the platform's numbers, which stored type tests compare.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/vcl/NotifyEvent.h"
#include "platform/vcl/Object.h"
#include "platform/vcl/Variant.h"

enum TTypeKind {
    tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod, tkWChar,
    tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray, tkUString,
    tkClassRef, tkPointer, tkProcedure, tkMRecord
};

// The precision class of a float property.
enum TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// Identifiers of an enumeration, in ordinal order.
struct TEnumInfo {
    const char* TypeName;
    std::vector<const char*> Names;
};

template <class E>
struct EnumTraits;  // specialised by ZENTA_ENUM_INFO

#define ZENTA_ENUM_INFO(E, ...)                                      \
    template <>                                                      \
    struct EnumTraits<E> {                                           \
        static const TEnumInfo& Info() {                             \
            static const TEnumInfo info{#E, {__VA_ARGS__}};          \
            return info;                                             \
        }                                                            \
    }

// A set of enumeration values, as the platform's set types (TAnchors, TFontStyles).
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items) bits_ |= Bit(e);
    }
    static constexpr TSet FromBits(uint32_t bits) {
        TSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr uint32_t Bits() const { return bits_; }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    TSet& operator<<(E e) {
        bits_ |= Bit(e);
        return *this;
    }
    TSet& operator>>(E e) {
        bits_ &= ~Bit(e);
        return *this;
    }
    friend constexpr bool operator==(TSet a, TSet b) { return a.bits_ == b.bits_; }

private:
    static constexpr uint32_t Bit(E e) { return 1u << static_cast<unsigned>(e); }
    uint32_t bits_ = 0;
};

template <class S>
struct SetTraits;  // specialised by ZENTA_SET_INFO: the set type's name and its element type

#define ZENTA_SET_INFO(S, E)                          \
    template <>                                       \
    struct SetTraits<S> {                             \
        using Element = E;                            \
        static const char* Name() { return #S; }      \
    }

// A set of property kinds (every kind has a number below 32).
using TTypeKinds = TSet<TTypeKind>;
constexpr TTypeKinds tkAny = TTypeKinds::FromBits((1u << (tkMRecord + 1)) - 1);
constexpr TTypeKinds tkMethods = TTypeKinds{tkMethod};
constexpr TTypeKinds tkProperties = TTypeKinds::FromBits(tkAny.Bits() & ~tkMethods.Bits());
// The string kinds: short, 8-bit, wide and Unicode strings.
constexpr bool IsStringKind(TTypeKind k) { return k == tkString || k == tkLString || k == tkWString || k == tkUString; }

// The type of a property as declared: its kind and name, and what the kind needs besides.
struct TTypeInfo {
    TTypeKind Kind = tkUnknown;
    UnicodeString TypeName;
    const TEnumInfo* Enum = nullptr;  // enumerations, Boolean and the elements of sets
    TClass PropClass = nullptr;       // class properties: the declared class
    TFloatType FloatType = ftDouble;  // float properties
};

// One published property; it carries the type information of its declared type.
struct TPropInfo : TTypeInfo {
    UnicodeString Name;
    const TTypeInfo* PropType() const { return this; }
    std::function<int64_t(TObject*)> GetOrd;
    std::function<void(TObject*, int64_t)> SetOrd;
    std::function<double(TObject*)> GetFloat;
    std::function<void(TObject*, double)> SetFloat;
    std::function<UnicodeString(TObject*)> GetStr;
    std::function<void(TObject*, const UnicodeString&)> SetStr;
    std::function<TObject*(TObject*)> GetObject;
    std::function<void(TObject*, TObject*)> SetObject;
    std::function<TMethod(TObject*)> GetMethod;
    std::function<void(TObject*, const TMethod&)> SetMethod;
    std::function<Variant(TObject*)> GetVariant;
    std::function<void(TObject*, const Variant&)> SetVariant;
    bool Writable() const { return SetOrd || SetFloat || SetStr || SetObject || SetMethod || SetVariant; }
};

const TEnumInfo& BooleanEnumInfo();

// Adds the properties of one class; a name the class lists again replaces its ancestor's.
void RegisterProperties(TClass cls, std::vector<TPropInfo> props);

// The property of that name (any letter case), the class's own before its ancestors'; null when none.
const TPropInfo* GetPropInfo(TClass cls, const UnicodeString& name);
const TPropInfo* GetPropInfo(const TObject* obj, const UnicodeString& name);
// All published properties, the ancestors' first, each name once.
std::vector<const TPropInfo*> GetPropList(TClass cls);
// The properties of the given kinds: their number; with a list, the entries are also written to
// it (room for that number), sorted by name (any letter case) when asked, else in the order above.
int GetPropList(TClass cls, TTypeKinds kinds, const TPropInfo** list, bool sorted = true);
bool IsPublishedProp(const TObject* obj, const UnicodeString& name);
// The kind of a property, tkUnknown when there is none.
TTypeKind PropType(const TObject* obj, const UnicodeString& name);

// Access by name; an unknown property or the wrong kind raises EPropertyError.
int64_t GetOrdProp(TObject* obj, const UnicodeString& name);
void SetOrdProp(TObject* obj, const UnicodeString& name, int64_t value);
double GetFloatProp(TObject* obj, const UnicodeString& name);
void SetFloatProp(TObject* obj, const UnicodeString& name, double value);
UnicodeString GetStrProp(TObject* obj, const UnicodeString& name);
void SetStrProp(TObject* obj, const UnicodeString& name, const UnicodeString& value);
TObject* GetObjectProp(TObject* obj, const UnicodeString& name);
void SetObjectProp(TObject* obj, const UnicodeString& name, TObject* value);
TMethod GetMethodProp(TObject* obj, const UnicodeString& name);
void SetMethodProp(TObject* obj, const UnicodeString& name, const TMethod& value);
Variant GetVariantProp(TObject* obj, const UnicodeString& name);
void SetVariantProp(TObject* obj, const UnicodeString& name, const Variant& value);
// The same on a property already found; it has to be one of the object's class.
int64_t GetOrdProp(TObject* obj, const TPropInfo* prop);
void SetOrdProp(TObject* obj, const TPropInfo* prop, int64_t value);
double GetFloatProp(TObject* obj, const TPropInfo* prop);
void SetFloatProp(TObject* obj, const TPropInfo* prop, double value);
UnicodeString GetStrProp(TObject* obj, const TPropInfo* prop);
void SetStrProp(TObject* obj, const TPropInfo* prop, const UnicodeString& value);
TObject* GetObjectProp(TObject* obj, const TPropInfo* prop);
TMethod GetMethodProp(TObject* obj, const TPropInfo* prop);
void SetMethodProp(TObject* obj, const TPropInfo* prop, const TMethod& value);
Variant GetVariantProp(TObject* obj, const TPropInfo* prop);
void SetVariantProp(TObject* obj, const TPropInfo* prop, const Variant& value);
UnicodeString GetEnumProp(TObject* obj, const UnicodeString& name);
void SetEnumProp(TObject* obj, const UnicodeString& name, const UnicodeString& identifier);
UnicodeString GetSetProp(TObject* obj, const UnicodeString& name, bool brackets = true);
void SetSetProp(TObject* obj, const UnicodeString& name, const UnicodeString& text);

// Identifiers of integer constants (colours, cursors): the first entry of the value or of the
// identifier (any letter case) wins.
struct TIdentMapEntry {
    int Value;
    const char* Name;
};
template <size_t N>
bool IntToIdent(int value, UnicodeString& ident, const TIdentMapEntry (&map)[N]) {
    return IntToIdent(value, ident, map, N);
}
template <size_t N>
bool IdentToInt(const UnicodeString& ident, int& value, const TIdentMapEntry (&map)[N]) {
    return IdentToInt(ident, value, map, N);
}
bool IntToIdent(int value, UnicodeString& ident, const TIdentMapEntry* map, size_t count);
bool IdentToInt(const UnicodeString& ident, int& value, const TIdentMapEntry* map, size_t count);

UnicodeString GetEnumName(const TEnumInfo& info, int64_t value);
// -1 when the identifier is not one of the enumeration's (any letter case).
int GetEnumValue(const TEnumInfo& info, const UnicodeString& identifier);

// Any property as text and from text, by name or by dotted path through class properties
// ("Font.Color"): numbers in decimal, colours by name where they have one, enumerations by
// identifier, sets as "[a,b]", Booleans as "True"/"False", class properties as the
// component's name, method properties as "" or "(handler)" (read only as text).
UnicodeString GetPropValue(TObject* obj, const UnicodeString& path);
void SetPropValue(TObject* obj, const UnicodeString& path, const UnicodeString& text);
// The object and the property that a path ends in; raises EPropertyError when a step is missing.
std::pair<TObject*, const TPropInfo*> ResolvePropPath(TObject* obj, const UnicodeString& path);

// Text conversion for TColor, supplied by the graphics unit.
void SetColorTextConverters(UnicodeString (*toText)(int64_t), bool (*fromText)(const UnicodeString&, int64_t&));

// Building a class's property table in its unit:
//   static const bool kProps = (Published<TControl>()
//       .Prop("Left", &TControl::GetLeft, &TControl::SetLeft)
//       .Event("OnClick", "TNotifyEvent", &TControl::OnClick), true);
namespace typinfo_detail {
template <class M>
struct MemberReturn;
template <class C, class R>
struct MemberReturn<R (C::*)() const> {
    using type = std::decay_t<R>;
};
template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {};
template <class T>
struct IsClosure : std::false_type {};
template <class... A>
struct IsClosure<TClosure<A...>> : std::true_type {};
}  // namespace typinfo_detail

template <class C>
class Published {
public:
    Published() = default;
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;
    ~Published() { RegisterProperties(C::StaticClass(), std::move(props_)); }

    // Getter and setter members; the setter may be nullptr for a read-only property.
    template <class G, class S>
    Published& Prop(const char* name, G get, S set, const char* typeName = nullptr) {
        using T = typename typinfo_detail::MemberReturn<G>::type;
        std::function<T(C&)> g = [get](C& c) -> T { return (c.*get)(); };
        std::function<void(C&, const T&)> s;
        if constexpr (!std::is_same_v<S, std::nullptr_t>) s = [set](C& c, const T& v) { (c.*set)(v); };
        Add<T>(name, typeName, g, s);
        return *this;
    }
    // A plain field.
    template <class T>
    Published& Field(const char* name, T C::*field, const char* typeName = nullptr) {
        std::function<T(C&)> g = [field](C& c) -> T { return c.*field; };
        std::function<void(C&, const T&)> s = [field](C& c, const T& v) { c.*field = v; };
        Add<T>(name, typeName, g, s);
        return *this;
    }
    // An event field (a TClosure member).
    template <class E>
    Published& Event(const char* name, const char* typeName, E C::*field) {
        TPropInfo p = Base(name, tkMethod, typeName);
        p.GetMethod = [field](TObject* o) { return (static_cast<C*>(o)->*field).ToMethod(); };
        p.SetMethod = [field](TObject* o, const TMethod& m) { static_cast<C*>(o)->*field = E::FromMethod(m); };
        props_.push_back(std::move(p));
        return *this;
    }

    // An event read and written through accessors (one kept by a helper object).
    template <class G, class S>
    Published& Event(const char* name, const char* typeName, G get, S set) {
        using E = typename typinfo_detail::MemberReturn<G>::type;
        TPropInfo p = Base(name, tkMethod, typeName);
        p.GetMethod = [get](TObject* o) { return (static_cast<C*>(o)->*get)().ToMethod(); };
        p.SetMethod = [set](TObject* o, const TMethod& m) { (static_cast<C*>(o)->*set)(E::FromMethod(m)); };
        props_.push_back(std::move(p));
        return *this;
    }

private:
    static TPropInfo Base(const char* name, TTypeKind kind, const char* typeName) {
        TPropInfo p;
        p.Name = UnicodeString(name);
        p.Kind = kind;
        p.TypeName = UnicodeString(typeName);
        return p;
    }

    template <class T>
    void Add(const char* name, const char* typeName, std::function<T(C&)> g, std::function<void(C&, const T&)> s) {
        using namespace typinfo_detail;
        TPropInfo p;
        if constexpr (std::is_same_v<T, bool>) {
            p = Base(name, tkEnumeration, typeName ? typeName : "Boolean");
            p.Enum = &BooleanEnumInfo();
            p.GetOrd = [g](TObject* o) -> int64_t { return g(*static_cast<C*>(o)) ? 1 : 0; };
            if (s) p.SetOrd = [s](TObject* o, int64_t v) { s(*static_cast<C*>(o), v != 0); };
        } else if constexpr (std::is_enum_v<T>) {
            p = Base(name, tkEnumeration, typeName ? typeName : EnumTraits<T>::Info().TypeName);
            p.Enum = &EnumTraits<T>::Info();
            p.GetOrd = [g](TObject* o) -> int64_t { return static_cast<int64_t>(g(*static_cast<C*>(o))); };
            if (s) p.SetOrd = [s](TObject* o, int64_t v) { s(*static_cast<C*>(o), static_cast<T>(v)); };
        } else if constexpr (IsSet<T>::value) {
            using E = typename SetTraits<T>::Element;
            p = Base(name, tkSet, typeName ? typeName : SetTraits<T>::Name());
            p.Enum = &EnumTraits<E>::Info();
            p.GetOrd = [g](TObject* o) -> int64_t { return g(*static_cast<C*>(o)).Bits(); };
            if (s) p.SetOrd = [s](TObject* o, int64_t v) { s(*static_cast<C*>(o), T::FromBits(static_cast<uint32_t>(v))); };
        } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, char16_t>) {
            constexpr bool wide = std::is_same_v<T, char16_t>;
            p = Base(name, wide ? tkWChar : tkChar, typeName ? typeName : (wide ? "WideChar" : "AnsiChar"));
            p.GetOrd = [g](TObject* o) -> int64_t {
                return static_cast<int64_t>(static_cast<std::make_unsigned_t<T>>(g(*static_cast<C*>(o))));
            };
            if (s) p.SetOrd = [s](TObject* o, int64_t v) { s(*static_cast<C*>(o), static_cast<T>(v)); };
        } else if constexpr (std::is_integral_v<T>) {
            p = Base(name, sizeof(T) > 4 ? tkInt64 : tkInteger, typeName ? typeName : (sizeof(T) > 4 ? "Int64" : "Integer"));
            p.GetOrd = [g](TObject* o) -> int64_t { return static_cast<int64_t>(g(*static_cast<C*>(o))); };
            if (s) p.SetOrd = [s](TObject* o, int64_t v) { s(*static_cast<C*>(o), static_cast<T>(v)); };
        } else if constexpr (std::is_floating_point_v<T> || std::is_same_v<T, Currency>) {
            constexpr TFloatType ft = std::is_same_v<T, float>    ? ftSingle
                                      : std::is_same_v<T, double> ? ftDouble
                                      : std::is_same_v<T, Currency> ? ftCurr
                                                                    : ftExtended;
            static constexpr const char* kNames[] = {"Single", "Double", "Extended", "Comp", "Currency"};
            p = Base(name, tkFloat, typeName ? typeName : kNames[ft]);
            p.FloatType = ft;
            p.GetFloat = [g](TObject* o) -> double { return static_cast<double>(g(*static_cast<C*>(o))); };
            if (s) p.SetFloat = [s](TObject* o, double v) { s(*static_cast<C*>(o), static_cast<T>(v)); };
        } else if constexpr (std::is_same_v<T, UnicodeString>) {
            p = Base(name, tkUString, typeName ? typeName : "UnicodeString");
            p.GetStr = [g](TObject* o) { return g(*static_cast<C*>(o)); };
            if (s) p.SetStr = [s](TObject* o, const UnicodeString& v) { s(*static_cast<C*>(o), v); };
        } else if constexpr (std::is_same_v<T, AnsiString>) {
            p = Base(name, tkLString, typeName ? typeName : "AnsiString");
            p.GetStr = [g](TObject* o) { return UnicodeString(g(*static_cast<C*>(o))); };
            if (s) p.SetStr = [s](TObject* o, const UnicodeString& v) { s(*static_cast<C*>(o), AnsiString(v)); };
        } else if constexpr (std::is_same_v<T, Variant>) {
            p = Base(name, tkVariant, typeName ? typeName : "Variant");
            p.GetVariant = [g](TObject* o) { return g(*static_cast<C*>(o)); };
            if (s) p.SetVariant = [s](TObject* o, const Variant& v) { s(*static_cast<C*>(o), v); };
        } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<TObject, std::remove_pointer_t<T>>) {
            using P = std::remove_pointer_t<T>;
            p = Base(name, tkClass, typeName ? typeName : P::StaticClass()->Name());
            p.PropClass = P::StaticClass();
            p.GetObject = [g](TObject* o) -> TObject* { return g(*static_cast<C*>(o)); };
            if (s) {
                p.SetObject = [s](TObject* o, TObject* v) {
                    if (v && !v->InheritsFrom(P::StaticClass())) RaiseMethodTypeMismatch(typeid(P), &typeid(*v));
                    s(*static_cast<C*>(o), static_cast<P*>(v));
                };
            }
        } else {
            static_assert(sizeof(T) == 0, "no property kind for this type");
        }
        props_.push_back(std::move(p));
    }

    std::vector<TPropInfo> props_;
};
