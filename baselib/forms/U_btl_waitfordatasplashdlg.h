// The wait splash: a borderless window in the middle of the screen with one large text, shown
// for the length of a scope while something slow happens that has no progress to report.
#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TWaitForDataSplashDLG : public TForm {
    ZENTA_CLASS(TWaitForDataSplashDLG, TForm)
public:
    // The text of "kIDS_WaitForData".
    explicit TWaitForDataSplashDLG(TComponent* owner = nullptr);
    // The text of "kIDS_WaitForData" when forData, else of "kIDS_Wait".
    TWaitForDataSplashDLG(bool forData, TComponent* owner);
    TWaitForDataSplashDLG(const UnicodeString& text, TComponent* owner);
    // A text literal is a text, not a flag.
    TWaitForDataSplashDLG(const char16_t* text, TComponent* owner) : TWaitForDataSplashDLG(UnicodeString(text), owner) {}

    TLabel* fLabel;

    void FormShow(TObject* sender);
    void FormHide(TObject* sender);

private:
    void Build();
};

extern TWaitForDataSplashDLG* WaitForDataSplashDLG;

namespace BTL {

class CWaitSplash {
public:
    CWaitSplash(bool forData, bool show);
    CWaitSplash(const UnicodeString& text, bool show);
    CWaitSplash(const char16_t* text, bool show) : CWaitSplash(UnicodeString(text), show) {}
    ~CWaitSplash();
    CWaitSplash(const CWaitSplash&) = delete;
    CWaitSplash& operator=(const CWaitSplash&) = delete;

    TWaitForDataSplashDLG* Splash() const { return form_; }
    static TWaitForDataSplashDLG* OpenSplash() { return smSplash; }

private:
    void Open(TWaitForDataSplashDLG* form);
    TWaitForDataSplashDLG* form_ = nullptr;
    static TWaitForDataSplashDLG* smSplash;
};

class CWaitForDataSplash : public CWaitSplash {
public:
    explicit CWaitForDataSplash(bool show) : CWaitSplash(true, show) {}
};

// Also shows the hourglass while it lives, even when another splash is already open.
class CWaitForDataSplashEx : public CWaitForDataSplash {
public:
    explicit CWaitForDataSplashEx(bool show);
    ~CWaitForDataSplashEx();

private:
    TCursor saved_ = -1;
    bool savedAny_ = false;
};

}  // namespace BTL
