/*
 * Keeps texts with an attached object per line, in two layers. The base layer builds whole-list
 * work such as text, delimited text, name lookups, streams and moves out of a few virtual
 * primitives, so overriding Get, Insert, Delete or PutObject changes what that work does. The
 * concrete layer holds the items in a vector and surrounds its edits with Changing and Changed,
 * which stay silent while the update count is above zero. Bulk operations bracket themselves with
 * BeginUpdate and EndUpdate, on the exception path too, so that listeners hear one pair of events.
 * Sorting and binary search share CompareStrings and must agree on it.
 */
#include "platform/vcl/StringList.h"

#include <utility>

#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/Exceptions.h"

// ---------------------------------------------------------------------------------------------
// TStrings

void TStrings::Error(const UnicodeString& message, int index) {
    // The index goes into the message in brackets, so a bad index 7 ends the text with "(7)".
    throw EStringListError(message + u" (" + UnicodeString(std::to_string(index).c_str()) + u")");
}

// Replaces a line by taking it out and inserting the new text at the same place; the object is
// read first because Delete drops it with the line. TStringList overrides this and changes the
// text in place.
void TStrings::Put(int index, const UnicodeString& s) {
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
}

TObject* TStrings::GetObject(int) const { return nullptr; }

// The base stores no objects: this drops what it is given and GetObject answers nullptr. A list
// with storage overrides both.
void TStrings::PutObject(int, TObject*) {}

void TStrings::InsertObject(int index, const UnicodeString& s, TObject* object) {
    // The line must exist before PutObject can address it.
    Insert(index, s);
    PutObject(index, object);
}

int TStrings::Add(const UnicodeString& s) {
    // The count before the insertion is the index the new line will have.
    int index = GetCount();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const UnicodeString& s, TObject* object) {
    int index = Add(s);
    // The object goes to the index Add reports, since an overriding Add may place the line
    // somewhere other than the end.
    PutObject(index, object);
    return index;
}

int TStrings::AddPair(const UnicodeString& name, const UnicodeString& value) {
    return Add(name + UnicodeString(nameValueSeparator_) + value);
}

