// The add-in's documentation through the shell: help by the kind of its file, the documents of
// the information menu, and what the user is told when one cannot be opened.
#include <stdlib.h>

#include <functional>

#include "addin/VARN_M_CAddIn.h"
#include "host/AddInHostFixture.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Shell.h"
#include "support/ClassAssociation.h"
#include "support/Eventually.h"
#include "support/MessageBoxRecorder.h"

namespace {

class Help : public AddInHostFixture {
protected:
    void SetUp() override {
        AddInHostFixture::SetUp();
        // A blank in the folder shows how the address is escaped.
        std::filesystem::create_directories(*tmp / "add in/Docs");
        host::Settings().addInPath = UnicodeString(drivemap::ToWindows(*tmp / "add in")) + u"\\";
        shell::ClearRecorded();
    }
    void TearDown() override {
        host::Settings().addInPath = UnicodeString();
        AddInHostFixture::TearDown();
    }
    static VARN_M::CAddIn& AddIn() { return *VARN_M::CAddIn::Instance(); }
    // Creates a document below the add-in's folder and answers its Windows name.
    UnicodeString Document(const std::string& relative) {
        std::string path = *tmp / ("add in/Docs/" + relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "document";
        return UnicodeString(drivemap::ToWindows(path));
    }
    // The address of the HTML help as the Windows side writes it.
    UnicodeString HelpAddress() {
        return u"file:///" + StringReplace(StringReplace(AddIn().GetHtmlHelpFileName(), u"\\", u"/", rfReplaceAll), u" ",
                                           u"%20", rfReplaceAll);
    }
};

TEST_F(Help, EachKindOfDocumentOpensAsItsKindAsks) {
    struct Case {
        const char* document;
        int context;
        const char16_t* verb;
        bool programFromAssociation;  // else the file itself or "hh.exe"
        bool addressWithContext;
    };
    const Case cases[] = {
        {"Help_German/HTML/Help_German.html", 150000, u"", true, true},
        {"Help_German/HTML/Help_German.html", 0, u"", true, false},
        {"AddIn_VARN_ZENTA_German.chm", 112000, u"open", false, false},
        {"AddIn_VARN_ZENTA_German.chm", 0, u"open", false, false},
        {"Manual_German.pdf", 150000, u"", false, false},
    };
    testing_support::Associate(u".html", u"Zenta.Html", u"\"C:\\Tools\\web browser.exe\" %1");
    testing_support::Associate(u".pdf", u"Zenta.Pdf", u"C:\\Tools\\reader.exe %1");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.document) + " at " + std::to_string(c.context));
        std::filesystem::remove_all(*tmp / "add in/Docs");
        UnicodeString file = Document(c.document);
        shell::ClearRecorded();
        testing_support::RecorderScope boxes;
        AddIn().ShowHelp(c.context);
        EXPECT_TRUE(boxes.rec->boxes.empty()) << boxes.rec->boxes[0].text;
        ASSERT_EQ(shell::Recorded().size(), 1u);
        const shell::Start start = shell::Recorded()[0];
        EXPECT_EQ(start.verb, c.verb);
        UnicodeString ext = ExtractFileExt(file).LowerCase();
        if (ext == u".html") {
            EXPECT_EQ(start.file, u"C:\\Tools\\web browser.exe");
            EXPECT_EQ(start.parameters, (HelpAddress() + (c.addressWithContext ? u"?contextid=150000" : u"")).str());
            EXPECT_EQ(UnicodeString(start.parameters).Pos(u" "), 0);
        } else if (ext == u".chm") {
            EXPECT_EQ(start.file, u"hh.exe");
            EXPECT_EQ(start.parameters, c.context ? (u"-mapid 112000 ms-its:" + file).str() : file.str());
        } else {
            EXPECT_EQ(start.file, file.str());
            EXPECT_EQ(start.parameters, u"");
        }
    }
    testing_support::Forget(u".html", u"Zenta.Html");
    testing_support::Forget(u".pdf", u"Zenta.Pdf");
}

// Whatever cannot be opened is told with the shell's own explanation, under the add-in's caption.
TEST_F(Help, ADocumentThatCannotBeOpenedIsToldWithTheShellsExplanation) {
    struct Case {
        const char* present;  // the one document there, or none
        int command;          // 0: help from a dialog
        const char* explanation;
        std::function<UnicodeString(AWU::AAddIn&)> named;
    };
    // The release notes of command 202 have a fixed name.
    auto notes = [](AWU::AAddIn& a) { return a.GetDocsPath(true) + u"Hinweise.rtf"; };
    const Case cases[] = {
        {nullptr, 202, "The specified file was not found.", notes},
        {nullptr, 203, "The specified file was not found.", &AWU::AAddIn::GetManualFileName},
        {nullptr, 204, "The specified file was not found.", &AWU::AAddIn::GetHtmlHelpFileName},
        {nullptr, 0, "The specified file was not found.", &AWU::AAddIn::GetHtmlHelpFileName},
        {"Manual_German.pdf", 203, "No program is associated", &AWU::AAddIn::GetManualFileName},
        {"Manual_German.pdf", 204, "No program is associated", &AWU::AAddIn::GetManualFileName},
        {"Help_German/HTML/Help_German.html", 0, "No program is associated", &AWU::AAddIn::GetHtmlHelpFileName},
    };
    unsetenv("ZENTA_SHELL_COMMAND");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.present ? c.present : "nothing") + ", command " + std::to_string(c.command));
        std::filesystem::remove_all(*tmp / "add in/Docs");
        if (c.present) Document(c.present);
        testing_support::RecorderScope boxes;
        if (c.command) {
            AddIn().Execute(c.command);
        } else {
            AddIn().ShowHelp(150000);
        }
        ASSERT_EQ(boxes.rec->boxes.size(), 1u);
        const ui::MessageBoxRequest& box = boxes.rec->boxes[0];
        EXPECT_NE(box.text.Pos(UnicodeString::FromUtf8(c.explanation)), 0) << box.text;
        EXPECT_NE(box.text.Pos(c.named(AddIn())), 0) << box.text;
        EXPECT_EQ(box.caption, AddIn().GetAddInCaption());
    }
    EXPECT_TRUE(shell::Recorded().empty()) << "nothing was started";
}

// The desktop's handler gets the help as a link to the file's real place, context kept, as one
// argument (started without a shell, so the blank in the folder name splits nothing).
TEST_F(Help, TheConfiguredHandlerGetsTheHostFileLink) {
    std::string script = *tmp / "handler";
    std::string out = *tmp / "handed";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("ZENTA_SHELL_COMMAND", script.c_str(), 1);
    Document("Help_German/HTML/Help_German.html");
    testing_support::RecorderScope boxes;
    AddIn().ShowHelp(150000);
    unsetenv("ZENTA_SHELL_COMMAND");
    EXPECT_TRUE(boxes.rec->boxes.empty()) << boxes.rec->boxes[0].text;
    // The shell does not wait for the handler, which writes in its own time.
    const std::string expected = "1\nfile://" + *tmp / "add%20in/Docs/Help_German/HTML/Help_German.html" + "?contextid=150000\n";
    testing_support::Eventually([&] { return ReadFile(out) == expected; });
    EXPECT_EQ(ReadFile(out), expected);
}

}  // namespace
