// The host halves that carry results and transfers between the host and a module: the stream a
// module reads a transfer from, and the result, transfer and value containers.
#include "host/HostTransfers.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/HostFunctions.h"
#include "host/HostObjects.h"
#include "platform/vcl/Exceptions.h"

namespace host {
namespace {

struct Stream : HostObject {
    std::string bytes;
    // Read and SeekTo keep this between 0 and bytes.size(); the size itself is a valid position
    // and means the end.
    size_t pos = 0;
};

// Resolves the handle anew on each call and throws when it is unknown or belongs to another type,
// so callers can use the reference without a check.
Stream& StreamOf(intptr_t handle) {
    Stream* s = FindObjectAs<Stream>(static_cast<int>(handle));
    if (!s) throw Exception(u"the host has no stream of this handle");
    return *s;
}

// Fills in the class name and the module's proxy before AddObject takes ownership; the returned
// handle is what later calls use to find the object.
template <typename T>
int32_t NewLinkAs(void* proxy, const char* hostClass) {
    auto o = std::make_unique<T>();
    o->hostClass = hostClass;
    o->proxy = proxy;
    return AddObject(std::move(o));
}

int32_t TransferStreamNewLink(intptr_t, void* proxy) { return NewLinkAs<Stream>(proxy, "CStdTransferInStream"); }
int32_t ResultsNewLink(intptr_t, void* proxy) { return NewLinkAs<HostObject>(proxy, "CResults"); }
int32_t TransfersNewLink(intptr_t, void* proxy) { return NewLinkAs<HostObject>(proxy, "CTransfers"); }
int32_t ValuesNewLink(intptr_t, void* proxy) { return NewLinkAs<HostObject>(proxy, "CValues"); }
void DelLink(intptr_t handle) { RemoveObject(static_cast<int>(handle)); }

int32_t Read(intptr_t handle, char* into, int32_t count) {
    Stream& s = StreamOf(handle);
    if (count <= 0 || !into) return 0;
    // The inner min keeps the unsigned subtraction from wrapping. With 10 bytes, pos 7 and count
    // 5, 3 bytes remain, so n is 3 and pos becomes 10; the next read returns 0.
    const size_t n = std::min(static_cast<size_t>(count), s.bytes.size() - std::min(s.pos, s.bytes.size()));
    if (n) std::memcpy(into, s.bytes.data() + s.pos, n);
    s.pos += n;
    return static_cast<int32_t>(n);
}

// A position outside the stream is refused (-1) and leaves it where it was.
int32_t SeekTo(Stream& s, int64_t position) {
    // The end itself is accepted: with 10 bytes, position 10 is valid and 11 is refused.
    if (position < 0 || position > static_cast<int64_t>(s.bytes.size())) return -1;
    s.pos = static_cast<size_t>(position);
    return static_cast<int32_t>(position);
}
int32_t SeekOff(intptr_t handle, int32_t offset, int32_t dir, int32_t) {
    Stream& s = StreamOf(handle);
    // 0 counts from the start, 1 from the current position, and other values from the end: 10
    // bytes, dir 2 and offset -4 give position 6. The sum is made in 64 bits so that it cannot
    // overflow before SeekTo checks it.
    const int64_t base = dir == 0 ? 0 : dir == 1 ? static_cast<int64_t>(s.pos) : static_cast<int64_t>(s.bytes.size());
    return SeekTo(s, base + offset);
}
int32_t SeekPos(intptr_t handle, int32_t position, int32_t) { return SeekTo(StreamOf(handle), position); }

}  // namespace

void RegisterTransferMethods() {
    RegisterFunction("CStdTransferInStream", "NewLink", AsFunction(&TransferStreamNewLink));
    RegisterFunction("AStdStreambuf", "read", AsFunction(&Read));
    RegisterFunction("AStdStreambuf", "seekoff", AsFunction(&SeekOff));
    RegisterFunction("AStdStreambuf", "seekpos", AsFunction(&SeekPos));
    RegisterFunction("CResults", "NewLink", AsFunction(&ResultsNewLink));
    RegisterFunction("CResults", "DelLink", AsFunction(&DelLink));
    RegisterFunction("CTransfers", "NewLink", AsFunction(&TransfersNewLink));
    RegisterFunction("CTransfers", "DelLink", AsFunction(&DelLink));
    RegisterFunction("CValues", "NewLink", AsFunction(&ValuesNewLink));
    RegisterFunction("CValues", "DelLink", AsFunction(&DelLink));
}

}  // namespace host
