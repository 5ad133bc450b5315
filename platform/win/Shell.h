// Starting documents and links through the shell. Here every start is recorded (tests and the
// transcript see it); it is handed to a real program only when ZENTA_SHELL_COMMAND names one
// (for example "xdg-open", or "firefox --new-window": the words split at blanks are the program
// and its first arguments), which then gets the host path or the link as its last argument (a
// link to a file of the emulated drives with the file's host path). The shell returns once the
// program runs, without waiting for it to end; a program that cannot be started gives the
// shell's error (SE_ERR_FNF, SE_ERR_ACCESSDENIED, ...) and nothing is recorded.
// A document (an existing file that is neither a folder nor a program) starts only when a
// program is associated with its type (ShellAssociations.h); without one the answer is 31 and
// nothing starts. A configured handler program stands for the desktop's associations, so with
// one every document has its program. Links and folders need none.
#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// Shell start results; above 32 means success.
constexpr intptr_t SE_ERR_FNF = 2;
constexpr intptr_t SE_ERR_PNF = 3;
constexpr intptr_t SE_ERR_ACCESSDENIED = 5;
constexpr intptr_t SE_ERR_OOM = 8;
constexpr intptr_t SE_ERR_NOASSOC = 31;

HINSTANCE ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder, int show);

namespace shell {

struct Start {
    std::u16string verb;
    std::u16string file;
    std::u16string parameters;
};

// The program named by ZENTA_SHELL_COMMAND and its arguments (set empty: none), else xdg-open
// when installed, else nothing; HandlerProgram is its first word (empty for none).
std::vector<std::string> HandlerCommand();
std::string HandlerProgram();

// The starts recorded so far, oldest first; Clear forgets them.
std::vector<Start> Recorded();
void ClearRecorded();

}  // namespace shell
