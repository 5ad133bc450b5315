// zenta-host: stands in for the inspection-management host. It loads the add-in by file name,
// binds it through QUELV and drives it through its entry keys.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/AddInSession.h"
#include "host/HostApp.h"
#include "host/HostDatabase.h"
#include "host/HostObjects.h"
#include "host/InstallTest.h"
#include "host/RecordObjects.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/ErrorBoxWatch.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/ui/TerminalDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"

namespace {

const char* kUsage =
    "usage: zenta-host [--addin PATH] [--ui default|terminal|script:FILE] [--rights FILE]\n"
    "                  [--db FILE] [--privileges FILE] COMMAND\n"
    "\n"
    "commands:\n"
    "  info          bind the add-in, initialise it and print what it tells about itself\n"
    "  menu          list the entries the add-in put into the host's menus\n"
    "  click N       click the add-in's menu entry of command N\n"
    "  message NAME  send the add-in a message by name: \"Options\" or \"Import\"\n"
    "  db            open (or create) the host database and print its tables that hold rows\n"
    "  install-test KIND [FACILITY]\n"
    "                open an installation test of kind 0, 1 or 2 on the facility of that number\n"
    "                (default: the first one), let the add-in's module import into it and print\n"
    "                the lines it received\n"
    "\n"
    "options:\n"
    "  --addin PATH   the add-in library (default: ../lib/AddIn_VARN_ZENTA.so beside this program)\n"
    "  --db FILE      the host database of the commands that use one (db, install-test, the\n"
    "                 settings, the import and the exports), created with its tables when\n"
    "                 missing (its folder must exist; default: Database.sqlite in\n"
    "                 $XDG_DATA_HOME/zenta/TORVANEX or ~/.local/share/zenta/TORVANEX; ':memory:'\n"
    "                 keeps it in memory)\n"
    "  --privileges FILE  the user's table privileges, lines of TABLE = KINDS (default: all held)\n"
    "  --ui MODE      how dialogs are answered: 'default' presses the default button,\n"
    "                 'terminal' asks on this terminal, 'script:FILE' answers from a JSON\n"
    "                 script (see README)\n"
    "  --rights FILE  the user's rights, lines of GROUP RIGHT LEVEL (default: what the import and\n"
    "                 the exports need)\n"
    "  --help         this text\n"
    "\n"
    "exit status:\n"
    "  0  the command ran clean\n"
    "  1  the host failed (the add-in or the database could not be opened, a UI script did not fit)\n"
    "  2  usage error\n"
    "  3  the add-in showed an error box during the command\n"
    "  4  the add-in answered failure (a message it does not handle)\n";

// Exit statuses beyond success, usage (2) and the host's own failure (1).
constexpr int kErrorBoxShown = 3;
constexpr int kAddInFailed = 4;

// Marks errors in how the program was called. main catches it ahead of std::exception, from which
// it also descends; with the two handlers swapped, usage errors would end with status 1 instead of
// 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives the folder of the running executable without a trailing slash: /opt/x/bin/zenta-host
// yields /opt/x/bin. readlink writes no terminating zero, so the string is built from the returned
// length. When the link cannot be read, "." makes the derived paths relative to the working
// directory.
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

// A command with arguments it does not take is refused before anything starts.
void CheckArguments(const std::vector<std::string>& command) {
    const std::string& verb = command[0];
    auto digits = [](const std::string& s) {
        // One to nine digits and no sign: the largest, 999999999, still fits a 32-bit int when the
        // text is converted later.
        return !s.empty() && s.size() < 10 && s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (verb == "info" || verb == "menu" || verb == "db") {
        if (command.size() != 1) throw UsageError(verb + " takes no arguments");
    } else if (verb == "click") {
        if (command.size() != 2 || !digits(command[1])) throw UsageError("click takes one command number");
    } else if (verb == "message") {
        if (command.size() != 2) throw UsageError("message takes one name");
    } else if (verb == "install-test") {
        if (command.size() < 2 || command.size() > 3) throw UsageError("install-test takes a kind and a facility number");
        // Exactly one character, so 01 is refused as well as 3. The facility number is not checked
        // here and goes on as text.
        if (command[1].size() != 1 || command[1][0] < '0' || command[1][0] > '2')
            throw UsageError("install-test takes a kind of 0, 1 or 2");
    } else {
        throw UsageError("unknown command " + verb);
    }
}

// The commands that read or write the host database: the settings (the task kinds), the import,
// the exports, the installation test and db.
bool UsesDatabase(const std::vector<std::string>& command) {
    if (command[0] == "db" || command[0] == "install-test") return true;
    if (command.size() != 2) return false;
    if (command[0] == "message") return command[1] == "Import" || command[1] == "Options";
    if (command[0] != "click") return false;
    int number = UnicodeString::FromUtf8(command[1]).ToIntDef(-1);
    // Both ends count: click 205 and click 209 need the database, while click 210 opens one only
    // if --db is given.
    return number >= 205 && number <= 209;
}

// What the host does with every add-in it loads: bind it, then let it initialise.
void Start(host::AddInSession& session) {
    // Binding comes before the entry lookup and the use of the add-in object. Either failure
    // throws and ends as status 1, so the commands that call Start have no result to test.
    if (!session.Bind()) throw std::runtime_error("the add-in did not bind to this host");
    auto init = session.EntryAs<void (*)(void*)>("AAddIn", "Init");
    if (!init) throw std::runtime_error("the add-in has no entry AAddIn.Init");
    init(session.AddInObject());
}

void PrintItem(int handle, int depth) {
    auto* item = host::FindObjectAs<host::MenuItem>(handle);
    if (!item) return;
    std::cout << std::string(static_cast<size_t>(depth) * 2, ' ');
    if (depth == 0) std::cout << "menu " << item->menu << " position " << item->position << ": ";
    std::cout << item->caption << " [command " << item->command << (item->enabled ? "" : ", disabled") << "]\n";
    // Sub-items follow their parent at once, indented two spaces per level, so an item at depth 2
    // starts after four spaces; only depth 0 names the menu and position.
    for (int child : item->children) PrintItem(child, depth + 1);
}

int Menu(host::AddInSession& session) {
    Start(session);
    std::vector<int> menus = host::HostMenus();
    if (menus.empty()) std::cout << "the add-in put no entries into the host's menus\n";
    for (int menu : menus)
        for (int item : host::MenuItemsOf(menu)) PrintItem(item, 0);
    return 0;
}

// The first entry of the command, top-level entries before their sub-items.
host::MenuItem* FindCommand(int command) {
    // A queue that grows while it is walked: the top-level entries of all menus go in first,
    // sub-items are appended behind them. With top-level commands 10 and 20 and a sub-item 20
    // under 10, the top-level 20 is returned.
    std::vector<int> pending;
    for (int menu : host::HostMenus())
        for (int item : host::MenuItemsOf(menu)) pending.push_back(item);
    // The loop goes by index and reads the size anew on each pass, because the insert below can
    // move the vector's storage and would invalidate iterators.
    for (size_t i = 0; i < pending.size(); ++i) {
        auto* item = host::FindObjectAs<host::MenuItem>(pending[i]);
        if (!item) continue;
        if (item->command == command) return item;
        pending.insert(pending.end(), item->children.begin(), item->children.end());
    }
    return nullptr;
}

int Click(host::AddInSession& session, const std::string& number) {
    int command = UnicodeString::FromUtf8(number).ToIntDef(-1);
    Start(session);
    host::MenuItem* item = FindCommand(command);
    if (!item) {
        // A command without a menu entry (the tester names) is passed to the add-in by number.
        auto send = session.EntryAs<int32_t (*)(void*, intptr_t, const UnicodeString*, intptr_t)>("AAddIn", "OnReceiveFrom");
        UnicodeString text(u"Execute");
        // The command number travels as the last argument, where Message sends 0. Any non-zero
        // answer counts as handled, while 0 or a missing entry leads to the throw below.
        if (send && send(session.AddInObject(), 0, &text, command)) return 0;
        throw std::runtime_error("the add-in has no menu entry of command " + number);
    }
    if (!item->enabled) throw std::runtime_error("the menu entry of command " + number + " is disabled");
    // The entry returns nothing, so the 0 below says only that the click was delivered; error
    // boxes it raised are taken into account by Run afterwards.
    auto click = session.EntryAs<void (*)(void*)>("CMenuItem", "Click");
    if (!click) throw std::runtime_error("the add-in has no entry CMenuItem.Click");
    click(item->proxy);
    return 0;
}

int Message(host::AddInSession& session, const std::string& name) {
    Start(session);
    auto send = session.EntryAs<int32_t (*)(void*, intptr_t, const UnicodeString*, intptr_t)>("AAddIn", "OnReceiveFrom");
    if (!send) throw std::runtime_error("the add-in has no entry AAddIn.OnReceiveFrom");
    UnicodeString text = UnicodeString::FromUtf8(name);
    int32_t answer = send(session.AddInObject(), 0, &text, 0);
    std::cout << "the add-in answered " << answer << (answer ? "" : " (message not handled)") << "\n";
    if (answer) return 0;
    std::cerr << "zenta-host: the add-in does not handle the message " << name << "\n";
    return kAddInFailed;
}

int Info(host::AddInSession& session) {
    Start(session);
    std::cout << "name:       " << session.Text("GetAddInName") << "\n";
    std::cout << "caption:    " << session.Text("GetCaption") << "\n";
    std::cout << "version:    " << session.Text("GetVersionText") << "\n";
    std::cout << "copyright:  " << session.Text("GetCopyrightText") << "\n";
    std::cout << "classes:    " << session.Classes().size() << "\n";
    for (const auto& c : session.Classes()) std::cout << "  " << c.name << "\n";
    size_t count = 0, found = 0;
    const host::EntryKey* keys = host::KnownEntryKeys(count);
    // A key that the add-in does not offer only lowers the found figure; it does not fail the
    // command.
    for (size_t i = 0; i < count; ++i)
        if (session.Entry(keys[i].className, keys[i].methodName)) ++found;
    std::cout << "entry keys: " << found << " of " << count << "\n";
    return 0;
}

// Prints the database's file and the row count of every table that holds rows.
int Db(const std::string& path) {
    std::cout << "database:   " << path << "\n";
    int tables = 0;
    for (int i = 0; i < host::schema::kClassCount; ++i) {
        const host::schema::Class& c = host::schema::Classes()[i];
        // Classes without a table are neither queried nor counted. With three classes, one of them
        // tableless and one holding 5 rows, the output has one row line and a count of 2 tables.
        if (!c.table) continue;
        ++tables;
        // The table name becomes part of the statement text, since SQL parameters can stand for
        // values but not for names; hence the quoting. No connection is named here: the statement
        // relies on the database that Run opened.
        host::db::Statement s("SELECT COUNT(*) FROM " + host::db::Quote(c.table));
        int64_t n = s.Step() ? s.ColumnInt(0) : 0;
        if (n > 0) std::cout << "  " << c.table << ": " << n << "\n";
    }
    std::cout << "tables:     " << tables << "\n";
    return 0;
}

int InstallTest(host::AddInSession& session, const std::vector<std::string>& command) {
    int kind = UnicodeString::FromUtf8(command[1]).ToIntDef(-1);
    Start(session);
    return host::insttest::Run(session, kind, command.size() > 2 ? command[2] : std::string());
}

// Works in fixed stages: options, dialog driver, host settings and method registrations, rights,
// database, add-in, command, clean-up, final status. The host side is set up before the session is
// created, so it is ready when the add-in initialises.
int Run(int argc, char** argv) {
    std::string addin = ProgramFolder() + "/../lib/AddIn_VARN_ZENTA.so";
    std::string uiMode = "default";
    std::string rightsFile;
    std::string dbPath;
    std::string privilegesFile;
    bool dbOption = false;
    std::vector<std::string> command;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--addin" || a == "--ui" || a == "--rights" || a == "--db" || a == "--privileges") {
            if (i + 1 >= argc) throw UsageError(a + " needs a value");
            // One reference picks the variable to fill, so the five options share the value check.
            // An option given twice keeps its last value, and the word after an option is taken as
            // its value even when it begins with two dashes.
            std::string& target = a == "--addin" ? addin
                                  : a == "--ui"  ? uiMode
                                  : a == "--rights" ? rightsFile
                                  : a == "--db"     ? dbPath
                                                    : privilegesFile;
            target = argv[++i];
            if (a == "--db") {
                // An empty dbPath later means that no database is opened, so an empty value is
                // refused here.
                if (target.empty()) throw UsageError("--db needs a file name");
                dbOption = true;
            }
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            throw UsageError("unknown option " + a);
        } else {
            // Words are collected wherever they stand, so options may come before, between or
            // after the words of the command. A lone -- or a word such as -x lands here too.
            command.push_back(a);
        }
    }
    if (command.empty()) throw UsageError("no command given");
    CheckArguments(command);

