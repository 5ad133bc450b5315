/*
 * Lets a person answer forms, message boxes and file dialogs on a text terminal. The modal calls
 * write what is shown, wait for a line and turn it into a button id, a file name or a FormAction
 * for the form. All input passes through ReadLine, whose buffer_ and eof_ outlast a call, so lines
 * typed ahead answer later prompts. Windows shown without modality stand in shown_ from FormShown
 * to FormHidden; ProcessMessages redraws them and gives a typed command to the last one, without
 * waiting for input.
 */
#include "platform/ui/TerminalDriver.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

#include "platform/ui/PlatformTexts.h"

namespace ui {
namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The number typed, or -1.
int Number(const std::string& s) {
    // At most four digits pass, so std::stoi cannot overflow: "0042" gives 42, "12345" gives -1. A
    // typed "0" gives 0, which callers turn away by asking for n >= 1.
    if (s.empty() || s.size() > 4 || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
        return -1;
    return std::stoi(s);
}

// Folds byte by byte, so it is meant for comparing two strings that both went through it, not for
// text to be shown.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

TerminalDriver::TerminalDriver(int inFd, int outFd) : in_(inFd), out_(outFd) {}

void TerminalDriver::Write(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only a part: if 60 of 100 bytes went out, the next round starts at byte
        // 60.
        ssize_t n = ::write(out_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal went away: nothing more to show
        done += static_cast<size_t>(n);
    }
}

// Looks for a complete line in buffer_ before it touches the descriptor. One read may bring
// several lines: after "1\n2\n" this call answers "1" and the next answers "2" without polling.
bool TerminalDriver::ReadLine(std::string& line, bool wait) {
    for (;;) {
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        // Text left without a line end when the input closes still counts as one last line; the
        // call after that answers false.
        if (eof_) {
            if (buffer_.empty()) return false;
            line.swap(buffer_);
            buffer_.clear();
            return true;
        }
        pollfd p{in_, POLLIN, 0};
        // Waiting polls without a time limit. Not waiting, poll returns at once, and an unfinished
        // line stays in buffer_ until a later call finds its end.
        int r = ::poll(&p, 1, wait ? -1 : 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        char buf[256];
        ssize_t n = ::read(in_, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // A read error ends the input just as a real end does. The loop goes round once more so
        // that the remaining text is handed out first.
        if (n <= 0) {
            eof_ = true;
            continue;
        }
        buffer_.append(buf, static_cast<size_t>(n));
    }
}

// Asks until the answer fits a button; only an empty line or the end of the input settles it
// without a choice. The star in the button row marks what an empty line gives.
int TerminalDriver::MessageBox(const MessageBoxRequest& r) {
    std::vector<int> buttons = ButtonsOf(r.flags);
    int def = DefaultButtonOf(r.flags);
    std::string head = (r.caption.IsEmpty() ? Text(PlatformText::Message) : r.caption).ToUtf8();
    std::ostringstream os;
    os << "\n+-- " << head << " --\n";
    std::istringstream text(r.text.ToUtf8());
    for (std::string l; std::getline(text, l);) os << "| " << l << "\n";
    os << "+";
    for (size_t i = 0; i < buttons.size(); ++i)
        os << " [" << i + 1 << "] " << ButtonCaption(buttons[i]).ToUtf8() << (buttons[i] == def ? "*" : "");
    os << "\n";
    Write(os.str());
    for (;;) {
        Write("> ");
        std::string line;
        if (!ReadLine(line, true)) {
            Write("\n");
            // With no more input, the first Cancel or No in the box's order is the answer, so
            // OK/Cancel gives Cancel and Yes/No gives No. A box with neither gives its last
            // button, such as a lone OK.
            for (int b : buttons)
                if (b == IDCANCEL || b == IDNO) return b;
            return buttons.back();
        }
        line = Trim(line);
        if (line.empty()) return def;
        int n = Number(line);
        if (n >= 1 && n <= static_cast<int>(buttons.size())) return buttons[static_cast<size_t>(n - 1)];
        // A button by the caption shown, or by the name a script gives it.
        for (int b : buttons)
            if (Lower(ButtonCaption(b).ToUtf8()) == Lower(line) || ButtonByName(line) == b) return b;
        Write("! choose one of the buttons by its number\n");
    }
}

// The numbers shown are positions in form.Buttons() counted from 1, and RunCommand reads them the
// same way.
void TerminalDriver::ShowForm(ModalForm& form) {
    std::ostringstream os;
    os << "\n";
    for (const auto& l : form.Describe()) os << "  " << l.ToUtf8() << "\n";
    auto buttons = form.Buttons();
    os << " ";
    for (size_t i = 0; i < buttons.size(); ++i) os << " [" << i + 1 << "] " << buttons[i].second.ToUtf8();
    os << "\n";
    Write(os.str());
}

bool TerminalDriver::RunCommand(ModalForm& form, const std::string& line,
                                const std::vector<std::pair<UnicodeString, UnicodeString>>& buttons) {
    int n = Number(line);
    FormAction a;
    // A number is short for "press" on that button: 2 presses buttons[1]. A number out of range
    // goes on as a verb, which it is not, and is answered as not understood.
    if (n >= 1 && n <= static_cast<int>(buttons.size())) {
        a.verb = "press";
        a.control = buttons[static_cast<size_t>(n - 1)].first;
    } else {
        std::istringstream is(line);
        std::string verb, control;
        is >> verb >> control;
        verb = Lower(verb);
        const std::vector<std::string>& verbs = FormVerbs();
        // Only "close" may stand without a second word; "key" carries its key name there.
        if (std::find(verbs.begin(), verbs.end(), verb) == verbs.end() || (control.empty() && verb != "close"))
            return false;
        std::string rest;
        std::getline(is, rest);
        // Drops just the one space that parts name and value, so spaces inside a value stay: "set
        // fseBaudRate 9600" gives the value "9600".
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        a.verb = verb;
        a.control = UnicodeString::FromUtf8(control);
        a.value = UnicodeString::FromUtf8(rest);
    }
    // An action the form refuses is told to the user here and still answers true, because the
    // command itself was understood.
    try {
        form.Apply(a);
    } catch (const std::exception& e) {
        Write(std::string("! ") + e.what() + "\n");
    }
    return true;
}

// Shows the form again on each round, so the user sees what the last command changed.
int TerminalDriver::ShowModal(ModalForm& form) {
    for (;;) {
        ShowForm(form);
        Write("> ");
        std::string line;
        if (!ReadLine(line, true)) {
            Write("\n");
            return IDCANCEL;
        }
        line = Trim(line);
        if (line.empty()) return form.DefaultResult();
        if (line == "?") {
            Write("  a button's number, or: set NAME VALUE | check NAME | uncheck NAME | choose NAME VALUE |\n"
                  "  select NAME VALUE | type NAME TEXT | press NAME | wheel NAME up|down | menu NAME ITEM |\n"
                  "  key F1 | close;\n"
                  "  an empty line presses the default button\n");
            continue;
        }
        if (!RunCommand(form, line, form.Buttons())) Write("! not understood (\"?\" lists the commands)\n");
        // 0 means that the form is still open and another command is needed.
        if (int result = form.PendingResult()) return result;
    }
}

// Takes the name as typed; whether the file or its folder will do is checked by AskFile, which may
// ask again.
bool TerminalDriver::FileDialog(FileDialogRequest& r) {
    std::ostringstream os;
    os << "\n+-- " << (r.title.IsEmpty() ? Text(r.save ? PlatformText::SaveAs : PlatformText::Open) : r.title).ToUtf8()
       << " --\n";
    if (!r.filter.IsEmpty()) os << "| files: " << r.filter.ToUtf8() << "\n";
    if (!r.initialDir.IsEmpty()) os << "| folder: " << r.initialDir.ToUtf8() << "\n";
    if (!r.fileName.IsEmpty()) os << "| proposed: " << r.fileName.ToUtf8() << "\n";
    os << "+ file name (empty: the proposed one, -: cancel)\nfile> ";
    Write(os.str());
    std::string line;
    if (!ReadLine(line, true)) {
        Write("\n");
        return false;
    }
    line = Trim(line);
    if (line == "-") return false;
    // An empty line accepts the proposed name already in the request; with none proposed it counts
    // as a cancel.
    if (line.empty()) return !r.fileName.IsEmpty();
    r.fileName = UnicodeString::FromUtf8(line);
    return true;
}

std::string TerminalDriver::ProgressLine(ModalForm& form) const {
    std::string text;
    for (const auto& l : form.Describe()) {
        std::string s = l.ToUtf8();
        if (s.empty() || s[0] == '<') continue;  // buttons are listed once, when the window shows
        if (!text.empty()) text += " | ";
        text += s;
    }
    return text;
}

void TerminalDriver::FormShown(ModalForm& form) {
    // The last line drawn starts empty, so the Redraw below draws any text the window has.
    shown_.push_back({&form, std::string()});
    auto buttons = form.Buttons();
    std::ostringstream os;
    os << "\n";
    for (size_t i = 0; i < buttons.size(); ++i) os << " [" << i + 1 << "] " << buttons[i].second.ToUtf8();
    if (!buttons.empty()) os << "  (type the number and Enter)";
    os << "\n";
    Write(os.str());
    Redraw();
}

void TerminalDriver::FormHidden(ModalForm& form) {
    auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.form == &form; });
    if (it == shown_.end()) return;
    shown_.erase(it);
    // Ends the progress line, which was drawn without a line end, so later output starts on a line
    // of its own.
    Write("\n");
}

void TerminalDriver::Redraw() {
    for (auto& s : shown_) {
        std::string line = ProgressLine(*s.form);
        if (line != s.last) {
            // Goes back to the start of the line and erases what is left of the old text, so a
            // shorter line leaves no tail. An unchanged line is not written again.
            Write("\r" + line + "\x1b[K");
            s.last = line;
        }
    }
}

void TerminalDriver::ProcessMessages() {
    // A button's handler may pump again: its input waits for the next round.
    if (inPump_) return;
    inPump_ = true;
    // Clears the flag on every way out, an exception included; left set, it would stop all later
    // rounds.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inPump_};
    Redraw();
    if (shown_.empty()) return;
    std::string typed;
    // Passes over blank lines but runs one command at most; further lines wait in buffer_ for the
    // next call.
    while (ReadLine(typed, false)) {
        typed = Trim(typed);
        if (typed.empty()) continue;
        ModalForm* form = shown_.back().form;
        if (!RunCommand(*form, typed, form->Buttons())) Write("\n! type a button's number\n");
        return;  // the form may be gone after a button's handler
    }
}

}  // namespace ui
