// Value lists, Def.json definition lists, element objects and the complete data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "support/TempFolder.h"
#include "xml/VARN_M_CompleteXMLObject.h"
#include "xml/VARN_M_DefList.h"
#include "xml/VARN_M_ValueLists.h"

using namespace VARN_M;

namespace {

// The array size is deduced, so one helper serves lists of different lengths. The match is plain
// element equality, with no trimming, case folding or substring search.
template <size_t N>
bool In(const std::array<UnicodeString, N>& list, const UnicodeString& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

TEST(ValueLists, HoldTheTextsExactly) {
    EXPECT_TRUE(In(RatedCurrents, u"16A"));
    EXPECT_FALSE(In(RatedCurrents, u"16 A"));
    EXPECT_FALSE(In(RatedCurrents, u"16a"));
    EXPECT_FALSE(In(RatedCurrents, u"50A"));
    EXPECT_TRUE(In(CharacteristicsFull, u"B"));
    // A combined text does not match through its parts: "B" is an entry, "B/L" is not.
    EXPECT_FALSE(In(CharacteristicsFull, u"B/L"));
    EXPECT_TRUE(In(CharacteristicsFull, u"gL/gG <0.2s"));
    EXPECT_TRUE(In(RcdKinds, u"RCD"));
    // The two RCD lists must stay apart: "RCD" is found only among the kinds, "A" only among the
    // types.
    EXPECT_FALSE(In(RcdTypes, u"RCD"));
    EXPECT_TRUE(In(RcdTypes, u"A - EV"));
    EXPECT_FALSE(In(RcdKinds, u"A"));
    EXPECT_EQ(RcdTypes[0], u"A");
    // Checks by index pin the order as well as the content, so inserting an entry further forward
    // breaks this line.
    EXPECT_EQ(CharacteristicsFull[17], u"PKZM 8");
    EXPECT_EQ(FamilyModelCodes[0], u"T863");
    EXPECT_TRUE(UnicodeString(u"T863P").Contains(FamilyModelCodes[0]));
    // Length counts ANSI bytes: two letters plus the single byte B2 give 3, while the UTF-8 form
    // in the last check would take 4.
    EXPECT_EQ(SquareMillimetreText.Length(), 3);
    EXPECT_EQ(SquareMillimetreText, AnsiString("mm\xB2"));
    EXPECT_FALSE(SquareMillimetreText == AnsiString("mm\xC2\xB2"));
}

class DefListFile : public ::testing::Test {
protected:
    CDefList Parse(const std::string& content, bool expected = true) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it. Binary mode keeps line ends as written.
        std::ofstream(folder / "Def.json", std::ios::binary) << content;
        CJsonList reader(UnicodeString(u"C:\\Def.json"));
        EXPECT_EQ(reader.Parse(), expected) << content;
        return reader.GetDefList();
    }
    // googletest builds a new fixture for each test, so no Def.json is carried over from one test
    // to another.
    testing_support::TempFolder folder;
};

TEST_F(DefListFile, FillsTheFourMapsInKeyOrder) {
    CDefList lists = Parse(R"({
        // comments are allowed
        "DATA": {
          "RCD-KIND": [{"KEY": "RCD", "NAME": "Fehlerstromschutz"}, {"KEY": "PRCD-S", "NAME": "ortsveränderlich"}],
          "RCD-TYPE": [{"KEY": "A", "NAME": "first"}, {"KEY": "A", "NAME": "second"}, {"KEY": "B"}],
          "CHARACTERISTIC": [{"NAME": "no key"}, {"KEY": 5, "NAME": "x"}, 7, null, {"KEY": "C", "NAME": 3}],
          "EQUIP-KIND": [{"KEY": "A", "NAME": "same key, other map"}]
        },
        "OTHER": 1})");
    // The size is asserted before any lookup with [], because looking up an absent key would add
    // it and change the count.
    ASSERT_EQ(lists.RcdKinds.size(), 2u);
    EXPECT_EQ(lists.RcdKinds.begin()->first, u"PRCD-S") << "ordinal key order";
    // The file's bytes are taken as ANSI text: UTF-8 "ä" arrives as two characters.
    EXPECT_EQ(lists.RcdKinds[u"PRCD-S"], u"ortsver\u00C3\u00A4nderlich");
    // With a repeated key the later element wins; B, which has no NAME, gets an empty text.
    EXPECT_EQ(lists.RcdTypes[u"A"], u"second");
    EXPECT_EQ(lists.RcdTypes[u"B"], u"");
    // Five elements give two entries: the missing key, the numeric key, 7 and null all end up
    // under the empty key, and C stands alone with its non-text name dropped.
    ASSERT_EQ(lists.Characteristics.size(), 2u);
    EXPECT_EQ(lists.Characteristics[u""], u"") << "unusable elements leave one empty entry";
    EXPECT_EQ(lists.Characteristics[u"C"], u"");
    EXPECT_EQ(lists.EquipmentKinds[u"A"], u"same key, other map");
}

