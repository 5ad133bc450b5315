/*
 * Takes a form through its life: showing, placing, keys, closing and freeing, together with the
 * application and screen objects it is entered in. SetVisible carries the showing and hiding: it
 * keeps the screen's list of forms, fires the events and tells the UI driver, while ShowModal
 * wraps it and hands the form to the driver itself. Release only hides and queues a form; the
 * deletion comes at the end of TApplication::ProcessMessages. As the screen, the application and
 * the driver hold plain pointers or references to forms, the destructor takes the form out of
 * each.
 */
#include "platform/vcl/Forms.h"

#include <algorithm>

#include "platform/ui/UiDriver.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FormDriverAdapter.h"
#include "platform/vcl/MainThread.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/WindowMessages.h"

// Both live as long as the process: forms freed late (by a library's finalisation) still find them.
TApplication* Application = new TApplication;
TScreen* Screen = new TScreen;

// --- forms ---------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    // Only the flag: SetVisible is the path that also runs the hiding steps, OnHide among them.
    SetVisibleFlag(false);
    SetColor(clBtnFace);
    SetBoundsRaw(0, 0, 320 + 16, 240 + 31);
}

// OnDestroy comes first, while the form's fields are still in place for the handler. The driver is
// then told directly and not through SetVisible, so destroying a visible form fires no OnHide.
TCustomForm::~TCustomForm() {
    Destroying();
    OnDestroy(this);
    if (shownToDriver_ && adapter_) ui::Current().FormHidden(*adapter_);
    shownToDriver_ = false;
    if (Screen) Screen->RemoveForm(this);
    if (Application) {
        // A form deleted while it still waits in the queue must leave it, or the next
        // ProcessMessages would delete it again.
        Application->CancelRelease(this);
        if (Application->GetMainForm() == this) Application->SetMainForm(nullptr);
    }
    activeControl_ = nullptr;
}

void TCustomForm::FrameMetrics(int& border, int& title) const {
    switch (borderStyle_) {
        case bsNone: border = 0; title = 0; break;
        case bsSizeable:
        case bsSizeToolWin: border = 8; title = 23; break;
        default: border = 3; title = 23; break;
    }
}

TRect TCustomForm::ClientRect() const {
    int border, title;
    FrameMetrics(border, title);
    // A sizeable form 336 wide has 336 - 2 * 8 = 320 of client width. A form smaller than its
    // frame answers 0, not a negative size.
    int w = GetWidth() - 2 * border, h = GetHeight() - 2 * border - title;
    return TRect{0, 0, w < 0 ? 0 : w, h < 0 ? 0 : h};
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
    if (v == borderStyle_) return;
    // Measured before borderStyle_ changes, as the client size is worked out from the frame. A
    // sizeable form 336 wide has 320 inside and becomes 320 + 2 * 3 = 326 wide as bsDialog.
    int cw = GetClientWidth(), ch = GetClientHeight();
    borderStyle_ = v;
    // The client area keeps its size, as a designed form does.
    int border, title;
    FrameMetrics(border, title);
    SetBoundsRaw(GetLeft(), GetTop(), cw + 2 * border, ch + 2 * border + title);
}

