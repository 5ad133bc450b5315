// The date and time patterns of the regional settings (the Windows picture letters) in the
// letters of FormatDateTime (platform/vcl/DateTimeFormat.h), which the format settings hold.
// The two languages share d, M, y, h, s and quoted literals; they differ where a date-time text
// would otherwise not read back: Windows writes minutes as m and the 12-hour mark as t or tt,
// which the engine reads as month and as "the short / long time format".
#pragma once

#include <string>

// A short or long date pattern: d, M, y and g as they stand; a letter the engine would read as
// a field of its own (h, n, s, z, t, c, am/pm) is kept as a literal, as Windows shows it.
std::u16string EngineDatePattern(const std::u16string& windowsPattern);

// A short or long time pattern: h/H, m, s as hour, minute and second, t or tt as the 12-hour
// mark. The mark is "ampm" (the designators themselves) when both designators are set and tell
// the halves apart, otherwise "AM/PM", so that a 12-hour time never loses its half of the day.
// A mark already written in the engine's letters (am/pm, a/p, ampm) is kept.
std::u16string EngineTimePattern(const std::u16string& windowsPattern, const std::u16string& amDesignator,
                                 const std::u16string& pmDesignator);
