/*
 * Keeps images as rows of colours with a transparency flag per pixel, all of the list's current
 * size. Add and AddMasked both copy a bitmap's top-left part through Cut, set the flags and hand
 * the result to Append, which stores it and reports through Change. Change calls OnChange at once,
 * or leaves a flag for EndUpdate while an update is open. Draw writes a stored image pixel by
 * pixel to a canvas's surface, and GetBitmap is Draw onto a resized bitmap.
 */
#include "platform/vcl/ImgList.h"

#include "platform/vcl/SysUtils.h"

namespace {

// A disabled image: grey of the pixel's brightness, lightened halfway to white.
TColor Greyed(TColor c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    // Pure red has brightness 255 * 30 / 100 = 76 and becomes (76 + 255) / 2 = 165; black becomes
    // 127 and white stays 255.
    const int v = ((r * 30 + g * 59 + b * 11) / 100 + 255) / 2;
    return v | (v << 8) | (v << 16);
}

}  // namespace

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}

TCustomImageList::TCustomImageList(int width, int height) : TComponent(nullptr) { Resize(width, height); }

void TCustomImageList::Resize(int width, int height) {
    if (width < 1 || height < 1) throw EInvalidOperation(u"Invalid image size");
    // Setting the present size again must not reach Clear, which would throw the images away.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // The stored arrays are indexed with width_, so images cut for the old size cannot stay.
    Clear();
}

void TCustomImageList::SetWidth(int v) { Resize(v, height_); }
void TCustomImageList::SetHeight(int v) { Resize(width_, v); }

void TCustomImageList::Change() {
    if (updating_ > 0) {
        changed_ = true;
        return;
    }
    OnChange(this);
}

void TCustomImageList::EndUpdate() {
    // An EndUpdate without a BeginUpdate is ignored, so the count never goes below zero.
    if (updating_ == 0 || --updating_ > 0) return;
    if (changed_) {
        // Reset before the call, so that an empty BeginUpdate and EndUpdate pair inside the
        // handler does not call it again.
        changed_ = false;
        OnChange(this);
    }
}

TCustomImageList::Image TCustomImageList::Cut(TBitmap* image) const {
    if (!image) throw EInvalidOperation(u"Invalid image");
    Image cut;
    cut.colours.assign(static_cast<size_t>(width_) * height_, clWhite);
    cut.transparent.assign(cut.colours.size(), false);
    for (int y = 0; y < std::min(height_, image->GetHeight()); ++y)
        for (int x = 0; x < std::min(width_, image->GetWidth()); ++x)
            cut.colours[static_cast<size_t>(y) * width_ + x] = image->Pixel(x, y);
    return cut;
}

int TCustomImageList::Append(Image image) {
    images_.push_back(std::move(image));
    Change();
    return Count() - 1;
}

int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
    Image cut = Cut(image);
    if (mask || image->GetTransparent()) {
        const TColor key = mask ? clNone : image->GetTransparentColor();
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const size_t i = static_cast<size_t>(y) * width_ + x;
                // With a mask, a pixel that is not black is transparent, and places beyond a
                // smaller mask stay opaque. Without one, the bounds test keeps the white filling
                // beyond a smaller bitmap opaque even when the key is white.
                cut.transparent[i] = mask ? (x < mask->GetWidth() && y < mask->GetHeight() && mask->Pixel(x, y) != clBlack)
                                          : (x < image->GetWidth() && y < image->GetHeight() && cut.colours[i] == key);
            }
    }
    return Append(std::move(cut));
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
    Image cut = Cut(image);
    // This covers the whole cut, so a white maskColor also makes the filling beyond a smaller
    // bitmap transparent.
    for (size_t i = 0; i < cut.colours.size(); ++i) cut.transparent[i] = cut.colours[i] == maskColor;
    return Append(std::move(cut));
}

void TCustomImageList::Delete(int index) {
    if (index < 0 || index >= Count()) throw EInvalidOperation(u"Image index out of bounds (" + IntToStr(index) + u")");
    // The images behind the deleted one move down by one index.
    images_.erase(images_.begin() + index);
    Change();
}

void TCustomImageList::Clear() {
    if (images_.empty()) return;
    images_.clear();
    Change();
}

bool TCustomImageList::GetBitmap(int index, TBitmap* image) const {
    if (!image || index < 0 || index >= Count()) return false;
    image->SetSize(width_, height_);
    Draw(image->Canvas(), 0, 0, index);
    return true;
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) const {
    if (!canvas || index < 0 || index >= Count()) return;
    // Recorded before the surface is looked for, so a canvas without one still has the drawing on
    // record.
    canvas->Draw(x, y, u"image " + IntToStr(index), width_, height_);
    if (!canvas->Surface()) return;
    const Image& image = images_[static_cast<size_t>(index)];
    const bool showBackground = drawingStyle_ != dsTransparent && bkColor_ != clNone;
    for (int py = 0; py < height_; ++py)
        for (int px = 0; px < width_; ++px) {
            const size_t i = static_cast<size_t>(py) * width_ + px;
            const int tx = x + px, ty = y + py;
            // Places where the canvas answers clNone are left alone.
            if (canvas->GetPixel(tx, ty) == clNone) continue;
            if (image.transparent[i] && !showBackground) continue;
            const TColor c = image.transparent[i] ? bkColor_ : image.colours[i];
            // A background colour shown under a transparent pixel is greyed along with the image.
            canvas->Surface()->SetSurfacePixel(tx, ty, enabled ? c : Greyed(c));
        }
}

TColor TCustomImageList::ImagePixel(int index, int x, int y) const {
    if (index < 0 || index >= Count() || x < 0 || y < 0 || x >= width_ || y >= height_) return clNone;
    const Image& image = images_[static_cast<size_t>(index)];
    const size_t i = static_cast<size_t>(y) * width_ + x;
    return image.transparent[i] ? clNone : image.colours[i];
}

namespace {
// The properties are registered while the program's static objects are initialised; the comma
// operator gives the constant its value.
const bool kProps = (Published<TCustomImageList>()
                         .Prop("Width", &TCustomImageList::GetWidth, &TCustomImageList::SetWidth)
                         .Prop("Height", &TCustomImageList::GetHeight, &TCustomImageList::SetHeight)
                         .Prop("DrawingStyle", &TCustomImageList::GetDrawingStyle, &TCustomImageList::SetDrawingStyle)
                         .Prop("BkColor", &TCustomImageList::GetBkColor, &TCustomImageList::SetBkColor, "TColor")
                         .Event("OnChange", "TNotifyEvent", &TCustomImageList::OnChange),
                     true);
}  // namespace
