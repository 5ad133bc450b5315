// Controls: a control has a parent, a place and size in its parent's client area, alignment and
// anchors, a font and a caption; a windowed control holds child controls and places the aligned
// and anchored ones as the platform does when its client area changes.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Messages.h"
#include "platform/win/WinTypes.h"

class TWinControl;
class TCustomForm;

using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHandPoint = -21;
// The identifiers of the cursors above ("crHourGlass"), any letter case when read.
bool CursorToIdent(int cursor, UnicodeString& ident);
bool IdentToCursor(const UnicodeString& ident, int& cursor);

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;
constexpr TModalResult mrHelp = 9;
constexpr TModalResult mrTryAgain = 10;
constexpr TModalResult mrContinue = 11;
constexpr TModalResult mrAll = 12;
constexpr TModalResult mrNoToAll = 13;
constexpr TModalResult mrYesToAll = 14;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
ZENTA_ENUM_INFO(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom");

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
ZENTA_ENUM_INFO(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom");
using TAnchors = TSet<TAnchorKind>;
ZENTA_SET_INFO(TAnchors, TAnchorKind);

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
ZENTA_ENUM_INFO(TAlignment, "taLeftJustify", "taRightJustify", "taCenter");

// A window's frame; controls with a border take the first two (TBorderStyle).
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
ZENTA_ENUM_INFO(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin");
using TBorderStyle = TFormBorderStyle;

enum TTextLayout { tlTop, tlCenter, tlBottom };
ZENTA_ENUM_INFO(TTextLayout, "tlTop", "tlCenter", "tlBottom");

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
ZENTA_ENUM_INFO(TShiftStateItem, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble");
using TShiftState = TSet<TShiftStateItem>;
ZENTA_SET_INFO(TShiftState, TShiftStateItem);

enum TMouseButton { mbLeft, mbRight, mbMiddle };
ZENTA_ENUM_INFO(TMouseButton, "mbLeft", "mbRight", "mbMiddle");

using TKeyEvent = TClosure<TObject*, WORD&, TShiftState>;
using TKeyPressEvent = TClosure<TObject*, char16_t&>;
using TMouseEvent = TClosure<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseWheelEvent = TClosure<TObject*, TShiftState, int, TPoint, bool&>;
using TMouseWheelUpDownEvent = TClosure<TObject*, TShiftState, TPoint, bool&>;

class TPopupMenu;

// One notch of a mouse wheel; a turn towards the user (down) is negative.
constexpr int WHEEL_DELTA = 120;

constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_F1 = 0x70;
constexpr WORD VK_F2 = 0x71;
constexpr WORD VK_F4 = 0x73;
constexpr WORD VK_F5 = 0x74;

class TControl : public TComponent {
    ZENTA_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* owner = nullptr);
    ~TControl() override;

    TWinControl* GetParent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int GetLeft() const { return left_; }
    int GetTop() const { return top_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    // The client area in the control's own coordinates.
    virtual TRect ClientRect() const { return TRect{0, 0, width_, height_}; }
    int GetClientWidth() const { return ClientRect().Width(); }
    int GetClientHeight() const { return ClientRect().Height(); }
    virtual void SetClientWidth(int v) { SetWidth(width_ - GetClientWidth() + v); }
    virtual void SetClientHeight(int v) { SetHeight(height_ - GetClientHeight() + v); }

    TAlign GetAlign() const { return align_; }
    void SetAlign(TAlign v);
    TAnchors GetAnchors() const { return anchors_; }
    void SetAnchors(TAnchors v) { anchors_ = v; }

    bool GetVisible() const { return visible_; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Last, respectively first, among the parent's controls.
    void BringToFront();
    void SendToBack();
    // Visible, and every parent up to the form shows too.
    virtual bool Showing() const;
    bool GetEnabled() const { return enabled_; }
    virtual void SetEnabled(bool v);

    UnicodeString GetCaption() const { return text_; }
    void SetCaption(const UnicodeString& v) { SetText(v); }
    UnicodeString GetText() const { return text_; }
    virtual void SetText(const UnicodeString& v);
    UnicodeString GetHint() const { return hint_; }
    void SetHint(const UnicodeString& v) { hint_ = v; }
    bool GetShowHint() const { return showHint_; }
    void SetShowHint(bool v) { showHint_ = v; }
    TColor GetColor() const { return color_; }
    void SetColor(TColor v);
    bool GetParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    TFont* GetFont() const { return font_; }
    void SetFont(TFont* v) { font_->Assign(v); }
    bool GetParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    TCursor GetCursor() const { return cursor_; }
    void SetCursor(TCursor v) { cursor_ = v; }
    bool GetAutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    int GetHelpContext() const { return helpContext_; }
    void SetHelpContext(int v) { helpContext_ = v; }

    // The form this control is on (null when none).
    TCustomForm* GetParentForm() const;

    virtual void Click();
    // A window message sent to the control (SendMessageW); the base repaints on WM_PAINT and
    // leaves every other message's result as it is.
    virtual void Dispatch(TMessage& message);
    // The wheel turned over the control: OnMouseWheel, then OnMouseWheelDown or OnMouseWheelUp;
    // what the control leaves unhandled goes to its parent. Answers whether someone handled it.
    bool MouseWheel(int delta, TShiftState shift = {});
    // The menu a right click opens (null: none).
    TPopupMenu* GetPopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* v) { popupMenu_ = v; }
    // Draws the control into its canvas (recorded); the base draws nothing.
    virtual void Paint() {}
    void Repaint();
    void Invalidate() { Repaint(); }
    void Update() { Repaint(); }
    int PaintCount() const { return paintCount_; }
    virtual TCanvas* GetCanvas() const { return nullptr; }

    // What a UI driver does on the control: "set", "check", "uncheck", "choose", "type",
    // "press". The base takes none; every control says which it takes.
    virtual void DriverAction(const std::string& verb, const UnicodeString& value);
    // The control as a line for a transcript or a terminal (empty: not shown).
    virtual UnicodeString Describe() const { return UnicodeString(); }
    // A button that a driver can press; answers its modal result.
    virtual bool IsButton() const { return false; }
    // What a driver lists a button as (a glyph-only button names its glyph).
    virtual UnicodeString DriverCaption() const { return GetCaption(); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;

protected:
    virtual void AdjustSize() {}
    virtual void TextChanged() {}
    virtual void FontChanged();
    virtual void VisibleChanged() {}
    virtual void Resize() { OnResize(this); }
    // The control moved or changed its size, by SetBounds or by its parent's layout.
    virtual void BoundsChanged() {}
    void RequestAlign();
    void CheckEnabled(const std::string& verb) const;
    // Applies the bounds without anchors or realignment (used by the parent's layout).
    void SetBoundsRaw(int left, int top, int width, int height);
    void InheritFromParent();
    void SetVisibleFlag(bool v) { visible_ = v; }
    friend class TWinControl;

private:
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    bool visible_ = true;
    bool enabled_ = true;
    UnicodeString text_;
    UnicodeString hint_;
    bool showHint_ = false;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    TFont* font_;
    bool parentFont_ = true;
    TCursor cursor_ = crDefault;
    bool autoSize_ = false;
    bool inheriting_ = false;
    int helpContext_ = 0;
    int paintCount_ = 0;
    TPopupMenu* popupMenu_ = nullptr;
};

class TWinControl : public TControl {
    ZENTA_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* owner = nullptr);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    bool ContainsControl(const TControl* control) const;
    void MoveControl(TControl* control, bool toFront);
    // Makes a child visible to the user; a page control activates the page that holds it.
    virtual void ShowControl(TControl*) {}

    void SetBounds(int left, int top, int width, int height) override;
    TRect ClientRect() const override;
    int GetBorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v);

    bool GetTabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }
    int GetTabOrder() const { return tabOrder_; }
    void SetTabOrder(int v) { tabOrder_ = v; }
    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();

    void DisableAlign() { ++alignDisabled_; }
    void EnableAlign();
    void Realign() { AlignControls(); }
    // Places the aligned children in the client area: top, bottom, left, right, client. The
    // control whose change asked for it goes first among those of its alignment, the others
    // before it only when they stand strictly before it, as the platform orders them.
    void AlignControls() { AlignControls(nullptr); }
    virtual void AlignControls(TControl* trigger);

    // The window handle: here the control itself stands for its window.
    HWND GetHandle() const { return const_cast<TWinControl*>(this); }
    // Makes the window anew, so that its creation parameters apply again.
    void RecreateWnd() {
        ++recreateCount_;
        CreateWnd();
    }
    int RecreateCount() const { return recreateCount_; }

    // The parameters the window is made with: the base gives the caption, the bounds and the
    // parent; controls add their styles after it.
    virtual void CreateParams(TCreateParams& params);

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    // A key that goes down and up while the control has the focus: the events, then what the
    // control itself does with it (an editor posts on Enter); a key set to 0 is used up.
    virtual void KeyDown(WORD& key, TShiftState shift) { OnKeyDown(this, key, shift); }
    virtual void KeyUp(WORD& key, TShiftState shift) { OnKeyUp(this, key, shift); }
    // The focus comes or goes: the events, and what the control does then.
    virtual void DoEnter() { OnEnter(this); }
    virtual void DoExit() { OnExit(this); }

protected:
    // The window was made (anew); controls that draw from resources reload them here.
    virtual void CreateWnd() {}
    // The client area less borders; panels take their bevels off too.
    virtual TRect AdjustClientRect() const;
    // For layouts of their own: places a child without asking for realignment.
    static void SetChildBounds(TControl* c, int left, int top, int width, int height) {
        c->SetBoundsRaw(left, top, width, height);
    }
    void FontChanged() override;
    void ColorChangedForChildren();
    friend class TControl;

private:
    void ClientResized(int oldWidth, int oldHeight);
    std::vector<TControl*> controls_;
    int borderWidth_ = 0;
    bool tabStop_ = false;
    int tabOrder_ = -1;
    int alignDisabled_ = 0;
    bool aligning_ = false;
    int recreateCount_ = 0;
};

// A control without a window of its own that draws on its parent (labels, bevels, images).
class TGraphicControl : public TControl {
    ZENTA_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* owner = nullptr);
    ~TGraphicControl() override;
    TCanvas* GetCanvas() const override { return canvas_; }
    TCanvas* Canvas() const { return canvas_; }

private:
    TCanvas* canvas_;
};

// A windowed control that paints itself.
class TCustomControl : public TWinControl {
    ZENTA_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* owner = nullptr);
    ~TCustomControl() override;
    TCanvas* GetCanvas() const override { return canvas_; }
    TCanvas* Canvas() const { return canvas_; }

private:
    TCanvas* canvas_;
};

// A UI driver's verb that a control does not take.
[[noreturn]] void RaiseUnsupportedAction(const TControl* control, const std::string& verb);

// One item of a list in a control's description: its 0-based number, which the verbs "choose" and
// "check" take, before it; items after the first are parted by " |".
UnicodeString NumberedItem(int index, const UnicodeString& shown, bool first);