// A null list adds nothing. Lines go through the virtual AddObject, so a sorted target places them
// by its own order and duplicate rule. Object pointers are handed over as they are; the objects
// are not cloned.
void TStrings::AddStrings(const TStrings* strings) {
    if (!strings) return;
    BeginUpdate();
    try {
        for (int i = 0; i < strings->GetCount(); ++i) AddObject(strings->Get(i), strings->GetObject(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Assign(const TObject* source) {
    // Without this test, Clear below would empty the source before it is read.
    if (source == this) return;
    auto* strings = dynamic_cast<const TStrings*>(source);
    if (!strings) {
        // A null source fails the cast as well and is reported as "nil".
        UnicodeString from = source ? source->ClassName() : UnicodeString(u"nil");
        throw EConvertError(u"Cannot assign a " + from + u" to a " + ClassName());
    }
    BeginUpdate();
    try {
        Clear();
        nameValueSeparator_ = strings->nameValueSeparator_;
        delimiter_ = strings->delimiter_;
        quoteChar_ = strings->quoteChar_;
        strictDelimiter_ = strings->strictDelimiter_;
        lineBreak_ = strings->lineBreak_;
        trailingLineBreak_ = strings->trailingLineBreak_;
        AddStrings(strings);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

int TStrings::CompareStrings(const UnicodeString& s1, const UnicodeString& s2) const { return s1.CompareIC(s2); }

int TStrings::IndexOf(const UnicodeString& s) const {
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

// Pos counts from 1 and gives 0 when there is no separator, so lines without one are passed over.
// In "ab=c" the separator is at 3 and SubString(1, 2) yields "ab". The first matching line wins,
// and the comparison follows the list's own case rule.
int TStrings::IndexOfName(const UnicodeString& name) const {
    for (int i = 0; i < GetCount(); ++i) {
        UnicodeString line = Get(i);
        int p = line.Pos(UnicodeString(nameValueSeparator_));
        if (p != 0 && CompareStrings(line.SubString(1, p - 1), name) == 0) return i;
    }
    return -1;
}

// Compares pointers, so searching for nullptr finds the first line without an object.
int TStrings::IndexOfObject(const TObject* object) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

// Compares texts in order with the string operator, not with CompareStrings, so the list's case
// setting plays no part. Objects are not looked at.
bool TStrings::Equals(const TStrings* strings) const {
    if (!strings) return false;
    if (GetCount() != strings->GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != strings->Get(i)) return false;
    return true;
}

void TStrings::Exchange(int index1, int index2) {
    BeginUpdate();
    try {
        // Text and object of the first line are saved before the second line overwrites them.
        TObject* object1 = GetObject(index1);
        UnicodeString s1 = Get(index1);
        Put(index1, Get(index2));
        PutObject(index1, GetObject(index2));
        Put(index2, s1);
        PutObject(index2, object1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// newIndex is the place the line has after the move. Moving index 0 to 2 in A B C D first leaves B
// C D, and inserting at 2 gives B C A D.
void TStrings::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    BeginUpdate();
    try {
        UnicodeString s = Get(curIndex);
        TObject* object = GetObject(curIndex);
        PutObject(curIndex, nullptr);  // an owning list must not free the object it moves
        Delete(curIndex);
        InsertObject(newIndex, s, object);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// A line without a separator has an empty name.
UnicodeString TStrings::Names(int index) const {
    UnicodeString line = Get(index);
    int p = line.Pos(UnicodeString(nameValueSeparator_));
    return p != 0 ? line.SubString(1, p - 1) : UnicodeString();
}

UnicodeString TStrings::Values(const UnicodeString& name) const {
    int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : UnicodeString();
}

// Setting an empty value removes the line. Otherwise the line with that name is replaced, or a new
// one is added when there is none.
void TStrings::Values(const UnicodeString& name, const UnicodeString& value) {
    int i = IndexOfName(name);
    if (!value.IsEmpty()) {
        UnicodeString line = name + UnicodeString(nameValueSeparator_) + value;
        if (i < 0)
            Add(line);
        else
            Put(i, line);
    } else if (i >= 0) {
        Delete(i);
    }
}

UnicodeString TStrings::ValueFromIndex(int index) const {
    if (index < 0) return UnicodeString();
    UnicodeString line = Get(index);
    int p = line.Pos(UnicodeString(nameValueSeparator_));
    // For "ab=cde" p is 3 and the length 6, so three characters are taken from position 4: "cde".
    return p != 0 ? line.SubString(p + 1, line.Length() - p) : UnicodeString();
}

void TStrings::ValueFromIndex(int index, const UnicodeString& value) {
    if (value.IsEmpty()) {
        if (index >= 0) Delete(index);
        return;
    }
    // A negative index appends a line first. Its name is empty, so the value "5" ends up as "=5".
    if (index < 0) index = Add(UnicodeString());
    Put(index, Names(index) + UnicodeString(nameValueSeparator_) + value);
}

UnicodeString TStrings::Text() const {
    std::u16string out;
    int n = GetCount();
    for (int i = 0; i < n; ++i) {
        out += Get(i).str();
        // The break stands between lines, and after the last one only when the trailing break is
        // on: a and b give "a\r\nb\r\n" or "a\r\nb".
        if (i + 1 < n || trailingLineBreak_) out += lineBreak_.str();
    }
    return UnicodeString(std::move(out));
}

// Splits at CR, LF or CRLF, whatever LineBreak says; that setting is used for writing. "a\n\nb"
// gives a, an empty line and b.
void TStrings::Text(const UnicodeString& text) {
    BeginUpdate();
    try {
        Clear();
        const std::u16string& s = text.str();
        size_t start = 0, i = 0;
        while (i < s.size()) {
            char16_t c = s[i];
            if (c == u'\r' || c == u'\n') {
                Add(UnicodeString(std::u16string(s, start, i - start)));
                // Steps over the LF of a CRLF pair, which would otherwise count as a second, empty
                // line.
                if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
                start = ++i;
            } else {
                ++i;
            }
        }
        // Text after the last break is a line of its own. When the text ends with a break, start
        // equals the size and no empty line is added.
        if (start < s.size()) Add(UnicodeString(std::u16string(s, start)));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// The comma text is the delimited text with ",", "\"" and blanks as separators.
UnicodeString TStrings::CommaText() const {
    // DelimitedText takes its separators from the members, so they are switched to the comma set
    // for the call and put back afterwards. The cast is needed because the getter is const.
    TStrings* self = const_cast<TStrings*>(this);
    char16_t delimiter = delimiter_, quote = quoteChar_;
    bool strict = strictDelimiter_;
    self->delimiter_ = u',';
    self->quoteChar_ = u'"';
    self->strictDelimiter_ = false;
    UnicodeString result = DelimitedText();
    self->delimiter_ = delimiter;
    self->quoteChar_ = quote;
    self->strictDelimiter_ = strict;
    return result;
}

void TStrings::CommaText(const UnicodeString& text) {
    char16_t delimiter = delimiter_, quote = quoteChar_;
    bool strict = strictDelimiter_;
    delimiter_ = u',';
    quoteChar_ = u'"';
    strictDelimiter_ = false;
    try {
        DelimitedText(text);
    } catch (...) {
        // The caller's separators come back on failure as well as on success.
        delimiter_ = delimiter;
        quoteChar_ = quote;
        strictDelimiter_ = strict;
        throw;
    }
    delimiter_ = delimiter;
    quoteChar_ = quote;
    strictDelimiter_ = strict;
}

// Writing: a line is quoted (quotes inside doubled) when it holds the quote character, the
// delimiter or, unless the delimiter is strict, a character up to the blank. An empty line is
// written as nothing, except a list of one empty line, which is written as two quotes.
UnicodeString TStrings::DelimitedText() const {
    int n = GetCount();
    if (n == 1 && Get(0).IsEmpty()) return UnicodeString(std::u16string(2, quoteChar_));
    std::u16string out;
    for (int i = 0; i < n; ++i) {
        const std::u16string line = Get(i).str();
        bool quote = false;
        for (char16_t c : line) {
            if (c == 0) break;
            if (c == quoteChar_ || c == delimiter_ || (!strictDelimiter_ && c <= u' ')) {
                quote = true;
                break;
            }
        }
        // With the default settings the line a"b is written as "a""b". A zero quote character
        // turns quoting off, and the line is written as it is.
        if (quote && quoteChar_ != 0) {
            out += quoteChar_;
            for (char16_t c : line) {
                out += c;
                if (c == quoteChar_) out += c;
            }
            out += quoteChar_;
        } else {
            out += line;
        }
        if (i + 1 < n) out += delimiter_;
    }
    return UnicodeString(std::move(out));
}

// Reading: blanks (1 to 32) around items are skipped unless the delimiter is strict; an item
// starting with the quote character runs to the closing quote (doubled quotes give one), and
// what follows a closing quote before the next delimiter starts a new item; an unquoted item
// ends at the delimiter or, unless strict, at a blank; a delimiter at the very end adds an empty
// item. Reading stops at a zero character.
void TStrings::DelimitedText(const UnicodeString& text) {
    const std::u16string& s = text.str();
    size_t n = s.size();
    while (n > 0 && s.find(u'\0') < n) n = s.find(u'\0');
    // Reads past the end give zero, so the loops below need a single end test and may look one
    // character ahead.
    auto at = [&](size_t i) -> char16_t { return i < n ? s[i] : u'\0'; };
    // Zero is not a blank; this is what stops the skipping loops at the end of the text.
    auto isBlank = [](char16_t c) { return c >= 1 && c <= u' '; };
    BeginUpdate();
    try {
        Clear();
        size_t p = 0;
        if (!strictDelimiter_)
            while (isBlank(at(p))) ++p;
        while (at(p) != 0) {
            std::u16string item;
            if (at(p) == quoteChar_ && quoteChar_ != 0) {
                ++p;
                while (at(p) != 0) {
                    if (at(p) == quoteChar_) {
                        // Two quotes in a row stand for one inside the item, while a single one
                        // closes it: "a""b" between quotes reads as a"b. A missing closing quote
                        // lets the item run to the end of the text.
                        if (at(p + 1) == quoteChar_) {
                            item += quoteChar_;
                            p += 2;
                            continue;
                        }
                        ++p;
                        break;
                    }
                    item += at(p++);
                }
            } else {
                size_t start = p;
                while (at(p) != 0 && at(p) != delimiter_ && (strictDelimiter_ || at(p) > u' ')) ++p;
                item.assign(s, start, p - start);
            }
            Add(UnicodeString(std::move(item)));
            if (!strictDelimiter_)
                while (isBlank(at(p))) ++p;
            // The delimiter is consumed here, so in "a,,b" the next round starts on the second
            // comma, takes an empty unquoted item and goes on to b.
            if (at(p) == delimiter_ && at(p) != 0) {
                // The main loop ends at the zero, so the empty item after a final delimiter has to
                // be added now: "a," gives a and an empty line.
                if (at(p + 1) == 0) Add(UnicodeString());
                do {
                    ++p;
                } while (!strictDelimiter_ && isBlank(at(p)));
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::LoadFromStream(TStream* stream, TEncoding* encoding) {
    // Reads from the current position to the end, not the whole stream. A position past the end
    // counts as no bytes.
    int64_t size = stream->Size() - stream->Position();
    TBytes bytes(static_cast<size_t>(size > 0 ? size : 0));
    if (!bytes.empty()) stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    size_t preamble = 0;
    TEncoding* found = TEncoding::GetBufferEncoding(bytes.data(), bytes.size(), preamble);
    TEncoding* use = found ? found : (encoding ? encoding : TEncoding::Default());
    BeginUpdate();
    try {
        // The mark's bytes are skipped so that they do not turn up as text in the first line.
        Text(use->GetString(bytes.data() + preamble, bytes.size() - preamble));
        // Recorded after decoding has succeeded, so a failed load leaves the earlier encoding in
        // place.
        encoding_ = use;
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::SaveToStream(TStream* stream, TEncoding* encoding) const {
    TEncoding* use = encoding ? encoding : TEncoding::Default();
    // The mark is written even when the list is empty.
    if (writeBOM_) {
        TBytes preamble = use->GetPreamble();
        if (!preamble.empty()) stream->WriteBuffer(preamble.data(), static_cast<int64_t>(preamble.size()));
    }
    TBytes bytes = use->GetBytes(Text());
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TStrings::LoadFromFile(const UnicodeString& fileName, TEncoding* encoding) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream, encoding);
}

void TStrings::SaveToFile(const UnicodeString& fileName, TEncoding* encoding) const {
    TFileStream stream(fileName, fmCreate);
    SaveToStream(&stream, encoding);
}

void TStrings::BeginUpdate() {
    // Called while the count is still zero, because Changing fires only then.
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate() {
    // An EndUpdate without a BeginUpdate is ignored, so the count cannot go negative.
    if (updateCount_ == 0) return;
    // The count drops before SetUpdateState, since Changed stays silent until it is zero.
    --updateCount_;
    if (updateCount_ == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

// ---------------------------------------------------------------------------------------------
// TStringList

TStringList::~TStringList() {
    // The handlers go first, so that objects destroyed below cannot reach a listener through this
    // list. Each pointer is cleared before its object is deleted, so a destructor that looks at
    // the list does not find itself there.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (ownsObjects_)
        for (Item& item : items_) delete std::exchange(item.object, nullptr);
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= GetCount()) Error(u"List index out of bounds", index);
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool updating) {
    if (updating)
        Changing();
    else
        Changed();
}

UnicodeString TStringList::Get(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].text;
}

void TStringList::Put(int index, const UnicodeString& s) {
    // A new text could break the order that Find relies on, so a sorted list refuses it.
    if (sorted_) throw EStringListError(u"Operation not allowed on sorted list");
    CheckIndex(index);
    Changing();
    items_[static_cast<size_t>(index)].text = s;
    Changed();
}

TObject* TStringList::GetObject(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].object;
}

// Allowed on a sorted list, because objects take no part in the order. The previous object is not
// freed, even by an owning list; TStrings::Move relies on this to detach an object before it
// deletes the line.
void TStringList::PutObject(int index, TObject* object) {
    CheckIndex(index);
    Changing();
    items_[static_cast<size_t>(index)].object = object;
    Changed();
}

// Makes no checks of its own: callers have made sure that the index lies between 0 and the count
// and fits the sort order.
void TStringList::InsertItem(int index, const UnicodeString& s, TObject* object) {
    Changing();
    items_.insert(items_.begin() + index, Item{s, object});
    Changed();
}

void TStringList::Insert(int index, const UnicodeString& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const UnicodeString& s, TObject* object) {
    if (sorted_) throw EStringListError(u"Operation not allowed on sorted list");
    // An index equal to the count is valid and appends.
    if (index < 0 || index > GetCount()) Error(u"List index out of bounds", index);
    InsertItem(index, s, object);
}

int TStringList::Add(const UnicodeString& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const UnicodeString& s, TObject* object) {
    int index = GetCount();
    if (sorted_) {
        // Find also sets index to the place where the text belongs, so a miss needs no further
        // search. An unsorted list skips this and appends without regard to duplicates.
        if (Find(s, index)) {
            switch (duplicates_) {
                case dupIgnore:
                    // The existing line is reported; the object passed in is not stored and stays
                    // with the caller.
                    return index;
                case dupError:
                    throw EStringListError(u"String list does not allow duplicates");
                case dupAccept:
                    break;
            }
        }
    }
    InsertItem(index, s, object);
    return index;
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    Changing();
    TObject* object = items_[static_cast<size_t>(index)].object;
    items_.erase(items_.begin() + index);
    // The item has already left the vector, so the object's destructor sees a list without it.
    if (ownsObjects_) delete object;
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list raises no events.
    if (items_.empty()) return;
    Changing();
    std::vector<Item> old;
    // The items are moved out first, so that the list is already empty while the objects are
    // destroyed.
    old.swap(items_);
    if (ownsObjects_)
        for (Item& item : old) delete item.object;
    Changed();
}

int TStringList::CompareStrings(const UnicodeString& s1, const UnicodeString& s2) const {
    return caseSensitive_ ? s1.Compare(s2) : s1.CompareIC(s2);
}

// Needs the items in CompareStrings order. Searching b in a, c ends with low at 1: not found, and
// 1 is where b would go.
bool TStringList::Find(const UnicodeString& s, int& index) const {
    bool found = false;
    int low = 0, high = GetCount() - 1;
    while (low <= high) {
        int mid = low + (high - low) / 2;
        int c = CompareStrings(items_[static_cast<size_t>(mid)].text, s);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // Without accepted duplicates one match is enough: low = mid with high below it
                // ends the loop. With them the search goes on to the left, so index becomes the
                // first of the equal lines.
                if (duplicates_ != dupAccept) low = mid;
            }
        }
    }
    index = low;
    return found;
}

int TStringList::IndexOf(const UnicodeString& s) const {
    if (!sorted_) return TStrings::IndexOf(s);
    int index = -1;
    return Find(s, index) ? index : -1;
}

// Raises no events and checks nothing, so that a sort can swap many times under one pair of
// events.
void TStringList::ExchangeItems(int index1, int index2) {
    std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
}

void TStringList::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    // Text and object are swapped together in place, so nothing passes through Delete and an
    // owning list frees nothing.
    Changing();
    ExchangeItems(index1, index2);
    Changed();
}

// A sorted list refuses the move before it takes the line out, so nothing is lost.
void TStringList::Move(int curIndex, int newIndex) {
    if (sorted_ && curIndex != newIndex) throw EStringListError(u"Operation not allowed on sorted list");
    CheckIndex(curIndex);
    // The range is checked before the base takes the line out. The count itself is not allowed,
    // since the list is one line shorter when the insertion happens.
    if (newIndex < 0 || newIndex >= GetCount()) Error(u"List index out of bounds", newIndex);
    TStrings::Move(curIndex, newIndex);
}

static int CompareListItems(TStringList* list, int index1, int index2) {
    return list->CompareStrings(list->Get(index1), list->Get(index2));
}

void TStringList::QuickSort(int left, int right, TStringListSortCompare compare) {
    while (left < right) {
        // The comparison works on indexes, so the pivot is an index too and must follow its item
        // when a swap moves it. Sorting c, a, b starts with pivot 1; c and a are swapped and the
        // pivot becomes 0, still pointing at a.
        int i = left, j = right, pivot = left + (right - left) / 2;
        while (i <= j) {
            while (compare(this, i, pivot) < 0) ++i;
            while (compare(this, j, pivot) > 0) --j;
            if (i <= j) {
                if (i != j) {
                    ExchangeItems(i, j);
                    if (pivot == i)
                        pivot = j;
                    else if (pivot == j)
                        pivot = i;
                }
                ++i;
                --j;
            }
        }
        // Recurse into the smaller part so that the depth stays logarithmic.
        if (j - left < right - i) {
            if (left < j) QuickSort(left, j, compare);
            left = i;
        } else {
            if (i < right) QuickSort(i, right, compare);
            right = j;
        }
    }
}

// Leaves the sorted flag alone, whatever order compare produces. Lists of up to one line raise no
// events.
void TStringList::CustomSort(TStringListSortCompare compare) {
    if (GetCount() <= 1) return;
    Changing();
    QuickSort(0, GetCount() - 1, compare);
    Changed();
}

void TStringList::Sort() { CustomSort(CompareListItems); }

void TStringList::Sorted(bool value) {
    if (sorted_ == value) return;
    // The lines are ordered before the flag goes up, because Find and AddObject trust the order
    // once it is set. Turning the flag off leaves the lines where they are.
    if (value) Sort();
    sorted_ = value;
}

void TStringList::CaseSensitive(bool value) {
    if (caseSensitive_ == value) return;
    // The rule changes first, since Sort compares with it; the old order may be wrong under the
    // new rule.
    caseSensitive_ = value;
    if (sorted_) Sort();
}

void TStringList::Capacity(int value) {
    // Makes room but does not shrink: a value up to the count is ignored.
    if (value > GetCount()) items_.reserve(static_cast<size_t>(value));
}
