// The animation control: it plays an AVI file. Here it keeps its settings and shows, to a
// driver, which file it would play; no frames are decoded.
#pragma once

#include "platform/vcl/Controls.h"

class TAnimate : public TWinControl {
    ZENTA_CLASS(TAnimate, TWinControl)
public:
    explicit TAnimate(TComponent* owner = nullptr);

    UnicodeString GetFileName() const { return fileName_; }
    void SetFileName(const UnicodeString& v) { fileName_ = v; }
    bool GetAutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }
    bool GetCenter() const { return center_; }
    void SetCenter(bool v) { center_ = v; }
    int GetRepetitions() const { return repetitions_; }
    void SetRepetitions(int v) { repetitions_ = v; }
    int GetStartFrame() const { return startFrame_; }
    void SetStartFrame(int v) { startFrame_ = v; }
    int GetStopFrame() const { return stopFrame_; }
    void SetStopFrame(int v) { stopFrame_ = v; }
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }
    bool GetActive() const { return active_; }
    // Playing needs a file: EInvalidOperation without one.
    void SetActive(bool v);
    UnicodeString Describe() const override;

private:
    UnicodeString fileName_;
    bool autoSize_ = true;
    bool center_ = true;
    int repetitions_ = 0;
    int startFrame_ = 1;
    int stopFrame_ = 0;
    bool transparent_ = false;
    bool active_ = false;
};
