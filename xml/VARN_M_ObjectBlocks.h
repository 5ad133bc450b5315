// The blocks in which a data set keeps the element objects that the import makes: a hundred
// thousand objects come and go in a few hundred blocks instead of one allocation each. The blocks
// hold memory only; their owner runs each object's destructor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VARN_M {

class CObjectBlocks {
public:
    static constexpr size_t kAlign = 16;
    CObjectBlocks() = default;
    ~CObjectBlocks();
    CObjectBlocks(const CObjectBlocks&) = delete;
    CObjectBlocks& operator=(const CObjectBlocks&) = delete;

    // size bytes aligned to kAlign, valid until the blocks go.
    void* Allocate(size_t size);
    // Whether the address lies in one of the blocks.
    bool Holds(const void* p) const;

private:
    struct Block {
        uintptr_t begin;
        size_t size;
    };
    void NewBlock(size_t size);

    std::vector<Block> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    mutable size_t lastHit_ = 0;  // objects are freed in runs from one block
};

}  // namespace VARN_M
