// The add-in object through the host's "Init": settings correction, menus, commands, messages.
#include <sys/stat.h>

#include "addin/VARN_M_CAddIn.h"
#include "addin/VARN_M_IniFile.h"
#include "host/AddInHostFixture.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/win/Shell.h"
#include "support/ClassAssociation.h"
#include "support/ImmutableFile.h"
#include "support/MessageBoxRecorder.h"

namespace {

class AddInObject : public AddInHostFixture {
protected:
    void Init() {
        auto init = session->EntryAs<void (*)(void*)>("AAddIn", "Init");
        ASSERT_NE(init, nullptr);
        init(session->AddInObject());
    }
    std::string Ini() { return drivemap::ToHost(VARN_M::CAddIn::Instance()->GetIniFileName().str()); }
    void WriteIni(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(Ini()).parent_path());
        std::ofstream(Ini()) << text;
    }
    // The item of the latest Init: the host keeps the entries of earlier tests' Inits in this
    // process, and those no longer follow the add-in's present state.
    host::MenuItem* Top(int menu, int command) {
        host::MenuItem* latest = nullptr;
        int latestHandle = 0;
        for (int h : host::MenuItemsOf(menu)) {
            auto* item = host::FindObjectAs<host::MenuItem>(h);
            if (item && item->command == command && h > latestHandle) latest = item, latestHandle = h;
        }
        return latest;
    }
    void Click(host::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        session->EntryAs<void (*)(void*)>("CMenuItem", "Click")(item->proxy);
    }
};

TEST_F(AddInObject, InitPutsTheEntriesIntoTheHostMenus) {
    Init();
    EXPECT_EQ(host::HostMenus(), (std::vector<int>{2, 5, 20, 36}));
    struct Entry {
        int menu, position, command;
    };
    for (const Entry& e : {Entry{2, 5, 205}, Entry{36, 5, 205}, Entry{36, 3, 206}, Entry{36, 4, 207},
                           Entry{5, 4, 209}, Entry{2, 7, 200}, Entry{20, 7, 200}, Entry{36, 7, 200}}) {
        host::MenuItem* item = Top(e.menu, e.command);
        ASSERT_NE(item, nullptr) << e.command << " in menu " << e.menu;
        EXPECT_EQ(item->position, e.position);
    }
    host::MenuItem* info = Top(20, 200);
    std::vector<int> commands;
    for (int h : info->children) commands.push_back(host::FindObjectAs<host::MenuItem>(h)->command);
    EXPECT_EQ(commands, (std::vector<int>{202, 203, 204, 201}));
    EXPECT_EQ(Top(36, 206)->caption, u"KELDRIX ZENTA\u2026");
    EXPECT_EQ(Top(2, 205)->caption, u"KELDRIX ZENTA - Einstellungen");
}

TEST_F(AddInObject, TheImportAndExportEntriesFollowTheUsersRights) {
    struct Right {
        const char16_t* right;
        int level;
    };
    struct Case {
        std::vector<Right> held;
        bool import, exports;
    } const cases[] = {
        {{}, false, false},
        {{{u"DB", 5}}, false, false},               // the import needs installation testing too
        {{{u"EIS_TESTING", 0}}, false, false},
        {{{u"DB", 5}, {u"EIS_TESTING", 0}}, true, false},
        {{{u"DB", 6}}, false, true},                // a right is held at every level below
        {{{u"DB", 6}, {u"EIS_TESTING", 0}}, true, true},
    };
    for (const Case& c : cases) {
        host::ClearRights();
        for (const Right& r : c.held) host::GrantRight(u"GLOBAL", r.right, r.level);
        Init();
        EXPECT_EQ(Top(36, 206)->enabled, c.import) << c.held.size() << " rights";
        EXPECT_EQ(Top(36, 207)->enabled, c.exports) << c.held.size() << " rights";
        EXPECT_TRUE(Top(5, 209)->enabled) << "the machine export asks no right";
    }
    host::GrantDefaultRights();
}

