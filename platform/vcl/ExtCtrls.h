// Extra controls: panels, bevels, shapes, images and the timer.
#pragma once

#include "platform/vcl/Controls.h"

// Only bvNone takes no room in the layout; bvSpace reserves its width like the lowered and raised
// cuts.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
// The strings follow the order of the enumerators; change both together.
ZENTA_ENUM_INFO(TBevelCut, "bvNone", "bvLowered", "bvRaised", "bvSpace");

class TCustomPanel : public TCustomControl {
    ZENTA_CLASS(TCustomPanel, TCustomControl)
public:
    explicit TCustomPanel(TComponent* owner = nullptr);

    TBevelCut GetBevelOuter() const { return bevelOuter_; }
    // Setting either cut or the width realigns the child controls at once.
    void SetBevelOuter(TBevelCut v);
    TBevelCut GetBevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut v);
    int GetBevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int v);
    TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }
    bool GetShowCaption() const { return showCaption_; }
    void SetShowCaption(bool v) { showCaption_ = v; }

    void Paint() override;

protected:
    // Bevels take their width off each side of the client area, then the border width.
    TRect AdjustClientRect() const override;

private:
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    // Shared by the inner and outer bevels; the setter keeps it at 1 or more.
    int bevelWidth_ = 1;
    TAlignment alignment_ = taCenter;
    bool showCaption_ = true;
};

// Adds no behaviour to TCustomPanel, just a class identity of its own.
class TPanel : public TCustomPanel {
    ZENTA_CLASS(TPanel, TCustomPanel)
public:
    explicit TPanel(TComponent* owner = nullptr) : TCustomPanel(owner) {}
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
ZENTA_ENUM_INFO(TBevelShape, "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer");
// Picks the line colour: gray when lowered, white when raised.
enum TBevelStyle { bsLowered, bsRaised };
ZENTA_ENUM_INFO(TBevelStyle, "bsLowered", "bsRaised");

// Draws straight onto its canvas in a single colour; bsSpacer draws nothing and just holds space.
class TBevel : public TGraphicControl {
    ZENTA_CLASS(TBevel, TGraphicControl)
public:
    explicit TBevel(TComponent* owner = nullptr);
    TBevelShape GetShape() const { return shape_; }
    void SetShape(TBevelShape v) { shape_ = v; }
    TBevelStyle GetStyle() const { return style_; }
    void SetStyle(TBevelStyle v) { style_ = v; }
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

// The square and circle kinds are drawn in the largest centred square that fits, while the others
// fill the whole client area.
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
ZENTA_ENUM_INFO(TShapeType, "stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle");

class TShape : public TGraphicControl {
    ZENTA_CLASS(TShape, TGraphicControl)
public:
    explicit TShape(TComponent* owner = nullptr);
    ~TShape() override;
    TShapeType GetShape() const { return shape_; }
    void SetShape(TShapeType v) { shape_ = v; }
    // Returns the shape's own brush, still owned by the shape. Changes to it show at the next
    // Paint, which copies brush and pen to the canvas.
    TBrush* GetBrush() const { return brush_; }
    TPen* GetPen() const { return pen_; }
    void Paint() override;

private:
    TShapeType shape_ = stRectangle;
    // Created in the constructor and deleted in the destructor together with the pen, so neither
    // is null during the shape's life.
    TBrush* brush_;
    TPen* pen_;
};

class TPicture;

// An image control: it holds a picture by name and size (the platform's pictures are not
// decoded here) and draws it. Its picture object, when one is given a graphic, names the
// picture by the graphic's kind and size.
class TImage : public TGraphicControl {
    ZENTA_CLASS(TImage, TGraphicControl)
public:
    explicit TImage(TComponent* owner = nullptr);
    ~TImage() override;
    // Owned by the image; callers must not delete it. Changing its graphic replaces the name and
    // size set through SetPicture.
    TPicture* GetPicture() const { return pictureObject_; }
    UnicodeString GetPictureName() const { return picture_; }
    // An empty name means no picture, whatever the size; the call repaints either way.
    void SetPicture(const UnicodeString& name, int width, int height);
    // Decided by the name alone, so Paint and Describe do nothing for an unnamed picture.
    bool HasPicture() const { return !picture_.IsEmpty(); }
    bool GetStretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; }
    bool GetCenter() const { return center_; }
    void SetCenter(bool v) { center_ = v; }
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }
    void Paint() override;
    // The picture's name and size, for a driver's description.
    UnicodeString Describe() const override;

private:
    TPicture* pictureObject_;
    UnicodeString picture_;
    // The picture's own size, used for drawing unless stretched; the control's size follows it
    // only with AutoSize.
    int pictureWidth_ = 0, pictureHeight_ = 0;
    bool stretch_ = false;
    bool center_ = false;
    bool transparent_ = false;
};

// Starts enabled with an interval of 1000, so a new timer is registered from its constructor on,
// but it is not due until OnTimer is set.
class TTimer : public TComponent {
    ZENTA_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent* owner = nullptr);
    ~TTimer() override;

    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool v);
    unsigned GetInterval() const { return interval_; }
    // An interval of 0 stops the timer while Enabled stays true; a later nonzero value starts it
    // again.
    void SetInterval(unsigned v);

    // Used by the message pump.
    bool IsDue(uint64_t now) const;
    // Call it only after IsDue has returned true, as it does not check for a handler. The handler
    // may delete the timer, so don't use the timer afterwards without making sure it still exists.
    void Fire(uint64_t now);

    TNotifyEvent OnTimer;

private:
    void Restart();
    bool enabled_ = true;
    unsigned interval_ = 1000;
    // On the same clock as vcltimers::Now(); meaningful only while the timer is enabled with a
    // nonzero interval.
    uint64_t due_ = 0;
};
