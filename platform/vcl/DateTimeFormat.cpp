/*
 * Turns date-time values into text and text into values, both under a TFormatSettings. Append
 * walks a pattern field by field and calls itself for the settings' own formats; FormatDateTime
 * and the ...ToStr functions all end there. Reading goes through a Scanner, a cursor that ScanDate
 * and ScanTime move along the trimmed text, and the TryStrTo... functions accept a result only
 * when AtEnd finds nothing left over. The StrTo... functions wrap these and turn false into
 * EConvertError. The calendar steps at the end work on the double itself, where a negative day
 * carries its time of day away from zero.
 */
#include "platform/vcl/DateTimeFormat.h"

#include <cmath>
#include <string>

#include "platform/vcl/Exceptions.h"
#include "platform/win/International.h"

namespace {

// The day tables start with Sunday because they are indexed with DayOfWeek() - 1; the month tables
// start with January and are indexed with month - 1.
const char16_t* const kDayShortDe[] = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
const char16_t* const kDayLongDe[] = {u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch",
                                      u"Donnerstag", u"Freitag", u"Samstag"};
const char16_t* const kDayShortEn[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
const char16_t* const kDayLongEn[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday",
                                      u"Thursday", u"Friday", u"Saturday"};
const char16_t* const kMonthShortDe[] = {u"Jan", u"Feb", u"M\u00E4r", u"Apr", u"Mai", u"Jun",
                                         u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
const char16_t* const kMonthLongDe[] = {u"Januar", u"Februar", u"M\u00E4rz", u"April", u"Mai", u"Juni",
                                        u"Juli", u"August", u"September", u"Oktober", u"November", u"Dezember"};
const char16_t* const kMonthShortEn[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
const char16_t* const kMonthLongEn[] = {u"January", u"February", u"March", u"April", u"May", u"June",
                                        u"July", u"August", u"September", u"October", u"November", u"December"};

// rfind with position 0 tests the start of the name only, so "de-AT" counts as German. The
// comparison is case-sensitive.
bool German() { return GetRegionalSettings().localeName.rfind(u"de", 0) == 0; }

// Width is a minimum: Num(7, 2) gives "07", while Num(123, 2) stays "123".
std::u16string Num(int v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return std::u16string(s.begin(), s.end());
}

// Folds ASCII letters only, which is enough for the pattern letters; other characters come back
// unchanged.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// Only the text is folded to lower case, so word must be passed in lower case. Text that ends
// before the word does is no match.
bool StartsWithIC(const std::u16string& p, size_t i, const char16_t* word) {
    for (size_t k = 0; word[k]; ++k) {
        if (i + k >= p.size() || Lower(p[i + k]) != word[k]) return false;
    }
    return true;
}

// Appends t to out as the pattern asks. Each turn of the loop handles one field, mark, quoted
// piece or single character at i and must move i forward itself.
void Append(std::u16string& out, const std::u16string& pattern, TDateTime t, const TFormatSettings& fs, int depth) {
    // A format in the settings may name itself, such as a short date format holding "ddddd";
    // without this limit the recursion would not end.
    if (depth > 2) return;  // the formats inside formats go no deeper
    uint16_t y, mo, d, h, mi, s, ms;
    DecodeDate(t, y, mo, d);
    DecodeTime(t, h, mi, s, ms);
    bool de = German();
    std::u16string lowerPattern;
    for (char16_t c : pattern) lowerPattern += Lower(c);
    // The 12-hour mark usually stands after the hour, so the whole pattern is searched before the
    // first field is written. A nested format makes this choice from its own text.
    bool twelve = lowerPattern.find(u"am/pm") != std::u16string::npos ||
                  lowerPattern.find(u"ampm") != std::u16string::npos ||
                  lowerPattern.find(u"a/p") != std::u16string::npos;
    // True while the last field written was an hour. Separators and literals leave it set, so in
    // "hh:mm" the "mm" is still the minute; after another field "mm" is the month.
    bool lastHour = false;
    size_t i = 0;
    while (i < pattern.size()) {
        char16_t c = pattern[i];
        char16_t l = Lower(c);
        size_t run = 1;
        while (i + run < pattern.size() && Lower(pattern[i + run]) == l) ++run;
        // Compared with c, so a quote ends only at the same kind of quote and the other kind can
        // stand inside it. Without a closing quote the rest of the pattern is literal.
        if (c == u'\'' || c == u'"') {
            size_t j = i + 1;
            while (j < pattern.size() && pattern[j] != c) out += pattern[j++];
            i = j < pattern.size() ? j + 1 : j;
            continue;
        }
        if (l == u'a' && StartsWithIC(pattern, i, u"ampm")) {
            out += (h < 12 ? fs.TimeAMString : fs.TimePMString).str();
            i += 4;
            continue;
        }
        if (l == u'a' && StartsWithIC(pattern, i, u"am/pm")) {
            // The mark keeps the letter case of the pattern.
            out += h < 12 ? pattern.substr(i, 2) : pattern.substr(i + 3, 2);
            i += 5;
            continue;
        }
        if (l == u'a' && StartsWithIC(pattern, i, u"a/p")) {
            out += h < 12 ? pattern.substr(i, 1) : pattern.substr(i + 2, 1);
            i += 3;
            continue;
        }
        switch (l) {
            case u'd': {
                // DayOfWeek counts from 1, the tables from 0; a value outside the tables falls
                // back to Sunday instead of reading past them.
                int wd = static_cast<int>(t.DayOfWeek()) - 1;
                if (wd < 0 || wd > 6) wd = 0;
                if (run == 1) out += Num(d, 1);
                else if (run == 2) out += Num(d, 2);
                else if (run == 3) out += de ? kDayShortDe[wd] : kDayShortEn[wd];
                else if (run == 4) out += de ? kDayLongDe[wd] : kDayLongEn[wd];
                else if (run == 5) Append(out, fs.ShortDateFormat.str(), t, fs, depth + 1);
                else Append(out, fs.LongDateFormat.str(), t, fs, depth + 1);
                i += run;
                lastHour = false;
                continue;
            }
            case u'm': {
                if (lastHour && run <= 2) {
                    out += Num(mi, static_cast<int>(run));
                } else if (run <= 2) {
                    out += Num(mo, static_cast<int>(run));
                } else {
                    int k = mo >= 1 && mo <= 12 ? mo - 1 : 0;
                    out += run == 3 ? (de ? kMonthShortDe[k] : kMonthShortEn[k]) : (de ? kMonthLongDe[k] : kMonthLongEn[k]);
                }
                i += run;
                lastHour = false;
                continue;
            }
            case u'y':
                // The remainder is padded, so 2005 gives "05" for "yy" and "2005" for "yyyy".
                out += run <= 2 ? Num(y % 100, 2) : Num(y, 4);
                i += run;
                lastHour = false;
                continue;
            case u'h': {
                int hh = h;
                // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
                if (twelve) {
                    hh = h % 12;
                    if (hh == 0) hh = 12;
                }
                out += Num(hh, run >= 2 ? 2 : 1);
                i += run;
                lastHour = true;
                continue;
            }
            case u'n':
                out += Num(mi, run >= 2 ? 2 : 1);
                i += run;
                lastHour = false;
                continue;
            case u's':
                out += Num(s, run >= 2 ? 2 : 1);
                i += run;
                lastHour = false;
                continue;
            case u'z':
                // Two letters act like one: 7 ms gives "7" for "z" and "zz", and "007" for "zzz".
                out += Num(ms, run >= 3 ? 3 : 1);
                i += run;
                lastHour = false;
                continue;
            case u't':
                Append(out, run >= 2 ? fs.LongTimeFormat.str() : fs.ShortTimeFormat.str(), t, fs, depth + 1);
                i += run;
                lastHour = false;
                continue;
            case u'c':
                // The date and time formats are expanded one level deeper, each with its own
                // 12-hour and minute decisions. Only one letter is consumed, so "cc" writes the
                // value twice.
                Append(out, fs.ShortDateFormat.str(), t, fs, depth + 1);
                if (h || mi || s || ms) {
                    out += u' ';
                    Append(out, fs.LongTimeFormat.str(), t, fs, depth + 1);
                }
                i += 1;
                lastHour = false;
                continue;
            case u'/':
                out += fs.DateSeparator;
                i += 1;
                continue;
            case u':':
                out += fs.TimeSeparator;
                i += 1;
                continue;
            default:
                // Writes c, not l, so copied text keeps its case. An "a" that begins no 12-hour
                // mark also ends up here.
                out += c;
                i += 1;
                continue;
        }
    }
}

// ---- reading ----

struct Scanner {
    // A reference, not a copy: the text must outlive the scanner, which is why callers hold the
    // trimmed string in a local variable.
    const std::u16string& s;
    size_t i = 0;
    void Blanks() {
        while (i < s.size() && s[i] == u' ') ++i;
    }
    // Reads an unsigned number and reports how many digits it had, which ScanDate needs to tell
    // "24" from "0024". On failure the cursor may already have moved.
    bool Number(int& v, int& digits) {
        Blanks();
        v = 0;
        digits = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            // Nine digits are at most 999999999, which fits an int; a tenth digit fails the read
            // before v can overflow.
            if (digits >= 9) return false;
            v = v * 10 + (s[i++] - u'0');
            ++digits;
        }
        return digits > 0;
    }
    bool Char(char16_t c) {
        Blanks();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool Word(const std::u16string& w) {
        Blanks();
        // An empty word is refused, since otherwise an empty AM text in the settings would match
        // everywhere and make each time a morning one.
        if (w.empty() || i + w.size() > s.size()) return false;
        for (size_t k = 0; k < w.size(); ++k)
            if (UpperChar(s[i + k]) != UpperChar(w[k])) return false;
        i += w.size();
        return true;
    }
};

// d, m or y in the order of the short date format.
std::u16string DateOrder(const TFormatSettings& fs) {
    // Keeps the first appearance of each letter: "dd.mm.yyyy" gives "dmy" and "m/d/yyyy" gives
    // "mdy". A format lacking one of the three falls back to "dmy".
    std::u16string order;
    for (char16_t c : fs.ShortDateFormat.str()) {
        char16_t l = Lower(c);
        if ((l == u'd' || l == u'm' || l == u'y') && order.find(l) == std::u16string::npos) order += l;
    }
    return order.size() == 3 ? order : u"dmy";
}

// Collects the numbers first and gives them their meaning afterwards, because the order depends on
// the settings. out is left to TryEncodeDate.
bool ScanDate(Scanner& sc, const TFormatSettings& fs, TDateTime& out) {
    int n[3] = {0, 0, 0}, dg[3] = {0, 0, 0};
    int count = 0;
    if (!sc.Number(n[0], dg[0])) return false;
    count = 1;
    while (count < 3) {
        size_t save = sc.i;
        if (!sc.Char(fs.DateSeparator)) break;
        if (!sc.Number(n[count], dg[count])) {
            // Steps back before the separator when no number follows it, so that the
            // trailing-separator step below can take it: "12.5." ends with two numbers.
            sc.i = save;
            break;
        }
        ++count;
    }
    // A lone number is no date. With "." as date separator, "14:30" fails here and
    // TryStrToDateTime can try it as a time.
    if (count < 2) return false;
    sc.Char(fs.DateSeparator);  // a trailing separator is allowed
    uint16_t cy, cm, cd;
    DecodeDate(Date(), cy, cm, cd);
    std::u16string order = DateOrder(fs);
    int y = cy, m = 0, d = 0, ydigits = 4;
    if (count == 3) {
        for (int k = 0; k < 3; ++k) {
            if (order[static_cast<size_t>(k)] == u'y') y = n[k], ydigits = dg[k];
            else if (order[static_cast<size_t>(k)] == u'm') m = n[k];
            else d = n[k];
        }
    } else {
        // Day and month without the year, in the order of the format.
        bool monthFirst = order.find(u'm') < order.find(u'd');
        m = monthFirst ? n[0] : n[1];
        d = monthFirst ? n[1] : n[0];
    }
    // With 2024 as the current year, start is 1974: 80 becomes 1980, while 30 first becomes 1930,
    // lies before start and moves to 2030. The test is on digits typed, so "0030" stays year 30.
    if (count == 3 && ydigits <= 2) {
        int start = cy - 50;
        y += (start / 100) * 100;
        if (y < start) y += 100;
    }
    // Checked while the values are still int; cast to uint16_t first, 65537 would turn into 1 and
    // pass.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    return TryEncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d), out);
}

// 1 for the morning's designator (the settings' or "AM"), 2 for the afternoon's, 0 for none.
int ScanHalf(Scanner& sc, const TFormatSettings& fs) {
    if (sc.Word(fs.TimeAMString.str()) || sc.Word(u"AM")) return 1;
    if (sc.Word(fs.TimePMString.str()) || sc.Word(u"PM")) return 2;
    return 0;
}

// Reads the hour and then each further part only if its separator is there; a separator without a
// number after it fails the whole time.
bool ScanTime(Scanner& sc, const TFormatSettings& fs, TDateTime& out) {
    int h = 0, mi = 0, s = 0, ms = 0, dg = 0;
    // The designator may stand before the time, as some regional settings write it.
    int half = ScanHalf(sc, fs);
    if (!sc.Number(h, dg)) return false;
    bool minute = false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(mi, dg)) return false;
        minute = true;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(s, dg)) return false;
            if (sc.Char(fs.DecimalSeparator)) {
                // The digits are taken as a whole number of milliseconds, so ".5" means 5 ms and
                // four-digit values above 999 are refused below.
                if (!sc.Number(ms, dg)) return false;
            }
        }
    }
    if (!half) half = ScanHalf(sc, fs);
    // A bare "7" could be anything, so a lone hour needs a designator; "7 PM" is accepted and
    // gives 19.
    if (!minute && !half) return false;
    if (half) {
        // With a designator the hour must be 1 to 12. Setting 12 to 0 before adding 12 makes 12 AM
        // hour 0 and 12 PM hour 12.
        if (h < 1 || h > 12) return false;
        if (h == 12) h = 0;
        if (half == 2) h += 12;
    }
    if (h > 23 || mi > 59 || s > 59 || ms > 999) return false;
    return TryEncodeTime(static_cast<uint16_t>(h), static_cast<uint16_t>(mi), static_cast<uint16_t>(s),
                         static_cast<uint16_t>(ms), out);
}

