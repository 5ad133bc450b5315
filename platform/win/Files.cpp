// Files and folders on the host's file system, reached through Windows paths.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/DataFile.h"
#include "platform/win/DriveMap.h"
#include "platform/win/ErrnoMap.h"
#include "platform/win/FileAttributes.h"
#include "platform/win/FileShare.h"
#include "platform/win/Handles.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Serial.h"
#include "platform/win/UserTempFolder.h"

namespace {

// The distance from 1601-01-01, where FILETIME starts, to 1970-01-01, where Unix time starts, in
// FILETIME's unit of 100 nanoseconds.
constexpr uint64_t kEpochDelta = 116444736000000000ULL;

// Seconds and nanoseconds become 100 ns ticks, and what is left below 100 ns is dropped: one
// second after the Unix epoch gives 10000000 + kEpochDelta = 116444736010000000.
FILETIME ToFileTime(const struct timespec& ts) {
    uint64_t v = static_cast<uint64_t>(ts.tv_sec) * 10000000ULL + static_cast<uint64_t>(ts.tv_nsec / 100) + kEpochDelta;
    // The casts split the count: the first keeps the low 32 bits, the second the high ones.
    return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

// The inverse of ToFileTime, used for the times that SetFileTime passes on to futimens.
struct timespec FromFileTime(const FILETIME& ft) {
    uint64_t v = (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    struct timespec ts;
    // The subtraction is unsigned and would wrap round to a huge time for a date before 1970, so
    // such dates are all held at the epoch.
    uint64_t since = v > kEpochDelta ? v - kEpochDelta : 0;
    ts.tv_sec = static_cast<time_t>(since / 10000000ULL);
    // The remainder is at most 9999999 ticks, so the result stays at or below 999999900 and is a
    // valid tv_nsec.
    ts.tv_nsec = static_cast<long>((since % 10000000ULL) * 100);
    return ts;
}

// The platform's creation time: the birth time where the file system keeps one, else the last
// write (the change time is no creation time: a rename or an attribute change moves it).
FILETIME CreationTime(int dirFd, const char* path, int flags, const struct stat& st) {
    // dirFd, path and flags go to statx as they are, so the caller chooses what is asked: a path
    // with AT_FDCWD, or an open descriptor with an empty path and AT_EMPTY_PATH. st must describe
    // the same file, since the fallback is read from it.
    struct statx sx;
    // statx succeeds also where the file system keeps no birth time; only the returned mask tells
    // whether stx_btime was filled in.
    if (statx(dirFd, path, flags, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
        struct timespec birth = {static_cast<time_t>(sx.stx_btime.tv_sec), static_cast<long>(sx.stx_btime.tv_nsec)};
        return ToFileTime(birth);
    }
    return ToFileTime(st.st_mtim);
}

// Gives the host path of a Windows path, or false with the last error already set, so callers only
// need to return their own failure value.
bool HostPath(LPCWSTR name, std::string& out) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    out = drivemap::ToHost(name);
    // An empty result means that the name has no place on the host.
    if (out.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    return true;
}

// Builds the attributes from the mode and the name alone. A folder with mode 0555 gives DIRECTORY
// and READONLY, ".profile" with mode 0644 gives HIDDEN, and "data.bin" with mode 0644 has none of
// these and so gives ARCHIVE.
DWORD AttributesOf(const struct stat& st, const std::string& name) {
    DWORD a = 0;
    if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
    // Only the owner's write bit counts, whoever runs the process. CreateFileW, DeleteFileW and
    // MoveFileExW test the same bit, so what is shown as read-only is also what they refuse to
    // change.
    if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    size_t slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    // "." and ".." begin with a dot but are the folder itself and its parent, not hidden names.
    if (!base.empty() && base[0] == '.' && base != "." && base != "..") a |= FILE_ATTRIBUTE_HIDDEN;
    if (a == 0) a = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    return a;
}

// An open regular file. It owns the descriptor and the share claim, so both last exactly as long
// as the object. The two flags hold what the caller asked for, which can be less than the
// descriptor allows: CreateFileW opens for reading and writing when it must truncate for a caller
// that did not ask to write.
class FileHandle : public win::HandleObject {
public:
    FileHandle(int fd, win::ShareClaim claim, bool readable, bool writable)
        : fd_(fd), claim_(std::move(claim)), readable_(readable), writable_(writable) {}
    // The claim has a descriptor of its own and gives up its locks when claim_ is destroyed, after
    // this body.
    ~FileHandle() override {
        if (fd_ >= 0) ::close(fd_);
    }
    // Reads on until the request is filled or the file ends, because one read call may give less.
    // The end of the file is a success with a smaller count, 0 when nothing was left. On an error,
    // read still tells how many bytes arrived before it.
    bool Read(void* buffer, DWORD toRead, DWORD& read) override {
        read = 0;
        if (!readable_) return Denied();
        while (read < toRead) {
            ssize_t n = ::read(fd_, static_cast<char*>(buffer) + read, toRead - read);
            if (n < 0) {
                // A signal interrupted the call before any byte was moved, so the same part is
                // asked for again.
                if (errno == EINTR) continue;
                return win::FailFromErrno();
            }
            if (n == 0) break;
            read += static_cast<DWORD>(n);
        }
        return true;
    }
    // Repeats until all bytes are taken, since write may accept only some of them. When it fails
    // halfway, written holds the count that had already gone to the file.
    bool Write(const void* buffer, DWORD toWrite, DWORD& written) override {
        written = 0;
        if (!writable_) return Denied();
        while (written < toWrite) {
            ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + written, toWrite - written);
            if (n < 0) {
                if (errno == EINTR) continue;
                return win::FailFromErrno();
            }
            written += static_cast<DWORD>(n);
        }
        return true;
    }
    // Lent for calls such as fstat and lseek; the object still owns the descriptor and closes it.
    int fd() const { return fd_; }
    bool writable() const { return writable_; }

    // What the handle was not opened for is refused, whatever the descriptor could do.
    static bool Denied() {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }

private:
    int fd_;
    win::ShareClaim claim_;
    bool readable_, writable_;
};

// A search in progress. FindFirstFileW fills entries with all matches at once, so files made or
// removed later do not change what FindNextFileW gives out.
class FindHandleObj : public win::HandleObject {
public:
    std::vector<WIN32_FIND_DATAW> entries;
    // The index of the entry that FindNextFileW hands out next; equal to entries.size() when the
    // search is used up.
    size_t next = 0;
};

// Sets ERROR_INVALID_HANDLE itself when the handle is no open file, so callers only return their
// failure value.
FileHandle* AsFile(HANDLE h) {
    auto* f = win::FindHandleAs<FileHandle>(h);
    if (!f) SetLastError(ERROR_INVALID_HANDLE);
    return f;
}

// False makes FindFirstFileW leave the entry out: it vanished after readdir named it, or its name
// is too long for the result.
bool FillFindData(const std::string& folder, const std::string& name, WIN32_FIND_DATAW& d) {
    std::string full = folder == "/" ? "/" + name : folder + "/" + name;
    struct stat st;
    int follow = 0;
    // stat follows a link, so size, times and attributes are those of the target; only the reparse
    // point flag below tells of the link.
    if (stat(full.c_str(), &st) != 0) {
        if (lstat(full.c_str(), &st) != 0) return false;
        follow = AT_SYMLINK_NOFOLLOW;  // a link to nothing is listed as itself
    }
    // Clears the fields that are not set below, so no stray stack bytes reach the caller.
    std::memset(&d, 0, sizeof d);
    d.dwFileAttributes = AttributesOf(st, full);
    // A symbolic link shows as the platform shows a link: a reparse point.
    if (struct stat ln; lstat(full.c_str(), &ln) == 0 && S_ISLNK(ln.st_mode))
        d.dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    d.ftCreationTime = CreationTime(AT_FDCWD, full.c_str(), follow, st);
    d.ftLastAccessTime = ToFileTime(st.st_atim);
    d.ftLastWriteTime = ToFileTime(st.st_mtim);
    // The size that the host gives for a folder is that of its own listing, so folders show 0.
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    d.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    d.nFileSizeLow = static_cast<DWORD>(size);
    std::u16string wname = codepage::Utf8ToUtf16(name);
    // cFileName needs room for the terminator, so at most MAX_PATH - 1 UTF-16 units fit. The
    // length is taken after the conversion, as a UTF-8 name can have more bytes than units.
    if (wname.size() >= MAX_PATH) return false;
    std::memcpy(d.cFileName, wname.c_str(), (wname.size() + 1) * sizeof(char16_t));
    return true;
}

}  // namespace

// The order matters: folders and read-only files are refused before the open, the share claim is
// placed on the open descriptor, and only then is old content cut. A refused open therefore leaves
// an existing file's content untouched.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, SECURITY_ATTRIBUTES*, DWORD disposition, DWORD, HANDLE) {
    // "\\.\COMn" is a serial port, whatever folder the name would otherwise map to.
    if (std::u16string com; name && win::IsComDeviceName(name, com)) return win::OpenComPort(com, access);
    std::string path;
    if (!HostPath(name, path)) return INVALID_HANDLE_VALUE;
    int flags = O_CLOEXEC;
    DWORD wanted = win::AccessBitsOf(access);
    bool rd = wanted & win::kAccessRead, wr = wanted & win::kAccessWrite;
    // A request for neither reading nor writing still needs a descriptor and gets a read-only one;
    // the handle then refuses both ReadFile and WriteFile.
    flags |= (rd && wr) ? O_RDWR : (wr ? O_WRONLY : O_RDONLY);
    struct stat st;
    bool exists = stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    bool truncate = false;
    switch (disposition) {
        // O_EXCL makes the test and the creation one step, so of two processes that create the
        // same name only one succeeds.
        case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
        case CREATE_ALWAYS: flags |= O_CREAT; truncate = true; break;
        case OPEN_EXISTING: break;
        case OPEN_ALWAYS: flags |= O_CREAT; break;
        // Without O_CREAT a missing file stays an error here, unlike with CREATE_ALWAYS.
        case TRUNCATE_EXISTING: truncate = true; break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    // The read-only attribute refuses writing, truncating and deleting, also to root.
    bool changes = wr || truncate || (wanted & win::kAccessDelete);
    // CREATE_NEW is left out so that an existing read-only file fails because it exists, not
    // because it is read-only.
    if (exists && disposition != CREATE_NEW && changes && !(st.st_mode & S_IWUSR)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // ftruncate needs a descriptor open for writing, even when the caller asked only to read. The
    // handle is still made with wr false, so WriteFile on it is refused.
    if (truncate && !wr) flags = (flags & ~(O_RDONLY | O_WRONLY | O_RDWR)) | O_RDWR;
    // Only a regular file is opened for its data, and a FIFO or device is refused without blocking.
    // A file this open makes is empty already: truncating it as well would be no change, but
    // tells ext4 that a file was replaced, which makes closing it write it out at once.
    int fd = -1;
    // True only when the exclusive open below created the file, which is then known to be empty.
    bool made = false;
    if (disposition == CREATE_ALWAYS && !exists) {
        fd = win::OpenDataFile(path, flags | O_EXCL, 0666);
        made = fd >= 0;
    }
    // Also reached when another process made the file between the stat and the exclusive open;
    // made is then false and the file is truncated like any existing one.
    if (fd < 0) fd = win::OpenDataFile(path, flags, 0666);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    // Truncated only once the share modes of the other opens allow this one.
    win::ShareClaim claim;
    // Place has set the last error when it refuses.
    if (!claim.Place(fd, wanted, share)) {
        ::close(fd);
        return INVALID_HANDLE_VALUE;
    }
    if (truncate && !made && ftruncate(fd, 0) != 0) {
        // The error is taken before close, which may change errno.
        DWORD e = win::ErrorFromErrno(errno);
        ::close(fd);
        SetLastError(e);
        return INVALID_HANDLE_VALUE;
    }
    // The platform reports an existing file for CREATE_ALWAYS and OPEN_ALWAYS this way.
    SetLastError(exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS : 0);
    return win::AddHandle(std::make_unique<FileHandle>(fd, std::move(claim), rd, wr));
}

// Works through the virtual Read, so it serves each kind of handle that implements it. The call is
// synchronous: the OVERLAPPED argument is ignored and data comes from the current position.
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, OVERLAPPED*) {
    win::HandleObject* h = win::FindHandle(file);
    DWORD n = 0;
    if (!h) return FALSE;
    bool ok = h->Read(buffer, toRead, n);
    // Stored on failure too, so the caller learns of bytes that arrived before the error.
    if (read) *read = n;
    return ok ? TRUE : FALSE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, OVERLAPPED*) {
    win::HandleObject* h = win::FindHandle(file);
    DWORD n = 0;
    if (!h) return FALSE;
    bool ok = h->Write(buffer, toWrite, n);
    if (written) *written = n;
    return ok ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE handle) { return win::RemoveHandle(handle) ? TRUE : FALSE; }

BOOL FlushFileBuffers(HANDLE file) {
    FileHandle* f = AsFile(file);
    if (!f) return FALSE;
    return fsync(f->fd()) == 0 ? TRUE : win::FailFromErrno();
}

// Makes the current position the end of the file, cutting or growing it: at position 100 a file of
// 40 bytes gains 60 zero bytes.
BOOL SetEndOfFile(HANDLE file) {
    FileHandle* f = AsFile(file);
    if (!f) return FALSE;
    // Checked on the handle, because the descriptor may be open for writing although the caller
    // did not ask for it.
    if (!f->writable()) {
        FileHandle::Denied();
        return FALSE;
    }
    // A move by 0 from the current position changes nothing and only reports it.
    off_t pos = lseek(f->fd(), 0, SEEK_CUR);
    if (pos < 0) return win::FailFromErrno();
    return ftruncate(f->fd(), pos) == 0 ? TRUE : win::FailFromErrno();
}

BOOL SetFilePointerEx(HANDLE file, LONGLONG distance, LONGLONG* newPosition, DWORD method) {
    FileHandle* f = AsFile(file);
    if (!f) return FALSE;
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A position before the start fails and leaves the old one in force. One past the end is
    // allowed; the file grows only when something is written there.
    off_t r = lseek(f->fd(), static_cast<off_t>(distance), whence);
    if (r < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return FALSE;
    }
    if (newPosition) *newPosition = r;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
    // With a high half given, the low half must count as unsigned or its sign would spread over
    // the high bits: high 0 with low -1 means 4294967295. Without one, distance is a signed number
    // by itself and -1 moves one byte back.
    LONGLONG d = distanceHigh ? ((static_cast<LONGLONG>(*distanceHigh) << 32) | static_cast<DWORD>(distance)) : distance;
    LONGLONG pos = 0;
    if (!SetFilePointerEx(file, d, &pos, method)) return INVALID_SET_FILE_POINTER;
    if (distanceHigh) *distanceHigh = static_cast<LONG>(pos >> 32);
    // The low half of a valid position can equal INVALID_SET_FILE_POINTER; a caller tells the two
    // apart by a last error of 0.
    SetLastError(0);
    return static_cast<DWORD>(pos);
}

BOOL GetFileSizeEx(HANDLE file, LONGLONG* size) {
    FileHandle* f = AsFile(file);
    if (!f || !size) return FALSE;
    struct stat st;
    if (fstat(f->fd(), &st) != 0) return win::FailFromErrno();
    *size = st.st_size;
    return TRUE;
}

// The size in two halves: 5368709120 bytes give 1 in sizeHigh and 1073741824 as the result.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
    LONGLONG size = 0;
    if (!GetFileSizeEx(file, &size)) return 0xFFFFFFFFu;
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size);
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write) {
    FileHandle* f = AsFile(file);
    if (!f) return FALSE;
    struct stat st;
    if (fstat(f->fd(), &st) != 0) return win::FailFromErrno();
    // The empty path with AT_EMPTY_PATH makes statx ask about the descriptor itself, so a file
    // that was renamed since it was opened is still the one described.
    if (creation) *creation = CreationTime(f->fd(), "", AT_EMPTY_PATH, st);
    if (access) *access = ToFileTime(st.st_atim);
    if (write) *write = ToFileTime(st.st_mtim);
    return TRUE;
}

