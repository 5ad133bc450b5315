// The platform's format settings: separators and date and time formats, as the number and date
// texts read and write them. They are taken from the regional settings at every call; nothing
// keeps a copy, so a change of the settings is seen by the next conversion.
#pragma once

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

struct TFormatSettings {
    char16_t DecimalSeparator = u',';
    char16_t ThousandSeparator = u'.';
    char16_t DateSeparator = u'.';
    char16_t TimeSeparator = u':';
    UnicodeString ShortDateFormat;
    UnicodeString LongDateFormat;
    UnicodeString ShortTimeFormat;
    UnicodeString LongTimeFormat;
    UnicodeString TimeAMString;
    UnicodeString TimePMString;
    UnicodeString CurrencyString;
    UINT AnsiCodePage = 1252;
};

// The settings in force now.
TFormatSettings GetFormatSettings();

// Writes the separators and formats back into the regional settings (the other regional values
// stay as they are).
void SetFormatSettings(const TFormatSettings& settings);

// Changes only the decimal separator of the settings in force.
void SetDecimalSeparatorSetting(char16_t separator);
