// Windows error texts from the system and from the product's error text file, and the
// exceptions and boxes that carry them, on drive C: in a temporary folder.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "baselib/config/BTL_ApplicationIni.h"
#include "baselib/config/Btl_paths.h"
#include "baselib/system/Win_error.h"
#include "baselib/system/WIN_Shell.h"
#include "baselib/system/Win_exception.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Kernel32.h"
#include "platform/win/ShellFolders.h"
#include "support/ClassAssociation.h"
#include "support/TempFolder.h"

namespace {

// Binary mode keeps the \r\n pairs and single bytes such as \xfc exactly as given. The unnamed
// stream is closed at the end of the statement, so the file is complete before the next line reads
// it.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A product at C:\Prod (executable in C:\Prod\EXE), language "de" (no Language.ini).
class WinErrors : public ::testing::Test {
protected:
    // The folders come first because an ofstream does not create missing directories, and the ini
    // file is written before the CApplicationIni object is built and registered. The path caches
    // are reset last, when the new application path is already in place.
    void SetUp() override {
        ForceDirectories(u"C:\\Prod\\EXE");
        ForceDirectories(u"C:\\Prod\\ProgramData\\Product");
        ForceDirectories(u"C:\\Prod\\ProgramData\\IDS");
        ForceDirectories(u"C:\\Public");
        shellfolders::Override(CSIDL_COMMON_DOCUMENTS, u"C:\\Public");
        BTL::SetApplicationPathForTests(u"C:\\Prod\\EXE");
        WriteBytes(tmp_ / "Prod/ProgramData/Product/Application.ini", "[Application]\r\n");
        app_ = std::make_unique<BTL::CApplicationIni>();
        BTL::CApplicationIni::Set(app_.get());
        BTL::ResetPathCaches();
    }
    // The global ini pointer is cleared here, before the fixture's members are destroyed, so it
    // never points to a dead app_. The last error is set to 0 so that no code leaks into the next
    // test.
    void TearDown() override {
        BTL::CApplicationIni::Set(nullptr);
        BTL::SetApplicationPathForTests(u"");
        BTL::ResetPathCaches();
        shellfolders::Reset();
        SetLastError(0);
    }
    // A test that does not call this runs without an error text file and gets the fixed "missing"
    // text for named functions.
    void ErrorFile(const std::string& body) { WriteBytes(tmp_ / "Prod/ProgramData/IDS/WIN_Error_de.ids", body); }

