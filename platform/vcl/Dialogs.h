// The platform's message dialog and file dialogs. MessageDlg builds a real form (TMessageForm)
// with a text and one button per member of the button set, named as the buttons ("Yes",
// "OK", ...) and shown modally, so the UI driver answers it as any form; the file dialogs ask
// the driver for a file name.
#pragma once

#include "platform/vcl/Forms.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
ZENTA_ENUM_INFO(TMsgDlgType, "mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom");

enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
ZENTA_ENUM_INFO(TMsgDlgBtn, "mbYes", "mbNo", "mbOK", "mbCancel", "mbAbort", "mbRetry", "mbIgnore", "mbAll",
                "mbNoToAll", "mbYesToAll", "mbHelp", "mbClose");
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
ZENTA_SET_INFO(TMsgDlgButtons, TMsgDlgBtn);

class TMessageForm : public TForm {
    ZENTA_CLASS(TMessageForm, TForm)
public:
    explicit TMessageForm(TComponent* owner = nullptr) : TForm(owner) {}
    TMsgDlgType GetType() const { return type_; }
    void SetType(TMsgDlgType type) { type_ = type; }

private:
    TMsgDlgType type_ = mtCustom;
};

// The modal result of the button pressed (mrCancel when closed otherwise).
int MessageDlg(const UnicodeString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
// The form MessageDlg shows, for callers that want to look at it first; the caller frees it.
TMessageForm* CreateMessageDialog(const UnicodeString& text, TMsgDlgType type, TMsgDlgButtons buttons);

enum TOpenOption { ofOverwritePrompt, ofPathMustExist, ofFileMustExist };
ZENTA_ENUM_INFO(TOpenOption, "ofOverwritePrompt", "ofPathMustExist", "ofFileMustExist");
using TOpenOptions = TSet<TOpenOption>;
ZENTA_SET_INFO(TOpenOptions, TOpenOption);

class TOpenDialog : public TComponent {
    ZENTA_CLASS(TOpenDialog, TComponent)
public:
    explicit TOpenDialog(TComponent* owner = nullptr) : TComponent(owner) {}
    UnicodeString Title, Filter, InitialDir, FileName, DefaultExt;
    // ofFileMustExist: the dialog takes only a file that exists.
    TOpenOptions Options;
    // True with the chosen name in FileName.
    virtual bool Execute();

protected:
    bool save_ = false;
};

class TSaveDialog : public TOpenDialog {
    ZENTA_CLASS(TSaveDialog, TOpenDialog)
public:
    explicit TSaveDialog(TComponent* owner = nullptr) : TOpenDialog(owner) { save_ = true; }
};
