/*
 * Converts published properties to text or variants and back, with the property's kind choosing
 * the conversion. The overloads that take a name look the property up and pass it to those that
 * take a TPropInfo. The path functions first reduce a dotted path to the object holding its last
 * segment, then go on by name. The reading and writing switches mirror each other, so a change to
 * a text form in one needs the same change in the other. Nothing is remembered between calls.
 */
#include "baselib/system/PROP_Typinfo.h"

#include "baselib/strings/Btl_str_utilitiesw.h"
#include "baselib/values/BTL_StringList.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"

namespace PROP {

namespace {

// The declared type name decides, not the object held, so a property declared with another list
// class is handled like a plain class property.
bool IsStringListType(const TTypeInfo& type) { return type.TypeName == u"TStringList" || type.TypeName == u"TStrings"; }

// Significant digits for each float type. A single holding 0.1 reads as 0.10000000149... once
// widened to double; 7 digits give back "0.1", while 15 would record the conversion noise.
int FloatPrecision(TFloatType type) {
    switch (type) {
        case ftSingle: return 7;
        case ftDouble: return 15;
        default: return 18;
    }
}

// Colours and cursors with a known identifier are written by that name, so a TColor of 255 becomes
// "clRed"; a value without one falls through to the plain number.
UnicodeString IntegerText(const TPropInfo& prop, int64_t value) {
    UnicodeString ident;
    if (prop.TypeName == u"TColor" && ColorToIdent(static_cast<TColor>(value), ident)) return ident;
    if (prop.TypeName == u"TCursor" && CursorToIdent(static_cast<int>(value), ident)) return ident;
    return IntToStr(value);
}

// Reverses IntegerText: the identifier is tried first, then the number, so "clRed" and "255" both
// give 255 for a TColor. Text that is neither ends in StrToInt, which raises EConvertError.
int IntegerFromText(const TPropInfo& prop, const UnicodeString& text) {
    if (prop.TypeName == u"TColor") {
        TColor color;
        if (IdentToColor(text, color)) return color;
    } else if (prop.TypeName == u"TCursor") {
        int cursor;
        if (IdentToCursor(text, cursor)) return cursor;
    }
    return StrToInt(text);
}

}  // namespace

UnicodeString RemoveBrackets(const UnicodeString& text) {
    // Positions are 1-based: "[a,b]" has length 5, so three characters from position 2 give "a,b".
    // "[]" gives empty text, and a lone "[" fails the length test and stays as it is.
    if (text.Length() >= 2 && text[1] == u'[' && text[text.Length()] == u']') return text.SubString(2, text.Length() - 2);
    return text;
}

bool HasProp(TObject* object, const UnicodeString& name) { return GetPropInfo(object, name) != nullptr; }

// The leading :: selects the platform's lookup instead of this function itself.
const TPropInfo* GetPropInfo(TObject* object, const UnicodeString& name) { return ::GetPropInfo(object, name); }

const TTypeInfo* GetPropType(TObject* object, const UnicodeString& name) {
    const TPropInfo* prop = GetPropInfo(object, name);
    return prop ? prop->PropType() : nullptr;
}

TTypeKind GetPropTypeKind(TObject* object, const UnicodeString& name) {
    const TPropInfo* prop = GetPropInfo(object, name);
    return prop ? prop->Kind : tkUnknown;
}

// The names flag matters only for events and for class properties that are not string lists. The
// names it yields are labels: SetPropValueFromString ignores both kinds of property.
UnicodeString GetPropValueAsString(TObject* object, const TPropInfo* prop, bool names) {
    switch (prop->Kind) {
        case tkInteger: return IntegerText(*prop, GetOrdProp(object, prop));
        // The ordinal is a single byte in the ANSI code page, so it goes through AnsiString to
        // become the right Unicode character.
        case tkChar: return UnicodeString(AnsiString(static_cast<char>(GetOrdProp(object, prop))));
        case tkEnumeration: return GetEnumName(*prop->Enum, GetOrdProp(object, prop));
        case tkFloat:
            return FloatToStrF(GetFloatProp(object, prop), ffGeneral, FloatPrecision(prop->FloatType), 0);
        case tkString:
        case tkLString:
        case tkWString:
        case tkUString: return GetStrProp(object, prop);
        case tkClass:
            if (IsStringListType(*prop)) {
                // A list property that holds no list has nothing to record.
                auto* lines = dynamic_cast<TStrings*>(GetObjectProp(object, prop));
                // The brackets keep an empty list, "[]", distinct from a property without a list,
                // which gives empty text.
                return lines ? u"[" + lines->CommaText() + u"]" : UnicodeString();
            }
            return names ? prop->TypeName : UnicodeString();
        case tkMethod: return names ? prop->Name : UnicodeString();
        default: return UnicodeString();
    }
}

UnicodeString GetPropValueAsString(TObject* object, const UnicodeString& name, bool names) {
    // A missing property and an empty value look alike here; HasProp tells them apart.
    const TPropInfo* prop = GetPropInfo(object, name);
    return prop ? GetPropValueAsString(object, prop, names) : UnicodeString();
}

void SetPropValueFromString(TObject* object, const TPropInfo* prop, const UnicodeString& text) {
    switch (prop->Kind) {
        case tkInteger: SetOrdProp(object, prop, IntegerFromText(*prop, text)); return;
        case tkChar: {
            // The character in the code page, so that what was read as one sets the same again;
            // an empty text names no character and changes nothing.
            if (text.IsEmpty()) return;
            AnsiString ansi(text.SubString(1, 1));
            // The cast to unsigned keeps bytes above 127 positive: 0xE9 is stored as 233, not -23.
            // A character that converts to nothing is stored as a question mark.
            SetOrdProp(object, prop, static_cast<unsigned char>(ansi.IsEmpty() ? '?' : ansi[1]));
            return;
        }
        case tkEnumeration: {
            // A text that names no value leaves the property as it is.
            int value = GetEnumValue(*prop->Enum, text);
            if (value >= 0) SetOrdProp(object, prop, value);
            return;
        }
        case tkFloat: SetFloatProp(object, prop, static_cast<double>(StrToFloat(text))); return;
        case tkString:
        case tkLString:
        case tkWString:
        case tkUString: SetStrProp(object, prop, text); return;
        case tkClass: {
            if (!IsStringListType(*prop)) return;
            auto* lines = dynamic_cast<TStrings*>(GetObjectProp(object, prop));
            if (!lines) return;
            // The existing list object is refilled, never replaced, so the object keeps the list
            // it holds.
            if (text.IsEmpty()) lines->Clear();
            else lines->CommaText(RemoveBrackets(text));
            return;
        }
        default: return;
    }
}

void SetPropValueFromString(TObject* object, const UnicodeString& name, const UnicodeString& text) {
    if (const TPropInfo* prop = GetPropInfo(object, name)) SetPropValueFromString(object, prop, text);
}

Variant GetPropValueAsVariant(TObject* object, const TPropInfo* prop) {
    switch (prop->Kind) {
        case tkInteger:
        // Enumerations come out as their ordinal here, unlike the text form, which gives the
        // value's name.
        case tkEnumeration: return Variant(static_cast<int>(GetOrdProp(object, prop)));
        case tkChar: return Variant(static_cast<int8_t>(GetOrdProp(object, prop)));
        case tkFloat: return Variant(GetFloatProp(object, prop));
        case tkString:
        case tkLString:
        case tkWString:
        case tkUString: return Variant(GetStrProp(object, prop));
        case tkVariant: return GetVariantProp(object, prop);
        default: return System::Null();
    }
}

Variant GetPropValueAsVariant(TObject* object, const UnicodeString& name) {
    const TPropInfo* prop = GetPropInfo(object, name);
    return prop ? GetPropValueAsVariant(object, prop) : System::Null();
}

TObject* GetPropObject(TObject* object, const UnicodeString& name) {
    const TPropInfo* prop = GetPropInfo(object, name);
    // The kind is tested before the read because GetObjectProp is meant for class properties only.
    if (!prop || prop->Kind != tkClass) return nullptr;
    return GetObjectProp(object, prop);
}

bool ResolvePropPath(TObject* object, const UnicodeString& path, TObject*& owner, UnicodeString& leaf) {
    // A path without a dot is accepted without looking the property up, so true does not mean that
    // the last segment exists; the functions that use the leaf handle a missing one.
    if (!path.Pos(u".")) {
        owner = object;
        leaf = path;
        return true;
    }
    // Dots become commas so that the string list does the splitting. "Font.Color" gives two
    // segments: the loop runs once and moves to the Font object, and "Color" is left as the leaf.
    BTL::CStringList segments(BTL::ExchangeAll(path, u".", u","));
    TObject* current = object;
    for (int i = 0; i + 1 < segments.getCount(); ++i) {
        current = GetPropObject(current, segments[i]);
        if (!current) return false;
    }
    owner = current;
    leaf = segments.getCount() ? segments[segments.getCount() - 1] : UnicodeString();
    return true;
}

TObject* GetPropPathObject(TObject* object, const UnicodeString& path) {
    TObject* owner = nullptr;
    UnicodeString leaf;
    if (!ResolvePropPath(object, path, owner, leaf)) return nullptr;
    return GetPropObject(owner, leaf);
}

UnicodeString GetPropPathValueAsString(TObject* object, const UnicodeString& path, bool names) {
    TObject* owner = nullptr;
    UnicodeString leaf;
    if (!ResolvePropPath(object, path, owner, leaf)) return UnicodeString();
    return GetPropValueAsString(owner, leaf, names);
}

void SetPropPathValueFromString(TObject* object, const UnicodeString& path, const UnicodeString& text) {
    TObject* owner = nullptr;
    UnicodeString leaf;
    if (ResolvePropPath(object, path, owner, leaf)) SetPropValueFromString(owner, leaf, text);
}

bool GetItemPropValuesAsString(TCollection* collection, const UnicodeString& name, UnicodeString& text) {
    // The item class is asked, not an item, so an empty collection still succeeds and gives "[]".
    // Three items with the values 10, 20 and 30 give "[10,20,30]".
    if (!::GetPropInfo(collection->ItemClass(), name)) return false;
    BTL::CStringList values;
    for (int i = 0; i < collection->GetCount(); ++i)
        values.Add(GetPropValueAsString(collection->GetItem(i), name, false));
    text = u"[" + values.GetCommaText() + u"]";
    return true;
}

bool SetItemPropValuesFromString(TCollection* collection, const UnicodeString& name, const UnicodeString& text) {
    if (!::GetPropInfo(collection->ItemClass(), name)) return false;
    BTL::CStringList values(RemoveBrackets(text));
    // The shorter side ends the loop: "[5,6]" on three items sets the first two. If setting one
    // item raises an error, the items before it keep their new values.
    for (int i = 0; i < values.getCount() && i < collection->GetCount(); ++i)
        SetPropValueFromString(collection->GetItem(i), name, values[i]);
    return true;
}

}  // namespace PROP
