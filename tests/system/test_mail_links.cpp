// Web and mail links through the shell (their fields as the caller encoded them), and mails through the mail interface handed to a mail
// program of the test's own, with the result texts of the shipped catalogue.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "baselib/system/BTL_SYS_Internet.h"
#include "baselib/system/BTL_SYS_Mapi.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/FormDriverAdapter.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Mapi.h"
#include "platform/win/Shell.h"
#include "support/Eventually.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempFolder.h"

namespace {

// Answers modal forms at once instead of showing them, so a test that raises a dialog does not
// wait for a user. It keeps one text per dialog, in order.
class DialogRecorder : public ui::DefaultDriver {
public:
    int ShowModal(ui::ModalForm& form) override {
        auto* adapter = dynamic_cast<TFormDriverAdapter*>(&form);
        TControl* message = adapter ? adapter->FindControl(u"Message") : nullptr;
        // A form without an adapter or a Message control is recorded as "?", so an unexpected
        // dialog still counts and shows up in a comparison.
        texts.push_back(message ? message->GetCaption() : UnicodeString(u"?"));
        return mrOk;
    }
    std::vector<UnicodeString> texts;
};

// Binary mode keeps the \r\n pairs that the header checks look for. A file that cannot be opened
// reads as an empty string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Without a loaded catalogue this answers an empty string. Tests therefore also check that the
// text is not empty, since two empty strings would compare equal.
UnicodeString Catalogue(const char* key) {
    ZRQ_IDS* ids = _g_IDS.instance;
    return ids ? ids->ValueS(u"ids_BTL", UnicodeString(key)) : UnicodeString();
}

}  // namespace

