// Property documents: selected published properties of a component tree (a form, a component
// with its children, a menu) captured as property objects, written to a file in the user's
// "i18n" folder, read back and applied to the live components.
#pragma once

#include "baselib/system/PROP_Object.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/UnicodeString.h"

class TMenu;
class TMenuItem;

namespace PROP {

class CFilter;

class ADocument {
public:
    explicit ADocument(TComponent* component);
    ADocument(const ADocument&) = delete;
    ADocument& operator=(const ADocument&) = delete;
    virtual ~ADocument();

    // The user-data folder's "i18n" subfolder, with a trailing delimiter.
    virtual UnicodeString GetPath();
    // "Owner_Name.txt" for a component whose owner has a name, else the bare name.
    virtual UnicodeString GetDocName();
    UnicodeString GetFileName() { return GetPath() + GetDocName(); }
    // An empty name stands for GetFileName().
    virtual bool Exists(const UnicodeString& fileName);
    virtual CObject* NewObject(const UnicodeString& name) const = 0;
    virtual void SetProperties(const CFilter* filter) = 0;
    virtual void ApplyProperties() = 0;
    virtual void DoWrite(const UnicodeString& fileName) = 0;
    virtual void DoRead(const UnicodeString& fileName) = 0;

    // A file in the documents' own folder makes the folder when it is missing.
    void SaveToFile(const UnicodeString& fileName);
    void LoadFromFile(const UnicodeString& fileName) { DoRead(fileName); }
    void Apply() { ApplyProperties(); }
    void SetAndWrite(const UnicodeString& fileName, const CFilter* filter);
    void SetAndWrite(const CFilter* filter) { SetAndWrite(GetFileName(), filter); }
    // Reads and applies the file when it exists; nothing otherwise.
    void ReadAndApply(const UnicodeString& fileName);
    void ReadAndApply() { ReadAndApply(GetFileName()); }
    // A new object of the document's class, entered under its name; answers the object held
    // under the name, which is an older one when the name was held already.
    CObject* InsertNewObject(const UnicodeString& name);

    TComponent* mComponent;
    CObjects* mObjects;

private:
    void MakeFolderFor(const UnicodeString& fileName);
};

// Section-per-object files.
class CDocument : public ADocument {
public:
    CDocument() : ADocument(nullptr) {}
    explicit CDocument(TComponent* component) : ADocument(component) {}

    CObject* NewObject(const UnicodeString& name) const override;
    void SetProperties(const CFilter*) override {}
    void ApplyProperties() override {}
    void DoWrite(const UnicodeString& fileName) override;
    void DoRead(const UnicodeString& fileName) override;
};

class CComponentDoc : public CDocument {
public:
    explicit CComponentDoc(TComponent* component) : CDocument(component) {}

    // The component and the named components it owns, down through windowed controls.
    void SetProperties(const CFilter* filter) override;
    void ApplyProperties() override;
};

class CFormDoc : public CComponentDoc {
public:
    explicit CFormDoc(TForm* form) : CComponentDoc(form), mForm(form) {}

    TForm* mForm;
};

// Key-per-object files: one section per menu level, the main menu's first, then one per
// sub-menu in depth-first order, each written by its own document of the chain.
class CMenuDoc : public ADocument {
public:
    explicit CMenuDoc(TMenu* menu);
    explicit CMenuDoc(const UnicodeString& section);
    ~CMenuDoc() override;

    CObject* NewObject(const UnicodeString& name) const override;
    void SetProperties(const CFilter* filter) override;
    void AddMenuItems(TMenuItem* parent, CMenuDoc*& tail);
    void ApplyProperties() override;
    void ApplyMenuItem(TMenuItem* item);
    void DoWrite(const UnicodeString& fileName) override;
    void DoRead(const UnicodeString& fileName) override;

    TMenu* mMenu;
    UnicodeString mSection;
    CMenuDoc* mNext = nullptr;
};

}  // namespace PROP