TEST_F(DefListFile, ShapesThatAreNotDefinitionLists) {
    struct Case {
        const char* content;
        bool ok;
        size_t kinds;
    };
    // An empty file and an object without DATA count as success with no entries; a wrong root,
    // broken syntax or a DATA that is not an object must fail. The third row, with its one entry,
    // shows that the zero counts come from the content and not from a file that was never read.
    const Case cases[] = {
        {"", true, 0},
        {"{}", true, 0},
        {"{\"DATA\": {\"RCD-KIND\": [{\"KEY\": \"RCD\", \"NAME\": \"n\"}]}}", true, 1},
        {"[1, 2]", false, 0},
        {"{\"DATA\": {\"RCD-KIND\": [}", false, 0},
        {"{\"DATA\": 5}", false, 0},
    };
    for (const Case& c : cases) {
        CDefList lists = Parse(c.content, c.ok);
        EXPECT_EQ(lists.RcdKinds.size(), c.kinds) << c.content;
        EXPECT_TRUE(lists.RcdTypes.empty() && lists.Characteristics.empty() && lists.EquipmentKinds.empty());
    }
    // A file that does not exist is treated like an empty one: success and empty lists.
    CJsonList missing(UnicodeString(u"C:\\none.json"));
    EXPECT_TRUE(missing.Parse());
    EXPECT_TRUE(missing.GetDefList().RcdKinds.empty());
}

TEST(ElementObjects, FreshObjectsAndEquality) {
    CStr_RCD rcd(nullptr);
    EXPECT_EQ(rcd.GetTypeId(), 4);
    EXPECT_EQ(rcd.GetParent(), nullptr);
    EXPECT_FALSE(rcd.missingParameters);
    EXPECT_EQ(rcd.hostTreeId, 0);
    EXPECT_EQ(rcd.writeKind, 0);
    EXPECT_TRUE(rcd.id.IsEmpty() && rcd.guid.IsEmpty() && rcd.nominalcurrent.IsEmpty());
    CStr_CIRCUIT circuit(&rcd);
    EXPECT_EQ(circuit.GetParent(), &rcd);
    // These numbers are what the finders take as their kind argument, for example 2 for a building
    // and 3 for a cabinet, so they must not be renumbered.
    const std::pair<int, int> kinds[] = {{CStr_CUSTOMER(nullptr).typeId, 1},
                                         {CStr_BUILDING(nullptr).typeId, 2},
                                         {CStr_DISTRIBUTIONCABINET(nullptr).typeId, 3},
                                         {CMeasurementObject(nullptr).typeId, 6},
                                         {CStr_ELECTRICALEQUIPMENT(nullptr).typeId, 7},
                                         {CStr_REPORT(nullptr).typeId, 8},
                                         {CStr_MACHINE(nullptr).typeId, 9},
                                         {CStr_GROUNDING(nullptr).typeId, 10},
                                         {CStr_RCM(nullptr).typeId, 11},
                                         {CStr_EP_CONDUCTOR(nullptr).typeId, 12},
                                         {CStr_EP_BUSBAR(nullptr).typeId, 13},
                                         {CStr_IMD(nullptr).typeId, 14},
                                         {CStr_MEASURINGPOINT(nullptr).typeId, 15}};
    for (auto [got, want] : kinds)
        EXPECT_EQ(got, want);
    CStr_Base a, b;
    a.id = b.id = "1";
    a.txt = b.txt = "x";
    // Differing comments leave two objects equal, whereas a differing txt does not.
    a.comment = "one";
    b.comment = "two";
    EXPECT_TRUE(a == b);
    b.txt = "y";
    EXPECT_FALSE(a == b);
}

TEST(ElementObjects, FindersSkipNullsAndOtherKinds) {
    CStr_BUILDING b1(nullptr), b2(nullptr);
    CStr_DISTRIBUTIONCABINET cab(nullptr);
    b1.dbno = "";
    cab.dbno = "0";
    cab.txt = "Main";
    cab.id = "7";
    b2.dbno = "0";
    b2.txt = "Main";
    b2.id = "7";
    // The cabinet carries the same dbno, txt and id as b2, so only the kind tells them apart, and
    // the nulls at 0 and 3 must be stepped over.
    CObjectPtrVec v{nullptr, &b1, &cab, nullptr, &b2};
    EXPECT_EQ(FindObjectByDbNo(v.begin(), v.end(), 2, 0), v.begin() + 4) << "0 matches \"0\", not empty";
    EXPECT_EQ(FindObjectByDbNoText(v.begin(), v.end(), 3, u"0"), v.begin() + 2);
    EXPECT_EQ(FindObjectByTxt(v.begin(), v.end(), 2, "Main"), v.begin() + 4);
    EXPECT_EQ(FindObjectByTxt(v.begin(), v.end(), 2, "main"), v.end());
    // The range stops just before b2, so the result is the end that was passed in, not v.end().
    // Callers must compare against their own end.
    EXPECT_EQ(FindObjectById(v.begin(), v.begin() + 4, 2, "7"), v.begin() + 4)
        << "last when none in the range";
    // This number exceeds 32 bits, so it is found only if the search keeps the full 64-bit value.
    b1.dbno = "12345678901";
    EXPECT_EQ(FindObjectByDbNo(v.begin(), v.end(), 2, 12345678901LL), v.begin() + 1);
}

