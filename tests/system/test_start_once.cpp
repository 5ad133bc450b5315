// One main process: the guard's mutex between real processes, the receiver window found by its
// caption from another process, its answers, a first process that died, and one that never
// answers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "baselib/forms/U_BTL_MessageReceiverDLG.h"
#include "baselib/system/BTL_StartOnce.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WindowMessages.h"
#include "platform/win/Kernel32.h"
#include "platform/win/NamedObjects.h"
#include "support/ForkedChild.h"
#include "support/MessageBoxRecorder.h"
#include "support/OtherUser.h"

namespace {

// Names of mutexes and windows are shared between processes, so the process id keeps parallel test
// runs apart and the counter keeps calls apart. In process 812 the first two calls with "StartOnce
// mutex" give "StartOnce mutex 812.1" and "StartOnce mutex 812.2".
UnicodeString Unique(const char* stem) {
    static int counter = 0;
    return UnicodeString((std::string(stem) + " " + std::to_string(getpid()) + "." + std::to_string(++counter)).c_str());
}

// Waits for the child to end. One killed by a signal gives 100, a value that RunMainProcess does
// not return.
int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// A main process in a child: answers each text with its length and 99 for "quit", which ends it.
int RunMainProcess(const UnicodeString& mutexName, const UnicodeString& windowName, int ready[2], bool serve) {
    BTL::CStartOnce guard(mutexName, windowName);
    if (!guard.IsMainProcess()) return 1;
    bool quit = false;
    // What the handler returns travels back as the result of the sender's
    // SendMessageToMainProcess.
    guard.MessageHandler = [&quit](const UnicodeString& text) {
        if (text == u"quit") quit = true;
        return quit ? 99 : text.Length();
    };
    guard.CreateMessageWindow();
    if (!BTL_MessageReceiverDLG) return 2;
    char c = 'r';
    // The byte goes out only once the mutex is held and the window exists, so a parent that has
    // read it can count on both.
    if (write(ready[1], &c, 1) != 1) return 3;
    // The deadline ends the child with code 4 if no "quit" comes, as when the parent's test failed
    // early.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!quit && std::chrono::steady_clock::now() < end) {
        // Without serve the window exists but its messages stay undispatched, so a sender finds it
        // and then gets no answer.
        if (serve) Application->ProcessMessages();
        usleep(2000);
    }
    delete BTL_MessageReceiverDLG;
    return quit ? 0 : 4;
}

// Both names must be made before this call, so that parent and child use the same ones. The child
// leaves through _exit and so never runs the rest of the test program.
pid_t StartMainProcess(const UnicodeString& mutexName, const UnicodeString& windowName, int ready[2],
                       bool serve = true) {
    pid_t pid = fork();
    if (pid == 0) _exit(RunMainProcess(mutexName, windowName, ready, serve));
    return pid;
}

void WaitReady(int ready[2]) {
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
}

// Takes the place of a receiver window: it notes the size of the block and answers 7 to whatever
// arrives, so a result of 0 shows that nothing was delivered.
class CopyDataProbe : public TForm {
public:
    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_COPYDATA) bytes = reinterpret_cast<COPYDATASTRUCT*>(m.LParam)->cbData;
        m.Result = 7;
    }
    DWORD bytes = 0;
};

}  // namespace

TEST(StartOnce, CommandSwitchesAreWholeWordsOutsideParentheses) {
    const struct {
        const char* text;
        int code;
        bool containsOne;
    } cases[] = {
        {"app.exe -1", 1, true},
        {"app.exe (-1) file.txt", 0, false},
        {"app.exe -IsReady -Initialize", 2, false},
        {"app.exe -1 -Initialize", 2, true},
        {"app.exe -10", 0, false},
        {"app.exe -IsReady", 3, false},
        {"app.exe", 0, false},
        {"app.exe ((-1) x) -IsReady", 3, false},
    };
    // Code 2 wins over 1 and 3 wherever its switch stands in the text. Both string types must give
    // the same code.
    for (const auto& c : cases) {
        EXPECT_EQ(BTL::GetStartOnceCommand(AnsiString(c.text)), c.code) << c.text;
        EXPECT_EQ(BTL::GetStartOnceCommand(UnicodeString(AnsiString(c.text))), c.code) << c.text;
        EXPECT_EQ(BTL::ContainsStartOnceCommand(AnsiString(c.text)), c.containsOne) << c.text;
    }
}

