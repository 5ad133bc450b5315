// The support file on the desktop, checked with Info-ZIP, and the support e-mail link.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "addin/VARN_M_CAddIn.h"
#include "addin/VARN_M_Ci18n.h"
#include "addin/VARN_M_IniFile.h"
#include "dialogs/U_AWU_DLG_Info.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "instrument/VARN_M_Container.h"
#include "dialogs/U_AWU_SupportFile.h"
#include "host/AddInHostFixture.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/vcl/IniFiles.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Shell.h"

namespace {

// Gives each test a desktop folder of its own below the temporary directory, an initialised add-in
// and an empty record of shell calls. The helpers bridge two worlds: the add-in names its files by
// Windows paths, while the tests look at them with host tools.
class SupportFileTest : public AddInHostFixture {
protected:
    // The base class goes first because it provides tmp and session. Init has to run before a test
    // asks for CAddIn::Instance(), and the record is cleared last, so that nothing started during
    // the set-up is counted as a test's own call.
    void SetUp() override {
        AddInHostFixture::SetUp();
        desktop = *tmp / "Desktop";
        std::filesystem::create_directories(desktop);
        setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
        session->EntryAs<void (*)(void*)>("AAddIn", "Init")(session->AddInObject());
        shell::ClearRecorded();
    }
    // The variable and the installed driver belong to the whole process and would reach into the
    // next test. Removing the driver here also covers a test that an ASSERT ended early.
    void TearDown() override {
        unsetenv("XDG_DESKTOP_DIR");
        ui::Install(nullptr);
        AddInHostFixture::TearDown();
    }
    static std::string Host(const UnicodeString& windowsPath) { return drivemap::ToHost(windowsPath.str()); }
    // -Z1 prints bare names, one to a line. Error output is merged in, so a missing archive shows
    // its reason in the failed comparison.
    static std::string UnzipList(const std::string& archive) { return Run("unzip -Z1 '" + archive + "' 2>&1"); }
    // Returns what the command prints and ignores its exit status; if the pipe can't be opened the
    // result is empty. Chunks are appended as C strings, which suits text only. Error output is
    // caught only where the command redirects it.
    static std::string Run(const std::string& command) {
        std::string out;
        FILE* p = popen(command.c_str(), "r");
        char buf[512];
        while (p && fgets(buf, sizeof buf, p)) out += buf;
        if (p) pclose(p);
        return out;
    }
    std::string desktop;
};

// Creates the export, the log and the data file. The settings file is there already, which is why
// WithNoFileThereIsNoArchiveNoMessageAndNoMail has to remove it.
TEST_F(SupportFileTest, TheArchiveHoldsTheContainersSettingsLogAndDataFile) {
    AWU::AAddIn* fw = VARN_M::CAddIn::Instance();
    std::filesystem::create_directories(*tmp / "UserData/Temp/KELDRIX_ZENTA");
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // content is on disk before the archive is written. Folders are created first because ofstream
    // does not make them.
    std::ofstream(*tmp / "UserData/Temp/KELDRIX_ZENTA/KELDRIX_ZENTA_Temp_Export.zrq") << "zrq";
    std::filesystem::create_directories(std::filesystem::path(Host(fw->GetComLogFileName())).parent_path());
    std::ofstream(Host(fw->GetComLogFileName())) << "traffic";
    std::filesystem::create_directories(std::filesystem::path(Host(fw->GetDatFileName())).parent_path());
    std::ofstream(Host(fw->GetDatFileName())) << "dat";

    AWU::SupportFile file = AWU::WriteSupportFile();
    ASSERT_FALSE(file.path.IsEmpty());
    EXPECT_TRUE(file.path.EndsWith(u"\\AddIn_VARN_ZENTA.ksf")) << file.path;
    // The whole listing is compared, so the order of packing counts and an extra file fails the
    // test as well.
    EXPECT_EQ(UnzipList(Host(file.path)),
              "KELDRIX_ZENTA_Temp_Export.zrq\nAddIn_VARN_ZENTA.ini\nAddIn_VARN_ZENTA.log\nAddIn_VARN_ZENTA.dat\n");
    // Staged in %temp%, or in the user's temporary folder where the variable is not set.
    char16_t temp[4096] = {};
    ExpandEnvironmentStringsW(u"%temp%", temp, 4096);
    // ExpandEnvironmentStringsW leaves the name of an unknown variable in place, so a remaining
    // "%" means that it is not set. File names are appended directly, so the expanded path needs
    // its closing backslash.
    UnicodeString staging = UnicodeString(temp).Pos(u"%") ? BTL::GetTempPathW() : UnicodeString(temp) + u"\\";
    for (const char* staged : {"AddIn_VARN_ZENTA.ini", "AddIn_VARN_ZENTA.log", "KELDRIX_ZENTA_Temp_Export.zrq"})
        EXPECT_FALSE(std::filesystem::exists(Host(staging + UnicodeString(AnsiString(staged))))) << "staged copy left: " << staged;
    EXPECT_TRUE(std::filesystem::exists(Host(fw->GetDatFileName()))) << "the data file itself stays";
}

TEST_F(SupportFileTest, WithNoFileThereIsNoArchiveNoMessageAndNoMail) {
    // None of the other three files is created in this test, so without the settings file there is
    // nothing left to pack.
    std::filesystem::remove(Host(VARN_M::CAddIn::Instance()->GetIniFileName()));
    auto script = std::make_unique<ui::ScriptDriver>();
    // Install takes ownership of the driver, so the plain pointer is fetched before the move. It
    // is valid only while the driver stays installed, and Failures must be read before another
    // Install.
    ui::ScriptDriver* d = script.get();
    ui::Install(std::move(script));
    AWU::SendSupportFile();
    for (const auto& f : d->Failures()) ADD_FAILURE() << f;
    EXPECT_FALSE(std::filesystem::exists(desktop + "/AddIn_VARN_ZENTA.ksf"));
    EXPECT_TRUE(shell::Recorded().empty());
}

// The first words of the notice that the support file can hold customer data.
UnicodeString CustomerDataNotice() { return VARN_M::Text(300000081).SubString(1, 40); }

// Two messages come in this order: the notice, which needs "Yes", then one that names the archive.
// Only after that is the mail link handed to the shell, where the recorder keeps it for the
// checks.
TEST_F(SupportFileTest, TheMailLinkNamesTheArchiveAndEscapesItsParts) {
    auto script = std::make_unique<ui::ScriptDriver>();
    script->ExpectMessage(CustomerDataNotice(), "Yes");
    script->ExpectMessage(u"AddIn_VARN_ZENTA.ksf", "OK");
    ui::ScriptDriver* d = script.get();
    ui::Install(std::move(script));
    AWU::SendSupportFile();
    for (const auto& f : d->Failures()) ADD_FAILURE() << f;
    auto starts = shell::Recorded();
    ASSERT_EQ(starts.size(), 1u);
    UnicodeString link(starts[0].file.c_str());
    // The address is escaped too: %3C and %3E are the angle brackets, %40 is the at sign and %20
    // the blank. Only the separators of the link itself stay plain.
    EXPECT_TRUE(link.StartsWith(u"mailto:Support%20%3Csupport%40zenta-addin.example.org%3E?subject=")) << link;
    // Three line feeds stand between the start of the body and the system information.
    EXPECT_NE(link.Pos(u"&body=%0A%0A%0ASystem%20information%3A%0A"), 0) << link;
    EXPECT_NE(link.Pos(u"Operating%20system%3A%20Windows%207%0A"), 0) << link;
    EXPECT_NE(link.Pos(u"&attachment="), 0);
    // The archive is named under two parameters, "attachment" and "attach", and this text checks
    // the point where the first ends and the second begins.
    EXPECT_NE(link.Pos(u"AddIn_VARN_ZENTA.ksf&attach="), 0) << link;
}

TEST_F(SupportFileTest, NothingIsWrittenWhenTheUserDeclinesTheCustomerDataNotice) {
    // If the notice had no text, the expected message would be empty and the loop would say
    // nothing about which message was shown.
    ASSERT_FALSE(CustomerDataNotice().IsEmpty());
    // Both answers must have the same effect, so the default button of the message has to be the
    // one that declines.
    for (const char* answer : {"No", ""}) {  // "" : the default button
        auto script = std::make_unique<ui::ScriptDriver>();
        script->ExpectMessage(CustomerDataNotice(), answer);
        ui::ScriptDriver* d = script.get();
        ui::Install(std::move(script));
        AWU::SendSupportFile();
        for (const auto& f : d->Failures()) ADD_FAILURE() << answer << ": " << f;
        // The driver is removed after its failures have been read, because d points into it, and
        // before the next round installs its own.
        ui::Install(nullptr);
        EXPECT_FALSE(std::filesystem::exists(desktop + "/AddIn_VARN_ZENTA.ksf")) << answer;
        EXPECT_TRUE(shell::Recorded().empty()) << answer;
    }
}

TEST_F(SupportFileTest, TheSettingsFileIsPackedWithoutTheContainerPassword) {
    const char secret[] = "Werk7_ABCDEFGHI_Z";
    {
        VARN_M::CIniFile settings;
        settings.SetContainerPassword(UnicodeString(AnsiString(secret)));
        settings.Write();
    }
    const std::string iniPath = Host(VARN_M::CAddIn::Instance()->GetIniFileName());
    // Without this check, a password that never reached the file would let the searches below
    // succeed for the wrong reason.
    ASSERT_NE(ReadFile(iniPath).find(secret), std::string::npos) << "the setting is in the settings file";

    AWU::SupportFile file = AWU::WriteSupportFile();
    ASSERT_FALSE(file.path.IsEmpty());
    const std::string packed = Run("unzip -p '" + Host(file.path) + "' AddIn_VARN_ZENTA.ini");
    // The next two checks make sure that the settings are really packed; an empty file would pass
    // the searches for the password.
    EXPECT_NE(packed.find("[SPECIFIC]"), std::string::npos) << packed;
    EXPECT_NE(packed.find("BaudRate"), std::string::npos) << "the rest of the settings goes in: " << packed;
    EXPECT_EQ(packed.find("Container password"), std::string::npos) << packed;
    EXPECT_EQ(packed.find(secret), std::string::npos) << packed;
    // The password is taken out of the packed copy only, so the add-in can go on using its own
    // file.
    EXPECT_NE(ReadFile(iniPath).find(secret), std::string::npos) << "the user's settings file keeps its setting";
    // No other packed file holds it either, nor the default.
    const std::string all = Run("unzip -p '" + Host(file.path) + "'");
    EXPECT_EQ(all.find(secret), std::string::npos);
    EXPECT_EQ(all.find(VARN_M::kDefaultContainerPassword), std::string::npos);
}

TEST_F(SupportFileTest, NoHiddenCopyOfThePasswordIsPacked) {
    const char secret[] = "Werk7_ABCDEFGHI_Z";
    const std::string s = secret;
    // Each text holds the password where deleting one key from the first [SPECIFIC] section could
    // miss it. In the first case that section has no such key at all; the password stands in the
    // second one, behind [X].
    const struct {
        const char* what;
        std::string settings;
    } cases[] = {
        {"a second SPECIFIC section", "[SPECIFIC]\r\nBaudRate=9600\r\n[X]\r\nk=1\r\n[SPECIFIC]\r\nContainer password=" + s + "\r\n"},
        {"the section in other case", "[SPECIFIC]\r\nBaudRate=9600\r\n[ specific ]\r\nContainer password=" + s + "\r\n"},
        {"the key in other case and with blanks", "[SPECIFIC]\r\nBaudRate=9600\r\n \tCONTAINER PASSWORD \t= " + s + "\r\n"},
        {"the key twice", "[SPECIFIC]\r\nContainer password=other\r\nBaudRate=9600\r\ncontainer password=" + s + "\r\n"},
        {"another section", "[SPECIFIC]\r\nBaudRate=9600\r\n[COMMUNICATION]\r\nContainer Password=" + s + "\r\n"},
        {"before every section", "Container password=" + s + "\r\n[SPECIFIC]\r\nBaudRate=9600\r\n"},
        {"behind a comment sign", "[SPECIFIC]\r\nBaudRate=9600\r\n; Container password=" + s + "\r\n"},
        {"line feeds only", "[SPECIFIC]\nBaudRate=9600\n[SPECIFIC]\nContainer password=" + s + "\n"},
    };
    const std::string iniPath = Host(VARN_M::CAddIn::Instance()->GetIniFileName());
    for (const auto& c : cases) {
        // Binary mode keeps the line ends as they are written in the table, which matters for the
        // case with line feeds only.
        std::ofstream(iniPath, std::ios::binary | std::ios::trunc) << c.settings;
        AWU::SupportFile file = AWU::WriteSupportFile();
        ASSERT_FALSE(file.path.IsEmpty()) << c.what;
        const std::string packed = Run("unzip -p '" + Host(file.path) + "' AddIn_VARN_ZENTA.ini");
        EXPECT_NE(packed.find("BaudRate=9600"), std::string::npos) << c.what << ": " << packed;
        EXPECT_EQ(packed.find(secret), std::string::npos) << c.what << ": " << packed;
        // The name of the key must be gone in every spelling, hence the upper case. Pos counts
        // from 1 and returns 0 when nothing is found.
        EXPECT_EQ(UnicodeString(packed.c_str()).UpperCase().Pos(u"CONTAINER PASSWORD"), 0) << c.what << ": " << packed;
        EXPECT_NE(ReadFile(iniPath).find(secret), std::string::npos) << c.what << ": the user's file is left as it was";
    }
    // A UTF-16 settings file is cleaned in its encoding.
    std::u16string wide = u"\uFEFF[SPECIFIC]\r\nBaudRate=9600\r\n[SPECIFIC]\r\nContainer password=Werk7_ABCDEFGHI_Z\r\n";
    std::string bytes;
    // The low byte goes first, which makes this UTF-16 little endian: the mark U+FEFF becomes the
    // bytes FF FE, the pair expected at the start of the packed file.
    for (char16_t ch : wide) bytes += {static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)};
    std::ofstream(iniPath, std::ios::binary | std::ios::trunc) << bytes;
    AWU::SupportFile file = AWU::WriteSupportFile();
    ASSERT_FALSE(file.path.IsEmpty());
    // Read through a file: the pipe reader stops at the first zero byte.
    Run("unzip -p '" + Host(file.path) + "' AddIn_VARN_ZENTA.ini > '" + (*tmp / "packed.ini") + "'");
    const std::string packed = ReadFile(*tmp / "packed.ini");
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(packed.substr(0, 2), "\xFF\xFE") << "still UTF-16";
    std::string narrow;
    // Keeps the low byte of each pair, which is enough to search for ASCII text. The bound i + 1
    // skips a single byte left over at the end.
    for (size_t i = 0; i + 1 < packed.size(); i += 2) narrow += packed[i];
    EXPECT_NE(narrow.find("BaudRate=9600"), std::string::npos) << narrow;
    EXPECT_EQ(narrow.find("Werk7"), std::string::npos) << narrow;
    EXPECT_EQ(narrow.find("Container"), std::string::npos) << narrow;
}

