// Every test process of this folder gets its own product folders (and so its own working
// folder), because the reader's scratch file has a fixed name.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "baselib/config/Btl_paths.h"
#include "platform/win/DriveMap.h"
#include "support/TempFolder.h"

namespace {

class ProductFolders : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = std::make_unique<testing_support::TempFolder>();
        std::filesystem::create_directories(*folder_ / "bin");
        BTL::SetApplicationPathForTests(UnicodeString(drivemap::ToWindows(*folder_ / "bin/")));
        BTL::ResetPathCaches();
    }
    void TearDown() override {
        BTL::SetApplicationPathForTests(UnicodeString());
        BTL::ResetPathCaches();
        folder_.reset();
    }

private:
    std::unique_ptr<testing_support::TempFolder> folder_;
};

const auto* const kProductFolders = ::testing::AddGlobalTestEnvironment(new ProductFolders);

}  // namespace
