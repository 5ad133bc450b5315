// The platform's string lists: TStrings, the abstract list of texts with an object per line, and
// TStringList, the list that keeps them, optionally sorted, optionally owning its objects.
#pragma once

#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/NotifyEvent.h"
#include "platform/vcl/Object.h"
#include "platform/vcl/UnicodeString.h"

class TStream;

// What a sorted list does with a text it already has: return the existing line, insert another
// one, or throw. An unsorted list does not consult it.
enum TDuplicates { dupIgnore, dupAccept, dupError };

// A concrete list must supply GetCount, Get, Insert, Delete and Clear. One that stores objects
// overrides GetObject and PutObject as well, and an owning one also needs its own Put, because the
// base version deletes the line.
class TStrings : public TPersistent {
    ZENTA_ABSTRACT_CLASS(TStrings, TPersistent)

public:
    TStrings() = default;
    ~TStrings() override = default;
    // Lists are not copied by construction or assignment; Assign carries over the lines and the
    // separator settings.
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    // What a concrete list provides.
    virtual int GetCount() const = 0;
    virtual UnicodeString Get(int index) const = 0;
    virtual void Put(int index, const UnicodeString& s);
    virtual TObject* GetObject(int index) const;
    virtual void PutObject(int index, TObject* object);
    virtual void Insert(int index, const UnicodeString& s) = 0;
    virtual void InsertObject(int index, const UnicodeString& s, TObject* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // Returns the index where the line ended up, which in a sorted list need not be the last.
    virtual int Add(const UnicodeString& s);
    virtual int AddObject(const UnicodeString& s, TObject* object);
    virtual int IndexOf(const UnicodeString& s) const;
    virtual int IndexOfName(const UnicodeString& name) const;
    virtual void Exchange(int index1, int index2);
    virtual void Move(int curIndex, int newIndex);
    virtual void Assign(const TObject* source);
    // The cast selects the overload that does the work; without it this function would call itself
    // without end.
    void Assign(TPersistent* source) override { Assign(static_cast<const TObject*>(source)); }
    // Texts compared as the list compares them: letter case ignored unless the list says so.
    virtual int CompareStrings(const UnicodeString& s1, const UnicodeString& s2) const;

    int Count() const { return GetCount(); }
    UnicodeString operator[](int index) const { return Get(index); }
    UnicodeString Strings(int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }
    void Objects(int index, TObject* object) { PutObject(index, object); }

    int AddPair(const UnicodeString& name, const UnicodeString& value);
    void AddStrings(const TStrings* strings);
    void Append(const UnicodeString& s) { Add(s); }
    int IndexOfObject(const TObject* object) const;
    bool Equals(const TStrings* strings) const;

    // name=value lines
    UnicodeString Names(int index) const;
    UnicodeString Values(const UnicodeString& name) const;
    // An empty value removes the line, so a name cannot be given an empty value here.
    void Values(const UnicodeString& name, const UnicodeString& value);
    UnicodeString ValueFromIndex(int index) const;
    void ValueFromIndex(int index, const UnicodeString& value);
    char16_t NameValueSeparator() const { return nameValueSeparator_; }
    void NameValueSeparator(char16_t c) { nameValueSeparator_ = c; }

    // Whole-list texts.
    UnicodeString Text() const;
    void Text(const UnicodeString& text);
    UnicodeString LineBreak() const { return lineBreak_; }
    void LineBreak(const UnicodeString& lineBreak) { lineBreak_ = lineBreak; }
    bool TrailingLineBreak() const { return trailingLineBreak_; }
    void TrailingLineBreak(bool value) { trailingLineBreak_ = value; }
    UnicodeString CommaText() const;
    void CommaText(const UnicodeString& text);
    UnicodeString DelimitedText() const;
    void DelimitedText(const UnicodeString& text);
    char16_t Delimiter() const { return delimiter_; }
    void Delimiter(char16_t c) { delimiter_ = c; }
    char16_t QuoteChar() const { return quoteChar_; }
    void QuoteChar(char16_t c) { quoteChar_ = c; }
    bool StrictDelimiter() const { return strictDelimiter_; }
    void StrictDelimiter(bool value) { strictDelimiter_ = value; }

    // Calls nest and must be paired: only the outermost pair reaches SetUpdateState. Pair them on
    // the exception path too, or the list stays silent from then on.
    void BeginUpdate();
    void EndUpdate();

    // Files and streams: the text is read in the encoding its byte-order mark names, else in the
    // given encoding, else the ANSI code page; it is written in the given encoding (ANSI when
    // none) with that encoding's mark, when WriteBOM is on.
    virtual void LoadFromStream(TStream* stream, TEncoding* encoding = nullptr);
    virtual void SaveToStream(TStream* stream, TEncoding* encoding = nullptr) const;
    void LoadFromFile(const UnicodeString& fileName, TEncoding* encoding = nullptr);
    void SaveToFile(const UnicodeString& fileName, TEncoding* encoding = nullptr) const;
    bool WriteBOM() const { return writeBOM_; }
    void WriteBOM(bool value) { writeBOM_ = value; }
    // The encoding the last load found or was given.
    TEncoding* Encoding() const { return encoding_; }
    int UpdateCount() const { return updateCount_; }

protected:
    // Told when an update begins (true) and when the last one ends (false).
    virtual void SetUpdateState(bool updating);
    // Being noreturn, it lets callers carry on after a failed check without a return of their own.
    [[noreturn]] static void Error(const UnicodeString& message, int index);

private:
    // Nesting depth of BeginUpdate. Zero means that changes are reported one by one.
    int updateCount_ = 0;
    // Separates name and value at its first occurrence in a line, so a value may contain it again.
    char16_t nameValueSeparator_ = u'=';
    char16_t delimiter_ = u',';
    // Zero turns quoting off in both directions.
    char16_t quoteChar_ = u'"';
    bool strictDelimiter_ = false;
    bool trailingLineBreak_ = true;
    bool writeBOM_ = true;
    // Not owned by the list; nullptr until a load has succeeded.
    TEncoding* encoding_ = nullptr;
    // Used when the text is written. Reading accepts CR, LF and CRLF regardless.
    UnicodeString lineBreak_ = u"\r\n";
};

class TStringList;
class TStream;
using TStringListSortCompare = int (*)(TStringList* list, int index1, int index2);

// Invariant: while sorted_ is set, items_ stands in CompareStrings order. Hence Put and
// InsertObject refuse to work on a sorted list, Add picks the place itself, and a change of case
// rule sorts again.
class TStringList : public TStrings {
    ZENTA_CLASS(TStringList, TStrings)

public:
    TStringList() = default;
    // An owning list deletes the objects of lines that are deleted or cleared, and the remaining
    // ones in its destructor.
    explicit TStringList(bool ownsObjects) : ownsObjects_(ownsObjects) {}
    ~TStringList() override;

