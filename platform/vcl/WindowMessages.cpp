#include "platform/vcl/WindowMessages.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/CopyDataRequest.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Handles.h"
#include "platform/win/Kernel32.h"
#include "platform/win/PrivateObjects.h"

namespace {

using Clock = std::chrono::steady_clock;
using windowmessages::CopyDataHeader;
using windowmessages::CopyDataRequest;

std::atomic<int> gAnswerTimeout{30000};
// How long a connection may take to bring its whole message to the receiver.
constexpr int kConnectionDeadline = 2000;
// Connections a window reads at the same time; more wait in the socket's queue.
constexpr size_t kMaxConnections = 64;
// The receiver's mark that it runs the message: from then on the sender waits for its answer.
constexpr char kTaken = 'T';

Clock::time_point Deadline(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }
constexpr Clock::time_point kNoDeadline = Clock::time_point::max();

// A socket, or the descriptor of a folder, closed with its owner.
class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Socket& operator=(Socket&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd_ >= 0) close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// A fault told on standard error once, not at every look for a window, until it is gone again
// (Tell with an empty fault).
void Tell(const std::string& about, const std::string& fault) {
    static std::map<std::string, std::string> told;
    if (fault.empty()) {
        told.erase(about);
    } else if (auto& last = told[about]; last != fault) {
        last = fault;
        std::fprintf(stderr, "window messages: %s\n", fault.c_str());
    }
}

// The folder, open, when what stands there is this user's own; else none (with
// ERROR_ACCESS_DENIED). Sockets are made and reached only through the descriptor: once checked,
// the folder cannot be swapped for another's by a rename in its parent.
Socket OwnFolder(const std::string& folder) {
    std::string why;
    Socket fd(win::owned::OpenPrivateFolderAt(AT_FDCWD, folder, why));
    if (fd.fd() >= 0) {
        Tell(folder, {});
        return fd;
    }
    Tell(folder, "the folder " + folder + " " + why +
                     "; it is not this user's own, so no window is published, found or sent a message through it");
    SetLastError(ERROR_ACCESS_DENIED);
    return fd;
}

// The folder of this user's window sockets: in the session's runtime folder, else by the user's id
// in the shared temporary folder, where another user may have made it first.
std::string FolderPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* temp = std::getenv("TMPDIR");
    std::string base = runtime && *runtime ? runtime : temp && *temp ? temp : "/tmp";
    return base + "/zenta-" + std::to_string(geteuid()) + "-windows";
}

// A caption maps to a socket by its hash: any caption fits the socket name's length.
std::string SocketName(const UnicodeString& caption) {
    uint64_t h = 1469598103934665603ull;
    for (char16_t c : std::u16string(caption.c_str())) {
        h = (h ^ static_cast<uint64_t>(c & 0xFF)) * 1099511628211ull;
        h = (h ^ static_cast<uint64_t>(c >> 8)) * 1099511628211ull;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.sock", static_cast<unsigned long long>(h));
    return name;
}

// The socket's address through the folder's descriptor: short whatever the folder's path, and in
// the folder that was checked.
sockaddr_un Address(const Socket& folder, const std::string& name) {
    sockaddr_un addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "/proc/self/fd/%d/%s", folder.fd(), name.c_str());
    return addr;
}

