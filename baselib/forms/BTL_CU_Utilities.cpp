/*
 * Switches, searches and deletes controls, and opens the application's help. Two relations are
 * kept apart: EnableControls goes by component ownership, while the other control functions go by
 * the window tree of parents and children. The visibility functions read Visible and TabVisible as
 * published properties by name, so they can tell a missing property from a false one. Help
 * requests first settle the context number, and the extension of the help file then decides
 * between the associated program and the Application's help.
 */
#include "baselib/forms/BTL_CU_Utilities.h"

#include "baselib/strings/Btl_str_utilitiesw.h"
#include "baselib/system/PROP_Typinfo.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Shell.h"
#include "platform/win/ShellAssociations.h"

namespace BTL {

namespace {

enum class HelpKind { Html, Classic, Other };

// The case of the extension does not matter, but only these two are recognised; a name ending in
// .htm counts as Other.
HelpKind KindOfHelpFile(const UnicodeString& file) {
    UnicodeString ext = AnsiUpperCase(ExtractFileExt(file));
    if (ext == u".HTML") return HelpKind::Html;
    if (ext == u".HLP") return HelpKind::Classic;
    return HelpKind::Other;
}

// The program associated with the help file gets the file as a URL.
void OpenHtmlHelp(const UnicodeString& file, const UnicodeString& query) {
    char16_t program[260] = {};
    FindExecutableW(file.c_str(), nullptr, program);
    // Backslashes and spaces are rewritten for the URL: C:\My Docs\a.html becomes
    // C:/My%20Docs/a.html behind the prefix. The query needs the URL form, as a Windows file name
    // cannot hold a question mark.
    UnicodeString url = u"file:///" + CharReplace(file, u'\\', u'/') + query;
    url = ExchangeAll(url, u" ", u"%20");
    ShellExecuteW(nullptr, nullptr, program, url.c_str(), nullptr, SW_SHOWNORMAL);
}

// Runs the request with OnHelp cleared for a classic help file, so that the platform's help
// engine serves it, and puts the handler back.
template <class F>
void WithHelpHandler(bool clear, F request) {
    THelpEvent saved = Application->OnHelp;
    if (clear) Application->OnHelp = THelpEvent();
    request();
    Application->OnHelp = saved;
}

// -1 for the Null of a control that has no such property, else 0 or 1.
int PublishedBool(TControl* control, const char16_t* name) {
    Variant value = PROP::GetPropValueAsVariant(control, name);
    if (value.IsNull()) return -1;
    return value.AsInt() != 0 ? 1 : 0;
}

}  // namespace

// Reaches the components directly owned by owner, wherever they are placed on screen, but not
// those owned by its components.
void EnableControls(TComponent* owner, TClass cls, bool enable) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        // An owner may also hold components that are not controls, such as menus, which have to be
        // skipped.
        auto* c = dynamic_cast<TControl*>(owner->Components(i));
        if (c && InheritsFrom(c, cls)) c->SetEnabled(enable);
    }
}

void EnableControlsOf(TWinControl* parent, TClass cls, bool enable) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (InheritsFrom(c, cls)) c->SetEnabled(enable);
    }
}

void EnableControlsOf(TWinControl* parent, bool enable) {
    for (int i = 0; i < parent->ControlCount(); ++i) parent->Controls(i)->SetEnabled(enable);
}

TWinControl* FindParentOf(TControl* control, TClass cls) {
    for (TWinControl* p = control ? control->GetParent() : nullptr; p; p = p->GetParent())
        if (InheritsFrom(p, cls)) return p;
    return nullptr;
}

// True for the control itself as well as for each of its ancestors. A null control matches only a
// null root, and a real control never does.
bool IsRoot(TControl* control, TControl* root) {
    if (!control) return root == nullptr;
    for (TControl* c = control; c; c = c->GetParent())
        if (c == root) return true;
    return false;
}

// Deleting a control takes it out of its parent's list, so index 0 is the next one each time; an
// index counting up would skip every second child.
void DeleteChildren(TWinControl* parent) {
    while (parent->ControlCount() > 0) delete parent->Controls(0);
}

void ShowEnableControl(TControl* control, bool visible, bool enabled) {
    control->SetVisible(visible);
    control->SetEnabled(enabled);
}

bool IsControlRecursiveVisible(TControl* control) {
    if (!control) return false;
    // A missing property reads as -1 and does not count as visible. A page with Visible 0 but
    // TabVisible 1 passes, because its tab can still be chosen.
    if (PublishedBool(control, u"Visible") != 1 && PublishedBool(control, u"TabVisible") != 1) return false;
    return control->GetParent() ? IsControlRecursiveVisible(control->GetParent()) : true;
}

void ShowControlRecursive(TControl* control) {
    // A control that is itself hidden, or has no parent, changes nothing.
    if (!control || !control->GetVisible() || !control->GetParent()) return;
    for (TControl* current = control; TWinControl* p = current->GetParent(); current = p) {
        int visible = PublishedBool(p, u"Visible"), tabVisible = PublishedBool(p, u"TabVisible");
        // Stops at the first hidden parent, though the levels below it have already been switched.
        // Here a parent without a Visible property (-1) passes, unlike in
        // IsControlRecursiveVisible.
        if (!(visible != 0 || tabVisible == 1)) return;
        p->ShowControl(current);
    }
}

// An explicit context wins over the one of the control, so a control is needed only when
// helpContext is 0.
void ExecHelp(TWinControl* control, int helpContext) {
    int c = helpContext;
    if (c == 0 && control) c = control->GetHelpContext();
    if (c == 0) {
        ExecHelpFinder();
        return;
    }
    if (!Application) return;
    UnicodeString file = Application->GetHelpFile();
    HelpKind kind = KindOfHelpFile(file);
    if (kind == HelpKind::Html) {
        OpenHtmlHelp(file, u"?contextid=" + IntToStr(c));
        return;
    }
    // For other kinds of file OnHelp stays in place and can take the request.
    WithHelpHandler(kind == HelpKind::Classic, [c] { Application->HelpContext(c); });
}

void ExecHelpFinder() {
    if (!Application) return;
    UnicodeString file = Application->GetHelpFile();
    HelpKind kind = KindOfHelpFile(file);
    // An HTML file is opened without a query, so it starts at its beginning instead of at a
    // context.
    WithHelpHandler(kind == HelpKind::Classic, [&] {
        if (kind == HelpKind::Html) OpenHtmlHelp(file, UnicodeString());
        else if (kind == HelpKind::Classic) Application->HelpCommand(11, 0);
        else Application->HelpContext(0);
    });
}

}  // namespace BTL
