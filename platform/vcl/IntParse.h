// The platform's integer text rules (StrToInt, Val and friends), written once:
// leading spaces are skipped, then an optional sign, then decimal digits or a hex number
// introduced by "$", "0x", "0X", "x" or "X". Nothing may follow the digits. Decimal values must
// fit the type; hex values may use the full unsigned width and wrap into the signed type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vcl {

// Val's two results: answers 0 when the whole text is a number of the type, else the 1-based
// position of the first character that spoils it (one past the end when the text stops short,
// the digit that overflows); value is the number, or 0 when the text is spoiled.
size_t ScanInt32(std::u16string_view text, int32_t& value);
size_t ScanInt64(std::u16string_view text, int64_t& value);

// True with the number when the whole text is one; value is left alone otherwise.
bool ParseInt32(std::u16string_view text, int32_t& value);
bool ParseInt64(std::u16string_view text, int64_t& value);

}  // namespace vcl
