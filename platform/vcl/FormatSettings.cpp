#include "platform/vcl/FormatSettings.h"

#include <cstdint>
#include <mutex>

#include "platform/vcl/RegionalPatterns.h"
#include "platform/win/International.h"

namespace {

TFormatSettings FromRegional(const RegionalSettings& r) {
    TFormatSettings f;
    f.DecimalSeparator = r.decimalSeparator;
    f.ThousandSeparator = r.thousandSeparator;
    f.DateSeparator = r.dateSeparator;
    f.TimeSeparator = r.timeSeparator;
    // The regional patterns are in the Windows letters; the conversions read the engine's.
    f.ShortDateFormat = UnicodeString(EngineDatePattern(r.shortDateFormat));
    f.LongDateFormat = UnicodeString(EngineDatePattern(r.longDateFormat));
    f.ShortTimeFormat = UnicodeString(EngineTimePattern(r.shortTimeFormat, r.timeAMString, r.timePMString));
    f.LongTimeFormat = UnicodeString(EngineTimePattern(r.longTimeFormat, r.timeAMString, r.timePMString));
    f.TimeAMString = UnicodeString(r.timeAMString);
    f.TimePMString = UnicodeString(r.timePMString);
    f.CurrencyString = UnicodeString(r.currencyString);
    f.AnsiCodePage = r.ansiCodePage;
    return f;
}

// The process's own copy of the settings, as the platform's run time keeps it: taken from the
// regional settings, changed by the program for itself, and taken again when the regional
// settings change. The conversions ask at every call, so it is kept, not made per call.
struct ProcessSettings {
    std::mutex guard;
    TFormatSettings settings;
    uint64_t takenAt = 0;  // the regional settings' version it was taken from
};

ProcessSettings& TheProcessSettings() {
    // Kept for the whole process: conversions still run while other statics are destroyed.
    static auto* made = new ProcessSettings;
    return *made;
}

// The copy brought up to date; the caller holds the guard.
TFormatSettings& Current(ProcessSettings& p) {
    uint64_t version = RegionalSettingsVersion();
    if (p.takenAt != version) {
        p.settings = FromRegional(GetRegionalSettings());
        p.takenAt = version;
    }
    return p.settings;
}

}  // namespace

TFormatSettings GetFormatSettings() {
    ProcessSettings& p = TheProcessSettings();
    std::lock_guard<std::mutex> lock(p.guard);
    return Current(p);
}

char16_t GetFormatDecimalSeparator() {
    ProcessSettings& p = TheProcessSettings();
    std::lock_guard<std::mutex> lock(p.guard);
    return Current(p).DecimalSeparator;
}

void SetFormatSettings(const TFormatSettings& f) {
    ProcessSettings& p = TheProcessSettings();
    std::lock_guard<std::mutex> lock(p.guard);
    TFormatSettings& current = Current(p);
    UINT codePage = current.AnsiCodePage;  // the system's, not the program's to change
    current = f;
    current.AnsiCodePage = codePage;
}

void SetDecimalSeparatorSetting(char16_t separator) {
    ProcessSettings& p = TheProcessSettings();
    std::lock_guard<std::mutex> lock(p.guard);
    Current(p).DecimalSeparator = separator;
}
