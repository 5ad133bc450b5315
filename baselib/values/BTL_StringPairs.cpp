/*
 * Fills, lists, searches and sorts ordered text pairs, and turns them into SQL fragments or uses
 * them as a table of macros and folders. Order matters: the searches and macro replacements take
 * the first pair that fits, so sorting by length can change which one wins. A replacement makes
 * one substitution per call, and the recursive form repeats it until the text settles. The lists
 * passed in stay the caller's and must not be null.
 */
#include "baselib/values/BTL_StringPairs.h"

#include <algorithm>

namespace BTL {

namespace {

// The folder without a final delimiter, as the platform's directory part gives it.
UnicodeString PrepareFolder(const UnicodeString& folder) {
    if (!folder.IsEmpty() && (folder[folder.Length()] == u'\\' || folder[folder.Length()] == u'/'))
        return folder.SubString(1, folder.Length() - 1);
    return folder;
}

// The first occurrence of what (exactly or ignoring case) replaced by with.
UnicodeString ReplaceFirst(const UnicodeString& text, const UnicodeString& what, const UnicodeString& with,
                           bool ignoreCase) {
    // A pair with an empty macro or folder therefore leaves the text as it is.
    if (what.IsEmpty()) return text;
    // The position found in the upper-case copies is applied to the original text, which relies on
    // upper-casing keeping the length.
    int p = ignoreCase ? text.UpperCase().Pos(what.UpperCase()) : text.Pos(what);
    if (p == 0) return text;
    return text.SubString(1, p - 1) + with + text.SubString(p + what.Length(), text.Length());
}

}  // namespace

void CStringPairs::Add(const TStrings* lines) {
    reserve(size() + static_cast<size_t>(lines->Count()));
    for (int i = 0; i < lines->Count(); ++i) {
        UnicodeString line = lines->Get(i);
        int p = line.Pos(u"=");
        // A line without "=" is skipped. The first "=" splits, so "a = b=c" becomes "a" and "b=c".
        if (p == 0) continue;
        Add(line.SubString(1, p - 1).Trim(), line.SubString(p + 1, line.Length()).Trim());
    }
}

void CStringPairs::Add(const TStrings* firsts, const TStrings* seconds) {
    // Pairing stops at the shorter list; the rest of the longer one is ignored.
    int n = std::min(firsts->Count(), seconds->Count());
    reserve(size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) Add(firsts->Get(i), seconds->Get(i));
}

void CStringPairs::AddPairsTo(TStrings* list) const {
    for (const CStringPair& p : *this) list->Add(p.first + u"=" + p.second);
}

void CStringPairs::GetPairs(TStrings* list) const {
    list->Clear();
    AddPairsTo(list);
}

void CStringPairs::AddFirstsTo(TStrings* list, TObject* object) const {
    for (const CStringPair& p : *this) list->AddObject(p.first, object);
}

void CStringPairs::AddSecondsTo(TStrings* list, TObject* object) const {
    for (const CStringPair& p : *this) list->AddObject(p.second, object);
}

void CStringPairs::AddFirstsInFrontTo(TStrings* list, TObject* object) const {
    int i = 0;
    // Counting up keeps the order: pairs A and B put before X give A, B, X, while inserting at 0
    // each time would give B, A, X.
    for (const CStringPair& p : *this) list->InsertObject(i++, p.first, object);
}

void CStringPairs::AddSecondsInFrontTo(TStrings* list, TObject* object) const {
    int i = 0;
    for (const CStringPair& p : *this) list->InsertObject(i++, p.second, object);
}

void CStringPairs::GetFirsts(TStrings* list, TObject* object) const {
    list->Clear();
    AddFirstsTo(list, object);
}

void CStringPairs::GetSeconds(TStrings* list, TObject* object) const {
    list->Clear();
    AddSecondsTo(list, object);
}

const CStringPair* CStringPairs::FindFirst(const UnicodeString& text) const {
    for (const CStringPair& p : *this)
        if (p.first == text) return &p;
    return nullptr;
}

const CStringPair* CStringPairs::FindSecond(const UnicodeString& text) const {
    for (const CStringPair& p : *this)
        if (p.second == text) return &p;
    return nullptr;
}

// The stable sort keeps pairs of equal length in their earlier order. Longest first lets a long
// macro be tried before a shorter one contained in it.
void CStringPairs::SortByFirstLengths(bool longestFirst) {
    std::stable_sort(begin(), end(), [longestFirst](const CStringPair& a, const CStringPair& b) {
        return longestFirst ? a.first.Length() > b.first.Length() : a.first.Length() < b.first.Length();
    });
}

void CStringPairs::SortBySecondLengths(bool longestFirst) {
    std::stable_sort(begin(), end(), [longestFirst](const CStringPair& a, const CStringPair& b) {
        return longestFirst ? a.second.Length() > b.second.Length() : a.second.Length() < b.second.Length();
    });
}

UnicodeString CStringPairs::GetText(const UnicodeString& pairSeparator, const UnicodeString& listSeparator) const {
    UnicodeString s;
    for (size_t i = 0; i < size(); ++i) {
        if (i > 0) s += listSeparator;
        s += (*this)[i].first + pairSeparator + (*this)[i].second;
    }
    return s;
}

UnicodeString CStringPairs::GetSQLParamFilter(const UnicodeString& prefix) const {
    UnicodeString s;
    for (size_t i = 0; i < size(); ++i) {
        const CStringPair& p = (*this)[i];
        // A pair without a second text is a whole condition of its own and goes in parentheses:
        // ("A", "X") and ("B>0", "") with the prefix ":" give A=:X and (B>0).
        if (p.second.IsEmpty())
            s += (i == 0 ? UnicodeString(u"(") : UnicodeString(u" and (")) + p.first + u")";
        else
            s += (i == 0 ? UnicodeString() : UnicodeString(u" and ")) + p.first + u"=" + prefix + p.second;
    }
    return s;
}

UnicodeString CStringPairs::GetSQLMasterLink() const {
    // A link is built from exactly one pair; none or several give an empty text.
    return size() == 1 ? front().first + u"=" + front().second : UnicodeString();
}

UnicodeString CStringPairs::ReplaceMacroToPath(const UnicodeString& text) const {
    for (const CStringPair& p : *this) {
        UnicodeString result = ReplaceFirst(text, p.first, PrepareFolder(p.second), false);
        // An unchanged text means this pair had no effect, so the next one is tried.
        if (result != text) return result;
    }
    return text;
}

// Bounded: a table whose folders bring their own macros back stops after a fixed number of
// passes instead of running forever.
UnicodeString CStringPairs::ReplaceMacroToPathRecursive(const UnicodeString& text) const {
    UnicodeString current = text;
    for (int pass = 0; pass < kMaxMacroPasses; ++pass) {
        // With %B% = %A%\b and %A% = C:\a\, the text "%B%\x" becomes "%A%\b\x" and then
        // "C:\a\b\x"; the third pass changes nothing and ends the loop.
        UnicodeString next = ReplaceMacroToPath(current);
        if (next == current) return next;
        current = next;
    }
    return current;
}

UnicodeString CStringPairs::ReplacePathToMacro(const UnicodeString& text) const {
    for (const CStringPair& p : *this) {
        // Folders are matched ignoring case, whereas ReplaceMacroToPath matches macros exactly.
        UnicodeString result = ReplaceFirst(text, PrepareFolder(p.second), p.first, true);
        if (result != text) return result;
    }
    return text;
}

}  // namespace BTL