TEST(StartOnce, ALaterStartHandsItsTextToTheMainProcess) {
    UnicodeString mutex = Unique("StartOnce mutex"), window = Unique("StartOnce window");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t main = StartMainProcess(mutex, window, ready);
    WaitReady(ready);

    // Created only after the ready byte; earlier, this guard could have taken the mutex itself.
    BTL::CStartOnce later(mutex, window);
    EXPECT_FALSE(later.IsMainProcess());
    EXPECT_TRUE(later.ExistsMainProcess());
    later.CreateMessageWindow();
    EXPECT_EQ(BTL_MessageReceiverDLG, nullptr) << "only the main process opens the receiver";
    // The handler answers with the length: "open " has 5 characters and "C:\a.zrq" has 8, together
    // 13.
    EXPECT_EQ(later.SendMessageToMainProcess(UnicodeString(u"open C:\\a.zrq")), 13);
    EXPECT_EQ(later.SendMessageToMainProcess(AnsiString("-IsReady")), 8);
    EXPECT_EQ(later.SendMessageToMainProcess(UnicodeString()), 0);
    EXPECT_EQ(later.SendMessageToMainProcess(UnicodeString(u"quit")), 99);
    // Waiting for the child comes first, because the next check needs its mutex to be gone.
    EXPECT_EQ(ExitCode(main), 0);
    EXPECT_FALSE(later.ExistsMainProcess()) << "the mutex went with its process";
    close(ready[0]);
    close(ready[1]);
}

