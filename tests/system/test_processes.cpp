// Processes started, found, counted, ended and waited for, with programs of our own in a
// temporary folder (so that no other process on the machine matches their names).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "baselib/system/Btl_sys_utilities.h"
#include "baselib/system/WIN_Process.h"
#include "baselib/system/Win_error.h"
#include "baselib/system/Win_cselfprocess.h"
#include "baselib/system/Win_exception.h"
#include "baselib/system/Win_foreachprocess.h"
#include "baselib/system/Win_sys_utilitiesa.h"
#include "baselib/system/Win_sys_utilitiesw.h"
#include "platform/vcl/FileNames.h"
#include "platform/win/Kernel32.h"
#include "support/TempFolder.h"

namespace {

// A file that cannot be opened yields an empty string instead of an error, so callers may poll a
// path before it exists.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Polls up to 500 times with 10 ms between tries, about 5 seconds in all. Existence alone is not
// enough, because a shell redirection creates the file before the command has written to it.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        if (std::filesystem::exists(path) && !ReadAll(path).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Gives each test its own Tools folder with a sleeper and two scripts. The tests address it as
// C:\Tools, while the checks read the same files through tmp_.
class Processes : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(tmp_ / "Tools");
        // A copy of sleep under a name of this test run only (at most 15 characters).
        name_ = "zs" + std::to_string(getpid());
        std::filesystem::copy_file("/bin/sleep", tmp_ / ("Tools/" + name_));
        Script("pwd.sh", "pwd > pwd.txt\n");
        // This script writes beside itself through dirname, so its result does not depend on the
        // working folder. pwd.sh writes to a relative path on purpose: where its file turns up
        // shows the folder it ran in.
        Script("echo.sh", "echo \"$1\" > \"$(dirname \"$0\")/echo.txt\"\n");
    }
    void TearDown() override {
        // A test that stops at a failed assertion can leave sleepers behind, which would run on
        // for up to 30 seconds.
        if (WIN::CountProcesses(Name())) WIN::KillProcess(Name(), true);
    }
    void Script(const std::string& file, const std::string& body) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // execute bits must then be set by chmod, since a newly written file has none.
        std::ofstream(tmp_ / ("Tools/" + file)) << "#!/bin/sh\n" << body;
        chmod((tmp_ / ("Tools/" + file)).c_str(), 0755);
    }
    UnicodeString Name() const { return UnicodeString(name_.c_str()); }
    // The command line is built in a local string because the call takes a writable buffer. The
    // sleeper lasts 30 seconds, long enough for a test to count it and end it.
    void StartSleeper() {
        std::u16string cmd = u"C:\\Tools\\" + std::u16string(Name().c_str()) + u" 30";
        ASSERT_TRUE(WIN::CreateProcessW(nullptr, cmd.data(), 0));
    }

    testing_support::TempFolder tmp_;
    std::string name_;
};

TEST_F(Processes, FoundCountedAndEndedByTheNamePartWithoutCase) {
    EXPECT_FALSE(WIN::IsExeRunning(Name()));
    EXPECT_EQ(WIN::CountProcesses(Name()), 0);
    EXPECT_FALSE(WIN::KillProcess(Name(), false)) << "nothing matched";
    StartSleeper();
    StartSleeper();
    StartSleeper();
    // Neither the folder nor the upper case may matter: C:\Any\Folder\ZS123 has to match a running
    // zs123, although no such folder exists.
    UnicodeString upper = UnicodeString(u"C:\\Any\\Folder\\") + UnicodeString(name_.c_str()).UpperCase();
    EXPECT_TRUE(WIN::IsExeRunning(upper));
    EXPECT_EQ(WIN::CountProcesses(upper), 3);
    // With false only the first match is ended, which takes the count from 3 to 2. The call with
    // true further down ends the remaining ones.
    EXPECT_TRUE(WIN::KillProcess(Name(), false));
    EXPECT_EQ(WIN::CountProcesses(Name()), 2) << "only the first one ended";
    int seen = 0;
    WIN::ForEachProcess(Name(), [&](const PROCESSENTRY32W& e) {
        EXPECT_NE(e.th32ProcessID, 0u);
        ++seen;
        // Two sleepers are still running here, so a walk that ignored this answer would bring seen
        // to 2.
        return false;
    });
    EXPECT_EQ(seen, 1) << "the walk stops when the callback answers false";
    EXPECT_TRUE(WIN::KillProcess(Name(), true));
    EXPECT_EQ(WIN::CountProcesses(Name()), 0);
}

TEST_F(Processes, ExecApplicationRunsInTheExecutablesFolder) {
    WIN::ExecApplication(u"C:\\Tools\\pwd.sh", nullptr, 1);
    // The file appears under Tools only if the program was started with that folder as its working
    // folder. The start is not relied on to wait for the program, hence the polling.
    ASSERT_TRUE(WaitForFile(tmp_ / "Tools/pwd.txt"));
    // canonical() resolves symbolic links in the temporary path, so that it can be compared with
    // the folder the script printed.
    EXPECT_EQ(ReadAll(tmp_ / "Tools/pwd.txt"), std::filesystem::canonical(tmp_ / "Tools").string() + "\n");
}