// The creation time is accepted but not used: futimens can set only the access and write times, in
// this order in the array.
BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* access, const FILETIME* write) {
    FileHandle* f = AsFile(file);
    if (!f) return FALSE;
    struct timespec ts[2];
    // A time that the caller does not give stays as it is; with UTIME_OMIT the seconds are not
    // looked at.
    ts[0].tv_nsec = UTIME_OMIT;
    ts[1].tv_nsec = UTIME_OMIT;
    if (access) ts[0] = FromFileTime(*access);
    if (write) ts[1] = FromFileTime(*write);
    return futimens(f->fd(), ts) == 0 ? TRUE : win::FailFromErrno();
}

BOOL DeleteFileW(LPCWSTR name) {
    std::string path;
    if (!HostPath(name, path)) return FALSE;
    struct stat st;
    // lstat looks at a link itself, so a link to a folder is not refused as a folder, and the
    // unlink below removes the link and not its target.
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (lstat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) {
        SetLastError(ERROR_ACCESS_DENIED);  // read-only files refuse deletion
        return FALSE;
    }
    // A missing file passes this test, and the unlink below then reports the error.
    if (!win::MayAccess(path, win::kAccessDelete)) return FALSE;
    return unlink(path.c_str()) == 0 ? TRUE : win::FailFromErrno();
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
    std::string src, dst;
    if (!HostPath(from, src) || !HostPath(to, dst)) return FALSE;
    // Both ends are opened as the platform opens them, so share modes and the read-only
    // attribute of an existing copy refuse as they do there.
    HANDLE in = CreateFileW(from, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) return FALSE;
    // No sharing is granted for the target. Copying a file onto itself is therefore refused, since
    // the input handle already holds read access, and this happens before CREATE_ALWAYS would have
    // emptied the file.
    HANDLE out = CreateFileW(to, GENERIC_WRITE, 0, nullptr, failIfExists ? CREATE_NEW : CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        // Saved because closing the input may replace the last error.
        DWORD e = GetLastError();
        CloseHandle(in);
        SetLastError(e);
        return FALSE;
    }
    int inFd = AsFile(in)->fd(), outFd = AsFile(out)->fd();
    struct stat st;
    bool ok = fstat(inFd, &st) == 0;
    DWORD error = ok ? ERROR_SUCCESS : win::ErrorFromErrno(errno);
    char buf[65536];
    while (ok) {
        DWORD n = 0, written = 0;
        if (!ReadFile(in, buf, sizeof buf, &n, nullptr) || (n > 0 && !WriteFile(out, buf, n, &written, nullptr))) {
            ok = false;
            error = GetLastError();
        }
        // Nothing read and no error is the end of the original.
        if (n == 0) break;
    }
    // The copy takes the attributes and the times of the original.
    if (ok && fchmod(outFd, st.st_mode & 0777) != 0) {
        ok = false;
        error = win::ErrorFromErrno(errno);
    }
    // Set after the last write, which would otherwise move the write time again. A failure here is
    // ignored: the copy then counts as done with its own times.
    struct timespec ts[2] = {st.st_atim, st.st_mtim};
    if (ok) futimens(outFd, ts);
    CloseHandle(in);
    CloseHandle(out);
    if (!ok) {
        unlink(dst.c_str());  // no half-written copy
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

// Checks first what the platform would refuse, since rename by itself replaces a target without
// asking.
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    std::string src, dst;
    if (!HostPath(from, src) || !HostPath(to, dst)) return FALSE;
    struct stat st, target;
    // lstat, as rename moves a link itself and not what it leads to.
    if (lstat(src.c_str(), &st) != 0) return win::FailFromErrno();
    // Two names for the same file, such as hard links, do not count as a replacement, so they need
    // no MOVEFILE_REPLACE_EXISTING.
    bool replacing = lstat(dst.c_str(), &target) == 0 && !(target.st_dev == st.st_dev && target.st_ino == st.st_ino);
    if (replacing && !(flags & MOVEFILE_REPLACE_EXISTING)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    // A file open without leave to delete cannot move; a read-only or open file is not replaced.
    if (!win::MayAccess(src, win::kAccessDelete)) return FALSE;
    // Each of these refusals ends as ERROR_ACCESS_DENIED, also where MayAccess had set
    // ERROR_SHARING_VIOLATION.
    if (replacing && (S_ISDIR(target.st_mode) || !(target.st_mode & S_IWUSR) || !win::MayAccess(dst, win::kAccessDelete))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (rename(src.c_str(), dst.c_str()) == 0) return TRUE;
    // rename cannot cross file systems, so the file is copied and the original removed, where the
    // caller allows it. A folder does not move this way, because CreateFileW refuses it inside
    // CopyFileW.
    if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED)) {
        // FALSE lets the copy overwrite: an existing target got this far only with
        // MOVEFILE_REPLACE_EXISTING.
        if (!CopyFileW(from, to, FALSE)) return FALSE;
        // The original goes only after the whole copy has succeeded.
        return unlink(src.c_str()) == 0 ? TRUE : win::FailFromErrno();
    }
    return win::FailFromErrno();
}

// Without MOVEFILE_REPLACE_EXISTING, so another file already at the target makes the move fail
// with ERROR_ALREADY_EXISTS.
BOOL MoveFileW(LPCWSTR from, LPCWSTR to) { return MoveFileExW(from, to, MOVEFILE_COPY_ALLOWED); }

BOOL CreateDirectoryW(LPCWSTR name, SECURITY_ATTRIBUTES*) {
    std::string path;
    if (!HostPath(name, path)) return FALSE;
    if (mkdir(path.c_str(), 0777) == 0) return TRUE;
    // For mkdir this means that a folder above the new one is missing, which the platform reports
    // as a missing path.
    if (errno == ENOENT) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return win::FailFromErrno();
}

BOOL RemoveDirectoryW(LPCWSTR name) {
    std::string path;
    if (!HostPath(name, path)) return FALSE;
    // rmdir removes only an empty folder.
    return rmdir(path.c_str()) == 0 ? TRUE : win::FailFromErrno();
}

// Describes the target of a link, without the reparse point flag that FillFindData adds in a
// listing.
DWORD GetFileAttributesW(LPCWSTR name) {
    std::string path;
    if (!HostPath(name, path)) return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        // ENOTDIR means that a file stands where the path needs a folder.
        SetLastError(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : win::ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st, path);
}

// Both stat and chmod follow a link, so the target's mode is changed. The present mode is the
// starting point for the new one.
BOOL SetFileAttributesW(LPCWSTR name, DWORD attributes) {
    std::string path;
    if (!HostPath(name, path)) return FALSE;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return win::FailFromErrno();
    return chmod(path.c_str(), win::ModeForAttributes(st.st_mode, attributes)) == 0 ? TRUE : win::FailFromErrno();
}

// Works on the text alone, so the file need not exist. "C:/a/./b/../c.txt" becomes "C:\a\c.txt":
// "." is dropped, b is pushed and then popped by "..".
DWORD GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR buffer, LPWSTR* filePart) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::u16string in(name);
    std::u16string full;
    bool drive = in.size() >= 2 && in[1] == u':';
    if (drive && in.size() >= 3 && (in[2] == u'\\' || in[2] == u'/')) {
        full = in;
    } else if (in.size() >= 2 && in[0] == u'\\' && in[1] == u'\\') {
        full = in;
    } else {
        char cwd[4096];
        std::u16string base = drivemap::ToWindows(getcwd(cwd, sizeof cwd) ? cwd : "/");
        if (!in.empty() && (in[0] == u'\\' || in[0] == u'/')) {
            // A path from the root without a drive takes the drive of the current folder, its
            // first two characters.
            full = base.substr(0, 2) + in;
        } else {
            if (drive) in = in.substr(2);
            full = base + u"\\" + in;
        }
    }
    // Normalise separators and fold "." and ".." components.
    for (auto& c : full)
        if (c == u'/') c = u'\\';
    std::u16string prefix = full.substr(0, 2);
    std::vector<std::u16string> parts;
    std::u16string cur;
    // Remembered here because the split loses it: "C:\a\" keeps its last backslash. A bare root
    // such as "C:\" is no longer than 3 and gets its backslash back below.
    bool trailing = full.size() > 3 && full.back() == u'\\';
    // Runs one step past the last character so that the last component is stored too.
    for (size_t i = 2; i <= full.size(); ++i) {
        if (i == full.size() || full[i] == u'\\') {
            if (cur == u"..") {
                // At the root there is nothing to take away, so ".." stays there.
                if (!parts.empty()) parts.pop_back();
            } else if (!cur.empty() && cur != u".") {
                parts.push_back(cur);
            }
            cur.clear();
        } else {
            cur += full[i];
        }
    }
    std::u16string out = prefix;
    for (auto& p : parts) out += u"\\" + p;
    if (parts.empty() || trailing) out += u"\\";
    // Too small a buffer gives the size needed with the terminator, a success the length without
    // it. "C:\a\c.txt" has 10 characters: a size of 10 returns 11 and writes nothing, a size of 11
    // returns 10.
    if (!buffer || size <= out.size()) return static_cast<DWORD>(out.size() + 1);
    std::memcpy(buffer, out.c_str(), (out.size() + 1) * sizeof(char16_t));
    if (filePart) {
        size_t slash = out.find_last_of(u'\\');
        *filePart = (slash == std::u16string::npos || slash + 1 == out.size()) ? nullptr : buffer + slash + 1;
    }
    return static_cast<DWORD>(out.size());
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return win::FailFromErrno();
    std::u16string w = drivemap::ToWindows(cwd);
    // The same convention as GetFullPathNameW: the size with the terminator when the buffer is too
    // small, else the length without it.
    if (!buffer || size <= w.size()) return static_cast<DWORD>(w.size() + 1);
    std::memcpy(buffer, w.c_str(), (w.size() + 1) * sizeof(char16_t));
    return static_cast<DWORD>(w.size());
}

