// zenta-host: stands in for the inspection-management host. It loads the add-in by file name,
// binds it through QUELV and drives it through its entry keys.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/AddInSession.h"
#include "host/HostApp.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/ui/TerminalDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/Kernel32.h"

namespace {

const char* kUsage =
    "usage: zenta-host [--addin PATH] [--ui default|terminal|script:FILE] COMMAND\n"
    "\n"
    "commands:\n"
    "  info      bind the add-in, initialise it and print what it tells about itself\n"
    "\n"
    "options:\n"
    "  --addin PATH   the add-in library (default: ../lib/AddIn_VARN_ZENTA.so beside this program)\n"
    "  --ui MODE      how dialogs are answered: 'default' presses the default button,\n"
    "                 'terminal' asks on this terminal, 'script:FILE' answers from a JSON\n"
    "                 script (see README)\n"
    "  --help         this text\n";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ProgramFolder() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string p(buf, static_cast<size_t>(n));
    return p.substr(0, p.find_last_of('/'));
}

// Creates the folder and its parents (Windows path with trailing separator).
void MakeFolders(const UnicodeString& path) {
    for (int i = 4; i <= path.Length(); ++i)
        if (path[i] == u'\\') CreateDirectoryW(path.SubString(1, i).c_str(), nullptr);
}

int Info(host::AddInSession& session) {
    if (!session.Bind()) throw std::runtime_error("the add-in did not bind to this host");
    auto init = session.EntryAs<void (*)(void*)>("AAddIn", "Init");
    if (!init) throw std::runtime_error("the add-in has no entry AAddIn.Init");
    init(session.AddInObject());
    std::cout << "name:       " << session.Text("GetAddInName") << "\n";
    std::cout << "caption:    " << session.Text("GetCaption") << "\n";
    std::cout << "version:    " << session.Text("GetVersionText") << "\n";
    std::cout << "copyright:  " << session.Text("GetCopyrightText") << "\n";
    std::cout << "classes:    " << session.Classes().size() << "\n";
    for (const auto& c : session.Classes()) std::cout << "  " << c.name << "\n";
    size_t count = 0, found = 0;
    const host::EntryKey* keys = host::KnownEntryKeys(count);
    for (size_t i = 0; i < count; ++i)
        if (session.Entry(keys[i].className, keys[i].methodName)) ++found;
    std::cout << "entry keys: " << found << " of " << count << "\n";
    return 0;
}

int Run(int argc, char** argv) {
    std::string addin = ProgramFolder() + "/../lib/AddIn_VARN_ZENTA.so";
    std::string uiMode = "default";
    std::vector<std::string> command;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--addin" || a == "--ui") {
            if (i + 1 >= argc) throw UsageError(a + " needs a value");
            (a == "--addin" ? addin : uiMode) = argv[++i];
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            throw UsageError("unknown option " + a);
        } else {
            command.push_back(a);
        }
    }
    if (command.empty()) throw UsageError("no command given");

    ui::SetTranscript(&std::cout);
    ui::ScriptDriver* script = nullptr;
    if (uiMode.rfind("script:", 0) == 0) {
        auto driver = std::make_unique<ui::ScriptDriver>(ui::ScriptDriver::LoadFile(uiMode.substr(7)));
        script = driver.get();
        ui::Install(std::move(driver));
    } else if (uiMode == "terminal") {
        // The terminal shows the dialogs itself; a transcript would only repeat them.
        ui::SetTranscript(nullptr);
        ui::Install(std::make_unique<ui::TerminalDriver>(STDIN_FILENO, STDOUT_FILENO));
    } else if (uiMode != "default") {
        throw UsageError("unknown --ui mode " + uiMode);
    }

    host::Settings().logPath = UnicodeString(u"C:\\TORVANEX\\Log\\");
    MakeFolders(host::Settings().logPath);
    host::RegisterAddInMethods();

    int rc;
    host::AddInSession session(addin);
    if (command[0] == "info") {
        if (command.size() != 1) throw UsageError("info takes no arguments");
        rc = Info(session);
    } else {
        throw UsageError("unknown command " + command[0]);
    }
    if (script) {
        for (const auto& f : script->Failures()) {
            std::cerr << "zenta-host: UI script: " << f << "\n";
            rc = 1;
        }
    }
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "zenta-host: " << e.what() << " (see zenta-host --help)\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "zenta-host: " << e.what() << "\n";
        return 1;
    }
}
