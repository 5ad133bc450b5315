#include "baselib/config/BTL_Ci18n.h"

#include <cstdarg>
#include <cstdio>

#include "baselib/forms/Btl_msgboxex.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WideFormat.h"

namespace Ci18nRep {
namespace {

constexpr int kFormatBuffer = 1024;
const char* const kUnitFile = "BTL_Ci18n.cpp";

ZRQ_IDS* Ids() { return _g_IDS.instance; }

UnicodeString SourcePlace(int line) {
    return u"ERROR:: g_IDS not initialized :: " + UnicodeString(std::to_string(line).c_str()) + u"::" + kUnitFile;
}

UnicodeString Cut(UnicodeString text) {
    if (text.Length() > kFormatBuffer - 1) text.SetLength(kFormatBuffer - 1);
    return text;
}

UnicodeString Format(const UnicodeString& pattern, va_list args) { return Cut(WideFormatV(pattern.c_str(), args)); }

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

UnicodeString GetString_VA(UnicodeString key, ...) {
    if (!Ids()) return u"ERROR::g_IDS not initialized :: " + key + u"\n";
    va_list ap;
    va_start(ap, key);
    UnicodeString r = Ids()->ValueEval_VA(key, ap);
    va_end(ap);
    return r;
}

UnicodeString GetString(const UnicodeString& section, const UnicodeString& key) {
    if (!Ids()) return u"ERROR::g_IDS not initialized ::" + section + u"::" + key + u"\n";
    Ids()->SetSect(section);
    return Ids()->ValueS(key);
}

UnicodeString GetString_VA(UnicodeString section, UnicodeString key, ...) {
    if (!Ids()) {
        char block[512];
        std::snprintf(block, sizeof block, "\nFunc:: %s\nFile:: %s\nLine :: %i\n", "Ci18nRep::GetString_VA", kUnitFile,
                      __LINE__);
        return u"ERROR:: g_IDS not initialized ::" + UnicodeString(block) + section + u"::" + key + u"\n";
    }
    Ids()->SetSect(section);
    va_list ap;
    va_start(ap, key);
    UnicodeString r = Ids()->ValueEval_VA(key, ap);
    va_end(ap);
    return r;
}

int MessageBox1(const UnicodeString& key, int flags) {
    UnicodeString text = Ids() ? Ids()->ValueS(key) : u"ERROR:: g_IDS not initialized ::" + key + u"\n";
    return Show(text, ApplicationTitle(), flags);
}

int MessageBox1(const UnicodeString& section, const UnicodeString& key, int flags) {
    UnicodeString text = Ids() ? Ids()->ValueS(section, key) : u"ERROR:: g_IDS not initialized ::" + key + u"\n";
    return Show(text, ApplicationTitle(), flags);
}

int MessageBox2(const UnicodeString& textKey, const UnicodeString& captionKey, int flags) {
    if (!Ids()) return Show(captionKey + u"::" + textKey + u"\n", u"ERROR::g_IDS not initialized", flags);
    return Show(Ids()->ValueS(textKey), Ids()->ValueS(captionKey), flags);
}

int MessageBox3(const UnicodeString& key, const UnicodeString& caption, int flags) {
    if (!Ids()) return Show(key + u"::" + caption + u"\n", u"ERROR::g_IDS not initialized", flags);
    return Show(Ids()->ValueS(key), caption, flags);
}

int MessageBox1_VA(UnicodeString key, int flags, ...) {
    if (!Ids()) return Show(SourcePlace(__LINE__), ApplicationTitle(), flags);
    va_list ap;
    va_start(ap, flags);
    UnicodeString text = Format(Ids()->ValueS(key), ap);
    va_end(ap);
    return Show(text, ApplicationTitle(), flags);
}

int MessageBox1_VASect(UnicodeString section, UnicodeString key, int flags, ...) {
    if (!Ids()) return Show(SourcePlace(__LINE__), ApplicationTitle(), flags);
    Ids()->SetSect(section);
    va_list ap;
    va_start(ap, flags);
    UnicodeString text = Format(Ids()->ValueS(key), ap);
    va_end(ap);
    return Show(text, ApplicationTitle(), flags);
}

int MessageBox2_VA(UnicodeString textKey, UnicodeString captionKey, int flags, ...) {
    if (!Ids()) return Show(SourcePlace(__LINE__), captionKey, flags);
    va_list ap;
    va_start(ap, flags);
    UnicodeString text = Format(Ids()->ValueS(textKey), ap);
    va_end(ap);
    return Show(text, Ids()->ValueS(captionKey), flags);
}

int MessageBox3_VA(UnicodeString key, UnicodeString caption, int flags, ...) {
    if (!Ids()) return Show(SourcePlace(__LINE__), caption, flags);
    va_list ap;
    va_start(ap, flags);
    UnicodeString text = Format(Ids()->ValueS(key), ap);
    va_end(ap);
    return Show(text, caption, flags);
}

int MessageBox3_VASect(UnicodeString section, UnicodeString key, UnicodeString caption, int flags, ...) {
    if (!Ids()) return Show(SourcePlace(__LINE__), caption, flags);
    Ids()->SetSect(section);
    va_list ap;
    va_start(ap, flags);
    UnicodeString text = Format(Ids()->ValueS(key), ap);
    va_end(ap);
    return Show(text, caption, flags);
}

int MessageDlg(const UnicodeString& key, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    UnicodeString text = Ids() ? Ids()->ValueS(key) : SourcePlace(__LINE__);
    return CMsgBoxExRep::MessageDlg(text, type, buttons, helpContext);
}

int MessageDlg_VA(UnicodeString key, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, ...) {
    if (!Ids()) return CMsgBoxExRep::MessageDlg(SourcePlace(__LINE__), type, buttons, helpContext);
    va_list ap;
    va_start(ap, helpContext);
    UnicodeString text = Format(Ids()->ValueS(key), ap);
    va_end(ap);
    return CMsgBoxExRep::MessageDlg(text, type, buttons, helpContext);
}

}  // namespace Ci18nRep
