// A scroll box: a container whose content scrolls when it is taller than the box. Only the
// vertical position is kept; the children keep their designed places.
#pragma once

#include "platform/vcl/Controls.h"

class TScrollBox;

class TControlScrollBar {
public:
    explicit TControlScrollBar(const TScrollBox& box) : box_(box) {}
    int GetPosition() const { return position_; }
    // Clamped to 0 .. the part of the content that does not fit.
    void SetPosition(int v);
    // The height of the content: the lowest bottom edge of the visible children.
    int GetRange() const;

private:
    const TScrollBox& box_;
    int position_ = 0;
};

class TScrollBox : public TWinControl {
    ZENTA_CLASS(TScrollBox, TWinControl)
public:
    explicit TScrollBox(TComponent* owner = nullptr) : TWinControl(owner), vert_(*this) { SetTabStop(true); }
    TControlScrollBar* GetVertScrollBar() { return &vert_; }
    const TControlScrollBar* GetVertScrollBar() const { return &vert_; }
    UnicodeString Describe() const override;

private:
    TControlScrollBar vert_;
};