    // Declared before app_ and therefore destroyed after it, so the folder outlives the ini
    // object.
    testing_support::TempFolder tmp_;
    std::unique_ptr<BTL::CApplicationIni> app_;
};

TEST_F(WinErrors, SystemTextsKeepTheirLineBreakAndUnknownCodesHaveAFixedText) {
    EXPECT_EQ(WIN::GetSystemMessage(2), u"The system cannot find the file specified.\r\n");
    EXPECT_EQ(WIN::GetSystemMessage(0x7FFF1234), u"The function 'FormatMessage' fails.");
    // Without a function name, or with an empty one, the text comes from the system, so the absent
    // error text file does not matter.
    EXPECT_EQ(WIN::GetErrorMessage(5), WIN::GetSystemMessage(5));
    EXPECT_EQ(WIN::GetErrorMessage(5, u""), WIN::GetSystemMessage(5));
    SetLastError(3);
    EXPECT_EQ(WIN::GetLastError(), u"The system cannot find the path specified.\r\n");
}

TEST_F(WinErrors, NamedFunctionsReadTheErrorTextFileOfTheLanguage) {
    // Asked before the file is written. The result for a missing file must not be remembered,
    // since the lookups below have to find the new file.
    EXPECT_EQ(WIN::GetErrorMessage(2, u"ShellExecute"), u"WIN-Error-IDS File is missing.");
    // The file holds a backslash followed by n, which is read as a line break, and two
    // backslashes, which are read as one. The byte \xfc is the 8-bit form of the u umlaut.
    ErrorFile("[ShellExecute]\r\n31=Kein Programm\\nverkn\xfcpft (\\\\x)\r\n[Other]\r\n2=anders\r\n");
    const struct {
        unsigned long code;
        const char16_t* function;
        const char16_t* text;
    } cases[] = {
        {31, u"ShellExecute", u"Kein Programm\nverkn\u00fcpft (\\x)"},
        {2, u"ShellExecute", u"Unexpected error 2 in ShellExecute."},
        {2, u"Other", u"anders"},
        {2, u"Missing", u"Unexpected error 2 in Missing."},
    };
    // The function name selects the section. Code 2 exists under [Other], yet ShellExecute does
    // not borrow it, and a missing key and a missing section end in the same fallback text.
    for (const auto& c : cases) EXPECT_EQ(WIN::GetErrorMessage(c.code, c.function), c.text) << c.code;
}

TEST_F(WinErrors, ExceptionsCarryCodeFunctionAndAddition) {
    // An empty addition leaves the message as it is, while the one below is joined with a line
    // break.
    WIN::XWinError plain(3, u"ShellExecute", u"");
    EXPECT_EQ(plain.Message, u"WIN-Error-IDS File is missing.");
    EXPECT_EQ(plain.FunctionName, u"ShellExecute");
    EXPECT_EQ(plain.ErrorCode, 3u);
    WIN::XWinError added(3, u"ShellExecute", u"C:\\x.doc");
    EXPECT_EQ(added.Message, u"WIN-Error-IDS File is missing.\nC:\\x.doc");
    WIN::XWinError system(5);
    EXPECT_EQ(system.Message, u"Access is denied.\r\n");
    EXPECT_EQ(system.FunctionName, u"");
    try {
        WIN::ThrowSystemError(2, u"ShellExecute");
        ADD_FAILURE() << "nothing raised";
    } catch (const WIN::XWinError& e) {
        EXPECT_EQ(e.ErrorCode, 2u);
        EXPECT_EQ(e.FunctionName, u"ShellExecute");
    }
}

TEST_F(WinErrors, ThrowLastErrorRaisesForEveryFailureAndAddsThePlace) {
    // A failed call that left no last error is still a failure.
    SetLastError(0);
    // Code 0 still raises, with a fixed text. If ThrowLastError returned, ADD_FAILURE would report
    // it, because a try block without an exception would otherwise pass.
    try {
        WIN::ThrowLastError();
        ADD_FAILURE() << "nothing raised";
    } catch (const WIN::XLastError& e) {
        EXPECT_EQ(e.ErrorCode, 0u);
        EXPECT_EQ(e.Message, u"Unknown error.");
    }
    SetLastError(0);
    try {
        WIN::ThrowLastError(u"x.cpp", 12);
        ADD_FAILURE() << "nothing raised";
    } catch (const WIN::XLastError& e) {
        EXPECT_EQ(e.Message, u"Unknown error.\nFile:x.cpp\nLine: 12\n");
    }
    SetLastError(2);
    try {
        WIN::ThrowLastError(u"x.cpp", 12);
        ADD_FAILURE() << "nothing raised";
    } catch (const WIN::XLastError& e) {
        EXPECT_EQ(e.ErrorCode, 2u);
        // The system text already ends in \r\n and the place starts with its own \n, hence the
        // \r\n\n in the middle.
        EXPECT_EQ(e.Message, u"The system cannot find the file specified.\r\n\nFile:x.cpp\nLine: 12\n");
    }
    SetLastError(5);
    EXPECT_THROW(WIN::ThrowLastError(), WIN::XLastError);
}

// Records the boxes instead of raising, as while the application shuts down.
class Recorder : public ui::DefaultDriver {
public:
    // Returning IDOK at once lets the caller go on without a user.
    int MessageBox(const ui::MessageBoxRequest& r) override {
        boxes.push_back(r);
        return IDOK;
    }
    std::vector<ui::MessageBoxRequest> boxes;
};

TEST_F(WinErrors, DuringTerminationTheErrorIsShownAndTheCallerGoesOn) {
    auto driver = std::make_unique<Recorder>();
    // The plain pointer is taken before the move, because ui::Install takes over the ownership.
    Recorder* rec = driver.get();
    auto previous = ui::Install(std::move(driver));
    TApplication app;
    TApplication* saved = Application;
    Application = &app;
    app.Terminate();
    SetLastError(5);
    EXPECT_NO_THROW(WIN::ThrowLastError(u"y.cpp", 7));
    // Set again because the first call may have changed the last error while showing its box.
    SetLastError(5);
    EXPECT_NO_THROW(WIN::ThrowLastError());
    Application = saved;
    // Install hands back the recorder, and holding it here keeps rec valid for the checks below.
    // Both globals are restored before the ASSERT, which could leave the test early.
    auto recorder = ui::Install(std::move(previous));
    ASSERT_EQ(rec->boxes.size(), 2u);
    // The box puts the place before the error text, the reverse of the exception message.
    EXPECT_EQ(rec->boxes[0].text, u"File:y.cpp\nLine: 7\nAccess is denied.\r\n");
    EXPECT_EQ(rec->boxes[0].caption, u"LastError");
    EXPECT_EQ(rec->boxes[0].flags, 16u);
    EXPECT_EQ(rec->boxes[1].text, u"Access is denied.\r\n");
}

}  // namespace

