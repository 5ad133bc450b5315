// Numbers read from a settings or ini file are outside input: one that bounds a loop, a buffer
// or a count is held to the range its use allows before it is used, here, in one way for all.
#pragma once

#include <cstdint>

namespace BTL {

// The value, or the nearer bound when it lies outside [lowest, highest].
template <class T>
constexpr T ClampSetting(T value, T lowest, T highest) {
    return value < lowest ? lowest : value > highest ? highest : value;
}

// The highest port index a port setting can name: COM256.
inline constexpr int kHighestComIndex = 255;

}  // namespace BTL
