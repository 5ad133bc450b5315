/*
 * Gives visual controls their bounds, visibility, inherited font and colour, wheel and driver
 * input, and lays out the children of windowed ones. A change through SetBounds, SetAlign or
 * SetVisible goes up to the parent's AlignControls, which places children through SetBoundsRaw;
 * that sends ClientResized down into windowed children, so layout travels up one level and then
 * down the tree. A parent's controls_ and a child's parent_ are two ends of one link, and
 * InsertControl and RemoveControl change them together. The flags inheriting_ and aligning_ mark
 * changes the code makes itself, so that they are not handled like a caller's.
 */
#include "platform/vcl/Controls.h"

#include <algorithm>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Forms.h"

void RaiseUnsupportedAction(const TControl* control, const std::string& verb) {
    throw EInvalidOperation(u"control " + control->GetName() + u" (" + control->ClassName() + u") does not take \"" +
                            UnicodeString::FromUtf8(verb) + u"\"");
}

// Items 0 "A" and 1 "B" joined give " 0 A | 1 B"; first, not index, decides the separator.
UnicodeString NumberedItem(int index, const UnicodeString& shown, bool first) {
    return UnicodeString(first ? u" " : u" | ") + UnicodeString(std::to_string(index).c_str()) + u" " + shown;
}

TControl::TControl(TComponent* owner) : TComponent(owner), font_(new TFont) {
    // Edits made directly on the font object reach the control this way too, not only those
    // through SetFont.
    font_->OnChange = TNotifyEvent([this](TObject*) { FontChanged(); });
}

TControl::~TControl() {
    Destroying();
    // Leaving the parent's list first keeps it from holding a pointer to a freed control. When the
    // parent itself is deleting this child, parent_ is already null here.
    if (parent_) parent_->RemoveControl(this);
    delete font_;
    font_ = nullptr;
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
    if (parent_) parent_->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

// Without a parent nothing changes; the flags stay set and InsertControl calls this again once
// there is one.
void TControl::InheritFromParent() {
    if (!parent_) return;
    // Assigning the font runs FontChanged, which would otherwise take it for the control's own
    // font and clear parentFont_.
    inheriting_ = true;
    if (parentFont_) font_->Assign(parent_->GetFont());
    if (parentColor_) color_ = parent_->GetColor();
    inheriting_ = false;
}

// Negative sizes become 0, and unchanged bounds end here without any event. This never asks the
// parent to realign, which is why the parent's layout can use it.
void TControl::SetBoundsRaw(int left, int top, int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    bool resized = width != width_ || height != height_;
    auto* win = dynamic_cast<TWinControl*>(this);
    // Read before the fields change, because ClientResized needs the old client size to work out
    // how far anchored children move.
    int oldCW = win ? GetClientWidth() : 0, oldCH = win ? GetClientHeight() : 0;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (resized) {
        // Children are laid out before Resize, so an OnResize handler sees them in their new
        // places.
        if (win) win->ClientResized(oldCW, oldCH);
        Resize();
    }
    BoundsChanged();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    TRect before = BoundsRect();
    SetBoundsRaw(left, top, width, height);
    // Compares the bounds actually stored, since a negative size is clamped. For an aligned
    // control the parent then overrides part of the request: an alTop control set to width 50 in a
    // borderless 200-wide parent returns to 200 but keeps its new height.
    if (BoundsRect() != before) RequestAlign();
}

void TControl::RequestAlign() {
    if (parent_ && align_ != alNone && visible_) parent_->AlignControls(this);
}

void TControl::SetAlign(TAlign v) {
    if (v == align_) return;
    TAlign old = align_;
    align_ = v;
    // Also runs on a change to alNone, so that the remaining aligned siblings take up the space;
    // the control itself keeps its last bounds.
    if (parent_ && (old != alNone || v != alNone)) parent_->AlignControls(this);
}

void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    // RequestAlign would not do here: it skips hidden controls, while hiding one must give its
    // space back to its siblings.
    if (parent_ && align_ != alNone) parent_->AlignControls(this);
    VisibleChanged();
    TMessage changed;
    changed.Msg = CM_VISIBLECHANGED;
    changed.WParam = v;
    Dispatch(changed);
}