TEST_F(AddInObject, AnInitThatChangesNothingLeavesTheSettingsFileAlone) {
    auto inode = [&] {
        struct stat st;
        return ::stat(Ini().c_str(), &st) == 0 ? st.st_ino : 0;
    };
    Init();
    const ino_t first = inode();
    ASSERT_NE(first, 0u);
    Init();
    EXPECT_EQ(inode(), first) << "the settings file was written again with the same values";
    // A real change is written.
    {
        VARN_M::CIniFile settings;
        settings.SetSendSleepTimeBetweenLines(400);
        settings.Write();
    }
    EXPECT_NE(inode(), first);
}

TEST_F(AddInObject, InitCorrectsTheSettingsFile) {
    WriteIni("[STANDARD]\nAddIn is active=0\n[SPECIFIC]\nIniFile_Version=11\nSendSleepTimeBetweenLines=150\n");
    Init();
    VARN_M::CIniFile ini;
    EXPECT_FALSE(ini.addInActive) << "unchanged";
    EXPECT_EQ(ini.sendSleepTimeBetweenLines, 250);
    std::string text = ReadFile(Ini());
    for (const char* key : {"Logging active=", "Data file mode=", "BaudRate=", "RCD type="})
        EXPECT_NE(text.find(key), std::string::npos) << key << " written";
    EXPECT_TRUE(std::filesystem::is_directory(*tmp / "UserData/Temp/KELDRIX_ZENTA")) << "working folder made";
}

TEST_F(AddInObject, APauseAboveTheMinimumStays) {
    WriteIni("[SPECIFIC]\nIniFile_Version=11\nSendSleepTimeBetweenLines=400\n");
    Init();
    EXPECT_EQ(VARN_M::CIniFile().sendSleepTimeBetweenLines, 400);
}

TEST_F(AddInObject, TheInformationEntryEnablesWhatExists) {
    std::filesystem::create_directories(*tmp / "addin/Docs");
    host::Settings().addInPath = UnicodeString(drivemap::ToWindows(*tmp / "addin")) + u"\\";
    std::ofstream(*tmp / "addin/Docs/Manual_German.pdf") << "%PDF";
    Init();
    Click(Top(2, 200));
    auto* info = Top(2, 200);
    auto stateOf = [&](int command) {
        for (int h : info->children)
            if (host::FindObjectAs<host::MenuItem>(h)->command == command) return host::FindObjectAs<host::MenuItem>(h)->enabled;
        return true;
    };
    EXPECT_TRUE(stateOf(203)) << "manual";
    EXPECT_TRUE(stateOf(204)) << "the manual is documentation, so help is there too";
    EXPECT_FALSE(stateOf(202)) << "no hints document";
    shell::ClearRecorded();
    // The manual opens with the program of its document type.
    testing_support::Associate(u".pdf", u"Zenta.Pdf", u"C:\\Tools\\reader.exe %1");
    for (int h : info->children)
        if (host::FindObjectAs<host::MenuItem>(h)->command == 203)
            session->EntryAs<void (*)(void*)>("CMenuItem", "Click")(host::FindObject(h)->proxy);
    testing_support::Forget(u".pdf", u"Zenta.Pdf");
    ASSERT_EQ(shell::Recorded().size(), 1u);
    EXPECT_EQ(shell::Recorded()[0].file, VARN_M::CAddIn::Instance()->GetManualFileName().str());
    host::Settings().addInPath = UnicodeString();
}

