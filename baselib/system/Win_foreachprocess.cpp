/*
 * Walks a snapshot of the process list and hands each entry to the callback until it answers false
 * or the list ends. The overload with an executable name wraps the callback in a filter and uses
 * the same walk.
 */
#include "baselib/system/Win_foreachprocess.h"

#include "baselib/system/WIN_Process.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/SysUtils.h"

namespace WIN {
namespace {

// Closes the snapshot however the walk ends.
struct Snapshot {
    HANDLE handle;
    Snapshot() : handle(WIN::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)) {}
    ~Snapshot() { CloseHandle(handle); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
};

}  // namespace

void ForEachProcess(const TProcessCallback& callback) {
    Snapshot snap;
    PROCESSENTRY32W entry{};
    // The platform requires the structure size before the first call, which otherwise fails.
    entry.dwSize = sizeof entry;
    for (BOOL ok = Process32FirstW(snap.handle, &entry); ok; ok = Process32NextW(snap.handle, &entry))
        if (!callback(entry)) break;
}

void ForEachProcess(const UnicodeString& executable, const TProcessCallback& callback) {
    // "C:\Tools\App.EXE" becomes "app.exe".
    UnicodeString target = AnsiLowerCase(ExtractFileName(executable));
    ForEachProcess([&](const PROCESSENTRY32W& e) {
        // True means go on, so other processes do not end the walk.
        if (AnsiLowerCase(UnicodeString(e.szExeFile)) != target) return true;
        return callback(e);
    });
}

}  // namespace WIN