// A control without a parent answers false, so the chain is true only when an override further up,
// such as a form's, says so.
bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

// Only this control's own flag changes. Children keep theirs, and CanFocus and CheckEnabled look
// up the parent chain instead.
void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    TMessage changed;
    changed.Msg = CM_ENABLEDCHANGED;
    Dispatch(changed);
}

void TControl::SetText(const UnicodeString& v) {
    if (v == text_) return;
    text_ = v;
    TextChanged();
    AdjustSize();
}

// Setting even the same colour again makes it the control's own and ends the inheritance.
void TControl::SetColor(TColor v) {
    color_ = v;
    if (!inheriting_) parentColor_ = false;
    if (auto* win = dynamic_cast<TWinControl*>(this)) win->ColorChangedForChildren();
}

// Turning this off keeps the present colour; turning it on takes the parent's at once.
void TControl::SetParentColor(bool v) {
    parentColor_ = v;
    if (v) InheritFromParent();
}

void TControl::SetParentFont(bool v) {
    parentFont_ = v;
    if (v) InheritFromParent();
}

// A change from outside InheritFromParent makes the font the control's own, so later changes of
// the parent's font pass it by.
void TControl::FontChanged() {
    if (!inheriting_) parentFont_ = false;
    AdjustSize();
}

void TControl::SetAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    if (v) AdjustSize();
}

TCustomForm* TControl::GetParentForm() const {
    TCustomForm* found = nullptr;
    // The walk goes on after the first match, so for a form placed inside another form the
    // outermost one is returned.
    for (const TControl* c = this; c; c = c->parent_)
        if (auto* f = dynamic_cast<const TCustomForm*>(c)) found = const_cast<TCustomForm*>(f);
    return found;
}

void TControl::Click() { OnClick(this); }

bool TControl::MouseWheel(int delta, TShiftState shift) {
    bool handled = false;
    // The centre of the control in its parent's coordinates: left 10 and width 100 give x 60. A
    // parent that receives the turn works out its own point.
    TPoint at{left_ + width_ / 2, top_ + height_ / 2};
    OnMouseWheel(this, shift, delta, at, handled);
    if (!handled) {
        // A delta of 0 counts as up.
        if (delta < 0) OnMouseWheelDown(this, shift, at, handled);
        else OnMouseWheelUp(this, shift, at, handled);
    }
    if (!handled && parent_) return parent_->MouseWheel(delta, shift);
    return handled;
}

void TControl::Dispatch(TMessage& message) {
    if (message.Msg == WM_PAINT) Repaint();
}

void TControl::Repaint() {
    // The canvas records operations, so without clearing, each repaint would add to the previous
    // picture. The count rises even for controls without a canvas.
    if (TCanvas* c = GetCanvas()) c->ClearOps();
    ++paintCount_;
    Paint();
}

void TControl::DriverAction(const std::string& verb, const UnicodeString&) { RaiseUnsupportedAction(this, verb); }

// Throws when this control or an ancestor is hidden or disabled. The message names this control
// even when an ancestor is the cause.
void TControl::CheckEnabled(const std::string& verb) const {
    for (const TControl* c = this; c; c = c->parent_) {
        if (!c->visible_) throw EInvalidOperation(u"control " + GetName() + u" is hidden, cannot " + UnicodeString::FromUtf8(verb));
        if (!c->enabled_) throw EInvalidOperation(u"control " + GetName() + u" is disabled, cannot " + UnicodeString::FromUtf8(verb));
    }
}