TEST(MailLinks, LinksCarryTheirFieldsAsGivenAndReachTheShell) {
    // The caller encodes: what it passes reaches the shell as it stands, encoded once.
    const struct {
        // The first field present is joined with "?" and the next with "&": "Hi" and "Two%20words"
        // give ?subject=Hi&body=Two%20words, while a body alone starts with "?". The last case
        // passes raw letters and a space, which must come out unchanged.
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
        // The record of starts is shared by the whole process, so it is emptied before each call
        // to make the count of 1 meaningful.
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

namespace {

// A newline at the end of the text adds no empty last entry, so the count equals the lines
// written.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The state letter of a process ('Z' for one that ended and was not reaped), or 0 when it is gone.
char ProcessState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The command name stands in parentheses and may itself hold spaces or a parenthesis, so the
    // last ")" is searched. In "123 (sh) S" it is at index 7 and the state letter two further on,
    // at 9.
    size_t close = stat.rfind(')');
    // A vanished process has no stat file, the text stays empty, no ")" is found and the answer is
    // 0.
    return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

}  // namespace

class ShellStart : public ::testing::Test {
protected:
    testing_support::TempFolder temp;
    void SetUp() override {
        // The catalogue must be loaded before a handler fails, because the message shown is
        // compared with its texts.
        ZRQ_IDS::Startup(UnicodeString(u"Z:") + UnicodeString((std::string(ZENTA_SOURCE_DIR) + "/data/ids/IDS_en.ini").c_str()));
        shell::ClearRecorded();
    }
    void TearDown() override {
        // The environment belongs to the process, so a command left set would reach later tests.
        unsetenv("ZENTA_SHELL_COMMAND");
        ZRQ_IDS::Shutdown();
    }
};

// The browser stays open as long as the user likes: the shell returns while it runs, and it is
// reaped when it ends. The configured command's words are the program and its first arguments.
TEST_F(ShellStart, TheBrowserRunsOnAfterTheShellReturnedAndIsReapedWhenItEnds) {
    const std::string browser = temp / "browser", seen = temp / "seen";
    // The script writes its process id and then each argument on a line of its own. It writes to a
    // .part file and renames it, so the test never sees a half-written file under the final name.
    // The exec lets sleep take over the same process id, which keeps the recorded id valid for the
    // checks and the signal.
    std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' $$ \"$@\" > '" << seen << ".part'\nmv '" << seen << ".part' '"
                           << seen << "'\nexec sleep 60\n";
    chmod(browser.c_str(), 0755);
    // The leading, doubled and trailing spaces are deliberate: splitting the command must yield no
    // empty words. Any such word would show up as an additional line.
    setenv("ZENTA_SHELL_COMMAND", (" " + browser + "  --new-window -x ").c_str(), 1);
    testing_support::RecorderScope boxes;
    BTL::ExecHttp(u"example.org/help");
    ASSERT_TRUE(testing_support::Eventually([&] { return std::filesystem::exists(seen); }));
    const std::vector<std::string> lines = Lines(Read(seen));
    // Four lines are expected: the process id, the two configured arguments and the link, which
    // comes last.
    ASSERT_EQ(lines.size(), 4u) << Read(seen);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              (std::vector<std::string>{"--new-window", "-x", "http://example.org/help"}));
    const pid_t pid = std::stoi(lines[0]);
    // The state must be neither 'Z' nor 0: the process is still running, neither ended nor already
    // collected.
    EXPECT_NE(ProcessState(pid), 'Z') << "the shell returned while the browser still runs";
    EXPECT_NE(ProcessState(pid), 0);
    EXPECT_TRUE(boxes.rec->boxes.empty());
    ASSERT_EQ(shell::Recorded().size(), 1u);
    EXPECT_EQ(shell::Recorded()[0].file, u"http://example.org/help");
    kill(pid, SIGTERM);
    // An ended child stays in /proc with state 'Z' until its parent waits for it. Only a reaped
    // one disappears and gives 0, so polling for 0 tests the reaping and not just the end.
    EXPECT_TRUE(testing_support::Eventually([&] { return ProcessState(pid) == 0; })) << "left as a zombie";
}

// A handler that cannot be started is the shell's error, told by the web link with the shell's
// explanation; nothing counts as started.
TEST_F(ShellStart, AHandlerThatCannotStartIsTheShellsErrorAndIsShown) {
    const std::string notProgram = temp / "not-a-program";
    std::ofstream(notProgram) << "#!/bin/sh\n";
    // The file exists but has no execute permission, which has to give the access error rather
    // than the one for a missing file.
    chmod(notProgram.c_str(), 0644);
    // The first command is a path with an argument, of which only the first word names the
    // program; the second is a bare name. Both must end as file not found.
    const struct {
        std::string command;
        intptr_t error;
        const char* key;
    } cases[] = {
        {temp / "missing --flag", SE_ERR_FNF, "IDS_ShellExecute_ERROR_FILE_NOT_FOUND"},
        {"zenta-no-such-browser", SE_ERR_FNF, "IDS_ShellExecute_ERROR_FILE_NOT_FOUND"},
        {notProgram, SE_ERR_ACCESSDENIED, "IDS_ShellExecute_SE_ERR_ACCESSDENIED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        setenv("ZENTA_SHELL_COMMAND", c.command.c_str(), 1);
        // On failure ShellExecuteW returns a small error number in place of a handle, so the
        // result is compared as an integer.
        EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, u"open", u"http://example.org", nullptr, nullptr, 10)),
                  c.error);
        // The recorder starts after the direct call, so the single box counted belongs to
        // ExecHttp.
        testing_support::RecorderScope boxes;
        BTL::ExecHttp(u"example.org/help");
        ASSERT_EQ(boxes.rec->boxes.size(), 1u);
        // Pos counts from 1 and answers 0 when the text is not found, so "not 0" means contained.
        EXPECT_NE(boxes.rec->boxes[0].text.Pos(u"http://example.org/help"), 0) << boxes.rec->boxes[0].text;
        const UnicodeString explanation = Catalogue(c.key);
        EXPECT_FALSE(explanation.IsEmpty());
        EXPECT_NE(boxes.rec->boxes[0].text.Pos(explanation), 0) << boxes.rec->boxes[0].text;
        // Neither the direct call nor the link may leave an entry, as both failed to start
        // anything.
        EXPECT_TRUE(shell::Recorded().empty());
    }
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
        // The raw pointer is taken before ownership moves to the installed driver. It may be used
        // until TearDown puts the previous driver back.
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
    // The subject holds a line break followed by header text on purpose, for the check that it
    // starts no header. An empty second address leaves the second recipient out.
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
    // Only a Bcc at the start of a line is ruled out; its words may still stand within the
    // subject.
    EXPECT_EQ(mail.find("\r\nBcc:"), std::string::npos) << "a line break in the subject starts no header";
    EXPECT_NE(mail.find("Body text"), std::string::npos);

    EXPECT_EQ(Send("0", "second@example.org"), 0);
    // The record was not cleared after the first mail, so the second sending is entry 1 and now
    // has two recipients.
    ASSERT_EQ(mapi::Recorded().size(), 2u);
    EXPECT_EQ(mapi::Recorded()[1].to.size(), 2u);
}

