// Host class "CAddIn": what the add-in asks of the host application.
#include <cstdint>

#include "host/AddInSession.h"
#include "host/HostApp.h"
#include "host/HostFunctions.h"
#include "platform/ui/UiDriver.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"

namespace host {
namespace {

// Texts handed to the add-in stay valid until the next call of the same method.
const char16_t* Keep(UnicodeString& slot, const UnicodeString& value) {
    // The slot's copy owns the characters, so the pointer outlives the caller's temporary value.
    slot = value;
    return slot.c_str();
}

UnicodeString AddInFileWin() {
    AddInSession* s = AddInSession::Current();
    if (!s) return UnicodeString();
    char real[4096];
    // Symbolic links are resolved, so the add-in is told where the real file lies; when realpath
    // fails, the path given at loading is used.
    std::string path = realpath(s->LibraryPath().c_str(), real) ? std::string(real) : s->LibraryPath();
    return UnicodeString(drivemap::ToWindows(path));
}

const char16_t* GetAppTitle(intptr_t) {
    static UnicodeString slot;
    return Keep(slot, Settings().appTitle);
}

const char16_t* GetAppVersionNo(intptr_t) {
    static UnicodeString slot;
    return Keep(slot, Settings().appVersion);
}

const char16_t* GetEmployeeNo(intptr_t) {
    static UnicodeString slot;
    return Keep(slot, Settings().employeeNo);
}

const char16_t* GetAddInFileName(intptr_t) {
    static UnicodeString slot;
    return Keep(slot, AddInFileWin());
}

const char16_t* GetAddInFileNameWithoutExt(intptr_t) {
    static UnicodeString slot;
    UnicodeString f = AddInFileWin();
    // Positions count from 1. In C:\a\b.dll the last delimiter is the dot at 7, and the first 6
    // characters stay. In C:\x.y\lib it is the backslash, so the dot in the folder name cuts
    // nothing off.
    int dot = f.LastDelimiter(u".\\");
    if (dot > 0 && f[dot] == u'.') f = f.SubString(1, dot - 1);
    return Keep(slot, f);
}

const char16_t* GetAddInPath(intptr_t) {
    static UnicodeString slot;
    if (!Settings().addInPath.IsEmpty()) return Keep(slot, Settings().addInPath);
    UnicodeString f = AddInFileWin();
    return Keep(slot, f.SubString(1, f.LastDelimiter(u"\\")));
}

const char16_t* GetLogPath(intptr_t) {
    static UnicodeString slot;
    UnicodeString p = Settings().logPath;
    // The folder is made on request, before the add-in can write there. For one that exists
    // already the call fails, which changes nothing; a missing parent folder is not made.
    if (!p.IsEmpty()) CreateDirectoryW(p.c_str(), nullptr);
    return Keep(slot, p);
}

int32_t MessageBox2(intptr_t, const char16_t* text, const char16_t* caption, intptr_t flags) {
    return ui::Current().MessageBox({UnicodeString(text), UnicodeString(caption), static_cast<UINT>(flags)});
}

void IB_ErrorMessageDlg(intptr_t, const char16_t* text, intptr_t code) {
    ui::Current().MessageBox({UnicodeString(text) + u"\n\nDatabase error " + UnicodeString(std::to_string(code).c_str()),
                              Settings().appTitle, MB_OK | MB_ICONERROR});
}

// The three error queries answer with fixed values, 0 or an empty text, whatever happened before.
int32_t GetLastErrorFn(intptr_t) { return 0; }

const char16_t* GetLastErrorMessage(intptr_t) { return u""; }

int32_t GetLastIB_ErrCode(intptr_t) { return 0; }

size_t gFormClasses = 0;
void RegisterFormClass(intptr_t, const void*) { ++gFormClasses; }

}  // namespace

HostSettings& Settings() {
    // Made on first use and shared by the process: a change through the reference shows in a
    // getter's next call.
    static HostSettings s;
    return s;
}

void RegisterAddInMethods() {
    const char* c = "CAddIn";
    // The add-in receives these functions as untyped pointers by name, so the compiler notices
    // neither a misspelled key nor a signature that no longer fits the add-in's call.
    RegisterFunction(c, "GetAppTitle", AsFunction(&GetAppTitle));
    RegisterFunction(c, "GetAppVersionNo", AsFunction(&GetAppVersionNo));
    RegisterFunction(c, "GetEmployeeNo", AsFunction(&GetEmployeeNo));
    RegisterFunction(c, "GetAddInFileName", AsFunction(&GetAddInFileName));
    RegisterFunction(c, "GetAddInFileNameWithoutExt", AsFunction(&GetAddInFileNameWithoutExt));
    RegisterFunction(c, "GetAddInPath", AsFunction(&GetAddInPath));
    RegisterFunction(c, "GetLogPath", AsFunction(&GetLogPath));
    RegisterFunction(c, "MessageBox2", AsFunction(&MessageBox2));
    RegisterFunction(c, "IB_ErrorMessageDlg", AsFunction(&IB_ErrorMessageDlg));
    RegisterFunction(c, "GetLastError", AsFunction(&GetLastErrorFn));
    RegisterFunction(c, "GetLastErrorMessage", AsFunction(&GetLastErrorMessage));
    RegisterFunction(c, "GetLastIB_ErrCode", AsFunction(&GetLastIB_ErrCode));
    RegisterFunction(c, "RegisterFormClass", AsFunction(&RegisterFormClass));
}

}  // namespace host
