/*
 * Wraps the VCL's global style manager in static calls that keep no state here. Both ways of
 * switching first take the active form's focus away and then ask the VCL to change the style. The
 * colour calls translate only while a custom style is active and otherwise leave the colours as
 * given.
 */
#include "baselib/system/Vs_cvclstylemanager.h"

#include "platform/vcl/FileNames.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/Themes.h"

namespace VclStyles {
namespace {

// Does nothing when there is no Screen yet or no form is active, so a style can be set before the
// first form is shown.
void LeaveActiveControl() {
    if (Screen)
        if (TCustomForm* form = Screen->GetActiveForm()) form->SetActiveControl(nullptr);
}

}  // namespace

int CVclStyleManager::GetStyleNames(TStrings* list) {
    list->Clear();
    for (const UnicodeString& name : TStyleManager::StyleNames()) list->Add(name);
    // The index belongs to the list just filled; after sorting or editing the list, ask
    // GetStyleIndex again.
    return GetStyleIndex(list);
}

int CVclStyleManager::GetStyleIndex(TStrings* list) {
    TCustomStyleServices* active = TStyleManager::ActiveStyle();
    // -1 stands both for no active style and for an active style missing from the list.
    return active ? list->IndexOf(active->Name()) : -1;
}

bool CVclStyleManager::Exists(const UnicodeString& styleName) { return TStyleManager::Style(styleName) != nullptr; }

bool CVclStyleManager::IsValidStyle(const UnicodeString& fileName) {
    if (fileName.IsEmpty() || !FileExists(fileName)) return false;
    return TStyleManager::IsValidStyle(fileName);
}

bool CVclStyleManager::LoadAndSetStyle(const UnicodeString& fileName) {
    if (fileName.IsEmpty() || !FileExists(fileName)) return false;
    TStyleInfo info;
    if (!TStyleManager::IsValidStyle(fileName, info)) return false;
    // Reached only once the file has proved valid, so a bad file does not cost the user the focus.
    LeaveActiveControl();
    // The name read from the file is tried first, with the error dialog off, because failing here
    // is normal: it means the style still has to be loaded.
    if (!TStyleManager::TrySetStyle(info.Name, false)) TStyleManager::SetStyle(TStyleManager::LoadFromFile(fileName));
    return true;
}

void CVclStyleManager::SetStyle(const UnicodeString& styleName) {
    LeaveActiveControl();
    // The result is dropped, so a caller learns of a failure only through the VCL's dialog or by
    // comparing GetStyleName() afterwards.
    TStyleManager::TrySetStyle(styleName, true);
}

void CVclStyleManager::TrySetStyle(const UnicodeString& styleName) { SetStyle(styleName); }

UnicodeString CVclStyleManager::GetStyleName() {
    TCustomStyleServices* active = TStyleManager::ActiveStyle();
    return active ? active->Name() : UnicodeString();
}

bool CVclStyleManager::IsCustomStyle() {
    TCustomStyleServices* s = StyleServices();
    // The null test must come first; GetSystemColor and GetSystemColors rely on it when they use
    // StyleServices() unchecked.
    return s && s->Enabled() && !s->IsSystemStyle();
}

TColor CVclStyleManager::GetSystemColor(TColor color) {
    return IsCustomStyle() ? StyleServices()->GetSystemColor(color) : color;
}

bool CVclStyleManager::GetSystemColors(TColor& first, TColor& second) {
    // On false both colours keep the caller's values.
    if (!IsCustomStyle()) return false;
    first = StyleServices()->GetSystemColor(first);
    second = StyleServices()->GetSystemColor(second);
    return true;
}

void CVclStyleManager::UnRegisterSysPopupStyleHook() {
    TStyleManager::SystemHooks >> shMenus;
    // "#32768" is the window class of Windows popup menus. The system hook and the class's
    // registered style hook are separate, so both are removed.
    TStyleManager::UnRegisterStyleHook(u"#32768");
}

}  // namespace VclStyles