TEST_F(Mails, AFailureIsShownWithTheTextOfItsCodeAndAnswered) {
    // The program's exit code becomes the result of the call and selects the text: exit 14 answers
    // 14 and shows the text for an unknown recipient.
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
    // The configured exit code plays no part here, since no program runs: the result is 2, and the
    // dialog shows the same general failure text as code 6.
    EXPECT_EQ(Send("0", ""), 2) << "without a mail program nothing is sent";
    ASSERT_EQ(dialogs->texts.size(), 1u);
    EXPECT_EQ(dialogs->texts[0], Catalogue("kIDS_MAPI_E_FAILURE"));
}

// A display name is one quoted string whatever it holds, so it adds no mailbox to the header.
TEST_F(Mails, NamesAreQuotedStringsThatAddNoMailbox) {
    setenv("ZENTA_TEST_MAIL_CODE", "0", 1);
    // Called directly because Send fixes the names. The quote after Name must be written as \" and
    // the backslash in Back\slash doubled, so that each name remains a single quoted string up to
    // its real closing quote.
    ASSERT_EQ(BTL::SendEMail("Subject", "Body", "Name\" <evil@example.org>, \"X", "me@example.org", "Back\\slash",
                             "to@example.org", "", "", false),
              0);
    const std::string mail = Read(outFile);
    EXPECT_NE(mail.find("From: \"Name\\\" <evil@example.org>, \\\"X\" <me@example.org>\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("To: \"Back\\\\slash\" <to@example.org>\r\n"), std::string::npos) << mail;
    EXPECT_EQ(mail.find("\"Name\" <evil"), std::string::npos) << mail;
}

// An address that holds header syntax is refused as a bad recipient: nothing reaches the mail
// program and the user is told, whichever mailbox holds it.
TEST_F(Mails, AddressesThatHoldHeaderSyntaxAreRefused) {
    setenv("ZENTA_TEST_MAIL_CODE", "0", 1);
    // Each entry holds at least one character that is refused: angle brackets, space, comma,
    // quote, tab, control characters including DEL, or a line break. The hex escapes end at the
    // "@", which is no hex digit.
    const char* const bad[] = {"f@example.org>, <evil@example.org", "<f@example.org>", "two words@example.org",
                               "a,b@example.org", "quote\"@example.org", "tab\t@example.org", "bell\x07@example.org",
                               "del\x7F@example.org", "line\r\nBcc: evil@example.org"};
    for (const char* address : bad) {
        // Slot 0 puts the address in the sender, 1 in the first recipient and 2 in the second,
        // with a good address or none elsewhere. A refusal can thus come only from the mailbox
        // under test.
        for (int slot = 0; slot < 3; ++slot) {
            SCOPED_TRACE(std::string(address) + " in mailbox " + std::to_string(slot));
            dialogs->texts.clear();
            mapi::ClearRecorded();
            // A file left from an earlier round would look like a started mail program, so it is
            // removed first.
            std::filesystem::remove(outFile);
            const AnsiString a = address, good = "ok@example.org";
            int result = BTL::SendEMail("S", "B", "Sender", slot == 0 ? a : good, "First", slot == 1 ? a : good,
                                        "Second", slot == 2 ? a : AnsiString(), false);
            EXPECT_EQ(result, static_cast<int>(MAPI_E_INVALID_RECIPS));
            EXPECT_FALSE(std::filesystem::exists(outFile)) << "the mail program was not started";
            // A refused mail is still recorded, with its error as the result. An entry in the
            // record is therefore no proof of sending; the missing output file is.
            ASSERT_EQ(mapi::Recorded().size(), 1u);
            EXPECT_EQ(mapi::Recorded()[0].result, MAPI_E_INVALID_RECIPS);
            ASSERT_EQ(dialogs->texts.size(), 1u);
            EXPECT_EQ(dialogs->texts[0], Catalogue("kIDS_MAPI_E_FAILURE"));
        }
    }
    // What addresses may hold: anything else, letters beyond ASCII too.
    for (const char* address : {"first.last+tag@example.org", "o'neil@example.org", "m\xFCller@example.org"}) {
        EXPECT_TRUE(mapi::IsPlainAddress(address)) << address;
        // The result 0 also needs the exit code "0" set at the top of the test, because these
        // mails do reach the program.
        EXPECT_EQ(BTL::SendEMail("S", "B", "Sender", "s@example.org", "First", address, "", "", false), 0) << address;
    }
}
