// The add-in object as the host sees it: every operation the host can call, with its default,
// and the add-in's calls into the host for class "CAddIn".
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/UnicodeString.h"

namespace AW {

// A platform class reference (a form class) as the host receives it.
using FormClassRef = const void*;

class AAddIn {
public:
    AAddIn();
    virtual ~AAddIn();
    AAddIn(const AAddIn&) = delete;
    AAddIn& operator=(const AAddIn&) = delete;

    // Operations in slot order.
    virtual void Init() {}
    virtual void AfterInit() {}
    virtual void BeforeDelete() {}
    virtual UnicodeString GetAddInName() = 0;
    virtual UnicodeString GetGroupName() { return UnicodeString(); }
    virtual UnicodeString GetCaption();
    virtual int64_t GetVersionNo() { return 0; }
    virtual UnicodeString GetVersionText() = 0;
    virtual UnicodeString GetCopyrightText() = 0;
    virtual int32_t DoCommandLine(intptr_t) { return 0; }
    virtual int32_t DoCommandLine64(intptr_t value, int64_t* result);
    virtual int32_t DoCommandLineEx(intptr_t, intptr_t) { return 0; }
    virtual int32_t DoXMLCommand(intptr_t, intptr_t) { return 0; }
    virtual bool HasHelp() { return false; }
    virtual void ExecuteHelp(intptr_t) {}
    virtual bool HasOptionsDialog() { return false; }
    virtual void ExecuteOptionsDialog() {}
    virtual bool HasTesterDetection() { return true; }
    virtual int32_t ExecuteTableAddInDialog(intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
    virtual int32_t ExecuteRecordAddInDialog(intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
    virtual void OnOpenDB() {}
    virtual void OnCloseDB() {}
    virtual void OnShowStartDialog(bool) {}
    virtual void OnOpenDialog(intptr_t) {}
    virtual void OnCloseDialog(intptr_t) {}
    virtual void OnDialogEvent(intptr_t, intptr_t, intptr_t, intptr_t) {}
    virtual UnicodeString GetLogFileName();
    virtual UnicodeString GetLogFileSuffix() { return UnicodeString(); }
    virtual int32_t OnReceiveFrom(intptr_t, const UnicodeString&, intptr_t) { return 0; }
    virtual int32_t OnReceiveFromModule(intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
    virtual int32_t OnReceiveFromPrintModule(intptr_t, intptr_t, intptr_t) { return 0; }

    // The object made last is current; the destructor leaves the pointer as it is.
    static AAddIn* Current();

    uint32_t GetHostHandle() const { return hostHandle_; }
    void SetHostHandle(uint32_t handle) { hostHandle_ = handle; }

    // Text entries keep their answer here until the next text entry of the object.
    const char16_t* KeepResultText(const UnicodeString& text);
    // The name text of the link block, alive as long as the object.
    const char16_t* KeepNameText();

    // Calls into the host, class "CAddIn".
    UnicodeString GetAppTitle();
    UnicodeString GetAppVersionNo();
    UnicodeString GetEmployeeNo();
    UnicodeString GetAddInFileName();
    UnicodeString GetAddInFileNameWithoutExt();
    UnicodeString GetAddInPath();
    UnicodeString GetLogPath();
    int32_t MessageBox2(const UnicodeString& text, const UnicodeString& caption, uint32_t flags);
    void IB_ErrorMessageDlg(const UnicodeString& text, int32_t errorCode);
    int32_t GetLastError();
    UnicodeString GetLastErrorMessage();
    int32_t GetLastIB_ErrCode();
    static void RegisterFormClass(FormClassRef formClass);

    int32_t MessageBox(const UnicodeString& text, uint32_t flags);
    int32_t ShowLastError();

    // Hands the form classes announced before the binding to the host; called by "Init".
    static void HandOverFormClasses();
    static size_t QueuedFormClasses();

private:
    uint32_t hostHandle_ = 0;
    UnicodeString resultText_;
    UnicodeString nameText_;
    UnicodeString logFileName_;
    bool logFileNameKnown_ = false;
};

// Enters the "AAddIn" entry keys; done once from static initialisation.
void RegisterAddInEntries();

// A box of the add-in's own: the host's, under the add-in's caption, once a host has bound the
// add-in; before that (the instrument link or the XML reader on their own) the platform's box.
int32_t ShowAddInBox(const UnicodeString& text, uint32_t flags);

}  // namespace AW
