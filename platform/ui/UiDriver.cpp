#include "platform/ui/UiDriver.h"

#include <algorithm>
#include <ostream>

namespace ui {
namespace {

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

std::unique_ptr<Driver> Install(std::unique_ptr<Driver> driver) {
    std::unique_ptr<Driver> old = std::move(Slot());
    Slot() = std::move(driver);
    return old;
}

void SetTranscript(std::ostream* out) { TranscriptSink() = out; }

void Transcript(const std::string& line) {
    if (std::ostream* out = TranscriptSink()) *out << line << '\n' << std::flush;
}

const std::vector<std::string>& FormVerbs() {
    static const std::vector<std::string> verbs = {"set", "check", "uncheck", "choose", "type",
                                                   "press", "wheel", "menu", "key", "close"};
    return verbs;
}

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

bool DefaultDriver::FileDialog(FileDialogRequest& request) {
    // Nobody is there to choose a file: an unattended run takes the proposed name, if any.
    bool ok = !request.fileName.IsEmpty();
    Transcript(std::string("[file dialog] ") + (request.save ? "save" : "open") + " -> " +
               (ok ? request.fileName.ToUtf8() : std::string("cancelled")));
    return ok;
}

}  // namespace ui
