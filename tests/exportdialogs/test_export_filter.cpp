// The export filter under the script driver: the tree it shows with its siblings sorted, what a
// click on a node does to the node, those below and those above it, and what is exported after
// OK, in the order the tree shows it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/U_VARNM_ExportFilter.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "importui/ScriptFixture.h"
#include "platform/vcl/Bitmap.h"
#include "platform/win/Kernel32.h"

namespace {

using importui_test::Scripted;
using VARN_M::CStr_DBBase;

// Runs the export filter form with scripted clicks and checks the state of its nodes, the tree it
// shows and the elements left in the list afterwards. Fill builds the list, Action and Script
// assemble the JSON steps, and a Scripted object set up before the form supplies them while
// Execute runs. Execute with OK reduces and reorders the list it was given, so a test that opens a
// second form calls Fill again first. Elements are told apart by their dbno, numbered 1 to 9 in
// the order they are added.
UnicodeString Label(const char* text, int typeText) {
    return UnicodeString::FromUtf8(text) + u" [" + VARN_M::DialogText(typeText) + u"]";
}

// Two customers; the first has two buildings, one with two cabinets, devices and circuits.
// The list holds parents before their children, not in the order of their names.
class ExportFilter : public ::testing::Test {
protected:
    void SetUp() override { Fill(); }
    // A fresh list of the elements.
    void Fill() {
        // The element pointers of the fixture are assigned anew below, so they always refer to the
        // current list. A copy kept from before a second Fill would not.
        db = std::make_unique<VARN_M::CDatabaseObject>();
        zeta = Add(new VARN_M::CStr_CUSTOMER(nullptr), "Zeta GmbH", 1);
        werk = Add(new VARN_M::CStr_BUILDING(zeta), "Werk", 2);
        uv2 = Add(new VARN_M::CStr_DISTRIBUTIONCABINET(werk), "UV2", 3);
        Add(new VARN_M::CStr_RCD(uv2), "FI 1", 4);
        Add(new VARN_M::CStr_CIRCUIT(uv2), "Licht", 5);
        uv1 = Add(new VARN_M::CStr_DISTRIBUTIONCABINET(werk), "UV1", 6);
        CStr_DBBase* unnamed = Add(new VARN_M::CStr_CIRCUIT(uv1), "", 7);
        // With an empty text the node is labelled by its id, which the test of the shown tree
        // looks for as F7.
        unnamed->id = "F7";
        Add(new VARN_M::CStr_BUILDING(zeta), "Halle", 8);
        Add(new VARN_M::CStr_CUSTOMER(nullptr), "Alpha KG", 9);
    }
    CStr_DBBase* Add(CStr_DBBase* element, const char* txt, int dbno) {
        element->txt = AnsiString(UnicodeString::FromUtf8(txt));
        element->dbno = AnsiString(std::to_string(dbno).c_str());
        db->ObjectList.push_back(element);
        return element;
    }
    std::vector<int> DbNos() const {
        std::vector<int> out;
        for (const CStr_DBBase* e : db->ObjectList) out.push_back(std::stoi(e->dbno.c_str()));
        return out;
    }
    // The paths of the nodes, as a driver names them.
    UnicodeString Zeta() const { return Label("Zeta GmbH", 300030060); }
    // A path joins the labels from the customer downwards with a backslash, so each label must
    // match the node's text including the bracketed type.
    UnicodeString Werk() const { return Zeta() + u"\\" + Label("Werk", 300030055); }
    UnicodeString Uv1() const { return Werk() + u"\\" + Label("UV1", 300030401); }
    UnicodeString Uv2() const { return Werk() + u"\\" + Label("UV2", 300030401); }
    UnicodeString Fi1() const { return Uv2() + u"\\" + Label("FI 1", 700020214); }
    static std::string Action(const char* verb, const UnicodeString& value) {
        std::string v = value.ToUtf8();
        std::string escaped;
        // The path separator is a backslash, which JSON reads as an escape, so each one is doubled
        // before it goes into the script.
        for (char c : v) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        // The trailing comma is needed because Script always appends the button press as the last
        // step; actions can thus be chained or left empty.
        return std::string(R"({")") + verb + R"(": "TreeView", "value": ")" + escaped + R"("}, )";
    }
    static std::string Script(const std::string& actions, const char* button = "fB_OK") {
        return R"({"steps": [{"form": "TTDLG_ExportFilter", "do": [)" + actions + R"({"press": ")" + button + R"("}]}]})";
    }
    static int State(const TTDLG_ExportFilter& form, const UnicodeString& path) {
        TTreeNode* n = form.TreeView->FindNode(path);
        // A path that finds no node gives -99, which differs from the states the tests expect: 2
        // for on, 1 for off and -1 for a node without a box.
        return n ? n->StateIndex : -99;
    }

    std::unique_ptr<VARN_M::CDatabaseObject> db;
    CStr_DBBase *zeta = nullptr, *werk = nullptr, *uv1 = nullptr, *uv2 = nullptr;
};

TEST_F(ExportFilter, ClicksSwitchCustomersBuildingsAndCabinetsAndWhatHangsOnThem) {
    struct Case {
        const char* name;
        std::string actions;
        std::vector<int> exported;
    };
    // Unchecking Werk (2) drops everything below it, 3 to 7, and leaves 9, 1 and 8. Checking UV1
    // (6) under the switched-off Zeta brings back its circuit 7 and its ancestors 2 and 1, but
    // neither Halle (8) nor UV2 (3).
    const Case cases[] = {
        // Display order: customers by name, then depth first with siblings by name.
        {"nothing changed", "", {9, 1, 8, 2, 6, 7, 3, 4, 5}},
        {"a building unchecked", Action("uncheck", Werk()), {9, 1, 8}},
        {"a click on the label switches too", Action("press", Werk()), {9, 1, 8}},
        {"a cabinet checked under an unchecked customer", Action("uncheck", Zeta()) + Action("check", Uv1()),
         {9, 1, 2, 6, 7}},
        {"a click on a device changes nothing", Action("press", Fi1()), {9, 1, 8, 2, 6, 7, 3, 4, 5}},
        {"the customer switched off and on again", Action("press", Zeta()) + Action("press", Zeta()),
         {9, 1, 8, 2, 6, 7, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        // The row before has reduced the list, so each row starts from a full one.
        Fill();
        Scripted s(Script(c.actions));
        TTDLG_ExportFilter form;
        EXPECT_TRUE(form.Execute(1, *db)) << c.name;
        s.ExpectFitted();
        EXPECT_EQ(DbNos(), c.exported) << c.name;
    }
}

TEST_F(ExportFilter, TheTreeShowsSortedLabelsWithBoxesAndTheLegendsPictures) {
    Scripted s(Script(""));
    TTDLG_ExportFilter form;
    ASSERT_TRUE(form.Execute(1, *db));
    s.ExpectFitted();
    std::string shown;
    for (const std::string& line : s.Shown()) shown += line + "\n";
    const std::string customer = VARN_M::DialogText(300030060).ToUtf8();
    const std::string circuit = VARN_M::DialogText(300030403).ToUtf8();
    // Both customers are matched as adjacent lines: Alpha comes first although it was added last,
    // and has no children that could stand between them.
    const std::string expected = "TreeView:\n      [x] (+) Alpha KG [" + customer + "]\n      [x] (+) Zeta GmbH [" + customer + "]\n";
    EXPECT_NE(shown.find(expected), std::string::npos) << shown;
    EXPECT_NE(shown.find("[x] (.) F7 [" + circuit + "]"), std::string::npos) << "a circuit without text shows its id\n" << shown;
    // UV2 was added before UV1, so this order can only come from sorting.
    EXPECT_LT(shown.find("UV1 ["), shown.find("UV2 [")) << shown;
    EXPECT_NE(shown.find(VARN_M::DialogText(700020136).ToUtf8()), std::string::npos) << "the legend\n" << shown;
    // The legend shows the node pictures: green for what the user switches, red for what follows.
    EXPECT_TRUE(form.fImage_Green->GetVisible());
    EXPECT_EQ(form.fImage_Green->GetPictureName(), form.ImageList[1].picture);
    EXPECT_EQ(form.fImage_Red->GetPictureName(), form.ImageList[0].picture);
    struct Picture {
        const char16_t* resource;
        bool green;
    } const pictures[] = {{u"BMP_EXPORT_SWITCH", true}, {u"BMP_EXPORT_FOLLOW", false}};
    for (const Picture& p : pictures) {
        EXPECT_EQ(UnicodeString(u"res:") + p.resource, form.ImageList[p.green ? 1 : 0].picture);
        TBitmap bitmap;
        // The address of a function of the form selects the module whose resources are searched,
        // so the lookup does not assume that they are in the test executable.
        bitmap.LoadFromResourceName(ModuleOfAddress(reinterpret_cast<const void*>(&TTDLG_ExportFilter::ListContainsDbNo)),
                                    p.resource);
        // The offsets used below hold only for this format: 12 pixels of 4 bits take 6 bytes,
        // padded to 8 per row.
        ASSERT_EQ(bitmap.GetWidth(), 12);
        ASSERT_EQ(bitmap.GetHeight(), 12);
        ASSERT_EQ(bitmap.GetBitCount(), 4);
        // Count the pixels by the colour of their palette entry (blue, green, red quads).
        const std::vector<unsigned char>& dib = bitmap.Dib();
        int greens = 0, reds = 0;
        for (int row = 0; row < 12; ++row)
            for (int x = 0; x < 12; ++x) {
                // The pixels follow the 40-byte header and 16 palette entries of 4 bytes, so they
                // start at byte 104. Row 1, x 5 is in byte 104 + 8 + 2 = 114.
                unsigned char b = dib[40 + 64 + static_cast<size_t>(row * 8 + x / 2)];
                // Two pixels share a byte, with the left one in the high half; x 5 is odd and
                // takes the low half.
                int index = x % 2 ? b & 0x0F : b >> 4;
                const unsigned char* quad = &dib[40 + static_cast<size_t>(index) * 4];
                // A pixel counts only if one channel is strong and the other two are weak, so
                // white, grey and black belong to neither colour.
                if (quad[1] > 0x80 && quad[2] < 0x40 && quad[0] < 0x40) ++greens;
                if (quad[2] > 0x80 && quad[1] < 0x40 && quad[0] < 0x40) ++reds;
            }
        EXPECT_GT(p.green ? greens : reds, 40) << UnicodeString(p.resource).ToUtf8();
        EXPECT_EQ(p.green ? reds : greens, 0) << UnicodeString(p.resource).ToUtf8();
    }
}

TEST_F(ExportFilter, ARightClickChecksOneNodeAndSwitchingOffNeverSwitchesTheAncestorsOn) {
    // Unchecking Werk first switches off UV2 and FI 1 with it; the right click then turns on UV2
    // alone.
    Scripted s(Script(Action("uncheck", Werk()) + Action("press", u"right:" + Uv2())));
    TTDLG_ExportFilter form;
    ASSERT_TRUE(form.Execute(1, *db));
    s.ExpectFitted();
    EXPECT_EQ(State(form, Uv2()), 2);
    EXPECT_EQ(State(form, Fi1()), 1) << "the nodes below stay as they were";
    EXPECT_EQ(State(form, Werk()), 1);
    // A cabinet without its building cannot be placed on the instrument: it stays out.
    EXPECT_EQ(DbNos(), (std::vector<int>{9, 1, 8}));

    Fill();
    // The right click has left UV2 on, so the plain click that follows switches it off.
    Scripted again(Script(Action("uncheck", Werk()) + Action("press", u"right:" + Uv2()) + Action("press", Uv2())));
    TTDLG_ExportFilter second;
    ASSERT_TRUE(second.Execute(1, *db));
    again.ExpectFitted();
    EXPECT_EQ(State(second, Uv2()), 1);
    EXPECT_EQ(State(second, Werk()), 1) << "switching a cabinet off leaves its building off";
    EXPECT_EQ(State(second, Zeta()), 2);
    // The box of a node that follows takes no click: the tree's own switch is taken back.
    TRect box = second.TreeView->StateIconRect(second.TreeView->FindNode(Fi1()));
    // An empty rectangle would make the click below miss the box and the unchanged state prove
    // nothing.
    ASSERT_GT(box.Width(), 0);
    second.TreeView->ClickAt(box.Left + 2, box.Top + 2);
    EXPECT_EQ(State(second, Fi1()), 1);
    // The hit test confirms that the click did land on the box, so the state stayed 1 because the
    // click was refused.
    EXPECT_EQ(second.TreeView->GetHitTestAt(box.Left + 2, box.Top + 2), htOnStateIcon);
}

TEST_F(ExportFilter, OnlyTheDevicesWithWhatCarriesThemAreShownForConfirmation) {
    // This element is an RCD by class but is written as kRcm. Neither it nor its cabinet UV1 is in
    // the result, so the write kind decides what counts as a device here.
    Add(new VARN_M::CStr_RCD(uv1), "Monitor", 10)->writeKind = VARN_M::kRcm;
    Scripted s(Script(Action("press", Fi1())));
    TTDLG_ExportFilter form;
    // With 0 the form only asks for confirmation: the tree has no boxes and the list is cut down
    // to FI 1 (4) and its ancestors 1, 2 and 3.
    ASSERT_TRUE(form.Execute(0, *db));
    s.ExpectFitted();
    EXPECT_EQ(DbNos(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(form.TreeView->CheckBoxes);
    EXPECT_EQ(form.TreeView->GetSelected(), form.TreeView->FindNode(Fi1())) << "a click only selects";
    // The value -1 means that the node exists but has no state picture; a missing node would give
    // -99.
    EXPECT_EQ(State(form, Fi1()), -1);
    EXPECT_FALSE(form.fImage_Green->GetVisible());

    Fill();
    Scripted cancel(Script(Action("uncheck", Zeta()), "fB_Cancel"));
    TTDLG_ExportFilter second;
    EXPECT_FALSE(second.Execute(1, *db));
    cancel.ExpectFitted();
    EXPECT_EQ(DbNos().size(), 9u) << "a cancelled filter leaves the list as it was";
    second.SetWidth(300);
    EXPECT_EQ(second.GetWidth(), 415) << "the form keeps its smallest width";
}

}  // namespace
