// One value handed to the host's installation test: a caption that starts a new line of
// results, or a value with its code, text and unit.
#pragma once

#include <cstdint>

#include "platform/vcl/UnicodeString.h"

namespace AW {

class CPwrInstResult {
public:
    CPwrInstResult() = default;
    explicit CPwrInstResult(const UnicodeString& caption) : IsCaption(1), ValueCode(1000), Text(caption) {}
    CPwrInstResult(int32_t code, const UnicodeString& text, const UnicodeString& unit)
        : ValueCode(code), Text(text), Unit(unit) {}

    int32_t RecordNo = -1;
    int32_t IsCaption = 0;
    int32_t ValueCode = 0;
    UnicodeString Text;
    UnicodeString Unit;
};

}  // namespace AW