// --- windowed controls -----------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Comes before the children are removed, so that RemoveControl sees csDestroying and does not
    // lay out a parent that is going away.
    Destroying();
    // Children go with their parent; each one leaves its owner's list as it is freed.
    while (!controls_.empty()) {
        // The last child is read afresh each time, as freeing one control may change the list.
        // RemoveControl shortens the list, which ends the loop, and clears parent_, so the child's
        // destructor does not call back here.
        TControl* c = controls_.back();
        RemoveControl(c);
        delete c;
    }
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw EListError(UnicodeString(u"List index out of bounds (") + UnicodeString(std::to_string(index).c_str()) + u")");
    return controls_[static_cast<size_t>(index)];
}

void TWinControl::InsertControl(TControl* control) {
    // Inserting null or a control that is already a child does nothing; in particular it does not
    // change the child order.
    if (!control || control->parent_ == this) return;
    // ContainsControl counts a control as containing itself, so inserting a control into itself
    // throws too. A cycle would make every walk along parent_ endless.
    if (auto* w = dynamic_cast<TWinControl*>(control); w && w->ContainsControl(this))
        throw EInvalidOperation(u"A control cannot be the parent of its own parent");
    if (control->parent_) control->parent_->RemoveControl(control);
    controls_.push_back(control);
    // Must be set before the next two calls: InheritFromParent reads the parent from it, and
    // AlignControls accepts a trigger only if its parent is this control.
    control->parent_ = this;
    control->InheritFromParent();
    AlignControls(control);
}

// Only unlinks the control and does not free it; the caller decides what becomes of it.
void TWinControl::RemoveControl(TControl* control) {
    if (!control || control->parent_ != this) return;
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    control->parent_ = nullptr;
    if (!ComponentState().Contains(csDestroying)) AlignControls();
}

bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->parent_)
        if (c == this) return true;
    return false;
}

void TWinControl::SetBounds(int left, int top, int width, int height) { TControl::SetBounds(left, top, width, height); }

TRect TWinControl::ClientRect() const { return TRect{0, 0, GetWidth(), GetHeight()}; }

// The area for aligned children: a border of 4 in a 100 by 50 control leaves 4, 4, 96, 46.
// ClientRect itself stays the full size, so the border does not affect anchors.
TRect TWinControl::AdjustClientRect() const {
    TRect r = ClientRect();
    r.Left += borderWidth_;
    r.Top += borderWidth_;
    r.Right -= borderWidth_;
    r.Bottom -= borderWidth_;
    return r;
}

void TWinControl::SetBorderWidth(int v) {
    borderWidth_ = v;
    AlignControls();
}

// Unlike Showing, this looks only at the flags along the parent chain and does not need a form.
bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->GetVisible() || !c->GetEnabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    TCustomForm* f = GetParentForm();
    return f && f->GetActiveControl() == this;
}

// Throws when the control or an ancestor is hidden or disabled. Without a form nothing happens,
// and a form does not make itself its own active control.
void TWinControl::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
    if (TCustomForm* f = GetParentForm(); f && f != this) f->SetActiveControl(this);
}

void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = GetText();
    params.X = GetLeft();
    params.Y = GetTop();
    params.Width = GetWidth();
    params.Height = GetHeight();
    params.WndParent = GetParent() ? GetParent()->GetHandle() : nullptr;
}

// Calls nest with DisableAlign, and a surplus one is ignored. Layout requests in between were
// dropped, not queued, so the last call runs one layout in their place.
void TWinControl::EnableAlign() {
    if (alignDisabled_ > 0 && --alignDisabled_ == 0) AlignControls();
}

