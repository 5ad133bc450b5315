// The built add-in bound to the emulator's host objects and record-object classes in this process,
// the product's folders in a fresh temporary folder, English texts, and a message-box driver that
// records what it was shown and answers from a list.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "baselib/config/Btl_paths.h"
#include "host/AddInSession.h"
#include "host/HostApp.h"
#include "host/HostDatabase.h"
#include "host/HostObjects.h"
#include "host/RecordObjects.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/UiDriver.h"
#include "platform/win/DriveMap.h"
#include "support/TempFolder.h"

namespace datafiles_test {

class RecordingDriver : public ui::Driver {
public:
    const char* Name() const override { return "recording"; }
    int MessageBox(const ui::MessageBoxRequest& request) override {
        boxes.push_back(request);
        if (answers.empty()) return ui::DefaultButtonOf(request.flags);
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int ShowModal(ui::ModalForm& form) override { return form.DefaultResult(); }
    bool FileDialog(ui::FileDialogRequest&) override { return false; }

    std::vector<ui::MessageBoxRequest> boxes;
    std::deque<int> answers;
};

class DataHostFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        host::RegisterAddInMethods();
        host::RegisterObjectMethods();
        host::RegisterRecordObjectMethods();
        ZRQ_IDS::Startup(UnicodeString(drivemap::ToWindows(ZENTA_SOURCE_DIR "/data/ids/IDS_en.ini")));
        session = new host::AddInSession(ZENTA_ADDIN_PATH);
        ASSERT_TRUE(session->Bind());
    }
    static void TearDownTestSuite() {
        host::ReleaseRecordObjects();
        host::db::Close();
        delete session;
        session = nullptr;
        ZRQ_IDS::Shutdown();
    }
    void SetUp() override {
        tmp = std::make_unique<testing_support::TempFolder>();
        std::filesystem::create_directories(*tmp / "bin");
        // The product's root is the folder above the program: the user data lands in tmp/UserData.
        BTL::SetApplicationPathForTests(UnicodeString(drivemap::ToWindows(*tmp / "bin")));
        BTL::ResetPathCaches();
        std::filesystem::create_directories(*tmp / "UserData/Ini");
        std::ofstream(*tmp / "UserData/Ini/Language.ini") << "[MAIN]\nLanguage=en_GB\n";
        // The add-in object makes the working folder after the host's initialisation.
        std::filesystem::create_directories(WorkingFolder());
        host::ClearRights();
        host::GrantDefaultRights();
        host::db::ClearRights();
        host::db::Open(":memory:");
        auto owned = std::make_unique<RecordingDriver>();
        driver = owned.get();
        previous = ui::Install(std::move(owned));
    }
    void TearDown() override {
        ui::Install(std::move(previous));
        driver = nullptr;
        host::db::ClearRights();
        BTL::SetApplicationPathForTests(UnicodeString());
        BTL::ResetPathCaches();
        tmp.reset();
    }

    std::string WorkingFolder() const { return *tmp / "UserData/Temp/KELDRIX_ZENTA"; }
    std::string UserIni(const std::string& name) const { return *tmp / ("UserData/Ini/" + name); }
    // A table-privilege file of the host ("* = 1, 2, 5" lines).
    void TablePrivileges(const std::string& lines) {
        std::string file = *tmp / "privileges.txt";
        std::ofstream(file) << lines;
        host::db::LoadRights(file);
    }

    std::unique_ptr<testing_support::TempFolder> tmp;
    RecordingDriver* driver = nullptr;
    std::unique_ptr<ui::Driver> previous;
    static inline host::AddInSession* session = nullptr;
};

}  // namespace datafiles_test