TEST_F(SupportFileTest, TheWebSiteIsASettingThatOnlyTakesWebAddresses) {
    const std::string iniPath = Host(VARN_M::CAddIn::Instance()->GetIniFileName());
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {nullptr, u"https://zenta-addin.example.org/"},
        {u"https://service.example.net/zenta", u"https://service.example.net/zenta"},
        {u"  HTTP://intranet.example/  ", u"HTTP://intranet.example/"},
        {u"", u"https://zenta-addin.example.org/"},
        {u"C:\\Windows\\System32\\calc.exe", u"https://zenta-addin.example.org/"},
        {u"file:///etc/passwd", u"https://zenta-addin.example.org/"},
        {u"https://", u"https://zenta-addin.example.org/"},
        {u"https://a.example/x y", u"https://zenta-addin.example.org/"},
        {u"javascript:alert(1)", u"https://zenta-addin.example.org/"},
    };
    for (const auto& [stored, used] : cases) {
        TIniFile ini(VARN_M::CAddIn::Instance()->GetIniFileName());
        // A null pointer stands for a missing key, which is a different case from a key with an
        // empty value. Both lead to the default.
        if (stored)
            ini.WriteString(u"STANDARD", u"Web site", stored);
        else
            ini.DeleteKey(u"STANDARD", u"Web site");
        // The file changes from case to case without a new Init, so SupportWebSite has to read the
        // setting at each call; a value remembered from the first call would fail here.
        EXPECT_EQ(AWU::SupportWebSite(), used) << (stored ? UnicodeString(stored) : UnicodeString(u"(none)"));
    }
    // The about box opens the site in force.
    TIniFile(VARN_M::CAddIn::Instance()->GetIniFileName()).WriteString(u"STANDARD", u"Web site", u"https://w.example/");
    BTL::GAuto_FormPtr<TINFO_DLG> dialog;
    shell::ClearRecorded();
    // The click ends in a recorded shell call, and the record was cleared just before, so exactly
    // one entry is expected.
    dialog->fImg_WWW_COMPANY->Click();
    auto starts = shell::Recorded();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(UnicodeString(starts[0].file.c_str()), u"https://w.example/");
}

// Needs no host session, as the function works on its argument alone. Characters beyond ASCII are
// escaped byte by byte in UTF-8, so U+00FC becomes %C3%BC. "&" and "?" would otherwise split the
// link, and a plain "%" would be read as the start of an escape.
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
