/*
 * Adds bulk and per-line operations to a platform string list and builds copyable list types on
 * top of them. MStringList works through a reference to the list pointer that the list classes
 * hold, so both sides act on the same list. Lookups go through IndexOf or Find, which use the
 * ordered search on a sorted list, and the removal and containment tests build on them. Copying
 * brings the lines over first and the duplicate and sort settings afterwards.
 */
#include "baselib/values/BTL_StringList.h"

#include <cstdio>
#include <string>

#include "baselib/strings/Btl_str_utilitiesw.h"
#include "baselib/values/BTL_Stream.h"

namespace BTL {

namespace {

// vsnprintf into a buffer of the right size: measured first, so nothing is written past it.
UnicodeString Format(const char* format, va_list args) {
    va_list copy;
    // Formatting uses up an argument list, so the measuring call works on a copy and args stays
    // fresh for the second call.
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return UnicodeString();
    // The measured length leaves out the terminator: 511 characters still fit in small, while 512
    // need the second pass and a buffer of 513.
    if (static_cast<size_t>(n) < sizeof small) return UnicodeString(AnsiString(small, n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, args);
    big.resize(static_cast<size_t>(n));
    return UnicodeString(AnsiString(std::move(big)));
}

void CopySettings(TStringList* to, const TStringList* from) {
    // Set before Sorted, so the list already has its duplicate rule when sorting is switched on.
    to->Duplicates(from->Duplicates());
    to->Sorted(from->Sorted());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// MStringList

void MStringList::AddStrings(const DynamicArray<UnicodeString>& strings) {
    for (const UnicodeString& s : strings) list_->Add(s);
}

void MStringList::SetStrings(const DynamicArray<UnicodeString>& strings) {
    list_->Clear();
    AddStrings(strings);
}

void MStringList::AddCommaText(const UnicodeString& commaText) {
    if (list_->Count() == 0) {
        list_->CommaText(commaText);
        return;
    }
    // Assigning the comma text would replace the lines already present, so the items are parsed in
    // a temporary list and appended.
    CStringList items(commaText);
    list_->AddStrings(items.get());
}

void MStringList::Add_VA(const char* format, ...) {
    va_list args;
    va_start(args, format);
    UnicodeString s = Format(format, args);
    va_end(args);
    list_->Add(s);
}

void MStringList::Set_VA(int index, const char* format, ...) {
    va_list args;
    va_start(args, format);
    UnicodeString s = Format(format, args);
    va_end(args);
    list_->Put(index, s);
}

void MStringList::AppendToLastLine(const UnicodeString& s) {
    int n = list_->Count();
    if (n == 0)
        list_->Add(s);
    else
        list_->Put(n - 1, list_->Get(n - 1) + s);
}

void MStringList::TrimEachLine() {
    CStringsUpdate update(list_);
    for (int i = 0; i < list_->Count(); ++i) list_->Put(i, list_->Get(i).Trim());
}

void MStringList::InsertPrefixToEachLine(const UnicodeString& prefix) {
    CStringsUpdate update(list_);
    for (int i = 0; i < list_->Count(); ++i) list_->Put(i, prefix + list_->Get(i));
}

void MStringList::AppendSuffixToEachLine(const UnicodeString& suffix) {
    CStringsUpdate update(list_);
    for (int i = 0; i < list_->Count(); ++i) list_->Put(i, list_->Get(i) + suffix);
}

void MStringList::DeleteLast() {
    if (list_->Count() > 0) list_->Delete(list_->Count() - 1);
}

// Keeps the first count lines: with 5 lines and count 2, indexes 4, 3 and 2 go. A negative count
// empties the list, because the second test ends the loop at zero.
void MStringList::DeleteAllAt(int count) {
    while (list_->Count() > count && list_->Count() > 0) list_->Delete(list_->Count() - 1);
}

// The index stays fixed because the following lines move down after each deletion. Reaching the
// end stops early, so index 3 and count 5 on 5 lines remove two.
void MStringList::DeleteAt(int index, int count) {
    for (int i = 0; i < count; ++i) {
        if (index < 0 || index >= list_->Count()) return;
        list_->Delete(index);
    }
}

int MStringList::IndexOf(const UnicodeString& s) const {
    if (list_->Sorted()) {
        int index = -1;
        // Whatever a failed Find leaves in index is not a match, so -1 is returned explicitly.
        return list_->Find(s, index) ? index : -1;
    }
    return list_->IndexOf(s);
}

void MStringList::RemoveFirst(const UnicodeString& s) {
    int index = IndexOf(s);
    if (index >= 0) list_->Delete(index);
}

void MStringList::RemoveAll(const UnicodeString& s) {
    CStringsUpdate update(list_);
    for (int index = IndexOf(s); index >= 0; index = IndexOf(s)) list_->Delete(index);
}

// A null or empty list counts as contained. Each line is looked up on its own, so a line asked for
// twice needs to be present just once.
bool MStringList::ContainsAll(const TStrings* strings) const {
    if (!strings) return true;
    for (int i = 0; i < strings->Count(); ++i)
        if (IndexOf(strings->Get(i)) < 0) return false;
    return true;
}

bool MStringList::ContainsAll(const UnicodeString& commaText) const {
    CStringList items(commaText);
    return ContainsAll(items.get());
}

UnicodeString MStringList::GetKeyOf(int index) const {
    UnicodeString line = list_->Get(index);
    // Positions start at 1 and the first "=" splits: "a=b=c" has p = 2, giving the key "a" here
    // and the value "b=c" in GetValueOf. A line without "=" gives an empty text in both.
    int p = line.Pos(u"=");
    return p > 0 ? line.SubString(1, p - 1) : UnicodeString();
}

UnicodeString MStringList::GetValueOf(int index) const {
    UnicodeString line = list_->Get(index);
    int p = line.Pos(u"=");
    return p > 0 ? line.SubString(p + 1, line.Length() - p) : UnicodeString();
}

void MStringList::LoadFromFile(const UnicodeString& fileName) {
    list_->Text(UnicodeString(LoadStringFromFile(fileName)));
}

// ---------------------------------------------------------------------------------------------
// The lists

CStringList::CStringList() : GPascalObject<TStringList>(new TStringList()), MStringList(object_) {}

CStringList::CStringList(int count) : CStringList() {
    for (int i = 0; i < count; ++i) object_->Add(UnicodeString());
}

CStringList::CStringList(const CStringList& other) : CStringList() {
    object_->Assign(other.object_);
    CopySettings(object_, other.object_);
}

CStringList::CStringList(const UnicodeString& commaText) : CStringList() { object_->CommaText(commaText); }

CStringList::CStringList(const UnicodeString& text, bool asText) : CStringList() {
    if (asText)
        object_->Text(text);
    else
        object_->CommaText(text);
}

CStringList& CStringList::operator=(const CStringList& other) {
    // Without this test, a self-assignment would switch sorting off in the source too, and
    // CopySettings would read that back.
    if (this != &other) {
        object_->Sorted(false);  // the lines come over in the other's order
        object_->Assign(other.object_);
        CopySettings(object_, other.object_);
    }
    return *this;
}

CSortedStringList::CSortedStringList(TDuplicates duplicates) {
    object_->Duplicates(duplicates);
    object_->Sorted(true);
}

CSortedStringList::CSortedStringList(const CSortedStringList& other) : CStringList(other) {
    object_->Sorted(true);
}

CSortedStringList& CSortedStringList::operator=(const CSortedStringList& other) {
    CStringList::operator=(other);
    // The base assignment takes over the other list's settings; sorting is set again because Find
    // depends on ordered lines.
    object_->Sorted(true);
    return *this;
}

// Skips a line already present, whatever the Duplicates setting. It hides the base Add rather than
// overriding it, so a call through MStringList takes the plain Add.
void CSortedStringList::Add(const UnicodeString& s) {
    int index = -1;
    if (!object_->Find(s, index)) object_->Add(s);
}

bool CSortedStringList::Delete(const UnicodeString& s) {
    int index = Find(s);
    if (index < 0) return false;
    object_->Delete(index);
    return true;
}

bool CSortedStringList::Contains(const TStrings* strings) const {
    if (!strings) return true;
    for (int i = 0; i < strings->Count(); ++i)
        if (Find(strings->Get(i)) < 0) return false;
    return true;
}

int CSortedStringList::Find(const UnicodeString& s) const {
    int index = -1;
    return object_->Find(s, index) ? index : -1;
}

// The owning base is built first, so object_ is set by the time MStringList binds a reference to
// that pointer.
CAutoStringList::CAutoStringList() : GAutoPascalObject<TStringList>(new TStringList()), MStringList(object_) {}

CAutoStringList::CAutoStringList(const CAutoStringList& other) : CAutoStringList() {
    object_->Assign(other.object_);
    CopySettings(object_, other.object_);
}

CAutoStringList& CAutoStringList::operator=(const CAutoStringList& other) {
    if (this != &other) {
        object_->Sorted(false);
        object_->Assign(other.object_);
        CopySettings(object_, other.object_);
    }
    return *this;
}

UnicodeString MStringList::GetDelimitedText(const UnicodeString& delimiter) const {
    // The qualifier is needed, since the member's own name would otherwise hide the free function.
    return BTL::GetDelimitedText(list_, delimiter);
}

}  // namespace BTL
