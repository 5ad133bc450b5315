// Any bytes as what the instrument writes for a value, a unit or a date (read as UTF-8 and as
// 8-bit text): the number, unit and date readers of the import and the platform's number and
// date parsers. Nothing may crash, overflow or raise.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "instrument/VARN_M_Parsing.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePage.h"

namespace {

void ReadAll(const UnicodeString& text) {
    VARN_M::ExtractNumberText(text);
    UnicodeString first = VARN_M::ExtractFirstNumber(text);
    auto [value, unit] = VARN_M::SplitValueAndUnit(text);
    VARN_M::GetUnitPrefixFactor(unit);
    // The second half of the text is the unit asked for.
    UnicodeString from = unit, target = text.SubString(text.Length() / 2 + 1, text.Length());
    VARN_M::GetUnitConversionFactor(from, target);
    VARN_M::ScaleValueText(value, 1000.0, false, 3);
    VARN_M::ScaleValueText(text, 0.001, true, 0);
    VARN_M::ParseDateTimeText(text);
    double d = 0;
    if (TryStrToFloat(first, d)) VARN_M::RoundHalfAwayFromZero(2, d);
    long double ld = 0;
    TryStrToFloat(text, ld);
    StrToFloatDef(text, 0);
    int i = 0;
    TryStrToInt(text, i);
    StrToIntDef(text, 0);
    TDateTime when;
    TryStrToDateTime(text, when);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadAll(UnicodeString::FromUtf8(bytes));
    ReadAll(UnicodeString(codepage::ToUtf16(bytes, CP_ACP)));
    // Scaling and rounding take any double the text may stand for, the extremes included.
    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        if (std::isfinite(v)) VARN_M::RoundHalfAwayFromZero(static_cast<int>(data[size - 1] % 12), v);
    }
    return 0;
}
