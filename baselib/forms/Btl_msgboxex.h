// Message boxes through the application object (the application title as caption where none
// is given), without escape sequences; formatted forms cut at 1023 characters and check their
// arguments (CheckedFormat.h). Without the application object they fall back to the window
// system's message box.
#pragma once

#include <vector>

#include "baselib/forms/CheckedFormat.h"
#include "platform/vcl/Dialogs.h"

class CMsgBoxExRep {
public:
    static int MessageBox1(const UnicodeString& text, int flags);
    static int MessageBox2(const UnicodeString& text, const UnicodeString& caption, int flags);
    static int MessageBox3(const UnicodeString& text, const UnicodeString& caption, int flags);
    template <class... A>
    static int MessageBox1_VA(const UnicodeString& format, int flags, const A&... args) {
        return MessageBox1(Format(format, {BTL::FormatArg(args)...}), flags);
    }
    template <class... A>
    static int MessageBox2_VA(const UnicodeString& format, const UnicodeString& caption, int flags, const A&... args) {
        return MessageBox2(Format(format, {BTL::FormatArg(args)...}), caption, flags);
    }
    template <class... A>
    static int MessageBox3_VA(const UnicodeString& format, const UnicodeString& caption, int flags, const A&... args) {
        return MessageBox3(Format(format, {BTL::FormatArg(args)...}), caption, flags);
    }
    // A help context other than 0 adds the help button.
    static int MessageDlg(const UnicodeString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
    template <class... A>
    static int MessageDlg_VA(const UnicodeString& format, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                             const A&... args) {
        return MessageDlg(Format(format, {BTL::FormatArg(args)...}), type, buttons, helpContext);
    }
    [[noreturn]] static void ThrowMessage(const UnicodeString& text, int helpContext);

    static UnicodeString Format(const UnicodeString& format, const std::vector<BTL::FormatArg>& args);
};
