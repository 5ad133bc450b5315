// Web and mail links through the shell (their fields as the caller encoded them), and mails through the mail interface handed to a mail
// program of the test's own, with the result texts of the shipped catalogue.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "baselib/system/BTL_SYS_Internet.h"
#include "baselib/system/BTL_SYS_Mapi.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/FormDriverAdapter.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Mapi.h"
#include "platform/win/Shell.h"
#include "support/TempFolder.h"

namespace {

class DialogRecorder : public ui::DefaultDriver {
public:
    int ShowModal(ui::ModalForm& form) override {
        auto* adapter = dynamic_cast<TFormDriverAdapter*>(&form);
        TControl* message = adapter ? adapter->FindControl(u"Message") : nullptr;
        texts.push_back(message ? message->GetCaption() : UnicodeString(u"?"));
        return mrOk;
    }
    std::vector<UnicodeString> texts;
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

UnicodeString Catalogue(const char* key) {
    ZRQ_IDS* ids = _g_IDS.instance;
    return ids ? ids->ValueS(u"ids_BTL", UnicodeString(key)) : UnicodeString();
}

}  // namespace

TEST(MailLinks, LinksCarryTheirFieldsAsGivenAndReachTheShell) {
    // The caller encodes: what it passes reaches the shell as it stands, encoded once.
    const struct {
        const char16_t *subject, *body, *link;
    } cases[] = {
        {u"Hello", u"", u"mailto:a@b.example?subject=Hello"},
        {u"", u"Text", u"mailto:a@b.example?body=Text"},
        {u"", u"", u"mailto:a@b.example"},
        {u"Hi", u"Two%20words", u"mailto:a@b.example?subject=Hi&body=Two%20words"},
        {u"Gr%C3%BC%C3%9Fe%20%26", u"a%3Db%0D%0Ac", u"mailto:a@b.example?subject=Gr%C3%BC%C3%9Fe%20%26&body=a%3Db%0D%0Ac"},
        {u"Gr\u00FC\u00DFe", u"x y", u"mailto:a@b.example?subject=Gr\u00FC\u00DFe&body=x y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeString(c.link).ToUtf8());
        EXPECT_EQ(BTL::MailToLink(u"a@b.example", c.subject, c.body), UnicodeString(c.link));
        shell::ClearRecorded();
        BTL::ExecEMailTo(u"a@b.example", c.subject, c.body);
        auto starts = shell::Recorded();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].file, std::u16string(c.link));
        EXPECT_TRUE(starts[0].verb.empty());
    }
    shell::ClearRecorded();
    BTL::ExecHttp(u"example.org/help");
    BTL::ExecEMailTo(u"support@example.org");
    auto starts = shell::Recorded();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].file, u"http://example.org/help");
    EXPECT_EQ(starts[0].verb, u"open");
    EXPECT_EQ(starts[1].file, u"mailto:support@example.org");
}

class Mails : public ::testing::Test {
protected:
    testing_support::TempFolder temp;
    std::unique_ptr<ui::Driver> previous;
    DialogRecorder* dialogs = nullptr;
    std::string outFile;

    void SetUp() override {
        ZRQ_IDS::Startup(UnicodeString(u"Z:") + UnicodeString((std::string(ZENTA_SOURCE_DIR) + "/data/ids/IDS_en.ini").c_str()));
        auto d = std::make_unique<DialogRecorder>();
        dialogs = d.get();
        previous = ui::Install(std::move(d));
        outFile = temp / "sent.eml";
        std::string program = temp / "mailer";
        std::ofstream(program) << "#!/bin/sh\ncp \"$1\" \"$ZENTA_TEST_MAIL_OUT\"\nexit \"$ZENTA_TEST_MAIL_CODE\"\n";
        chmod(program.c_str(), 0755);
        setenv("ZENTA_MAIL_COMMAND", program.c_str(), 1);
        setenv("ZENTA_TEST_MAIL_OUT", outFile.c_str(), 1);
        mapi::ClearRecorded();
    }
    void TearDown() override {
        unsetenv("ZENTA_MAIL_COMMAND");
        unsetenv("ZENTA_TEST_MAIL_OUT");
        unsetenv("ZENTA_TEST_MAIL_CODE");
        ui::Install(std::move(previous));
        ZRQ_IDS::Shutdown();
    }
    int Send(const char* code, const AnsiString& secondAddress) {
        setenv("ZENTA_TEST_MAIL_CODE", code, 1);
        return BTL::SendEMail("Report\r\nBcc: evil@example.org", "Body text", "Sender", "s@example.org", "First",
                              "f@example.org", "Second", secondAddress, true);
    }
};

TEST_F(Mails, ASentMailReachesItsRecipientsAndShowsNothing) {
    EXPECT_EQ(Send("0", ""), 0);
    EXPECT_TRUE(dialogs->texts.empty());
    auto sent = mapi::Recorded();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].to.size(), 1u) << "no second recipient without its address";
    EXPECT_EQ(sent[0].to[0].second, "f@example.org");
    EXPECT_EQ(sent[0].flags, MAPI_LOGON_UI | MAPI_DIALOG);
    std::string mail = Read(outFile);
    EXPECT_NE(mail.find("From: \"Sender\" <s@example.org>\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("To: \"First\" <f@example.org>\r\n"), std::string::npos);
    EXPECT_EQ(mail.find("\r\nBcc:"), std::string::npos) << "a line break in the subject starts no header";
    EXPECT_NE(mail.find("Body text"), std::string::npos);

    EXPECT_EQ(Send("0", "second@example.org"), 0);
    ASSERT_EQ(mapi::Recorded().size(), 2u);
    EXPECT_EQ(mapi::Recorded()[1].to.size(), 2u);
}

TEST_F(Mails, AFailureIsShownWithTheTextOfItsCodeAndAnswered) {
    const struct {
        const char* code;
        int result;
        const char* key;
    } cases[] = {
        {"1", 1, "kIDS_MAPI_E_USER_ABORT"},
        {"14", 14, "kIDS_MAPI_E_UNKNOWN_RECIPIENT"},
        {"6", 6, "kIDS_MAPI_E_FAILURE"},
    };
    for (const auto& c : cases) {
        dialogs->texts.clear();
        EXPECT_EQ(Send(c.code, ""), c.result) << c.code;
        ASSERT_EQ(dialogs->texts.size(), 1u) << c.code;
        EXPECT_FALSE(Catalogue(c.key).IsEmpty()) << c.key;
        EXPECT_EQ(dialogs->texts[0], Catalogue(c.key)) << c.code;
    }
    unsetenv("ZENTA_MAIL_COMMAND");
    dialogs->texts.clear();
    EXPECT_EQ(Send("0", ""), 2) << "without a mail program nothing is sent";
    ASSERT_EQ(dialogs->texts.size(), 1u);
    EXPECT_EQ(dialogs->texts[0], Catalogue("kIDS_MAPI_E_FAILURE"));
}
