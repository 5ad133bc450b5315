// A bitmap: a device-independent picture as the platform keeps it (a bitmap information header,
// the colour table and the pixel rows), loaded from a module's bitmap resources or a ".bmp" file,
// with its pixels, and a canvas that records what is drawn into it (Graphics.h) and paints into
// the pixels what this platform can paint: solid fills, pixels, copies and pictures whose pixels
// are known. Text, lines, frames and pictures known only by their size are recorded but not
// painted; a bitmap holding such drawing refuses to be written, so no file claims to show what
// it does not.
#pragma once

#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Graphic.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/ShellIcons.h"
#include "platform/win/WinTypes.h"


class TStream;

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
ZENTA_ENUM_INFO(TPixelFormat, "pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit", "pf24bit", "pf32bit",
                "pfCustom");
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };
ZENTA_ENUM_INFO(TAlphaFormat, "afIgnored", "afDefined", "afPremultiplied");

class TBitmap : public TGraphic, private TCanvasSurface {
    ZENTA_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    // A new size keeps the top-left part of the pixels, new pixels are black; the loaded bytes
    // no longer describe the picture. A size past PictureLimits.h raises EInvalidGraphicOperation.
    void SetWidth(int v) override;
    void SetHeight(int v) override;
    void SetSize(int width, int height);
    int GetBitCount() const { return bitCount_; }
    // The format names the depth only: the pixels keep their colours.
    TPixelFormat GetPixelFormat() const;
    void SetPixelFormat(TPixelFormat format);
    TAlphaFormat GetAlphaFormat() const { return alphaFormat_; }
    void SetAlphaFormat(TAlphaFormat format) { alphaFormat_ = format; }
    bool GetEmpty() const override { return width_ == 0 || height_ == 0; }
    TCanvas* Canvas() const { return canvas_; }
    // The picture as it was loaded; empty once it is resized or drawn into.
    const std::vector<unsigned char>& Dib() const { return dib_; }
    // clNone outside the picture.
    TColor Pixel(int x, int y) const;
    // A decoded picture: width times height colours, rows from the top.
    void SetPixels(int width, int height, std::vector<TColor> pixels);
    // What was drawn into the bitmap and is only recorded, not painted.
    const std::vector<UnicodeString>& Unpainted() const { return unpainted_; }

    // A transparent bitmap (GetTransparent) is drawn without the pixels of its transparent
    // colour, which is the colour of the bottom-left pixel unless one was set (clDefault goes
    // back to that).
    TColor GetTransparentColor() const;
    void SetTransparentColor(TColor color) { transparentColor_ = color; }
    // To monochrome: the pixels of the canvas's brush colour become white, all others black.
    bool GetMonochrome() const { return monochrome_; }
    void SetMonochrome(bool v);
    // The handle is the bitmap itself.
    HBITMAP GetHandle() const { return const_cast<TBitmap*>(this); }

    // The bitmap resource of that name of the module; EResNotFound when the module has none,
    // EInvalidGraphic when its bytes are no bitmap. A failed load keeps the picture it had.
    void LoadFromResourceName(HINSTANCE instance, const UnicodeString& name);
    // Takes a bitmap's bytes (EInvalidGraphic when they are none, or a picture larger than
    // PictureLimits.h allows).
    void LoadFromDib(const unsigned char* data, size_t size);
    // A bitmap file ("BM" and its file header before the bitmap's bytes) from the stream's
    // position: EInvalidGraphic when it holds no bitmap. Files: EFOpenError when the file cannot
    // be opened.
    void LoadFromStream(TStream* stream) override;
    // Writes the bytes as loaded, or the pixels at 24 bits per pixel once they have changed;
    // EInvalidGraphic for an empty bitmap and one holding drawing that was not painted.
    void SaveToStream(TStream* stream) override;
    // Another bitmap is copied; another graphic is drawn into a bitmap of its size.
    void Assign(TPersistent* source) override;
    const TBitmap* Pixels() const override { return this; }

private:
    int SurfaceWidth() const override { return width_; }
    int SurfaceHeight() const override { return height_; }
    TColor SurfacePixel(int x, int y) const override;
    void SetSurfacePixel(int x, int y, TColor color) override;
    void Recorded(const TCanvasOp& op, bool painted) override;
    void Resize(int width, int height);
    void Decode();

    std::vector<unsigned char> dib_;
    std::vector<TColor> pixels_;  // rows from the top
    std::vector<UnicodeString> unpainted_;
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
    TAlphaFormat alphaFormat_ = afIgnored;
    bool monochrome_ = false;
    TColor transparentColor_ = clDefault;
    TCanvas* canvas_;
};
