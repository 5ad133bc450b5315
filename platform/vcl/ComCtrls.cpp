#include "platform/vcl/ComCtrls.h"

#include <string>

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) { SetBoundsRaw(0, 0, 150, 17); }

void TProgressBar::SetMin(int v) {
    min_ = v;
    if (max_ < min_) max_ = min_;
    SetPosition(position_);
}

void TProgressBar::SetMax(int v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    SetPosition(position_);
}

void TProgressBar::SetPosition(int v) { position_ = v < min_ ? min_ : v > max_ ? max_ : v; }

UnicodeString TProgressBar::Describe() const {
    const int cells = 20;
    int range = max_ - min_;
    int filled = range > 0 ? static_cast<int>(static_cast<int64_t>(position_ - min_) * cells / range) : 0;
    UnicodeString bar = u"[" + UnicodeString::StringOfChar(u'#', filled) + UnicodeString::StringOfChar(u'.', cells - filled) + u"] ";
    return bar + UnicodeString(std::to_string(position_ - min_).c_str()) + u"/" + UnicodeString(std::to_string(range).c_str());
}

namespace {
const bool kProps = (Published<TProgressBar>()
                         .Prop("Min", &TProgressBar::GetMin, &TProgressBar::SetMin)
                         .Prop("Max", &TProgressBar::GetMax, &TProgressBar::SetMax)
                         .Prop("Position", &TProgressBar::GetPosition, &TProgressBar::SetPosition)
                         .Prop("Step", &TProgressBar::GetStep, &TProgressBar::SetStep),
                     true);
}  // namespace
