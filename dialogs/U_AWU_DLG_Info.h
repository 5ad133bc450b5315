// The add-in's about box and its entry to support: hidden gestures open menus that show the
// add-in's files in the Explorer, switch the support mode, write the support file or open an
// e-mail question. It has no buttons.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

class TINFO_DLG : public TForm {
    ZENTA_CLASS(TINFO_DLG, TForm)
public:
    explicit TINFO_DLG(TComponent* owner = nullptr);

    virtual void FillInfo();
    virtual void SetTitle(const UnicodeString& text);
    virtual void SetAddInForText(const UnicodeString& text);
    virtual void SetWebLinkHint(const UnicodeString& text);
    virtual void SetMailLinkHint(const UnicodeString& text);
    virtual void SetMailSubject(const UnicodeString& text);
    virtual int Execute();

    UnicodeString BuildTitle();
    UnicodeString BuildMailSubject();
    void UpdateSupportMenu();
    void OpenMailLink();
    // On: the module's "INFOSOUND" in a loop, unless it plays already; off: stops it.
    void PlayInfoSound(bool on);
    bool SoundPlaying() const { return soundPlaying_; }
    const UnicodeString& MailLink() const { return mailLink_; }
    // The colours and the company icon by the host's version text ("8F04" and above: the newer
    // scheme), compared as text.
    void ApplyColourScheme(const UnicodeString& hostVersion);
    static bool IsNewerHost(const UnicodeString& hostVersion);
    // The first icon of the product's icon file ("IconFile" of Application.ini below the product
    // folder) or else of the executable, into fImg_Icon_Application; nothing when there is none.
    void ShowApplicationIcon(const UnicodeString& executable);
    // For a single or sizeable frame without icon: the module's "ADDINICON", else its
    // "MAINICON", else the application's icon.
    void AssignWindowIcon(HMODULE module);

    void FormKeyPress(TObject* sender, char16_t& key);
    void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void fImg_Icon_COMPANYMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void fImg_Icon_COMPANYMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void fImg_Email_COMPANYMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void fImg_OverImageClick(TObject* sender);
    void fImg_WWW_COMPANYClick(TObject* sender);
    void fMenuItem_IniFile1Click(TObject* sender);
    void fMenuItem_LogFile1Click(TObject* sender);
    void fMenuItem_DatFile1Click(TObject* sender);
    void fMenuItem_Supportmode1Click(TObject* sender);
    void fMenuItem_Supportfile1Click(TObject* sender);
    void fMenuItem_MailAddInRequestClick(TObject* sender);
    void FormHide(TObject* sender);

    TPanel* fPnl_Top;
    TLabel* fLbl_Top;
    TImage* fImg_Icon_Application;
    TImage* fImg_Icon_COMPANY;
    TImage* fImg_Icon_Developer_Initials;
    TImage* fImg_OverImage;
    TImage* fImg_TestDev;
    TLabel* fLbl_AddInFor;
    TLabel* fLbl_TesterName;
    TLabel* fLbl_Manufacturer;
    TLabel* fLbl_Version;
    TLabel* fLbl_KernelVersion;
    TPanel* fPnl_Bottom;
    TLabel* fLbl_CopyRight;
    TImage* fImg_WWW_COMPANY;
    TImage* fImg_Email_COMPANY;
    TPopupMenu* fPopMenu_Menu1;
    TPopupMenu* fPopMenu_Menu2;
    TPopupMenu* fPopMenu_Menu3;
    TMenuItem *fMenuItem_IniFile1, *fMenuItem_LogFile1, *fMenuItem_DatFile1;
    TMenuItem *fMenuItem_Supportmode1, *fMenuItem_Supportfile1;
    TMenuItem *fMenuItem_MailAddInRequest, *fMenuItem_MailSupportData;

private:
    void LoadTesterPicture();
    TMenuItem* Item(TPopupMenu* menu, const char16_t* name, const char16_t* caption, void (TINFO_DLG::*handler)(TObject*));
    UnicodeString mailSubject_;
    UnicodeString mailLink_;
    UnicodeString hostVersion_;
    bool soundPlaying_ = false;
};
