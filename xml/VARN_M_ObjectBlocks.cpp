#include "xml/VARN_M_ObjectBlocks.h"

#include <algorithm>
#include <new>

namespace VARN_M {

namespace {

// Small data sets stay small. The largest block stays below the size that the C library serves
// from fresh pages of their own, so that the blocks take the memory that the read has just given
// back (the import's peak is the read's and the data set's together).
constexpr size_t kFirstBlock = 4 * 1024, kLargestBlock = 60 * 1024;

constexpr size_t Rounded(size_t size) {
    return (size + CObjectBlocks::kAlign - 1) & ~(CObjectBlocks::kAlign - 1);
}

}  // namespace

CObjectBlocks::~CObjectBlocks() {
    for (const Block& b : blocks_)
        ::operator delete(reinterpret_cast<void*>(b.begin), std::align_val_t(kAlign));
}

void CObjectBlocks::NewBlock(size_t size) {
    blocks_.reserve(blocks_.size() + 1);  // so that the block below is never lost
    char* begin = static_cast<char*>(::operator new(size, std::align_val_t(kAlign)));
    blocks_.push_back(Block{reinterpret_cast<uintptr_t>(begin), size});
    next_ = begin;
    end_ = begin + size;
}

void* CObjectBlocks::Allocate(size_t size) {
    size = Rounded(size);
    if (static_cast<size_t>(end_ - next_) < size) {
        const size_t grown = blocks_.empty() ? kFirstBlock : std::min(blocks_.back().size * 2, kLargestBlock);
        NewBlock(std::max(size, grown));
    }
    void* at = next_;
    next_ += size;
    return at;
}

bool CObjectBlocks::Holds(const void* p) const {
    const auto at = reinterpret_cast<uintptr_t>(p);
    auto in = [at](const Block& b) { return at >= b.begin && at - b.begin < b.size; };
    // Objects are destroyed in runs, the last first: the block of the one before, or the one
    // before that block.
    for (size_t i : {lastHit_, lastHit_ - 1})
        if (i < blocks_.size() && in(blocks_[i])) {
            lastHit_ = i;
            return true;
        }
    for (size_t i = 0; i < blocks_.size(); ++i)
        if (in(blocks_[i])) {
            lastHit_ = i;
            return true;
        }
    return false;
}

}  // namespace VARN_M
