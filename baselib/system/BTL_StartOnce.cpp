/*
 * Decides by a named mutex which process is the main one and carries command texts to it by
 * WM_COPYDATA. Each constructor sets the names and then runs Init, whose outcome in mMutex answers
 * IsMainProcess from then on. The main process sets MessageHandler and calls CreateMessageWindow;
 * other processes reach that window by its caption, so both sides must use the same names.
 */
#include "baselib/system/BTL_StartOnce.h"

#include "baselib/config/BTL_Ci18n.h"
#include "baselib/forms/U_BTL_MessageReceiverDLG.h"
#include "baselib/strings/Btl_str_utilitiesw.h"
#include "baselib/system/Btl_timer.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WindowMessages.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Synch.h"

namespace BTL {
namespace {

constexpr const char16_t* kDefaultMutex = u"*TORVANEX-StartOnce*";
constexpr const char16_t* kDefaultWindow = u"*TORVANEX-MessageWindow*";
constexpr int kPause = 500;
constexpr int kErrorIconOk = 16;

}  // namespace

CStartOnce::CStartOnce() : mMutexName(kDefaultMutex), mWindowName(kDefaultWindow) { Init(); }

CStartOnce::CStartOnce(const UnicodeString& name) : mMutexName(name), mWindowName(name) { Init(); }

CStartOnce::CStartOnce(const AnsiString& name) : CStartOnce(UnicodeString(name)) {}

CStartOnce::CStartOnce(const UnicodeString& mutexName, const UnicodeString& windowName)
    : mMutexName(mutexName), mWindowName(windowName) {
    Init();
}

CStartOnce::CStartOnce(const AnsiString& mutexName, const AnsiString& windowName)
    : CStartOnce(UnicodeString(mutexName), UnicodeString(windowName)) {}

CStartOnce::~CStartOnce() {
    if (mMutex) CloseHandle(mMutex);
}

void CStartOnce::Init() {
    HANDLE h = CreateMutexW(nullptr, FALSE, mMutexName.c_str());
    // The last error must be read straight after the creation, which also succeeds for a mutex
    // that exists already. Closing that second handle leaves the mutex's life to the main process:
    // mMutex stays null in later starts and after a failed creation.
    if (h && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(h);
        h = nullptr;
    }
    mMutex = h;
}

// Opens the mutex without creating it, so asking never makes this process the main one. Inside the
// main process the answer is true as well.
bool CStartOnce::ExistsMainProcess() const {
    HANDLE h = OpenMutexW(SYNCHRONIZE, FALSE, mMutexName.c_str());
    if (!h) return false;
    CloseHandle(h);
    return true;
}

bool CStartOnce::ShowMessageIfNotSingular() const {
    if (IsMainProcess()) return false;
    Ci18nRep::MessageBox1(u"ids_BTL", u"kIDS_StartOnce_MessageIfNotSingular", kErrorIconOk);
    return true;
}

void CStartOnce::CreateMessageWindow() {
    if (!IsMainProcess() || !Application) return;
    Application->CreateForm(TBTL_MessageReceiverDLG::StaticClass(), BTL_MessageReceiverDLG);
    if (!BTL_MessageReceiverDLG) return;
    BTL_MessageReceiverDLG->MessageHandler = MessageHandler;
    // The caption comes last because senders search by it: once they find the window under this
    // name, its handler is in place.
    BTL_MessageReceiverDLG->SetCaption(mWindowName);
}

int CStartOnce::SendMessageToMainProcess(const UnicodeString& text) {
    if (text.IsEmpty()) return 0;
    HWND window = FindWindowW(nullptr, mWindowName.c_str());
    if (!window && text != u"-IsReady") {
        CTimer countDown(mWaitForWindow);
        // Looks again every 500 ms; with the default of 300000 ms that is about 600 tries before
        // the answer is 0.
        while (!window && countDown) {
            Sleep(kPause);
            window = FindWindowW(nullptr, mWindowName.c_str());
        }
    }
    return window ? SendMessageTo(window, text.c_str()) : 0;
}

int CStartOnce::SendMessageToMainProcess(const AnsiString& text) {
    return SendMessageToMainProcess(UnicodeString(text));
}

int CStartOnce::SendMessageTo(HWND window, const char16_t* text) {
    if (!window || !text || !*text) return 0;
    UnicodeString s(text);
    // The size is in bytes and includes the closing zero: "-1" gives 2 * (2 + 1) = 6. SendMessageW
    // returns only after the receiver has answered, so the local text outlives its use.
    COPYDATASTRUCT block{static_cast<uintptr_t>(0xFFFFFFFFu), static_cast<DWORD>(2 * (s.Length() + 1)),
                         const_cast<char16_t*>(s.c_str())};
    return static_cast<int>(SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&block)));
}

int GetStartOnceCommand(const UnicodeString& commandText) {
    UnicodeString text = DeleteSubStrings(commandText, u'(', u')');
    // The order decides when several commands are present: "-1 -Initialize" gives 2, while "(-1)
    // -IsReady" gives 3 because the part in parentheses is removed first.
    if (GetCommandPosition(text, u"-Initialize") > 0) return 2;
    if (GetCommandPosition(text, u"-1") > 0) return 1;
    if (GetCommandPosition(text, u"-IsReady") > 0) return 3;
    return 0;
}

int GetStartOnceCommand(const AnsiString& commandText) { return GetStartOnceCommand(UnicodeString(commandText)); }

bool ContainsStartOnceCommand(const AnsiString& commandText) {
    return GetCommandPosition(DeleteSubStrings(UnicodeString(commandText), u'(', u')'), u"-1") > 0;
}

}  // namespace BTL
