/*
 * Holds what the lines have in common: an optional extra check box in front, the main control, and
 * an optional image hint behind it. Widths are asked for first, then SetLayout places the parts
 * and moves the running top down for the next line. Naming and tab order draw on counters shared
 * by all lines. New parts start hidden and appear when SetVisible is called after the layout.
 */
#include "baselib/forms/BTL_ControlLineManager_AContolLine.h"

#include <algorithm>
#include <string>

namespace BTL {

// The parts also have a component owner; deleting them here takes them off its list, so they are
// not freed twice.
CControlLineManager::AContolLine::~AContolLine() {
    delete ExtraCheckBox;
    delete ControlRef;
    ControlRef = nullptr;
    delete ImageHint;
}

void CControlLineManager::AContolLine::NameNext(TComponent* component, int nameNumber, int& counter) {
    // Advanced before the name is set, so when SetName raises on a name already taken, the next
    // component still gets a fresh number. Number 3 starts with comp_3_1.
    ++counter;
    component->SetName(UnicodeString(("comp_" + std::to_string(nameNumber) + "_" + std::to_string(counter)).c_str()));
}

void CControlLineManager::AContolLine::NameResetting(TControl* control, int nameNumber, int& counter) {
    NameNext(control, nameNumber, counter);
    // A control may take over its new name as its text; that is cleared, while text that differs
    // from the name is kept.
    if (control->GetText() == control->GetName()) control->SetText(UnicodeString());
}

void CControlLineManager::AContolLine::SetComponentNames(int nameNumber, int& counter) {
    if (ExtraCheckBox) NameNext(ExtraCheckBox, nameNumber, counter);
    if (ControlRef) NameNext(ControlRef, nameNumber, counter);
    if (ImageHint) {
        NameNext(ImageHint, nameNumber, counter);
        ImageHint->SetHint(ImageHint->GetName());
    }
}

// Returns the line's height, the taller of control and image hint, from which SetLayout derives
// the next top.
int CControlLineManager::AContolLine::DoSetLayout(const CLineLayout& layout) {
    ControlRef->SetLeft(layout.ControlLeft);
    ControlRef->SetTop(layout.NextTop);
    return std::max(ControlRef->GetHeight(), GetImageHintHeight());
}

// Measured from the cell's left edge, so the control must already have been placed. The trailing
// part brings its own gap only when it has a width.
int CControlLineManager::AContolLine::DoGetCellWidth() {
    int t = DoGetWidth(2);
    if (t != 0) t += cYGap;
    return t + GetImageHintWidth() + ControlRef->GetLeft() + ControlRef->GetWidth() + cYGap;
}

void CControlLineManager::AContolLine::SetReadOnly(bool readOnly) {
    // Read-only is done by disabling the controls; the image hint stays enabled.
    if (ExtraCheckBox) ExtraCheckBox->SetEnabled(!readOnly);
    if (ControlRef) ControlRef->SetEnabled(!readOnly);
}

void CControlLineManager::AContolLine::SetVisible(bool visible) {
    if (ExtraCheckBox) ExtraCheckBox->SetVisible(visible);
    if (ControlRef) ControlRef->SetVisible(visible);
    if (ImageHint) ImageHint->SetVisible(visible);
}

void CControlLineManager::AContolLine::SetTabOrder(int& counter) {
    if (ExtraCheckBox) ExtraCheckBox->SetTabOrder(counter++);
    // Only windowed controls have a tab position; others use up no number.
    if (auto* w = dynamic_cast<TWinControl*>(ControlRef)) w->SetTabOrder(counter++);
    if (ImageHint) ImageHint->SetTabOrder(counter++);
}

void CControlLineManager::AContolLine::SetHint(const UnicodeString& hint) {
    ControlRef->SetHint(hint);
    ControlRef->SetShowHint(!hint.IsEmpty());
}

UnicodeString CControlLineManager::AContolLine::GetText() {
    Variant v = GetValue();
    return v.IsNull() || v.IsEmpty() ? UnicodeString() : v.AsString();
}

// For part 0 the extra check box counts as caption width: a caption of 60 with a box of 12 gives
// 74.
int CControlLineManager::AContolLine::GetWidth(int part) {
    int w = DoGetWidth(part);
    if (part == 0 && ExtraCheckBox) w += ExtraCheckBox->GetWidth() + 2;
    return w;
}

void CControlLineManager::AContolLine::SetLayout(CLineLayout& layout) {
    int lineLeft = layout.LineLeft;
    if (ExtraCheckBox) {
        ExtraCheckBox->SetTop(layout.NextTop);
        ExtraCheckBox->SetLeft(layout.LineLeft);
        // Shifts the caption right of the box: from 4 to 18 with a box of 12. The old value is put
        // back at the end, so that the next line starts at the margin again.
        layout.LineLeft += ExtraCheckBox->GetWidth() + 2;
    }
    int h = DoSetLayout(layout);
    if (ImageHint) {
        ImageHint->SetTop(layout.NextTop);
        // Reads the control's position, so it has to follow DoSetLayout.
        ImageHint->SetLeft(ControlRef->GetLeft() + ControlRef->GetWidth() + 1);
    }
    layout.NextTop += h + layout.LineGap;
    layout.LineLeft = lineLeft;
}

void CControlLineManager::AContolLine::SetLayout(CGridLayout& grid) {
    // Every line sits in its own cell, so it starts at the cell's top instead of below the
    // previous line.
    grid.LineLayout.NextTop = grid.CellTop;
    SetLayout(grid.LineLayout);
}

TCanvas* CControlLineManager::AContolLine::GetCanvas() {
    // Climbs the owners to the nearest form; null without a control or a form.
    for (TComponent* c = ControlRef ? ControlRef->GetOwner() : nullptr; c; c = c->GetOwner())
        if (auto* form = dynamic_cast<TCustomForm*>(c)) return form->GetCanvas();
    return nullptr;
}

// A given width wins. Otherwise the edit is sized for its maximum length in zeros, counting at
// most 100, and is at least 25 wide: with zeros 7 wide, length 10 gives 78, while length 2 gives
// 22 and so 25.
void CControlLineManager::AContolLine::SetEditMaxLength(TCustomEdit* edit, int maxLength, int width) {
    if (maxLength < 1) maxLength = 0;
    edit->SetMaxLength(maxLength);
    if (width != 0) {
        edit->SetWidth(width);
        return;
    }
    TCanvas* canvas = GetCanvas();
    if (!canvas) return;
    // The form's canvas is borrowed for measuring, so it needs the edit's font for the width to
    // fit.
    canvas->Font()->Assign(edit->GetFont());
    // The font model has no overhang.
    const int overhang = 0;
    int w = canvas->TextWidth(u"0");
    int n = std::min(maxLength, 100);
    edit->SetWidth(std::max(n * (w - overhang) + overhang + 8, 25));
}

void CControlLineManager::AContolLine::InitCtlEdit(TComponent* parent, TCustomEdit* edit, int maxLength, int width) {
    if (auto* p = dynamic_cast<TWinControl*>(parent)) edit->SetParent(p);
    int m = maxLength < 1 ? 0 : maxLength;
    edit->SetMaxLength(m);
    edit->SetVisible(false);
    // With neither a length nor a width there is nothing to size by, so a fixed 100 is used.
    if (m != 0 || width != 0) SetEditMaxLength(edit, m, width);
    else edit->SetWidth(100);
}

TCTL_Label* CControlLineManager::AContolLine::DoCreateLabel(TComponent* parent, const UnicodeString& text) {
    // Empty text makes no label, so callers must expect null.
    if (text.IsEmpty()) return nullptr;
    auto* label = new TCTL_Label(parent);
    label->SetVisible(false);
    label->SetCaption(text);
    label->SetTextHasAttributes(true);
    if (auto* p = dynamic_cast<TWinControl*>(parent)) label->SetParent(p);
    return label;
}

TCTL_Label* CControlLineManager::AContolLine::CreateLabel1(TComponent* parent, const UnicodeString& text) {
    TCTL_Label* label = DoCreateLabel(parent, text);
    // Strings are indexed from 1, so this is the last character; a colon already there is not
    // doubled. The label check also ensures the text is not empty.
    if (label && text[text.Length()] != u':') label->SetCaption(text + u":");
    return label;
}

void CControlLineManager::AContolLine::MakeExtraCheckBox(TComponent* parent, bool allowGrayed) {
    auto* box = new TCheckBox(parent);
    box->SetAllowGrayed(allowGrayed);
    box->SetVisible(false);
    box->SetWidth(12);
    if (auto* p = dynamic_cast<TWinControl*>(parent)) box->SetParent(p);
    ExtraCheckBox = box;
}

void CControlLineManager::AContolLine::SetExtraCheckBoxValue(const Variant& value) {
    if (!ExtraCheckBox) return;
    if (ExtraCheckBox->GetAllowGrayed()) {
        int n = value.AsInt();
        // Both 1 and -1 count as checked, since a true Variant converts to -1. Other nonzero
        // numbers give the grayed state.
        ExtraCheckBox->SetState(n == 0 ? cbUnchecked : (n == 1 || n == -1) ? cbChecked : cbGrayed);
    } else {
        ExtraCheckBox->SetChecked(value.AsBool());
    }
}

Variant CControlLineManager::AContolLine::GetExtraCheckBoxValue() const {
    // Null tells a line without a box from one whose box is unchecked, which gives 0.
    if (!ExtraCheckBox) return System::Null();
    return Variant(static_cast<int>(ExtraCheckBox->GetState()));
}

}  // namespace BTL
