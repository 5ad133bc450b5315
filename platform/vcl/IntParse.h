// The platform's integer text rules (StrToInt and friends), written once:
// leading spaces are skipped, then an optional sign, then decimal digits or a hex number
// introduced by "$", "0x", "0X", "x" or "X". Nothing may follow the digits. Decimal values must
// fit the type; hex values may use the full unsigned width and wrap into the signed type.
#pragma once

#include <cstdint>
#include <string_view>

namespace vcl {

bool ParseInt32(std::u16string_view text, int32_t& value);
bool ParseInt64(std::u16string_view text, int64_t& value);

}  // namespace vcl
