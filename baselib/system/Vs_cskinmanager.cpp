/*
 * Reads and sets the skin through a single controller, and lists the skins that can be chosen.
 * Each access goes through GetSkinController, so even asking for the current name creates the
 * controller.
 */
#include "baselib/system/Vs_cskinmanager.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/StringList.h"

namespace VclStyles {

TdxSkinController* CSkinManager::SkinController = nullptr;

TdxSkinController* CSkinManager::GetSkinController() {
    if (!SkinController) SkinController = new TdxSkinController(Application);
    return SkinController;
}

void CSkinManager::InitVclStyleAdapter() {
    TdxSkinController* c = GetSkinController();
    c->SetNativeStyle(false);
    c->SetSkinName(u"VCLStyle");
}

int CSkinManager::GetSkinNames(TStrings* list) {
    list->Clear();
    TcxLookAndFeelPaintersManager* painters = cxLookAndFeelPaintersManager();
    for (int i = 0; i < painters->Count(); ++i)
        if (dynamic_cast<TdxSkinLookAndFeelPainter*>(painters->Items(i))) list->Add(painters->Items(i)->LookAndFeelName());
    // The VCL style adapter is offered even when no skin painter carries that name.
    if (list->IndexOf(u"VCLStyle") == -1) list->Add(u"VCLStyle");
    return GetSkinIndex(list);
}

int CSkinManager::GetSkinIndex(TStrings* list) {
    UnicodeString name = GetSkinController()->GetSkinName();
    return name.IsEmpty() ? -1 : list->IndexOf(name);
}

bool CSkinManager::Exists(const UnicodeString& skinName) {
    return cxLookAndFeelPaintersManager()->GetPainter(skinName) != nullptr;
}

void CSkinManager::SetSkin(const UnicodeString& skinName) {
    TdxSkinController* c = GetSkinController();
    // The bracket makes the name and the native flag take effect as one change.
    c->BeginUpdate();
    c->SetSkinName(skinName);
    // An empty name turns the native look on; a real name must turn it off for the skin to show.
    c->SetNativeStyle(skinName.IsEmpty());
    c->EndUpdate();
}

UnicodeString CSkinManager::GetSkinName() { return GetSkinController()->GetSkinName(); }

void CSkinManager::SuppressDevExSkin(TcxLookAndFeel* lookAndFeel) {
    if (!lookAndFeel) return;
    lookAndFeel->SetSkinName(UnicodeString());
    // Marking the empty name as assigned keeps this object from inheriting the application's skin.
    lookAndFeel->AssignedValues << lfvSkinName;
}

}  // namespace VclStyles
