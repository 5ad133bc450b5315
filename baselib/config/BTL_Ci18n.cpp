/*
 * Looks up texts in the host's catalogue, formats them where arguments are given, and returns them
 * or shows them in a message box or dialog. Each public function that needs the catalogue first
 * tests whether it is there and otherwise builds an error text, so the helpers that format can
 * rely on it. Lookups by key alone depend on the catalogue's current section, which several of the
 * functions taking a section change.
 */
#include "baselib/config/BTL_Ci18n.h"

#include <cstdio>

#include "baselib/forms/Btl_msgboxex.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/Forms.h"

namespace Ci18nRep {
namespace {

const char* const kUnitFile = "BTL_Ci18n.cpp";

// Reads the global pointer anew on each call, so a catalogue set later is picked up; null means
// there is none yet.
ZRQ_IDS* Ids() { return _g_IDS.instance; }

UnicodeString SourcePlace(int line) {
    return u"ERROR:: g_IDS not initialized :: " + UnicodeString(std::to_string(line).c_str()) + u"::" + kUnitFile;
}

// The catalogue's text of the key, checked against the arguments. A key it lacks answers its
// marker as it is: the arguments have no place in it.
UnicodeString Formatted(const UnicodeString& section, const UnicodeString& key, const std::vector<BTL::FormatArg>& args,
                        bool bounded) {
    // The catalogue has to exist here; the callers have tested it.
    if (!Ids()->Has(section, key)) return Ids()->ValueS(section, key);
    UnicodeString pattern = Ids()->ValueS(section, key);
    // The message boxes' bound is the forms' one: 1023 characters and the terminator.
    return bounded ? CMsgBoxExRep::Format(pattern, args) : BTL::FormatChecked(pattern, args, 0);
}

// Takes the section that is current at the moment of the call, so an earlier SetSect decides where
// the key is looked up.
UnicodeString Formatted(const UnicodeString& key, const std::vector<BTL::FormatArg>& args, bool bounded) {
    return Formatted(Ids()->GetSect(), key, args, bounded);
}

// The MessageBox functions all end here, with or without a catalogue, so the user sees a box and
// the caller gets a button in both cases.
int Show(const UnicodeString& text, const UnicodeString& caption, int flags) {
    return ui::Current().MessageBox(ui::MessageBoxRequest{text, caption, static_cast<UINT>(flags)});
}

}  // namespace

bool Initialized() { return Ids() != nullptr; }

UnicodeString ApplicationTitle() { return Application ? Application->GetTitle() : UnicodeString(); }

UnicodeString GetString(const UnicodeString& key) {
    if (!Ids()) return u"ERROR: g_IDS not initialized - " + key;
    return Ids()->ValueS(key);
}

UnicodeString GetString_Args(const UnicodeString& key, const std::vector<BTL::FormatArg>& args) {
    if (!Ids()) return u"ERROR::g_IDS not initialized :: " + key + u"\n";
    return Formatted(key, args, false);
}

// The section stays selected after the return: once GetString(u"A", u"x") has run, GetString(u"y")
// looks for "y" in section "A" until another section is set.
UnicodeString GetString(const UnicodeString& section, const UnicodeString& key) {
    if (!Ids()) return u"ERROR::g_IDS not initialized ::" + section + u"::" + key + u"\n";
    Ids()->SetSect(section);
    return Ids()->ValueS(key);
}

UnicodeString GetStringSect_Args(const UnicodeString& section, const UnicodeString& key,
                                 const std::vector<BTL::FormatArg>& args) {
    if (!Ids()) {
        // snprintf cuts at the size of the block and always terminates it. Section and key are
        // joined on outside the block, so their length does not matter here.
        char block[512];
        std::snprintf(block, sizeof block, "\nFunc:: %s\nFile:: %s\nLine :: %i\n", "Ci18nRep::GetString_VA", kUnitFile,
                      __LINE__);
        return u"ERROR:: g_IDS not initialized ::" + UnicodeString(block) + section + u"::" + key + u"\n";
    }
    Ids()->SetSect(section);
    return Formatted(section, key, args, false);
}

int MessageBox1(const UnicodeString& key, int flags) {
    UnicodeString text = Ids() ? Ids()->ValueS(key) : u"ERROR:: g_IDS not initialized ::" + key + u"\n";
    return Show(text, ApplicationTitle(), flags);
}

// Hands the section straight to the lookup and makes no SetSect call, unlike GetString with a
// section. The error text names the key but not the section.
int MessageBox1(const UnicodeString& section, const UnicodeString& key, int flags) {
    UnicodeString text = Ids() ? Ids()->ValueS(section, key) : u"ERROR:: g_IDS not initialized ::" + key + u"\n";
    return Show(text, ApplicationTitle(), flags);
}

// Without a catalogue neither key can be resolved, so the error becomes the caption and both keys
// are shown as the text.
int MessageBox2(const UnicodeString& textKey, const UnicodeString& captionKey, int flags) {
    if (!Ids()) return Show(captionKey + u"::" + textKey + u"\n", u"ERROR::g_IDS not initialized", flags);
    return Show(Ids()->ValueS(textKey), Ids()->ValueS(captionKey), flags);
}

int MessageBox3(const UnicodeString& key, const UnicodeString& caption, int flags) {
    if (!Ids()) return Show(key + u"::" + caption + u"\n", u"ERROR::g_IDS not initialized", flags);
    return Show(Ids()->ValueS(key), caption, flags);
}

// Formats with the bound of the message boxes, where GetString_Args formats the same key without
// one. A text that does not fit its arguments raises before a box appears.
int MessageBox1_Args(const UnicodeString& key, int flags, const std::vector<BTL::FormatArg>& args) {
    if (!Ids()) return Show(SourcePlace(__LINE__), ApplicationTitle(), flags);
    return Show(Formatted(key, args, true), ApplicationTitle(), flags);
}

// Selects the section for later lookups too, as GetStringSect_Args does.
int MessageBox1_ArgsSect(const UnicodeString& section, const UnicodeString& key, int flags,
                         const std::vector<BTL::FormatArg>& args) {
    if (!Ids()) return Show(SourcePlace(__LINE__), ApplicationTitle(), flags);
    Ids()->SetSect(section);
    return Show(Formatted(section, key, args, true), ApplicationTitle(), flags);
}

// Only the text takes the arguments; the caption is looked up and shown as it stands. Without a
// catalogue the caption key itself is the caption.
int MessageBox2_Args(const UnicodeString& textKey, const UnicodeString& captionKey, int flags,
                     const std::vector<BTL::FormatArg>& args) {
    if (!Ids()) return Show(SourcePlace(__LINE__), captionKey, flags);
    UnicodeString text = Formatted(textKey, args, true);
    return Show(text, Ids()->ValueS(captionKey), flags);
}

// The caption is finished text, not a key, so it is shown unchanged even without a catalogue.
int MessageBox3_Args(const UnicodeString& key, const UnicodeString& caption, int flags,
                     const std::vector<BTL::FormatArg>& args) {
    if (!Ids()) return Show(SourcePlace(__LINE__), caption, flags);
    return Show(Formatted(key, args, true), caption, flags);
}

int MessageBox3_ArgsSect(const UnicodeString& section, const UnicodeString& key, const UnicodeString& caption,
                         int flags, const std::vector<BTL::FormatArg>& args) {
    if (!Ids()) return Show(SourcePlace(__LINE__), caption, flags);
    Ids()->SetSect(section);
    return Show(Formatted(section, key, args, true), caption, flags);
}

// Goes through CMsgBoxExRep instead of Show, so type and buttons replace the message-box flags.
// Without a catalogue the dialog still opens, with the source place as its text.
int MessageDlg(const UnicodeString& key, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    UnicodeString text = Ids() ? Ids()->ValueS(key) : SourcePlace(__LINE__);
    return CMsgBoxExRep::MessageDlg(text, type, buttons, helpContext);
}

int MessageDlg_Args(const UnicodeString& key, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                   const std::vector<BTL::FormatArg>& args) {
    if (!Ids()) return CMsgBoxExRep::MessageDlg(SourcePlace(__LINE__), type, buttons, helpContext);
    return CMsgBoxExRep::MessageDlg(Formatted(key, args, true), type, buttons, helpContext);
}

}  // namespace Ci18nRep
