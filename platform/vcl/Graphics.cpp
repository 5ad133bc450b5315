/*
 * Turns colours into texts and back, keeps the properties of fonts, brushes and pens, and carries
 * out drawing on a canvas. Drawing appends an operation to the canvas's list, with the font, brush
 * and pen values of that moment. FillRect, SetPixel and CopyRect also change pixels, provided the
 * canvas has a surface. Texts are measured by arithmetic from one font model shared by the whole
 * process, so a size depends only on the text, the font and that model.
 */
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <cstdio>

#include "platform/vcl/Exceptions.h"

namespace {

// Read in both directions, by IdentToColor and ColorToIdent, so a colour added here can be both
// written and read by name.
const TIdentMapEntry kColors[] = {
    {clBlack, "clBlack"},     {clMaroon, "clMaroon"},   {clGreen, "clGreen"},       {clOlive, "clOlive"},
    {clNavy, "clNavy"},       {clPurple, "clPurple"},   {clTeal, "clTeal"},         {clGray, "clGray"},
    {clSilver, "clSilver"},   {clRed, "clRed"},         {clLime, "clLime"},         {clYellow, "clYellow"},
    {clBlue, "clBlue"},       {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"},         {clWhite, "clWhite"},
    {clNone, "clNone"},       {clDefault, "clDefault"}, {clScrollBar, "clScrollBar"}, {clBtnFace, "clBtnFace"},
    {clBtnText, "clBtnText"}, {clWindow, "clWindow"},   {clWindowText, "clWindowText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clGrayText, "clGrayText"},
    {clInfoBk, "clInfoBk"},
};

// Built at the first call, so a font measured during the static initialisation of another file
// already finds it.
FontModel& Model() {
    static FontModel m;
    return m;
}

UnicodeString ColorText(int64_t v) { return ColorToString(static_cast<TColor>(v)); }

// Answers false where StringToColor throws EConvertError, and leaves out untouched then; other
// exceptions pass through.
bool ColorFromText(const UnicodeString& text, int64_t& out) {
    TColor c;
    if (IdentToColor(text, c)) {
        out = c;
        return true;
    }
    try {
        out = StringToColor(text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// The initialiser runs for its effect, handing over both functions before they are needed by name;
// the comma makes the value true.
const bool kConverters = (SetColorTextConverters(&ColorText, &ColorFromText), true);

// Rounds up: 50 percent of 11 is (550 + 99) / 100 = 6, where plain division gives 5.
int CeilPercent(int value, int percent) { return (value * percent + 99) / 100; }

}  // namespace

bool IdentToColor(const UnicodeString& ident, TColor& color) { return IdentToInt(ident, color, kColors); }

bool ColorToIdent(TColor color, UnicodeString& ident) { return IntToIdent(color, ident, kColors); }

// A named colour gives its name, any other eight hexadecimal digits after a dollar sign, a form
// StringToColor reads back to the same value.
UnicodeString ColorToString(TColor color) {
    UnicodeString ident;
    if (ColorToIdent(color, ident)) return ident;
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
    return UnicodeString(buf);
}

// Takes a colour name, a decimal number, or hexadecimal digits after "$", with an optional minus
// sign before either number. "$FF" gives 255. A text with no digits, such as "" or "-$", or with
// another character among them, throws EConvertError.
TColor StringToColor(const UnicodeString& text) {
    TColor c;
    if (IdentToColor(text, c)) return c;
    std::string s = text.Trim().ToUtf8();
    int base = 10;
    size_t i = 0;
    bool neg = false;
    if (!s.empty() && s[0] == '-') {
        neg = true;
        i = 1;
    }
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    }
    if (i >= s.size()) throw EConvertError(u"'" + text + u"' is not a valid colour");
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        char ch = s[i];
        int d = ch >= '0' && ch <= '9' ? ch - '0'
                : base == 16 && ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                : base == 16 && ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                       : -1;
        // The limit is tested before each multiplication, so v stays far below the 64-bit range
        // however long the text is. The test after the loop catches an excess brought by the last
        // digit.
        if (d < 0 || v > 0xFFFFFFFFull) throw EConvertError(u"'" + text + u"' is not a valid colour");
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (v > 0xFFFFFFFFull) throw EConvertError(u"'" + text + u"' is not a valid colour");
    uint32_t u = static_cast<uint32_t>(v);
    // Negated as an unsigned number, which wraps without overflow: "-1" becomes 0xFFFFFFFF.
    return static_cast<TColor>(neg ? 0u - u : u);
}

const FontModel& CurrentFontModel() { return Model(); }

// Answers the former model, so that a caller can put it back. The fonts read the model at each
// measurement, so the change holds at once for existing fonts too, without a Changed call.
FontModel SetFontModel(const FontModel& model) {
    FontModel old = Model();
    Model() = model;
    return old;
}

// Copies the fields directly and calls Changed once, where the setters would call it for each
// differing property. It is called even if nothing differs. Null or a source of another class goes
// to the base class.
void TFont::Assign(TPersistent* source) {
    if (auto* f = dynamic_cast<TFont*>(source)) {
        name_ = f->name_;
        height_ = f->height_;
        color_ = f->color_;
        style_ = f->style_;
        pitch_ = f->pitch_;
        charset_ = f->charset_;
        Changed();
        return;
    }
    TGraphicsObject::Assign(source);
}

void TFont::SetName(const UnicodeString& v) {
    // An equal value returns before Changed, so listeners hear only of real changes; the other
    // setters of the font keep to this too.
    if (v == name_) return;
    name_ = v;
    Changed();
}

void TFont::SetHeight(int v) {
    if (v == height_) return;
    height_ = v;
    Changed();
}

int TFont::GetSize() const {
    // Size in points from the height in pixels at 96 pixels an inch, rounded.
    int h = -height_;
    // Half of the divisor is added to round to the nearest: height -11 gives (11 * 72 + 48) / 96 =
    // 8 points. A positive height gives a negative size, worked out on its absolute value so that
    // both signs round alike.
    return h >= 0 ? (h * 72 + 48) / 96 : -((-h * 72 + 48) / 96);
}

// The reverse of GetSize: 8 points give (8 * 96 + 36) / 72 = 11, stored as height -11. Only the
// height is kept, so the size is always derived from it.
void TFont::SetSize(int v) { SetHeight(v >= 0 ? -((v * 96 + 36) / 72) : (-v * 96 + 36) / 72); }

void TFont::SetColor(TColor v) {
    if (v == color_) return;
    color_ = v;
    Changed();
}

void TFont::SetStyle(TFontStyles v) {
    if (v == style_) return;
    style_ = v;
    Changed();
}

void TFont::SetPitch(TFontPitch v) {
    if (v == pitch_) return;
    pitch_ = v;
    Changed();
}

void TFont::SetCharset(int v) {
    if (v == charset_) return;
    charset_ = v;
    Changed();
}

int TFont::CharWidth() const {
    int w = CeilPercent(PixelHeight(), Model().CharWidthPercent);
    if (style_.Contains(fsBold)) w += Model().BoldExtra;
    // At least one pixel, so that a small font or model never measures a text of several
    // characters as having no width.
    return w < 1 ? 1 : w;
}

// The leading is rounded up: with 20 percent, a pixel height of 16 gives 16 + 4 = 20.
int TFont::LineHeight() const { return PixelHeight() + CeilPercent(PixelHeight(), Model().LeadingPercent); }

void TBrush::Assign(TPersistent* source) {
    if (auto* b = dynamic_cast<TBrush*>(source)) {
        color_ = b->color_;
        style_ = b->style_;
        Changed();
        return;
    }
    TGraphicsObject::Assign(source);
}

void TPen::Assign(TPersistent* source) {
    if (auto* p = dynamic_cast<TPen*>(source)) {
        color_ = p->color_;
        width_ = p->width_;
        Changed();
        return;
    }
    TGraphicsObject::Assign(source);
}

TCanvas::TCanvas() : font_(new TFont), brush_(new TBrush), pen_(new TPen) {}

// The canvas owns the three objects, so a pointer to one of them must not be used after the canvas
// is gone.
TCanvas::~TCanvas() {
    delete font_;
    delete brush_;
    delete pen_;
}

int TCanvas::TextWidth(const UnicodeString& text) const { return TextExtent(text).cx; }

int TCanvas::TextHeight(const UnicodeString& text) const { return TextExtent(text).cy; }

// Every character has the same width, so the longest line decides: "ab", a line break and "c"
// measure two characters by two lines. A carriage return counts for nothing, a line feed at the
// end opens a further line, and an empty text is 0 wide but one line high.
TSize TCanvas::TextExtent(const UnicodeString& text) const {
    int lines = 1, widest = 0, current = 0;
    for (int i = 1; i <= text.Length(); ++i) {
        char16_t c = text[i];
        if (c == u'\r') continue;
        if (c == u'\n') {
            ++lines;
            current = 0;
            continue;
        }
        ++current;
        if (current > widest) widest = current;
    }
    return TSize{widest * font_->CharWidth(), text.IsEmpty() ? font_->LineHeight() : lines * font_->LineHeight()};
}

// Copies the tools' values, so changing the font, brush or pen later does not alter operations
// already recorded.
TCanvasOp TCanvas::Op(TCanvasOp::Kind kind, const TRect& r, const UnicodeString& text) const {
    TCanvasOp op;
    op.kind = kind;
    op.rect = r;
    op.text = text;
    op.fontColor = font_->GetColor();
    op.fontStyle = font_->GetStyle();
    op.fontHeight = font_->GetHeight();
    op.brushColor = brush_->GetColor();
    op.brushStyle = brush_->GetStyle();
    op.penColor = pen_->GetColor();
    return op;
}

void TCanvas::TextOut(int x, int y, const UnicodeString& text) {
    TSize s = TextExtent(text);
    ops_.push_back(Op(TCanvasOp::Text, Bounds(x, y, s.cx, s.cy), text));
    // The pen position moves to the right end of the text, still at its top; TextRect leaves it
    // alone.
    penPos_ = TPoint{x + s.cx, y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const UnicodeString& text) {
    TCanvasOp op = Op(TCanvasOp::TextRect, rect, text);
    TSize s = TextExtent(text);
    // The text's own extent, clipped to the rectangle.
    TRect t = Bounds(x, y, s.cx, s.cy);
    op.rect = TRect{std::max(t.Left, rect.Left), std::max(t.Top, rect.Top), std::min(t.Right, rect.Right),
                    std::min(t.Bottom, rect.Bottom)};
    ops_.push_back(op);
}

void TCanvas::FillRect(const TRect& rect) {
    // Recorded with the full rectangle, before the clipping and even if no pixel is painted.
    ops_.push_back(Op(TCanvasOp::FillRect, rect, UnicodeString()));
    if (!surface_ || brush_->GetStyle() != bsSolid) return;
    // Right and bottom are exclusive, so a rectangle from 0 to 4 paints the columns 0 to 3.
    // Clipping to the surface keeps the loops within its pixels.
    const int right = std::min(rect.Right, surface_->SurfaceWidth());
    const int bottom = std::min(rect.Bottom, surface_->SurfaceHeight());
    for (int y = std::max(rect.Top, 0); y < bottom; ++y)
        for (int x = std::max(rect.Left, 0); x < right; ++x) surface_->SetSurfacePixel(x, y, brush_->GetColor());
}
void TCanvas::FrameRect(const TRect& rect) { ops_.push_back(Op(TCanvasOp::FrameRect, rect, UnicodeString())); }
void TCanvas::Rectangle(const TRect& rect) { ops_.push_back(Op(TCanvasOp::Rectangle, rect, UnicodeString())); }
void TCanvas::Ellipse(const TRect& rect) { ops_.push_back(Op(TCanvasOp::Ellipse, rect, UnicodeString())); }

void TCanvas::MoveTo(int x, int y) { penPos_ = TPoint{x, y}; }

void TCanvas::LineTo(int x, int y) {
    // The rectangle holds the start and end points as they are, so a line drawn leftwards has its
    // Right below its Left.
    ops_.push_back(Op(TCanvasOp::Line, TRect{penPos_.X, penPos_.Y, x, y}, UnicodeString()));
    penPos_ = TPoint{x, y};
}

// Only records the drawing under the given name; the surface is not touched.
void TCanvas::Draw(int x, int y, const UnicodeString& what, int width, int height) {
    ops_.push_back(Op(TCanvasOp::Draw, Bounds(x, y, width, height), what));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    TCanvasOp op = Op(TCanvasOp::Pixel, Bounds(x, y, 1, 1), UnicodeString());
    // The pixel's own colour, which is independent of the pen and brush colours Op has stored.
    op.pixelColor = color;
    ops_.push_back(op);
    if (surface_ && x >= 0 && y >= 0 && x < surface_->SurfaceWidth() && y < surface_->SurfaceHeight())
        surface_->SetSurfacePixel(x, y, color);
}

TColor TCanvas::GetPixel(int x, int y) const {
    // clNone stands for no pixel here, which CopyRect relies on to skip points outside the source.
    if (!surface_ || x < 0 || y < 0 || x >= surface_->SurfaceWidth() || y >= surface_->SurfaceHeight()) return clNone;
    return surface_->SurfacePixel(x, y);
}

// Records the copy first, then stretches or shrinks the source rectangle to fill the destination,
// taking one source pixel for each destination pixel without blending. Empty or reversed
// rectangles, a null source or a missing surface leave only the record.
void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
    ops_.push_back(Op(TCanvasOp::CopyRect, dest, UnicodeString()));
    // Widened to 64 bits before subtracting, so that far apart edges do not overflow.
    const int64_t w = int64_t{dest.Right} - dest.Left, h = int64_t{dest.Bottom} - dest.Top;
    const int64_t sw = int64_t{sourceRect.Right} - sourceRect.Left, sh = int64_t{sourceRect.Bottom} - sourceRect.Top;
    if (!surface_ || !source || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    // Only the part inside this surface; read all of it first, as source and destination may be
    // one canvas.
    const int left = std::max(dest.Left, 0), top = std::max(dest.Top, 0);
    const int right = std::min(dest.Right, surface_->SurfaceWidth()), bottom = std::min(dest.Bottom, surface_->SurfaceHeight());
    if (left >= right || top >= bottom) return;
    std::vector<TColor> copied;
    copied.reserve(static_cast<size_t>(right - left) * (bottom - top));
    // Offsets count from the unclipped destination, so clipping does not shift the picture: with
    // dest.Left -2, column 0 takes offset 2. From a source 8 wide to a destination 4 wide, offset
    // 1 reads column 1 * 8 / 4 = 2.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            copied.push_back(source->GetPixel(static_cast<int>(sourceRect.Left + (x - dest.Left) * sw / w),
                                              static_cast<int>(sourceRect.Top + (y - dest.Top) * sh / h)));
    // Written in the same row and column order as it was read, so one running index is enough. It
    // advances for skipped pixels too, or the rest would shift.
    size_t i = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x, ++i)
            if (copied[i] != clNone) surface_->SetSurfacePixel(x, y, copied[i]);  // nothing beyond the source
}

namespace {
// Registered during static initialisation. Height and Size are two views of one stored value, so
// setting either changes the other.
const bool kProps = (Published<TFont>()
                         .Prop("Name", &TFont::GetName, &TFont::SetName, "TFontName")
                         .Prop("Height", &TFont::GetHeight, &TFont::SetHeight)
                         .Prop("Size", &TFont::GetSize, &TFont::SetSize)
                         .Prop("Color", &TFont::GetColor, &TFont::SetColor, "TColor")
                         .Prop("Style", &TFont::GetStyle, &TFont::SetStyle)
                         .Prop("Pitch", &TFont::GetPitch, &TFont::SetPitch)
                         .Prop("Charset", &TFont::GetCharset, &TFont::SetCharset, "TFontCharset"),
                     true) &&
                    (Published<TBrush>()
                         .Prop("Color", &TBrush::GetColor, &TBrush::SetColor, "TColor")
                         .Prop("Style", &TBrush::GetStyle, &TBrush::SetStyle),
                     true) &&
                    (Published<TPen>()
                         .Prop("Color", &TPen::GetColor, &TPen::SetColor, "TColor")
                         .Prop("Width", &TPen::GetWidth, &TPen::SetWidth),
                     true);
}  // namespace