TEST(StartOnce, AFirstProcessThatDiedLeavesNothingBehind) {
    UnicodeString mutex = Unique("StartOnce mutex"), window = Unique("StartOnce window");
    pid_t dead = fork();
    if (dead == 0) {
        BTL::CStartOnce guard(mutex, window);
        guard.CreateMessageWindow();
        // _exit runs no destructors, so the guard gets no chance to release anything itself. Code
        // 0 confirms that the child really was the main process.
        _exit(guard.IsMainProcess() ? 0 : 1);  // dies holding both
    }
    ASSERT_EQ(ExitCode(dead), 0);

    BTL::CStartOnce probe(mutex, window);
    EXPECT_TRUE(probe.IsMainProcess()) << "the dead process's mutex is taken over";
    // A second guard in the same process is refused too: the mutex counts guards, not processes.
    BTL::CStartOnce second(mutex, window);
    EXPECT_FALSE(second.IsMainProcess());
    auto start = std::chrono::steady_clock::now();
    // The mutex is held but probe never opened a window, so there is no one to ask and the answer
    // is 0.
    EXPECT_EQ(second.SendMessageToMainProcess(UnicodeString(u"-IsReady")), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "the probe never waits";
    // An ordinary text may wait for the window to appear, unlike "-IsReady"; the limit is set here
    // to bound that wait.
    second.mWaitForWindow = 1000;
    EXPECT_EQ(second.SendMessageToMainProcess(UnicodeString(u"file.txt")), 0);
}

TEST(StartOnce, AMainProcessThatNeverAnswersFailsTheSend) {
    UnicodeString mutex = Unique("StartOnce mutex"), window = Unique("StartOnce window");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t main = StartMainProcess(mutex, window, ready, false);
    WaitReady(ready);
    // The timeout outlives this test, so it is set to 30000 again below for the tests that follow.
    windowmessages::SetAnswerTimeout(300);
    BTL::CStartOnce later(mutex, window);
    // Cleared so that ERROR_TIMEOUT can only come from this send. The result 0 alone would not
    // tell a timeout from an empty answer.
    SetLastError(0);
    EXPECT_EQ(later.SendMessageToMainProcess(UnicodeString(u"hello")), 0);
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    windowmessages::SetAnswerTimeout(30000);
    // This child never handles a "quit", so it is killed, and reaped before the checks that its
    // mutex and window are gone.
    kill(main, SIGKILL);
    waitpid(main, nullptr, 0);
    EXPECT_FALSE(later.ExistsMainProcess());
    EXPECT_EQ(FindWindowW(nullptr, window.c_str()), nullptr);
    close(ready[0]);
    close(ready[1]);
}

// Another user made, with umask 0, the namespace lock and the guard's mutex where they once lay in
// the shared-memory folder, and went: the program still starts as the main process.
TEST(StartOnce, WhatAnotherUserLeftInTheSharedMemoryFolderDoesNotStopTheMainProcess) {
    UnicodeString name = Unique("StartOnce left");
    // Built from the id of the user running the test, before the switch to the other user: for id
    // 1000 the lock is "/zenta-1000-objects.lock".
    const std::string flat = "/zenta-" + std::to_string(geteuid()) + "-";
    const std::string left[] = {flat + "objects.lock", flat + win::named::ObjectName("mutex", name.c_str())};
    // Leftovers of an earlier run would make the O_EXCL creation below fail.
    for (const std::string& object : left) shm_unlink(object.c_str());
    ASSERT_EQ(testing_support::AsOtherUser([&] {
                  umask(0);
                  for (const std::string& object : left) {
                      int fd = shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
                      if (fd < 0) return 1;
                      close(fd);
                  }
                  return 0;
              }),
              0);
    {
        // The inner scope releases both guards before the objects are removed.
        BTL::CStartOnce first(name);
        EXPECT_TRUE(first.IsMainProcess());
        BTL::CStartOnce second(name);
        EXPECT_FALSE(second.IsMainProcess());
        EXPECT_TRUE(second.ExistsMainProcess());
    }
    for (const std::string& object : left) shm_unlink(object.c_str());
}

TEST(StartOnce, OnlyASecondProcessIsToldThatTheProgramRuns) {
    // The message text compared below comes from this language file, so it must be loaded first.
    ZRQ_IDS::Startup(UnicodeString(u"Z:") + UnicodeString((std::string(ZENTA_SOURCE_DIR) + "/data/ids/IDS_en.ini").c_str()));
    testing_support::RecorderScope scope;
    UnicodeString name = Unique("StartOnce single");
    BTL::CStartOnce first(name);
    BTL::CStartOnce second(name);
    EXPECT_FALSE(first.ShowMessageIfNotSingular());
    EXPECT_TRUE(scope.rec->boxes.empty());
    EXPECT_TRUE(second.ShowMessageIfNotSingular());
    ASSERT_EQ(scope.rec->boxes.size(), 1u);
    EXPECT_EQ(scope.rec->boxes[0].text, u"The program is already running.");
    // The mask keeps only the icon bits of the message box flags; 0x10 is the error icon.
    EXPECT_EQ(scope.rec->boxes[0].flags & 0xF0u, 0x10u);
    ZRQ_IDS::Shutdown();
}

TEST(StartOnce, TheTransferBlockCarriesTheTextWithItsZero) {
    CopyDataProbe probe;
    EXPECT_EQ(BTL::CStartOnce::SendMessageTo(&probe, u"abc"), 7);
    // Three characters and the zero make 4 units of 2 bytes, hence 8.
    EXPECT_EQ(probe.bytes, 8u);
    // An empty text and a null window both give 0 and not the probe's 7, so nothing was sent.
    EXPECT_EQ(BTL::CStartOnce::SendMessageTo(&probe, u""), 0);
    EXPECT_EQ(BTL::CStartOnce::SendMessageTo(nullptr, u"abc"), 0);
}

TEST(MessageReceiver, TextsEndAtTheirZeroOrTheByteCountAndGoToTheHandler) {
    TBTL_MessageReceiverDLG receiver;
    std::u16string got = u"unset";
    char16_t unterminated[] = {u'a', u'b', u'c', u'd'};
    // The size is in bytes: 4 bytes cover two of the four characters, so the text must end at "ab"
    // although no zero follows.
    COPYDATASTRUCT block{0, 4, unterminated};
    EXPECT_EQ(SendMessageW(&receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&block)), 0) << "no handler";
    receiver.MessageHandler = [&](const UnicodeString& text) {
        got = text.c_str();
        return 5;
    };
    EXPECT_EQ(SendMessageW(&receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&block)), 5);
    EXPECT_EQ(got, u"ab");
    char16_t empty[] = {u'\0'};
    // Two bytes hold just the zero. The handler is still called, since got changes from "ab" to
    // empty.
    COPYDATASTRUCT none{0, 2, empty};
    SendMessageW(&receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&none));
    EXPECT_EQ(got, u"");
}
