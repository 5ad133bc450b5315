// The platform's format settings: separators and date and time formats, as the number and date
// texts read and write them. Each process has its own: taken from the regional settings, changed
// by the program for itself only (nothing is written back), and taken again whenever the
// regional settings change, as the platform's run time does when it is told of a change.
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

// The settings in force now in this process.
TFormatSettings GetFormatSettings();
// Only their decimal separator, without copying the table: the number conversions ask for it
// at every number.
char16_t GetFormatDecimalSeparator();

// The process's separators and formats become these (the code page stays the system's).
void SetFormatSettings(const TFormatSettings& settings);

// Changes only the process's decimal separator.
void SetDecimalSeparatorSetting(char16_t separator);
