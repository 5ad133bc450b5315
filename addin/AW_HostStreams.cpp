/*
 * Lets standard stream code read and seek in a stream held by the host. The buffer passes each
 * request on with its streamHandle, keeping at most one byte of look-ahead itself.
 * CStdTransferInStream begins with stream handle 0 and has a separate handle for its own host
 * half; the host supplies the stream through SetStreambufLink, which must happen before the first
 * read.
 */
#include "addin/AW_HostStreams.h"

namespace AW {
namespace {

KW::CHostFunction<NewLinkFn> gTransferNew("CStdTransferInStream", "NewLink");

// Deleting null does nothing, so no check is needed here.
void DelTransferEntry(void* stream) {
    KW::GuardVoid("CStdTransferInStream.DelObject", [&] { delete static_cast<CStdTransferInStream*>(stream); });
}

void* NewTransferEntry(intptr_t handle) {
    return KW::Guard("CStdTransferInStream.NewObject", static_cast<void*>(nullptr),
                     [&]() -> void* { return new CStdTransferInStream(static_cast<int>(handle), false); });
}

void* TransferFactory(intptr_t value) {
    return KW::Guard("factory", static_cast<void*>(nullptr),
                     [&]() -> void* { return new CStdTransferInStream(static_cast<int>(value), true); });
}

// Replaces only the handle in the buffer and echoes it as the answer; 0 is also the answer of a
// failed call.
int32_t SetStreambufLink(void* stream, intptr_t streamHandle) {
    return KW::Guard("CStdTransferInStream.SetStreambufLink", int32_t(0), [&] {
        if (!stream) throw Exception(u"SetStreambufLink without a stream");
        static_cast<CStdTransferInStream*>(stream)->Buffer().streamHandle = static_cast<int>(streamHandle);
        return static_cast<int32_t>(streamHandle);
    });
}

void Enter() {
    static bool done = false;
    if (done) return;
    done = true;
    KW::AddEntry(&DelTransferEntry, "CStdTransferInStream", "DelObject");
    KW::AddEntry(&NewTransferEntry, "CStdTransferInStream", "NewObject");
    KW::AddEntry(&SetStreambufLink, "CStdTransferInStream", "SetStreambufLink");
    CRegisteredClass::Register("AW::CStdTransferInStream", &TransferFactory);
}

[[maybe_unused]] const bool kEntered = (Enter(), true);

// The standard leaves the values of these constants to the library, so they are mapped to the
// host's numbers: beg 0, cur 1, and otherwise 2 for end.
int HostDirection(std::ios_base::seekdir dir) {
    return dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? 1 : 2;
}

}  // namespace

AStdStreambuf::pos_type AStdStreambuf::seekoff(off_type offset, std::ios_base::seekdir dir,
                                               std::ios_base::openmode mode) {
    using Fn = int32_t (*)(intptr_t, int32_t, int32_t, int32_t);
    static KW::CHostFunction<Fn> fn("AStdStreambuf", "seekoff");
    return pos_type(fn.Get()(streamHandle, static_cast<int32_t>(offset), HostDirection(dir), static_cast<int32_t>(mode)));
}

AStdStreambuf::pos_type AStdStreambuf::seekpos(pos_type position, std::ios_base::openmode mode) {
    using Fn = int32_t (*)(intptr_t, int32_t, int32_t);
    static KW::CHostFunction<Fn> fn("AStdStreambuf", "seekpos");
    return pos_type(fn.Get()(streamHandle, static_cast<int32_t>(off_type(position)), static_cast<int32_t>(mode)));
}

int32_t CStdInStreambuf::HostRead(char* into, int32_t count) {
    using Fn = int32_t (*)(intptr_t, char*, int32_t);
    static KW::CHostFunction<Fn> fn("AStdStreambuf", "read");
    return fn.Get()(streamHandle, into, count);
}

// Returns the next byte without consuming it: the get area is set to that one byte with the read
// position still in front of it. A zero or negative count from the host ends the input.
CStdInStreambuf::int_type CStdInStreambuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    int32_t n = HostRead(buffer_, 1);
    if (n <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + 1);
    return traits_type::to_int_type(buffer_[0]);
}

// Looks for a byte left by a peek first, since the host has already moved past it. After a peek, a
// request for 10 bytes takes 1 from the buffer and asks the host for 9 straight into the caller's
// memory.
std::streamsize CStdInStreambuf::xsgetn(char* s, std::streamsize n) {
    std::streamsize delivered = 0;
    if (n <= 0) return 0;
    if (gptr() < egptr()) {
        *s++ = *gptr();
        gbump(1);
        ++delivered;
        --n;
    }
    if (n > 0) {
        // A single host call is made; if it yields 4 of those 9 bytes, the result is 5, and a
        // negative answer adds nothing.
        int32_t got = HostRead(s, static_cast<int32_t>(n));
        if (got > 0) delivered += got;
    }
    return delivered;
}

CStdTransferInStream::CStdTransferInStream(int handle, bool create)
    : CStdInStream(0), hostHandle(BindHostHalf(gTransferNew, handle, create, this)) {}

}  // namespace AW