TEST_F(Processes, ExecAndWaitReturnsAfterTheProgramEnded) {
    // The script prints only its first argument, so the full text in the file shows that the
    // quotes kept both words together. Split at the space, it would read just "two".
    std::u16string cmd = u"C:\\Tools\\echo.sh \"two words\"";
    EXPECT_TRUE(WIN::WinExecAndWait(cmd.data()));
    EXPECT_EQ(ReadAll(tmp_ / "Tools/echo.txt"), "two words\n") << "no waiting for the file needed";
    // The narrow overload runs the same script, which overwrites the file, so the text left by the
    // first run cannot satisfy the check.
    std::string narrow = "C:\\Tools\\echo.sh narrow";
    EXPECT_TRUE(WIN::WinExecAndWait(narrow.data(), 0));
    EXPECT_EQ(ReadAll(tmp_ / "Tools/echo.txt"), "narrow\n");
}

TEST_F(Processes, AMissingProgramRaisesTheSystemsText) {
    std::u16string cmd = u"C:\\Tools\\missing.exe";
    try {
        WIN::WinExecAndWait(cmd.data());
        ADD_FAILURE() << "nothing raised";
    } catch (const WIN::XLastError& e) {
        // Error 2 is ERROR_FILE_NOT_FOUND. The system's text keeps its closing line break in the
        // exception.
        EXPECT_EQ(e.ErrorCode, 2u);
        EXPECT_EQ(e.Message, u"The system cannot find the file specified.\r\n");
    }
    EXPECT_FALSE(WIN::CreateProcessW(nullptr, cmd.data(), 1)) << "the plain start answers false";
}

TEST_F(Processes, HandlesOfAStartAreTheCallers) {
    std::u16string cmd = u"C:\\Tools\\echo.sh kept";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(WIN::CreateProcessW(nullptr, cmd.data(), info));
    EXPECT_NE(info.dwProcessId, 0u);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    // Starts at 1 so that the 0 expected below must really have been written by the call. The exit
    // code is final only after the wait above.
    DWORD code = 1;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 0u);
    // This form of the start hands both handles out, so the caller has to close the thread's as
    // well as the process's.
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
}

TEST(SelfProcess, PrioritiesIdentityAndMemory) {
    EXPECT_EQ(WIN::CSelfProcess::GetPriority(), 0);
    WIN::CSelfProcess::SetPriority(2);
    EXPECT_EQ(WIN::CSelfProcess::GetPriority(), 2);
    // A refused value must raise and not be passed over. The priority is then set back to 0,
    // because it belongs to the whole test process and would carry over into later tests.
    EXPECT_THROW(WIN::CSelfProcess::SetPriority(99), WIN::XLastError);
    WIN::CSelfProcess::SetPriority(0);
    EXPECT_EQ(WIN::CSelfProcess::GetPriorityClass(), NORMAL_PRIORITY_CLASS);
    EXPECT_THROW(WIN::CSelfProcess::SetPriorityClass(0x12345), WIN::XLastError);
    EXPECT_EQ(WIN::CSelfProcess::GetProcessId(), static_cast<DWORD>(getpid()));
    EXPECT_FALSE(WIN::CSelfProcess::GetProcessFileName().IsEmpty());

    EXPECT_GT(WIN::K32GetProcessMemoryInfo(), 0u);
    EXPECT_GT(WIN::K32GetProcessMemoryInfo(static_cast<DWORD>(getpid())), 0u);
    EXPECT_GT(WIN::GetProcessMemoryInfoWithoutException(static_cast<DWORD>(getpid())), 0u);
    // An id that no running process is expected to have. The same failure is answered with 0 by
    // the variant without exceptions and raised as XLastError by the other.
    const DWORD none = 0x7FFFFFF0u;
    EXPECT_EQ(WIN::GetProcessMemoryInfoWithoutException(none), 0u);
    EXPECT_THROW(WIN::K32GetProcessMemoryInfo(none), WIN::XLastError);
}

}  // namespace

namespace {

TEST_F(Processes, TheLibraryNamesHandOverToTheWindowsFunctions) {
    EXPECT_TRUE(BTL::WinExecAndWait(u"C:\\Tools\\echo.sh library"));
    EXPECT_EQ(ReadAll(tmp_ / "Tools/echo.txt"), "library\n");
    EXPECT_EQ(BTL::GetSystemMessage(5), WIN::GetSystemMessage(5));
    // BTL::GetLastError gives the text for the calling thread's error code, so setting code 2
    // fixes what it must return.
    SetLastError(2);
    EXPECT_EQ(BTL::GetLastError(), u"The system cannot find the file specified.\r\n");
    try {
        BTL::ThrowLastError("u.cpp", 3);
        ADD_FAILURE() << "nothing raised";
    } catch (const WIN::XLastError& e) {
        // The system's text already ends in a line break and another one follows before File,
        // which leaves a blank line between them.
        EXPECT_EQ(e.Message, u"The system cannot find the file specified.\r\n\nFile:u.cpp\nLine: 3\n");
    }
    // Clears the error code set above so that it does not linger on this thread.
    SetLastError(0);
}

}  // namespace

