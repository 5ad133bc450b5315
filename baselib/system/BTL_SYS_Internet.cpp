#include "baselib/system/BTL_SYS_Internet.h"

#include "platform/win/Shell.h"

namespace BTL {
namespace {

constexpr int kShowDefault = 10;
constexpr int kShowNormal = 1;

}  // namespace

void ExecHttp(const UnicodeString& address) {
    UnicodeString link = UnicodeString(u"http://") + address;
    ShellExecuteW(nullptr, u"open", link.c_str(), nullptr, nullptr, kShowDefault);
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
