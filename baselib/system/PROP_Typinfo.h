// Published properties of any object by name and by dotted path ("Font.Color"), as the texts
// that the property documents store and as variants; one property across all items of a
// collection as one bracketed comma text. A missing property is no error: getters answer
// empty text, Null or null, setters do nothing.
#pragma once

#include "platform/vcl/Collections.h"
#include "platform/vcl/TypInfo.h"
#include "platform/vcl/Variant.h"

namespace PROP {

bool HasProp(TObject* object, const UnicodeString& name);
const TPropInfo* GetPropInfo(TObject* object, const UnicodeString& name);
const TTypeInfo* GetPropType(TObject* object, const UnicodeString& name);
// tkUnknown when there is no such property.
TTypeKind GetPropTypeKind(TObject* object, const UnicodeString& name);

// With names set, class properties give their declared type's name and events their own name.
UnicodeString GetPropValueAsString(TObject* object, const TPropInfo* prop, bool names);
UnicodeString GetPropValueAsString(TObject* object, const UnicodeString& name, bool names);
// Conversion errors of numbers (EConvertError) and the property's own errors propagate.
void SetPropValueFromString(TObject* object, const TPropInfo* prop, const UnicodeString& text);
void SetPropValueFromString(TObject* object, const UnicodeString& name, const UnicodeString& text);
Variant GetPropValueAsVariant(TObject* object, const TPropInfo* prop);
Variant GetPropValueAsVariant(TObject* object, const UnicodeString& name);

// The object a class property holds; null when the property is missing or holds no object.
TObject* GetPropObject(TObject* object, const UnicodeString& name);
TObject* GetPropPathObject(TObject* object, const UnicodeString& path);
UnicodeString GetPropPathValueAsString(TObject* object, const UnicodeString& path, bool names);
void SetPropPathValueFromString(TObject* object, const UnicodeString& path, const UnicodeString& text);

// Follows every segment of the path but the last through class properties: the object that
// holds the last one and its name. False when a segment on the way yields no object.
bool ResolvePropPath(TObject* object, const UnicodeString& path, TObject*& owner, UnicodeString& leaf);

// "[a,b]": the property of every item in item order; false (text unchanged) when the item class
// has no such property.
bool GetItemPropValuesAsString(TCollection* collection, const UnicodeString& name, UnicodeString& text);
// Item i takes line i of the comma text; surplus lines or items are left alone.
bool SetItemPropValuesFromString(TCollection* collection, const UnicodeString& name, const UnicodeString& text);

// The text without one enclosing pair of "[" and "]" (at least two characters, both present).
UnicodeString RemoveBrackets(const UnicodeString& text);

}  // namespace PROP
