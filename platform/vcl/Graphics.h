// Colours, fonts, brushes, pens and the canvas. The canvas draws nothing on a screen: it records
// every drawing call, and it measures text with a fixed font model, so that layout and drawing
// code gives the same numbers on every machine.
//
// The font model: a font's pixel height is |Height| (Height = -Size * 96 / 72, rounded). Every
// UTF-16 code unit but a line break is CharWidthPercent of the pixel height wide, rounded up;
// bold adds BoldExtra pixels per character; a line is the pixel height plus LeadingPercent of
// it, rounded up. The defaults (50 %, 1 pixel, 20 %) give a font of height -11 characters of
// 6 pixels and lines of 14; a test can change them with SetFontModel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Types.h"

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
// System colours.
constexpr TColor clScrollBar = static_cast<TColor>(0xFF000000);
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
constexpr TColor clBtnText = static_cast<TColor>(0xFF000012);
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
constexpr TColor clHighlight = static_cast<TColor>(0xFF00000D);
constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000E);
constexpr TColor clGrayText = static_cast<TColor>(0xFF000011);
constexpr TColor clInfoBk = static_cast<TColor>(0xFF000018);

UnicodeString ColorToString(TColor color);
// Raises EConvertError for a text that is neither a colour name nor a number.
TColor StringToColor(const UnicodeString& text);
bool IdentToColor(const UnicodeString& ident, TColor& color);
// The colour's identifier ("clRed"); false for a colour that has none.
bool ColorToIdent(TColor color, UnicodeString& ident);

struct FontModel {
    int CharWidthPercent = 50;
    int BoldExtra = 1;
    int LeadingPercent = 20;
};
const FontModel& CurrentFontModel();
// Answers the model that was in force.
FontModel SetFontModel(const FontModel& model);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
ZENTA_ENUM_INFO(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut");
using TFontStyles = TSet<TFontStyle>;
ZENTA_SET_INFO(TFontStyles, TFontStyle);

enum TFontPitch { fpDefault, fpVariable, fpFixed };
ZENTA_ENUM_INFO(TFontPitch, "fpDefault", "fpVariable", "fpFixed");

class TGraphicsObject : public TPersistent {
    ZENTA_CLASS(TGraphicsObject, TPersistent)
public:
    TNotifyEvent OnChange;

protected:
    void Changed() { OnChange(this); }
};

class TFont : public TGraphicsObject {
    ZENTA_CLASS(TFont, TGraphicsObject)
public:
    void Assign(TPersistent* source) override;

    UnicodeString GetName() const { return name_; }
    void SetName(const UnicodeString& v);
    int GetHeight() const { return height_; }
    void SetHeight(int v);
    int GetSize() const;
    void SetSize(int v);
    TColor GetColor() const { return color_; }
    void SetColor(TColor v);
    TFontStyles GetStyle() const { return style_; }
    void SetStyle(TFontStyles v);
    TFontPitch GetPitch() const { return pitch_; }
    void SetPitch(TFontPitch v);
    int GetCharset() const { return charset_; }
    void SetCharset(int v);

    // The font model's measures of this font.
    int PixelHeight() const { return height_ < 0 ? -height_ : height_; }
    int CharWidth() const;
    int LineHeight() const;

private:
    UnicodeString name_ = u"Tahoma";
    int height_ = -11;
    TColor color_ = clWindowText;
    TFontStyles style_;
    TFontPitch pitch_ = fpDefault;
    int charset_ = 1;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
ZENTA_ENUM_INFO(TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal",
                "bsCross", "bsDiagCross");

class TBrush : public TGraphicsObject {
    ZENTA_CLASS(TBrush, TGraphicsObject)
public:
    void Assign(TPersistent* source) override;
    TColor GetColor() const { return color_; }
    void SetColor(TColor v) {
        color_ = v;
        Changed();
    }
    TBrushStyle GetStyle() const { return style_; }
    void SetStyle(TBrushStyle v) {
        style_ = v;
        Changed();
    }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

class TPen : public TGraphicsObject {
    ZENTA_CLASS(TPen, TGraphicsObject)
public:
    void Assign(TPersistent* source) override;
    TColor GetColor() const { return color_; }
    void SetColor(TColor v) {
        color_ = v;
        Changed();
    }
    int GetWidth() const { return width_; }
    void SetWidth(int v) {
        width_ = v;
        Changed();
    }

private:
    TColor color_ = clBlack;
    int width_ = 1;
};

// The pixels under a canvas that belongs to a picture keeping them (a bitmap).
class TCanvasSurface {
public:
    virtual int SurfaceWidth() const = 0;
    virtual int SurfaceHeight() const = 0;
    // Only called inside the surface.
    virtual TColor SurfacePixel(int x, int y) const = 0;
    virtual void SetSurfacePixel(int x, int y, TColor color) = 0;

protected:
    ~TCanvasSurface() = default;
};

// One recorded drawing call.
struct TCanvasOp {
    enum Kind { Text, TextRect, FillRect, FrameRect, Rectangle, Line, Ellipse, Draw, Pixel, CopyRect };
    Kind kind = Text;
    TRect rect;          // Text: the text's extent at its place; Line: from (Left,Top) to (Right,Bottom)
                         // Pixel: the one pixel, its colour in pixelColor
    UnicodeString text;
    TColor fontColor = clBlack;
    TFontStyles fontStyle;
    int fontHeight = 0;
    TColor brushColor = clWhite;
    TBrushStyle brushStyle = bsSolid;
    TColor penColor = clBlack;
    TColor pixelColor = clBlack;
};

class TCanvas : public TPersistent {
    ZENTA_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont* Font() const { return font_; }
    TBrush* Brush() const { return brush_; }
    TPen* Pen() const { return pen_; }

    // Measures by the font model; a text of several lines measures its widest line and all lines.
    int TextWidth(const UnicodeString& text) const;
    int TextHeight(const UnicodeString& text) const;
    TSize TextExtent(const UnicodeString& text) const;

    void TextOut(int x, int y, const UnicodeString& text);
    void TextRect(const TRect& rect, int x, int y, const UnicodeString& text);
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void Rectangle(const TRect& rect);
    void Ellipse(const TRect& rect);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }
    // Records a picture drawn at a place (text names what was drawn).
    void Draw(int x, int y, const UnicodeString& what, int width, int height);
    // The canvas's Pixels[x][y] = color.
    void SetPixel(int x, int y, TColor color);

    // On a surface, solid fills, pixels and copies change its pixels; everything else is only
    // recorded.
    void SetSurface(TCanvasSurface* surface) { surface_ = surface; }
    TCanvasSurface* Surface() const { return surface_; }
    // The canvas's Pixels[x][y]; clNone outside the surface or without one.
    TColor GetPixel(int x, int y) const;
    // The source's rectangle into the destination rectangle, scaled to fit (nearest pixel).
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);

    const std::vector<TCanvasOp>& Ops() const { return ops_; }
    void ClearOps() { ops_.clear(); }

private:
    TCanvasOp Op(TCanvasOp::Kind kind, const TRect& r, const UnicodeString& text) const;
    TFont* font_;
    TBrush* brush_;
    TPen* pen_;
    TPoint penPos_;
    std::vector<TCanvasOp> ops_;
    TCanvasSurface* surface_ = nullptr;
};
