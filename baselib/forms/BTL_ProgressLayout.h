// The layout both progress windows share: panels stacked from the top in a fixed order, a
// button panel whose buttons sit on its quarters or its middle, and a form that grows and
// shrinks with every panel shown or hidden.
#pragma once

#include <initializer_list>

#include "baselib/forms/Ctl_label.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace BTL::ProgressLayout {

TPanel* MakePanel(TComponent* owner, TWinControl* parent, const char16_t* name, int top, int height, TAlign align);
TCTL_Label* MakeLabel(TComponent* owner, TWinControl* parent, const char16_t* name);
TButton* MakeButton(TComponent* owner, TWinControl* parent, const char16_t* name, int left, const char16_t* caption,
                    TModalResult result);

// The design both windows are built from; they differ in sizes and in a few names.
struct Design {
    int clientWidth;
    int barWidth;
    int linesHeight;
    int bevelWidth;
    int cancelLeft;
    const char16_t* spacer1;
    const char16_t* spacer2;
    const char16_t* bevel;
};

struct Controls {
    TPanel* barPanel;
    TProgressBar* bar;
    TPanel* text1Panel;
    TCTL_Label* label1;
    TPanel* text2Panel;
    TCTL_Label* label2;
    TPanel* linesPanel;
    TPanel* spacer1;
    TPanel* spacer2;
    TMemo* memo;
    TPanel* buttonPanel;
    TBevel* bevel;
    TButton* ok;
    TButton* cancel;
};

// Sets up the form (border, caption, font, size) and makes its controls.
Controls Build(TForm* form, const Design& design);

// Shows or hides the panel; answers whether its visibility changed, after the form has grown
// or shrunk by the panel's height.
bool ShowPanel(TForm* form, TPanel* panel, bool show);
// The bar panel keeps its room at the top even while hidden; the others follow when visible.
void AlignPanels(TForm* form, TPanel* barPanel, std::initializer_list<TPanel*> below);
void PlaceButtons(TPanel* buttonPanel, TButton* ok, TButton* cancel);
// Puts the form at the shared top, centred horizontally, or in the middle of the screen.
void PlaceOnScreen(TForm* form, int top);

}  // namespace BTL::ProgressLayout
