// Copy-data messages between processes under a neighbour and with senders that misbehave: a
// socket folder another user made first or swapped after its check, idle and slow connections,
// senders that gave up, messages in pieces and crafted headers, a folder of a long path. Each
// test has a shared temporary folder of its own (TMPDIR).
#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/CopyDataRequest.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WindowMessages.h"
#include "platform/win/Kernel32.h"
#include "support/ForkedChild.h"
#include "support/OtherUser.h"
#include "support/SquattedFolder.h"
#include "support/TempFolder.h"

using testing_support::ForkedChild;
using windowmessages::CopyDataHeader;
using Clock = std::chrono::steady_clock;

namespace {

// A published window that answers each message with its byte count and keeps what it got.
class Receiver : public TForm {
public:
    void Dispatch(TMessage& m) override {
        if (m.Msg != WM_COPYDATA) return TForm::Dispatch(m);
        const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(m.LParam);
        texts.emplace_back(static_cast<const char*>(block->lpData), block->cbData);
        m.Result = static_cast<LRESULT>(block->cbData);
    }
    std::vector<std::string> texts;
};

std::u16string Caption(const char* stem) {
    static int counter = 0;
    std::string s = std::string("zenta test ") + stem + " " + std::to_string(getpid()) + "." + std::to_string(++counter);
    return std::u16string(s.begin(), s.end());
}

// What a process of the user sends: the window found by caption, the text as its block.
LRESULT Send(const std::u16string& caption, const std::string& text) {
    HWND window = FindWindowW(nullptr, caption.c_str());
    if (!window) return -1;
    COPYDATASTRUCT block{1, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
    return SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&block));
}

