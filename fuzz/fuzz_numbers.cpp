// Any bytes as what the instrument writes for a value, a unit or a date (read as UTF-8 and as
// 8-bit text): the number, unit and date readers of the import and the platform's number and
// date parsers. Nothing may crash, overflow or raise, and a number the platform reads is the
// double the standard reader makes of the same text, bit for bit.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "instrument/VARN_M_Parsing.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/FormatSettings.h"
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

// The platform's reader takes short values by exact arithmetic and the rest through from_chars:
// both roads must give the nearest double.
void SameAsTheStandardReader(const UnicodeString& text) {
    long double ours = 0;
    if (!TryStrToFloat(text, ours)) return;
    const char16_t separator = GetFormatDecimalSeparator();
    std::string plain;
    for (char16_t c : text.view()) {
        if (c <= u' ' || c == u'+') continue;
        plain += c == separator ? '.' : static_cast<char>(c);
    }
    double theirs = 0;
    const auto read = std::from_chars(plain.data(), plain.data() + plain.size(), theirs);
    if (read.ec == std::errc::result_out_of_range) {
        if (ours != 0) std::abort();  // too small reads as zero, too large not at all
        return;
    }
    if (read.ec != std::errc() || read.ptr != plain.data() + plain.size()) std::abort();
    if (std::bit_cast<uint64_t>(static_cast<double>(ours)) != std::bit_cast<uint64_t>(theirs)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadAll(UnicodeString::FromUtf8(bytes));
    ReadAll(UnicodeString(codepage::ToUtf16(bytes, CP_ACP)));
    SameAsTheStandardReader(UnicodeString::FromUtf8(bytes));
    // Scaling and rounding take any double the text may stand for, the extremes included.
    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        if (std::isfinite(v)) VARN_M::RoundHalfAwayFromZero(static_cast<int>(data[size - 1] % 12), v);
    }
    return 0;
}