void TCustomForm::SetConstraints(const TSizeConstraints& v) {
    constraints_ = v;
    SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

// As the window system sizes a form: a minimum first, then a maximum.
void TCustomForm::SetBounds(int left, int top, int width, int height) {
    const TSizeConstraints& c = constraints_;
    // The maximum is applied last and so wins over a larger minimum: with MinWidth 300 and
    // MaxWidth 200 the form becomes 200 wide.
    if (c.MinWidth > 0 && width < c.MinWidth) width = c.MinWidth;
    if (c.MaxWidth > 0 && width > c.MaxWidth) width = c.MaxWidth;
    if (c.MinHeight > 0 && height < c.MinHeight) height = c.MinHeight;
    if (c.MaxHeight > 0 && height > c.MaxHeight) height = c.MaxHeight;
    TWinControl::SetBounds(left, top, width, height);
}

void TCustomForm::SetActiveControl(TWinControl* v) {
    if (v == activeControl_) return;
    // Tested before anything changes, so a refused control leaves the focus where it was. Null is
    // accepted and leaves the form without an active control.
    if (v && v->GetParentForm() != this) throw EInvalidOperation(u"Invalid active control for form " + GetName());
    // The focus has moved when the old control hears of it, as the window system orders it.
    TWinControl* old = activeControl_;
    activeControl_ = v;
    if (old) old->DoExit();
    if (v) v->DoEnter();
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    // The pointer would otherwise outlive the control. It is cleared directly, without DoExit, as
    // the control is on its way out.
    if (operation == opRemove && component == activeControl_) activeControl_ = nullptr;
}

ui::ModalForm& TCustomForm::DriverView() {
    // Made at the first need and kept as long as the form, so the driver meets the same object
    // when the form is shown and when it is hidden.
    if (!adapter_) adapter_ = std::make_unique<TFormDriverAdapter>(*this);
    return *adapter_;
}

// Centres by halves: a form 400 wide on a screen of 1920 gets its left edge at 960 - 200 = 760.
// Positions not named in the switch keep the bounds the form has.
void TCustomForm::PlaceOnScreen() {
    int sw = Screen ? Screen->GetWidth() : 0, sh = Screen ? Screen->GetHeight() : 0;
    TCustomForm* around = nullptr;
    if (position_ == poMainFormCenter && Application) around = Application->GetMainForm();
    if (position_ == poOwnerFormCenter) around = dynamic_cast<TCustomForm*>(GetOwner());
    // A form cannot be centred on itself; like a missing main form or an owner that is no form,
    // this falls back to the centre of the screen.
    if (around == this) around = nullptr;
    switch (position_) {
        case poScreenCenter:
        case poDesktopCenter:
            SetBoundsRaw(sw / 2 - GetWidth() / 2, sh / 2 - GetHeight() / 2, GetWidth(), GetHeight());
            break;
        case poMainFormCenter:
        case poOwnerFormCenter:
            if (around) {
                SetBoundsRaw(around->GetLeft() + around->GetWidth() / 2 - GetWidth() / 2,
                             around->GetTop() + around->GetHeight() / 2 - GetHeight() / 2, GetWidth(), GetHeight());
            } else {
                SetBoundsRaw(sw / 2 - GetWidth() / 2, sh / 2 - GetHeight() / 2, GetWidth(), GetHeight());
            }
            break;
        default: break;
    }
}

void TCustomForm::MakeFullyVisible(void*) {
    int sw = Screen ? Screen->GetWidth() : 0, sh = Screen ? Screen->GetHeight() : 0;
    // The inner minimum pulls the form back from the right edge: left 1800 and width 400 on 1920
    // give 1520. The outer maximum then holds the left edge at 0 for a form wider than the screen,
    // whose right side stays outside.
    int left = std::max(0, std::min(GetLeft(), sw - GetWidth()));
    int top = std::max(0, std::min(GetTop(), sh - GetHeight()));
    SetBounds(left, top, GetWidth(), GetHeight());
}

void TCustomForm::SetVisible(bool v) {
    if (v == GetVisible()) return;
    if (v) {
        // Placed before OnShow, so the handler finds the final position and may still change it.
        PlaceOnScreen();
        SetVisibleFlag(true);
        if (Screen) Screen->AddForm(this);
        // OnShow may hide the form again, so the visibility is tested once more before the driver
        // hears of the form.
        DoShow();
        // A form shown without modality is shown to the driver; a modal one goes by ShowModal.
        if (!modal_ && GetVisible() && !shownToDriver_) {
            shownToDriver_ = true;
            ui::Current().FormShown(DriverView());
        }
    } else {
        SetVisibleFlag(false);
        if (shownToDriver_) {
            // Cleared before the call, so that hiding or destroying the form from inside it does
            // not report it a second time.
            shownToDriver_ = false;
            ui::Current().FormHidden(DriverView());
        }
        if (Screen) Screen->RemoveForm(this);
        DoHide();
    }
}

TModalResult TCustomForm::ShowModal() {
    if (GetVisible() || modal_) throw EInvalidOperation(u"Cannot make a visible window modal");
    modalResult_ = mrNone;
    // Must be set before SetVisible, which would otherwise show the form to the driver as one
    // without modality.
    modal_ = true;
    // Hides the form and ends the modal state on every way out, an exception from a handler or the
    // driver included. It runs after the return value has been taken, so an OnHide that sets
    // ModalResult no longer changes the answer, while OnClose still can.
    struct Reset {
        TCustomForm* f;
        ~Reset() {
            if (f->GetVisible()) f->SetVisible(false);
            f->modal_ = false;
        }
    } reset{this};
    SetVisible(true);
    int result = ui::Current().ShowModal(DriverView());
    if (result == mrNone) result = mrCancel;
    modalResult_ = result;
    TCloseAction action = caHide;
    DoClose(action);
    return modalResult_;
}

bool TCustomForm::CloseQuery() {
    bool can = true;
    OnCloseQuery(this, can);
    return can;
}

void TCustomForm::Close() {
    // A modal form is only marked with a result here; OnClose and the hiding follow in ShowModal
    // once the driver returns.
    if (modal_) {
        if (CloseQuery()) modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    // With caNone or caMinimize neither branch is taken and the form stays as it is.
    if (action == caHide) Hide();
    else if (action == caFree) Release();
}

// The deletion waits because the caller may be one of the form's own event handlers, which would
// go on running in a freed object.
void TCustomForm::Release() {
    Hide();
    if (Application) Application->QueueRelease(this);
}

// Searches only the components the form itself owns, in their order; the first match wins.
TButton* TCustomForm::DefaultButton() const {
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* b = dynamic_cast<TButton*>(Components(i)); b && b->GetDefault() && b->Showing() && b->GetEnabled())
            return b;
    return nullptr;
}

TButton* TCustomForm::CancelButton() const {
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* b = dynamic_cast<TButton*>(Components(i)); b && b->GetCancel() && b->Showing() && b->GetEnabled())
            return b;
    return nullptr;
}

