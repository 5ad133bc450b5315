// Bitmaps: a size and a canvas that records what is drawn into them (Graphics.h).
#pragma once

#include "platform/vcl/Graphics.h"

// Pairs a size with a pointer to a canvas. Both setters turn a negative value into 0, so Empty
// only has to look for zero; changing the size does not touch the canvas. Copying is deleted, so
// no two bitmaps come to share one canvas pointer.
class TBitmap : public TPersistent {
    ZENTA_CLASS(TBitmap, TPersistent)
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int GetWidth() const { return width_; }
    void SetWidth(int v) { width_ = v < 0 ? 0 : v; }
    int GetHeight() const { return height_; }
    void SetHeight(int v) { height_ = v < 0 ? 0 : v; }
    void SetSize(int width, int height) {
        SetWidth(width);
        SetHeight(height);
    }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    TCanvas* Canvas() const { return canvas_; }

private:
    int width_ = 0;
    int height_ = 0;
    TCanvas* canvas_;
};