    ui::SetTranscript(&std::cout);
    std::unique_ptr<ui::Driver> driver;
    if (uiMode.rfind("script:", 0) == 0) {
        driver = std::make_unique<ui::ScriptDriver>(ui::ScriptDriver::LoadFile(uiMode.substr(7)));
    } else if (uiMode == "terminal") {
        // The terminal shows the dialogs itself; a transcript would only repeat them.
        ui::SetTranscript(nullptr);
        driver = std::make_unique<ui::TerminalDriver>(STDIN_FILENO, STDOUT_FILENO);
    } else if (uiMode != "default") {
        throw UsageError("unknown --ui mode " + uiMode);
    }
    // Every box passes the watch, so an error shown to the user fails the command.
    auto* watch = new ui::ErrorBoxWatch(std::move(driver));
    // Ownership passes to the UI layer, while the raw pointer is read again at the end of Run. The
    // watch therefore has to stay alive until failures and error boxes have been collected.
    ui::Install(std::unique_ptr<ui::Driver>(watch));

    // Boxes shown under the application's title show the host's name, as in the host itself.
    Application->SetTitle(u"TORVANEX");
    host::Settings().logPath = UnicodeString(u"C:\\TORVANEX\\Log\\");
    MakeFolders(host::Settings().logPath);
    // The host's text catalogue, beside the program; without it texts show as markers.
    const char* language = std::getenv("ZENTA_HOST_LANGUAGE");
    // An unset and an empty variable both give de; the value en gives ids/IDS_en.ini.
    std::string catalogue = ProgramFolder() + "/ids/IDS_" + (language && *language ? language : "de") + ".ini";
    // Looking up one text tells whether the catalogue is usable. Its absence is reported but does
    // not stop the command.
    if (!ZRQ_IDS::Startup(UnicodeString(drivemap::ToWindows(catalogue)))->Has(u"ids_AWU", u"IDS_Err_WriteIni"))
        std::cerr << "zenta-host: no text catalogue at " << catalogue << "\n";
    host::RegisterAddInMethods();
    host::RegisterObjectMethods();
    if (rightsFile.empty()) {
        host::GrantDefaultRights();
    } else {
        host::LoadRightsFile(rightsFile);
    }
    host::RegisterRecordObjectMethods();
    host::insttest::RegisterInstallTestMethods();
    // The database is opened when it is named or the command uses it; every such command shares
    // the default one, whose folder is made on first use. One that cannot be opened ends the
    // command here, before the add-in does any work.
    if (!dbOption && UsesDatabase(command)) {
        dbPath = host::db::DefaultPath();
        std::filesystem::create_directories(std::filesystem::path(dbPath).parent_path());
        if (command[0] != "db") std::cout << "host database: " << dbPath << "\n";
    }
    if (!dbPath.empty()) host::db::Open(dbPath);
    if (!privilegesFile.empty()) host::db::LoadRights(privilegesFile);

