/*
 * Works out how far the visible children of a box reach below its client area and keeps the scroll
 * position within that distance.
 */
#include "platform/vcl/ScrollBox.h"

#include <algorithm>

void TControlScrollBar::SetPosition(int v) {
    // A range of 500 in a client height of 200 allows positions 0 to 300; content that fits allows
    // only 0.
    int hidden = std::max(0, GetRange() - box_.GetClientHeight());
    position_ = std::clamp(v, 0, hidden);
}

int TControlScrollBar::GetRange() const {
    int range = 0;
    for (int i = 0; i < box_.ControlCount(); ++i) {
        TControl* c = box_.Controls(i);
        if (c->GetVisible()) range = std::max(range, c->GetTop() + c->GetHeight());
    }
    return range;
}

UnicodeString TScrollBox::Describe() const {
    int hidden = std::max(0, vert_.GetRange() - GetClientHeight());
    if (hidden == 0) return UnicodeString();
    return GetName() + u": scrolled " + UnicodeString(std::to_string(vert_.GetPosition()).c_str()) + u" of " +
           UnicodeString(std::to_string(hidden).c_str());
}
