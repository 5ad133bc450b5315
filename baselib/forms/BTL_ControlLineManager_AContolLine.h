// The base of every line of the control line manager: the main control (owned through the
// kind's own pointer), an optional extra check box in front and an optional image hint behind
// it; naming, tab order, placement, widths, hints and text through the line's value.
#pragma once

#include "baselib/forms/BTL_ControlLineManager.h"
#include "baselib/forms/Ctl_label.h"

namespace BTL {

class CControlLineManager::AContolLine {
public:
    AContolLine(TControl*& controlRef, int controlWidth) : ControlRef(controlRef), ControlWidth(controlWidth) {}
    virtual ~AContolLine();
    AContolLine(const AContolLine&) = delete;
    AContolLine& operator=(const AContolLine&) = delete;

    static constexpr int cYGap = 4;

    virtual void SetComponentNames(int nameNumber, int& counter);
    virtual bool IsRadio() const { return false; }
    virtual int DoSetLayout(const CLineLayout& layout);
    // Part 0 the caption, 1 the control (with the image hint), 2 the trailing label.
    virtual int DoGetWidth(int part) = 0;
    virtual int DoGetCellWidth();
    virtual void SetReadOnly(bool readOnly);
    virtual void SetVisible(bool visible);
    virtual void SetTabOrder(int& counter);
    virtual void SetHint(const UnicodeString& hint);
    virtual void SetCaption(const UnicodeString&) {}
    virtual UnicodeString GetCaption() { return UnicodeString(); }
    virtual void SetValue(const Variant& value) = 0;
    virtual Variant GetValue() = 0;
    virtual void SetText(const UnicodeString& text) { SetValue(Variant(text)); }
    virtual UnicodeString GetText();

    TControl* getControl() const { return ControlRef; }
    int GetWidth(int part);
    int GetCellWidth() { return DoGetCellWidth(); }
    void SetLayout(CLineLayout& layout);
    void SetLayout(CGridLayout& grid);
    int GetImageHintWidth() const { return ImageHint ? ImageHint->GetWidth() + 2 : 0; }
    int GetImageHintHeight() const { return ImageHint ? ImageHint->GetHeight() + 2 : 0; }
    // The canvas of the form that owns the main control, null without one.
    TCanvas* GetCanvas();
    void SetEditMaxLength(TCustomEdit* edit, int maxLength, int width);
    void InitCtlEdit(TComponent* parent, TCustomEdit* edit, int maxLength, int width);
    TCTL_Label* DoCreateLabel(TComponent* parent, const UnicodeString& text);
    // The caption label: ":" appended unless the text ends with one.
    TCTL_Label* CreateLabel1(TComponent* parent, const UnicodeString& text);
    TCTL_Label* CreateLabel2(TComponent* parent, const UnicodeString& text) { return DoCreateLabel(parent, text); }
    void MakeExtraCheckBox(TComponent* parent, bool allowGrayed);
    void SetExtraCheckBoxValue(const Variant& value);
    Variant GetExtraCheckBoxValue() const;

    TCheckBox* ExtraCheckBox = nullptr;
    TControl*& ControlRef;
    TWinControl* ImageHint = nullptr;
    int ControlWidth;

protected:
    // "comp_<n>_<k>" with the counter moved on first.
    static void NameNext(TComponent* component, int nameNumber, int& counter);
    // Names a control and empties its text when the text was the name the platform gave it.
    static void NameResetting(TControl* control, int nameNumber, int& counter);
};

}  // namespace BTL
