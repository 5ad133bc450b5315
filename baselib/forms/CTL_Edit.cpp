/*
 * Connects a masked edit to two helpers it owns, the edit extension and the button strip.
 * Messages, keys, focus loss and text changes are offered to the extension before the inherited
 * code runs; changes of bounds, enabled state and visibility go to the inherited code first and
 * then to the strip. Both helpers are created with the edit and deleted in its destructor, and
 * several handlers check for null because they can run when a helper is gone.
 */
#include "baselib/forms/CTL_Edit.h"

#include "baselib/strings/Btl_str_utilitiesw.h"
#include "platform/vcl/Palette.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/ShellDrop.h"

TCTL_Edit::TCTL_Edit(TComponent* owner)
    : TMaskEdit(owner), extension(new BTL::CEditExtension(this)), controlButtons(new CButtons(this)) {}

TCTL_Edit::~TCTL_Edit() {
    delete extension;
    // Cleared before the buttons are deleted: a message or text change that reaches the edit
    // meanwhile finds no extension and takes the inherited path.
    extension = nullptr;
    // The buttons belong to the edit and go with it.
    delete controlButtons;
    controlButtons = nullptr;
}

void TCTL_Edit::Loaded() {
    TMaskEdit::Loaded();
    controlButtons->Loaded();
}

void TCTL_Edit::CreateParams(TCreateParams& params) {
    TMaskEdit::CreateParams(params);
    extension->CreateParams(params);
}

