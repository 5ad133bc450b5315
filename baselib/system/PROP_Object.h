// The objects a property document consists of: the recorded properties of one component under
// its document key, with a caption kept apart (captioned objects) and a shortcut (menu items),
// and a collection of them reachable by name and in insertion order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "baselib/system/PROP_Property.h"
#include "baselib/values/Utl_autoptr.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

class TMenuItem;

namespace BTL {
class CComponents;
}

namespace PROP {

class CFilter;

class CObject : public UTL::AAutoObj {
public:
    explicit CObject(const UnicodeString& name);
    CObject(const UnicodeString& name, const CProperties& properties);
    CObject(const UnicodeString& name, const UnicodeString& text);
    CObject(TObject* object, const CFilter* filter);
    ~CObject() override;

    // Name and properties captured from the object through the filter.
    virtual void SetProperties(TObject* object, const CFilter* filter);
    // Parses the one-line text of the key-per-object files; the properties are replaced.
    void SetProperties(const UnicodeString& text);
    virtual void AddProperty(const UnicodeString& name, const UnicodeString& value);
    // One property per line, each handed to AddProperty, so that a caption or shortcut written
    // as a property reaches its own field.
    virtual void AddProperties(TStrings* lines);
    virtual void ApplyProperties(TObject* object) const;
    // The property texts joined by ","; where that would not read back to the same properties
    // (several of them, blanks, commas or quotes in a value), each is enclosed in double quotes
    // with the quotes inside doubled.
    virtual UnicodeString GetPropString() const;
    virtual void GetProperties(CProperties& out) const;

    void SetProperty(const UnicodeString& name, const UnicodeString& value);
    void DeleteProperty(const UnicodeString& name);
    bool GetValue(const UnicodeString& name, UnicodeString& value) const;
    // The other's values of the properties, captions and shortcuts included, that differ from ours.
    void GetDifferenceOf(const CObject& other, CProperties& out) const;

    UnicodeString mName;
    CProperties mProperties;
};

class ACaptionProp : public CObject {
public:
    explicit ACaptionProp(const UnicodeString& name);
    ACaptionProp(const UnicodeString& name, const UnicodeString& text);

    using CObject::SetProperties;
    void AddProperty(const UnicodeString& name, const UnicodeString& value) override;
    void AddProperties(TStrings* lines) override;
    // The caption in double quotes, then "," and the properties' texts; quoted as items (quotes
    // inside doubled) where that form is needed to read back the same.
    UnicodeString GetPropString() const override;
    void GetProperties(CProperties& out) const override;

    UnicodeString mCaption;

protected:
    // The text in the files' plain layout, or with every item quoted.
    UnicodeString PropText(bool quoted) const;
};

class CMenuItem : public ACaptionProp {
public:
    explicit CMenuItem(const UnicodeString& name);
    CMenuItem(const UnicodeString& name, const UnicodeString& text);
    explicit CMenuItem(TMenuItem* item);

    using CObject::SetProperties;
    void SetProperties(TObject* object, const CFilter* filter) override;
    void AddProperty(const UnicodeString& name, const UnicodeString& value) override;
    void AddProperties(TStrings* lines) override;
    void ApplyProperties(TObject* object) const override;
    // The caption text, then "," and the shortcut in double quotes when there is one, such as
    // "&Save","Ctrl+S"; where that would not read back the same (a shortcut beside further
    // properties, quotes in the caption), every item is quoted and the shortcut is written as
    // the property ShortCut.
    UnicodeString GetPropString() const override;
    void GetProperties(CProperties& out) const override;

    void SetMenuItemProperties(TMenuItem* item);

    UnicodeString mShortcut;

protected:
    UnicodeString PropText(bool quoted) const;
};

// A text as one comma-text item in double quotes, quotes inside doubled.
UnicodeString QuotedItem(const UnicodeString& text);

class CObjects {
public:
    using Ptr = UTL::GAutoPtr<CObject>;
    using const_iterator = std::vector<Ptr>::const_iterator;
    struct NameLess {
        bool operator()(const UnicodeString& a, const UnicodeString& b) const { return a.str() < b.str(); }
    };
    using ByName = std::map<UnicodeString, Ptr, NameLess>;
    using const_name_iterator = ByName::const_iterator;

    CObjects() = default;
    CObjects(const CObjects&) = delete;
    CObjects& operator=(const CObjects&) = delete;

    // Enters the object unless its name is held already; then the new object is released (and
    // so deleted when nobody else holds it) and the held one stays. Answers the object held
    // under the name; null for a null object.
    CObject* AddObject(CObject* object);
    CObject* AddObject(TObject* object, const CFilter* filter);
    void AddObjects(TComponent* root, const CFilter* filter);
    void AddObjects(const BTL::CComponents& components, const CFilter* filter);
    void ApplyProperties(const BTL::CComponents& components) const;
    void GetDifferenceOf(const CObjects& other, CObjects& out) const;

    CObject* Find(const UnicodeString& name) const;
    CObject* Find(TObject* component) const;

    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.end(); }
    const_name_iterator sbegin() const { return byName_.begin(); }
    const_name_iterator send() const { return byName_.end(); }
    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    void clear();

private:
    ByName byName_;
    std::vector<Ptr> order_;
};

}  // namespace PROP