// The handlers get the key by reference and set it to 0 to use it up. A key used up by the form's
// OnKeyDown reaches neither the active control nor the default and cancel buttons.
void TCustomForm::PressKey(WORD key, TShiftState shift) {
    if (keyPreview_) {
        OnKeyDown(this, key, shift);
        if (key == 0) return;
    }
    TWinControl* focused = activeControl_;
    // Kept because KeyDown may set key to 0, and KeyUp still needs the code.
    WORD up = key;
    if (focused) {
        focused->KeyDown(key, shift);
        if (key == 0) {
            // The control used the key up; it still sees the key go up.
            if (activeControl_ == focused) focused->KeyUp(up, shift);
            return;
        }
    }
    if (key == VK_RETURN) {
        if (TButton* b = DefaultButton()) b->DriverAction("press", UnicodeString());
    } else if (key == VK_ESCAPE) {
        if (TButton* b = CancelButton()) b->DriverAction("press", UnicodeString());
    } else if (key == VK_F4 && shift.Contains(ssAlt)) {
        Close();
        return;
    }
    // The press may have moved the focus, freed the control or set a modal result. The control is
    // therefore touched only if it is still the active one, which Notification ensures is no
    // longer so once it is removed.
    if (focused && activeControl_ == focused && GetModalResult() == mrNone) focused->KeyUp(key, shift);
}

// --- application ---------------------------------------------------------------------

void TCustomForm::Dispatch(TMessage& message) {
    if (message.Msg == WM_CLOSE) {
        Close();
        return;
    }
    TWinControl::Dispatch(message);
}

void TApplication::ProcessMessages() {
    ui::Current().ProcessMessages();
    windowmessages::ServePending();
    CheckSynchronize();
    vcltimers::RunDue();
    std::vector<TCustomForm*> release;
    // Swapped out first because each destructor calls CancelRelease, which changes releases_ and
    // would upset a loop over it. Forms released by these destructors wait for the next call.
    // Coming last, the loop also frees the forms released by the input, messages and timers served
    // above.
    release.swap(releases_);
    for (TCustomForm* f : release) delete f;
}

