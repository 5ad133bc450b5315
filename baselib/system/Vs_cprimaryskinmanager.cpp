/*
 * Holds one skin name and pushes it to each subscribed look-and-feel object. Subscribing applies
 * the current name at once and attaches a shared listener, which unsubscribes the object when it
 * is destroyed, so SetSkin does not call a dead one.
 */
#include "baselib/system/Vs_cprimaryskinmanager.h"

#include "baselib/system/Vs_cskinmanager.h"
#include "platform/vcl/StringList.h"

namespace VclStyles {

UnicodeString CPrimarySkinManager::SkinName;
CLookAndFeelSet CPrimarySkinManager::ChangeListener;
CPrimarySkinManager::TLookAndFeelListener* CPrimarySkinManager::LookAndFeelListener = nullptr;

int CPrimarySkinManager::GetSkinNames(TStrings* list) {
    CSkinManager::GetSkinNames(list);
    // The index returned by CSkinManager refers to the controller's skin, so it is dropped and the
    // primary skin's own index is looked up.
    return GetSkinIndex(list);
}

int CPrimarySkinManager::GetSkinIndex(TStrings* list) { return SkinName.IsEmpty() ? -1 : list->IndexOf(SkinName); }

void CPrimarySkinManager::SetSkin(const UnicodeString& skinName) {
    if (skinName == SkinName) return;
    SkinName = skinName;
    for (TcxLookAndFeel* lf : ChangeListener) lf->SetSkinName(skinName);
}

void CPrimarySkinManager::SubscribeLookAndFeel(TcxLookAndFeel* lookAndFeel) {
    if (!lookAndFeel || !lookAndFeel->GetOwner()) return;
    if (lookAndFeel->GetOwner()->ComponentState().Contains(csDesigning)) return;
    lookAndFeel->BeginUpdate();
    // Marks the skin name as set on this object, so that it does not take the name from its
    // master.
    lookAndFeel->AssignedValues << lfvSkinName;
    lookAndFeel->SetSkinName(SkinName);
    lookAndFeel->SetNativeStyle(false);
    lookAndFeel->EndUpdate();
    ChangeListener.insert(lookAndFeel);
    if (!LookAndFeelListener) {
        LookAndFeelListener = new TLookAndFeelListener;
        // This reference is the manager's own; UnsubscribeLookAndFeel releases it when the last
        // subscriber leaves.
        LookAndFeelListener->AddRef();
    }
    lookAndFeel->AddChangeListener(LookAndFeelListener);
}

void CPrimarySkinManager::UnsubscribeLookAndFeel(TcxLookAndFeel* lookAndFeel) {
    if (ChangeListener.erase(lookAndFeel) == 0) return;
    if (!ChangeListener.empty() || !LookAndFeelListener) return;
    // Look-and-feel objects that still list the listener hold references of their own.
    TLookAndFeelListener* listener = LookAndFeelListener;
    // Cleared first, so that a later subscription creates a new listener.
    LookAndFeelListener = nullptr;
    listener->Release();
}

}  // namespace VclStyles
