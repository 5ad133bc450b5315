/*
 * Keeps the set of windows that take dropped files and passes the files on through drop handles.
 * DropFiles makes a handle only for a window registered with DragAcceptFiles; the receiver queries
 * it and ends its life with DragFinish. The mutex here guards the window set alone, while the
 * drops live in the common handle table.
 */
#include "platform/win/ShellDrop.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

#include "platform/win/Handles.h"

namespace {

class DropHandle : public win::HandleObject {
public:
    std::vector<std::u16string> files;
};

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

// To be used only while Lock() is held.
std::set<HWND>& Accepting() {
    static std::set<HWND> windows;
    return windows;
}

}  // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
    std::lock_guard<std::mutex> lock(Lock());
    if (accept) {
        Accepting().insert(window);
    } else {
        Accepting().erase(window);
    }
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size) {
    auto* d = win::FindHandleAs<DropHandle>(drop);
    if (!d) return 0;
    if (index == 0xFFFFFFFFu) return static_cast<UINT>(d->files.size());
    if (index >= d->files.size()) return 0;
    const std::u16string& name = d->files[index];
    if (!file) return static_cast<UINT>(name.size());
    if (size == 0) return 0;
    // The size is at least 1 here, so the subtraction cannot wrap. C:\a.txt with size 5 is copied
    // as C:\a, and the result is 4.
    UINT n = std::min<UINT>(static_cast<UINT>(name.size()), size - 1);
    name.copy(file, n);
    file[n] = 0;
    return n;
}

void DragFinish(HDROP drop) {
    // The lookup by type keeps a handle of another kind from being removed.
    if (win::FindHandleAs<DropHandle>(drop)) win::RemoveHandle(drop);
}

namespace shell {

bool AcceptsFiles(HWND window) {
    std::lock_guard<std::mutex> lock(Lock());
    return Accepting().count(window) != 0;
}

HDROP DropFiles(HWND window, const std::vector<std::u16string>& files) {
    if (!AcceptsFiles(window)) return nullptr;
    auto d = std::make_unique<DropHandle>();
    d->files = files;
    return win::AddHandle(std::move(d));
}

bool DropIsOpen(HDROP drop) { return win::FindHandleAs<DropHandle>(drop) != nullptr; }

}  // namespace shell
