// Any bytes as what a process sends to a published window: written on a real connection to the
// start-once guard's receiver window, in pieces with the message loop running between them, then
// the sender's end closed. The first byte chooses the size of the pieces; the rest is the stream.
// Nothing may crash, leak or hang, and the receiver must keep to the protocol: a whole request
// (header with the magic, a byte count of at most 1 MiB, then that many bytes) is taken once and
// answered with its text's length, anything else is dropped without its handler running.
#include <dirent.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "baselib/forms/U_BTL_MessageReceiverDLG.h"
#include "platform/vcl/CopyDataRequest.h"
#include "platform/vcl/WindowMessages.h"

namespace {

using windowmessages::CopyDataHeader;

// The receiver window of the whole run, in a socket folder of its own.
// The shared temporary folder of the run, made before the receiver publishes its first caption.
std::string TemporaryFolder() {
    std::string folder = "/tmp/zenta-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    setenv("TMPDIR", folder.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    return folder;
}

struct Window {
    std::string folder = TemporaryFolder();
    TBTL_MessageReceiverDLG receiver;
    std::string windows;
    std::string socket;
    int runs = 0;

    Window() {
        receiver.MessageHandler = [this](const UnicodeString& text) {
            ++runs;
            return text.Length();
        };
        receiver.SetCaption(u"fuzzed receiver");
        windows = folder + "/zenta-" + std::to_string(geteuid()) + "-windows";
        if (DIR* d = opendir(windows.c_str())) {
            while (dirent* e = readdir(d))
                if (std::strstr(e->d_name, ".sock")) socket = windows + "/" + e->d_name;
            closedir(d);
        }
        if (socket.empty()) std::abort();
    }
    ~Window() {
        windowmessages::Withdraw(&receiver);
        rmdir(windows.c_str());
        rmdir(folder.c_str());
    }
};

int Connect(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) std::abort();
    return fd;
}

// The length the receiver gives a text: UTF-16 units up to the first zero or the byte count.
int TextLength(const uint8_t* bytes, uint32_t count) {
    int length = 0;
    for (uint32_t i = 0; i + 1 < count; i += 2, ++length)
        if (bytes[i] == 0 && bytes[i + 1] == 0) break;
    return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static Window window;
    const size_t piece = 1 + data[0] % 64;
    const uint8_t* stream = data + 1;
    const size_t length = size - 1;

    const int runsBefore = window.runs;
    int fd = Connect(window.socket);
    for (size_t sent = 0; sent < length; sent += piece) {
        // The socket takes far more than the run's largest input before its reader must read; a
        // send fails only once the receiver has taken or dropped the request and closed.
        size_t n = std::min(piece, length - sent);
        if (send(fd, stream + sent, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) break;
        windowmessages::ServePending();
    }
    shutdown(fd, SHUT_WR);
    // A pass reads all that has arrived: the request is taken or dropped within a few.
    char answer[9] = {};
    size_t got = 0;
    for (int pass = 0; pass < 100 && got < sizeof answer; ++pass) {
        windowmessages::ServePending();
        ssize_t n = recv(fd, answer + got, sizeof answer - got, MSG_DONTWAIT);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            break;  // closed: with bytes it did not read, the receiver's close resets the connection
        } else {
            usleep(100);
        }
    }
    close(fd);

    CopyDataHeader header{};
    bool whole = false;
    if (length >= sizeof header) {
        std::memcpy(&header, stream, sizeof header);
        whole = header.magic == CopyDataHeader::kMagic && header.count <= windowmessages::kMaxCopyData &&
                header.count <= length - sizeof header;
    }
    if (!whole) {
        // Dropped: no mark, no answer, no run (nor one of an earlier input).
        if (got != 0 || window.runs != runsBefore) std::abort();
        return 0;
    }
    int64_t result = 0;
    std::memcpy(&result, answer + 1, sizeof result);
    if (got != sizeof answer || answer[0] != 'T' || window.runs != runsBefore + 1 ||
        result != TextLength(stream + sizeof header, header.count)) {
        std::fprintf(stderr, "whole request of %u bytes: %zu answer bytes, result %lld\n", header.count, got,
                     static_cast<long long>(result));
        std::abort();
    }
    return 0;
}
