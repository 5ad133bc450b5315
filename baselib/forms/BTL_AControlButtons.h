// A row of small square buttons to the right of an edit: ellipsis, clear, open, calculate,
// options, check and refresh, as the owner chooses. The strip makes them as icon buttons owned
// by the edit, places them beside it, keeps their visibility, enabled state and tab order in
// step with it, and routes their clicks (and, when the owner passes them on, the edit's keys)
// to events.
#pragma once

#include "baselib/forms/CTL_BitBtn.h"
#include "platform/vcl/Closure.h"
#include "platform/vcl/Controls.h"

enum EControlButton { kCB_Ellipsis, kCB_Clear, kCB_Open, kCB_Calculate, kCB_Options, kCB_Check, kCB_Refresh };
ZENTA_ENUM_INFO(EControlButton, "kCB_Ellipsis", "kCB_Clear", "kCB_Open", "kCB_Calculate", "kCB_Options", "kCB_Check",
                "kCB_Refresh");
using TControlButtons = TSet<EControlButton>;
ZENTA_SET_INFO(TControlButtons, EControlButton);
constexpr int kControlButtonCount = 7;

// The sender is always the edit.
using FPtr_ControlButtonClick = TClosure<TObject*>;
// A handler that clears oDoDefaultClickAction keeps the button's own event and default from
// running.
using FPtr_ControlButtonClickEx = TClosure<TObject*, EControlButton, bool&>;

namespace BTL {

class AControlButtons {
public:
    struct CLayoutInfo {
        int offsetX;  // first button from the edit's right edge
        int offsetY;  // from the edit's top
        int gap;
        int width;
        int height;
    };

    explicit AControlButtons(TWinControl* edit);
    // Forgets the buttons: the edit, as their owner, frees them.
    virtual ~AControlButtons();
    AControlButtons(const AControlButtons&) = delete;
    AControlButtons& operator=(const AControlButtons&) = delete;

    // After the edit was loaded: makes, places, orders and updates the chosen buttons.
    virtual void Loaded();
    virtual void DoClearField();
    virtual void DoRefresh();
    virtual TCTL_BitBtn* CreateButton(EControlButton button, const UnicodeString& caption, EIcon icon);
    virtual void GetLayoutInfo(CLayoutInfo& info);
    virtual bool getReadOnly();
    virtual bool getEnabled();

    // F2 ellipsis, F4 open, F5 options, Delete clear: an existing, enabled button takes the key
    // (set to 0). Nothing in a read-only edit.
    void KeyDown(WORD& key, TShiftState shift);
    // The owner calls it after every change of its bounds; nothing while it loads.
    void SetButtonBounds(int left, int top, int width, int height);
    void SetButtonTabOrders();
    void UpdateButtons();
    void CreateButtons();
    // The OnClick of every button; nothing while the edit is disabled.
    void DoButtonClick(TObject* sender);
    // The keyboard routes: as a click, without the edit's enabled test.
    void DoEllipsisClick() { ClickMember(kCB_Ellipsis); }
    void DoOpenClick() { ClickMember(kCB_Open); }
    void DoCalculateClick() { ClickMember(kCB_Calculate); }
    void DoOptionsClick() { ClickMember(kCB_Options); }
    void DoClearClick() { ClickMember(kCB_Clear); }
    void DoRefreshClick() { ClickMember(kCB_Refresh); }

    void setVisibleButtons(TControlButtons value);
    void setHint(EControlButton button, const UnicodeString& hint);
    // Hints for the ellipsis, clear, open and refresh buttons made from now on, from the text
    // catalogue when one is loaded.
    void SetDefaultDbHints();
    // A button freed by someone else (its parent going first) is forgotten.
    void ButtonFreed(TComponent* component);

    TWinControl* edit;
    TCTL_BitBtn* buttons[kControlButtonCount] = {};
    TControlButtons visibleButtons;
    FPtr_ControlButtonClick OnEllipsisClick;
    FPtr_ControlButtonClick OnOpenClick;
    FPtr_ControlButtonClick OnCalculateClick;
    FPtr_ControlButtonClick OnOptionsClick;
    FPtr_ControlButtonClick OnClearClick;
    FPtr_ControlButtonClick OnRefreshClick;
    FPtr_ControlButtonClickEx OnButtonClick;
    UnicodeString hints[kControlButtonCount];

private:
    void ClickMember(EControlButton button);
};

}  // namespace BTL
