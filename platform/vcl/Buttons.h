// The bitmap button: a push button with a glyph beside its caption. The glyph bitmap holds up
// to four square images side by side (normal, disabled, pressed, down); NumGlyphs says how many.
#pragma once

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/StdCtrls.h"

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
ZENTA_ENUM_INFO(TBitBtnKind, "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry",
                "bkIgnore", "bkAll");

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
ZENTA_ENUM_INFO(TButtonLayout, "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom");

using TNumGlyphs = int;

class TBitBtn : public TButton {
    ZENTA_CLASS(TBitBtn, TButton)
public:
    explicit TBitBtn(TComponent* owner = nullptr);
    ~TBitBtn() override;

    TBitBtnKind GetKind() const { return kind_; }
    // A standard kind takes its caption and modal result (Close closes the form); bkCustom keeps
    // what the button has.
    void SetKind(TBitBtnKind v);
    TBitmap* GetGlyph() const { return glyph_; }
    void SetGlyph(TBitmap* v) { glyph_->Assign(v); }
    TNumGlyphs GetNumGlyphs() const { return numGlyphs_; }
    // 1 to 4; other numbers are taken as 1.
    void SetNumGlyphs(TNumGlyphs v) { numGlyphs_ = v >= 1 && v <= 4 ? v : 1; }
    int GetSpacing() const { return spacing_; }
    void SetSpacing(int v) { spacing_ = v; }
    int GetMargin() const { return margin_; }
    void SetMargin(int v) { margin_ = v; }
    TButtonLayout GetLayout() const { return layout_; }
    void SetLayout(TButtonLayout v) { layout_ = v; }

private:
    TBitBtnKind kind_ = bkCustom;
    TBitmap* glyph_;
    TNumGlyphs numGlyphs_ = 1;
    int spacing_ = 4;
    int margin_ = -1;
    TButtonLayout layout_ = blGlyphLeft;
};