// Each kind of sub-item follows its own document, whatever the user's rights: the manual items the
// manual, the help items any documentation (the manual and the hints count), the hints items the
// hints. A row with help but no manual tells the two apart.
TEST_F(AddInObject, TheInformationSubItemsFollowTheirOwnDocuments) {
    std::filesystem::path docs = *tmp / "addin/Docs";
    host::Settings().addInPath = UnicodeString(drivemap::ToWindows(*tmp / "addin")) + u"\\";
    Init();
    struct Case {
        bool manual, help, hints, rights;
        bool manualItem, helpItem, hintsItem;
    };
    const Case cases[] = {
        {false, false, false, true, false, false, false}, {true, false, false, true, true, true, false},
        {false, true, false, true, false, true, false},   {false, false, true, true, false, true, true},
        {true, true, true, true, true, true, true},       {false, true, false, false, false, true, false},
        {true, false, false, false, true, true, false},   {false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("manual ") + (c.manual ? "yes" : "no") + ", help " + (c.help ? "yes" : "no") +
                     ", hints " + (c.hints ? "yes" : "no") + ", rights " + (c.rights ? "all" : "none"));
        std::filesystem::remove_all(docs);
        std::filesystem::create_directories(docs / "Help_German/HTML");
        if (c.manual) std::ofstream(docs / "Manual_German.pdf") << "%PDF";
        if (c.help) std::ofstream(docs / "Help_German/HTML/Help_German.html") << "<html/>";
        if (c.hints) std::ofstream(docs / "Hints_German.rtf") << "{\\rtf1}";
        host::ClearRights();
        if (c.rights) host::GrantDefaultRights();
        for (int menu : {2, 20, 36}) {
            host::MenuItem* top = Top(menu, 200);
            Click(top);
            for (int h : top->children) {
                auto* item = host::FindObjectAs<host::MenuItem>(h);
                bool expected = item->command == 203 ? c.manualItem
                              : item->command == 204 ? c.helpItem
                              : item->command == 202 ? c.hintsItem
                                                     : true;
                EXPECT_EQ(item->enabled, expected) << "command " << item->command << " in menu " << menu;
            }
        }
    }
    host::Settings().addInPath = UnicodeString();
}

// A settings file of an older layout is upgraded at the first settings object; when it cannot be
// written that is told once, and again only when the user saves, and the add-in works on with
// the values read.
TEST_F(AddInObject, AnOldSettingsFileThatCannotBeWrittenStopsNothing) {
    // The current version, so that no first-use page comes between.
    const std::string old = "[STANDARD]\nVersion=" + VARN_M::CAddIn::Instance()->GetFileVersion().ToUtf8() +
                            "\nAddIn name=KELDRIX_VX\nShow first use dialog=0\n"
                            "[COMMUNICATION]\nMax. ports number=7\n[SPECIFIC]\nIniFile_Version=10\nTaskKind=OWN\n";
    auto options = [&](const std::vector<const char*>& messages, const char16_t* button) {
        auto send = session->EntryAs<int32_t (*)(void*, intptr_t, const UnicodeString*, intptr_t)>("AAddIn", "OnReceiveFrom");
        UnicodeString name = u"Options";
        auto script = std::make_unique<ui::ScriptDriver>();
        script->ExpectForm(u"TDLG_Settings", {{"press", button, u""}});
        for (const char* m : messages) script->ExpectMessage(UnicodeString::FromUtf8(m), "OK");
        ui::ScriptDriver* driver = script.get();
        auto previous = ui::Install(std::move(script));
        EXPECT_EQ(send(session->AddInObject(), 0, &name, 0), 1);
        for (const auto& f : driver->Failures()) ADD_FAILURE() << f;
        ui::Install(std::move(previous));
    };
    auto init = [&](const std::vector<const char*>& messages) {
        auto script = std::make_unique<ui::ScriptDriver>();
        for (const char* m : messages) script->ExpectMessage(UnicodeString::FromUtf8(m), "OK");
        ui::ScriptDriver* driver = script.get();
        auto previous = ui::Install(std::move(script));
        Init();
        for (const auto& f : driver->Failures()) ADD_FAILURE() << f;
        ui::Install(std::move(previous));
    };

    // Read-only: made writable and upgraded, as every write of the settings file does.
    WriteIni(old);
    chmod(Ini().c_str(), 0444);
    init({});
    EXPECT_NE(ReadFile(Ini()).find("IniFile_Version=11"), std::string::npos);
    EXPECT_EQ(VARN_M::CIniFile().taskKind, u"OWN");

    // Immutable: even root cannot write it.
    WriteIni(old);
    testing_support::ImmutableFile locked(Ini());
    if (!locked.Made()) GTEST_SKIP() << "the file system cannot make a file immutable here";
    init({"could not be written"});
    VARN_M::CIniFile ini;  // one failure: not told again
    EXPECT_EQ(ini.taskKind, u"OWN");
    EXPECT_EQ(ini.maxPortsNumber, 7);
    EXPECT_EQ(ini.iniFileVersion, 11) << "the upgrade holds in memory";
    EXPECT_TRUE(ini.IsModified());
    options({}, u"fcxBtn_Cancel");  // nor by the next command: the dialog opens at once
    // The user's own save meets the failure again and is told so.
    options({"could not be written"}, u"fcxBtn_OK");
    EXPECT_EQ(ReadFile(Ini()), old) << "untouched";
}

