/*
 * Builds dialogs, exceptions and lists on texts looked up by integer id. The ids are resolved
 * through GetString, which a derived class supplies, formatted where arguments are given, and
 * passed on to a message box, an input dialog or an exception. The message boxes all end in Show,
 * which hands the request to the current user-interface driver. The comma-text lists take another
 * path: they read the catalogue through I18N_Value and so do not see the derived class's table.
 */
#include "baselib/config/BTL_IDStrings.h"

#include <cstdint>

#include "baselib/config/BTL_Ci18n.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/InputDialogs.h"
#include "platform/vcl/SysUtils.h"

namespace BTL {
namespace {

int Show(const UnicodeString& text, const UnicodeString& caption, int flags) {
    return ui::Current().MessageBox(ui::MessageBoxRequest{text, caption, static_cast<UINT>(flags)});
}

// The integer an entry of GetStringsEx carries, kept in the object slot as the platform does.
TObject* AsObject(int v) { return reinterpret_cast<TObject*>(static_cast<intptr_t>(v)); }

}  // namespace

UnicodeString AID_Strings::GetStringDef(int id, const UnicodeString& defaultValue) {
    UnicodeString s = GetString(id);
    return s.IsEmpty() ? defaultValue : s;
}

UnicodeString AID_Strings::GetString_V(int id, const FormatArgs& args) {
    return FormatOutsideText(GetString(id), args, 0, "AID_Strings::GetString_V");
}

UnicodeString AID_Strings::GetCommaText(int id) {
    UnicodeString s = I18N_Value(IntToStr(id));
    // Positions count from 1, so "[a,b]" of length 5 gives the 3 characters from position 2,
    // "a,b", and "[]" gives an empty text. The length test also keeps s[1] from being read on an
    // empty text.
    if (s.Length() > 1 && s[1] == u'[' && s[s.Length()] == u']') s = s.SubString(2, s.Length() - 2);
    return s;
}

void AID_Strings::GetStrings(int id, TStrings* list) { list->CommaText(GetCommaText(id)); }

void AID_Strings::GetStringsEx(int namesId, int valuesId, TStrings* list) {
    list->Clear();
    TStringList names, values;
    names.CommaText(GetCommaText(namesId));
    values.CommaText(GetCommaText(valuesId));
    // The shorter list sets the end: three names with two values give two entries. A value that is
    // no integer counts as 0.
    for (int i = 0; i < names.Count() && i < values.Count(); ++i)
        list->AddObject(names[i], AsObject(StrToIntDef(values[i].Trim(), 0)));
}

int AID_Strings::MessageBoxW(const UnicodeString& message, int flags) {
    return Show(message, Ci18nRep::ApplicationTitle(), flags);
}
int AID_Strings::MessageBox1(int textId, int flags) { return Show(GetString(textId), Ci18nRep::ApplicationTitle(), flags); }
int AID_Strings::MessageBox2(int textId, int captionId, int flags) {
    return Show(GetString(textId), GetString(captionId), flags);
}
int AID_Strings::MessageBox3(int textId, const UnicodeString& caption, int flags) {
    return Show(GetString(textId), caption, flags);
}
int AID_Strings::MessageBox1_V(int textId, int flags, const FormatArgs& args) {
    return Show(GetString_V(textId, args), Ci18nRep::ApplicationTitle(), flags);
}
int AID_Strings::MessageBox2_V(int textId, int captionId, int flags, const FormatArgs& args) {
    UnicodeString text = GetString_V(textId, args);
    return Show(text, GetString(captionId), flags);
}
int AID_Strings::MessageBox3_V(int textId, const UnicodeString& caption, int flags, const FormatArgs& args) {
    return Show(GetString_V(textId, args), caption, flags);
}

int AID_Strings::MessageDlg(int textId, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    // The leading :: picks the platform's function; the bare name would find this class's own
    // members.
    return ::MessageDlg(GetString(textId), type, buttons, helpContext);
}
int AID_Strings::MessageDlg_V(int textId, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, const FormatArgs& args) {
    return ::MessageDlg(GetString_V(textId, args), type, buttons, helpContext);
}

UnicodeString AID_Strings::InputBox(int captionId, int promptId, const UnicodeString& defaultValue) {
    return ::InputBox(GetString(captionId), GetString(promptId), defaultValue);
}
UnicodeString AID_Strings::InputBox(int captionId, int promptId, int defaultId) {
    return ::InputBox(GetString(captionId), GetString(promptId), GetString(defaultId));
}
bool AID_Strings::InputQuery(int captionId, int promptId, UnicodeString& value) {
    UnicodeString field;
    bool confirmed = ::InputQuery(GetString(captionId), GetString(promptId), field);
    // Assigned after a cancel too, so the caller's earlier text is replaced either way.
    value = field;
    return confirmed;
}

void AID_Strings::ThrowMessage(const UnicodeString& message, int helpContext) { throw Exception(message, helpContext); }
void AID_Strings::ThrowMessage(int textId, int helpContext) { throw Exception(GetString(textId), helpContext); }
void AID_Strings::ThrowMessage_V(int textId, int helpContext, const FormatArgs& args) {
    throw Exception(GetString_V(textId, args), helpContext);
}

}  // namespace BTL
