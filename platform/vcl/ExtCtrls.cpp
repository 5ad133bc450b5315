/*
 * Lays out and paints the panel, bevel, shape and image controls, runs the timer, and registers
 * their published properties. An image keeps a picture's name and size, which its picture object
 * refreshes through a change handler, and painting works from those alone. A timer registers
 * itself with vcltimers while enabled with a nonzero interval; IsDue tells whether its time has
 * come and Fire sets the next time before calling the handler.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/Picture.h"
#include "platform/vcl/Timers.h"

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) { SetBoundsRaw(0, 0, 185, 41); }

void TCustomPanel::SetBevelOuter(TBevelCut v) {
    bevelOuter_ = v;
    // The bevels change the client area that AdjustClientRect reports, so the child controls must
    // be laid out again.
    AlignControls();
}

void TCustomPanel::SetBevelInner(TBevelCut v) {
    bevelInner_ = v;
    AlignControls();
}

void TCustomPanel::SetBevelWidth(int v) {
    // Zero and negative widths become 1; to have no bevel, set its cut to bvNone.
    bevelWidth_ = v < 1 ? 1 : v;
    AlignControls();
}

TRect TCustomPanel::AdjustClientRect() const {
    TRect r = TCustomControl::AdjustClientRect();
    // Each bevel other than bvNone, bvSpace included, adds one width. With both present and a
    // width of 2 the inset is 4, so a 100 by 40 area shrinks to 92 by 32.
    int inset = (bevelOuter_ != bvNone ? bevelWidth_ : 0) + (bevelInner_ != bvNone ? bevelWidth_ : 0);
    r.Left += inset;
    r.Top += inset;
    r.Right -= inset;
    r.Bottom -= inset;
    return r;
}

void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(GetColor());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    if (bevelOuter_ != bvNone) c->FrameRect(ClientRect());
    if (showCaption_ && !GetCaption().IsEmpty()) {
        c->Font()->Assign(GetFont());
        TSize s = c->TextExtent(GetCaption());
        TRect r = ClientRect();
        // Centred text 45 wide on a panel 185 wide starts at 70; text wider than the panel gets a
        // negative start and is cut at both ends.
        int x = alignment_ == taLeftJustify ? 0 : alignment_ == taRightJustify ? r.Width() - s.cx : (r.Width() - s.cx) / 2;
        // A clear brush keeps the text from painting a box over the background just filled.
        c->Brush()->SetStyle(bsClear);
        c->TextRect(r, x, (r.Height() - s.cy) / 2, GetCaption());
    }
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBoundsRaw(0, 0, 50, 50); }

void TBevel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Pen()->SetColor(style_ == bsLowered ? clGray : clWhite);
    switch (shape_) {
        case bsBox:
        case bsFrame: c->FrameRect(r); break;
        case bsTopLine: c->MoveTo(0, 0); c->LineTo(r.Right, 0); break;
        // Bottom lies one past the last row, so a bevel 50 high draws its line on row 49; the
        // right line does the same with columns.
        case bsBottomLine: c->MoveTo(0, r.Bottom - 1); c->LineTo(r.Right, r.Bottom - 1); break;
        case bsLeftLine: c->MoveTo(0, 0); c->LineTo(0, r.Bottom); break;
        case bsRightLine: c->MoveTo(r.Right - 1, 0); c->LineTo(r.Right - 1, r.Bottom); break;
        case bsSpacer: break;
    }
}

TShape::TShape(TComponent* owner) : TGraphicControl(owner), brush_(new TBrush), pen_(new TPen) {
    SetBoundsRaw(0, 0, 65, 65);
}

TShape::~TShape() {
    delete brush_;
    delete pen_;
}

void TShape::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->Assign(brush_);
    c->Pen()->Assign(pen_);
    TRect r = ClientRect();
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        int side = r.Width() < r.Height() ? r.Width() : r.Height();
        // Centres the largest square that fits: a 65 by 41 control gives a side of 41 at left 12,
        // top 0. The arguments are worked out from the old r before it is replaced.
        r = Bounds((r.Width() - side) / 2, (r.Height() - side) / 2, side, side);
    }
    if (shape_ == stEllipse || shape_ == stCircle) c->Ellipse(r);
    else c->Rectangle(r);
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner), pictureObject_(new TPicture) {
    SetBoundsRaw(0, 0, 105, 105);
    // Capturing this is sound because the image owns the picture object and deletes it in its
    // destructor. A missing or empty graphic clears the name, which makes HasPicture false.
    pictureObject_->OnChange = TNotifyEvent([this](TObject*) {
        TGraphic* g = pictureObject_->GetGraphic();
        if (g && !g->GetEmpty()) SetPicture(g->DrawName(), g->GetWidth(), g->GetHeight());
        else SetPicture(UnicodeString(), 0, 0);
    });
}

TImage::~TImage() { delete pictureObject_; }

UnicodeString TImage::Describe() const {
    if (!HasPicture()) return UnicodeString();
    return u"[" + picture_ + u"]";
}

void TImage::SetPicture(const UnicodeString& name, int width, int height) {
    picture_ = name;
    pictureWidth_ = width;
    pictureHeight_ = height;
    // Without a picture the bounds stay as they are, so clearing an autosized image does not
    // collapse it to 0 by 0.
    if (GetAutoSize() && HasPicture()) SetBounds(GetLeft(), GetTop(), width, height);
    Repaint();
}

void TImage::Paint() {
    if (!HasPicture()) return;
    TRect r = ClientRect();
    // Stretching wins over centring when both are set, and it ignores the picture's proportions.
    if (stretch_) {
        Canvas()->Draw(0, 0, picture_, r.Width(), r.Height());
    } else if (center_) {
        // A picture 25 wide in a control 105 wide starts at 40; a larger one starts at a negative
        // offset and overhangs evenly.
        Canvas()->Draw((r.Width() - pictureWidth_) / 2, (r.Height() - pictureHeight_) / 2, picture_, pictureWidth_,
                       pictureHeight_);
    } else {
        Canvas()->Draw(0, 0, picture_, pictureWidth_, pictureHeight_);
    }
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) { Restart(); }

// Unregisters first, so no pointer to a destroyed timer stays behind.
TTimer::~TTimer() { vcltimers::Unregister(this); }

void TTimer::Restart() {
    // Done on every path, so a disabled timer or one with interval 0 ends up unregistered, and a
    // running one is not registered twice.
    vcltimers::Unregister(this);
    if (enabled_ && interval_ > 0) {
        due_ = vcltimers::Now() + interval_;
        vcltimers::Register(this);
    }
}

void TTimer::SetEnabled(bool v) {
    // Setting the same value must not restart the wait; a real change begins a full interval from
    // now.
    if (v == enabled_) return;
    enabled_ = v;
    Restart();
}

void TTimer::SetInterval(unsigned v) {
    if (v == interval_) return;
    interval_ = v;
    Restart();
}

// A timer without a handler is not due, which is what lets Fire call the handler unchecked.
bool TTimer::IsDue(uint64_t now) const { return enabled_ && interval_ > 0 && OnTimer && now >= due_; }

void TTimer::Fire(uint64_t now) {
    // Counted from now, not from the old due time: with an interval of 1000, a timer due at 6000
    // but fired at 6300 is next due at 7300, and missed ticks are not made up. Set before the
    // call, so a restart made by the handler stands and no member is touched afterwards.
    due_ = now + interval_;
    TNotifyEvent handler = OnTimer;  // the handler may free the timer or replace its handler
    handler(this);
}

namespace {
// The initialiser runs the registrations at program start. The comma operator turns each chain
// into true, so && goes on to the next class. Brush and Pen pass a null setter, as they are
// changed through the object returned.
const bool kProps =
    (Published<TCustomPanel>()
         .Prop("Caption", &TCustomPanel::GetCaption, &TCustomPanel::SetCaption, "TCaption")
         .Prop("BevelOuter", &TCustomPanel::GetBevelOuter, &TCustomPanel::SetBevelOuter, "TPanelBevel")
         .Prop("BevelInner", &TCustomPanel::GetBevelInner, &TCustomPanel::SetBevelInner, "TPanelBevel")
         .Prop("BevelWidth", &TCustomPanel::GetBevelWidth, &TCustomPanel::SetBevelWidth, "TBevelWidth")
         .Prop("BorderWidth", &TCustomPanel::GetBorderWidth, &TCustomPanel::SetBorderWidth, "TBorderWidth")
         .Prop("Alignment", &TCustomPanel::GetAlignment, &TCustomPanel::SetAlignment)
         .Prop("ShowCaption", &TCustomPanel::GetShowCaption, &TCustomPanel::SetShowCaption),
     true) &&
    (Published<TBevel>()
         .Prop("Shape", &TBevel::GetShape, &TBevel::SetShape)
         .Prop("Style", &TBevel::GetStyle, &TBevel::SetStyle),
     true) &&
    (Published<TShape>()
         .Prop("Shape", &TShape::GetShape, &TShape::SetShape)
         .Prop("Brush", &TShape::GetBrush, nullptr)
         .Prop("Pen", &TShape::GetPen, nullptr),
     true) &&
    (Published<TImage>()
         .Prop("Stretch", &TImage::GetStretch, &TImage::SetStretch)
         .Prop("Center", &TImage::GetCenter, &TImage::SetCenter)
         .Prop("Transparent", &TImage::GetTransparent, &TImage::SetTransparent)
         .Prop("AutoSize", &TImage::GetAutoSize, &TImage::SetAutoSize),
     true) &&
    (Published<TTimer>()
         .Prop("Enabled", &TTimer::GetEnabled, &TTimer::SetEnabled)
         .Prop("Interval", &TTimer::GetInterval, &TTimer::SetInterval, "Cardinal")
         .Event("OnTimer", "TNotifyEvent", &TTimer::OnTimer),
     true);
}  // namespace
