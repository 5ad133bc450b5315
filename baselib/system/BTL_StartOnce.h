// One main process per application: the first start holds a named mutex and opens an invisible
// receiver window; later starts find that window by its caption and hand it their command text.
#pragma once

#include <functional>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

namespace BTL {

class CStartOnce {
public:
    CStartOnce();
    explicit CStartOnce(const UnicodeString& name);
    explicit CStartOnce(const AnsiString& name);
    CStartOnce(const UnicodeString& mutexName, const UnicodeString& windowName);
    CStartOnce(const AnsiString& mutexName, const AnsiString& windowName);
    ~CStartOnce();
    CStartOnce(const CStartOnce&) = delete;
    CStartOnce& operator=(const CStartOnce&) = delete;

    void Init();
    bool ExistsMainProcess() const;
    bool IsMainProcess() const { return mMutex != nullptr; }
    // Outside the main process: tells the user that the program runs already, answers true.
    bool ShowMessageIfNotSingular() const;
    // In the main process: the receiver window, named and given MessageHandler.
    void CreateMessageWindow();
    // The main process's answer to the text, or 0. Waits up to mWaitForWindow ms for the receiver
    // window to appear, except for "-IsReady", which only asks.
    int SendMessageToMainProcess(const UnicodeString& text);
    int SendMessageToMainProcess(const AnsiString& text);
    static int SendMessageTo(HWND window, const char16_t* text);

    HANDLE mMutex = nullptr;
    std::function<int(const UnicodeString&)> MessageHandler;
    UnicodeString mMutexName;
    UnicodeString mWindowName;
    int mWaitForWindow = 300000;
};

// 0: none, 1: "-1", 2: "-Initialize", 3: "-IsReady" (text in parentheses does not count).
int GetStartOnceCommand(const UnicodeString& commandText);
int GetStartOnceCommand(const AnsiString& commandText);
bool ContainsStartOnceCommand(const AnsiString& commandText);

}  // namespace BTL
