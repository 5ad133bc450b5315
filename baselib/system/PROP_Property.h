// Recorded properties: a name (a property, a dotted path such as Font.Color, or a collection
// property with an item property such as Columns.Caption) and its value as text, and ordered
// collections of them. They are captured from live objects, compared as texts, written to and
// parsed from the documents' one-line texts, and set on live objects again.
#pragma once

#include <vector>

#include "baselib/system/PROP_Filter.h"
#include "platform/vcl/Collections.h"
#include "platform/vcl/StringList.h"

namespace PROP {

class CProperty {
public:
    CProperty(const CProperty& other) = default;
    CProperty(const UnicodeString& name, const UnicodeString& value);
    // The value of the object's property of that plain name.
    CProperty(const UnicodeString& name, TObject* object);
    // A property text as SetProperty reads it; empty when it has no known form.
    explicit CProperty(const UnicodeString& text);
    CProperty& operator=(const CProperty& other) = default;
    friend bool operator==(const CProperty& a, const CProperty& b) {
        return a.mName == b.mName && a.mValue == b.mValue;
    }
    friend bool operator!=(const CProperty& a, const CProperty& b) { return !(a == b); }

    void SetProperty(const UnicodeString& name, TObject* object);
    // Name(value), name=value, or one of the keywords visible, invisible, readonly, required,
    // active and inactive; any other text changes nothing.
    void SetProperty(const UnicodeString& text);
    // The text SetProperty reads back: a keyword for Visible, ReadOnly, Required and Active where
    // one fits, else Name(value).
    UnicodeString GetPropString() const;
    UnicodeString ToString() const { return mName + u"=" + mValue; }
    // Sets the value on the property the name leads to; a collection takes it for every item.
    void ApplyProperty(TObject* object) const;

    UnicodeString mName;
    UnicodeString mValue;
};

// Insertion order; a name may occur more than once, and lookups find the first.
class CProperties {
public:
    using Sequence = std::vector<CProperty>;

    Sequence::iterator begin() { return mProperties.begin(); }
    Sequence::iterator end() { return mProperties.end(); }
    Sequence::const_iterator begin() const { return mProperties.begin(); }
    Sequence::const_iterator end() const { return mProperties.end(); }
    size_t size() const { return mProperties.size(); }
    bool empty() const { return mProperties.empty(); }
    void clear() { mProperties.clear(); }

    const CProperty* FindProperty(const UnicodeString& name) const;
    void DeleteProperty(const UnicodeString& name);
    // Replaces the first value of that name, or appends.
    void SetProperty(const UnicodeString& name, const UnicodeString& value);
    void AddProperty(const UnicodeString& name, const UnicodeString& value);
    void AddProperty(const CProperty& property);
    // One parsed property per line.
    void AddProperties(TStrings* lines);
    // The capture walk: the properties the filter accepts, nested objects under dotted names,
    // string lists as bracketed comma texts, collections by the filter's item properties.
    void AddProperties(TObject* object, const CFilter* filter);
    void DoAddProperties(TObject* object, const UnicodeString& prefix, const CFilter* filter);
    void DoAddProperties(TCollection* collection, const UnicodeString& prefix, const CFilter* filter);
    void SetProperties(TObject* object, const CFilter* filter);
    // In order; the first conversion error stops the rest.
    void ApplyProperties(TObject* object) const;
    // The other side's properties whose values differ from this side's, with the other's values.
    void GetDifferenceOf(const CProperties& other, CProperties& out) const;
    void GetProperties(TStrings* list) const;

private:
    void Walk(TObject* object, const UnicodeString& prefix, const CFilter* filter, std::vector<TObject*>& path);
    Sequence mProperties;
};

}  // namespace PROP