namespace {

// Unlike WIN::IsExeRunning, which takes a path and ignores case, these functions compare the bare
// name exactly.
TEST_F(Processes, ProcessNamesAreTheExecutablesNamePartAndCompareWithCase) {
    EXPECT_FALSE(BTL::ProcessIsRunning(Name()));
    std::u16string cmd = u"C:\\Tools\\" + std::u16string(Name().c_str()) + u" 30";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(WIN::CreateProcessW(nullptr, cmd.data(), info));
    EXPECT_EQ(BTL::GetProcessName(info.dwProcessId), Name());
    EXPECT_TRUE(BTL::ProcessIsRunning(Name()));
    EXPECT_FALSE(BTL::ProcessIsRunning(Name().UpperCase())) << "other case, other name";
    EXPECT_FALSE(BTL::ProcessIsRunning(u"C:\\Tools\\" + Name())) << "a path is no name part";
    // This is the file name of the test executable itself. Renaming the test program breaks this
    // line and the check of its first six letters in the module test below.
    EXPECT_EQ(BTL::GetProcessName(static_cast<DWORD>(getpid())), u"system_tests");
    EXPECT_EQ(BTL::GetProcessName(0x7FFFFFF0u), u"") << "no such process";
    EXPECT_EQ(BTL::GetProcessName(0), u"");
    // Ending a process needs a handle opened with the terminate right, so a separate one is opened
    // for just that.
    HANDLE killer = OpenProcess(PROCESS_TERMINATE, FALSE, info.dwProcessId);
    ASSERT_NE(killer, nullptr);
    EXPECT_TRUE(TerminateProcess(killer, 1));
    CloseHandle(killer);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    EXPECT_FALSE(BTL::ProcessIsRunning(Name()));
}

// The same call on the same process is made with two sets of rights, so the missing
// PROCESS_VM_READ alone explains the refusal.
TEST(ProcessStatus, ModulesNeedQueryAndReadRights) {
    HANDLE limited = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(getpid()));
    ASSERT_NE(limited, nullptr);
    HMODULE module = nullptr;
    DWORD needed = 0;
    EXPECT_FALSE(EnumProcessModules(limited, &module, sizeof module, &needed));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(limited);

    HANDLE full = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, static_cast<DWORD>(getpid()));
    ASSERT_TRUE(EnumProcessModules(full, &module, sizeof module, &needed));
    // Seven characters hold six letters and the terminator, so "system_tests" comes back as
    // "system" with a length of 6.
    char16_t small[7] = {};
    EXPECT_EQ(GetModuleBaseNameW(full, module, small, 7), 6u) << "cut to the buffer";
    EXPECT_EQ(std::u16string(small), u"system");
    CloseHandle(full);

    std::vector<DWORD> ids(4096);
    DWORD bytes = 0;
    ASSERT_TRUE(EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes));
    // The call reports bytes, not entries: dividing by the size of a DWORD drops the unused tail
    // before the search.
    ids.resize(bytes / sizeof(DWORD));
    EXPECT_NE(std::find(ids.begin(), ids.end(), static_cast<DWORD>(getpid())), ids.end());
    // Room for two ids is 8 bytes. Running out of room is no failure; a caller sees only that the
    // bytes written equal the buffer size, and must then try again with a larger one.
    DWORD two[2] = {};
    ASSERT_TRUE(EnumProcesses(two, sizeof two, &bytes));
    EXPECT_EQ(bytes, sizeof two) << "a full buffer says so";
}

}  // namespace

namespace {

TEST(Restart, TheExecutableStartsAgainWithoutArgumentsAndTheRunningOneIsAskedToEnd) {
    testing_support::TempFolder tmp;
    const std::string mark = tmp / "mark.txt";
    // The path travels in the environment because the restarted program gets no arguments. Child
    // processes inherit it, and each has its own copy, so it can be unset here once the first one
    // has ended.
    setenv("ZENTA_RESTART_MARK", mark.c_str(), 1);
    // The probe's Unix path becomes a Windows one: Z: is put in front and the slashes are turned
    // below, so /a/b is passed as "Z:\a\b". The quotes keep a path with spaces in one piece.
    std::u16string cmd = u"\"Z:" + std::u16string(UnicodeString(ZENTA_RESTART_PROBE).c_str()) + u"\" one two";
    for (char16_t& c : cmd)
        if (c == u'/') c = u'\\';
    DWORD code = 99;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(WIN::CreateProcessW(nullptr, cmd.data(), info));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    unsetenv("ZENTA_RESTART_MARK");
    EXPECT_EQ(code, 0u);
    std::string text;
    // The wait above covers only the first instance. The restarted one writes on its own time, so
    // the file is polled for up to about 10 seconds.
    for (int i = 0; i < 1000 && text.find("restarted") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = ReadAll(mark);
    }
    // Comparing the whole text also checks the order of the lines and that no second restart has
    // added more.
    EXPECT_EQ(text, "first\nterminated\nrestarted 0\n");
}

}  // namespace