int Connect(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string Header(uint32_t magic, uint32_t count) {
    CopyDataHeader h{magic, count, 7};
    return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

bool WriteAll(int fd, const std::string& bytes) {
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Whether the peer ended the connection (read gives its end) within the time.
bool Ended(int fd, int ms) {
    pollfd pfd{fd, POLLIN, 0};
    char c;
    return poll(&pfd, 1, ms) == 1 && recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

class WindowMessages : public ::testing::Test {
protected:
    void SetUp() override {
        // A shared temporary folder like /tmp: everybody may write, nobody removes another's.
        ASSERT_EQ(chmod(temp_.path().c_str(), 01777), 0);
        Keep("TMPDIR", oldTemp_);
        Keep("XDG_RUNTIME_DIR", oldRuntime_);
        setenv("TMPDIR", temp_.path().c_str(), 1);
        unsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override {
        Restore("TMPDIR", oldTemp_);
        Restore("XDG_RUNTIME_DIR", oldRuntime_);
    }

    std::string Folder() const { return temp_.path() + "/zenta-" + std::to_string(geteuid()) + "-windows"; }

    // The socket of the only window published in the folder.
    std::string PublishedSocket() const {
        std::string found;
        if (DIR* d = opendir(Folder().c_str())) {
            while (dirent* e = readdir(d))
                if (std::strstr(e->d_name, ".sock")) found = Folder() + "/" + e->d_name;
            closedir(d);
        }
        EXPECT_FALSE(found.empty());
        return found;
    }
    // The socket a caption is published on.
    std::string SocketOf(TControl* window, const std::u16string& caption) {
        EXPECT_TRUE(windowmessages::Publish(window, caption.c_str()));
        return PublishedSocket();
    }

    // Serves the published windows until `done` holds or the time is up; answers the longest
    // that one pass took.
    static Clock::duration ServeUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        Clock::duration longest{};
        auto end = Clock::now() + limit;
        while (!done() && Clock::now() < end) {
            auto start = Clock::now();
            windowmessages::ServePending();
            longest = std::max(longest, Clock::now() - start);
            usleep(1000);
        }
        return longest;
    }

    testing_support::TempFolder temp_;

private:
    static void Keep(const char* name, std::string& into) {
        const char* v = std::getenv(name);
        into = v ? std::string(1, '=') + v : std::string();
    }
    static void Restore(const char* name, const std::string& kept) {
        if (kept.empty()) {
            unsetenv(name);
        } else {
            setenv(name, kept.c_str() + 1, 1);
        }
    }
    std::string oldTemp_, oldRuntime_;
};

}  // namespace

TEST_F(WindowMessages, AFolderThatIsNotTheUsersOwnIsRefusedAndNothingGoesThroughIt) {
    using Made = testing_support::Squat;
    std::u16string caption = Caption("secret-cmd");
    Receiver window;
    std::string socketName = SocketOf(&window, caption);
    socketName = socketName.substr(socketName.rfind('/'));
    windowmessages::Withdraw(&window);
    std::string own = temp_ / "own";  // a folder of this user's that the neighbour cannot enter
    ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
    const std::string folder = Folder();

    for (const auto& c : testing_support::kSquattedFolders) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(rmdir(folder.c_str()), 0);
        // The neighbour waits on the socket a window of this caption would have, to be sent to.
        ForkedChild neighbour([&](ForkedChild& self) {
            std::string theirs = temp_ / "theirs";
            if (int failed = testing_support::SquatFolder(c.made, folder, theirs, own)) return failed;
            int listener = -1;
            if (c.made == Made::ByNeighbour || c.made == Made::NeighboursLinkToItsFolder) {
                sockaddr_un addr{};
                addr.sun_family = AF_UNIX;
                std::strncpy(addr.sun_path, (folder + socketName).c_str(), sizeof addr.sun_path - 1);
                listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 8) != 0)
                    return 15;
            }
            self.Signal();
            self.Await();
            // Nothing may have reached the neighbour's socket.
            if (listener >= 0 && accept(listener, nullptr, nullptr) >= 0) return 16;
            unlink((folder + socketName).c_str());
            unlink(folder.c_str());
            rmdir(folder.c_str());
            rmdir(theirs.c_str());
            return 0;
        });
        ASSERT_TRUE(neighbour.Await()) << "the neighbour could not set up: " << neighbour.Wait();

        testing::internal::CaptureStderr();
        SetLastError(0);
        EXPECT_FALSE(windowmessages::Publish(&window, caption.c_str()));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        SetLastError(0);
        EXPECT_EQ(FindWindowW(nullptr, caption.c_str()), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find(folder), std::string::npos) << told;
        EXPECT_NE(told.find(c.told), std::string::npos) << told;

        neighbour.Signal();
        EXPECT_EQ(neighbour.Wait(), 0) << "the neighbour received a message";
        if (c.made == Made::OwnOpenToOthers) rmdir(folder.c_str());
        if (c.made == Made::File) unlink(folder.c_str());
        // The user's own folder serves again.
        EXPECT_TRUE(windowmessages::Publish(&window, caption.c_str()));
        windowmessages::Withdraw(&window);
    }
    rmdir(own.c_str());
}

TEST_F(WindowMessages, IdleAndSlowSendersNeverStallTheReceiver) {
    std::u16string caption = Caption("stalled");
    Receiver window;
    std::string path = SocketOf(&window, caption);
    // Eight connections that send nothing, and one that sends a header and 2 of its 10 bytes.
    std::vector<int> stalled;
    for (int i = 0; i < 8; ++i) stalled.push_back(Connect(path));
    int slow = Connect(path);
    ASSERT_TRUE(WriteAll(slow, Header(CopyDataHeader::kMagic, 10) + "ab"));
    stalled.push_back(slow);
    for (int fd : stalled) ASSERT_GE(fd, 0);

    int sender = Connect(path);
    ASSERT_TRUE(WriteAll(sender, Header(CopyDataHeader::kMagic, 5) + "hello"));
    auto start = Clock::now();
    Clock::duration longest = ServeUntil([&] { return !window.texts.empty(); }, std::chrono::seconds(10));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << "the message waited for the idle senders";
    EXPECT_LT(longest, std::chrono::milliseconds(500)) << "one pass of the message loop waited for a sender";
    EXPECT_EQ(window.texts, std::vector<std::string>{"hello"});
    char answer[9] = {};
    EXPECT_EQ(recv(sender, answer, sizeof answer, MSG_WAITALL), 9);
    EXPECT_EQ(answer[0], 'T');
    close(sender);

    // The idle and the slow ones are dropped after a while, unrun.
    ServeUntil([] { return false; }, std::chrono::milliseconds(2500));
    for (int fd : stalled) {
        EXPECT_TRUE(Ended(fd, 0)) << "a connection that brought no whole message was kept";
        close(fd);
    }
    EXPECT_EQ(window.texts.size(), 1u);
    windowmessages::Withdraw(&window);
}