// A connection to the window's socket; none when nobody listens there (a name left by a process
// that died is removed). A listener whose queue is full is tried again until the deadline; when it
// stays full, errno is EAGAIN.
Socket Connect(const Socket& folder, const std::string& name, Clock::time_point deadline) {
    sockaddr_un addr = Address(folder, name);
    for (;;) {
        Socket s(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (s.fd() < 0) return s;
        if (connect(s.fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return s;
        int error = errno;
        if (error == EAGAIN && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if (error == ECONNREFUSED) unlinkat(folder.fd(), name.c_str(), 0);
        errno = error;
        return Socket();
    }
}

// Whether a process answers on the window's socket (one whose queue is full answers, later).
bool Alive(const Socket& folder, const std::string& name) {
    Socket s = Connect(folder, name, Clock::now());
    return s.fd() >= 0 || errno == EAGAIN;
}

// Reads or writes all bytes before the deadline.
bool Transfer(int fd, void* buffer, size_t size, bool reading, Clock::time_point deadline) {
    char* p = static_cast<char*>(buffer);
    while (size > 0) {
        int wait = -1;
        if (deadline != kNoDeadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            wait = static_cast<int>(std::min<long long>(left, INT_MAX));
        }
        pollfd pfd{fd, static_cast<short>(reading ? POLLIN : POLLOUT), 0};
        int ready = poll(&pfd, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        ssize_t n = reading ? recv(fd, p, size, MSG_DONTWAIT) : send(fd, p, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

class RemoteWindow : public win::HandleObject {
public:
    RemoteWindow(std::string folder, std::string name) : folder(std::move(folder)), name(std::move(name)) {}
    std::string folder;
    std::string name;
};

// A connection whose message is still arriving.
struct Connection {
    Socket socket;
    Clock::time_point deadline;
    CopyDataRequest request;
};

struct Published {
    Socket socket;
    Socket folder;
    std::string name;
    UnicodeString caption;
    std::vector<Connection> connections;
};

std::map<TControl*, Published>& Windows() {
    static std::map<TControl*, Published> windows;
    return windows;
}

// Reads what has arrived without waiting; false when the sender has gone or sent no message.
bool ReadArrived(Connection& c) {
    char buffer[16384];
    while (c.request.state() == CopyDataRequest::State::Incomplete) {
        ssize_t n = recv(c.socket.fd(), buffer, std::min(sizeof buffer, c.request.Wanted()), MSG_DONTWAIT);
        if (n > 0) {
            c.request.Take(buffer, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
    return c.request.state() == CopyDataRequest::State::Complete;
}

// Runs a whole message, but only while its sender still waits: the sender withdraws by shutting
// its side for reading, after which the mark cannot be sent, so a sender told that its send failed
// never has its message run afterwards.
void Run(TControl* window, Connection c) {
    if (send(c.socket.fd(), &kTaken, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) return;
    COPYDATASTRUCT block = c.request.Block();
    TMessage message;
    message.Msg = WM_COPYDATA;
    message.LParam = reinterpret_cast<LPARAM>(&block);
    window->Dispatch(message);
    int64_t result = message.Result;
    // The sender reads the answer as soon as it comes; its socket has room for these few bytes.
    send(c.socket.fd(), &result, sizeof result, MSG_NOSIGNAL | MSG_DONTWAIT);
}

void Serve(TControl* window) {
    auto found = Windows().find(window);
    if (found == Windows().end()) return;  // withdrawn by a handler that ran before
    Published& p = found->second;
    while (p.connections.size() < kMaxConnections) {
        int fd = accept4(p.socket.fd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) break;
        p.connections.push_back({Socket(fd), Deadline(kConnectionDeadline), {}});
    }
    // Whole messages leave the list before any runs: a handler that processes messages (a modal
    // form) serves the others meanwhile, and none of them twice.
    std::vector<Connection> whole;
    auto now = Clock::now();
    auto& list = p.connections;
    for (size_t i = 0; i < list.size();) {
        bool keep = ReadArrived(list[i]);
        if (list[i].request.state() == CopyDataRequest::State::Complete) {
            whole.push_back(std::move(list[i]));
        } else if (keep && now < list[i].deadline) {
            ++i;
            continue;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (Connection& c : whole) {
        if (!Windows().count(window)) break;  // the handler closed its own window: the rest are not run
        Run(window, std::move(c));
    }
}

LRESULT SendRemote(const RemoteWindow& remote, const COPYDATASTRUCT& block) {
    // The folder is looked at again: it was this user's own when the window was found.
    Socket folder = OwnFolder(remote.folder);
    if (folder.fd() < 0) return 0;
    auto deadline = Deadline(gAnswerTimeout.load());
    Socket s = Connect(folder, remote.name, deadline);
    if (s.fd() < 0) {
        SetLastError(errno == EAGAIN ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    CopyDataHeader header{CopyDataHeader::kMagic, block.cbData, static_cast<uint64_t>(block.dwData)};
    char taken = 0;
    bool sent = Transfer(s.fd(), &header, sizeof header, false, deadline) &&
                (block.cbData == 0 || Transfer(s.fd(), block.lpData, block.cbData, false, deadline));
    if (!(sent && Transfer(s.fd(), &taken, 1, true, deadline))) {
        // Withdraw the message: once this side is shut for reading the receiver cannot take it any
        // more; a mark that came just before counts.
        shutdown(s.fd(), SHUT_RD);
        if (recv(s.fd(), &taken, 1, MSG_DONTWAIT) != 1) taken = 0;
    }
    if (taken != kTaken) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    // Taken: the handler runs, and the answer is waited for as long as the receiver lives.
    int64_t result = 0;
    if (!Transfer(s.fd(), &result, sizeof result, true, kNoDeadline)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<LRESULT>(result);
}

}  // namespace

namespace windowmessages {

bool Publish(TControl* window, const UnicodeString& caption) {
    Withdraw(window);
    const std::string path = FolderPath();
    Socket folder = OwnFolder(path);
    if (folder.fd() < 0) return false;
    const std::string name = SocketName(caption);
    if (Alive(folder, name)) return false;  // another process answers under this caption
    unlinkat(folder.fd(), name.c_str(), 0);  // left by a process that died
    sockaddr_un addr = Address(folder, name);
    Socket s(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (s.fd() < 0 || bind(s.fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(s.fd(), 16) != 0) {
        // No other process could find the window, and nothing else would say why.
        Tell(path + "/" + name, "the window cannot be published as " + path + "/" + name + ": " + std::strerror(errno));
        return false;
    }
    Tell(path + "/" + name, {});
    Windows()[window] = {std::move(s), std::move(folder), name, caption, {}};
    return true;
}

void Withdraw(TControl* window) {
    auto it = Windows().find(window);
    if (it == Windows().end()) return;
    unlinkat(it->second.folder.fd(), it->second.name.c_str(), 0);
    Windows().erase(it);  // its waiting senders see the end of their connections
}

void ServePending() {
    std::vector<TControl*> windows;
    for (const auto& entry : Windows()) windows.push_back(entry.first);
    for (TControl* window : windows) Serve(window);
}

void SetAnswerTimeout(int milliseconds) { gAnswerTimeout = milliseconds; }

}  // namespace windowmessages

HWND FindWindowW(LPCWSTR, LPCWSTR caption) {
    if (!caption) return nullptr;
    UnicodeString wanted(caption);
    for (const auto& [window, p] : Windows())
        if (p.caption == wanted) return window;
    if (Screen)
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (Screen->Forms(i)->GetCaption() == wanted) return Screen->Forms(i);
    const std::string folderPath = FolderPath();
    Socket folder = OwnFolder(folderPath);
    const std::string name = SocketName(wanted);
    if (folder.fd() < 0 || !Alive(folder, name)) return nullptr;
    // One handle per remote window, as the window system gives one handle per window.
    static std::map<std::string, HWND> remotes;
    HWND& handle = remotes[folderPath + "/" + name];
    if (!handle) handle = win::AddHandle(std::make_unique<RemoteWindow>(folderPath, name));
    return handle;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) return 0;
    if (auto* remote = win::FindHandleAs<RemoteWindow>(window)) {
        if (message != WM_COPYDATA || !lParam) return 0;
        return SendRemote(*remote, *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    }
    TMessage m;
    m.Msg = message;
    m.WParam = wParam;
    m.LParam = lParam;
    static_cast<TControl*>(window)->Dispatch(m);
    return m.Result;
}
