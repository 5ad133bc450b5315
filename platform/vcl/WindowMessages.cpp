#include "platform/vcl/WindowMessages.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Handles.h"
#include "platform/win/Kernel32.h"

namespace {

constexpr uint32_t kMagic = 0x3144435A;  // "ZCD1"
std::atomic<int> gAnswerTimeout{30000};

// Requests: magic, data number, byte count, then the bytes. Answer: the 64-bit result.
struct Header {
    uint32_t magic;
    uint32_t count;
    uint64_t data;
};

std::string Folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && *runtime ? runtime : "/tmp";
    std::string folder = base + "/zenta-" + std::to_string(geteuid()) + "-windows";
    mkdir(folder.c_str(), 0700);
    return folder;
}

// A caption maps to a socket by its hash: any caption fits the socket name's length.
std::string SocketPath(const UnicodeString& caption) {
    uint64_t h = 1469598103934665603ull;
    for (char16_t c : std::u16string(caption.c_str())) {
        h = (h ^ static_cast<uint64_t>(c & 0xFF)) * 1099511628211ull;
        h = (h ^ static_cast<uint64_t>(c >> 8)) * 1099511628211ull;
    }
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx.sock", static_cast<unsigned long long>(h));
    return Folder() + name;
}

bool Address(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int Connect(const std::string& path) {
    sockaddr_un addr;
    if (!Address(path, addr)) return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        int error = errno;
        close(fd);
        // Nobody listens: the window's process is gone and left its name behind.
        if (error == ECONNREFUSED) unlink(path.c_str());
        return -1;
    }
    return fd;
}

// Reads or writes all bytes before the deadline.
bool Transfer(int fd, void* buffer, size_t size, bool reading, std::chrono::steady_clock::time_point deadline) {
    char* p = static_cast<char*>(buffer);
    while (size > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd pfd{fd, static_cast<short>(reading ? POLLIN : POLLOUT), 0};
        int ready = poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        ssize_t n = reading ? recv(fd, p, size, 0) : send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

auto Deadline(int ms) { return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms); }

class RemoteWindow : public win::HandleObject {
public:
    explicit RemoteWindow(std::string path) : path(std::move(path)) {}
    std::string path;
};

struct Published {
    int fd;
    std::string path;
    UnicodeString caption;
};

std::map<TControl*, Published>& Windows() {
    static std::map<TControl*, Published> windows;
    return windows;
}

void Serve(TControl* window, int connection) {
    auto deadline = Deadline(5000);
    Header header{};
    if (!Transfer(connection, &header, sizeof header, true, deadline) || header.magic != kMagic ||
        header.count > windowmessages::kMaxCopyData)
        return;
    std::vector<char> bytes(header.count);
    if (header.count && !Transfer(connection, bytes.data(), header.count, true, deadline)) return;
    COPYDATASTRUCT block{static_cast<uintptr_t>(header.data), header.count, bytes.empty() ? nullptr : bytes.data()};
    TMessage message;
    message.Msg = WM_COPYDATA;
    message.LParam = reinterpret_cast<LPARAM>(&block);
    window->Dispatch(message);
    int64_t result = message.Result;
    Transfer(connection, &result, sizeof result, false, Deadline(5000));
}

LRESULT SendRemote(const RemoteWindow& remote, const COPYDATASTRUCT& block) {
    int fd = Connect(remote.path);
    if (fd < 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto deadline = Deadline(gAnswerTimeout.load());
    Header header{kMagic, block.cbData, static_cast<uint64_t>(block.dwData)};
    int64_t result = 0;
    bool ok = Transfer(fd, &header, sizeof header, false, deadline) &&
              (block.cbData == 0 || Transfer(fd, block.lpData, block.cbData, false, deadline)) &&
              Transfer(fd, &result, sizeof result, true, deadline);
    close(fd);
    if (!ok) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    return static_cast<LRESULT>(result);
}

}  // namespace

namespace windowmessages {

bool Publish(TControl* window, const UnicodeString& caption) {
    Withdraw(window);
    std::string path = SocketPath(caption);
    if (int live = Connect(path); live >= 0) {
        close(live);
        return false;  // another process answers under this caption
    }
    unlink(path.c_str());  // left by a process that died
    sockaddr_un addr;
    if (!Address(path, addr)) return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return false;
    }
    Windows()[window] = {fd, path, caption};
    return true;
}

void Withdraw(TControl* window) {
    auto it = Windows().find(window);
    if (it == Windows().end()) return;
    close(it->second.fd);
    unlink(it->second.path.c_str());
    Windows().erase(it);
}

void ServePending() {
    std::vector<std::pair<TControl*, int>> listening;
    for (const auto& [window, p] : Windows()) listening.emplace_back(window, p.fd);
    for (auto [window, fd] : listening) {
        for (;;) {
            int connection = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) break;
            Serve(window, connection);
            close(connection);
            if (!Windows().count(window)) break;  // the handler closed its own window
        }
    }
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
    std::string path = SocketPath(wanted);
    int fd = Connect(path);
    if (fd < 0) return nullptr;
    close(fd);
    // One handle per remote window, as the window system gives one handle per window.
    static std::map<std::string, HWND> remotes;
    HWND& handle = remotes[path];
    if (!handle) handle = win::AddHandle(std::make_unique<RemoteWindow>(path));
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
