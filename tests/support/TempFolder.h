// A fresh folder per test, also made drive C:, removed afterwards.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testing_support {

// The object must outlive each use of drive C: in a test. Nested objects work because destruction
// runs in reverse and hands back the mapping found at construction.
class TempFolder {
public:
    TempFolder() {
        const char* root = std::getenv("ZENTA_TEST_ROOT");
        std::string base = root && *root ? root : "/tmp";
        std::filesystem::create_directories(base);
        // mkdtemp writes the unique name over the six X in place, so the template has to be a
        // writable string.
        std::string tmpl = base + "/t-XXXXXX";
        char* made = mkdtemp(tmpl.data());
        path_ = made ? made : "";
        // Copied before setenv, which may invalidate the pointer getenv returned.
        oldDriveC_ = std::getenv("ZENTA_DRIVE_C") ? std::getenv("ZENTA_DRIVE_C") : "";
        setenv("ZENTA_DRIVE_C", path_.c_str(), 1);
    }
    ~TempFolder() {
        // With an error_code the removal reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        if (oldDriveC_.empty()) {
            unsetenv("ZENTA_DRIVE_C");
        } else {
            setenv("ZENTA_DRIVE_C", oldDriveC_.c_str(), 1);
        }
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string oldDriveC_;
};

}  // namespace testing_support