TEST_F(AddInObject, MessagesByNameAndCommandsWithoutTheirWorker) {
    Init();
    auto send = session->EntryAs<int32_t (*)(void*, intptr_t, const UnicodeString*, intptr_t)>("AAddIn", "OnReceiveFrom");
    UnicodeString lower = u"options", options = u"Options", import = u"Import";
    auto script = std::make_unique<ui::ScriptDriver>();
    script->ExpectForm(u"TDLG_Settings", {{"press", u"fcxBtn_Cancel", u""}})
        .ExpectForm(u"TDLG_Choice", {{"press", u"fcxBtn_Cancel", u""}});  // "Import" starts the import
    ui::ScriptDriver* driver = script.get();
    ui::Install(std::move(script));
    EXPECT_EQ(send(session->AddInObject(), 0, &lower, 0), 0) << "names are case-sensitive";
    EXPECT_EQ(send(session->AddInObject(), 0, &options, 0), 1);
    EXPECT_EQ(send(session->AddInObject(), 0, &import, 0), 1);
    for (const auto& f : driver->Failures()) ADD_FAILURE() << f;
    ui::Install(nullptr);
    auto hasOptions = session->EntryAs<int32_t (*)(void*)>("AAddIn", "HasOptionsDialog");
    EXPECT_EQ(hasOptions(session->AddInObject()), 1);
}

TEST_F(AddInObject, ImportAndExportsAskTheirRightsFirst) {
    Init();
    host::ClearRights();
    host::GrantRight(u"GLOBAL", u"DB", 5);  // may import, may not export
    auto script = std::make_unique<ui::ScriptDriver>();
    // Without EIS_TESTING the import does not start and says why.
    script->ExpectMessage(u"die der Import braucht", "OK");
    script->ExpectForm(u"TDLG_Choice", {{"press", u"fcxBtn_Cancel", u""}});  // with both rights the import starts
    // No export right: none of the exports starts, each says why.
    for (int i = 0; i < 3; ++i) script->ExpectMessage(u"das der Export braucht", "OK");
    ui::ScriptDriver* driver = script.get();
    ui::Install(std::move(script));
    auto* addIn = VARN_M::CAddIn::Instance();
    addIn->Execute(206);
    host::GrantRight(u"GLOBAL", u"EIS_TESTING", 0);
    addIn->Execute(206);
    for (int command : {207, 208, 209}) addIn->Execute(command);
    for (const auto& f : driver->Failures()) ADD_FAILURE() << f;
    ui::Install(nullptr);
}

// A command this edition does not carry says so in the user's language, from the language file.
// The export needs the host's database: a host without one gets an error that names what is
// missing (the entry guard shows it), never a silent end or a crash.
TEST_F(AddInObject, TheExportCommandNamesTheHostFunctionItLacks) {
    Init();
    try {
        VARN_M::CAddIn::Instance()->Execute(207);
        ADD_FAILURE() << "the export ran without the host's database";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message.Pos(u"_CRoDatabase.NewLink"), 0) << e.Message.ToUtf8();
    }
}

TEST_F(AddInObject, SupportFilesAreTheWorkingFilesThatExist) {
    Init();
    TStringList files;
    VARN_M::CAddIn::Instance()->AddSupportFiles(&files);
    EXPECT_EQ(files.Count(), 0);
    std::ofstream(*tmp / "UserData/Temp/KELDRIX_ZENTA/KELDRIX_ZENTA_Temp_Export.zrq") << "x";
    VARN_M::CAddIn::Instance()->AddSupportFiles(&files);
    ASSERT_EQ(files.Count(), 1);
    EXPECT_TRUE(files[0].EndsWith(u"KELDRIX_ZENTA\\KELDRIX_ZENTA_Temp_Export.zrq")) << files[0];
}

}  // namespace
