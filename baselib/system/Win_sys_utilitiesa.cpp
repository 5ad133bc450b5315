/*
 * Serves 8-bit callers by converting their texts and forwarding to the wide functions. Arguments
 * of program starts pass through Wide, and names and paths come back as AnsiString.
 * GetComputerNameA differs: it calls the platform's 8-bit function directly.
 */
#include "baselib/system/Win_sys_utilitiesa.h"

#include <string>

#include "baselib/system/Win_exception.h"
#include "baselib/system/Win_sys_utilitiesw.h"
#include "platform/win/CodePage.h"

namespace WIN {
namespace {

// The wide form of an 8-bit text, kept writable for the platform.
struct Wide {
    std::u16string text;
    // Keeps a null pointer apart from an empty text, because the platform reads a null application
    // or folder as "not given".
    bool null;
    explicit Wide(const char* s) : text(s ? codepage::ToUtf16(s) : std::u16string()), null(s == nullptr) {}
    char16_t* get() { return null ? nullptr : text.data(); }
};

}  // namespace

bool CreateProcessW(const char* application, char* commandLine, const char* folder, int show) {
    // The copies live until the return, so the pointers stay valid during the call. Changes the
    // platform makes to the command line land in the copy, not in the caller's buffer.
    Wide a(application), c(commandLine), f(folder);
    return CreateProcessW(a.get(), c.get(), f.get(), show);
}

bool CreateProcessW(const char* application, char* commandLine, int show) {
    return CreateProcessW(application, commandLine, nullptr, show);
}

bool CreateProcessW(const char* application, char* commandLine, PROCESS_INFORMATION& info) {
    Wide a(application), c(commandLine);
    return CreateProcessW(a.get(), c.get(), info);
}

void ExecApplication(const char* executable, char* parameters, int show) {
    Wide e(executable), p(parameters);
    ExecApplication(e.get(), p.get(), show);
}

bool ExecAndWait(const char* application, char* commandLine, int show) {
    Wide a(application), c(commandLine);
    return ExecAndWait(a.get(), c.get(), show);
}

// The char* argument selects the 8-bit ExecAndWait, although nullptr would fit both forms.
bool WinExecAndWait(char* commandLine, int show) { return ExecAndWait(nullptr, commandLine, show); }
bool WinExecAndWait(char* commandLine) { return ExecAndWait(nullptr, commandLine, 1); }

}  // namespace WIN

namespace WIN {

bool GetUserNameW(AnsiString& name) {
    UnicodeString wide;
    if (!GetUserNameW(wide)) return false;
    name = AnsiString(wide);
    return true;
}

AnsiString GetUserNameA() { return AnsiString(GetUserNameW()); }

// Raises when the name cannot be read, where GetUserNameA answers an empty text.
AnsiString GetUserNameATLE() { return AnsiString(GetUserNameWTLE()); }

AnsiString GetComputerNameA() {
    // The first call has no buffer and is expected to fail; it only stores the needed size.
    DWORD size = 0;
    ::GetComputerNameA(nullptr, &size);
    std::string buffer(size + 1, '\0');
    if (!::GetComputerNameA(buffer.data(), &size)) ThrowLastError();
    // On success size holds the length without the terminator.
    buffer.resize(size);
    return AnsiString(buffer.c_str());
}

AnsiString GetUserShellFolderPathA(const AnsiString& valueName) {
    return AnsiString(GetUserShellFolderPathW(UnicodeString(valueName).c_str()));
}

}  // namespace WIN
