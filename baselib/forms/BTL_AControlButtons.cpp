/*
 * Builds and runs the button strip of an edit from one table that gives each button its caption,
 * icon and key. The index into that table is also the enumerator, the slot in buttons and hints,
 * and the Tag of the button, which is how a click finds its way back. Loaded must run once the
 * edit has finished loading, as placing and tab ordering do nothing before that. Mouse clicks
 * through DoButtonClick and keys through KeyDown meet in ClickMember, which chooses between the
 * events and the built-in action.
 */
#include "baselib/forms/BTL_AControlButtons.h"

#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"

namespace BTL {
namespace {

struct ButtonInfo {
    const char16_t* caption;
    EIcon icon;
    WORD key;  // 0: no key
};

// Indexed by EControlButton, so the rows must stay in the order of the enumerators.
const ButtonInfo kButtons[kControlButtonCount] = {
    {u"...", EIcon::None, VK_F2},  {u"", EIcon::Clear, VK_DELETE}, {u"", EIcon::Open, VK_F4},
    {u"", EIcon::Calculate, 0},    {u"", EIcon::Options, VK_F5},   {u"", EIcon::Check, 0},
    {u"", EIcon::Refresh, 0},
};

}  // namespace

AControlButtons::AControlButtons(TWinControl* edit) : edit(edit) {
    // The other methods use edit without testing it, so a null must be stopped here.
    if (!edit) throw EInvalidOperation(u"A button strip needs the edit it serves");
}

AControlButtons::~AControlButtons() {
    for (TCTL_BitBtn*& b : buttons) b = nullptr;
}

// The order matters: the buttons must exist before they can be placed and given tab orders, and
// UpdateButtons comes last so that an override of getEnabled has the final word.
void AControlButtons::Loaded() {
    CreateButtons();
    SetButtonBounds(edit->GetLeft(), edit->GetTop(), edit->GetWidth(), edit->GetHeight());
    SetButtonTabOrders();
    UpdateButtons();
}

// A control that is not a TCustomEdit is left as it is; a strip on such a control needs an
// override or OnClearClick to clear anything.
void AControlButtons::DoClearField() {
    if (auto* e = dynamic_cast<TCustomEdit*>(edit)) e->Clear();
}

void AControlButtons::DoRefresh() {}

TCTL_BitBtn* AControlButtons::CreateButton(EControlButton, const UnicodeString& caption, EIcon icon) {
    auto* b = new TCTL_BitBtn(edit);
    try {
        b->setKind2(EBitBtnKind::Icon);
        b->setIcon(icon);  // loads the glyph; a missing strip raises
    } catch (...) {
        // The button is not yet in the buttons array, so no other code here could remove it;
        // without this it would stay with the edit half set up.
        delete b;
        throw;
    }
    b->SetSpacing(0);
    b->SetLayout(blGlyphLeft);
    b->SetCaption(caption);
    return b;
}

// Controls that have a border, or are not a TCustomEdit, keep the first values. A borderless edit
// 17 high gets offsetY (17 - 21) / 2 = -2, so the button starts 2 above it and ends 2 below; one
// higher than 21 keeps offsetY 0.
void AControlButtons::GetLayoutInfo(CLayoutInfo& info) {
    info = CLayoutInfo{1, 0, 0, 21, 21};
    auto* e = dynamic_cast<TCustomEdit*>(edit);
    if (!e || e->GetBorderStyle() != bsNone) return;
    info.offsetX = 2;
    // A low borderless edit: the buttons are centred on it.
    if (e->GetHeight() <= info.height) info.offsetY = (e->GetHeight() - info.height) / 2;
}

bool AControlButtons::getReadOnly() {
    auto* e = dynamic_cast<TCustomEdit*>(edit);
    return e && e->GetReadOnly();
}

bool AControlButtons::getEnabled() { return edit->GetEnabled(); }

void AControlButtons::KeyDown(WORD& key, TShiftState) {
    // The table uses 0 for "no key", so a key of 0 would otherwise match the calculate button.
    if (getReadOnly() || key == 0) return;
    for (int i = 0; i < kControlButtonCount; ++i) {
        if (kButtons[i].key != key) continue;
        // The key keeps its value here, so the caller can still handle it: without a clear button,
        // Delete can go on to the edit.
        if (!buttons[i] || !buttons[i]->GetEnabled()) return;
        ClickMember(static_cast<EControlButton>(i));
        key = 0;
        return;
    }
}

// Slots without a button take no room. For a bordered edit at left 10 and 100 wide, the first
// existing button goes to x = 10 + 100 + 1 = 111 and the next to 132.
void AControlButtons::SetButtonBounds(int left, int top, int width, int) {
    if (edit->ComponentState().Contains(csLoading)) return;
    CLayoutInfo info{};
    GetLayoutInfo(info);
    int x = left + width + info.offsetX;
    const int y = top + info.offsetY;
    for (TCTL_BitBtn* b : buttons) {
        if (!b) continue;
        b->SetParent(edit->GetParent());
        b->SetVisible(edit->GetVisible());
        b->SetBounds(x, y, info.width, info.height);
        x += info.width + info.gap;
    }
}

void AControlButtons::SetButtonTabOrders() {
    const TComponentState state = edit->ComponentState();
    if (state.Contains(csLoading) || state.Contains(csDestroying) || state.Contains(csDesigning) || !edit->GetTabStop())
        return;
    // The buttons follow the edit directly: with the edit at 4, the first existing button is given
    // 5 and the second 6.
    int order = edit->GetTabOrder();
    for (TCTL_BitBtn* b : buttons)
        if (b) b->SetTabOrder(++order);
}

void AControlButtons::UpdateButtons() {
    for (TCTL_BitBtn* b : buttons) {
        if (!b) continue;
        b->SetVisible(edit->GetVisible());
        // CreateButtons copies the edit's own enabled state, so an override of getEnabled reaches
        // the buttons only through this call.
        b->SetEnabled(getEnabled());
    }
}

// Brings the buttons in line with visibleButtons and can be called again at any time: existing
// buttons are kept, missing ones are made and unwanted ones are deleted.
void AControlButtons::CreateButtons() {
    for (int i = 0; i < kControlButtonCount; ++i) {
        const auto member = static_cast<EControlButton>(i);
        if (!visibleButtons.Contains(member)) {
            TCTL_BitBtn* gone = buttons[i];
            // The slot is emptied before the delete, so that nothing running during it can reach
            // the dying button through the array.
            buttons[i] = nullptr;
            delete gone;
            continue;
        }
        if (buttons[i]) {
            buttons[i]->SetVisible(edit->GetVisible());
            continue;
        }
        TCTL_BitBtn* b = CreateButton(member, kButtons[i].caption, kButtons[i].icon);
        buttons[i] = b;
        // DoButtonClick turns this Tag back into the enumerator, so nothing else may change it.
        b->SetTag(i);
        b->SetVisible(edit->GetVisible());
        b->SetEnabled(edit->GetEnabled());
        b->SetParent(edit->GetParent());
        b->OnClick = TNotifyEvent(this, &AControlButtons::DoButtonClick);
        b->SetTabStop(edit->GetTabStop());
        // The number is the enumerator: for an edit named Amount the clear button is Amount_B1.
        b->SetName(edit->GetName() + u"_B" + IntToStr(i));
        b->SetHint(hints[i]);
        b->SetShowHint(!hints[i].IsEmpty());
    }
}

void AControlButtons::DoButtonClick(TObject* sender) {
    if (!edit->GetEnabled()) return;
    auto* button = dynamic_cast<TComponent*>(sender);
    if (!button || button->GetTag() < 0 || button->GetTag() >= kControlButtonCount) return;
    ClickMember(static_cast<EControlButton>(button->GetTag()));
}

// OnButtonClick comes first and can stop the rest. After it an assigned event of the button
// replaces the built-in action, so DoClearField and DoRefresh run only while OnClearClick and
// OnRefreshClick are unassigned.
void AControlButtons::ClickMember(EControlButton button) {
    bool doDefault = true;
    OnButtonClick(edit, button, doDefault);
    if (!doDefault) return;
    const FPtr_ControlButtonClick* event = nullptr;
    switch (button) {
        case kCB_Ellipsis: event = &OnEllipsisClick; break;
        case kCB_Clear: event = &OnClearClick; break;
        case kCB_Open: event = &OnOpenClick; break;
        case kCB_Calculate: event = &OnCalculateClick; break;
        case kCB_Options: event = &OnOptionsClick; break;
        case kCB_Refresh: event = &OnRefreshClick; break;
        case kCB_Check: return;  // only OnButtonClick sees it
    }
    if (event && *event) (*event)(edit);
    else if (button == kCB_Clear) DoClearField();
    else if (button == kCB_Refresh) DoRefresh();
}

// New buttons are made and placed here, but tab orders are not renewed; that takes a call of
// SetButtonTabOrders.
void AControlButtons::setVisibleButtons(TControlButtons value) {
    visibleButtons = value;
    CreateButtons();
    SetButtonBounds(edit->GetLeft(), edit->GetTop(), edit->GetWidth(), edit->GetHeight());
}

void AControlButtons::setHint(EControlButton button, const UnicodeString& hint) {
    const int i = static_cast<int>(button);
    if (i < 0 || i >= kControlButtonCount) return;
    // Stored even when the button does not exist, so that CreateButtons can give it the hint
    // later.
    hints[i] = hint;
    if (!buttons[i]) return;
    buttons[i]->SetHint(hint);
    buttons[i]->SetShowHint(true);
}

void AControlButtons::SetDefaultDbHints() {
    ZRQ_IDS* ids = _g_IDS.instance;
    if (!ids) return;
    I18N_SetSect(u"ids_BTL");
    hints[kCB_Ellipsis] = ids->ValueS(u"kIDS_DbCBH_Ellipsis");
    hints[kCB_Clear] = ids->ValueS(u"kIDS_DbCBH_Clear");
    hints[kCB_Open] = ids->ValueS(u"kIDS_DbCBH_Open");
    hints[kCB_Refresh] = ids->ValueS(u"kIDS_DbCBH_Refresh");
}

// Compares pointers only, so the component may already be partly destroyed. The emptied slot lets
// a later CreateButtons make the button again.
void AControlButtons::ButtonFreed(TComponent* component) {
    for (TCTL_BitBtn*& b : buttons)
        if (b == component) b = nullptr;
}

}  // namespace BTL
