/*
 * Pins the behaviour of a growable array template: how its capacity develops, what copies take
 * over, how the sorted operations search, and what happens when a vector is its own argument. Of()
 * and Items() convert from and to standard types so that contents compare in one line. The sorted
 * operations rely on ascending order that the caller has to provide. Pointer instances hold bare
 * addresses, so the pointed-to objects need another owner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "baselib/forms/BTL_Controls.h"
#include "baselib/values/Utl_GSimpleVector.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using UTL::GSimpleVector;
using IntVec = GSimpleVector<int>;

IntVec Of(std::initializer_list<int> items) {
    IntVec v;
    for (int i : items) v.push_back(i);
    return v;
}

std::vector<int> Items(const IntVec& v) { return std::vector<int>(v.begin(), v.end()); }

TEST(GSimpleVector, GrowsByTheStepThenGeometrically) {
    IntVec v;
    EXPECT_EQ(v.capacity(), 0u);
    for (int i = 0; i < 16; ++i) v.push_back(i);
    EXPECT_EQ(v.capacity(), 16u);
    v.push_back(16);
    // Up to here step and doubling agree, 16 to 32. The 33rd item shows the difference: doubling
    // gives 64 where the step alone would give 48.
    EXPECT_EQ(v.capacity(), 32u);
    for (int i = 17; i < 33; ++i) v.push_back(i);
    EXPECT_EQ(v.capacity(), 64u);  // doubling beyond the step keeps pushes cheap
    for (int i = 0; i < 33; ++i) EXPECT_EQ(v[static_cast<unsigned>(i)], i);

    // The tag separates this constructor from the one taking size and value: it reserves five
    // slots and stores no item. The sixth push then grows by the step, 5 + 16 = 21.
    IntVec c(IntVec::kCapacity, 5, 16);
    EXPECT_EQ(c.size(), 0u);
    EXPECT_EQ(c.capacity(), 5u);
    for (int i = 0; i < 6; ++i) c.push_back(i);
    EXPECT_EQ(c.capacity(), 21u);
}

TEST(GSimpleVector, ReserveClearAndResizeNeverShrink) {
    IntVec v = Of({1, 2, 3});
    unsigned cap = v.capacity();
    v.reserve(0);
    v.reserve(2);
    EXPECT_EQ(v.capacity(), cap);
    v.clear();
    EXPECT_EQ(v.capacity(), cap);
    IntVec e;
    // Growing from nothing takes exactly the requested five slots and fills them with zeros.
    e.resize(5);
    EXPECT_EQ(Items(e), (std::vector<int>{0, 0, 0, 0, 0}));
    e.resize(2);
    EXPECT_EQ(e.size(), 2u);
    EXPECT_EQ(e.capacity(), 5u);
    // The fill value goes to the new places alone; the first two items keep their zeros.
    e.resize(4, 9);
    EXPECT_EQ(Items(e), (std::vector<int>{0, 0, 9, 9}));
    e.pop_back();
    IntVec empty;
    // On an empty vector this does nothing, so the size cannot wrap below zero.
    empty.pop_back();
    EXPECT_EQ(empty.size(), 0u);
}

TEST(GSimpleVector, CopiesOwnTheirArray) {
    IntVec v;
    v.reserve(32);
    for (int i : {4, 5, 6}) v.push_back(i);
    IntVec copy(v);
    // The copy takes over the reserved 32 slots and not just room for its three items.
    EXPECT_EQ(copy.capacity(), 32u);
    EXPECT_EQ(Items(copy), Items(v));
    copy[0] = 40;
    EXPECT_EQ(v[0], 4);
    IntVec assigned;
    assigned = v;
    IntVec& self = assigned;
    // Self-assignment must keep the items; freeing the old array before reading the source would
    // lose them.
    assigned = self;
    EXPECT_EQ(Items(assigned), (std::vector<int>{4, 5, 6}));
    IntVec none;
    assigned = none;
    // Assignment adopts the capacity of the source, so unlike clear and resize it can shrink the
    // array to nothing.
    EXPECT_EQ(assigned.capacity(), 0u);
    EXPECT_TRUE(assigned.empty());
}

TEST(GSimpleVector, ExtremesAndOrder) {
    // Among equal extremes the first index wins, and an empty vector gives -1.
    EXPECT_EQ(Of({3, 7, 7, 1}).IndexOfMaxValue(), 1);
    EXPECT_EQ(Of({2, 1, 1}).IndexOfMinValue(), 1);
    EXPECT_EQ(IntVec().IndexOfMaxValue(), -1);
    EXPECT_EQ(IntVec().IndexOfMinValue(), -1);
    // The order is lexicographic: a prefix is smaller than its extension, and otherwise the first
    // difference decides, 3 against 2 in the next line.
    EXPECT_TRUE(Of({1, 2}) < Of({1, 2, 0}));
    EXPECT_FALSE(Of({1, 3}) < Of({1, 2, 9}));
    EXPECT_TRUE(Of({1, 2}) == Of({1, 2}));
    EXPECT_FALSE(Of({1, 2}) < Of({1, 2}));
    EXPECT_TRUE(Of({1, 2}) != Of({1, 2, 3}));
}

TEST(GSimpleVector, SortedOperations) {
    IntVec v = Of({1, 3, 3, 5});
    // The result is the first position whose item is not smaller, so 3 finds index 1, 4 would go
    // to 3, and 9 to the end at 4.
    EXPECT_EQ(v.InsIndexOf(3), 1);
    EXPECT_EQ(v.InsIndexOf(4), 3);
    EXPECT_EQ(v.InsIndexOf(9), 4);
    // Starts with an impossible value to show that a miss still writes the insertion position.
    unsigned index = 99;
    EXPECT_FALSE(v.FindIndexOf(4, index));
    EXPECT_EQ(index, 3u);
    // With duplicates refused, -1 says that nothing was inserted; with them allowed, the new item
    // goes before its equals.
    EXPECT_EQ(v.AddSorted(3, false), -1);
    EXPECT_EQ(v.size(), 4u);
    EXPECT_EQ(v.AddSorted(3, true), 1);
    EXPECT_EQ(Items(v), (std::vector<int>{1, 3, 3, 3, 5}));
    v.DelAllSorted(3);
    EXPECT_EQ(Items(v), (std::vector<int>{1, 5}));
    v.DelSorted(7);
    EXPECT_EQ(Items(v), (std::vector<int>{1, 5}));

    IntVec unsorted = Of({5, 1, 3});
    // Contains expects ascending order and misses the 5 at the front; the unsorted variant looks
    // at the items one after another.
    EXPECT_FALSE(unsorted.Contains(5));
    EXPECT_TRUE(unsorted.ContainsUnsorted(5));

    IntVec u = Of({1, 4});
    u.Union(Of({2, 4, 6}));
    EXPECT_EQ(Items(u), (std::vector<int>{1, 2, 4, 6}));
    IntVec i;
    i.Intersect(Of({1, 2, 3, 4}), Of({2, 4, 8}));
    EXPECT_EQ(Items(i), (std::vector<int>{2, 4}));
    IntVec k = Of({1, 2, 3, 4});
    k.Intersect(Of({2, 4, 8}));
    EXPECT_EQ(Items(k), (std::vector<int>{2, 4}));
    // Here the argument has to be sorted and the target need not be; the items left keep their
    // order.
    IntVec d = Of({4, 1, 2, 3});
    d.DelAllSorted(Of({1, 3}));
    EXPECT_EQ(Items(d), (std::vector<int>{4, 2}));
}

TEST(GSimpleVector, SelfReferencingOperations) {
    IntVec a = Of({1, 2, 3, 4});
    IntVec b = Of({2, 4, 8});
    // The two-argument form ends empty when its target is also a source; for intersecting in place
    // there is the one-argument form used on k above.
    a.Intersect(a, b);
    EXPECT_TRUE(a.empty());
    IntVec s = Of({1, 2});
    s.Assign(&s);
    EXPECT_TRUE(s.empty());
    IntVec twice = Of({1, 2});
    // Appending a vector to itself must use the size from before the call, or the source would
    // grow along with the target.
    twice.append(twice);
    EXPECT_EQ(Items(twice), (std::vector<int>{1, 2, 1, 2}));

    IntVec full;
    for (int n = 0; n < 16; ++n) full.push_back(100 + n);
    full.push_back(full[0]);  // the own item is read before the array grows
    EXPECT_EQ(full.capacity(), 32u);
    EXPECT_EQ(full.back(), 100);

    IntVec pos;
    for (int n = 0; n < 16; ++n) pos.push_back(n);
    int* at = pos.begin() + 3;
    // The array is full at 16, so inserting moves it and at becomes invalid. Further access has to
    // go through the returned pointer.
    int* inserted = pos.insert(at, 77);
    EXPECT_EQ(inserted - pos.begin(), 3);
    EXPECT_EQ(pos[3], 77);
    EXPECT_EQ(pos[4], 3);
    EXPECT_EQ(pos.size(), 17u);

    IntVec r = Of({1, 2, 3});
    // The source range lies in the array being shifted, yet its old content 1, 2, 3 must arrive
    // behind the first item.
    r.insert(r.begin() + 1, r.begin(), r.end());
    EXPECT_EQ(Items(r), (std::vector<int>{1, 1, 2, 3, 2, 3}));
}

TEST(GSimpleVector, RemovalAndBulkInsertion) {
    IntVec v = Of({1, 2, 1, 3});
    EXPECT_EQ(v.Remove(9), -1);
    // Only the first match is removed, and its former index is returned.
    EXPECT_EQ(v.Remove(1), 0);
    EXPECT_EQ(Items(v), (std::vector<int>{2, 1, 3}));
    v.insert(v.begin() + 1, 2u, 7);
    EXPECT_EQ(Items(v), (std::vector<int>{2, 7, 7, 1, 3}));
    // The end is exclusive, so the two sevens at 1 and 2 go.
    v.erase(v.begin() + 1, v.begin() + 3);
    EXPECT_EQ(Items(v), (std::vector<int>{2, 1, 3}));
    v.erase(v.begin());
    v.push_front(5);
    // After erase and push_front the items are 5, 1, 3; the swap of the outer two gives 3, 1, 5.
    v.Swap(0, 2);
    EXPECT_EQ(Items(v), (std::vector<int>{3, 1, 5}));
    v.Reverse();
    EXPECT_EQ(Items(v), (std::vector<int>{5, 1, 3}));
    v.Sort();
    EXPECT_EQ(Items(v), (std::vector<int>{1, 3, 5}));
    v.assign(2u, 4);
    EXPECT_EQ(Items(v), (std::vector<int>{4, 4}));
    EXPECT_EQ(std::vector<int>(v.rbegin(), v.rend()), (std::vector<int>{4, 4}));
    IntVec filled(3, 8);
    EXPECT_EQ(Items(filled), (std::vector<int>{8, 8, 8}));
}

struct Thing {
    int id;
};

TEST(GSimpleVector, PointerVectorsSortByAddressAndOwnNothing) {
    // Elements of one array have ascending addresses, which makes the sorted order predictable.
    Thing things[3] = {{0}, {1}, {2}};
    GSimpleVector<Thing*> v;
    v.push_back(&things[2]);
    v.push_back(&things[0]);
    v.push_back(&things[1]);
    v.Sort();
    EXPECT_EQ(v[0], &things[0]);
    EXPECT_EQ(v[2], &things[2]);
    EXPECT_TRUE(v.Contains(&things[1]));
    // Destroying v must not touch the things (they live on the stack; ASan would object).
}

// The forms library's control list keeps controls that their form owns and frees.
TEST(GSimpleVector, ControlListsLeaveTheirControlsToTheOwner) {
    // Declared before the list, so the list is destroyed first and the form still holds both
    // controls afterwards.
    TForm form;
    TControl* a = new TLabel(&form);
    TControl* b = new TEdit(&form);
    BTL::CControls controls;
    // The position depends on where the two controls lie in memory, so the test accepts any index
    // from 0 up.
    EXPECT_GE(controls.AddSorted(b, false), 0);
    EXPECT_GE(controls.AddSorted(a, false), 0);
    EXPECT_EQ(controls.AddSorted(a, false), -1);
    ASSERT_EQ(controls.getCount(), 2u);
    EXPECT_TRUE(controls[0] < controls[1]);
    // Takes the pointer out of the list; the label itself stays with the form.
    controls.DelSorted(a);
    EXPECT_EQ(controls.getCount(), 1u);
    EXPECT_EQ(controls[0], b);
}

TEST(GSimpleVector, DoubleAndInt64Instances) {
    GSimpleVector<double> d;
    d.push_back(2.5);
    d.push_back(-1.0);
    EXPECT_EQ(d.IndexOfMinValue(), 1);
    GSimpleVector<int64_t> big;
    // A value above 32 bits would expose an item type that is too narrow.
    big.push_back(int64_t(1) << 40);
    big.push_back(1);
    big.Sort();
    EXPECT_EQ(big[1], int64_t(1) << 40);
}

}  // namespace