int TApplication::MessageBox(const UnicodeString& text, const UnicodeString& caption, UINT flags) {
    return ui::Current().MessageBox({text, caption, flags});
}

void TApplication::QueueRelease(TCustomForm* form) {
    // Listed once however often Release is called, as each entry is deleted.
    if (form && std::find(releases_.begin(), releases_.end(), form) == releases_.end()) releases_.push_back(form);
}

void TApplication::CancelRelease(TCustomForm* form) {
    releases_.erase(std::remove(releases_.begin(), releases_.end(), form), releases_.end());
}

// --- screen --------------------------------------------------------------------------

TCustomForm* TScreen::GetActiveForm() const { return forms_.empty() ? nullptr : forms_.back(); }

// Removing first keeps one entry for each form and moves a form already listed to the end, where
// GetActiveForm looks.
void TScreen::AddForm(TCustomForm* form) {
    RemoveForm(form);
    forms_.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) { forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end()); }

// A form that is not listed, and so not shown, is ignored.
void TScreen::Activate(TCustomForm* form) {
    if (std::find(forms_.begin(), forms_.end(), form) != forms_.end()) AddForm(form);
}

namespace {
// Evaluated during static initialisation for its effect. Each comma expression yields true, so the
// && chain goes on through all three classes.
const bool kProps =
    (Published<TCustomForm>()
         .Prop("Caption", &TCustomForm::GetCaption, &TCustomForm::SetCaption, "TCaption")
         .Prop("ClientWidth", &TCustomForm::GetClientWidth, &TCustomForm::SetClientWidth)
         .Prop("ClientHeight", &TCustomForm::GetClientHeight, &TCustomForm::SetClientHeight)
         .Prop("BorderStyle", &TCustomForm::GetBorderStyle, &TCustomForm::SetBorderStyle)
         .Prop("Position", &TCustomForm::GetPosition, &TCustomForm::SetPosition)
         .Prop("FormStyle", &TCustomForm::GetFormStyle, &TCustomForm::SetFormStyle)
         .Prop("KeyPreview", &TCustomForm::GetKeyPreview, &TCustomForm::SetKeyPreview)
         .Prop("BorderIcons", &TCustomForm::GetBorderIcons, &TCustomForm::SetBorderIcons)
         .Prop("ActiveControl", &TCustomForm::GetActiveControl, &TCustomForm::SetActiveControl)
         .Prop("ModalResult", &TCustomForm::GetModalResult, &TCustomForm::SetModalResult, "TModalResult")
         .Event("OnShow", "TNotifyEvent", &TCustomForm::OnShow)
         .Event("OnHide", "TNotifyEvent", &TCustomForm::OnHide)
         .Event("OnClose", "TCloseEvent", &TCustomForm::OnClose)
         .Event("OnCloseQuery", "TCloseQueryEvent", &TCustomForm::OnCloseQuery)
         .Event("OnCreate", "TNotifyEvent", &TCustomForm::OnCreate)
         .Event("OnDestroy", "TNotifyEvent", &TCustomForm::OnDestroy)
         .Event("OnActivate", "TNotifyEvent", &TCustomForm::OnActivate),
     true) &&
    (Published<TApplication>()
         .Prop("Title", &TApplication::GetTitle, &TApplication::SetTitle)
         .Prop("HelpFile", &TApplication::GetHelpFile, &TApplication::SetHelpFile),
     true) &&
    (Published<TScreen>().Prop("Cursor", &TScreen::GetCursor, &TScreen::SetCursor, "TCursor"), true);
}  // namespace

bool TApplication::HelpCommand(uint16_t command, intptr_t data) {
    bool callHelp = true;
    OnHelp(command, data, callHelp);
    // A request the handler has dealt with counts as served and is not recorded. Otherwise it is
    // recorded even without a help file, but then the answer is false.
    if (!callHelp) return true;
    helpRequests_.push_back({command, data, helpFile_});
    return !helpFile_.IsEmpty();
}
