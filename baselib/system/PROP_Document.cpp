#include "baselib/system/PROP_Document.h"

#include "baselib/config/BTL_IniFile_Old.h"
#include "baselib/config/Btl_paths.h"
#include "baselib/forms/BTL_Components.h"
#include "baselib/system/PROP_IniFile.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SysUtils.h"

namespace PROP {

// ADocument

ADocument::ADocument(TComponent* component) : mComponent(component), mObjects(new CObjects) {}

ADocument::~ADocument() { delete mObjects; }

UnicodeString ADocument::GetPath() { return BTL::GetUserDataPath() + u"i18n\\"; }

UnicodeString ADocument::GetDocName() {
    if (!mComponent) return UnicodeString();
    UnicodeString name = mComponent->GetName();
    TComponent* owner = mComponent->GetOwner();
    if (owner && !owner->GetName().IsEmpty()) return owner->GetName() + u"_" + name + u".txt";
    return name;
}

bool ADocument::Exists(const UnicodeString& fileName) {
    return FileExists(fileName.IsEmpty() ? GetFileName() : fileName);
}

void ADocument::MakeFolderFor(const UnicodeString& fileName) {
    UnicodeString folder = GetPath();
    if (SameText(ExtractFilePath(fileName), folder) && !DirectoryExists(folder)) ForceDirectories(folder);
}

void ADocument::SaveToFile(const UnicodeString& fileName) {
    MakeFolderFor(fileName);
    DoWrite(fileName);
}

void ADocument::SetAndWrite(const UnicodeString& fileName, const CFilter* filter) {
    SetProperties(filter);
    MakeFolderFor(fileName);
    DoWrite(fileName);
}

void ADocument::ReadAndApply(const UnicodeString& fileName) {
    if (!Exists(fileName)) return;
    DoRead(fileName);
    ApplyProperties();
}

CObject* ADocument::InsertNewObject(const UnicodeString& name) { return mObjects->AddObject(NewObject(name)); }

// CDocument

CObject* CDocument::NewObject(const UnicodeString& name) const { return new CObject(name); }

void CDocument::DoWrite(const UnicodeString& fileName) { CSectionFormatIniFile(this, fileName).Write(); }

void CDocument::DoRead(const UnicodeString& fileName) { CSectionFormatIniFile(this, fileName).Read(); }

// CComponentDoc

void CComponentDoc::SetProperties(const CFilter* filter) {
    mObjects->clear();
    mObjects->AddObject(mComponent, filter);
    mObjects->AddObjects(BTL::CComponents(mComponent, TWinControl::StaticClass()), filter);
}

void CComponentDoc::ApplyProperties() {
    if (const CObject* own = mObjects->Find(mComponent)) own->ApplyProperties(mComponent);
    mObjects->ApplyProperties(BTL::CComponents(mComponent, TWinControl::StaticClass()));
}

// CMenuDoc

CMenuDoc::CMenuDoc(TMenu* menu) : ADocument(menu), mMenu(menu), mSection(u"MAIN_MENU_ITEMS") {}

CMenuDoc::CMenuDoc(const UnicodeString& section) : ADocument(nullptr), mMenu(nullptr), mSection(section) {}

CMenuDoc::~CMenuDoc() { delete mNext; }

CObject* CMenuDoc::NewObject(const UnicodeString& name) const { return new CMenuItem(name); }

void CMenuDoc::SetProperties(const CFilter*) {
    if (!mMenu) return;
    // A new capture builds a new chain of sub-menu documents; the old one goes.
    delete mNext;
    mNext = nullptr;
    CMenuDoc* tail = this;
    AddMenuItems(mMenu->GetItems(), tail);
}

void CMenuDoc::AddMenuItems(TMenuItem* parent, CMenuDoc*& tail) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (item->GetName().IsEmpty()) continue;
        mObjects->AddObject(new CMenuItem(item));
        if (item->Count() > 0) {
            auto* sub = new CMenuDoc(item->GetName());
            tail->mNext = sub;
            tail = sub;
            sub->AddMenuItems(item, tail);
        }
    }
}

void CMenuDoc::ApplyProperties() {
    if (!mMenu) return;
    TMenuItem* items = mMenu->GetItems();
    for (int i = 0; i < items->Count() && static_cast<size_t>(i) < mObjects->size(); ++i) ApplyMenuItem(items->Items(i));
}

void CMenuDoc::ApplyMenuItem(TMenuItem* item) {
    if (!item->GetName().IsEmpty())
        if (const CObject* o = mObjects->Find(item->GetName())) o->ApplyProperties(item);
    for (int i = 0; i < item->Count(); ++i) ApplyMenuItem(item->Items(i));
}

void CMenuDoc::DoWrite(const UnicodeString& fileName) {
    CKeyFormatIniFile(this, fileName, mSection).Write();
    if (mNext) mNext->DoWrite(fileName);
}

void CMenuDoc::DoRead(const UnicodeString& fileName) {
    TStringList sections;
    BTL::CSectionReader(fileName, nullptr).GetAllSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) CKeyFormatIniFile(this, fileName, sections.Strings(i)).Read();
}

}  // namespace PROP
