// Behaviour an edit control embeds without deriving from a library class: a text alignment
// through the window style, a text validator chosen by value type (with the edit's own Required
// flag and range), attributed painting while the edit has no focus, and dropped files.
#pragma once

#include "baselib/strings/BTL_TextValidator.h"
#include "platform/vcl/Closure.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringList.h"

enum EEditValueType {
    kEVT_None,
    kEVT_String,
    kEVT_Bool,
    kEVT_Int,
    kEVT_Float,
    kEVT_Currency,
    kEVT_Time,
    kEVT_Date,
    kEVT_DateTime
};
ZENTA_ENUM_INFO(EEditValueType, "kEVT_None", "kEVT_String", "kEVT_Bool", "kEVT_Int", "kEVT_Float", "kEVT_Currency",
                "kEVT_Time", "kEVT_Date", "kEVT_DateTime");

using FPtr_DropFilesEvent = TClosure<TObject*, TStrings*>;

namespace BTL {

class CEditExtension {
public:
    explicit CEditExtension(TWinControl* edit);
    // A window that goes takes no more drops.
    virtual ~CEditExtension();
    CEditExtension(const CEditExtension&) = delete;
    CEditExtension& operator=(const CEditExtension&) = delete;

    // After the inherited parameters: a right or centred alignment adds its style and multi-line.
    void CreateParams(TCreateParams& params);
    // True when the message was handled here (attributed painting while unfocused); the owner
    // then skips its inherited handler. The device context comes in WParam, or from BeginPaint
    // on the edit's window when WParam is 0.
    bool DefaultHandler(void* message);
    // Each hands the edit's event to its value type's validator, set up for this edit first.
    void Change();
    void KeyDown(WORD& key, TShiftState shift);
    void DoExit();
    void Prepare();
    void InitTextValidator();

    void setAlignment(TAlignment value);
    void setTextHasAttributes(bool value);
    void setValueType(EEditValueType value);
    void setRequired(bool value);
    void setMin(double value);
    void setMax(double value);
    void setDragAcceptFiles(bool value);
    void setDragAcceptMultiFiles(bool value);
    // WM_DROPFILES: one file sets the text (quoted when multi-file acceptance is on and the name
    // holds a blank); several set it as a comma text with multi-file acceptance, else nothing.
    void WMDropFiles(TMessage& message);
    virtual void SetDropedFile(const UnicodeString& text);

    TWinControl* edit;
    TAlignment alignment = taLeftJustify;
    bool textHasAttributes = false;
    ATextValidator* validator = nullptr;  // shared by every edit of the value type
    EEditValueType valueType = kEVT_String;
    bool required = false;
    UnicodeString requiredText;
    double minValue = 0;
    double maxValue = 0;
    bool dragAcceptFiles = false;
    bool dragAcceptMultiFiles = false;
    FPtr_DropFilesEvent BeforeDropFiles;
    FPtr_DropFilesEvent AfterDropFiles;
};

}  // namespace BTL
