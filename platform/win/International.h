// The user's regional settings, where the platform keeps them (HKCU\Control Panel\International).
// Defaults are those of the product's home market: German.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/WinTypes.h"

struct RegionalSettings {
    UINT ansiCodePage = 1252;
    char16_t decimalSeparator = u',';
    char16_t thousandSeparator = u'.';
    char16_t dateSeparator = u'.';
    char16_t timeSeparator = u':';
    std::u16string shortDateFormat = u"dd.MM.yyyy";
    std::u16string longDateFormat = u"dddd, d. MMMM yyyy";
    std::u16string shortTimeFormat = u"HH:mm";
    std::u16string longTimeFormat = u"HH:mm:ss";
    std::u16string timeAMString;
    std::u16string timePMString;
    std::u16string currencyString = u"\u20AC";
    std::u16string localeName = u"de-DE";
    LONG localeId = 0x0407;
    bool operator==(const RegionalSettings&) const = default;
};

// The settings in force now; read them at every use rather than keeping a copy.
RegionalSettings GetRegionalSettings();
// Only the decimal separator of the regional settings, as fresh as GetRegionalSettings but
// without copying the whole table. Numbers of this process are written with the process's own
// separator instead (GetFormatDecimalSeparator of platform/vcl/FormatSettings.h), which the
// program may have changed for itself.
char16_t GetDecimalSeparatorSetting();
// Likewise only the ANSI code page: every 8-bit text conversion asks for it.
UINT GetAnsiCodePageSetting();
// A number that changes whenever the settings in force have changed (and at every
// SetRegionalSettings and ResetRegionalSettings, which the platform announces to every program),
// as fresh as GetRegionalSettings but without copying the table: what is derived from the
// settings can be kept while the number stays the same.
uint64_t RegionalSettingsVersion();

// Replaces the settings (tests set them explicitly), and puts the defaults back.
void SetRegionalSettings(const RegionalSettings& settings);
void ResetRegionalSettings();

// The default table, independent of what is set.
RegionalSettings DefaultRegionalSettings();
