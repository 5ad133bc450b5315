/*
 * Draws one line of text by parsing it into a list of outlets and running through them from left
 * to right. Text outlets have a size and print; font, colour and style outlets have none and
 * change the canvas font when drawn, so their place in the list decides which text they affect.
 * The drawing functions build the list, measure it, place it and only then draw. COutletList owns
 * the outlets and keeps the font found at the start for later resets.
 */
#include "baselib/forms/BTL_DrawText.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace BTL {
namespace {

class AOutlet {
public:
    virtual ~AOutlet() = default;
    virtual int GetWidth(TCanvas*) const { return 0; }
    virtual int GetHeight(TCanvas*) const { return 0; }
    virtual void Draw(TCanvas*, int, int) const {}
    virtual void DrawInCell(TCanvas* c, int x, int y) const { Draw(c, x, y); }
    virtual void AppendPlainText(UnicodeString&) const {}
};

// The rectangle is borrowed from the list that holds the outlet, so the outlet must not outlive
// that list.
class CTextOutlet : public AOutlet {
public:
    CTextOutlet(const UnicodeString& text, const TRect* rect) : text_(text), rect_(rect) {}
    int GetWidth(TCanvas* c) const override { return c->TextWidth(text_); }
    int GetHeight(TCanvas* c) const override { return c->TextHeight(text_); }
    void Draw(TCanvas* c, int x, int y) const override { c->TextOut(x, y, text_); }
    // The left edge moves up to x so that the rectangle does not cover outlets already drawn. In a
    // cell from 10 to 60, text at 25 gets 25 to 60, while text starting at 4 is cut at the cell's
    // own edge, 10.
    void DrawInCell(TCanvas* c, int x, int y) const override {
        TRect r = *rect_;
        if (x > r.Left) r.Left = x;
        c->TextRect(r, x, y, text_);
    }
    void AppendPlainText(UnicodeString& t) const override { t += text_; }

private:
    UnicodeString text_;
    const TRect* rect_;
};

class CFontOutlet : public AOutlet {
public:
    explicit CFontOutlet(const UnicodeString& name) : name_(name) {}
    void Draw(TCanvas* c, int, int) const override { c->Font()->SetName(name_); }

private:
    UnicodeString name_;
};

class CColorOutlet : public AOutlet {
public:
    explicit CColorOutlet(TColor color) : color_(color) {}
    void Draw(TCanvas* c, int, int) const override { c->Font()->SetColor(color_); }

private:
    TColor color_;
};

// A relative style is added to those in force, so bold followed by italic gives both; an absolute
// one replaces them all.
class CStyleOutlet : public AOutlet {
public:
    CStyleOutlet(bool absolute, TFontStyles style) : absolute_(absolute), style_(style) {}
    void Draw(TCanvas* c, int, int) const override {
        c->Font()->SetStyle(absolute_ ? style_ : TFontStyles::FromBits(c->Font()->GetStyle().Bits() | style_.Bits()));
    }

private:
    bool absolute_;
    TFontStyles style_;
};

// The values are in TColor order, blue in the high byte and red in the low one, so 0x0000FF is
// red. On false the colour is left unset and must not be used.
bool ColorOfCode(char16_t code, TColor& color) {
    switch (code & 0xFF) {
        case '1': color = 0xC0C0C0; return true;
        case '2':
        case '3': color = 0x808080; return true;
        case 'b': color = 0xFF0000; return true;
        case 'c': color = 0xFFFF00; return true;
        case 'g': color = 0x008000; return true;
        case 'k': color = 0x000000; return true;
        case 'l': color = 0x00FF00; return true;
        case 'm': color = 0x800080; return true;
        case 'n': color = 0x800000; return true;
        case 'o': color = 0x008080; return true;
        case 'p': color = 0xFF00FF; return true;
        case 'r': color = 0x0000FF; return true;
        case 't': color = 0x808000; return true;
        case 'w': color = 0xFFFFFF; return true;
        case 'y': color = 0x00FFFF; return true;
        default: return false;
    }
}

class COutletList {
public:
    COutletList(const UnicodeString& text, TCanvas* canvas, const TRect& rect)
        : canvas_(canvas), rect_(rect), fontName_(canvas->Font()->GetName()), fontColor_(canvas->Font()->GetColor()),
          fontStyle_(canvas->Font()->GetStyle()) {
        const std::u16string& s = text.str();
        const int n = static_cast<int>(s.size());
        // Answers the distance to the next escape character, 0 when already on one and -1 when
        // none is left.
        auto nextGap = [&](int from) {
            for (int i = from; i < n; ++i)
                if (s[static_cast<size_t>(i)] == u'\\' || s[static_cast<size_t>(i)] == u'#') return i - from;
            return -1;
        };
        int pos = 0;
        // For "ab#sbcd" the gap is 2 and "ab" becomes text, then the gap is 0 and "#sb" takes
        // three characters. No escape follows, so "cd" is left to the tail call below. Token
        // consumes at least one character, which keeps the loop moving even at gap 0.
        for (int gap = nextGap(0); gap != -1 && pos < n; gap = nextGap(pos)) pos += Token(s, pos, gap);
        if (pos < n) Token(s, pos, n - pos);
    }