BOOL SetCurrentDirectoryW(LPCWSTR name) {
    std::string path;
    if (!HostPath(name, path)) return FALSE;
    return chdir(path.c_str()) == 0 ? TRUE : win::FailFromErrno();
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
    std::string host;
    if (!win::UserTempFolder(host)) return 0;
    std::u16string w = drivemap::ToWindows(host);
    // The result ends in a backslash, so callers can append a file name directly.
    if (w.empty() || w.back() != u'\\') w += u'\\';
    if (!buffer || size <= w.size()) return static_cast<DWORD>(w.size() + 1);
    std::memcpy(buffer, w.c_str(), (w.size() + 1) * sizeof(char16_t));
    return static_cast<DWORD>(w.size());
}

// tempFile has no size argument; names up to MAX_PATH units with the terminator are written, so
// the caller's buffer must hold that many.
UINT GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR tempFile) {
    if (!path || !tempFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string folder(path);
    if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
    std::u16string pre = prefix ? std::u16string(prefix).substr(0, 3) : std::u16string();
    static const char16_t kHex[] = u"0123456789ABCDEF";
    auto nameFor = [&](UINT n) {
        std::u16string hex;
        // Four digits, the highest first: n = 0x1A2F with the prefix "abc" gives "abc1A2F.TMP".
        for (int i = 3; i >= 0; --i) hex += kHex[(n >> (i * 4)) & 0xF];
        return folder + pre + hex + u".TMP";
    };
    // With a number given, only the name is built; no file is made and none is looked for. Only
    // the low 16 bits count: 0x12345 gives 2345 in the name.
    if (unique != 0) {
        std::u16string name = nameFor(unique & 0xFFFF);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        std::memcpy(tempFile, name.c_str(), (name.size() + 1) * sizeof(char16_t));
        return unique & 0xFFFF;
    }
    // Time and process number spread the starting points, so that processes working in the same
    // folder seldom try the same names.
    UINT start = (GetTickCount() ^ GetCurrentProcessId()) & 0xFFFF;
    for (UINT k = 0; k < 0x10000; ++k) {
        UINT n = ((start + k) & 0xFFFF);
        // 0 is the result for failure, so it cannot be a file's number.
        if (n == 0) continue;
        std::u16string name = nameFor(n);
        // CREATE_NEW makes the file as it tests the name, so two callers cannot be given the same
        // one. The empty file stays to keep the name taken.
        HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            if (name.size() >= MAX_PATH) return 0;
            std::memcpy(tempFile, name.c_str(), (name.size() + 1) * sizeof(char16_t));
            return n;
        }
        // Only a name already in use is worth another number; any other error would meet the next
        // one too.
        if (GetLastError() != ERROR_FILE_EXISTS) return 0;
    }
    return 0;
}

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string p(pattern);
    size_t slash = p.find_last_of(u"\\/");
    // The separator stays with the folder, so that "C:\*.txt" searches "C:\", the root, and not a
    // bare "C:".
    std::u16string folderW = slash == std::u16string::npos ? u"." : p.substr(0, slash + 1);
    std::u16string maskW = slash == std::u16string::npos ? p : p.substr(slash + 1);
    std::string folder = drivemap::ToHost(folderW);
    if (folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    DIR* d = opendir(folder.c_str());
    if (!d) {
        // A missing folder is a missing path, in contrast to a folder without a match, which gives
        // ERROR_FILE_NOT_FOUND below.
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : win::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    std::string mask = codepage::Utf16ToUtf8(maskW);
    // "*.*" matches every name on the platform, also names without a dot.
    bool all = mask == "*" || mask == "*.*";
    auto obj = std::make_unique<FindHandleObj>();
    while (struct dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // Case does not matter. Without FNM_PERIOD "*" also matches a leading dot, so dot files
        // are found.
        if (!all && fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
        WIN32_FIND_DATAW fd;
        if (FillFindData(folder, name, fd)) obj->entries.push_back(fd);
    }
    closedir(d);
    if (obj->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *data = obj->entries[0];
    // Entry 0 has just been given out, so FindNextFileW goes on with entry 1.
    obj->next = 1;
    return win::AddHandle(std::move(obj));
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data) {
    auto* f = win::FindHandleAs<FindHandleObj>(find);
    if (!f || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (f->next >= f->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = f->entries[f->next++];
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    // The kind is checked first, so that a file's handle passed here by mistake is refused and
    // stays open.
    if (!win::FindHandleAs<FindHandleObj>(find)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return win::RemoveHandle(find) ? TRUE : FALSE;
}