// Moves or stretches unaligned children by their anchors, then places the aligned ones. If the
// client width grows from 200 to 260, a child with akLeft and akRight becomes 60 wider, one with
// akRight alone moves right by 60, one with neither moves by 30, and one with akLeft alone stays.
// While loading, children keep the bounds they are given.
void TWinControl::ClientResized(int oldWidth, int oldHeight) {
    int dx = GetClientWidth() - oldWidth, dy = GetClientHeight() - oldHeight;
    if ((dx || dy) && !ComponentState().Contains(csLoading)) {
        for (TControl* c : controls_) {
            if (c->align_ != alNone) continue;
            TAnchors a = c->anchors_;
            int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
            if (a.Contains(akRight)) {
                if (a.Contains(akLeft)) w += dx;
                else l += dx;
            } else if (!a.Contains(akLeft)) {
                l += dx / 2;
            }
            if (a.Contains(akBottom)) {
                if (a.Contains(akTop)) h += dy;
                else t += dy;
            } else if (!a.Contains(akTop)) {
                t += dy / 2;
            }
            c->SetBoundsRaw(l, t, w, h);
        }
    }
    AlignControls();
}

void TWinControl::AlignControls(TControl* trigger) {
    // Placing a child can run handlers that ask for layout again; aligning_ drops those nested
    // requests instead of letting them recurse.
    if (alignDisabled_ > 0 || aligning_ || ComponentState().Contains(csLoading)) return;
    aligning_ = true;
    TRect r = AdjustClientRect();
    // The order decides who gets the corners, as each control placed cuts its strip off r. In a
    // 200 by 100 area, an alTop child of height 20 and an alLeft child of width 50 leave 150 by 80
    // for alClient.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        // On equal edges an alTop or alLeft control goes behind the one already listed, but an
        // alBottom or alRight control goes ahead of it and so ends up nearer the edge.
        auto before = [align](const TControl* a, const TControl* b) {
            switch (align) {
                case alTop: return a->top_ < b->top_;
                case alBottom: return a->top_ + a->height_ >= b->top_ + b->height_;
                case alLeft: return a->left_ < b->left_;
                case alRight: return a->left_ + a->width_ >= b->left_ + b->width_;
                default: return false;
            }
        };
        // The order is settled before any control moves, because placing one changes the very
        // positions that are compared.
        std::vector<TControl*> list;
        // Listed first, the trigger wins ties at the top and left. With A at top 0 and B at 20,
        // both alTop and 20 high, setting B's top to 0 puts B first and A at 20; setting it to 5
        // leaves A first and B goes back to 20.
        if (trigger && trigger->parent_ == this && trigger->align_ == align && trigger->visible_) list.push_back(trigger);
        for (TControl* c : controls_) {
            if (c == trigger || c->align_ != align || !c->visible_) continue;
            size_t i = 0;
            while (i < list.size() && !before(c, list[i])) ++i;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), c);
        }
        for (TControl* c : list) {
            switch (align) {
                case alTop:
                    c->SetBoundsRaw(r.Left, r.Top, r.Width(), c->height_);
                    r.Top += c->height_;
                    break;
                case alBottom:
                    c->SetBoundsRaw(r.Left, r.Bottom - c->height_, r.Width(), c->height_);
                    r.Bottom -= c->height_;
                    break;
                case alLeft:
                    c->SetBoundsRaw(r.Left, r.Top, c->width_, r.Height());
                    r.Left += c->width_;
                    break;
                case alRight:
                    c->SetBoundsRaw(r.Right - c->width_, r.Top, c->width_, r.Height());
                    r.Right -= c->width_;
                    break;
                default:
                    // r is not cut here, so several alClient children get the same rectangle and
                    // overlap. If the strips have used up more than the area, the negative size
                    // becomes 0 in SetBoundsRaw.
                    c->SetBoundsRaw(r.Left, r.Top, r.Width(), r.Height());
                    break;
            }
        }
    }
    aligning_ = false;
}

void TWinControl::FontChanged() {
    // The control settles its own state first; each child that follows then runs its own
    // FontChanged, which carries the font down the tree.
    TControl::FontChanged();
    for (TControl* c : controls_)
        if (c->parentFont_) c->InheritFromParent();
}

void TWinControl::ColorChangedForChildren() {
    for (TControl* c : controls_)
        if (c->parentColor_) c->InheritFromParent();
}

