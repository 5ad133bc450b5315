// The kinds of lines: an edit with caption and unit label, a check box, a radio button, a
// combo box, a plain label and a grid column heading.
#pragma once

#include "baselib/forms/BTL_ControlLineManager_AContolLine.h"
#include "baselib/forms/CTL_Edit.h"

namespace BTL {

using AContolLine = CControlLineManager::AContolLine;

// The edit stands for the library's custom edit: it carries the value type and the range.
class CEditLine : public AContolLine {
public:
    CEditLine(TWinControl* panel, const UnicodeString& caption, EEditValueType valueType, int maxLength,
              const UnicodeString& unitText, int width);
    // With an edit for the caption in place of the caption label.
    ~CEditLine() override;
    CEditLine(TWinControl* panel, int captionMaxLength, int captionWidth, EEditValueType valueType, int maxLength,
              const UnicodeString& unitText, int width);
    void SetComponentNames(int nameNumber, int& counter) override;
    int DoSetLayout(const CLineLayout& layout) override;
    int DoGetWidth(int part) override;
    int DoGetCellWidth() override;
    void SetVisible(bool visible) override;
    void SetTabOrder(int& counter) override;
    void SetHint(const UnicodeString& hint) override;
    void SetCaption(const UnicodeString& caption) override;
    UnicodeString GetCaption() override;
    void SetValue(const Variant& value) override;
    Variant GetValue() override;

    TControl* Edit = nullptr;
    TCTL_Edit* CaptionEdit = nullptr;
    TCTL_Label* CaptionLabel = nullptr;
    TCTL_Label* TrailingLabel = nullptr;
    EEditValueType ValueType;
    double MaxValue = 0;
    double MinValue = 0;

    TCTL_Edit* edit() const { return static_cast<TCTL_Edit*>(Edit); }

private:
    // The text the value is written as, by the variant's kind and the edit's value type.
    UnicodeString ValueText(const Variant& value) const;
    // The edit's own validator keeps the text.
    bool Accepts(const UnicodeString& text) const;
};

class CCheckBoxLine : public AContolLine {
public:
    CCheckBoxLine(TWinControl* panel, const UnicodeString& caption, bool allowGrayed);
    // A check box without caption, an edit right of it and a unit label after the edit.
    CCheckBoxLine(TWinControl* panel, bool allowGrayed, int maxLength, int width, const UnicodeString& unitText);
    ~CCheckBoxLine() override;
    void SetComponentNames(int nameNumber, int& counter) override;
    int DoSetLayout(const CLineLayout& layout) override;
    int DoGetWidth(int part) override { return part == 0 ? 12 : 0; }
    int DoGetCellWidth() override;
    void SetVisible(bool visible) override;
    void SetTabOrder(int& counter) override;
    void SetHint(const UnicodeString& hint) override;
    void SetCaption(const UnicodeString& caption) override;
    UnicodeString GetCaption() override;
    void SetValue(const Variant& value) override;
    Variant GetValue() override;

    TControl* CheckBox = nullptr;
    TCTL_Edit* Edit = nullptr;
    TLabel* TrailingLabel = nullptr;
    TCheckBox* box() const { return static_cast<TCheckBox*>(CheckBox); }
};

class CRadioLine : public AContolLine {
public:
    CRadioLine(TWinControl* panel, const UnicodeString& caption);
    bool IsRadio() const override { return true; }
    int DoGetWidth(int part) override {
        return part == 1 ? GetImageHintWidth() + RadioButton->GetWidth() : 0;
    }
    void SetValue(const Variant& value) override;
    Variant GetValue() override;

    TControl* RadioButton = nullptr;
};

class CComboBoxLine : public AContolLine {
public:
    CComboBoxLine(TWinControl* panel, TComboBoxStyle style, const UnicodeString& caption, const UnicodeString& items,
                  int itemIndex, const UnicodeString& unitText, int width, TCTL_Edit* captionEdit = nullptr);
    ~CComboBoxLine() override;
    void SetComponentNames(int nameNumber, int& counter) override;
    int DoSetLayout(const CLineLayout& layout) override;
    int DoGetWidth(int part) override;
    int DoGetCellWidth() override;
    void SetVisible(bool visible) override;
    void SetTabOrder(int& counter) override;
    void SetHint(const UnicodeString& hint) override;
    void SetCaption(const UnicodeString& caption) override;
    UnicodeString GetCaption() override;
    void SetValue(const Variant& value) override;
    Variant GetValue() override;
    void SetText(const UnicodeString& text) override;
    UnicodeString GetText() override;
    // Fills the combo box once it has no items yet.
    void FillItems();
    void SelectItem(int index);

    TControl* ComboBox = nullptr;
    TCTL_Edit* CaptionEdit = nullptr;
    TCTL_Label* CaptionLabel = nullptr;
    TCTL_Label* TrailingLabel = nullptr;
    UnicodeString Items;
    int ItemIndex;
    int TrailingGap = -1;
    TComboBox* combo() const { return static_cast<TComboBox*>(ComboBox); }
};

class CLabelLine : public AContolLine {
public:
    CLabelLine(TWinControl* panel, const UnicodeString& text, TFontStyles style, TColor color, const Variant& value);
    void SetComponentNames(int nameNumber, int& counter) override;
    int DoSetLayout(const CLineLayout& layout) override;
    int DoGetWidth(int) override { return 0; }
    int DoGetCellWidth() override;
    void SetValue(const Variant& value) override { Value = value; }
    Variant GetValue() override { return Value; }

    TControl* Label = nullptr;
    Variant Value;
};

// A heading in a cell panel of its own; the panel belongs to the grid, not to the line.
class CEmptyLine : public AContolLine {
public:
    CEmptyLine(TPanel* panel, const UnicodeString& text, TFontStyles style, TColor color, const Variant& value);
    ~CEmptyLine() override { Panel = nullptr; }
    void SetComponentNames(int nameNumber, int& counter) override;
    int DoSetLayout(const CLineLayout&) override { return 0; }
    int DoGetWidth(int part) override { return part == 1 ? GetImageHintWidth() : 0; }
    int DoGetCellWidth() override;
    void SetValue(const Variant& value) override { Value = value; }
    Variant GetValue() override { return Value; }

    TControl* Panel = nullptr;
    Variant Value;
};

}  // namespace BTL
