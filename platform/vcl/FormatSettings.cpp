#include "platform/vcl/FormatSettings.h"

#include <cstdint>
#include <mutex>

#include "platform/win/International.h"

namespace {

TFormatSettings FromRegional(const RegionalSettings& r) {
    TFormatSettings f;
    f.DecimalSeparator = r.decimalSeparator;
    f.ThousandSeparator = r.thousandSeparator;
    f.DateSeparator = r.dateSeparator;
    f.TimeSeparator = r.timeSeparator;
    f.ShortDateFormat = UnicodeString(r.shortDateFormat);
    f.LongDateFormat = UnicodeString(r.longDateFormat);
    f.ShortTimeFormat = UnicodeString(r.shortTimeFormat);
    f.LongTimeFormat = UnicodeString(r.longTimeFormat);
    f.TimeAMString = UnicodeString(r.timeAMString);
    f.TimePMString = UnicodeString(r.timePMString);
    f.CurrencyString = UnicodeString(r.currencyString);
    f.AnsiCodePage = r.ansiCodePage;
    return f;
}

}  // namespace

// The number and date conversions ask at every call: the table is made again only when the
// regional settings may have changed.
TFormatSettings GetFormatSettings() {
    static std::mutex guard;
    // Kept for the whole process: conversions still run while other statics are destroyed.
    static auto* made = new TFormatSettings;
    static uint64_t madeFor = 0;
    uint64_t version = RegionalSettingsVersion();
    std::lock_guard<std::mutex> lock(guard);
    if (madeFor != version) {
        *made = FromRegional(GetRegionalSettings());
        madeFor = version;
    }
    return *made;
}

void SetFormatSettings(const TFormatSettings& f) {
    RegionalSettings r = GetRegionalSettings();
    r.decimalSeparator = f.DecimalSeparator;
    r.thousandSeparator = f.ThousandSeparator;
    r.dateSeparator = f.DateSeparator;
    r.timeSeparator = f.TimeSeparator;
    r.shortDateFormat = f.ShortDateFormat.str();
    r.longDateFormat = f.LongDateFormat.str();
    r.shortTimeFormat = f.ShortTimeFormat.str();
    r.longTimeFormat = f.LongTimeFormat.str();
    r.timeAMString = f.TimeAMString.str();
    r.timePMString = f.TimePMString.str();
    r.currencyString = f.CurrencyString.str();
    SetRegionalSettings(r);
}

void SetDecimalSeparatorSetting(char16_t separator) {
    RegionalSettings r = GetRegionalSettings();
    r.decimalSeparator = separator;
    SetRegionalSettings(r);
}