TEST_F(WindowMessages, AMessageRunsOnceAndNeverAfterItsSenderWasToldItFailed) {
    std::u16string caption = Caption("gave up");
    // The receiver is another process: first busy (serving nothing), then serving.
    ForkedChild receiver([&](ForkedChild& self) {
        Receiver window;
        if (!windowmessages::Publish(&window, caption.c_str())) return 10;
        self.Signal();
        self.Await();
        ServeUntil([] { return false; }, std::chrono::milliseconds(300));
        if (!window.texts.empty()) return 20;  // run after its sender had been told it failed
        self.Signal();
        ServeUntil([&] { return !window.texts.empty(); }, std::chrono::seconds(10));
        ServeUntil([] { return false; }, std::chrono::milliseconds(100));
        return window.texts == std::vector<std::string>{"open file"} ? 0 : 30 + static_cast<int>(window.texts.size());
    });
    ASSERT_TRUE(receiver.Await());
    windowmessages::SetAnswerTimeout(200);
    SetLastError(0);
    EXPECT_EQ(Send(caption, "open file"), 0);
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    windowmessages::SetAnswerTimeout(30000);
    // A crafted sender that leaves as soon as its whole message is written.
    int leaver = Connect(PublishedSocket());
    ASSERT_TRUE(WriteAll(leaver, Header(CopyDataHeader::kMagic, 4) + "left"));
    close(leaver);

    receiver.Signal();
    ASSERT_TRUE(receiver.Await()) << "a message ran after its sender had gone: " << receiver.Wait();
    EXPECT_EQ(Send(caption, "open file"), 9);
    EXPECT_EQ(receiver.Wait(), 0) << "the retry did not run exactly once";
}

TEST_F(WindowMessages, AMessageIsTakenWholeFromItsPiecesAndAMalformedOneIsDropped) {
    std::u16string caption = Caption("pieces");
    Receiver window;
    std::string path = SocketOf(&window, caption);
    const std::string body = "from a slow hand";
    const std::string whole = Header(CopyDataHeader::kMagic, static_cast<uint32_t>(body.size())) + body;

    // Byte by byte, with the message loop running between the pieces.
    int fd = Connect(path);
    for (char c : whole) {
        ASSERT_TRUE(WriteAll(fd, std::string(1, c)));
        windowmessages::ServePending();
    }
    char taken = 0;
    int64_t result = 0;
    ASSERT_EQ(recv(fd, &taken, 1, MSG_WAITALL), 1);
    EXPECT_EQ(taken, 'T');
    ASSERT_EQ(recv(fd, &result, sizeof result, MSG_WAITALL), static_cast<ssize_t>(sizeof result));
    EXPECT_EQ(result, static_cast<int64_t>(body.size()));
    close(fd);
    EXPECT_EQ(window.texts, std::vector<std::string>{body});

    const struct {
        const char* what;
        std::string bytes;
    } malformed[] = {
        {"another magic", Header(0x12345678, 4) + "abcd"},
        {"more bytes than a block may carry", Header(CopyDataHeader::kMagic, windowmessages::kMaxCopyData + 1)},
        {"fewer bytes than the header says, then the end", Header(CopyDataHeader::kMagic, 8) + "abc"},
        {"half a header, then the end", Header(CopyDataHeader::kMagic, 0).substr(0, 7)},
    };
    for (const auto& m : malformed) {
        SCOPED_TRACE(m.what);
        int c = Connect(path);
        ASSERT_TRUE(WriteAll(c, m.bytes));
        shutdown(c, SHUT_WR);
        ServeUntil([&] { return Ended(c, 0); }, std::chrono::seconds(1));
        EXPECT_TRUE(Ended(c, 0)) << "the connection was kept";
        close(c);
    }
    EXPECT_EQ(window.texts.size(), 1u) << "a malformed message ran";
    windowmessages::Withdraw(&window);
}

