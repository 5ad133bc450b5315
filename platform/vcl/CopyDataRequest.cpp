/*
 * Gathers one request from a byte stream that may be cut at any point. Take fills the header first
 * and then the body, and Check judges the state after each piece, so the loop ends as soon as the
 * request is complete or refused.
 */
#include "platform/vcl/CopyDataRequest.h"

#include <algorithm>
#include <cstring>

namespace windowmessages {

size_t CopyDataRequest::Wanted() const {
    if (state_ != State::Incomplete) return 0;
    if (headerBytes_ < sizeof header_) return sizeof header_ - headerBytes_;
    return header_.count - bytes_.size();
}

size_t CopyDataRequest::Take(const char* bytes, size_t size) {
    size_t taken = 0;
    while (taken < size && state_ == State::Incomplete) {
        size_t n = std::min(size - taken, Wanted());
        if (headerBytes_ < sizeof header_) {
            std::memcpy(reinterpret_cast<char*>(&header_) + headerBytes_, bytes + taken, n);
            headerBytes_ += n;
        } else {
            // The body grows with what arrived, not with what the header claims.
            bytes_.insert(bytes_.end(), bytes + taken, bytes + taken + n);
        }
        taken += n;
        // A header with a count of 0 must become complete here; otherwise Wanted() would answer 0
        // and the loop would never advance.
        Check();
    }
    return taken;
}

void CopyDataRequest::Check() {
    if (headerBytes_ < sizeof header_) return;
    if (header_.magic != CopyDataHeader::kMagic || header_.count > kMaxCopyData) {
        state_ = State::Refused;
        bytes_.clear();
    } else if (bytes_.size() == header_.count) {
        state_ = State::Complete;
    }
}

COPYDATASTRUCT CopyDataRequest::Block() {
    return {static_cast<uintptr_t>(header_.data), header_.count, bytes_.empty() ? nullptr : bytes_.data()};
}

}  // namespace windowmessages
