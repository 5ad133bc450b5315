/*
 * Appends lines to a text file whose name is shared state behind a mutex. The first Log call
 * without a chosen file settles on the default. Log copies the name under the lock and does the
 * file work after releasing it, opening and closing the file on each call.
 */
#include "baselib/config/BTL_Log.h"

#include <mutex>
#include <string>

#include "baselib/config/Btl_paths.h"
#include "platform/vcl/AnsiString.h"
#include "platform/win/Kernel32.h"

namespace BTL {
namespace {

struct LogState {
    std::mutex lock;
    // Tells "not chosen yet" from an empty name chosen on purpose.
    bool set = false;
    UnicodeString file;
};

LogState& State() {
    // Built on first use, so logging also works during static initialisation.
    static LogState s;
    return s;
}

}  // namespace

void SetLogFile(const UnicodeString& fileName) {
    std::lock_guard<std::mutex> lock(State().lock);
    State().file = fileName;
    State().set = true;
}

void Log(const UnicodeString& text) {
    UnicodeString file;
    {
        std::lock_guard<std::mutex> lock(State().lock);
        if (!State().set) {
            State().file = GetBinPath() + u"Log.txt";
            State().set = true;
        }
        file = State().file;
    }
    if (file.IsEmpty()) return;
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;  // the log never fails its caller
    std::string line = AnsiString(text).str() + "\r\n";
    // OPEN_ALWAYS keeps existing content and starts at offset 0, so without this seek old lines
    // would be overwritten.
    SetFilePointerEx(h, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(h, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(h);
}

}  // namespace BTL