bool AtEnd(Scanner& sc) {
    sc.Blanks();
    return sc.i == sc.s.size();
}

std::u16string Trimmed(const UnicodeString& s) { return s.Trim().str(); }

}  // namespace

UnicodeString FormatDateTime(const UnicodeString& pattern, TDateTime t) {
    return FormatDateTime(pattern, t, GetFormatSettings());
}

UnicodeString FormatDateTime(const UnicodeString& pattern, TDateTime t, const TFormatSettings& settings) {
    std::u16string out;
    // An empty pattern means "c", the short date with the time when it is not midnight.
    Append(out, pattern.IsEmpty() ? std::u16string(u"c") : pattern.str(), t, settings, 0);
    return UnicodeString(std::move(out));
}

UnicodeString DateToStr(TDateTime t) { return FormatDateTime(u"ddddd", t); }
UnicodeString TimeToStr(TDateTime t) { return FormatDateTime(u"tt", t); }
UnicodeString DateTimeToStr(TDateTime t) { return FormatDateTime(u"c", t); }

// Reads into a local value first, so the caller's variable keeps its content when the text is
// refused.
bool TryStrToDate(const UnicodeString& s, TDateTime& value) {
    std::u16string text = Trimmed(s);
    Scanner sc{text};
    TDateTime d;
    if (!ScanDate(sc, GetFormatSettings(), d) || !AtEnd(sc)) return false;
    value = d;
    return true;
}

