// Image lists: images of one size, each with the pixels that are transparent, added from bitmaps
// and drawn into canvases. An added bitmap gives one image, its top-left part of the list's size;
// where the bitmap is smaller, the image is white.
#pragma once

#include <vector>

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/NotifyEvent.h"

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
ZENTA_ENUM_INFO(TDrawingStyle, "dsFocus", "dsSelected", "dsNormal", "dsTransparent");

class TCustomImageList : public TComponent {
    ZENTA_CLASS(TCustomImageList, TComponent)
public:
    explicit TCustomImageList(TComponent* owner = nullptr);
    // Without owner, of that size.
    TCustomImageList(int width, int height);

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // A new size empties the list; a size below 1 raises EInvalidOperation.
    void SetWidth(int v);
    void SetHeight(int v);
    int Count() const { return static_cast<int>(images_.size()); }
    TDrawingStyle GetDrawingStyle() const { return drawingStyle_; }
    void SetDrawingStyle(TDrawingStyle v) { drawingStyle_ = v; }
    // What a normal drawing shows under transparent pixels; clNone draws them transparent.
    TColor GetBkColor() const { return bkColor_; }
    void SetBkColor(TColor v) { bkColor_ = v; }

    // Answers the new image's index. The mask's white pixels are transparent; without a mask a
    // transparent bitmap loses its transparent colour, any other is opaque. A null image raises
    // EInvalidOperation.
    int Add(TBitmap* image, TBitmap* mask);
    // The pixels of the colour are transparent.
    int AddMasked(TBitmap* image, TColor maskColor);
    // EInvalidOperation outside the list.
    void Delete(int index);
    void Clear();
    // The image drawn on the bitmap, which takes the list's size; false outside the list.
    bool GetBitmap(int index, TBitmap* image) const;
    // Draws the image at the place (greyed when not enabled) and records it; nothing outside
    // the list.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true) const;

    // Changes between these two tell OnChange once, at the end.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();
    TNotifyEvent OnChange;

    // A stored image as the platform's handle holds it: clNone for a transparent pixel and for
    // places outside the image or the list.
    TColor ImagePixel(int index, int x, int y) const;

private:
    struct Image {
        std::vector<TColor> colours;  // rows from the top
        std::vector<bool> transparent;
    };
    Image Cut(TBitmap* image) const;
    int Append(Image image);
    void Resize(int width, int height);
    void Change();

    int width_ = 16;
    int height_ = 16;
    TDrawingStyle drawingStyle_ = dsNormal;
    TColor bkColor_ = clNone;
    std::vector<Image> images_;
    int updating_ = 0;
    bool changed_ = false;
};

class TImageList : public TCustomImageList {
    ZENTA_CLASS(TImageList, TCustomImageList)
public:
    explicit TImageList(TComponent* owner = nullptr) : TCustomImageList(owner) {}
    TImageList(int width, int height) : TCustomImageList(width, height) {}
};
