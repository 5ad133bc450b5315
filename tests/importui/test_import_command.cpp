/*
 * Runs the import command from the source page to the written installations, with a script as the
 * user and a recording writer in place of the real one. Steps puts the file source in front of a
 * test's own steps, the command reads the file named by gFile, and each write ends up in the
 * record behind gWritten. A test that changes gFile must do so before it calls Steps, because the
 * path is copied into the script's text. The last tests look at the source page alone: what it
 * remembers, what it proposes and how it completes a file name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "host/AddInHostFixture.h"
#include "ScriptFixture.h"
#include "addin/VARN_M_IniFile.h"
#include "dialogs/U_VARNM_Choice.h"
#include "import/VARN_M_Import.h"
#include "baselib/config/Btl_paths.h"
#include "platform/vcl/FileNames.h"
#include "instrument/VARN_M_DriverServices.h"

using importui_test::Scripted;

namespace {

// Accepts every model; texts stay their numbers.
class AcceptingServices : public VARN_M::CAddInDriverServices {
public:
    bool CheckInstrumentModel(const VARN_M::CStr_TESTDEVICE& d, bool) override {
        // The order number is noted before the answer, so it is known for a refused model too.
        lastOrderNo = d.orderno;
        return accept;
    }
    bool accept = true;
    AnsiString lastOrderNo;
};

// One record for all writers of a test. The command asks for a new writer in a later pass, so a
// count kept in the writer would start again.
struct Written {
    std::vector<std::string> installations;
    int writers = 0;
    // Call numbers start at 0, so -1 matches none and all writes succeed.
    int failAt = -1;  // the call that fails, counted from 0
};
// Connects the writers, which the command creates through NewWriter, with the fixture's record. It
// is set only between SetUp and TearDown.
Written* gWritten = nullptr;

class RecordingWriter : public VARN_M::IInstallationWriter {
public:
    bool Import(VARN_M::CDatabaseObject&, const VARN_M::CFilterObject& o, const VARN_M::CStr_TESTDEVICE& d) override {
        EXPECT_EQ(d.orderno, AnsiString("T863P"));
        // The size before the push is the number of this call. A failing call is therefore
        // recorded as well: failAt = 0 leaves one entry.
        int call = static_cast<int>(gWritten->installations.size());
        gWritten->installations.push_back(std::string(o.Customer.txt.c_str()) + "/" + o.Installation.txt.c_str());
        if (call == gWritten->failAt) return false;
        last_ = u"written " + UnicodeString(o.Installation.id);
        return true;
    }
    // Holds only the message of the latest successful write. The command has to fetch it after
    // each write; if it asked once at the end of a pass, the information would name just the last
    // installation.
    std::vector<UnicodeString> GetMessages() const override { return {last_}; }

private:
    UnicodeString last_;
};

// Path of the data set in the form of the build system. The scripts put "Z:" before it to make a
// Windows path.
std::string gFile;

// The source page answered with "read a file" and the open dialog with the data set.
std::string FileSource();
// A script that starts with the file source.
std::string Steps(const std::string& more) {
    // With no further steps the comma is left out too, as the JSON would otherwise end in an empty
    // element.
    return "{\"steps\": [" + FileSource() + (more.empty() ? "" : ", " + more) + "]}";
}

std::string FileSource() {
    // The raw strings leave the quote around the file name open until the path has been added:
    // /tmp/set.xml becomes "file": "Z:/tmp/set.xml".
    return R"({"form": "TDLG_Choice", "do": [{"check": "fcxRB_File2DB"}, {"press": "fcxBtn_OK"}]},
              {"fileDialog": "open", "file": "Z:)" + gFile + "\"}";
}

class ImportCommand : public AddInHostFixture {
protected:
    void SetUp() override {
        AddInHostFixture::SetUp();
        auto s = std::make_unique<AcceptingServices>();
        // InstallServices takes the ownership, so the pointer for the tests is taken first. The
        // services it replaces are kept for TearDown.
        services_ = s.get();
        previous_ = VARN_M::InstallServices(std::move(s));
        gWritten = &written_;
        // Starts from default services, so a replacement set by another test cannot remain beside
        // the new writer factory.
        VARN_M::ImportServices() = {};
        VARN_M::ImportServices().NewWriter = [] {
            ++gWritten->writers;
            return std::unique_ptr<VARN_M::IInstallationWriter>(new RecordingWriter);
        };
        gFile = std::string(ZENTA_SOURCE_DIR) + "/data/samples/dataset-small.xml";
    }
    void TearDown() override {
        VARN_M::InstallServices(std::move(previous_));
        // The factory that uses gWritten is removed before the pointer is cleared.
        VARN_M::ImportServices() = {};
        gWritten = nullptr;
        AddInHostFixture::TearDown();
    }
    // A data set with the given DATABASE content.
    void UseDataSet(const std::string& database) {
        gFile = *tmp / "set.xml";
        std::ofstream(gFile) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KELDRIX_M version=\"2.1\">"
                                "<TESTDEVICE manufacturer=\"KELDRIX\" type=\"ZENTA 863\" orderno=\"T863P\" "
                                "firmware=\"2.04.1\"/><DATABASE version=\"2.1\">"
                             << database << "</DATABASE></KELDRIX_M>\n";
    }
    AcceptingServices* services_ = nullptr;
    std::unique_ptr<VARN_M::IDriverServices> previous_;
    Written written_;
};

}  // namespace

TEST_F(ImportCommand, ThreeInstallationsAreChosenInPassesAndEachWrittenOnce) {
    // The first pass writes positions 0 and 2, the second the remaining 1, so positions do not
    // move when entries are done. No third filter is scripted: the command must end by itself once
    // all are written.
    Scripted s(Steps(R"(
        {"form": "TDLG_Filter", "do": [{"check": "fCLB_Anlage", "value": "0"}, {"check": "fCLB_Anlage", "value": "2"},
                                      {"press": "fcxBtn_OK"}]},
        {"form": "TDLG_Info", "do": [{"press": "fB_Ok"}]},
        {"form": "TDLG_Filter", "do": [{"check": "fCLB_Anlage", "value": "1"}, {"press": "fcxBtn_OK"}]},
        {"form": "TDLG_Info", "do": [{"press": "fB_Ok"}]})"));
    VARN_M::CImport().Import();
    s.ExpectFitted();
    ASSERT_EQ(written_.installations.size(), 3u);
    // One writer for each pass, not for each installation.
    EXPECT_EQ(written_.writers, 2);
    // Three entries that differ in each pair prove that none was written twice.
    EXPECT_NE(written_.installations[0], written_.installations[1]);
    EXPECT_NE(written_.installations[1], written_.installations[2]);
    EXPECT_NE(written_.installations[0], written_.installations[2]);
    EXPECT_EQ(services_->lastOrderNo, AnsiString("T863P"));
}

// The information at the end of a pass covers each installation written in it.
TEST_F(ImportCommand, TheInformationCoversEveryInstallationOfThePass) {
    Scripted s(Steps(R"(
        {"form": "TDLG_Filter", "do": [{"press": "fcxB_SelectAll"}, {"press": "fcxBtn_OK"}]},
        {"form": "TDLG_Info", "do": [{"press": "fB_Ok"}]})"));
    VARN_M::CImport().Import();
    s.ExpectFitted();
    ASSERT_EQ(written_.installations.size(), 3u);
    // The sample's installations are numbered 1, 1 and 2; the writer's message names the number.
    ASSERT_FALSE(s.Shown().empty());
    // The information page is the last form shown, so its description is the last one kept.
    const std::string& info = s.Shown().back();
    // Only the part from the first line break on is compared, which leaves out whatever the
    // description starts with.
    EXPECT_EQ(info.substr(info.find('\n')), "\n  written 1\n  written 1\n  written 2") << info;
}

TEST_F(ImportCommand, AFailedWriteEndsThePassAndTheCommand) {
    // The very first write fails. The script has neither an information page nor a second filter,
    // so either of them would be reported as unexpected.
    written_.failAt = 0;
    Scripted s(Steps(R"(
        {"form": "TDLG_Filter", "do": [{"press": "fcxB_SelectAll"}, {"press": "fcxBtn_OK"}]})"));
    VARN_M::CImport().Import();
    s.ExpectFitted();
    // The single entry is the failed call itself; the other two chosen installations are not
    // tried.
    EXPECT_EQ(written_.installations.size(), 1u);
}

TEST_F(ImportCommand, CancelledFilterWritesNothing) {
    Scripted s(Steps(R"({"form": "TDLG_Filter", "do": [{"press": "fcxBtn_Cancel"}]})"));
    VARN_M::CImport().Import();
    s.ExpectFitted();
    EXPECT_TRUE(written_.installations.empty());
    // The writer is not even created before a choice has been confirmed.
    EXPECT_EQ(written_.writers, 0);
}

TEST_F(ImportCommand, OneInstallationIsWrittenWithoutTheFilter) {
    UseDataSet("<BUILDING id=\"5\" txt=\"Alone\"/>");
    Scripted s(Steps(R"({"form": "TDLG_Info", "do": [{"press": "fB_Ok"}]})"));
    VARN_M::CImport().Import();
    s.ExpectFitted();
    ASSERT_EQ(written_.installations.size(), 1u);
    // No customer above it: the customer part stays empty.
    EXPECT_EQ(written_.installations[0], "/Alone");
}

TEST_F(ImportCommand, WhatTheDataSetHoldsDecidesTheMessage) {
    struct Case {
        const char* database;
        const char* script;
    };
    // Machines without an installation bring a message saying so. An empty DATABASE adds no step
    // to the script, so the command must end silently.
    const Case cases[] = {
        {"<CUSTOMER id=\"1\" txt=\"C\"><MACHINE id=\"9\" txt=\"Press\"/></CUSTOMER>",
         R"({"messageBox": "nur Maschinen und keine Anlage", "press": "OK"})"},
        {"", ""},
    };
    for (const Case& c : cases) {
        UseDataSet(c.database);
        Scripted s(Steps(c.script));
        VARN_M::CImport().Import();
        s.ExpectFitted();
        EXPECT_TRUE(written_.installations.empty()) << c.database;
    }
}

TEST_F(ImportCommand, RefusedModelOrCancelledSourceEndsWithoutWriting) {
    services_->accept = false;
    {
        // The inner block ends the script's time in force before the next one is installed.
        Scripted s(Steps(""));
        VARN_M::CImport().Import();
        s.ExpectFitted();
    }
    // Accepting again makes the cancelled source page the only reason for the second run to write
    // nothing.
    services_->accept = true;
    {
        Scripted s(R"({"steps": [{"form": "TDLG_Choice", "do": [{"press": "fcxBtn_Cancel"}]}]})");
        VARN_M::CImport().Import();
        s.ExpectFitted();
    }
    EXPECT_TRUE(written_.installations.empty());
}

TEST_F(ImportCommand, ABrokenFileEndsTheCommandWithTheReadersWarningAndTheFilesName) {
    gFile = *tmp / "broken.xml";
    // The text breaks off inside an attribute, so it is not well-formed XML.
    std::ofstream(gFile) << "<KELDRIX_M><DATABASE><BUILDING id=";
    // One box, with the file's name and the reader's reason.
    Scripted s(Steps(R"({"messageBox": "broken.xml", "press": "OK"})"));
    VARN_M::CImport().Import();
    s.ExpectFitted();
    EXPECT_TRUE(written_.installations.empty());
}

TEST_F(ImportCommand, TheSourcePageRemembersTheModeAndTheFile) {
    // Without installations the command ends early, yet the source page must already have stored
    // its choice.
    UseDataSet("");
    {
        Scripted s(Steps(""));
        VARN_M::CImport().Import();
        s.ExpectFitted();
    }
    VARN_M::CIniFile settings;
    // 2 stands for reading a file, the choice made by fcxRB_File2DB.
    EXPECT_EQ(settings.lastImportChoice, 2);
    EXPECT_EQ(settings.lastChoiceFilePathName, UnicodeString(("Z:" + gFile).c_str()));
    // The next page starts on the file choice and proposes that file.
    Scripted s(R"({"steps": [{"form": "TDLG_Choice", "do": [{"press": "fcxBtn_Cancel"}]}]})");
    TDLG_Choice page;
    int mode = -1;
    UnicodeString name;
    EXPECT_FALSE(page.Execute(mode, name));
    s.ExpectFitted();
    EXPECT_TRUE(page.fcxRB_File2DB->GetChecked());
    // Cancel leaves the mode as it was passed in, but the name already carries the proposal: the
    // remembered set.xml with .zrq added.
    EXPECT_EQ(mode, -1);
    EXPECT_EQ(name, UnicodeString(("Z:" + gFile + ".zrq").c_str()));
}

namespace {

// Confirms the source page on "read and keep a file" and notes what the save dialog proposes.
class SaveProposal : public ui::DefaultDriver {
public:
    int ShowModal(ui::ModalForm& form) override {
        // Sets the radio button directly and answers mrOk, so the page goes on to the save dialog
        // without a scripted button.
        form.Apply({"check", u"fcxRB_Tester2DB2", u""});
        return mrOk;
    }
    bool FileDialog(ui::FileDialogRequest& r) override {
        proposed = r.fileName;
        folder = r.initialDir;
        // Cancels the save dialog after noting its proposal, which makes the page's Execute answer
        // false.
        return false;
    }
    UnicodeString proposed, folder;
};

}  // namespace

TEST_F(ImportCommand, TheSaveDialogProposesTheWorkingFolderUnlessTheLastFileWasKept) {
    const UnicodeString working = BTL::GetTempPathW() + u"KELDRIX_ZENTA\\KELDRIX ZENTA.zrq";
    const UnicodeString kept = UnicodeString(("Z:" + (*tmp / "kept.zrq")).c_str());
    const UnicodeString read = UnicodeString(("Z:" + std::string(ZENTA_SOURCE_DIR) + "/data/samples/dataset-small.xml").c_str());
    struct Case {
        int lastChoice;
        UnicodeString lastFile, proposed;
    } const cases[] = {
        {0, UnicodeString(), working},
        {2, read, working},  // a file read from elsewhere says nothing about where to keep one
        {1, kept, kept},
    };
    for (const Case& c : cases) {
        {
            // The settings are written before the page runs, since the page takes its proposal
            // from them.
            VARN_M::CIniFile settings;
            settings.SetLastImportChoice(c.lastChoice);
            settings.SetLastChoiceFilePathName(c.lastFile);
            settings.Write();
        }
        auto owned = std::make_unique<SaveProposal>();
        SaveProposal* driver = owned.get();
        ui::Install(std::move(owned));
        TDLG_Choice page;
        int mode = -1;
        UnicodeString name;
        EXPECT_FALSE(page.Execute(mode, name));
        // The proposals are read while the driver is still installed; the pointer is not used
        // after Install(nullptr).
        EXPECT_EQ(driver->proposed, c.proposed) << c.lastChoice;
        EXPECT_EQ(driver->folder, ExtractFilePath(c.proposed)) << c.lastChoice;
        ui::Install(nullptr);
    }
}

TEST_F(ImportCommand, SavingNamesGetTheContainerExtensionAndAnExistingFileIsConfirmed) {
    std::string existing = *tmp / "kept.zrq";
    std::ofstream(existing) << "x";
    struct Case {
        std::string answer;    // the name chosen in the save dialog
        std::string question;  // the overwrite answer, when asked
        std::string expected;
    };
    const Case cases[] = {
        {*tmp / "A.ZRQ", "", *tmp / "A.ZRQ.zrq"},
        {*tmp / "a.zrq.bak", "", *tmp / "a.zrq.bak"},
        {existing, "Yes", existing},
    };
    for (const Case& c : cases) {
        std::string script = R"({"steps": [{"form": "TDLG_Choice", "do": [{"check": "fcxRB_Tester2DB2"}, {"press": "fcxBtn_OK"}]},
            {"fileDialog": "save", "file": "Z:)" + c.answer + "\"}";
        // Only the existing file gets a step for the question. In the other rows a message box
        // would be unexpected and reported.
        if (!c.question.empty()) script += R"(, {"messageBox": "", "press": ")" + c.question + "\"}";
        script += "]}";
        Scripted s(script);
        TDLG_Choice page;
        int mode = -1;
        UnicodeString name;
        ASSERT_TRUE(page.Execute(mode, name)) << c.answer;
        s.ExpectFitted();
        EXPECT_EQ(mode, 1);
        EXPECT_EQ(name, UnicodeString(("Z:" + c.expected).c_str()));
    }
}
