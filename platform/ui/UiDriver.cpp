/*
 * Keeps the driver in force and the transcript stream for the whole process, and holds what
 * drivers have in common: form verbs, button tables and file checks. Current answers the installed
 * driver or, with none installed, the built-in one that takes defaults unattended. AskFile stands
 * between a caller and the driver's FileDialog: it checks the chosen name, shows a refusal through
 * the driver's own MessageBox and asks again.
 */
#include "platform/ui/UiDriver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>

#include "platform/ui/PlatformTexts.h"
#include "platform/win/DriveMap.h"

namespace ui {
namespace {

// A static inside a function is made at first use, so the slot is ready even for code that runs
// during static initialization.
std::unique_ptr<Driver>& Slot() {
    static std::unique_ptr<Driver> d;
    return d;
}

DefaultDriver& BuiltIn() {
    static DefaultDriver d;
    return d;
}

std::ostream*& TranscriptSink() {
    static std::ostream* out = nullptr;
    return out;
}

}  // namespace

Driver& Current() {
    if (Slot()) return *Slot();
    return BuiltIn();
}

// Ownership of the old driver goes to the caller, and references taken from Current last only as
// long as it is kept. Installing the returned pointer again restores the earlier state; null
// brings back the built-in driver.
std::unique_ptr<Driver> Install(std::unique_ptr<Driver> driver) {
    std::unique_ptr<Driver> old = std::move(Slot());
    Slot() = std::move(driver);
    return old;
}

// The stream is not owned: it has to outlive its use here or be replaced by null first.
void SetTranscript(std::ostream* out) { TranscriptSink() = out; }

void Transcript(const std::string& line) {
    // Flushes after each line, so the transcript is up to date even if the run ends abruptly.
    if (std::ostream* out = TranscriptSink()) *out << line << '\n' << std::flush;
}

const std::vector<std::string>& FormVerbs() {
    static const std::vector<std::string> verbs = {"set", "check", "uncheck", "choose", "select", "type",
                                                   "press", "wheel", "menu", "key", "close"};
    return verbs;
}

// The mask leaves out the icon and default-button bits. The order counts: DefaultButtonOf indexes
// this list, and the terminal numbers its buttons by it. An unknown style gets a lone OK.
std::vector<int> ButtonsOf(UINT flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
        default: return {IDOK};
    }
}

int DefaultButtonOf(UINT flags) {
    std::vector<int> buttons = ButtonsOf(flags);
    // MB_DEFBUTTON2 is 0x100, which gives index 1: No for MB_YESNO. An index past the end, such as
    // the third button of MB_YESNO, falls back to the first.
    size_t index = (flags & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

const char* ButtonName(int id) {
    switch (id) {
        case IDOK: return "OK";
        case IDCANCEL: return "Cancel";
        case IDABORT: return "Abort";
        case IDRETRY: return "Retry";
        case IDIGNORE: return "Ignore";
        case IDYES: return "Yes";
        case IDNO: return "No";
        case IDCLOSE: return "Close";
        case IDHELP: return "Help";
        case IDTRYAGAIN: return "Try again";
        case IDCONTINUE: return "Continue";
        default: return "?";
    }
}

int ButtonByName(const std::string& name) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    // The ids from IDOK to IDCONTINUE run without a gap and all have names, so the loop covers the
    // whole table; 0 is no button's id.
    for (int id = IDOK; id <= IDCONTINUE; ++id) {
        std::string b = ButtonName(id);
        std::transform(b.begin(), b.end(), b.begin(), [](unsigned char c) { return std::tolower(c); });
        if (b == n) return id;
    }
    return 0;
}

int DefaultDriver::MessageBox(const MessageBoxRequest& request) {
    int answer = DefaultButtonOf(request.flags);
    Transcript("[message] " + request.caption.ToUtf8() + ": " + request.text.ToUtf8() + " -> " + ButtonName(answer));
    return answer;
}

int DefaultDriver::ShowModal(ModalForm& form) {
    int result = form.DefaultResult();
    Transcript("[form] " + form.FormClassName().ToUtf8() + " -> default button (" + std::to_string(result) + ")");
    return result;
}

bool FileExistsForDialog(const UnicodeString& fileName) {
    std::string host = drivemap::ToHost(fileName.str());
    struct stat st;
    // A path that has no host form counts as a file that is not there.
    return !host.empty() && ::stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

namespace {

// Why the platform's dialog does not take the chosen name; empty when it does. A file that must
// exist has to; a file to be saved needs a folder that is there and that the user may write to.
UnicodeString Refusal(const FileDialogRequest& request) {
    if (request.mustExist && !FileExistsForDialog(request.fileName)) return Text(PlatformText::FileNotFound);
    if (!request.save) return UnicodeString();
    std::string host = drivemap::ToHost(request.fileName.str());
    size_t slash = host.find_last_of('/');
    // "/tmp/a.txt" gives "/tmp"; "/a.txt" keeps its slash and gives "/"; a bare name gives the
    // current folder.
    std::string folder = slash == std::string::npos ? std::string(".") : host.substr(0, slash == 0 ? 1 : slash);
    struct stat st;
    if (host.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Text(PlatformText::PathNotFound);
    // Making a file in a folder takes both the right to write and the right to search it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return Text(PlatformText::NoRightToSave);
    return UnicodeString();
}

}  // namespace

bool AskFile(FileDialogRequest& request) {
    // Beyond this many refused names the dialog counts as cancelled: a driver that keeps giving
    // a name the dialog refuses would otherwise hold the command for ever.
    constexpr int kAttempts = 5;
    const UnicodeString proposed = request.fileName;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!Current().FileDialog(request)) return false;
        UnicodeString refusal = Refusal(request);
        if (refusal.IsEmpty()) return true;
        MessageBoxRequest box;
        box.caption = !request.title.IsEmpty() ? request.title
                                               : Text(request.save ? PlatformText::SaveAs : PlatformText::Open);
        box.text = request.fileName + u"\n" + refusal;
        box.flags = MB_OK | MB_ICONWARNING;
        Current().MessageBox(box);
        // Puts the first proposal back, since the driver has overwritten it with the refused name;
        // an empty answer in the next round then means the original proposal.
        request.fileName = proposed;
    }
    Transcript(std::string("[file dialog] given no file it takes: cancelled"));
    return false;
}

bool DefaultDriver::FileDialog(FileDialogRequest& request) {
    // Nobody is there to choose a file: an unattended run takes the proposed name, if any, and
    // cancels a dialog that it cannot answer so (an open dialog whose proposed file is gone).
    bool ok = !request.fileName.IsEmpty() && (!request.mustExist || FileExistsForDialog(request.fileName));
    Transcript(std::string("[file dialog] ") + (request.save ? "save" : "open") + " -> " +
               (ok ? request.fileName.ToUtf8() : std::string("cancelled")));
    return ok;
}

}  // namespace ui