namespace {
// The destructors below write through this without a null check, so a test must point it at a live
// vector before any such object dies.
std::vector<int>* gDeleted = nullptr;
class Tracked : public CStr_DBBase {
public:
    Tracked(int n) : CStr_DBBase(2, nullptr), n_(n) {}
    ~Tracked() override { gDeleted->push_back(n_); }

private:
    int n_;
};
}  // namespace

TEST(CompleteDataSet, StartsEmptyAndDeletesEachElementOnceLastFirst) {
    std::vector<int> deleted;
    gDeleted = &deleted;
    {
        CCompleteXMLObject data;
        EXPECT_TRUE(data.Root.version.IsEmpty());
        EXPECT_TRUE(data.Database.ObjectList.empty());
        EXPECT_EQ(data.Database.InstallationCount, 0);
        EXPECT_EQ(data.Database.MachineCount, 0);
        for (int i = 1; i <= 3; ++i)
            data.Database.ObjectList.push_back(new Tracked(i));
        // Two index entries name an object that is also in the list. If the index owned its
        // objects too, 1 would be recorded more than once.
        data.Database.GuidIndex[u"a"] = data.Database.ObjectList[0];
        data.Database.GuidIndex[u"b"] = data.Database.ObjectList[0];
    }
    EXPECT_EQ(deleted, (std::vector<int>{3, 2, 1}));
    gDeleted = nullptr;
}

namespace {
// An element object for the data set's own blocks, numbered as it is made.
class Numbered : public CStr_DBBase {
public:
    explicit Numbered(CStr_DBBase* parent) : CStr_DBBase(3, parent), n_(++made) {
        txt = "a text too long to be kept inside the string itself";
    }
    ~Numbered() override { gDeleted->push_back(n_); }
    // Shared by all instances and never reset by the class, so a test that relies on the numbers
    // sets it to 0 first.
    static inline int made = 0;

private:
    int n_;
};
}  // namespace

TEST(CompleteDataSet, ElementsInItsBlocksAndElementsOfNewAreDestroyedOnceInListOrder) {
    std::vector<int> deleted;
    gDeleted = &deleted;
    Numbered::made = 0;
    {
        CDatabaseObject db;
        // Enough for several blocks; objects of new stand between them.
        for (int i = 1; i <= 600; ++i) {
            if (i % 100 == 0)
                db.ObjectList.push_back(new Tracked(-i));
            else {
                // MakeElement both builds the object and appends it, so there is no push_back here
                // as there is for objects of new.
                Numbered* made = db.MakeElement<Numbered>(nullptr);
                EXPECT_EQ(made, db.ObjectList.back()) << "appended";
            }
        }
        // A null entry must be passed over on destruction; it adds nothing to the record.
        db.ObjectList.push_back(nullptr);
        ASSERT_EQ(db.ObjectList.size(), 601u);
        // The bound leaves out the trailing null, and the condition skips the Tracked places,
        // which have no text set.
        for (size_t i = 0; i + 1 < db.ObjectList.size(); ++i)
            if ((i + 1) % 100) {
                EXPECT_EQ(db.ObjectList[i]->txt, "a text too long to be kept inside the string itself");
            }
        // Moved about as a caller may move them: the list's order is the order of destruction.
        std::swap(db.ObjectList[0], db.ObjectList[599]);
    }
    // What each place of the list held: the number of its Numbered, or minus the place for new.
    std::vector<int> numberAt;
    // Only Numbered places advance n, so it falls behind i: place 101 holds 100 and place 599
    // holds 594.
    int n = 0;
    for (int i = 1; i <= 600; ++i) numberAt.push_back(i % 100 == 0 ? -i : ++n);
    std::swap(numberAt[0], numberAt[599]);
    // Destruction runs from the back of the list. After the swap the record therefore starts with
    // 1, then 594, and ends with -600.
    const std::vector<int> expected(numberAt.rbegin(), numberAt.rend());
    EXPECT_EQ(deleted, expected);
    gDeleted = nullptr;
}
