/*
 * Checks how forms, panels and buttons are placed, how text is measured, and when timers fire. The
 * layout tests build a parent, give its children alignments, anchors or grid cells, change the
 * parent's size and compare the resulting rectangles, so each number follows from the sizes set
 * just before. The font model and the timer clock are shared by the whole process; a test that
 * replaces one keeps the old value and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"

namespace {

TEST(Layout, AlignedChildrenFillTheClientAreaInTheirOrder) {
    TForm form(nullptr);
    // The dialog frame adds 6 pixels to the width and 29 to the height, so a client area of 300 x
    // 200 makes a form of 306 x 229.
    form.SetBorderStyle(bsDialog);
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    EXPECT_EQ(form.GetWidth(), 306);
    EXPECT_EQ(form.GetHeight(), 229);
    auto make = [&](TAlign a, int top, int size) {
        auto* p = new TPanel(&form);
        p->SetParent(&form);
        p->SetBounds(0, top, size, size);
        p->SetAlign(a);
        return p;
    };
    // The panel named second is made before first and still has to end below it, so the stacking
    // is not simply the order of creation.
    TPanel* bottom = make(alBottom, 150, 40);
    TPanel* second = make(alTop, 50, 20);
    TPanel* first = make(alTop, 0, 30);
    TPanel* left = make(alLeft, 0, 10);
    TPanel* client = make(alClient, 0, 5);
    struct Expect {
        TPanel* p;
        TRect r;
    };
    // The top panels take 30 + 20 and the bottom one 40 of the 200 pixels, which leaves 110 for
    // left and client; left takes 10 of the width, so client gets 290.
    const Expect expected[] = {
        {first, Bounds(0, 0, 300, 30)},  {second, Bounds(0, 30, 300, 20)}, {bottom, Bounds(0, 160, 300, 40)},
        {left, Bounds(0, 50, 10, 110)},  {client, Bounds(10, 50, 290, 110)},
    };
    for (const auto& e : expected) EXPECT_EQ(e.p->BoundsRect(), e.r);
    // Hiding a panel closes the gap; the form growing moves the bottom panel.
    first->Hide();
    // With the 30 pixels of the hidden panel free, second moves up to 0, bottom to 260 - 40 = 220,
    // and client gets 260 - 20 - 40 = 200 in height.
    form.SetClientHeight(260);
    EXPECT_EQ(second->BoundsRect(), Bounds(0, 0, 300, 20));
    EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 220, 300, 40));
    EXPECT_EQ(client->BoundsRect(), Bounds(10, 20, 290, 200));
}

// A form's constraints hold for the size it has when they are set and for every later change;
// a minimum wins over a smaller maximum as the window system resolves them.
TEST(Layout, AFormStaysWithinItsConstraints) {
    TForm form(nullptr);
    form.SetBounds(10, 20, 100, 100);
    // The order is least width, least height, greatest width, greatest height, and 0 means no
    // limit: a height of 900 is taken below while a width of 800 is cut to 600.
    form.SetConstraints({290, 210, 600, 0});
    EXPECT_EQ(form.BoundsRect(), Bounds(10, 20, 290, 210));
    const struct {
        int width, height, gotWidth, gotHeight;
    } sizes[] = {{50, 50, 290, 210}, {800, 900, 600, 900}, {400, 300, 400, 300}};
    for (const auto& c : sizes) {
        form.SetBounds(10, 20, c.width, c.height);
        EXPECT_EQ(form.GetWidth(), c.gotWidth) << c.width;
        EXPECT_EQ(form.GetHeight(), c.gotHeight) << c.height;
    }
    // The limit applies to the outer width, even when the change comes through the client area.
    form.SetClientWidth(1);
    EXPECT_EQ(form.GetWidth(), 290);
    // The form is 290 x 300 at this point, so setting the smaller maximum has to shrink it at
    // once, without another change of size.
    form.SetConstraints({0, 0, 200, 100});
    EXPECT_EQ(form.GetWidth(), 200);
    EXPECT_EQ(form.GetHeight(), 100);
    // Emptying the constraints lifts the old limits, so the width of 50 set next is taken as it
    // is.
    form.GetConstraints() = {};
    form.SetWidth(50);
    EXPECT_EQ(form.GetWidth(), 50);
}

TEST(Layout, AnchorsFollowTheParentsSize) {
    TPanel parent(nullptr);
    // Without a bevel the client area is the whole panel, so the expected positions need no
    // allowance for an edge.
    parent.SetBevelOuter(bvNone);
    parent.SetBounds(0, 0, 200, 100);
    auto make = [&](TAnchors a) {
        auto* c = new TButton(nullptr);
        c->SetParent(&parent);
        c->SetBounds(10, 10, 50, 20);
        c->SetAnchors(a);
        return c;
    };
    TButton* fixed = make({akLeft, akTop});
    TButton* stretched = make({akLeft, akTop, akRight});
    TButton* moved = make({akRight, akBottom});
    TButton* centred = make({});
    // The parent grows by 60 x 40. A control anchored on both sides widens by 60, one anchored
    // right and bottom moves by 60 and 40, and one without anchors moves by half of each: 10 + 30
    // and 10 + 20.
    parent.SetBounds(0, 0, 260, 140);
    EXPECT_EQ(fixed->BoundsRect(), Bounds(10, 10, 50, 20));
    EXPECT_EQ(stretched->BoundsRect(), Bounds(10, 10, 110, 20));
    EXPECT_EQ(moved->BoundsRect(), Bounds(70, 50, 50, 20));
    EXPECT_EQ(centred->BoundsRect(), Bounds(40, 30, 50, 20));
}

TEST(Layout, PanelsTakeTheirBevelsOffTheClientArea) {
    TPanel outer(nullptr);
    outer.SetBounds(0, 0, 100, 50);
    outer.SetBevelInner(bvLowered);
    // The outer bevel at its default, the inner bevel and this border of 2 together take 4 pixels
    // from every side, so 100 x 50 leaves the area from 4,4 to 96,46.
    outer.SetBorderWidth(2);
    auto* inner = new TPanel(nullptr);
    inner->SetParent(&outer);
    inner->SetAlign(alClient);
    EXPECT_EQ(inner->BoundsRect(), (TRect{4, 4, 96, 46}));
}

TEST(FontModel, MeasuresByTheDocumentedRule) {
    TCanvas canvas;
    canvas.Font()->SetHeight(-11);
    EXPECT_EQ(canvas.TextWidth(u"Abbrechen"), 9 * 6);
    EXPECT_EQ(canvas.TextHeight(u"Abbrechen"), 14);
    // The width is that of the longest line, 4 x 6 = 24, and the height that of two lines, 2 x 14
    // = 28; the line break itself has no width.
    EXPECT_EQ(canvas.TextExtent(u"ab\r\nabcd"), (TSize{24, 28}));
    canvas.Font()->SetStyle({fsBold});
    EXPECT_EQ(canvas.TextWidth(u"ab"), 14);
    canvas.Font()->SetStyle({});
    canvas.Font()->SetSize(12);  // 16 pixels
    EXPECT_EQ(canvas.Font()->GetHeight(), -16);
    EXPECT_EQ(canvas.TextWidth(u"x"), 8);
    FontModel old = SetFontModel({100, 0, 0});
    EXPECT_EQ(canvas.TextWidth(u"xy"), 32);
    EXPECT_EQ(canvas.TextHeight(u"xy"), 16);
    SetFontModel(old);
}

TEST(FontModel, LabelsSizeThemselvesAndDrawAligned) {
    TPanel panel(nullptr);
    auto* label = new TLabel(nullptr);
    label->SetParent(&panel);
    label->SetBounds(100, 5, 10, 10);
    label->SetCaption(u"Hallo");
    // Five characters of 6 pixels give 30 x 14; the label grows from its left top corner and loses
    // the 10 x 10 set before.
    EXPECT_EQ(label->BoundsRect(), Bounds(100, 5, 30, 14));
    // Automatic sizing has to be off first, or the label would not keep the 60 x 20 that leaves
    // room to align in.
    label->SetAutoSize(false);
    label->SetBounds(100, 5, 60, 20);
    label->SetAlignment(taRightJustify);
    label->SetLayout(tlCenter);
    label->Repaint();
    const auto& ops = label->Canvas()->Ops();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, TCanvasOp::FillRect);
    EXPECT_EQ(ops[1].kind, TCanvasOp::TextRect);
    EXPECT_EQ(ops[1].text, u"Hallo");
    // Right alignment puts the text at 60 - 30 = 30, centring at (20 - 14) / 2 = 3.
    EXPECT_EQ(ops[1].rect, Bounds(30, 3, 30, 14));
}

// The time FakeClock reports. It is a global because the clock is a plain function, which cannot
// carry state of its own.
uint64_t gNow = 0;
uint64_t FakeClock() { return gNow; }

TEST(Timers, FireWhenDueAtMessageProcessing) {
    vcltimers::Clock old = vcltimers::SetClock(&FakeClock);
    gNow = 1000;
    int ticks = 0;
    {
        TTimer timer(nullptr);
        // Set at time 1000, the interval makes the timer due at 1100: not at 1099, once at 1100,
        // and not again at 1150.
        timer.SetInterval(100);
        timer.OnTimer = TNotifyEvent([&](TObject*) { ++ticks; });
        gNow = 1099;
        Application->ProcessMessages();
        EXPECT_EQ(ticks, 0);
        gNow = 1100;
        Application->ProcessMessages();
        EXPECT_EQ(ticks, 1);
        gNow = 1150;
        Application->ProcessMessages();
        EXPECT_EQ(ticks, 1);
        gNow = 1200;
        // The second tick would be due at 1200, but a timer disabled before messages are processed
        // does not fire.
        timer.SetEnabled(false);
        Application->ProcessMessages();
        EXPECT_EQ(ticks, 1);
        // A handler that frees its own timer is safe.
        auto* once = new TTimer(nullptr);
        once->SetInterval(10);
        once->OnTimer = TNotifyEvent([&](TObject* t) {
            ++ticks;
            delete static_cast<TTimer*>(t);
        });
        // The new timer has been due since 1210. The first call fires it and frees it, and the
        // second must not reach the freed object, so the count rises by one only.
        gNow = 1300;
        Application->ProcessMessages();
        Application->ProcessMessages();
        EXPECT_EQ(ticks, 2);
    }
    vcltimers::SetClock(old);
}

}  // namespace

#include "platform/vcl/GridPanel.h"

namespace {

TEST(Layout, AGridPanelPlacesItsControlsInCells) {
    TGridPanel grid(nullptr);
    grid.SetBevelOuter(bvNone);
    grid.SetBounds(0, 0, 230, 100);
    // The fixed 30 pixels come off first and the percentages share the rest: 230 - 30 = 200 gives
    // two columns of 100, starting at 30 and 130.
    grid.Columns() = {{ssAbsolute, 30}, {ssPercent, 50}, {ssPercent, 50}};
    grid.Rows() = {{ssPercent, 40}, {ssPercent, 60}};
    grid.UpdateLayout();
    EXPECT_EQ(grid.CellRect(1, 1), Bounds(30, 40, 100, 60));
    // The buttons take the cells in the order they are added, row by row, so the fourth lands in
    // the first column of the second row. Within its cell a button follows its anchors.
    auto add = [&](TAnchors a) {
        auto* b = new TButton(nullptr);
        b->SetBounds(0, 0, 20, 10);
        b->SetAnchors(a);
        b->SetParent(&grid);
        return b;
    };
    TButton* topLeft = add({akLeft, akTop});
    TButton* stretched = add({akLeft, akRight, akTop});
    TButton* centred = add({});
    TButton* bottomRight = add({akRight, akBottom});
    EXPECT_EQ(topLeft->BoundsRect(), Bounds(0, 0, 20, 10));
    EXPECT_EQ(stretched->BoundsRect(), Bounds(30, 0, 100, 10));
    // Without anchors the button sits in the middle of its cell: (100 - 20) / 2 = 40 from the
    // cell's left at 130, and (40 - 10) / 2 = 15 from its top.
    EXPECT_EQ(centred->BoundsRect(), Bounds(130 + 40, 15, 20, 10));
    EXPECT_EQ(bottomRight->BoundsRect(), Bounds(30 - 20, 90, 20, 10));
    // The new size is laid out without a call of UpdateLayout: 300 pixels are left for the two
    // percentage columns, 150 each.
    grid.SetBounds(0, 0, 330, 100);
    EXPECT_EQ(stretched->BoundsRect(), Bounds(30, 0, 150, 10));
}

}  // namespace
