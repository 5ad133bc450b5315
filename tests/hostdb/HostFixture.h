// One host for the whole test process: the emulator's record-object classes bound to the built
// add-in. The field-number caches live for the process, so the schema stays the same throughout;
// each test gets a fresh database in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/AddInSession.h"
#include "host/HostApp.h"
#include "host/HostDatabase.h"
#include "host/RecordObjects.h"

namespace hostdb_test {

class HostEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        host::RegisterAddInMethods();
        host::RegisterRecordObjectMethods();
        session = std::make_unique<host::AddInSession>(ZENTA_ADDIN_PATH);
        ASSERT_TRUE(session->Bind());
        host::db::Open(":memory:");
    }
    void TearDown() override {
        host::ReleaseRecordObjects();
        host::db::Close();
    }
    static inline std::unique_ptr<host::AddInSession> session;
};

// A fresh database per test; records of the previous test are gone with their databases.
class HostDb : public ::testing::Test {
protected:
    void SetUp() override {
        host::db::ClearRights();
        host::db::RecordedCalls().clear();
        host::db::Open(":memory:");
    }
};

}  // namespace hostdb_test