namespace {

// Whether the process sleeps now (a wait between two tries of a call).
bool Sleeping(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    in >> number;
#ifdef SYS_nanosleep
    if (number == SYS_nanosleep) return true;
#endif
    return number == SYS_clock_nanosleep;
}

}  // namespace

TEST_F(WindowMessages, AFolderSwappedAfterItsCheckNeverReceivesTheMessage) {
    if (!testing_support::OtherUser::Possible()) GTEST_SKIP() << "needs root to become another user";
    // A temporary folder that everybody may write, without the sticky bit: another user may rename
    // what stands in it.
    ASSERT_EQ(chmod(temp_.path().c_str(), 0777), 0);
    std::u16string caption = Caption("second start");
    // A second start that sends its command line; made before the window, so that it is not a copy
    // of this process with the window in it.
    ForkedChild sender([&](ForkedChild& self) {
        windowmessages::SetAnswerTimeout(10000);
        return self.Await() && Send(caption, "secret") == 6 ? 0 : 1;
    });
    Receiver window;
    const std::string path = SocketOf(&window, caption);
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::string folder = Folder();
    // The receiver is busy: its queue is full, so a sender goes on trying to connect.
    std::vector<int> queued;
    for (bool full = false; !full && queued.size() < 256;) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        full = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0;
        ASSERT_TRUE(!full || errno == EAGAIN) << std::strerror(errno);
        if (full) {
            close(fd);
        } else {
            queued.push_back(fd);
        }
    }
    sender.Signal();
    // Once the sender waits between its tries, past its look at the folder, the neighbour puts a
    // folder of its own in the folder's place, with a socket of the window's name.
    for (int i = 0; i < 10000 && !Sleeping(sender.Pid()); ++i) usleep(1000);
    ASSERT_TRUE(Sleeping(sender.Pid())) << "the sender never waited for the full queue";
    ForkedChild neighbour([&](ForkedChild& self) {
        if (!testing_support::BecomeNobody()) return 10;
        umask(0);
        if (rename(folder.c_str(), (temp_ / "moved").c_str()) != 0 || mkdir(folder.c_str(), 0777) != 0) return 11;
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 8) != 0) return 12;
        self.Signal();
        self.Await();
        int got = accept(listener, nullptr, nullptr);
        unlink(path.c_str());
        rmdir(folder.c_str());
        return got >= 0 ? 16 : 0;
    });
    ASSERT_TRUE(neighbour.Await()) << "the neighbour could not swap the folder: " << neighbour.Wait();

    // The receiver gets to its queue: the message arrives where the sender looked.
    for (int fd : queued) close(fd);
    ServeUntil([&] { return !window.texts.empty(); }, std::chrono::seconds(15));
    EXPECT_EQ(window.texts, std::vector<std::string>{"secret"});
    EXPECT_EQ(sender.Wait(), 0) << "the send failed";
    neighbour.Signal();
    EXPECT_EQ(neighbour.Wait(), 0) << "the neighbour received the message";
    windowmessages::Withdraw(&window);
}

TEST_F(WindowMessages, AWindowIsPublishedAndReachedWhateverTheLengthOfItsFoldersPath) {
    // Far longer than a socket's address may be.
    std::string deep = temp_.path();
    while (deep.size() < 2 * sizeof(sockaddr_un::sun_path)) {
        deep += "/a-folder-with-a-rather-long-name";
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    setenv("TMPDIR", deep.c_str(), 1);
    std::u16string caption = Caption("deep");
    ForkedChild sender([&](ForkedChild& self) { return self.Await() && Send(caption, "from afar") == 9 ? 0 : 1; });
    Receiver window;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(windowmessages::Publish(&window, caption.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    sender.Signal();
    ServeUntil([&] { return !window.texts.empty(); }, std::chrono::seconds(10));
    EXPECT_EQ(window.texts, std::vector<std::string>{"from afar"});
    EXPECT_EQ(sender.Wait(), 0);
    windowmessages::Withdraw(&window);
}
