#include "baselib/system/BTL_SYS_Internet.h"

#include "baselib/forms/BTL_MessageBox.h"
#include "baselib/system/WIN_Shell.h"
#include "platform/win/Shell.h"

namespace BTL {
namespace {

constexpr int kShowDefault = 10;
constexpr int kShowNormal = 1;

}  // namespace

// A browser that cannot be started is told with the shell's explanation: the help and web
// entries that open a page would otherwise do nothing at all.
void ExecHttp(const UnicodeString& address) {
    UnicodeString link = UnicodeString(u"http://") + address;
    HINSTANCE started = ShellExecuteW(nullptr, u"open", link.c_str(), nullptr, nullptr, kShowDefault);
    UnicodeString failure = WIN::ShellErrorMessage(started, link);
    if (!failure.IsEmpty()) MessageBoxW(failure.c_str(), MB_ICONERROR);
}

void ExecEMailTo(const UnicodeString& address) {
    UnicodeString link = UnicodeString(u"mailto:") + address;
    ShellExecuteW(nullptr, u"open", link.c_str(), nullptr, nullptr, kShowDefault);
}

UnicodeString MailToLink(const UnicodeString& address, const UnicodeString& subject, const UnicodeString& body) {
    UnicodeString link = UnicodeString(u"mailto:") + address;
    if (!subject.IsEmpty()) link += UnicodeString(u"?subject=") + subject;
    if (!body.IsEmpty()) link += UnicodeString(subject.IsEmpty() ? u"?body=" : u"&body=") + body;
    return link;
}

void ExecEMailTo(const UnicodeString& address, const UnicodeString& subject, const UnicodeString& body) {
    UnicodeString link = MailToLink(address, subject, body);
    ShellExecuteW(nullptr, nullptr, link.c_str(), nullptr, nullptr, kShowNormal);
}

}  // namespace BTL
