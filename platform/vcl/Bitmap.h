// A bitmap: its pixels, the bytes it was loaded from (a bitmap information header, the colour
// table and the pixel rows, as the platform keeps a device-independent bitmap), and a canvas
// that records what is drawn into it (Graphics.h) and paints into the pixels what this platform
// can paint: filled rectangles, single pixels and pictures whose pixels are known. Text, lines,
// frames and pictures known only by their size are recorded but not painted; a bitmap holding
// such drawing refuses to be written, so no file claims to show what it does not.
#pragma once

#include <vector>

#include "platform/vcl/Graphic.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/ShellIcons.h"
#include "platform/win/WinTypes.h"

ZENTA_DECLARE_EXCEPTION(EResNotFound, Exception);

class TBitmap : public TGraphic, private TCanvasSurface {
    ZENTA_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    // A new size keeps the pixels that still fit, the rest is white; the loaded bytes no
    // longer describe the picture.
    void SetWidth(int v) override;
    void SetHeight(int v) override;
    int GetBitCount() const { return bitCount_; }
    TCanvas* Canvas() const { return canvas_; }
    // The bytes as they were loaded; empty once the picture was changed.
    const std::vector<unsigned char>& Dib() const { return dib_; }
    // White outside the picture.
    TColor GetPixel(int x, int y) const;
    // A decoded picture: width times height colours, rows from the top.
    void SetPixels(int width, int height, std::vector<TColor> pixels);
    // A monochrome bitmap keeps white pixels white and makes all others black.
    bool GetMonochrome() const { return monochrome_; }
    void SetMonochrome(bool v);
    // The handle is the bitmap itself.
    HBITMAP GetHandle() const { return const_cast<TBitmap*>(this); }
    // What was drawn into the bitmap and is only recorded, not painted.
    const std::vector<UnicodeString>& Unpainted() const { return unpainted_; }

    // The bitmap resource of that name of the module; EResNotFound when the module has none,
    // EInvalidGraphic when its bytes are no bitmap. A failed load keeps the picture it had.
    void LoadFromResourceName(HINSTANCE instance, const UnicodeString& name);
    // Takes a bitmap's bytes (EInvalidGraphic when they are none).
    void LoadFromDib(const unsigned char* data, size_t size);
    // A bitmap file ("BM", then the bytes above) from the stream's position.
    void LoadFromStream(TStream* stream) override;
    // As loaded when unchanged; else 24 bits a pixel (1 when monochrome).
    void SaveToStream(TStream* stream) override;
    // Another bitmap is copied; another graphic is drawn into a bitmap of its size.
    void Assign(TPersistent* source) override;
    const TBitmap* Pixels() const override { return this; }

private:
    void Render(const TCanvasOp& op, const TBitmap* pixels) override;
    void Load(const unsigned char* data, size_t size, size_t pixelOffset);
    void Resize(int width, int height);
    void Fill(const TRect& rect, TColor color);
    void Touched();
    std::vector<unsigned char> dib_;
    std::vector<TColor> pixels_;  // rows from the top
    std::vector<UnicodeString> unpainted_;
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
    bool monochrome_ = false;
    TCanvas* canvas_;
};
