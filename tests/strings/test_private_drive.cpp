// Every process of these tests changes the regional settings, which live in the registry of
// drive C:. A drive C: of the process's own keeps those changes from the other test processes
// that run at the same time; a test with its own temporary folder still replaces it for a while.
#include <gtest/gtest.h>

#include <memory>

#include "support/TempFolder.h"

namespace {

class PrivateDrive : public ::testing::Environment {
public:
    void SetUp() override { folder_ = std::make_unique<testing_support::TempFolder>(); }
    void TearDown() override { folder_.reset(); }

private:
    std::unique_ptr<testing_support::TempFolder> folder_;
};

const ::testing::Environment* const kPrivateDrive = ::testing::AddGlobalTestEnvironment(new PrivateDrive);

}  // namespace
