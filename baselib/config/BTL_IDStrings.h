// A table of texts by integer id: a derived class gives the text of an id; on it rest texts
// with defaults, formatted texts, comma-text lists, message boxes and exceptions by id.
#pragma once


#include "platform/vcl/CheckedFormat.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

class AID_Strings {
public:
    virtual ~AID_Strings() = default;
    virtual UnicodeString GetString(int id) = 0;
    // GetString, or the default when that is empty.
    virtual UnicodeString GetStringDef(int id, const UnicodeString& defaultValue);

    // The text of the id as a printf format for the typed arguments; a text that asks for more or
    // other arguments than given is used unformatted (with a note in the diagnostic output).
    UnicodeString GetString_V(int id, const FormatArgs& args);
    template <class... A>
    UnicodeString GetString_VA(int id, const A&... args) {
        return GetString_V(id, {FormatArg(args)...});
    }
    // The catalogue's text of the id in plain decimal (current section), one pair of brackets removed.
    UnicodeString GetCommaText(int id);
    void GetStrings(int id, TStrings* list);
    // Names of one id with the integers of another as the entries' objects.
    void GetStringsEx(int namesId, int valuesId, TStrings* list);

    int MessageBoxW(const UnicodeString& message, int flags);
    int MessageBox1(int textId, int flags);
    int MessageBox2(int textId, int captionId, int flags);
    int MessageBox3(int textId, const UnicodeString& caption, int flags);
    int MessageBox1_V(int textId, int flags, const FormatArgs& args);
    int MessageBox2_V(int textId, int captionId, int flags, const FormatArgs& args);
    int MessageBox3_V(int textId, const UnicodeString& caption, int flags, const FormatArgs& args);
    template <class... A>
    int MessageBox1_VA(int textId, int flags, const A&... args) {
        return MessageBox1_V(textId, flags, {FormatArg(args)...});
    }
    template <class... A>
    int MessageBox2_VA(int textId, int captionId, int flags, const A&... args) {
        return MessageBox2_V(textId, captionId, flags, {FormatArg(args)...});
    }
    template <class... A>
    int MessageBox3_VA(int textId, const UnicodeString& caption, int flags, const A&... args) {
        return MessageBox3_V(textId, caption, flags, {FormatArg(args)...});
    }

    // The platform's message dialog; the buttons go on unchanged (no Help button is added).
    int MessageDlg(int textId, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
    int MessageDlg_V(int textId, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, const FormatArgs& args);
    template <class... A>
    int MessageDlg_VA(int textId, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, const A&... args) {
        return MessageDlg_V(textId, type, buttons, helpContext, {FormatArg(args)...});
    }

    // The platform's input box: the field's text, or the default when cancelled.
    UnicodeString InputBox(int captionId, int promptId, const UnicodeString& defaultValue);
    UnicodeString InputBox(int captionId, int promptId, int defaultId);
    // The field starts empty whatever value holds; value is the field's text after OK and
    // empty after a cancel. True when confirmed.
    bool InputQuery(int captionId, int promptId, UnicodeString& value);

    [[noreturn]] void ThrowMessage(const UnicodeString& message, int helpContext);
    [[noreturn]] void ThrowMessage(int textId, int helpContext);
    [[noreturn]] void ThrowMessage_V(int textId, int helpContext, const FormatArgs& args);
    template <class... A>
    [[noreturn]] void ThrowMessage_VA(int textId, int helpContext, const A&... args) {
        ThrowMessage_V(textId, helpContext, {FormatArg(args)...});
    }
};

}  // namespace BTL
