// List-dialog proxies against host halves that this test puts into the host's function table.
#include <gtest/gtest.h>

#include <map>

#include "addin/AW_ListDialogs.h"
#include "host/AddInSession.h"
#include "host/HostApp.h"
#include "host/HostFunctions.h"
#include "host/HostObjects.h"

namespace {

// Plays the host's side of the list dialogs: free functions over a map of fake lists are
// registered under the host's class and method names, and the add-in's proxies are driven against
// them. Constructing a proxy calls a NewLink, which makes the map entry whose key becomes the
// proxy's hostHandle; later calls come back with that handle, and DelLink erases the entry and
// logs its class. The tests reach into the same map through hostHandle to preset or check state.
// Registration has to come before the session's Bind.
struct FakeList {
    std::string newLinkClass;
    int tableDialog = 0;
    std::vector<int64_t> ids{11, 22, 33};
    size_t row = 0;
    int64_t chosen = 0;
    std::map<std::u16string, std::u16string> fields;
};
std::map<int, FakeList> gLists;
// Incremented before use, so the first handle is 501 and no list is given 0. It is not reset
// between tests, so handles do not repeat.
int gNext = 500;
std::vector<std::string> gDelLinks;

// The class name is a template argument because the host's signature has no place for it; each
// instantiation is a function of its own that records which class's entry was called.
template <const char* Class>
int32_t NewLink(intptr_t, void*) {
    gLists[++gNext].newLinkClass = Class;
    return gNext;
}
void DelLink(intptr_t h) {
    // The name is copied into the log before the erase destroys the string it lives in.
    gDelLinks.push_back(gLists[static_cast<int>(h)].newLinkClass);
    gLists.erase(static_cast<int>(h));
}
void SetTableDialog(intptr_t h, intptr_t n) { gLists[static_cast<int>(h)].tableDialog = static_cast<int>(n); }
int64_t GetCurrID(intptr_t h) {
    auto& l = gLists[static_cast<int>(h)];
    // Past the last row the id is 0, so a search for an id needs Eof as well to come to an end.
    return l.row < l.ids.size() ? l.ids[l.row] : 0;
}
int32_t Eof(intptr_t h) { return gLists[static_cast<int>(h)].row >= gLists[static_cast<int>(h)].ids.size(); }
void First(intptr_t h) { gLists[static_cast<int>(h)].row = 0; }
void Next(intptr_t h) { ++gLists[static_cast<int>(h)].row; }
int64_t Select(intptr_t h) { return gLists[static_cast<int>(h)].chosen; }
// The result goes out through the first pointer. operator[] inserts a missing field, so one never
// set reads as empty text.
void GetString(UnicodeString* out, intptr_t h, const UnicodeString* f) {
    *out = UnicodeString(gLists[static_cast<int>(h)].fields[f->str()]);
}
void SetString(intptr_t h, const UnicodeString* f, const UnicodeString* v) {
    gLists[static_cast<int>(h)].fields[f->str()] = v->str();
}

// A pointer template argument needs an object with static storage; a string literal would not
// compile there.
constexpr char kCLST[] = "CLST", kBase[] = "ALST_Base", kFacility[] = "CLST_EI_Facility", kVde[] = "CLST_VDE_0100",
               kCustomer[] = "CLST_Customer", kInventory[] = "CLST_Inventory";

class ListDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        host::RegisterAddInMethods();
        host::RegisterFunction("CLST", "NewLink", host::AsFunction(&NewLink<kCLST>));
        host::RegisterFunction("ALST_Base", "NewLink", host::AsFunction(&NewLink<kBase>));
        host::RegisterFunction("CLST_EI_Facility", "NewLink", host::AsFunction(&NewLink<kFacility>));
        host::RegisterFunction("CLST_VDE_0100", "NewLink", host::AsFunction(&NewLink<kVde>));
        host::RegisterFunction("CLST_Inventory", "NewLink", host::AsFunction(&NewLink<kInventory>));
        host::RegisterFunction("CLST_Customer", "NewLink", host::AsFunction(&NewLink<kCustomer>));
        // Entered here for CLST and CLST_Customer alone; the facility list's release in the first
        // test comes through the CLST entry.
        host::RegisterFunction("CLST", "DelLink", host::AsFunction(&DelLink));
        host::RegisterFunction("CLST_Customer", "DelLink", host::AsFunction(&DelLink));
        host::RegisterFunction("CLST", "SetTableDialog", host::AsFunction(&SetTableDialog));
        host::RegisterFunction("CLST", "GetCurrID", host::AsFunction(&GetCurrID));
        host::RegisterFunction("CLST", "Eof", host::AsFunction(&Eof));
        host::RegisterFunction("CLST", "First", host::AsFunction(&First));
        host::RegisterFunction("CLST", "Next", host::AsFunction(&Next));
        host::RegisterFunction("CLST", "ExecuteSelectLST", host::AsFunction(&Select));
        host::RegisterFunction("CLST_Customer", "ExecuteSelectLST", host::AsFunction(&Select));
        host::RegisterFunction("CLST", "GetStringValueOf", host::AsFunction(&GetString));
        host::RegisterFunction("CLST", "SetStringValueOf", host::AsFunction(&SetString));
        session = new host::AddInSession(ZENTA_ADDIN_PATH);
        ASSERT_TRUE(session->Bind());
    }
    static void TearDownTestSuite() { delete session; }
    void SetUp() override { gDelLinks.clear(); }
    static host::AddInSession* session;
};
host::AddInSession* ListDialogs::session = nullptr;

