// The progress window's cancel value, apart from the window, so that code which only has to let
// a user's cancel pass (or end quietly on it) needs no form.
#pragma once

#include <cstdint>

// Thrown (by value, caught as const EProgressException&) when the user cancelled.
enum EProgressException : int32_t { kProgressUserCancel = 0 };
