// The library's string lists: a mix-in of list operations on a platform list held elsewhere,
// and the ready-made lists built on it (plain, sorted, shareable, and a helper for a list
// owned by the caller).
#pragma once

#include <cstdarg>

#include "baselib/values/Btl_pascalobject.h"
#include "baselib/values/Utl_autoptr.h"
#include "platform/vcl/DynamicArray.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

class MStringList {
public:
    explicit MStringList(TStringList*& list) : list_(list) {}
    MStringList(const MStringList&) = delete;
    MStringList& operator=(const MStringList&) = delete;

    bool Equals(const MStringList& other) const { return list_->Equals(other.list_); }
    bool Equals(const TStrings* other) const { return list_->Equals(other); }
    void Add(const UnicodeString& s) { list_->Add(s); }
    void AddStrings(const TStrings* strings) { list_->AddStrings(strings); }
    void AddStrings(const DynamicArray<UnicodeString>& strings);
    void SetStrings(const DynamicArray<UnicodeString>& strings);
    void AddCommaText(const UnicodeString& commaText);
    // printf-style; the text may have any length.
    void Add_VA(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Set_VA(int index, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void AppendToLastLine(const UnicodeString& s);
    void TrimEachLine();
    void InsertPrefixToEachLine(const UnicodeString& prefix);
    void AppendSuffixToEachLine(const UnicodeString& suffix);

    int getCount() const { return list_->Count(); }
    UnicodeString operator[](int index) const { return list_->Get(index); }
    UnicodeString GetCommaText() const { return list_->CommaText(); }
    // The items joined by the delimiter, nothing quoted.
    UnicodeString GetDelimitedText(const UnicodeString& delimiter) const;
    void DeleteLast();
    void DeleteAllAt(int count);
    void DeleteAt(int index, int count);
    void RemoveFirst(const UnicodeString& s);
    void RemoveAll(const UnicodeString& s);
    int IndexOf(const UnicodeString& s) const;
    bool ContainsAll(const TStrings* strings) const;
    bool ContainsAll(const UnicodeString& commaText) const;
    UnicodeString GetKeyOf(int index) const;
    UnicodeString GetValueOf(int index) const;
    // The whole file as 8-bit text of the system code page.
    void LoadFromFile(const UnicodeString& fileName);
    void LoadFromFile(const UnicodeString& fileName, TEncoding* encoding) { list_->LoadFromFile(fileName, encoding); }

    TStringList* getList() const { return list_; }

private:
    TStringList*& list_;
};

class CStringList : public GPascalObject<TStringList>, public MStringList {
public:
    CStringList();
    explicit CStringList(int count);
    CStringList(const CStringList& other);
    explicit CStringList(const UnicodeString& commaText);
    // asText true: one line per line break; false: a comma text.
    CStringList(const UnicodeString& text, bool asText);
    CStringList& operator=(const CStringList& other);

    using MStringList::operator[];
};

class CSortedStringList : public CStringList {
public:
    explicit CSortedStringList(TDuplicates duplicates = dupIgnore);
    CSortedStringList(const CSortedStringList& other);
    CSortedStringList& operator=(const CSortedStringList& other);

    void Add(const UnicodeString& s);
    bool Delete(const UnicodeString& s);
    bool Contains(const UnicodeString& s) const { return Find(s) >= 0; }
    bool Contains(const TStrings* strings) const;
    int Find(const UnicodeString& s) const;
};

class CAutoStringList : public GAutoPascalObject<TStringList>, public MStringList {
public:
    CAutoStringList();
    CAutoStringList(const CAutoStringList& other);
    CAutoStringList& operator=(const CAutoStringList& other);
    ~CAutoStringList() override = default;
};

class CStringListHelper : public MStringList {
public:
    explicit CStringListHelper(TStringList* list) : MStringList(held_), held_(list) {}

private:
    TStringList* held_;
};

}  // namespace BTL
