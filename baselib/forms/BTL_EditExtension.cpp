/*
 * Serves an edit that forwards its window parameters, messages and events here. The validators are
 * shared by the whole process, so required flag and range stay valid only until another edit
 * prepares the same one; Change, KeyDown and DoExit therefore call Prepare before they use it.
 * Painting is taken over only while the edit is unfocused and has attributed text. Dropped files
 * pass through BeforeDropFiles, SetDropedFile and AfterDropFiles, in that order.
 */
#include "baselib/forms/BTL_EditExtension.h"

#include <memory>

#include "baselib/forms/BTL_DrawText.h"
#include "baselib/system/WIN_Shell.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/ShellDrop.h"

namespace BTL {
namespace {

// The shared number validators are set up for each edit before use; the range members are the
// validator's own, so they are set through this mixin.
class CRangeSetting {
public:
    virtual ~CRangeSetting() = default;
    virtual void SetRange(double minValue, double maxValue) = 0;
};

template <class V>
class GRanged : public V, public CRangeSetting {
public:
    // The members belong to a base that depends on the template parameter, so they are found only
    // through this.
    void SetRange(double minValue, double maxValue) override {
        this->min_ = minValue;
        this->max_ = maxValue;
    }
};

// One validator per kind for the whole process, made together on first use and destroyed in
// reverse order at the end.
struct SharedValidators {
    GRanged<CNumberTextValidator> boolValidator;
    GRanged<CNumberTextValidator> intValidator;
    GRanged<CFloatTextValidator> floatValidator;
    CCurrencyTextValidator currencyValidator;
    CTimeTextValidator timeValidator;
    CDateTextValidator dateValidator;
};

SharedValidators& Validators() {
    static SharedValidators validators;
    return validators;
}

// The answer is borrowed from the shared set and must not be deleted; null means that the type is
// not validated.
ATextValidator* ValidatorFor(EEditValueType type) {
    SharedValidators& v = Validators();
    switch (type) {
        case kEVT_Bool: return &v.boolValidator;
        case kEVT_Int: return &v.intValidator;
        case kEVT_Float: return &v.floatValidator;
        case kEVT_Currency: return &v.currencyValidator;
        case kEVT_Time: return &v.timeValidator;
        case kEVT_Date:
        case kEVT_DateTime: return &v.dateValidator;
        case kEVT_None:
        case kEVT_String: return nullptr;
    }
    return nullptr;
}

}  // namespace

CEditExtension::CEditExtension(TWinControl* edit) : edit(edit) {}

CEditExtension::~CEditExtension() {
    // The edit's handle is used below, so the extension must be destroyed while the edit still
    // exists.
    if (!edit) return;
    if (dragAcceptFiles) ::DragAcceptFiles(edit->GetHandle(), FALSE);
    ReleaseWindowSurface(edit->GetHandle());
}

void CEditExtension::CreateParams(TCreateParams& params) {
    // Left is the default of the window style, so nothing has to be added.
    if (alignment == taLeftJustify) return;
    params.Style |= (alignment == taRightJustify ? ES_RIGHT : ES_CENTER) | ES_MULTILINE;
}

bool CEditExtension::DefaultHandler(void* message) {
    auto* m = static_cast<TMessage*>(message);
    // A focused edit is left to its inherited handler, so the user edits the raw text with its
    // escapes visible.
    if (!textHasAttributes || !m || m->Msg != WM_PAINT || !edit || edit->Focused()) return false;
    PAINTSTRUCT paint;
    HDC dc = reinterpret_cast<HDC>(m->WParam);
    // EndPaint has to match a BeginPaint made here; a device context that came with the message
    // belongs to the sender.
    const bool began = dc == nullptr;
    if (began) dc = BeginPaint(edit->GetHandle(), &paint);
    // The paint is ended also when drawing fails.
    struct EndGuard {
        HWND window;
        const PAINTSTRUCT* paint;
        bool active;
        ~EndGuard() {
            if (active) EndPaint(window, paint);
        }
    } end{edit->GetHandle(), &paint, began};
    auto* canvas = static_cast<TCanvas*>(dc);
    if (!canvas) return false;
    canvas->Brush()->SetColor(edit->GetColor());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Font()->Assign(edit->GetFont());
    DrawLineText(canvas, edit->ClientRect(), edit->GetText(), taLeftJustify, false);
    return true;
}

void CEditExtension::Change() {
    Prepare();
    if (validator) validator->Change(edit);
}

void CEditExtension::KeyDown(WORD& key, TShiftState shift) {
    Prepare();
    if (validator) validator->KeyDown(edit, key, shift);
}

void CEditExtension::DoExit() {
    Prepare();
    if (validator) validator->Exit(edit);
    // The look depends on the focus, so the text is painted anew when the edit is left.
    if (edit) edit->Repaint();
}

void CEditExtension::Prepare() { InitTextValidator(); }

void CEditExtension::InitTextValidator() {
    // In the form designer no validator is attached, so the events pass without a check.
    if (!edit || edit->ComponentState().Contains(csDesigning)) {
        validator = nullptr;
        return;
    }
    validator = ValidatorFor(valueType);
    // The cast of a null validator gives null, so unvalidated types skip this block. The range
    // goes in through a second cast, across to the mixin; the currency validator is not wrapped in
    // GRanged and so gets no range.
    if (auto* number = dynamic_cast<CNumberTextValidator*>(validator)) {
        number->ValueRequired(required);
        if (auto* range = dynamic_cast<CRangeSetting*>(validator)) range->SetRange(minValue, maxValue);
    }
}

void CEditExtension::setAlignment(TAlignment value) {
    if (value == alignment) return;
    alignment = value;
    // The alignment is a window style set in CreateParams, so it takes effect only in a new
    // window.
    if (edit) edit->RecreateWnd();
}

void CEditExtension::setTextHasAttributes(bool value) {
    if (value == textHasAttributes) return;
    textHasAttributes = value;
    if (edit) edit->Repaint();
}

void CEditExtension::setValueType(EEditValueType value) {
    valueType = value;
    InitTextValidator();
}

void CEditExtension::setRequired(bool value) {
    required = value;
    InitTextValidator();
}

void CEditExtension::setMin(double value) {
    minValue = value;
    InitTextValidator();
}

void CEditExtension::setMax(double value) {
    maxValue = value;
    InitTextValidator();
}

void CEditExtension::setDragAcceptFiles(bool value) {
    if (value == dragAcceptFiles) return;
    dragAcceptFiles = value;
    if (edit) ::DragAcceptFiles(edit->GetHandle(), value ? TRUE : FALSE);
}

void CEditExtension::setDragAcceptMultiFiles(bool value) {
    // Both flags follow the value: passing false also ends the acceptance of single files. For
    // single files only, call setDragAcceptFiles(true) afterwards.
    setDragAcceptFiles(value);
    dragAcceptMultiFiles = value;
}

void CEditExtension::WMDropFiles(TMessage& message) {
    auto files = std::make_unique<TStringList>();
    WIN::DragQueryFiles(reinterpret_cast<HDROP>(message.WParam), files.get());
    // The handler gets the list before it is counted, so a change it makes to the list decides
    // which branch runs.
    BeforeDropFiles(edit, files.get());
    if (files->Count() == 1) {
        UnicodeString name = files->Strings(0);
        // The quotes keep a name with a blank together as one entry, in the same form that
        // CommaText gives several names.
        if (dragAcceptMultiFiles && name.Contains(u" ")) name = AnsiQuotedStr(name, u'"');
        SetDropedFile(name);
    } else if (files->Count() > 1 && dragAcceptMultiFiles) {
        SetDropedFile(files->CommaText());
    }
    AfterDropFiles(edit, files.get());
}

void CEditExtension::SetDropedFile(const UnicodeString& text) {
    if (edit) edit->SetText(text);
}

}  // namespace BTL
