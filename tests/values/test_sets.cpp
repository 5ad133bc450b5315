/*
 * Covers ordered sets of strings and 64-bit numbers, containers that own their elements, and the
 * comparison of byte arrays. Ownership is followed through Counted, whose constructor and
 * destructor move an int belonging to the test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "baselib/values/BTL_Sets.h"
#include "support/TempFolder.h"

namespace {

using namespace BTL;

TEST(CStringSet, OrderCaseAndCommaText) {
    CStringSet s;
    // Case counts here, so "b" and "B" are separate entries and only the repeated "b" is dropped.
    s << u"b" << u"B" << u"b" << u"a b";
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s.getCommaText().str(), u"B,\"a b\",b");  // code-unit order: upper case first
    s << static_cast<const TStrings*>(nullptr);
    s >> static_cast<const TStrings*>(nullptr);
    EXPECT_EQ(s.size(), 3u);
    EXPECT_TRUE(s.ContainsAll(CStringSet()));
    EXPECT_TRUE(s.ContainsAll(u""));
    EXPECT_TRUE(s.ContainsAll(u"b,B"));
    EXPECT_FALSE(s.ContainsAll(u"b,c"));
    s >> u"B";
    EXPECT_FALSE(s.Contains(u"B"));
    s.AddCommaText(u"z");
    EXPECT_EQ(s.size(), 3u);
    s.setCommaText(u"q");
    EXPECT_EQ(s.getCommaText().str(), u"q");
    TStringList out;
    out.Add(u"old");
    // The target is replaced and not extended: "old" is gone.
    s.GetStrings(&out);
    EXPECT_EQ(out.CommaText().str(), u"q");
}

TEST(CInt64Set, NextFreeValueAndFile) {
    int64_t values[] = {1, 2, 5};
    CInt64Set s(values, 3);
    // From a used start the answer is the first gap, 1 to 3 and 5 to 6. A free start is returned
    // itself, but 9, beyond the maximum 5, falls back to 6. An empty set returns the start.
    EXPECT_EQ(s.NextFreeValue(1), 3);
    EXPECT_EQ(s.NextFreeValue(3), 3);
    EXPECT_EQ(s.NextFreeValue(5), 6);
    EXPECT_EQ(s.NextFreeValue(9), 6);
    EXPECT_EQ(CInt64Set().NextFreeValue(7), 7);
    int64_t full[] = {1, 2, 3};
    EXPECT_EQ(CInt64Set(full, 3).NextFreeValue(1), 4);

    testing_support::TempFolder temp;
    int64_t saved[] = {10, -2, 7};
    CInt64Set(saved, 3).SaveToFile(u"C:\\numbers.txt");
    std::ifstream in(temp / "numbers.txt", std::ios::binary);
    // The file holds ascending order, not the order of insertion.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "-2,7,10");
}

// The int must outlive the elements, so the test declares it before the containers.
class Counted : public AElement {
public:
    explicit Counted(int* live) : live_(live) { ++*live_; }
    ~Counted() override { --*live_; }

private:
    int* live_;
};

TEST(ElementContainers, OwnAndLookUpThroughTheParent) {
    int live = 0;
    {
        CElementVector v;
        v.AddElement(new Counted(&live));
        // A null element takes a place in the count without being an object.
        v.AddElement(nullptr);
        v.AddElement(new Counted(&live));
        EXPECT_EQ(v.GetCount(), 3);
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 0);
    CElementMap parent;
    auto* inParent = new Counted(&live);
    parent.AddElement(u"p", inParent);
    {
        CElementMap child(&parent);
        auto* first = new Counted(&live);
        child.AddElement(u"c", first);
        // Reusing a key hands the replaced element's ownership back to the caller, who therefore
        // deletes first.
        child.AddElement(u"c", new Counted(&live));  // the first goes back to us
        delete first;
        // A key missing in the child is looked up in the parent; missing in both gives null.
        EXPECT_EQ(child[u"p"], inParent);
        EXPECT_EQ(child[u"none"], nullptr);
    }
    // The child freed its own element and left the parent's alone.
    EXPECT_EQ(live, 1);
}

TEST(ByteArrays, IsEqual) {
    EXPECT_TRUE(IsEqual({}, {}));
    EXPECT_FALSE(IsEqual({1, 2}, {1, 2, 3}));
    DynamicArray<unsigned char> a{1, 2, 3}, b{1, 2, 3};
    EXPECT_TRUE(IsEqual(a, b));
    b[2] = 4;
    EXPECT_FALSE(IsEqual(a, b));
}

}  // namespace
