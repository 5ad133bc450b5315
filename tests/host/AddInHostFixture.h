// The built add-in bound to the emulator's host objects in this process, with the product's
// folders in a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "baselib/config/Btl_paths.h"
#include "host/AddInSession.h"
#include "host/HostApp.h"
#include "host/HostObjects.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/win/DriveMap.h"
#include "support/TempFolder.h"

class AddInHostFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        host::RegisterAddInMethods();
        host::RegisterObjectMethods();
        ZRQ_IDS::Startup(UnicodeString(drivemap::ToWindows(ZENTA_SOURCE_DIR "/data/ids/IDS_en.ini")));
        // Kept until the process ends, as a host keeps its add-in: the add-in's finalisation
        // still releases its menu entries through the link block.
        if (!session) {
            session = new host::AddInSession(ZENTA_ADDIN_PATH);
            ASSERT_TRUE(session->Bind());
        }
    }
    void SetUp() override {
        tmp = std::make_unique<testing_support::TempFolder>();
        std::filesystem::create_directories(*tmp / "bin");
        // The product's root is the folder above the program: the user data lands in tmp/UserData.
        BTL::SetApplicationPathForTests(UnicodeString(drivemap::ToWindows(*tmp / "bin")));
        BTL::ResetPathCaches();
        host::Settings().appTitle = u"TORVANEX";
        host::ClearRights();
        host::GrantDefaultRights();
    }
    void TearDown() override {
        BTL::SetApplicationPathForTests(UnicodeString());
        BTL::ResetPathCaches();
        tmp.reset();
    }
    // Host path of a file in the user's ini folder.
    std::string UserIni(const std::string& name) const { return *tmp / ("UserData/Ini/" + name); }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<testing_support::TempFolder> tmp;
    static host::AddInSession* session;
};

inline host::AddInSession* AddInHostFixture::session = nullptr;
