// The container password as a setting of the add-in's settings file: the default while nothing
// is configured, a configured one for writing and reading, old containers still readable, and a
// clear message (without any password) for a container that opens with neither; and the limit
// on what a container may inflate to, with the other reasons a container is refused.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "addin/VARN_M_CAddIn.h"
#include "addin/VARN_M_Ci18n.h"
#include "addin/VARN_M_IniFile.h"
#include "host/AddInHostFixture.h"
#include "instrument/AWU_UnzipReader.h"
#include "instrument/AWU_ZipWriter.h"
#include "instrument/VARN_M_Container.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/win/Profile.h"

namespace {

const char kOther[] = "Werk7_ABCDEFGHI_Z";

class ContainerPassword : public AddInHostFixture {
protected:
    void SetUp() override {
        AddInHostFixture::SetUp();
        session->EntryAs<void (*)(void*)>("AAddIn", "Init")(session->AddInObject());
        folder = *tmp / "data";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        ui::Install(nullptr);
        AddInHostFixture::TearDown();
    }
    static UnicodeString IniName() { return VARN_M::CAddIn::Instance()->GetIniFileName(); }
    static void Configure(const char* password) {
        VARN_M::CIniFile settings;
        settings.SetContainerPassword(UnicodeString(AnsiString(password)));
        settings.Write();
    }
    UnicodeString Win(const std::string& name) const { return UnicodeString(drivemap::ToWindows(folder + "/" + name)); }
    // The entry's bytes as Info-ZIP unpacks them with the password; empty when it refuses.
    std::string Unzip(const std::string& name, const char* password) const {
        std::string out;
        std::string cmd = "unzip -p -P '" + std::string(password) + "' '" + folder + "/" + name + "' backup.zr 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512];
        size_t n;
        while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        if (p) pclose(p);
        return out;
    }
    // A container made directly with the zip writer under a password of the test's choosing.
    void MakeContainer(const std::string& name, const char* password, const std::string& text) const {
        std::string source = folder + "/source.txt";
        std::ofstream(source, std::ios::binary) << text;
        HZIP zip = AWU::CreateZipFile(Win(name), password);
        ASSERT_NE(zip, nullptr);
        ASSERT_EQ(AWU::AddFileToZip(zip, VARN_M::kContainerEntryName, UnicodeString(drivemap::ToWindows(source))),
                  AWU::kZipOk);
        ASSERT_EQ(AWU::CloseZipFile(zip), AWU::kZipOk);
    }
    // A script driver that answers nothing: any message box shown counts as its failure.
    static ui::ScriptDriver* InstallScript() {
        auto script = std::make_unique<ui::ScriptDriver>();
        ui::ScriptDriver* d = script.get();
        ui::Install(std::move(script));
        return d;
    }
    static void ExpectNoMessage(const ui::ScriptDriver& d) {
        for (const auto& f : d.Failures()) ADD_FAILURE() << "no message expected: " << f;
    }
    // What the zip reader answers for the container's entry under a password.
    uint32_t FirstRead(const std::string& name, const char* password) const {
        HZIP h = OpenUnzipFile(Win(name), password);
        if (!h) return 0xFFFFFFFFu;
        std::vector<char> buf(64);
        const uint32_t r = UnzipItemToMemory(h, 0, buf.data(), static_cast<uint32_t>(buf.size()));
        CloseUnzipFile(h);
        return r;
    }
    // The header's single check byte lets a wrong password through once in 256 times; a test
    // that needs every one of its wrong passwords refused there makes the container again.
    void MakeRefusedContainer(const std::string& name, const char* password, const std::string& text,
                              std::initializer_list<const char*> refused) const {
        for (int attempt = 0; attempt < 50; ++attempt) {
            MakeContainer(name, password, text);
            bool all = true;
            for (const char* p : refused) all = all && FirstRead(name, p) == AWU::kZipBadPassword;
            if (all) return;
        }
        FAIL() << "no container refused the passwords";
    }
    // The message boxes shown while fn runs, each answered with its first button.
    static std::vector<UnicodeString> Shown(const std::function<void()>& fn) {
        std::vector<UnicodeString> shown;
        struct Recorder : ui::Driver {
            std::vector<UnicodeString>* shown;
            const char* Name() const override { return "recorder"; }
            int MessageBox(const ui::MessageBoxRequest& r) override {
                shown->push_back(r.text);
                return 1;
            }
            int ShowModal(ui::ModalForm&) override { return 2; }
            bool FileDialog(ui::FileDialogRequest&) override { return false; }
        };
        auto recorder = std::make_unique<Recorder>();
        recorder->shown = &shown;
        ui::Install(std::move(recorder));
        fn();
        ui::Install(nullptr);
        return shown;
    }
    std::string folder;
};

TEST_F(ContainerPassword, TheDefaultHoldsAndIsNotWrittenIntoTheSettingsFile) {
    EXPECT_EQ(VARN_M::GetContainerPassword(), AnsiString(VARN_M::kDefaultContainerPassword));
    ASSERT_TRUE(VARN_M::WriteContainerFile(u"<a/>", Win("set.xml")));
    EXPECT_EQ(Unzip("set.zrq", VARN_M::kDefaultContainerPassword), "<a/>");
    std::string ini = ReadFile(drivemap::ToHost(IniName().str()));
    EXPECT_NE(ini.find("BaudRate"), std::string::npos) << "the settings file was written";
    EXPECT_EQ(ini.find(VARN_M::kDefaultContainerPassword), std::string::npos) << ini;
    EXPECT_EQ(ini.find("Container password"), std::string::npos) << ini;
}

TEST_F(ContainerPassword, AConfiguredPasswordProtectsNewContainersAndReadsThemBack) {
    Configure(kOther);
    VARN_M::CIniFile settings;
    EXPECT_EQ(settings.containerPassword, UnicodeString(AnsiString(kOther))) << "kept in the settings file";
    EXPECT_EQ(VARN_M::GetContainerPassword(), AnsiString(kOther));

    ASSERT_TRUE(VARN_M::WriteContainerFile(u"<set n=\"1\"/>", Win("new.zrq")));
    EXPECT_EQ(Unzip("new.zrq", kOther), "<set n=\"1\"/>");
    // One check byte: a wrong password passes it once in 256 tries and then unpacks garbage, so
    // the test asks only that the default does not give the text back.
    EXPECT_NE(Unzip("new.zrq", VARN_M::kDefaultContainerPassword), "<set n=\"1\"/>") << "not the default any more";
    EXPECT_EQ(VARN_M::ReadContainerFile(Win("new.zrq")), "<set n=\"1\"/>");
}

TEST_F(ContainerPassword, AnEmptySettingMeansTheDefault) {
    std::ofstream(drivemap::ToHost(IniName().str()), std::ios::app) << "";
    {
        VARN_M::CIniFile settings;
        settings.SetContainerPassword(u"x");
        settings.Write();
    }
    // Emptied by hand: the key stands in the file without a value.
    std::string ini = ReadFile(drivemap::ToHost(IniName().str()));
    size_t at = ini.find("Container password=x");
    ASSERT_NE(at, std::string::npos) << ini;
    ini.replace(at, 20, "Container password=");
    std::ofstream(drivemap::ToHost(IniName().str()), std::ios::binary) << ini;
    EXPECT_EQ(VARN_M::GetContainerPassword(), AnsiString(VARN_M::kDefaultContainerPassword));
}

TEST_F(ContainerPassword, ContainersStoredWithTheDefaultStillOpenUnderAnotherPassword) {
    ASSERT_NO_FATAL_FAILURE(
        (MakeRefusedContainer("old.zrq", VARN_M::kDefaultContainerPassword, "stored before", {kOther})));
    Configure(kOther);
    ui::ScriptDriver* d = InstallScript();
    EXPECT_EQ(VARN_M::ReadContainerFile(Win("old.zrq")), "stored before");
    EXPECT_EQ(VARN_M::LoadDataFileText(Win("old.zrq")), "stored before");
    ExpectNoMessage(*d);
}

TEST_F(ContainerPassword, AConfiguredPasswordThatPassesTheCheckByteStillFallsBackToTheDefault) {
    MakeContainer("old.zrq", VARN_M::kDefaultContainerPassword, "stored before");
    // A configured password that this container's check byte lets through: its data then fails.
    std::string configured;
    for (int n = 0; n < 20000 && configured.empty(); ++n) {
        std::string candidate = "Werk7_" + std::to_string(n);
        if (FirstRead("old.zrq", candidate.c_str()) != AWU::kZipBadPassword) configured = candidate;
    }
    ASSERT_FALSE(configured.empty());
    ASSERT_NE(FirstRead("old.zrq", configured.c_str()), AWU::kZipOk);
    Configure(configured.c_str());
    ui::ScriptDriver* d = InstallScript();
    EXPECT_EQ(VARN_M::ReadContainerFile(Win("old.zrq")), "stored before");
    ExpectNoMessage(*d);
}

TEST_F(ContainerPassword, AContainerOfAnotherPasswordIsReportedByNameWithoutAnyPassword) {
    const char third[] = "Fremd1_QQQQQQQQQ_Q";
    ASSERT_NO_FATAL_FAILURE(
        (MakeRefusedContainer("foreign.zrq", third, "secret data", {kOther, VARN_M::kDefaultContainerPassword})));
    struct Case {
        const char* configured;  // nullptr: nothing configured
    };
    for (const Case& c : {Case{nullptr}, Case{kOther}}) {
        if (c.configured) Configure(c.configured);
        auto shown = Shown([&] { EXPECT_TRUE(VARN_M::ReadContainerFile(Win("foreign.zrq")).IsEmpty()); });
        ASSERT_EQ(shown.size(), 1u) << "one clear message";
        const std::string text = shown[0].ToUtf8();
        EXPECT_NE(text.find("foreign.zrq"), std::string::npos) << text;
        EXPECT_EQ(shown[0].Pos(VARN_M::Text(300000080).SubString(1, 8)), 1) << text;
        for (const char* secret : {third, kOther, VARN_M::kDefaultContainerPassword})
            EXPECT_EQ(text.find(secret), std::string::npos) << "a password in the message: " << text;
    }
}

TEST_F(ContainerPassword, AMissingOrDamagedContainerStaysSilent) {
    std::ofstream(folder + "/broken.zrq") << "no zip at all";
    ui::ScriptDriver* d = InstallScript();
    EXPECT_TRUE(VARN_M::ReadContainerFile(Win("absent.zrq")).IsEmpty());
    EXPECT_TRUE(VARN_M::ReadContainerFile(Win("broken.zrq")).IsEmpty());
    ExpectNoMessage(*d);
}

using ContainerLimit = ContainerPassword;

TEST_F(ContainerLimit, AContainerThatInflatesPastTheLimitIsRefusedWithAMessage) {
    // 3 MB of one letter pack into a few kilobytes.
    const std::string bomb(3 * 1024 * 1024, 'A'), fits(512 * 1024, 'B');
    MakeContainer("bomb.zrq", VARN_M::kDefaultContainerPassword, bomb);
    MakeContainer("fits.zrq", VARN_M::kDefaultContainerPassword, fits);
    const struct {
        const char* stored;  // the setting as the file holds it
        int limitMB;         // the limit in force
    } cases[] = {{"1", 1}, {"0", 1}, {"-5", 1}, {"2", 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WritePrivateProfileStringW(u"SPECIFIC", VARN_M::kContainerLimitKey, UnicodeString(c.stored).c_str(),
                                               IniName().c_str()));
        EXPECT_EQ(VARN_M::ContainerLimitMB(), c.limitMB) << c.stored;
        AnsiString read;
        auto shown = Shown([&] { read = VARN_M::ReadContainerFile(Win("bomb.zrq")); });
        EXPECT_TRUE(read.IsEmpty()) << c.stored;
        ASSERT_EQ(shown.size(), 1u) << c.stored;
        const std::string text = shown[0].ToUtf8();
        EXPECT_NE(text.find("bomb.zrq"), std::string::npos) << text;
        EXPECT_NE(text.find(" " + std::to_string(c.limitMB) + " MB"), std::string::npos) << text;
        EXPECT_EQ(shown[0].Pos(VARN_M::Text(300000090).SubString(1, 8)), 1) << text;
        shown = Shown([&] { read = VARN_M::ReadContainerFile(Win("fits.zrq")); });
        EXPECT_TRUE(shown.empty()) << c.stored;
        EXPECT_EQ(read.Length(), static_cast<int>(fits.size())) << c.stored;
    }
    // Far above any real data set by default, and never past what a text can hold.
    ASSERT_TRUE(WritePrivateProfileStringW(u"SPECIFIC", VARN_M::kContainerLimitKey, nullptr, IniName().c_str()));
    EXPECT_EQ(VARN_M::ContainerLimitMB(), VARN_M::kDefaultContainerLimitMB);
    ASSERT_TRUE(WritePrivateProfileStringW(u"SPECIFIC", VARN_M::kContainerLimitKey, u"2147483647", IniName().c_str()));
    EXPECT_EQ(VARN_M::ContainerLimitMB(), VARN_M::kHighestContainerLimitMB);
    auto shown = Shown([&] { EXPECT_EQ(VARN_M::ReadContainerFile(Win("bomb.zrq")).Length(), static_cast<int>(bomb.size())); });
    EXPECT_TRUE(shown.empty());
}

TEST_F(ContainerLimit, AnXmlDataFileLargerThanTheLimitIsRefusedWithAMessage) {
    ASSERT_TRUE(WritePrivateProfileStringW(u"SPECIFIC", VARN_M::kContainerLimitKey, u"1", IniName().c_str()));
    std::ofstream(folder + "/large.xml", std::ios::binary) << std::string(1024 * 1024 + 1, 'x');
    std::ofstream(folder + "/small.xml", std::ios::binary) << std::string(1024 * 1024, 'y');
    AnsiString read;
    auto shown = Shown([&] { read = VARN_M::LoadDataFileText(Win("large.xml")); });
    EXPECT_TRUE(read.IsEmpty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Pos(VARN_M::Text(300000090).SubString(1, 8)), 1) << shown[0].ToUtf8();
    EXPECT_NE(shown[0].ToUtf8().find("large.xml"), std::string::npos) << shown[0].ToUtf8();
    shown = Shown([&] { read = VARN_M::LoadDataFileText(Win("small.xml")); });
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(read.Length(), 1024 * 1024);
}

TEST_F(ContainerLimit, OtherCompressionMethodsAndZip64) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "zip64 text " + std::to_string(i) + "\n";
    std::ofstream(folder + "/backup.zr", std::ios::binary) << text;
    const std::string in = "cd '" + folder + "' && ";
    // Info-ZIP's bzip2 method (12), and zip64 records forced on a small entry, with and without
    // the container password.
    ASSERT_EQ(std::system((in + "zip -q -Z bzip2 bzip2.zrq backup.zr").c_str()), 0);
    ASSERT_EQ(std::system((in + "zip -q -fz zip64.zrq backup.zr").c_str()), 0);
    ASSERT_EQ(std::system((in + "zip -q -fz -P '" + VARN_M::kDefaultContainerPassword + "' zip64p.zrq backup.zr").c_str()),
              0);
    AnsiString read;
    auto shown = Shown([&] { read = VARN_M::ReadContainerFile(Win("bzip2.zrq")); });
    EXPECT_TRUE(read.IsEmpty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Pos(VARN_M::Text(300000091).SubString(1, 8)), 1) << shown[0].ToUtf8();
    EXPECT_NE(shown[0].ToUtf8().find("bzip2.zrq"), std::string::npos) << shown[0].ToUtf8();
    EXPECT_NE(shown[0].ToUtf8().find(" 12"), std::string::npos) << shown[0].ToUtf8();
    for (const char* name : {"zip64.zrq", "zip64p.zrq"}) {
        shown = Shown([&] { read = VARN_M::ReadContainerFile(Win(name)); });
        EXPECT_TRUE(std::string(read.c_str()) == text) << name << ": " << read.Length() << " bytes read, first answer "
                                                       << FirstRead(name, VARN_M::kDefaultContainerPassword);
        EXPECT_TRUE(shown.empty()) << name << ": " << (shown.empty() ? std::string() : shown[0].ToUtf8());
    }
}

}  // namespace