    int Width() const {
        int w = 0;
        for (const auto& o : outlets_) w += o->GetWidth(canvas_);
        return w;
    }
    int Height() const {
        int h = 0;
        for (const auto& o : outlets_) h = std::max(h, o->GetHeight(canvas_));
        return h;
    }
    void Draw(int x, int y, bool inCell) const {
        int advance = 0;
        for (const auto& o : outlets_) {
            if (inCell) o->DrawInCell(canvas_, x + advance, y);
            else o->Draw(canvas_, x + advance, y);
            // Asked while the font set by the earlier outlets is still selected, so the step
            // matches the text as drawn.
            advance += o->GetWidth(canvas_);
        }
    }
    UnicodeString Plain() const {
        UnicodeString t;
        for (const auto& o : outlets_) o->AppendPlainText(t);
        return t;
    }

private:
    // Only the font name is switched and put back, so colour and styles carry on through the
    // symbol run.
    void Symbol(const std::u16string& run) {
        outlets_.push_back(std::make_unique<CFontOutlet>(u"Symbol"));
        outlets_.push_back(std::make_unique<CTextOutlet>(UnicodeString(run), &rect_));
        outlets_.push_back(std::make_unique<CFontOutlet>(fontName_));
    }

    // Parses one token at p; answers the characters consumed.
    int Token(const std::u16string& s, int p, int len) {
        const int n = static_cast<int>(s.size());
        char16_t c = s[static_cast<size_t>(p)];
        // The length counts for plain text only; an escape works out its own.
        if (c != u'\\' && c != u'#') {
            outlets_.push_back(std::make_unique<CTextOutlet>(UnicodeString(s.substr(static_cast<size_t>(p), static_cast<size_t>(len))), &rect_));
            return len;
        }
        if (c == u'\\') {
            // A backslash at the very end has no character to show and is dropped.
            if (p + 2 > n) return 1;
            Symbol(s.substr(static_cast<size_t>(p + 1), 1));
            return 2;
        }
        // The two characters after the "#" are read next, so both must exist. This also keeps p +
        // 3 within the range substr accepts.
        if (p + 3 > n) return 1;
        char16_t kind = s[static_cast<size_t>(p + 1)];
        char16_t x = s[static_cast<size_t>(p + 2)];
        switch (kind) {
            case u'Y': Symbol(s.substr(static_cast<size_t>(p + 2), 1)); return 3;
            case u'y': {
                // "#y3abc" gives k = 3, prints "abc" in Symbol and consumes 6. A character that is
                // no digit gives 0 and prints nothing. When fewer than k characters remain, substr
                // takes what there is and the answer passes the end, which the constructor's
                // position tests allow for.
                int k = x >= u'0' && x <= u'9' ? x - u'0' : 0;
                if (k > 0) Symbol(s.substr(static_cast<size_t>(p + 3), static_cast<size_t>(k)));
                return 3 + k;
            }
            case u's': {
                switch (x & 0xFF) {
                    case 'b': outlets_.push_back(std::make_unique<CStyleOutlet>(false, TFontStyles{fsBold})); break;
                    case 'i': outlets_.push_back(std::make_unique<CStyleOutlet>(false, TFontStyles{fsItalic})); break;
                    case 'u': outlets_.push_back(std::make_unique<CStyleOutlet>(false, TFontStyles{fsUnderline})); break;
                    case 's': outlets_.push_back(std::make_unique<CStyleOutlet>(false, TFontStyles{fsStrikeOut})); break;
                    default: outlets_.push_back(std::make_unique<CStyleOutlet>(true, TFontStyles{})); break;
                }
                return 3;
            }
            case u'c': {
                // An unknown code leaves the colour as it is.
                TColor color;
                if (ColorOfCode(x, color)) outlets_.push_back(std::make_unique<CColorOutlet>(color));
                return 3;
            }
            // Two characters are consumed, not three: x was only looked at and belongs to the text
            // that follows.
            case u'#': outlets_.push_back(std::make_unique<CTextOutlet>(u"#", &rect_)); return 2;
            case u'r':
                outlets_.push_back(std::make_unique<CFontOutlet>(fontName_));
                outlets_.push_back(std::make_unique<CColorOutlet>(fontColor_));
                outlets_.push_back(std::make_unique<CStyleOutlet>(true, fontStyle_));
                return 2;
            default: return 3;
        }
    }