bool TryStrToTime(const UnicodeString& s, TDateTime& value) {
    std::u16string text = Trimmed(s);
    Scanner sc{text};
    TDateTime t;
    if (!ScanTime(sc, GetFormatSettings(), t) || !AtEnd(sc)) return false;
    value = t;
    return true;
}

bool TryStrToDateTime(const UnicodeString& s, TDateTime& value) {
    std::u16string text = Trimmed(s);
    // One copy of the settings serves both halves, so date and time are read under the same
    // separators.
    TFormatSettings fs = GetFormatSettings();
    Scanner sc{text};
    TDateTime d, t;
    if (ScanDate(sc, fs, d)) {
        if (AtEnd(sc)) {
            value = d;
            return true;
        }
        // Once a date has been read, the rest must be a time; the text is not tried again as a
        // time alone.
        if (!ScanTime(sc, fs, t) || !AtEnd(sc)) return false;
        // Before day 0 the fraction counts away from zero: day -1 with 06:00 (0.25) is -1.25,
        // whereas adding would give -0.75.
        value = d.Val < 0 ? TDateTime(d.Val - t.Val) : TDateTime(d.Val + t.Val);
        return true;
    }
    // Starts from the beginning again, because the failed date attempt has moved sc.
    Scanner ts{text};
    if (ScanTime(ts, fs, t) && AtEnd(ts)) {
        value = t;
        return true;
    }
    return false;
}

