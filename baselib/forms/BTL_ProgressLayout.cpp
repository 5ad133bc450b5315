/*
 * Builds the controls of a progress window and keeps its panels, buttons and position in order
 * afterwards. Build runs first and returns the pointers that the other functions are given.
 * ShowPanel changes a panel's visibility and the form's height but moves no other panel;
 * AlignPanels closes or opens the gaps. PlaceButtons likewise reads the buttons' current
 * visibility, so it belongs after any change to it. The form owns the controls and frees them.
 */
#include "baselib/forms/BTL_ProgressLayout.h"

#include "baselib/forms/BTL_FormParts.h"

namespace BTL::ProgressLayout {

TPanel* MakePanel(TComponent* owner, TWinControl* parent, const char16_t* name, int top, int height, TAlign align) {
    // The width comes from the parent's client area, so the parent must have its size before its
    // panels are made.
    return NewPanel(owner, parent, name, Bounds(0, top, parent->GetClientWidth(), height), align);
}

TCTL_Label* MakeLabel(TComponent* owner, TWinControl* parent, const char16_t* name) {
    auto* l = new TCTL_Label(owner);
    l->SetName(name);
    l->SetParent(parent);
    l->SetBounds(8, 1, l->GetWidth(), l->GetHeight());
    l->SetCaption(u"...");
    l->SetTextHasAttributes(true);
    return l;
}

TButton* MakeButton(TComponent* owner, TWinControl* parent, const char16_t* name, int left, const char16_t* caption,
                    TModalResult result) {
    return NewButton(owner, parent, name, left, 11, caption, result);
}

Controls Build(TForm* form, const Design& d) {
    form->SetBorderStyle(bsDialog);
    form->SetClientWidth(d.clientWidth);
    // The heights fit together: 28 for the bar and twice 18 for the texts put the lines panel at
    // 64, and the button panel, 43 high from 119, ends at 162.
    form->SetClientHeight(162);
    form->SetCaption(u"Progress");
    form->SetColor(clBtnFace);
    form->GetFont()->SetName(u"Tahoma");
    form->GetFont()->SetHeight(-11);
    form->SetPosition(poOwnerFormCenter);

    Controls c{};
    c.barPanel = MakePanel(form, form, u"fPanel1", 0, 28, alTop);
    c.bar = new TProgressBar(form);
    c.bar->SetName(u"fProgressBar");
    c.bar->SetParent(c.barPanel);
    c.bar->SetBounds(8, 7, d.barWidth, 16);
    c.bar->SetAnchors({akLeft, akTop, akRight});

    c.text1Panel = MakePanel(form, form, u"fPanel2", 28, 18, alTop);
    c.label1 = MakeLabel(form, c.text1Panel, u"fLabel1");
    c.text2Panel = MakePanel(form, form, u"fPanel3", 46, 18, alTop);
    c.label2 = MakeLabel(form, c.text2Panel, u"fLabel2");

    c.linesPanel = MakePanel(form, form, u"fPanel4", 64, d.linesHeight, alTop);
    c.spacer1 = MakePanel(form, c.linesPanel, d.spacer1, 0, d.linesHeight, alNone);
    // MakePanel made the spacer as wide as its parent, so it is narrowed to 8 before it is docked.
    // The two spacers leave a margin on both sides of the memo, which fills the rest.
    c.spacer1->SetWidth(8);
    c.spacer1->SetAlign(alLeft);
    c.spacer2 = MakePanel(form, c.linesPanel, d.spacer2, 0, d.linesHeight, alNone);
    c.spacer2->SetBounds(c.linesPanel->GetClientWidth() - 8, 0, 8, d.linesHeight);
    c.spacer2->SetAlign(alRight);
    c.memo = new TMemo(form);
    c.memo->SetName(u"fMemo");
    c.memo->SetParent(c.linesPanel);
    c.memo->SetAlign(alClient);
    c.memo->SetBorder(false);
    c.memo->SetReadOnly(true);
    c.memo->SetTabStop(false);

    c.buttonPanel = MakePanel(form, form, u"fPanel5", 119, 43, alBottom);
    c.bevel = new TBevel(form);
    c.bevel->SetName(d.bevel);
    c.bevel->SetParent(c.buttonPanel);
    c.bevel->SetBounds(0, 0, d.bevelWidth, 9);
    c.bevel->SetShape(bsTopLine);
    c.ok = MakeButton(form, c.buttonPanel, u"fBtn_Ok", 48, u"Beenden", mrOk);
    c.ok->SetVisible(false);
    c.cancel = MakeButton(form, c.buttonPanel, u"fBtn_Cancel", d.cancelLeft, u"Abbrechen", mrCancel);
    // Makes the Esc key act as a click on this button.
    c.cancel->SetCancel(true);
    return c;
}

bool ShowPanel(TForm* form, TPanel* panel, bool show) {
    bool was = panel->GetVisible();
    panel->SetVisible(show);
    // Without this exit a repeated call would change the height again: hiding an 18 high panel
    // twice must shrink the form by 18, not 36.
    if (was == show) return false;
    form->SetHeight(form->GetHeight() + (show ? panel->GetHeight() : -panel->GetHeight()));
    return true;
}

void AlignPanels(TForm* form, TPanel* barPanel, std::initializer_list<TPanel*> below) {
    // Alignment is suspended so that the docked panels are not rearranged between the single
    // moves. With a 28 high bar panel, a hidden first text panel and a visible second one of 18,
    // the second goes to 28 and the next to 46.
    form->DisableAlign();
    int top = 0;
    barPanel->SetTop(0);
    top += barPanel->GetHeight();
    for (TPanel* p : below) {
        if (!p->GetVisible()) continue;
        p->SetTop(top);
        top += p->GetHeight();
    }
    form->EnableAlign();
}

void PlaceButtons(TPanel* buttonPanel, TButton* ok, TButton* cancel) {
    // With a panel 400 wide and a bevel width of 1, half is 200 and quarter 100. Two buttons 75
    // wide then start at 63 and 263, a single one at 163.
    int half = buttonPanel->GetWidth() / 2 - buttonPanel->GetBevelWidth() / 2;
    bool showOk = ok->GetVisible(), showCancel = cancel->GetVisible();
    if (showOk && showCancel) {
        int quarter = half / 2;
        ok->SetLeft(quarter - ok->GetWidth() / 2);
        cancel->SetLeft(3 * quarter - cancel->GetWidth() / 2);
    } else if (showOk) {
        ok->SetLeft(half - ok->GetWidth() / 2);
    } else if (showCancel) {
        cancel->SetLeft(half - cancel->GetWidth() / 2);
    }
}

void PlaceOnScreen(TForm* form, int top) {
    if (top == 0) {
        form->SetPosition(poScreenCenter);
        return;
    }
    // The position mode must be poDesigned for the bounds set below to hold when the form is
    // shown. On a screen 1920 wide, a form of 400 gets its left edge at 760.
    form->SetPosition(poDesigned);
    int sw = Screen ? Screen->GetWidth() : 0;
    form->SetBounds(sw / 2 - form->GetWidth() / 2, top, form->GetWidth(), form->GetHeight());
}

}  // namespace BTL::ProgressLayout
