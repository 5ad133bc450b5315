/*
 * Gives a push button a bitmap that lives as long as the button, and a kind that fills in caption,
 * modal result and key roles in one step. The property list at the end is built during static
 * initialisation.
 */
#include "platform/vcl/Buttons.h"

#include "platform/vcl/SysUtils.h"

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), glyph_(new TBitmap) {}

TBitBtn::~TBitBtn() {
    delete glyph_;
    glyph_ = nullptr;
}

void TBitBtn::SetKind(TBitBtnKind v) {
    const int number = static_cast<int>(v);
    // Tested before kind_ changes, so a bad number leaves the button as it was and never indexes
    // the table.
    if (number < bkCustom || number > bkAll)
        throw ERangeError(u"No bitmap button kind has the number " + IntToStr(number));
    kind_ = v;
    struct Standard {
        const char16_t* caption;
        TModalResult result;
    };
    // Indexed by kind, so the rows must keep the enum's order: bkYes is 4, and row 4 holds "&Yes".
    static const Standard kStandard[] = {{u"", mrNone},        {u"OK", mrOk},       {u"Cancel", mrCancel},
                                         {u"&Help", mrNone},   {u"&Yes", mrYes},    {u"&No", mrNo},
                                         {u"&Close", mrClose}, {u"Abort", mrAbort}, {u"&Retry", mrRetry},
                                         {u"&Ignore", mrIgnore}, {u"&All", mrAll}};
    if (v == bkCustom) return;
    SetCaption(kStandard[v].caption);
    SetModalResult(kStandard[v].result);
    // Set for each standard kind, so going from bkOK to bkHelp clears the default role.
    SetDefault(v == bkOK || v == bkYes);
    SetCancel(v == bkCancel || v == bkNo);
}

namespace {
const bool kProps = (Published<TBitBtn>()
                         .Prop("Kind", &TBitBtn::GetKind, &TBitBtn::SetKind)
                         .Prop("Glyph", &TBitBtn::GetGlyph, &TBitBtn::SetGlyph)
                         .Prop("NumGlyphs", &TBitBtn::GetNumGlyphs, &TBitBtn::SetNumGlyphs, "TNumGlyphs")
                         .Prop("Spacing", &TBitBtn::GetSpacing, &TBitBtn::SetSpacing)
                         .Prop("Margin", &TBitBtn::GetMargin, &TBitBtn::SetMargin)
                         .Prop("Layout", &TBitBtn::GetLayout, &TBitBtn::SetLayout),
                     true);
}  // namespace
