/*
 * Sends the three plain boxes through one helper, which chooses between the application object and
 * the system call. Dialogs, exceptions and formatting are handed on to the component library and
 * the checked formatter.
 */
#include "baselib/forms/Btl_msgboxex.h"

#include "platform/vcl/Exceptions.h"
#include "platform/win/User32.h"

namespace {
constexpr int kBuffer = 1024;

// A null caption pointer means that none was given, which differs from an empty caption: that one
// is passed on as it is. Without the application object the null reaches MessageBoxW, which then
// shows its own default title.
int Show(const UnicodeString& text, const UnicodeString* caption, int flags) {
    if (!Application) return MessageBoxW(nullptr, text.c_str(), caption ? caption->c_str() : nullptr, static_cast<UINT>(flags));
    return Application->MessageBox(text, caption ? *caption : Application->GetTitle(), static_cast<UINT>(flags));
}
}  // namespace

int CMsgBoxExRep::MessageBox1(const UnicodeString& text, int flags) { return Show(text, nullptr, flags); }

int CMsgBoxExRep::MessageBox2(const UnicodeString& text, const UnicodeString& caption, int flags) {
    return Show(text, &caption, flags);
}

int CMsgBoxExRep::MessageBox3(const UnicodeString& text, const UnicodeString& caption, int flags) {
    return Show(text, &caption, flags);
}

int CMsgBoxExRep::MessageDlg(const UnicodeString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    // The set is a copy, so the caller's buttons stay unchanged.
    if (helpContext != 0) buttons << mbHelp;
    return ::MessageDlg(text, type, buttons, helpContext);
}

void CMsgBoxExRep::ThrowMessage(const UnicodeString& text, int helpContext) { throw Exception(text, helpContext); }

UnicodeString CMsgBoxExRep::Format(const UnicodeString& format, const std::vector<BTL::FormatArg>& args) {
    return BTL::FormatChecked(format, args, kBuffer);
}
