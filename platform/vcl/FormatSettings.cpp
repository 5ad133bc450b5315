#include "platform/vcl/FormatSettings.h"

#include "platform/win/International.h"

TFormatSettings GetFormatSettings() {
    RegionalSettings r = GetRegionalSettings();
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
