// A copy-data message between processes as it travels on a window's socket: a header (the magic
// "ZCD1", the byte count, the data number; in the machine's byte order) and then the bytes. The
// receiver collects it as its pieces arrive and takes it only whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/vcl/WindowMessages.h"

namespace windowmessages {

struct CopyDataHeader {
    static constexpr uint32_t kMagic = 0x3144435A;  // "ZCD1"
    uint32_t magic;
    uint32_t count;
    uint64_t data;
};

// The receiver's side of one request.
class CopyDataRequest {
public:
    enum class State { Incomplete, Complete, Refused };

    // How many bytes the request still wants (0 once it is complete or refused); a read asks for no
    // more, so nothing of what follows the request is taken.
    size_t Wanted() const;
    // Takes up to Wanted() bytes of what arrived; answers how many it took.
    size_t Take(const char* bytes, size_t size);
    State state() const { return state_; }
    // The block of a complete request; its bytes live as long as the request.
    COPYDATASTRUCT Block();

private:
    void Check();

    State state_ = State::Incomplete;
    CopyDataHeader header_{};
    size_t headerBytes_ = 0;
    std::vector<char> bytes_;
};

}  // namespace windowmessages
