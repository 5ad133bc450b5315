/*
 * Keeps the button kind, the icon and the glyph in step. Both setters end in one loader, which
 * acts only for a custom button of the icon kind with an icon chosen. The loader notes the master
 * style it loaded for, and each new window compares that note with the current style.
 */
#include "baselib/forms/CTL_BitBtn.h"

#include "baselib/system/Vs_utilities.h"

TCTL_BitBtn::TCTL_BitBtn(TComponent* owner) : TBitBtn(owner) {}

bool TCTL_BitBtn::ShowsIcon() const {
    return GetKind() == bkCustom && Kind2 == EBitBtnKind::Icon && Icon != BTL::EIcon::None;
}

void TCTL_BitBtn::setKind2(EBitBtnKind value) {
    if (value == Kind2) return;
    Kind2 = value;
    // Going back to Custom keeps the glyph and the stored icon, so a later return to the icon kind
    // loads the same icon again.
    if (value != EBitBtnKind::Icon) return;
    SetKind(bkCustom);
    LoadButtonGlyph();
}

void TCTL_BitBtn::setIcon(BTL::EIcon value) {
    if (value == Icon) return;
    Icon = value;
    if (value != BTL::EIcon::None) {
        // Both kinds are set before the load because ShowsIcon would otherwise refuse it. Writing
        // the field directly avoids a second load through setKind2.
        SetKind(bkCustom);
        Kind2 = EBitBtnKind::Icon;
    }
    LoadButtonGlyph();
}

void TCTL_BitBtn::LoadButtonGlyph() {
    if (!ShowsIcon()) return;
    styleId = VclStyles::GetMasterStyleID();
    SetNumGlyphs(BTL::LoadIconFromResource(GetGlyph(), Icon));
}

void TCTL_BitBtn::UpdateButtonGlyph() {
    if (!ShowsIcon() || VclStyles::GetMasterStyleID() == styleId) return;
    LoadButtonGlyph();
}

void TCTL_BitBtn::CreateWnd() {
    TBitBtn::CreateWnd();
    UpdateButtonGlyph();
}

UnicodeString TCTL_BitBtn::DriverCaption() const {
    // A caption wins over the icon's name; the index check below covers an icon value beyond the
    // name table.
    if (!GetCaption().IsEmpty() || Icon == BTL::EIcon::None) return GetCaption();
    const auto& names = EnumTraits<BTL::EIcon>::Info().Names;
    const auto i = static_cast<size_t>(Icon);
    return i < names.size() ? UnicodeString::FromUtf8(names[i]) : GetCaption();
}

namespace {
const bool kProps = (Published<TCTL_BitBtn>()
                         .Prop("Kind2", &TCTL_BitBtn::getKind2, &TCTL_BitBtn::setKind2)
                         .Prop("Icon", &TCTL_BitBtn::getIcon, &TCTL_BitBtn::setIcon),
                     true);
}  // namespace