namespace {

TEST_F(WinErrors, ShellResultsReadAsCatalogueTexts) {
    WriteBytes(tmp_ / "ids.ini",
               "[ids_BTL]\nIDS_ShellExecute_ERROR_FILE_NOT_FOUND=nicht gefunden\n"
               "IDS_ShellExecute_SE_UNKNOWN_ERR=unbekannt\nIDS_ShellExecute_0=kein Speicher\n");
    ZRQ_IDS::Startup(u"C:\\ids.ini");
    const struct {
        intptr_t result;
        const char16_t* file;
        const char16_t* text;
    } cases[] = {
        {42, u"C:\\a.pdf", u""},
        {33, u"", u""},
        {2, u"C:\\a.pdf", u"ShellExecute: C:\\a.pdf\n\nnicht gefunden"},
        {2, u"", u"ShellExecute\n\nnicht gefunden"},
        {17, u"x", u"ShellExecute: x\n\nunbekannt"},
        {0, u"", u"ShellExecute\n\nkein Speicher"},
    };
    // Results above 32 mean success and give an empty text, with 33 as the lowest. 17 has no entry
    // in the catalogue and gets the SE_UNKNOWN_ERR text, while 0 has an entry of its own. An empty
    // file name also drops the colon.
    for (const auto& c : cases)
        EXPECT_EQ(WIN::ShellErrorMessage(reinterpret_cast<HINSTANCE>(c.result), c.file), c.text) << c.result;
    ZRQ_IDS::Shutdown();
}

TEST_F(WinErrors, AFailedShellStartRaisesWithTheFileOnTheLastLine) {
    ErrorFile("[ShellExecute]\r\n2=Datei fehlt\r\n");
    shell::ClearRecorded();
    try {
        WIN::ShellOpen(u"C:\\nothing.pdf");
        ADD_FAILURE() << "nothing raised";
    } catch (const WIN::XWinError& e) {
        EXPECT_EQ(e.ErrorCode, 2u);
        EXPECT_EQ(e.FunctionName, u"ShellExecute");
        EXPECT_EQ(e.Message, u"Datei fehlt\nC:\\nothing.pdf");
    }
    WriteBytes(tmp_ / "doc.pdf", "%PDF");
    testing_support::Associate(u".pdf", u"Zenta.Pdf", u"C:\\Tools\\reader.exe %1");
    // Needs both the file and the association made above. The failed ShellOpen leaves no record,
    // so this print is the single start counted below.
    EXPECT_GT(reinterpret_cast<intptr_t>(WIN::ShellPrint(u"C:\\doc.pdf")), 32);
    testing_support::Forget(u".pdf", u"Zenta.Pdf");
    auto starts = shell::Recorded();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].verb, u"print");
    shell::ClearRecorded();
}

}  // namespace
