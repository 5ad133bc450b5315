/*
 * Keeps the registered styles and the current one in static members, and applies a style by name.
 * Both SetStyle callers in an application and the menu items built by AddStyleMenusTo end up in
 * SetStyle, which finds the entry, makes it current, and then passes it to the VCL style, the
 * skins, the registered components and the callback. Styles must be registered before they can be
 * set or shown in a menu, since the menu is filled once from the map as it stands.
 */
#include "baselib/system/Vs_cmasterstylemanager.h"

#include <exception>

#include "baselib/system/Vs_cprimaryskinmanager.h"
#include "baselib/system/Vs_cskinmanager.h"
#include "baselib/system/Vs_cstylechangednotification.h"
#include "baselib/system/Vs_cvclstylemanager.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StringList.h"

namespace VclStyles {

CStyleInfo CMasterStyleManager::DefaultStyleInfo;
// Starts at the default entry and is only moved to entries that were found, so the code here reads
// it without a null test.
const CStyleInfo* CMasterStyleManager::StyleInfo = &CMasterStyleManager::DefaultStyleInfo;
UnicodeString CMasterStyleManager::mDirectoryName;
CStyleInfoMap CMasterStyleManager::StyleMap;
bool CMasterStyleManager::UseDevExSkin = false;
CStyleInfo::FStyleChanged CMasterStyleManager::OnStyleChanged;

namespace {

// The receiver of the menu handlers, kept for the life of the process.
CMasterStyleManager* MenuReceiver() {
    // The menu events need an object to call, but the handlers use only static state, so one
    // receiver serves every menu.
    static CMasterStyleManager receiver;
    return &receiver;
}

}  // namespace

void CMasterStyleManager::SerOnStyleChanged(CStyleInfo::FStyleChanged callback) { OnStyleChanged = std::move(callback); }

void CMasterStyleManager::RegisterDefaultStyles(bool useDevExSkin) {
    UseDevExSkin = useDevExSkin;
    StyleMap.RegisterDefaults();
}

void CMasterStyleManager::RegisterFromDirectory(const UnicodeString& directory) {
    mDirectoryName = directory;
    StyleMap.RegisterFromDirectory(directory);
}

void CMasterStyleManager::RegisterStyle(const UnicodeString& name, const CStyleInfo& info) {
    StyleMap.Register(name, info);
}

void CMasterStyleManager::RegisterStyle(const UnicodeString& name, const UnicodeString& vclStyle,
                                        const UnicodeString& primarySkin, EStyleDesign design) {
    StyleMap.Register(name, CStyleInfo(vclStyle, primarySkin, design));
}

void CMasterStyleManager::RegisterStyle(const UnicodeString& name, const UnicodeString& vclStyle,
                                        const UnicodeString& primarySkin, const UnicodeString& skin,
                                        EStyleDesign design) {
    StyleMap.Register(name, CStyleInfo(vclStyle, primarySkin, skin, design));
}

int CMasterStyleManager::GetStyleNames(TStrings* list) {
    StyleMap.Names(list);
    return GetStyleIndex(list);
}

int CMasterStyleManager::GetStyleIndex(TStrings* list) {
    // With an unnamed current style the answer is -1, without searching the list for an empty
    // name.
    return StyleInfo->mName.IsEmpty() ? -1 : list->IndexOf(StyleInfo->mName);
}

const CStyleInfo* CMasterStyleManager::SetStyle(const UnicodeString& name) {
    CStyleInfo* entry = nullptr;
    try {
        if (StyleMap.Empty()) return nullptr;
        entry = StyleMap.Find(name);
    } catch (...) {
        // An error during the lookup counts as a name that was not found.
        entry = nullptr;
    }
    if (!entry) return nullptr;
    // Made current before anything is applied, so a callback that asks for the current style
    // already gets the new one. It also stays current if a later step raises an error.
    StyleInfo = entry;
    // A style with a file name is loaded from that file; one without is chosen by its VCL style
    // name.
    if (entry->mFileName.IsEmpty())
        CVclStyleManager::TrySetStyle(entry->mVclStyleName);
    else
        CVclStyleManager::LoadAndSetStyle(entry->mFileName);
    if (UseDevExSkin) {
        CPrimarySkinManager::SetSkin(entry->mDevExPrimarySkinName);
        CSkinManager::SetSkin(entry->mDevExSkinName);
    }
    // The application hears of the change also when a component failed to follow it.
    std::exception_ptr failed;
    try {
        CStyleChangedNotification::Notify(*entry);
    } catch (...) {
        failed = std::current_exception();
    }
    if (OnStyleChanged) OnStyleChanged(*entry);
    if (failed) std::rethrow_exception(failed);
    return entry;
}

const CStyleInfo* CMasterStyleManager::FindStyleInfo(const UnicodeString& name) { return StyleMap.Find(name); }

const CStyleInfo* CMasterStyleManager::FindVclStyleInfo(const UnicodeString& vclStyleName) {
    return StyleMap.FindVclStyle(vclStyleName);
}

UnicodeString CMasterStyleManager::GetStyleName() { return CVclStyleManager::GetStyleName(); }

void CMasterStyleManager::AddStyleMenusTo(TMenuItem* parent) {
    CMasterStyleManager* receiver = MenuReceiver();
    // Opening the submenu fires the parent's click, which is when the current style gets its mark.
    parent->OnClick = TNotifyEvent(receiver, &CMasterStyleManager::DoMasterMenuStyleClick);
    StyleMap.ForEach([&](const CStyleInfo& info) {
        if (!info.Exists()) return;
        // Created without an owner; once added, the item belongs to the parent menu item, which
        // frees it.
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(info.mName);
        item->OnClick = TNotifyEvent(receiver, &CMasterStyleManager::DoDetailMenuStyleClick);
        item->SetRadioItem(true);
        item->SetGroupIndex(0);
        parent->Add(item);
    });
}

void CMasterStyleManager::DoMasterMenuStyleClick(TObject* sender) {
    auto* parent = dynamic_cast<TMenuItem*>(sender);
    if (!parent) return;
    // The items are radio items of one group, so checking this one clears the mark on the others.
    if (TMenuItem* item = parent->Find(StyleInfo->mName)) item->SetChecked(true);
}

void CMasterStyleManager::DoDetailMenuStyleClick(TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!item) return;
    UnicodeString caption = item->GetCaption();
    // The menu may have put an accelerator mark into the caption. "&Dark" must become "Dark"
    // again, because the caption is the key for SetStyle.
    if (int amp = caption.Pos(u"&"); amp > 0) caption.Delete(amp, 1);
    SetStyle(caption);
}

}  // namespace VclStyles
