/*
 * Runs file searches with an attribute filter and reads or writes attribute words, answering Win32
 * error codes instead of raising. A search lives in its TSearchRec: FindFirst stores the handle
 * and the bits to exclude, FindNext steps on with both, and FindClose releases the handle. The
 * Win32 find calls do not filter by attribute, so both steps go through Matching.
 */
#include "platform/vcl/FileSearch.h"

#include "platform/win/FileAttributes.h"
#include "platform/win/Kernel32.h"

namespace {

constexpr int kFilteredBits = faHidden | faSysFile | faDirectory;

void Fill(const WIN32_FIND_DATAW& d, TSearchRec& rec) {
    rec.Name = UnicodeString(d.cFileName);
    rec.Attr = static_cast<int>(d.dwFileAttributes);
    rec.Size = (static_cast<int64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
    rec.Time = (static_cast<int64_t>(d.ftLastWriteTime.dwHighDateTime) << 32) | d.ftLastWriteTime.dwLowDateTime;
}

// Steps on from the current entry until one passes the attribute filter.
int Matching(TSearchRec& rec, WIN32_FIND_DATAW& d) {
    while ((static_cast<int>(d.dwFileAttributes) & rec.ExcludeAttr) != 0) {
        if (!FindNextFileW(rec.FindHandle, &d)) return static_cast<int>(GetLastError());
    }
    Fill(d, rec);
    return 0;
}

}  // namespace

int FindFirst(const UnicodeString& path, int attr, TSearchRec& rec) {
    // With attr = faDirectory (0x10) the mask becomes 0x06: folders and plain files pass, hidden
    // or system entries are skipped.
    rec.ExcludeAttr = ~attr & kFilteredBits;
    WIN32_FIND_DATAW d{};
    rec.FindHandle = FindFirstFileW(path.c_str(), &d);
    if (rec.FindHandle == INVALID_HANDLE_VALUE || rec.FindHandle == nullptr) {
        // Null marks a record without an open search; FindNext and FindClose test for it.
        rec.FindHandle = nullptr;
        DWORD code = GetLastError();
        return static_cast<int>(code ? code : ERROR_FILE_NOT_FOUND);
    }
    int r = Matching(rec, d);
    // The code is already in r, so closing cannot overwrite it, and a search whose entries are all
    // filtered out leaves no handle open.
    if (r != 0) FindClose(rec);
    return r;
}

int FindNext(TSearchRec& rec) {
    if (!rec.FindHandle) return static_cast<int>(ERROR_NO_MORE_FILES);
    WIN32_FIND_DATAW d{};
    if (!FindNextFileW(rec.FindHandle, &d)) return static_cast<int>(GetLastError());
    return Matching(rec, d);
}

void FindClose(TSearchRec& rec) {
    if (rec.FindHandle) ::FindClose(rec.FindHandle);
    rec.FindHandle = nullptr;
}

int FileGetAttr(const UnicodeString& fileName, bool) {
    DWORD a = GetFileAttributesW(fileName.c_str());
    return a == INVALID_FILE_ATTRIBUTES ? faInvalid : static_cast<int>(a);
}

int FileSetAttr(const UnicodeString& fileName, int attr, bool followLink) {
    const DWORD attributes = static_cast<DWORD>(attr);
    const BOOL done = followLink ? SetFileAttributesW(fileName.c_str(), attributes)
                                 : win::SetEntryAttributes(fileName.c_str(), attributes);
    return done ? 0 : static_cast<int>(GetLastError());
}