TEST_F(ListDialogs, TheMostDerivedClassMakesTheHostHalfAndCLSTReleasesIt) {
    {
        AW::CLST_EI_Facility list;
        ASSERT_EQ(gLists.count(list.hostHandle), 1u);
        EXPECT_EQ(gLists[list.hostHandle].newLinkClass, "CLST_EI_Facility");
        EXPECT_EQ(list.TableDialog(), 32);
        EXPECT_EQ(gLists[list.hostHandle].tableDialog, 0) << "derived lists keep their number to themselves";
    }
    EXPECT_EQ(gDelLinks, std::vector<std::string>{"CLST_EI_Facility"}) << "one CLST.DelLink";
    {
        AW::CLST numbered(10);
        EXPECT_EQ(gLists[numbered.hostHandle].tableDialog, 10);
        AW::CLST_Customer customers;
        EXPECT_EQ(gLists[customers.hostHandle].newLinkClass, "CLST_Customer");
    }
    // One release from the first block and two from the second.
    EXPECT_EQ(gDelLinks.size(), 3u);
}

TEST_F(ListDialogs, PositioningWalksToTheWantedRow) {
    AW::CLST_VDE_0100 list;
    list.First();
    while (list.GetCurrID() != 22 && !list.Eof()) list.Next();
    EXPECT_EQ(list.GetCurrID(), 22);
    // No row holds 99: three steps lead from row 0 to row 3, where the id is 0 and Eof ends the
    // loop.
    list.First();
    while (list.GetCurrID() != 99 && !list.Eof()) list.Next();
    EXPECT_TRUE(list.Eof());
    EXPECT_EQ(list.GetStringValueOf(u"F_ANLAGE"), u"");
    // The fake keeps its fields per list and not per row, so this works although the list stands
    // past its end.
    list.SetStringValueOf(u"F_ANLAGE", u"Halle 3");
    EXPECT_EQ(list.GetStringValueOf(u"F_ANLAGE"), u"Halle 3");
}

TEST_F(ListDialogs, SelectionAndDuplicationWithoutTheHostFunction) {
    AW::CLST_Customer customers;
    EXPECT_EQ(customers.ExecuteSelectLST(), 0) << "nothing chosen";
    gLists[customers.hostHandle].chosen = 4711;
    EXPECT_EQ(customers.ExecuteSelectLST(), 4711);
    AW::CLST_EI_Facility facilities;
    EXPECT_EQ(facilities.DupCurTree(), 0);  // this host offers no DupCurTree
    // Asked again so that the absent function answers 0 on a repeated call too.
    EXPECT_EQ(facilities.DupCurTree(), 0);
}

TEST_F(ListDialogs, DelObjectDestroysAWholeDerivedListWithoutDelLink) {
    auto newObject = session->EntryAs<void* (*)(intptr_t)>("CLST_Inventory", "NewObject");
    auto delObject = session->EntryAs<void (*)(void*)>("CLST_Inventory", "DelObject");
    ASSERT_TRUE(newObject && delObject);
    // 12345 has no entry in gLists; the object simply takes the handle it is given.
    void* p = newObject(12345);
    EXPECT_EQ(static_cast<AW::CLST*>(p)->hostHandle, 12345);
    EXPECT_EQ(static_cast<AW::CLST*>(p)->TableDialog(), 3);
    delObject(p);
    // A DelLink call would have logged an entry, even for this unknown handle, because operator[]
    // would have made a list with an empty class name.
    EXPECT_TRUE(gDelLinks.empty());
}

}  // namespace