    int rc;
    // The host keeps its add-in until the process ends: the add-in's finalisation at exit still
    // calls the host through the link block that the session holds.
    host::AddInSession& session = *new host::AddInSession(addin);
    if (command[0] == "info") {
        rc = Info(session);
    } else if (command[0] == "menu") {
        rc = Menu(session);
    } else if (command[0] == "click") {
        rc = Click(session, command[1]);
    } else if (command[0] == "message") {
        rc = Message(session, command[1]);
    } else if (command[0] == "install-test") {
        rc = InstallTest(session, command);
    } else {
        // Only db can get here, as CheckArguments has refused unknown words. This command does not
        // start the add-in; it reads the database directly.
        rc = Db(dbPath);
    }
    // The record objects are released while the database is still open.
    host::ReleaseRecordObjects();
    host::db::Close();
    // A script failure overrides any status with 1, while an error box only replaces 0. An
    // unhandled message that also showed a box stays 4, and a click that showed one ends with 3;
    // with a script failure as well, both end with 1.
    for (const auto& f : watch->Failures()) {
        std::cerr << "zenta-host: UI script: " << f << "\n";
        rc = 1;
    }
    for (const auto& e : watch->ErrorBoxes()) {
        std::cerr << "zenta-host: the add-in showed an error: " << e << "\n";
        if (rc == 0) rc = kErrorBoxShown;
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
