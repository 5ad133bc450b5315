// Helpers of the edit-text validators.
#pragma once

namespace UTL {

// Inverts a flag for the life of a block and inverts it back however the block is left.
class CToggle {
public:
    explicit CToggle(bool& flag) : flag_(flag) { flag_ = !flag_; }
    ~CToggle() { flag_ = !flag_; }
    CToggle(const CToggle&) = delete;
    CToggle& operator=(const CToggle&) = delete;

private:
    bool& flag_;
};

}  // namespace UTL