TDateTime StrToDate(const UnicodeString& s) {
    TDateTime v;
    if (!TryStrToDate(s, v)) throw EConvertError(u"'" + s + u"' is not a valid date");
    return v;
}

TDateTime StrToTime(const UnicodeString& s) {
    TDateTime v;
    if (!TryStrToTime(s, v)) throw EConvertError(u"'" + s + u"' is not a valid time");
    return v;
}

TDateTime StrToDateTime(const UnicodeString& s) {
    TDateTime v;
    if (!TryStrToDateTime(s, v)) throw EConvertError(u"'" + s + u"' is not a valid date and time");
    return v;
}

TDateTime IncMonth(TDateTime t, int months) {
    uint16_t y, m, d;
    DecodeDate(t, y, m, d);
    // Months are counted from year 0, so a year change needs no special case: January 2024 plus 1
    // is 24289, giving year 2024 and remainder 1, February. The 31st then becomes the 29th.
    int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
    int64_t ny = total / 12;
    int nm = static_cast<int>(total % 12) + 1;
    // Also stops negative totals, whose remainder would give no valid month, before the narrowing
    // casts below.
    if (ny < 1 || ny > 9999) throw EConvertError(u"Invalid argument to date encode");
    uint16_t days = DaysInAMonth(static_cast<uint16_t>(ny), static_cast<uint16_t>(nm));
    if (d > days) d = days;
    TDateTime r = EncodeDate(static_cast<uint16_t>(ny), static_cast<uint16_t>(nm), d);
    // EncodeDate gets no time of day, so the time of t is put back here.
    ReplaceTime(r, t);
    return r;
}

void ReplaceDate(TDateTime& t, TDateTime newDate) {
    // The fraction is taken without its sign and joined to the new day away from zero, so the time
    // of day survives a move across day 0. ReplaceTime does the same.
    double frac = std::fabs(t.Val - std::trunc(t.Val));
    double day = std::trunc(newDate.Val);
    t.Val = day < 0 ? day - frac : day + frac;
}

void ReplaceTime(TDateTime& t, TDateTime newTime) {
    double frac = std::fabs(newTime.Val - std::trunc(newTime.Val));
    double day = std::trunc(t.Val);
    t.Val = day < 0 ? day - frac : day + frac;
}

int DayOfWeek(TDateTime t) { return t.DayOfWeek(); }

UnicodeString DateTimeValueToStr(TDateTime t) {
    // Also takes all negative values, which are therefore shown as a time without a date.
    if (t.Val < 1) return TimeToStr(t);
    if (t.Val == std::trunc(t.Val)) return DateToStr(t);
    return DateTimeToStr(t);
}
