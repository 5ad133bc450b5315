/*
 * Makes a bitmap that owns its canvas for its whole life and publishes its width and height.
 */
#include "platform/vcl/Bitmaps.h"

TBitmap::TBitmap() : canvas_(new TCanvas) {}

TBitmap::~TBitmap() { delete canvas_; }

namespace {
const bool kProps = (Published<TBitmap>()
                         .Prop("Width", &TBitmap::GetWidth, &TBitmap::SetWidth)
                         .Prop("Height", &TBitmap::GetHeight, &TBitmap::SetHeight),
                     true);
}  // namespace
