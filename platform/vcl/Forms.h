// Forms, frames, data modules, the application object and the screen. A modal form, and a form
// shown without modality, go to the UI driver in force (platform/ui/UiDriver.h), which answers
// in place of a person.
//
// Window frames are fixed numbers, so that outer and client sizes can be worked out exactly:
// bsNone has none; bsSingle, bsDialog and bsToolWindow have a border of 3 pixels on each side;
// bsSizeable and bsSizeToolWin one of 8; every bordered style has a title bar of 23 pixels.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Icons.h"

namespace ui {
class ModalForm;
}
class TFormDriverAdapter;
class TButton;

enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
    poOwnerFormCenter
};
ZENTA_ENUM_INFO(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter");

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
ZENTA_ENUM_INFO(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop");

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
ZENTA_ENUM_INFO(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp");
using TBorderIcons = TSet<TBorderIcon>;
ZENTA_SET_INFO(TBorderIcons, TBorderIcon);

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
ZENTA_ENUM_INFO(TWindowState, "wsNormal", "wsMinimized", "wsMaximized");

enum TCloseAction { caNone, caHide, caFree, caMinimize };
ZENTA_ENUM_INFO(TCloseAction, "caNone", "caHide", "caFree", "caMinimize");

using TCloseEvent = TClosure<TObject*, TCloseAction&>;
using TCloseQueryEvent = TClosure<TObject*, bool&>;

// The limits the user can size a form within; 0 is no limit.
struct TSizeConstraints {
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
};

class TCustomForm : public TWinControl {
    ZENTA_CLASS(TCustomForm, TWinControl)
public:
    explicit TCustomForm(TComponent* owner = nullptr);
    ~TCustomForm() override;

    TRect ClientRect() const override;
    bool Showing() const override { return GetVisible(); }
    void SetVisible(bool v) override;

    TFormBorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle v);
    TPosition GetPosition() const { return position_; }
    void SetPosition(TPosition v) { position_ = v; }
    // The limits hold for every later change of the size, by code or by the user's hand; set
    // through SetConstraints they also hold for the size the form has.
    TSizeConstraints& GetConstraints() { return constraints_; }
    void SetConstraints(const TSizeConstraints& v);
    void SetBounds(int left, int top, int width, int height) override;
    // The form's own canvas, on which its code measures texts.
    TCanvas* GetCanvas() const override { return canvas_.get(); }
    TWindowState GetWindowState() const { return windowState_; }
    void SetWindowState(TWindowState v) { windowState_ = v; }
    // Moves the form wholly onto the screen's one monitor (the monitor argument is not used).
    void MakeFullyVisible(void* monitor = nullptr);
    TFormStyle GetFormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle v) { formStyle_ = v; }
    bool GetKeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    TBorderIcons GetBorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons v) { borderIcons_ = v; }
    // The title bar carries a close box (the system menu of a bordered form).
    bool HasCloseBox() const { return borderStyle_ != bsNone && borderIcons_.Contains(biSystemMenu); }
    // The window's icon; empty until one is given.
    TIcon* GetIcon() const { return icon_.get(); }
    TWinControl* GetActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* v);
    TModalResult GetModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult v) { modalResult_ = v; }
    bool Modal() const { return modal_; }

    // Shows the form modally through the UI driver; answers the modal result (mrCancel when
    // the driver closed it without one).
    virtual TModalResult ShowModal();
    // Closes: OnCloseQuery, then OnClose with caHide (caNone keeps the form, caFree releases it).
    void Close();
    // WM_CLOSE closes the form.
    void Dispatch(TMessage& message) override;
    bool CloseQuery();
    // Frees the form at the next message processing.
    void Release();

    // A key pressed on the form: OnKeyDown of the form first when KeyPreview is on, then of the
    // active control; Enter presses the default button, Escape the cancel button, and Alt+F4
    // closes the form, close box or not, as the system does.
    void PressKey(WORD key, TShiftState shift = {});

    // The buttons whose Default or Cancel is set (null when none is visible and enabled).
    TButton* DefaultButton() const;
    TButton* CancelButton() const;

    // What the UI driver sees of this form.
    ui::ModalForm& DriverView();

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;

protected:
    virtual void DoShow() { OnShow(this); }
    virtual void DoHide() { OnHide(this); }
    virtual void DoClose(TCloseAction& action) { OnClose(this, action); }
    void Notification(TComponent* component, TOperation operation) override;
    // Places the form by its Position when it is shown.
    void PlaceOnScreen();

