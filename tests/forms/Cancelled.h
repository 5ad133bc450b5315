// Whether a step ended with the progress window's cancel value.
#pragma once

#include <functional>

#include "baselib/forms/EProgressException.h"

inline bool Cancelled(const std::function<void()>& step) {
    try {
        step();
    } catch (const EProgressException& e) {
        return e == kProgressUserCancel;
    }
    return false;
}
