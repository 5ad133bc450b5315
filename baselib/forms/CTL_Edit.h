// The library's edit component: a masked edit that publishes the edit extension (alignment,
// attributed painting, a value type with validation, dropped files) and the button strip (small
// buttons to its right with click events), and reads its text as a whole or floating number.
// The keys of the strip (F2, F4, F5, Delete) are not routed from this edit.
#pragma once

#include "baselib/forms/BTL_AControlButtons.h"
#include "baselib/forms/BTL_EditExtension.h"
#include "platform/vcl/Mask.h"

class TCTL_Edit : public TMaskEdit {
    ZENTA_CLASS(TCTL_Edit, TMaskEdit)
public:
    class CButtons : public BTL::AControlButtons {
    public:
        explicit CButtons(TCTL_Edit* edit) : AControlButtons(edit), ctlEdit(edit) {}
        ~CButtons() override = default;
        TCTL_Edit* ctlEdit;
    };

    explicit TCTL_Edit(TComponent* owner = nullptr);
    ~TCTL_Edit() override;

    void SetBounds(int left, int top, int width, int height) override;
    // After the inherited parameters, the alignment's styles.
    void CreateParams(TCreateParams& params) override;
    void Dispatch(TMessage& message) override;
    // A message no handler of the map took: attributed painting may take it (not while the edit
    // is being destroyed), else the inherited handling.
    void DefaultHandler(void* message);
    void WMDropFiles(TMessage& message);
    void CMEnabledChanged(TMessage& message);
    void CMVisibleChanged(TMessage& message);

    TAlignment getAlignment() const { return extension->alignment; }
    void setAlignment(TAlignment v) { extension->setAlignment(v); }
    bool getTextHasAttributes() const { return extension->textHasAttributes; }
    void setTextHasAttributes(bool v) { extension->setTextHasAttributes(v); }
    EEditValueType getValueType() const { return extension->valueType; }
    void setValueType(EEditValueType v) { extension->setValueType(v); }
    bool getRequired() const { return extension->required; }
    void setRequired(bool v) { extension->setRequired(v); }
    // Kept for the component's users; nothing here reads it.
    UnicodeString getRequiredText() const { return extension->requiredText; }
    void setRequiredText(const UnicodeString& v) { extension->requiredText = v; }
    double getMinValue() const { return extension->minValue; }
    void setMinValue(double v) { extension->setMin(v); }
    double getMaxValue() const { return extension->maxValue; }
    void setMaxValue(double v) { extension->setMax(v); }
    bool getDragAcceptFiles() const { return extension->dragAcceptFiles; }
    void setDragAcceptFiles(bool v) { extension->setDragAcceptFiles(v); }
    bool getDragAcceptMultiFiles() const { return extension->dragAcceptMultiFiles; }
    void setDragAcceptMultiFiles(bool v) { extension->setDragAcceptMultiFiles(v); }
    FPtr_DropFilesEvent getBeforeDropFiles() const { return extension->BeforeDropFiles; }
    void setBeforeDropFiles(FPtr_DropFilesEvent v) { extension->BeforeDropFiles = v; }
    FPtr_DropFilesEvent getAfterDropFiles() const { return extension->AfterDropFiles; }
    void setAfterDropFiles(FPtr_DropFilesEvent v) { extension->AfterDropFiles = v; }
    TControlButtons getVisibleButtons() const { return controlButtons->visibleButtons; }
    void setVisibleButtons(TControlButtons v) { controlButtons->setVisibleButtons(v); }
    FPtr_ControlButtonClick getOnEllipsisButtonClick() const { return controlButtons->OnEllipsisClick; }
    void setOnEllipsisButtonClick(FPtr_ControlButtonClick v) { controlButtons->OnEllipsisClick = v; }
    FPtr_ControlButtonClickEx getOnButtonClick() const { return controlButtons->OnButtonClick; }
    void setOnButtonClick(FPtr_ControlButtonClickEx v) { controlButtons->OnButtonClick = v; }
    // 0 for a text that is no whole number.
    int getIntValue() const;
    void setIntValue(int v);
    // 0 for a text that is no number.
    double getFloatValue() const;
    void setFloatValue(double v);

    BTL::CEditExtension* getExtension() const { return extension; }
    CButtons* getControlButtons() const { return controlButtons; }

    void KeyDown(WORD& key, TShiftState shift) override;
    void DoExit() override;

protected:
    void Loaded() override;
    void Change() override;
    // Painting goes the message way, so attributed text shows whenever the edit is repainted.
    void Paint() override;
    // Moved by its parent's layout (anchors, alignment): the buttons come along.
    void BoundsChanged() override;
    // A button the strip made that is freed elsewhere is forgotten by the strip.
    void Notification(TComponent* component, TOperation operation) override;

private:
    BTL::CEditExtension* extension = nullptr;
    CButtons* controlButtons = nullptr;
};

namespace Ctl_edit {
// Puts the edit on the designer's palette page "ZRQ_BTL".
void Register();
}  // namespace Ctl_edit
