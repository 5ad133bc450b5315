// Ordered text pairs: key/value lines, path macros with their folders, and small SQL fragments.
#pragma once

#include <utility>
#include <vector>

#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

// Takes first and second from std::pair, along with its comparisons; a default pair holds two
// empty texts.
class CStringPair : public std::pair<UnicodeString, UnicodeString> {
public:
    CStringPair() = default;
    CStringPair(const UnicodeString& first, const UnicodeString& second)
        : std::pair<UnicodeString, UnicodeString>(first, second) {}
};

// Being a vector, it keeps pairs in the order they were added and admits duplicates. Sorting
// changes which pair the first-match searches and replacements pick.
class CStringPairs : public std::vector<CStringPair> {
public:
    // A macro table whose folders bring in macros again would never settle; this many passes
    // are enough for any real table.
    static constexpr int kMaxMacroPasses = 64;

    void Clear() { clear(); }
    int getCount() const { return static_cast<int>(size()); }
    // The index is not checked and must lie between 0 and getCount() - 1. The reference holds
    // until the vector changes.
    const CStringPair& getItem(int index) const { return (*this)[static_cast<size_t>(index)]; }

    // Stores both texts as given, while the overload for "=" lines trims them.
    void Add(const UnicodeString& first, const UnicodeString& second) { emplace_back(first, second); }
    void Add(const TStrings* lines);
    void Add(const TStrings* firsts, const TStrings* seconds);
    void AddPairsTo(TStrings* list) const;
    void GetPairs(TStrings* list) const;
    void AddFirstsTo(TStrings* list, TObject* object = nullptr) const;
    void AddSecondsTo(TStrings* list, TObject* object = nullptr) const;
    void AddFirstsInFrontTo(TStrings* list, TObject* object = nullptr) const;
    void AddSecondsInFrontTo(TStrings* list, TObject* object = nullptr) const;
    void GetFirsts(TStrings* list, TObject* object = nullptr) const;
    void GetSeconds(TStrings* list, TObject* object = nullptr) const;
    // The result points into the vector, or is null when nothing matches; adding pairs can move
    // the elements and leave it dangling.
    const CStringPair* FindFirst(const UnicodeString& text) const;
    const CStringPair* FindSecond(const UnicodeString& text) const;
    void SortByFirstLengths(bool longestFirst);
    void SortBySecondLengths(bool longestFirst);

    UnicodeString GetText(const UnicodeString& pairSeparator, const UnicodeString& listSeparator) const;
    UnicodeString GetSQLParamFilter(const UnicodeString& prefix) const;
    // The colon makes the second texts named parameters, as in A=:X.
    UnicodeString GetSQLParamFilter() const { return GetSQLParamFilter(u":"); }
    UnicodeString GetSQLMasterLink() const;

    UnicodeString ReplaceMacroToPath(const UnicodeString& text) const;
    UnicodeString ReplaceMacroToPathRecursive(const UnicodeString& text) const;
    UnicodeString ReplacePathToMacro(const UnicodeString& text) const;
};

}  // namespace BTL
