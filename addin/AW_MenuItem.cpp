/*
 * Links menu items to their halves in the host, which is asked for the command and the owner
 * whenever they are needed. A new item is bound first, because every later call passes its handle;
 * the menu form then sets command and caption and may insert itself. A click comes back through
 * ClickEntry to OnClick, which reads the command from the host and gives it to the receiver.
 */
#include "addin/AW_MenuItem.h"

namespace AW {
namespace {

KW::CHostFunction<NewLinkFn> gNewLink("CMenuItem", "NewLink");
KW::CHostFunction<DelLinkFn> gDelLink("CMenuItem", "DelLink");

void ClickEntry(void* item) {
    KW::GuardVoid("CMenuItem.Click", [&] {
        if (item) static_cast<CMenuItem*>(item)->OnClick();
    });
}

void Enter() {
    static bool done = false;
    if (done) return;
    done = true;
    GProxyEntries<CMenuItem>::Enter("CMenuItem", true);
    KW::AddEntry(&ClickEntry, "CMenuItem", "Click");
    CRegisteredClass::Register("AW::CMenuItem", &GProxyEntries<CMenuItem>::Factory);
}

// Initializing this constant runs Enter, so the entries and the factory are registered without any
// caller.
[[maybe_unused]] const bool kEntered = (Enter(), true);

}  // namespace

CMenuItem::CMenuItem(int handle, bool create) : hostHandle(BindHostHalf(gNewLink, handle, create, this)) {}

CMenuItem::CMenuItem(ACommandReceiver* receiver, int command, const UnicodeString& caption, int hostMenu,
                     int position)
    : hostHandle(BindHostHalf(gNewLink, 0, true, this)), receiver_(receiver) {
    SetCommand(command);
    SetCaption(caption);
    // Either number being 0 leaves the item outside any menu, which is the state AddItem starts
    // from.
    if (hostMenu != 0 && position != 0) InsertIn(hostMenu, position);
}

CMenuItem::~CMenuItem() { ReleaseHostHalf(gDelLink, hostHandle); }

CMenuItem* CMenuItem::Create(ACommandReceiver* receiver, int command, const UnicodeString& caption, int hostMenu,
                             int position) {
    return new CMenuItem(receiver, command, caption, hostMenu, position);
}

CMenuItem* CMenuItem::AddItem(ACommandReceiver* receiver, int command, const UnicodeString& caption) {
    auto* item = new CMenuItem(receiver, command, caption, 0, 0);
    // The item was built with 0, 0 and is in no menu yet; this puts it under the current one.
    Add(item);
    return item;
}

void CMenuItem::Release(CMenuItem* item) noexcept {
    if (!item) return;
    KW::GuardVoid("CMenuItem.Release", [&] {
        // With an owner the host destroys the item itself, and a delete here would be a second
        // one.
        if (item->GetOwner() == 0) delete item;
    });
}

void CMenuItem::InsertIn(int hostMenu, int position) {
    static KW::CHostFunction<void (*)(intptr_t, intptr_t, intptr_t)> fn("CMenuItem", "InsertIn");
    fn.Get()(hostHandle, hostMenu, position);
}

void CMenuItem::Add(CMenuItem* child) {
    static KW::CHostFunction<void (*)(intptr_t, intptr_t)> fn("CMenuItem", "Add");
    // A null child goes to the host as handle 0.
    fn.Get()(hostHandle, child ? child->hostHandle : 0);
}

void* CMenuItem::GetMenuItem() {
    static KW::CHostFunction<void* (*)(intptr_t)> fn("CMenuItem", "GetMenuItem");
    return fn.Get()(hostHandle);
}

int CMenuItem::GetOwner() {
    static KW::CHostFunction<int32_t (*)(intptr_t)> fn("CMenuItem", "GetOwner");
    return fn.Get()(hostHandle);
}

void CMenuItem::SetCommand(int command) {
    static KW::CHostFunction<void (*)(intptr_t, intptr_t)> fn("CMenuItem", "SetCommand");
    fn.Get()(hostHandle, command);
}

void CMenuItem::SetCaption(const UnicodeString& caption) {
    static KW::CHostFunction<void (*)(intptr_t, const char16_t*)> fn("CMenuItem", "SetCaption");
    fn.Get()(hostHandle, caption.c_str());
}

void CMenuItem::SetEnabled(bool enabled) {
    static KW::CHostFunction<void (*)(intptr_t, intptr_t)> fn("CMenuItem", "SetEnabled");
    fn.Get()(hostHandle, enabled ? 1 : 0);
}

int CMenuItem::GetCommand() {
    static KW::CHostFunction<int32_t (*)(intptr_t)> fn("CMenuItem", "GetCommand");
    return fn.Get()(hostHandle);
}

void CMenuItem::OnClick() {
    // Items made by the binding form have no receiver, so their clicks end here.
    if (!receiver_) return;
    // The default Click forwards to Execute, so a receiver may override either one.
    receiver_->Click(this, GetCommand());
}

}  // namespace AW
