/*
 * Fixes the behaviour of TStringList: delimited text and line breaks, sorting and duplicates,
 * names and values, object ownership, change events and copying. A test usually drives one list
 * through several steps and compares its whole content through Lines, so later expectations depend
 * on the settings and items left by earlier steps. Refused calls are expected to throw, and
 * several tests then check that the list was left as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/StringList.h"

namespace {

// Copies the items in list order, so one comparison catches a wrong order or a surplus item as
// well as a wrong text.
std::vector<std::u16string> Lines(const TStrings& list) {
    std::vector<std::u16string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i].str());
    return out;
}

using V = std::vector<std::u16string>;

// The comma-text rules, in both directions.
struct CommaCase {
    // The input when reading and the expected output when writing; the two table tests use the
    // pair in opposite directions.
    const char16_t* text;
    V items;
};

TEST(TStringListCommaText, ReadingSplitsAsThePlatformDoes) {
    // An empty text gives no items, while a bare pair of quotes gives one empty item. That
    // difference lets a list holding a single empty line be told from an empty list.
    const CommaCase cases[] = {
        {u"", {}},
        {u"a,b,c", {u"a", u"b", u"c"}},
        {u"a b", {u"a", u"b"}},                       // a blank separates too
        {u"  a ,  b  ", {u"a", u"b"}},                // blanks around items are skipped
        {u"\"a b\",c", {u"a b", u"c"}},
        {u"\"say \"\"hi\"\"\"", {u"say \"hi\""}},     // doubled quotes inside quotes
        {u"a,,b", {u"a", u"", u"b"}},
        {u"a,", {u"a", u""}},                         // a final delimiter adds an empty item
        {u",", {u"", u""}},
        {u"\"\"", {u""}},
        {u"\"a\"b,c", {u"a", u"b", u"c"}},            // text after a closing quote is a new item
        {u"\"open", {u"open"}},                       // an unclosed quote runs to the end
        {u"x=1,y=2", {u"x=1", u"y=2"}},
    };
    for (const CommaCase& c : cases) {
        TStringList list;
        list.CommaText(c.text);
        EXPECT_EQ(Lines(list), c.items) << UnicodeString(c.text).ToUtf8();
    }
}

TEST(TStringListCommaText, WritingQuotesWhatNeedsIt) {
    // These texts must match the writer's output exactly, so looser forms that the reader also
    // accepts, such as blanks around items, have no place here.
    const CommaCase cases[] = {
        {u"", {}},
        {u"a,b", {u"a", u"b"}},
        {u"\"a b\",c", {u"a b", u"c"}},
        {u"\"a,b\"", {u"a,b"}},
        {u"\"say \"\"hi\"\"\"", {u"say \"hi\""}},
        {u"a,,b", {u"a", u"", u"b"}},                 // empty items are not quoted
        {u"\"\"", {u""}},                             // except a list of one empty line
        {u"\"tab\there\"", {u"tab\there"}},
    };
    for (const CommaCase& c : cases) {
        TStringList list;
        for (const auto& s : c.items) list.Add(UnicodeString(s));
        EXPECT_EQ(list.CommaText().str(), std::u16string(c.text));
        // Reading the output back shows that the quoting suffices: a b without quotes would return
        // as two items.
        TStringList back;
        back.CommaText(list.CommaText());
        EXPECT_EQ(Lines(back), c.items);
    }
}

TEST(TStringListCommaText, StrictDelimiterKeepsBlanksAndSettingsSurvive) {
    TStringList list;
    list.Delimiter(u';');
    // With the strict setting only the semicolon separates, so the blanks inside and around the
    // first item are kept and nothing needs quotes when written.
    list.StrictDelimiter(true);
    list.DelimitedText(u" a b ;c");
    EXPECT_EQ(Lines(list), (V{u" a b ", u"c"}));
    EXPECT_EQ(list.DelimitedText().str(), u" a b ;c");
    // Comma text follows its own rules whatever the list is set to: the blank splits x y although
    // strict is on. The list's own delimiter and strict flag must be in force again afterwards.
    list.CommaText(u"x y");
    EXPECT_EQ(Lines(list), (V{u"x", u"y"}));
    EXPECT_EQ(list.Delimiter(), u';');
    EXPECT_TRUE(list.StrictDelimiter());
}

TEST(TStringList, TextSplitsAtEveryLineBreakKind) {
    TStringList list;
    // A \r\n pair counts as one break, so the two pairs between d and e enclose exactly one empty
    // line.
    list.Text(u"a\r\nb\nc\rd\r\n\r\ne");
    EXPECT_EQ(Lines(list), (V{u"a", u"b", u"c", u"d", u"", u"e"}));
    // A break at the end closes the last line and does not open an empty one. Writing adds that
    // break again until TrailingLineBreak is turned off.
    list.Text(u"one\r\n");
    EXPECT_EQ(Lines(list), (V{u"one"}));
    EXPECT_EQ(list.Text().str(), u"one\r\n");
    list.TrailingLineBreak(false);
    EXPECT_EQ(list.Text().str(), u"one");
}

TEST(TStringList, SortedListsFindAndHandleDuplicates) {
    TStringList list;
    list.Sorted(true);
    for (auto s : {u"pear", u"Apple", u"fig"}) list.Add(s);
    EXPECT_EQ(Lines(list), (V{u"Apple", u"fig", u"pear"}));
    // The ignored text still yields an index, that of the equal item already present.
    EXPECT_EQ(list.Add(u"apple"), 0);  // ignored: same text when case is ignored
    EXPECT_EQ(list.Count(), 3);
    int index = -1;
    EXPECT_TRUE(list.Find(u"PEAR", index));
    EXPECT_EQ(index, 2);
    // When nothing matches, index receives the place where the text would go: grape belongs after
    // fig at 1, hence 2.
    EXPECT_FALSE(list.Find(u"grape", index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.IndexOf(u"FIG"), 1);
    // A caller choosing the place could break the sort order that Find relies on, so both calls
    // are refused while the list is sorted.
    EXPECT_THROW(list.Insert(0, u"x"), EStringListError);
    EXPECT_THROW(list.Move(0, 2), EStringListError);
    EXPECT_EQ(list.Count(), 3);

    list.Duplicates(dupError);
    EXPECT_THROW(list.Add(u"FIG"), EStringListError);
    // The setting governs later additions only: FIG was just refused and now joins fig as a fourth
    // item.
    list.Duplicates(dupAccept);
    list.Add(u"FIG");
    EXPECT_EQ(list.Count(), 4);

    list.CaseSensitive(true);
    EXPECT_EQ(list.IndexOf(u"apple"), -1);
    EXPECT_EQ(Lines(list)[0], u"Apple");  // upper case sorts first by code unit
}

TEST(TStringList, UnsortedListsKeepOrderAndCheckIndexes) {
    TStringList list;
    list.Add(u"b");
    list.Add(u"a");
    list.Add(u"b");
    list.Insert(0, u"c");
    EXPECT_EQ(Lines(list), (V{u"c", u"b", u"a", u"b"}));
    // Starting from c b a b, the exchange gives a b c b, and moving the last item to the front
    // gives b a b c.
    list.Exchange(0, 2);
    list.Move(3, 0);
    EXPECT_EQ(Lines(list), (V{u"b", u"a", u"b", u"c"}));
    list.Delete(1);
    EXPECT_EQ(Lines(list), (V{u"b", u"b", u"c"}));
    // With three items the valid indexes are 0 to 2. An insertion at 5 lies beyond even the place
    // after the last item.
    EXPECT_THROW(list.Get(3), EStringListError);
    EXPECT_THROW(list.Delete(-1), EStringListError);
    EXPECT_THROW(list.Insert(5, u"x"), EStringListError);
    list.Sort();
    EXPECT_EQ(Lines(list), (V{u"b", u"b", u"c"}));
    // The callback receives indexes, not texts, and must fetch the items itself. Negating the
    // list's own comparison reverses the order.
    list.CustomSort([](TStringList* l, int i, int j) { return -l->CompareStrings(l->Get(i), l->Get(j)); });
    EXPECT_EQ(Lines(list), (V{u"c", u"b", u"b"}));
}

TEST(TStringList, NamesAndValues) {
    TStringList list;
    list.Add(u"Port=COM1");
    list.Add(u"plain");
    // Only the first separator divides name from value, so the value keeps its second equals sign.
    list.Add(u"Baud=9600=fast");
    EXPECT_EQ(list.Names(0).str(), u"Port");
    // A line without a separator has an empty name, and its value is empty too.
    EXPECT_EQ(list.Names(1).str(), u"");
    EXPECT_EQ(list.Values(u"baud").str(), u"9600=fast");
    EXPECT_EQ(list.ValueFromIndex(1).str(), u"");
    EXPECT_EQ(list.IndexOfName(u"PORT"), 0);
    // A known name has its line replaced in place, matched without regard to case; an unknown name
    // is appended at the end.
    list.Values(u"Port", u"COM2");
    list.Values(u"Parity", u"N");
    EXPECT_EQ(Lines(list), (V{u"Port=COM2", u"plain", u"Baud=9600=fast", u"Parity=N"}));
    // Setting an empty value removes the whole line instead of leaving Baud= behind.
    list.Values(u"Baud", u"");
    EXPECT_EQ(list.IndexOfName(u"Baud"), -1);
    list.NameValueSeparator(u':');
    list.Add(u"k:v");
    EXPECT_EQ(list.Values(u"k").str(), u"v");
}

// Adds one to the caller's counter while alive and takes it back when destroyed, so a leaked
// object leaves the count too high and a double deletion leaves it too low. The counter must
// outlive the instances.
class Counted : public TObject {
public:
    explicit Counted(int* live) : live_(live) { ++*live_; }
    ~Counted() override { --*live_; }

private:
    int* live_;
};

TEST(TStringList, OwnedObjectsAreFreedExactlyOnce) {
    int live = 0;
    {
        // The argument makes the list owner of its objects, so Delete, Clear and the destructor
        // have to free them.
        TStringList list(true);
        list.AddObject(u"a", new Counted(&live));
        list.AddObject(u"b", new Counted(&live));
        list.AddObject(u"c", new Counted(&live));
        EXPECT_EQ(live, 3);
        list.Delete(0);
        EXPECT_EQ(live, 2);
        // Deleting a left b and c, and the move turns them into c and b. A move built from a
        // deletion and an insertion would free the object on the way.
        list.Move(1, 0);  // a move keeps the object
        EXPECT_EQ(live, 2);
        EXPECT_EQ(list[0].str(), u"c");
        EXPECT_NE(list.Objects(0), nullptr);
        list.Exchange(0, 1);
        list.Clear();
        EXPECT_EQ(live, 0);
        // This object is still in the list when the scope ends, so the count returns to 0 only if
        // the destructor frees it.
        list.AddObject(u"d", new Counted(&live));
    }
    EXPECT_EQ(live, 0);

    // Lives on the stack, so a list must never free it. The list below is created without
    // ownership, and the count stays at 1 after it is gone.
    Counted kept(&live);
    {
        TStringList list;
        list.AddObject(u"x", &kept);
        EXPECT_EQ(list.IndexOfObject(&kept), 0);
    }
    EXPECT_EQ(live, 1);
}

TEST(TStringList, ChangeEventsFollowUpdates) {
    TStringList list;
    int changes = 0, changing = 0;
    list.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        ++changes;
    };
    list.OnChanging = [&](TObject*) { ++changing; };
    list.Add(u"a");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(changing, 1);
    // Updates nest: the inner EndUpdate stays silent, and the outermost one reports the two
    // additions and the deletion as a single change. The whole block also raises OnChanging just
    // once.
    list.BeginUpdate();
    list.Add(u"b");
    list.Add(u"c");
    list.BeginUpdate();
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(changes, 1);
    list.EndUpdate();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(changing, 2);
    // Replacing the content with three items counts as one change, not one for each item.
    list.CommaText(u"x,y,z");
    EXPECT_EQ(changes, 3);
}

TEST(TStringList, AssignAddStringsAndEquals) {
    TStringList a;
    a.CommaText(u"1,2,3");
    a.Delimiter(u';');
    TStringList b;
    b.Add(u"old");
    // Replaces the old content and takes over settings such as the delimiter, not only the lines.
    b.Assign(&a);
    EXPECT_TRUE(b.Equals(&a));
    EXPECT_EQ(b.Delimiter(), u';');
    b.AddStrings(&a);
    EXPECT_EQ(b.Count(), 6);
    EXPECT_FALSE(b.Equals(&a));
    TStringList c;
    c.CommaText(u"1,2,X");
    EXPECT_FALSE(c.Equals(&a));
    TObject notAList;
    // The source is rejected before the target is cleared, so the six items survive the failed
    // call.
    EXPECT_THROW(b.Assign(&notAList), EConvertError);
    EXPECT_EQ(b.Count(), 6);
}

TEST(TStringList, PutKeepsTheObjectAndRefusesSortedLists) {
    TStringList list;
    TObject o;
    list.AddObject(u"a", &o);
    // Replaces the text alone; the object attached to the line stays.
    list.Put(0, u"b");
    EXPECT_EQ(list[0].str(), u"b");
    EXPECT_EQ(list.Objects(0), &o);
    list.Sorted(true);
    // A new text in a fixed place could break the sort order, so a sorted list refuses it.
    EXPECT_THROW(list.Put(0, u"c"), EStringListError);
}

}  // namespace