void TCTL_Edit::SetBounds(int left, int top, int width, int height) {
    TMaskEdit::SetBounds(left, top, width, height);
    // The position is read back from the edit rather than taken from the arguments, so the buttons
    // follow the bounds that the inherited call really set.
    if (controlButtons) controlButtons->SetButtonBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void TCTL_Edit::BoundsChanged() {
    TMaskEdit::BoundsChanged();
    if (controlButtons) controlButtons->SetButtonBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void TCTL_Edit::Dispatch(TMessage& message) {
    // Just these three messages have handlers of their own; all others go through DefaultHandler,
    // where the extension gets the first chance.
    switch (message.Msg) {
        case WM_DROPFILES: WMDropFiles(message); return;
        case CM_ENABLEDCHANGED: CMEnabledChanged(message); return;
        case CM_VISIBLECHANGED: CMVisibleChanged(message); return;
        default: DefaultHandler(&message); return;
    }
}

void TCTL_Edit::DefaultHandler(void* message) {
    // A true result means that the extension has dealt with the message, and the inherited code
    // does not see it.
    if (extension && !ComponentState().Contains(csDestroying) && extension->DefaultHandler(message)) return;
    // The base class is named on purpose: a virtual call would come back to this class's Dispatch
    // and from there to this method without end.
    TMaskEdit::Dispatch(*static_cast<TMessage*>(message));
}

void TCTL_Edit::Paint() {
    // A bare WM_PAINT is built just to ask the extension. It does not go through Dispatch, because
    // the fallback here has to be the inherited Paint.
    TMessage paint;
    paint.Msg = WM_PAINT;
    if (extension && !ComponentState().Contains(csDestroying) && extension->DefaultHandler(&paint)) return;
    TMaskEdit::Paint();
}

void TCTL_Edit::WMDropFiles(TMessage& message) {
    if (extension) extension->WMDropFiles(message);
}

void TCTL_Edit::CMEnabledChanged(TMessage& message) {
    // The inherited handling comes first, so the strip updates after the edit has dealt with the
    // change.
    TMaskEdit::Dispatch(message);
    if (controlButtons) controlButtons->UpdateButtons();
}

void TCTL_Edit::CMVisibleChanged(TMessage& message) {
    TMaskEdit::Dispatch(message);
    if (controlButtons) controlButtons->UpdateButtons();
}

void TCTL_Edit::Notification(TComponent* component, TOperation operation) {
    TMaskEdit::Notification(component, operation);
    // Removals of unrelated components arrive here too and are passed on unfiltered; the strip has
    // to recognise its own buttons.
    if (operation == opRemove && controlButtons) controlButtons->ButtonFreed(component);
}

void TCTL_Edit::KeyDown(WORD& key, TShiftState shift) {
    // The key is passed by reference, so whatever the extension changes in it is what the
    // inherited handler receives.
    extension->KeyDown(key, shift);
    TMaskEdit::KeyDown(key, shift);
}

void TCTL_Edit::DoExit() {
    // If the extension throws here, the inherited exit handling does not run.
    extension->DoExit();
    TMaskEdit::DoExit();
}

void TCTL_Edit::Change() {
    if (extension) extension->Change();
    TMaskEdit::Change();
}

// A result of 0 does not tell the text "0" from one that cannot be read, such as "abc".
int TCTL_Edit::getIntValue() const { return StrToIntDef(GetText(), 0); }

void TCTL_Edit::setIntValue(int v) { SetText(IntToStr(v)); }

double TCTL_Edit::getFloatValue() const { return static_cast<double>(BTL::ToDoubleDef(GetText(), 0)); }

void TCTL_Edit::setFloatValue(double v) { SetText(FloatToStr(v)); }

namespace Ctl_edit {

void Register() { RegisterComponents(u"ZRQ_BTL", {TCTL_Edit::StaticClass()}); }

}  // namespace Ctl_edit

namespace {
// The comma expression publishes the properties while statics are initialised; the true at its end
// only gives the constant a value.
const bool kProps =
    (Published<TCTL_Edit>()
         .Prop("Alignment", &TCTL_Edit::getAlignment, &TCTL_Edit::setAlignment)
         .Prop("TextHasAttributes", &TCTL_Edit::getTextHasAttributes, &TCTL_Edit::setTextHasAttributes)
         .Prop("ValueType", &TCTL_Edit::getValueType, &TCTL_Edit::setValueType)
         .Prop("Required", &TCTL_Edit::getRequired, &TCTL_Edit::setRequired)
         .Prop("RequiredText", &TCTL_Edit::getRequiredText, &TCTL_Edit::setRequiredText)
         .Prop("MinValue", &TCTL_Edit::getMinValue, &TCTL_Edit::setMinValue)
         .Prop("MaxValue", &TCTL_Edit::getMaxValue, &TCTL_Edit::setMaxValue)
         .Prop("DragAcceptFiles", &TCTL_Edit::getDragAcceptFiles, &TCTL_Edit::setDragAcceptFiles)
         .Prop("DragAcceptMultiFiles", &TCTL_Edit::getDragAcceptMultiFiles, &TCTL_Edit::setDragAcceptMultiFiles)
         .Event("BeforeDropFiles", "FPtr_DropFilesEvent", &TCTL_Edit::getBeforeDropFiles, &TCTL_Edit::setBeforeDropFiles)
         .Event("AfterDropFiles", "FPtr_DropFilesEvent", &TCTL_Edit::getAfterDropFiles, &TCTL_Edit::setAfterDropFiles)
         .Prop("VisibleButtons", &TCTL_Edit::getVisibleButtons, &TCTL_Edit::setVisibleButtons)
         .Event("OnEllipsisButtonClick", "FPtr_ControlButtonClick", &TCTL_Edit::getOnEllipsisButtonClick,
                &TCTL_Edit::setOnEllipsisButtonClick)
         .Event("OnButtonClick", "FPtr_ControlButtonClickEx", &TCTL_Edit::getOnButtonClick, &TCTL_Edit::setOnButtonClick)
         .Prop("IntValue", &TCTL_Edit::getIntValue, &TCTL_Edit::setIntValue)
         .Prop("FloatValue", &TCTL_Edit::getFloatValue, &TCTL_Edit::setFloatValue),
     true);
}  // namespace
