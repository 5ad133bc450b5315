// A bitmap: a device-independent picture as the platform keeps it (a bitmap information header,
// the colour table and the pixel rows), loaded from a module's bitmap resources or a ".bmp" file,
// with its pixels, and a canvas that records what is drawn into it (Graphics.h) and draws solid
// fills, pixels and copies into the pixels.
#pragma once

#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

ZENTA_DECLARE_EXCEPTION(EInvalidGraphic, Exception);

class TStream;

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
ZENTA_ENUM_INFO(TPixelFormat, "pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit", "pf24bit", "pf32bit",
                "pfCustom");
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };
ZENTA_ENUM_INFO(TAlphaFormat, "afIgnored", "afDefined", "afPremultiplied");

class TBitmap : public TPersistent, private TCanvasSurface {
    ZENTA_CLASS(TBitmap, TPersistent)
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // A new size keeps the top-left part of the pixels, new pixels are black; the loaded bytes
    // no longer describe the picture.
    void SetWidth(int v);
    void SetHeight(int v);
    void SetSize(int width, int height);
    int GetBitCount() const { return bitCount_; }
    // The format names the depth only: the pixels keep their colours.
    TPixelFormat GetPixelFormat() const;
    void SetPixelFormat(TPixelFormat format);
    TAlphaFormat GetAlphaFormat() const { return alphaFormat_; }
    void SetAlphaFormat(TAlphaFormat format) { alphaFormat_ = format; }
    bool GetEmpty() const { return width_ == 0 || height_ == 0; }
    bool Empty() const { return GetEmpty(); }
    TCanvas* Canvas() const { return canvas_; }
    // The picture as it was loaded; empty once it is resized or drawn into.
    const std::vector<unsigned char>& Dib() const { return dib_; }
    // clNone outside the picture.
    TColor Pixel(int x, int y) const;

    // A transparent bitmap is drawn without the pixels of its transparent colour, which is the
    // colour of the bottom-left pixel unless one was set (clDefault goes back to that).
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }
    TColor GetTransparentColor() const;
    void SetTransparentColor(TColor color) { transparentColor_ = color; }
    // To monochrome: the pixels of the canvas's brush colour become white, all others black.
    bool GetMonochrome() const { return monochrome_; }
    void SetMonochrome(bool v);

    // The bitmap resource of that name of the module; EResNotFound when the module has none,
    // EInvalidGraphic when its bytes are no bitmap. A failed load keeps the picture it had.
    void LoadFromResourceName(HINSTANCE instance, const UnicodeString& name);
    // Takes a bitmap's bytes (EInvalidGraphic when they are none).
    void LoadFromDib(const unsigned char* data, size_t size);
    // A bitmap file ("BM" and its file header before the bitmap's bytes): EFOpenError when the
    // file cannot be opened, EInvalidGraphic when it holds no bitmap.
    void LoadFromFile(const UnicodeString& fileName);
    void LoadFromStream(TStream* stream);
    // Writes the bytes as loaded, or the pixels at 24 bits per pixel once they have changed.
    void SaveToFile(const UnicodeString& fileName) const;
    void SaveToStream(TStream* stream) const;
    void Assign(TPersistent* source) override;

private:
    int SurfaceWidth() const override { return width_; }
    int SurfaceHeight() const override { return height_; }
    TColor SurfacePixel(int x, int y) const override;
    void SetSurfacePixel(int x, int y, TColor color) override;
    void Resize(int width, int height);
    void Decode();

    std::vector<unsigned char> dib_;
    std::vector<TColor> pixels_;  // rows from the top
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
    TAlphaFormat alphaFormat_ = afIgnored;
    bool transparent_ = false;
    bool monochrome_ = false;
    TColor transparentColor_ = clDefault;
    TCanvas* canvas_;
};