    int GetCount() const override { return static_cast<int>(items_.size()); }
    UnicodeString Get(int index) const override;
    void Put(int index, const UnicodeString& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const UnicodeString& s) override;
    void InsertObject(int index, const UnicodeString& s, TObject* object) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const UnicodeString& s) override;
    int AddObject(const UnicodeString& s, TObject* object) override;
    int IndexOf(const UnicodeString& s) const override;
    void Exchange(int index1, int index2) override;
    void Move(int curIndex, int newIndex) override;
    int CompareStrings(const UnicodeString& s1, const UnicodeString& s2) const override;

    // Binary search of a sorted list: index of the match, or where s would go.
    virtual bool Find(const UnicodeString& s, int& index) const;
    virtual void Sort();
    // compare gets positions valid at the moment of the call, since the sort moves items between
    // calls. It should read the lines and leave the list unchanged.
    virtual void CustomSort(TStringListSortCompare compare);

    bool Sorted() const { return sorted_; }
    void Sorted(bool value);
    TDuplicates Duplicates() const { return duplicates_; }
    void Duplicates(TDuplicates value) { duplicates_ = value; }
    bool CaseSensitive() const { return caseSensitive_; }
    void CaseSensitive(bool value);
    bool OwnsObjects() const { return ownsObjects_; }
    // Changes who frees the objects from now on; the objects already in the list are not touched.
    void OwnsObjects(bool value) { ownsObjects_ = value; }
    int Capacity() const { return static_cast<int>(items_.capacity()); }
    void Capacity(int value);

    TNotifyEvent OnChange;
    // Raised before a change, while the old lines are still readable; OnChange follows once the
    // change is done. Within an update each comes once, at its start and at its end.
    TNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool updating) override;
    virtual void Changed();
    virtual void Changing();

private:
    // Text and object travel together, so sorting keeps each object with its line.
    struct Item {
        UnicodeString text;
        TObject* object = nullptr;
    };
    void CheckIndex(int index) const;
    // The insertion step that InsertObject and AddObject share once index and order are settled.
    void InsertItem(int index, const UnicodeString& s, TObject* object);
    void QuickSort(int left, int right, TStringListSortCompare compare);
    void ExchangeItems(int index1, int index2);

    std::vector<Item> items_;
    // With the default, adding a known text to a sorted list returns the existing index.
    TDuplicates duplicates_ = dupIgnore;
    bool sorted_ = false;
    // Decides both equality and sort order, as CompareStrings reads it for each comparison.
    bool caseSensitive_ = false;
    bool ownsObjects_ = false;
};
