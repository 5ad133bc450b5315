// The writer's own DEFLATE compressor (RFC 1951): lazy matching with the parameters of level 8,
// fixed, dynamic or stored blocks, whichever is shortest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace AWU {

class TState {
public:
    // Where the input comes from: fills up to `want` bytes; fewer means the input has ended.
    class ISource {
    public:
        virtual ~ISource() = default;
        virtual bool Read(uint8_t* buffer, size_t want, size_t& got) = 0;
    };
    // Where the compressed bytes go, in pieces of at most 16 KiB.
    class ISink {
    public:
        virtual ~ISink() = default;
        virtual bool Write(const uint8_t* data, size_t length) = 0;
    };

    TState();
    ~TState();
    TState(const TState&) = delete;
    TState& operator=(const TState&) = delete;

    // Compresses the whole source as one raw DEFLATE stream. False when the source or the sink
    // failed or an internal check failed; Error() then says which.
    bool Compress(ISource& source, ISink& sink);
    // Text of the last failed internal check or I/O failure; empty when none.
    const std::string& Error() const { return error_; }

    static constexpr size_t kOutputBufferSize = 16384;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

// One-shot helper over a memory buffer.
bool DeflateBuffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out, std::string* error = nullptr);

}  // namespace AWU
