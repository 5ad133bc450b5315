// Every test program keeps its registry (and with it the regional settings) and its user data
// (the host's default database among them) in a folder of its own, so test processes running side
// by side never see each other's settings or lock each other's database, and none touches the
// account's own; and opens no document on the desktop.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

struct PrivateRegistry {
    std::string folder;
    PrivateRegistry() {
        if (std::getenv("ZENTA_REGISTRY_DIR")) return;  // a test run that chose one keeps it
        const char* root = std::getenv("ZENTA_TEST_ROOT");
        std::string base = root && *root ? root : "/tmp";
        std::filesystem::create_directories(base);
        std::string tmpl = base + "/registry-XXXXXX";
        if (char* made = mkdtemp(tmpl.data())) {
            folder = made;
            setenv("ZENTA_REGISTRY_DIR", folder.c_str(), 1);
            setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        }
    }
    ~PrivateRegistry() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

PrivateRegistry gPrivateRegistry;

// Documents go to no program of the desktop (the platform would take xdg-open): a test that
// wants one names it in ZENTA_SHELL_COMMAND.
[[maybe_unused]] const bool kNoDesktopHandler = (setenv("ZENTA_SHELL_COMMAND", "", 0), true);

}  // namespace
