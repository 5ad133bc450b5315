#include "platform/win/Mapi.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "platform/win/CodePage.h"

extern char** environ;

namespace mapi {
namespace {

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::vector<Sent>& Log() {
    static std::vector<Sent> log;
    return log;
}

std::string Text(const char* s) { return s ? s : ""; }

std::string Utf8(const std::string& ansi) { return codepage::Utf16ToUtf8(codepage::ToUtf16(ansi)); }

// A header line ends at its line break: a break inside a name or subject would start a header.
std::string HeaderText(const std::string& ansi) {
    std::string s = Utf8(ansi);
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

// A display name is one quoted string, whatever it holds: a quote or a comma in it adds no mailbox.
std::string QuotedName(const std::string& name) {
    std::string quoted = "\"";
    for (char c : HeaderText(name)) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Mailbox(const std::string& name, const std::string& address) {
    const std::string angled = "<" + Utf8(address) + ">";
    return name.empty() ? angled : QuotedName(name) + " " + angled;
}

}  // namespace

// Nothing that ends the angle brackets, separates mailboxes or quotes, no blank and no control
// character: such an address would be header syntax, not one address.
bool IsPlainAddress(const std::string& address) {
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7F || c == '<' || c == '>' || c == ',' || c == '"') return false;
    return true;
}

namespace {

// The message as a mail file the configured program can open.
std::string WriteMessage(const Sent& sent) {
    std::string tmpl = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
                       "/zenta-mail-XXXXXX.eml";
    int fd = mkstemps(tmpl.data(), 4);
    if (fd < 0) return {};
    close(fd);
    std::ofstream out(tmpl, std::ios::binary);
    out << "From: " << Mailbox(sent.fromName, sent.fromAddress) << "\r\n";
    for (const auto& [name, address] : sent.to) out << "To: " << Mailbox(name, address) << "\r\n";
    out << "Subject: " << HeaderText(sent.subject) << "\r\n"
        << "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n"
        << Utf8(sent.body) << "\r\n";
    return out ? tmpl : std::string();
}

ULONG Deliver(const Sent& sent) {
    if (!IsPlainAddress(sent.fromAddress)) return MAPI_E_INVALID_RECIPS;
    for (const auto& [name, address] : sent.to)
        if (!IsPlainAddress(address)) return MAPI_E_INVALID_RECIPS;
    const char* program = std::getenv("ZENTA_MAIL_COMMAND");
    if (!program || !*program) return MAPI_E_FAILURE;
    std::string file = WriteMessage(sent);
    if (file.empty()) return MAPI_E_FAILURE;
    char* argv[] = {const_cast<char*>(program), file.data(), nullptr};
    pid_t pid;
    ULONG result = MAPI_E_FAILURE;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result = static_cast<ULONG>(WEXITSTATUS(status));
    }
    unlink(file.c_str());
    return result;
}

}  // namespace

std::vector<Sent> Recorded() {
    std::lock_guard<std::mutex> lock(Lock());
    return Log();
}

void ClearRecorded() {
    std::lock_guard<std::mutex> lock(Lock());
    Log().clear();
}

}  // namespace mapi

ULONG MapiSendMail(uintptr_t, uintptr_t, MapiMessage* message, ULONG flags, ULONG) {
    if (!message) return MAPI_E_FAILURE;
    mapi::Sent sent;
    sent.subject = mapi::Text(message->lpszSubject);
    sent.body = mapi::Text(message->lpszNoteText);
    if (message->lpOriginator) {
        sent.fromName = mapi::Text(message->lpOriginator->lpszName);
        sent.fromAddress = mapi::Text(message->lpOriginator->lpszAddress);
    }
    for (ULONG i = 0; i < message->nRecipCount && message->lpRecips; ++i)
        sent.to.emplace_back(mapi::Text(message->lpRecips[i].lpszName), mapi::Text(message->lpRecips[i].lpszAddress));
    sent.flags = flags;
    sent.result = mapi::Deliver(sent);
    std::lock_guard<std::mutex> lock(mapi::Lock());
    mapi::Log().push_back(sent);
    return sent.result;
}
