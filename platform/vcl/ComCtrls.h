// Common controls: the progress bar.
#pragma once

#include "platform/vcl/Controls.h"

class TProgressBar : public TWinControl {
    ZENTA_CLASS(TProgressBar, TWinControl)
public:
    explicit TProgressBar(TComponent* owner = nullptr);

    int GetMin() const { return min_; }
    void SetMin(int v);
    int GetMax() const { return max_; }
    void SetMax(int v);
    // Clamped to Min..Max, as the platform's bar does.
    int GetPosition() const { return position_; }
    void SetPosition(int v);
    int GetStep() const { return step_; }
    void SetStep(int v) { step_ = v; }
    void StepIt() { SetPosition(position_ + step_); }
    void StepBy(int delta) { SetPosition(position_ + delta); }

    UnicodeString Describe() const override;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int step_ = 10;
};
