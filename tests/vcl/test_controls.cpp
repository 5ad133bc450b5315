/*
 * Drives menus, page controls, trees and grids without a screen, through direct calls and through
 * a script that plays the user. The script test installs its driver, shows a modal dialog that the
 * script's last step closes, and then reads the choices from the dialog's controls. The tree test
 * works on pixel coordinates, so its numbers depend on the fixed row height and indent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/ScriptDriver.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace {

TEST(Menus, ItemsOwnTheirSubItemsAndRadioItemsExcludeEachOther) {
    TForm form(nullptr);
    TMainMenu* menu = new TMainMenu(&form);
    auto* file = new TMenuItem(&form);
    file->SetCaption(u"&Datei");
    menu->GetItems()->Add(file);
    TMenuItem* radio[3];
    for (auto& r : radio) {
        r = new TMenuItem(&form);
        r->SetRadioItem(true);
        // Clicking such an item checks it without any code in OnClick; being a radio item, it then
        // unchecks its siblings.
        r->SetAutoCheck(true);
        file->Add(r);
    }
    radio[0]->SetCaption(u"COM&1");
    int clicks = 0;
    radio[1]->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    radio[0]->Click();
    radio[1]->Click();
    EXPECT_FALSE(radio[0]->GetChecked());
    EXPECT_TRUE(radio[1]->GetChecked());
    EXPECT_EQ(clicks, 1);
    radio[1]->SetEnabled(false);
    // A disabled item ignores the click, so the count stays at 1.
    radio[1]->Click();
    EXPECT_EQ(clicks, 1);
    // Find ignores the hotkey mark and the case: \"datei\" matches \"&Datei\".
    EXPECT_EQ(menu->GetItems()->Find(u"datei"), file);
    EXPECT_EQ(file->Find(u"COM1"), radio[0]);
    EXPECT_EQ(radio[2]->GetMenuIndex(), 2);
    // An item that already sits in a menu cannot be added a second time, not even to the same
    // parent.
    EXPECT_THROW(file->Add(radio[2]), EInvalidOperation);
    delete radio[0];
    EXPECT_EQ(file->Count(), 2);
    delete file;  // frees its items, which leave the form's components
    // Menu, file and three radio items made five components; radio[0] went first, then file with
    // the other two, which leaves the menu.
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(StripHotkey(u"&Speichern && Schließen"), u"Speichern & Schließen");
}

// A dialog built in code with named controls, because the script finds them by name. The tree sits
// on page 0 and the grid on page 1, so the script has to work across both pages.
class TDLG_Choose : public TForm {
    ZENTA_CLASS(TDLG_Choose, TForm)
public:
    explicit TDLG_Choose(TComponent* owner = nullptr) : TForm(owner) {
        pages = new TPageControl(this);
        pages->SetName(u"fPages");
        pages->SetParent(this);
        for (const char16_t* caption : {u"Allgemein", u"Schnittstelle"}) {
            auto* sheet = new TTabSheet(this);
            sheet->SetCaption(caption);
            sheet->SetPageControl(pages);
        }
        tree = new TTreeView(this);
        tree->SetName(u"fTree");
        tree->SetParent(pages->Pages(0));
        TTreeNode* customer = tree->AddChild(nullptr, u"Kunde");
        tree->AddChild(customer, u"Anlage 1");
        tree->AddChild(customer, u"Anlage 2");
        grid = new TStringGrid(this);
        grid->SetName(u"fGrid");
        grid->SetParent(pages->Pages(1));
        grid->SetColCount(2);
        grid->SetRowCount(3);
        grid->SetCell(0, 1, u"COM1");
        grid->SetCell(0, 2, u"COM4");
        auto* ok = new TButton(this);
        ok->SetName(u"fBtn_Ok");
        ok->SetParent(this);
        // A modal result on the button ends ShowModal with that value when it is pressed, with no
        // click handler.
        ok->SetModalResult(mrOk);
    }
    TPageControl* pages;
    TTreeView* tree;
    TStringGrid* grid;
};

TEST(Controls, AScriptChoosesPagesTreeNodesAndGridRows) {
    // The raw string keeps the JSON escape, so the tree value reads kunde\\Anlage 2, a path from
    // the root; its small k still finds Kunde.
    auto steps = ui::ScriptDriver::Parse(R"({"steps": [{"form": "TDLG_Choose", "do": [
        {"choose": "fTree", "value": "kunde\\Anlage 2"}, {"choose": "fPages", "value": "Schnittstelle"},
        {"choose": "fGrid", "value": "COM4"}, {"press": "fBtn_Ok"}]}]})");
    auto driver = std::make_unique<ui::ScriptDriver>(steps);
    // Ownership moves into Install below, so this plain pointer is kept for reading the failures.
    ui::ScriptDriver* script = driver.get();
    auto previous = ui::Install(std::move(driver));
    TDLG_Choose form;
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(script->Failures().empty()) << (script->Failures().empty() ? "" : script->Failures()[0]);
    // Puts the former driver back for later tests. The script driver that Install hands back is
    // dropped here, so script must not be used after this line.
    ui::Install(std::move(previous));
    ASSERT_NE(form.tree->GetSelected(), nullptr);
    EXPECT_EQ(form.tree->GetSelected()->Path(), u"Kunde\\Anlage 2");
    EXPECT_EQ(form.pages->GetActivePageIndex(), 1);
    EXPECT_FALSE(form.pages->Pages(0)->GetVisible());
    // COM4 stands in column 0, row 2, and choosing a value selects the row that holds it.
    EXPECT_EQ(form.grid->GetRow(), 2);
    EXPECT_EQ(form.tree->NodeCount(), 3);
    // Deleting Kunde takes both children along, the selected one among them, so the selection has
    // to become null.
    form.tree->Delete(form.tree->FindNode(u"Kunde"));
    EXPECT_EQ(form.tree->GetSelected(), nullptr);
    EXPECT_EQ(form.tree->NodeCount(), 0);
    // Columns run from 0 to 1, so column 2 is refused.
    EXPECT_THROW(form.grid->Cells(2, 0), EListError);
}

}  // namespace

namespace {

// The tree's rows on their fixed geometry: what a point hits, what a click does, and siblings
// kept in the locale's order of their texts.
TEST(Controls, TreeNodesAreSortedAndAClickHitsTheirButtonBoxImageOrLabel) {
    TTreeView tree;
    tree.SetBounds(0, 0, 300, 200);
    tree.SetSortType(stText);
    tree.CheckBoxes = true;
    tree.Images = {TTreeImage{u"res:A", 12, 12, u"(a)"}};
    TTreeNode* root = tree.AddChild(nullptr, u"Kunde");
    for (const char16_t* text : {u"b", u"B", u"a", u"Z"}) {
        TTreeNode* n = tree.AddChild(root, text);
        n->StateIndex = 2;
        n->ImageIndex = 0;
    }
    std::vector<UnicodeString> order;
    for (int i = 0; i < root->Count(); ++i) order.push_back(root->Item(i)->GetText());
    // Letters before their case, a lower-case letter before its capital.
    EXPECT_EQ(order, (std::vector<UnicodeString>{u"a", u"b", u"B", u"Z"}));
    EXPECT_EQ(tree.ShownNodes().size(), 1u) << "the root is collapsed";
    root->StateIndex = 2;
    // Row 0: indent 0..18 is the button of the root (it has children), the box 19..34, the
    // image 35..46, the label from 47, five characters wide.
    const struct {
        int x;
        THitTest hit;
    } cases[] = {{5, htOnButton}, {20, htOnStateIcon}, {40, htOnIcon}, {50, htOnLabel}, {47 + 30, htOnRight}};
    for (const auto& c : cases) EXPECT_EQ(tree.GetHitTestAt(c.x, 5), c.hit) << c.x;
    EXPECT_EQ(tree.GetHitTestAt(50, 17), htNowhere) << "no second row";
    EXPECT_EQ(tree.GetNodeAt(100, 5), nullptr) << "beside the label, without row select";
    tree.RowSelect = true;
    EXPECT_EQ(tree.GetNodeAt(100, 5), root);
    tree.ClickAt(5, 5);
    EXPECT_TRUE(root->Expanded);
    ASSERT_EQ(tree.ShownNodes().size(), 5u);
    TRect box = tree.StateIconRect(root->Item(2));
    // The root's box starts at 19 and one more level adds 19, giving 38. The root is row 0, a is
    // row 1, b row 2 and B row 3, so the top is 3 * 17 = 51.
    EXPECT_EQ(box, Bounds(38, 3 * 17, 16, 17)) << "one level further in";
    tree.ClickAt(box.Left + 1, box.Top + 1);
    EXPECT_EQ(root->Item(2)->StateIndex, 1) << "a left click on the box switches it";
    EXPECT_EQ(tree.GetSelected(), root->Item(2));
    tree.ClickAt(box.Left + 1, box.Top + 1, mbRight);
    EXPECT_EQ(root->Item(2)->StateIndex, 1) << "the right button leaves it";
    // Pos counts from 1 and returns 0 for no match. The line sought shows the selection mark, the
    // cleared box, the image's text and the label.
    EXPECT_NE(tree.Describe().Pos(u"\n      > [ ] (a) B"), 0) << tree.Describe().ToUtf8();
}

}  // namespace