private:
    void FrameMetrics(int& border, int& title) const;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDefaultPosOnly;
    TWindowState windowState_ = wsNormal;
    TSizeConstraints constraints_;
    std::unique_ptr<TCanvas> canvas_ = std::make_unique<TCanvas>();
    TFormStyle formStyle_ = fsNormal;
    bool keyPreview_ = false;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TWinControl* activeControl_ = nullptr;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool shownToDriver_ = false;
    std::unique_ptr<TFormDriverAdapter> adapter_;
    std::unique_ptr<TIcon> icon_ = std::make_unique<TIcon>();
};

class TForm : public TCustomForm {
    ZENTA_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent* owner = nullptr) : TCustomForm(owner) {}
};

class TFrame : public TWinControl {
    ZENTA_CLASS(TFrame, TWinControl)
public:
    explicit TFrame(TComponent* owner = nullptr) : TWinControl(owner) {}
};

class TDataModule : public TComponent {
    ZENTA_CLASS(TDataModule, TComponent)
public:
    explicit TDataModule(TComponent* owner = nullptr) : TComponent(owner) {}
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
};

// The application's help handler: command, data, and whether the platform's help engine
// should serve the request after the handler.
using THelpEvent = TClosure<uint16_t, intptr_t, bool&>;

class TApplication : public TComponent {
    ZENTA_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent* owner = nullptr) : TComponent(owner) {}

    UnicodeString GetTitle() const { return title_; }
    void SetTitle(const UnicodeString& v) { title_ = v; }
    TCustomForm* GetMainForm() const { return mainForm_; }
    void SetMainForm(TCustomForm* v) { mainForm_ = v; }
    UnicodeString GetHelpFile() const { return helpFile_; }
    void SetHelpFile(const UnicodeString& v) { helpFile_ = v; }
    // A help request: OnHelp first, then the help engine, which here records the request.
    bool HelpContext(int context) { return HelpCommand(kHelpContext, context); }
    bool HelpCommand(uint16_t command, intptr_t data);
    static constexpr uint16_t kHelpContext = 1;
    struct HelpRequest {
        uint16_t command;
        intptr_t data;
        UnicodeString helpFile;
    };
    const std::vector<HelpRequest>& HelpRequests() const { return helpRequests_; }
    THelpEvent OnHelp;
    // Whether the main form, rather than the application, has the taskbar button.
    bool GetMainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    void SetMainFormOnTaskBar(bool v) { mainFormOnTaskBar_ = v; }
    // The application's icon; empty until one is given.
    TIcon* GetIcon() const { return icon_.get(); }
    bool Terminated() const { return terminated_; }
    void Terminate() { terminated_ = true; }

    // Makes a form (or any component) of the class, owned by the application, into ref; the
    // first form made becomes the main form only when SetMainForm says so.
    template <class T>
    void CreateForm(TClass cls, T*& ref) {
        TComponent* c = TComponent::Create(cls, this);
        ref = dynamic_cast<T*>(c);
    }
    // Runs the UI driver's pending input, the timers that are due and the releases asked for.
    void ProcessMessages();
    // The message box of the UI driver with the given caption (the title when empty).
    int MessageBox(const UnicodeString& text, const UnicodeString& caption, UINT flags);
    // Queues a form for freeing at the next message processing.
    void QueueRelease(TCustomForm* form);
    void CancelRelease(TCustomForm* form);

private:
    UnicodeString title_ = u"Application";
    TCustomForm* mainForm_ = nullptr;
    UnicodeString helpFile_;
    bool mainFormOnTaskBar_ = false;
    bool terminated_ = false;
    std::vector<TCustomForm*> releases_;
    std::vector<HelpRequest> helpRequests_;
    std::unique_ptr<TIcon> icon_ = std::make_unique<TIcon>();
};

class TScreen : public TComponent {
    ZENTA_CLASS(TScreen, TComponent)
public:
    explicit TScreen(TComponent* owner = nullptr) : TComponent(owner) {}

    TCursor GetCursor() const { return cursor_; }
    void SetCursor(TCursor v) { cursor_ = v; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // The rectangle around all monitors; here one monitor at the origin.
    TRect GetDesktopRect() const { return TRect{0, 0, width_, height_}; }
    // The form shown last that is still visible; null when none.
    TCustomForm* GetActiveForm() const;
    int FormCount() const { return static_cast<int>(forms_.size()); }
    TCustomForm* Forms(int index) const { return forms_.at(static_cast<size_t>(index)); }

    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);
    void Activate(TCustomForm* form);

private:
    TCursor cursor_ = crDefault;
    int width_ = 1920;
    int height_ = 1080;
    std::vector<TCustomForm*> forms_;  // in the order of activation, the active last
};

// The process's application and screen objects; code that must work without them (a library
// after the forms part has ended) tests for null.
extern TApplication* Application;
extern TScreen* Screen;