// The control owns its canvas; by returning it from GetCanvas it lets Repaint clear it before each
// painting.
TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), canvas_(new TCanvas) {}
TGraphicControl::~TGraphicControl() { delete canvas_; }

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), canvas_(new TCanvas) {}
TCustomControl::~TCustomControl() { delete canvas_; }

namespace {
// Both lookups below use this one table, so a new cursor constant needs an entry here to be known
// by name.
const TIdentMapEntry kCursors[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},     {crCross, "crCross"},
    {crIBeam, "crIBeam"},         {crHourGlass, "crHourGlass"}, {crSQLWait, "crSQLWait"}, {crAppStart, "crAppStart"},
    {crHandPoint, "crHandPoint"},
};
}  // namespace

bool CursorToIdent(int cursor, UnicodeString& ident) { return IntToIdent(cursor, ident, kCursors); }
bool IdentToCursor(const UnicodeString& ident, int& cursor) { return IdentToInt(ident, cursor, kCursors); }

namespace {
// Exists for its side effect: its initialisation registers the properties and events. The comma
// discards each builder's result in favour of true, and so the && goes on from TControl to
// TWinControl, in that order.
const bool kProps =
    (Published<TControl>()
         .Prop("Left", &TControl::GetLeft, &TControl::SetLeft)
         .Prop("Top", &TControl::GetTop, &TControl::SetTop)
         .Prop("Width", &TControl::GetWidth, &TControl::SetWidth)
         .Prop("Height", &TControl::GetHeight, &TControl::SetHeight)
         .Prop("Align", &TControl::GetAlign, &TControl::SetAlign)
         .Prop("Anchors", &TControl::GetAnchors, &TControl::SetAnchors)
         .Prop("Visible", &TControl::GetVisible, &TControl::SetVisible)
         .Prop("Enabled", &TControl::GetEnabled, &TControl::SetEnabled)
         .Prop("Hint", &TControl::GetHint, &TControl::SetHint)
         .Prop("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint)
         .Prop("Color", &TControl::GetColor, &TControl::SetColor, "TColor")
         .Prop("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor)
         .Prop("Font", &TControl::GetFont, &TControl::SetFont)
         .Prop("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont)
         .Prop("Cursor", &TControl::GetCursor, &TControl::SetCursor, "TCursor")
         .Prop("HelpContext", &TControl::GetHelpContext, &TControl::SetHelpContext, "THelpContext")
         .Event("OnClick", "TNotifyEvent", &TControl::OnClick)
         .Event("OnDblClick", "TNotifyEvent", &TControl::OnDblClick)
         .Event("OnResize", "TNotifyEvent", &TControl::OnResize)
         .Event("OnMouseDown", "TMouseEvent", &TControl::OnMouseDown)
         .Event("OnMouseUp", "TMouseEvent", &TControl::OnMouseUp),
     true) &&
    (Published<TWinControl>()
         .Prop("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop)
         .Prop("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder, "TTabOrder")
         .Event("OnKeyDown", "TKeyEvent", &TWinControl::OnKeyDown)
         .Event("OnKeyUp", "TKeyEvent", &TWinControl::OnKeyUp)
         .Event("OnKeyPress", "TKeyPressEvent", &TWinControl::OnKeyPress)
         .Event("OnEnter", "TNotifyEvent", &TWinControl::OnEnter)
         .Event("OnExit", "TNotifyEvent", &TWinControl::OnExit),
     true);
}  // namespace

void TControl::BringToFront() {
    if (parent_) parent_->MoveControl(this, true);
}

void TControl::SendToBack() {
    if (parent_) parent_->MoveControl(this, false);
}

// The end of controls_ is the front. No layout follows, but indexes passed to Controls shift, and
// a later AlignControls goes through the children in the new order, which can settle ties
// differently.
void TWinControl::MoveControl(TControl* control, bool toFront) {
    auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it == controls_.end()) return;
    controls_.erase(it);
    if (toFront) controls_.push_back(control);
    else controls_.insert(controls_.begin(), control);
}