    std::vector<std::unique_ptr<AOutlet>> outlets_;
    TCanvas* canvas_;
    TRect rect_;
    UnicodeString fontName_;
    TColor fontColor_;
    TFontStyles fontStyle_;
};

// Centring 40 pixels between 10 and 110 gives 10 + 60 / 2 = 40. A width of 120 gives 0, so text
// that is too wide sticks out on both sides.
int Place(TAlignment alignment, int left, int right, int width) {
    if (alignment == taLeftJustify) return left;
    if (alignment == taRightJustify) return right - width;
    return left + (right - left - width) / 2;
}

}  // namespace

void DrawTextW(TCanvas* canvas, const TRect& rect, const UnicodeString& text, TAlignment alignment, bool transparent) {
    COutletList list(text, canvas, rect);
    if (!transparent) canvas->FillRect(rect);
    int x = Place(alignment, rect.Left, rect.Right, list.Width());
    int y = rect.Top + (rect.Bottom - rect.Top - list.Height()) / 2;
    list.Draw(x, y, false);
}

void DrawLineText(TCanvas* canvas, const TRect& rect, const UnicodeString& text, TAlignment alignment, bool transparent) {
    COutletList list(text, canvas, rect);
    if (!transparent) canvas->FillRect(TRect{rect.Left + 1, rect.Top + 1, rect.Right - 3, rect.Bottom});
    list.Draw(Place(alignment, rect.Left + 1, rect.Right - 3, list.Width()), rect.Top + 1, false);
}

// The insets place the text, but clipping uses the whole rect that was given to the list.
void DrawCellText(TCanvas* canvas, const TRect& rect, const UnicodeString& text, TAlignment alignment, bool transparent) {
    COutletList list(text, canvas, rect);
    if (!transparent) canvas->FillRect(TRect{rect.Left + 2, rect.Top + 2, rect.Right - 3, rect.Bottom});
    list.Draw(Place(alignment, rect.Left + 2, rect.Right - 3, list.Width()), rect.Top + 2, true);
}

// Pos counts from 1 and answers 0 when nothing is found.
bool StrHasAttributes(const UnicodeString& text) { return text.Pos(u"\\") > 0 || text.Pos(u"#") > 0; }

UnicodeString GetPlainText(const UnicodeString& text) {
    // Nothing is drawn here; the canvas only supplies the font that the list reads when it is
    // built.
    TCanvas canvas;
    return COutletList(text, &canvas, TRect{}).Plain();
}

}  // namespace BTL
