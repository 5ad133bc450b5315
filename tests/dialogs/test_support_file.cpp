// The support file on the desktop, checked with Info-ZIP, and the support e-mail link.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "addin/VARN_M_CAddIn.h"
#include "dialogs/U_AWU_SupportFile.h"
#include "host/AddInHostFixture.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Shell.h"

namespace {

class SupportFileTest : public AddInHostFixture {
protected:
    void SetUp() override {
        AddInHostFixture::SetUp();
        desktop = *tmp / "Desktop";
        std::filesystem::create_directories(desktop);
        setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
        session->EntryAs<void (*)(void*)>("AAddIn", "Init")(session->AddInObject());
        shell::ClearRecorded();
    }
    void TearDown() override {
        unsetenv("XDG_DESKTOP_DIR");
        ui::Install(nullptr);
        AddInHostFixture::TearDown();
    }
    static std::string Host(const UnicodeString& windowsPath) { return drivemap::ToHost(windowsPath.str()); }
    static std::string UnzipList(const std::string& archive) {
        std::string out;
        FILE* p = popen(("unzip -Z1 '" + archive + "' 2>&1").c_str(), "r");
        char buf[512];
        while (p && fgets(buf, sizeof buf, p)) out += buf;
        if (p) pclose(p);
        return out;
    }
    std::string desktop;
};

TEST_F(SupportFileTest, TheArchiveHoldsTheContainersSettingsLogAndDataFile) {
    AWU::AAddIn* fw = VARN_M::CAddIn::Instance();
    std::filesystem::create_directories(*tmp / "UserData/Temp/KELDRIX_ZENTA");
    std::ofstream(*tmp / "UserData/Temp/KELDRIX_ZENTA/KELDRIX_ZENTA_Temp_Export.zrq") << "zrq";
    std::filesystem::create_directories(std::filesystem::path(Host(fw->GetComLogFileName())).parent_path());
    std::ofstream(Host(fw->GetComLogFileName())) << "traffic";
    std::filesystem::create_directories(std::filesystem::path(Host(fw->GetDatFileName())).parent_path());
    std::ofstream(Host(fw->GetDatFileName())) << "dat";

    AWU::SupportFile file = AWU::WriteSupportFile();
    ASSERT_FALSE(file.path.IsEmpty());
    EXPECT_TRUE(file.path.EndsWith(u"\\AddIn_VARN_ZENTA.ksf")) << file.path;
    EXPECT_EQ(UnzipList(Host(file.path)),
              "KELDRIX_ZENTA_Temp_Export.zrq\nAddIn_VARN_ZENTA.ini\nAddIn_VARN_ZENTA.log\nAddIn_VARN_ZENTA.dat\n");
    char16_t temp[4096] = {};
    ExpandEnvironmentStringsW(u"%temp%", temp, 4096);
    for (const char* staged : {"AddIn_VARN_ZENTA.ini", "AddIn_VARN_ZENTA.log", "KELDRIX_ZENTA_Temp_Export.zrq"})
        EXPECT_FALSE(std::filesystem::exists(Host(UnicodeString(temp) + u"\\" + UnicodeString(AnsiString(staged)))))
            << "staged copy left: " << staged;
}

TEST_F(SupportFileTest, WithNoFileThereIsNoArchiveNoMessageAndNoMail) {
    std::filesystem::remove(Host(VARN_M::CAddIn::Instance()->GetIniFileName()));
    auto script = std::make_unique<ui::ScriptDriver>();
    ui::ScriptDriver* d = script.get();
    ui::Install(std::move(script));
    AWU::SendSupportFile();
    for (const auto& f : d->Failures()) ADD_FAILURE() << f;
    EXPECT_FALSE(std::filesystem::exists(desktop + "/AddIn_VARN_ZENTA.ksf"));
    EXPECT_TRUE(shell::Recorded().empty());
}

TEST_F(SupportFileTest, TheMailLinkNamesTheArchiveAndEscapesItsParts) {
    auto script = std::make_unique<ui::ScriptDriver>();
    script->ExpectMessage(u"AddIn_VARN_ZENTA.ksf", "OK");
    ui::ScriptDriver* d = script.get();
    ui::Install(std::move(script));
    AWU::SendSupportFile();
    for (const auto& f : d->Failures()) ADD_FAILURE() << f;
    auto starts = shell::Recorded();
    ASSERT_EQ(starts.size(), 1u);
    UnicodeString link(starts[0].file.c_str());
    EXPECT_TRUE(link.StartsWith(u"mailto:Support%20%3Csupport%40zenta-addin.example.org%3E?subject=")) << link;
    EXPECT_NE(link.Pos(u"&body=%0A%0A%0ASystem%20information%3A%0A"), 0) << link;
    EXPECT_NE(link.Pos(u"Operating%20system%3A%20Windows%207%0A"), 0) << link;
    EXPECT_NE(link.Pos(u"&attachment="), 0);
    EXPECT_NE(link.Pos(u"AddIn_VARN_ZENTA.ksf&attach="), 0) << link;
}

TEST(MailtoEscape, ReservedAndNonAsciiCharactersAreEncoded) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"a b\nc", u"a%20b%0Ac"},
        {u"R&D?100%", u"R%26D%3F100%25"},
        {u"C:\\Users\\K\u00FChn", u"C%3A%5CUsers%5CK%C3%BChn"},
        {u"plain-text_1.0~", u"plain-text_1.0~"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(AWU::EscapeForMailto(in), out) << UnicodeString(in);
}

}  // namespace
