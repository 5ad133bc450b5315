/*
 * Turns a folder number into a Windows path and, on request, makes the folder. Place asks the
 * overrides first, then the environment and the home folder, whose host paths go through the drive
 * mapping. SHGetFolderPathW trims and checks that path, creates the folder if wanted and reports
 * whether it exists. The override map is the only state kept here, and one mutex guards it.
 */
#include "platform/win/ShellFolders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"
#include "platform/win/SystemInfo.h"

namespace {

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::map<int, std::u16string>& Overrides() {
    static std::map<int, std::u16string> m;
    return m;
}

// A variable that is set but empty counts as unset, so the fallback applies.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}

// No folder at all when the user has no home: one in the shared temporary folder could have been
// made by another user first.
std::string Xdg(const char* var, const char* fallback) {
    std::string v = Env(var);
    if (!v.empty()) return v;
    std::string home = win::HomeFolder();
    return home.empty() ? home : home + "/" + fallback;
}

std::u16string Windows(const std::string& host) { return host.empty() ? std::u16string() : drivemap::ToWindows(host); }

// The Windows path of a folder; empty for one the platform does not know.
std::u16string Place(int csidl) {
    {
        // The lock covers only the lookup, and the path is copied out before it is released. An
        // override wins even for a number the switch does not list.
        std::lock_guard<std::mutex> lock(Lock());
        auto it = Overrides().find(csidl);
        if (it != Overrides().end()) return it->second;
    }
    switch (csidl) {
        case CSIDL_DESKTOP:
        case CSIDL_DESKTOPDIRECTORY: return Windows(Xdg("XDG_DESKTOP_DIR", "Desktop"));
        case CSIDL_PERSONAL: return Windows(Xdg("XDG_DOCUMENTS_DIR", "Documents"));
        case CSIDL_MYMUSIC: return Windows(Xdg("XDG_MUSIC_DIR", "Music"));
        case CSIDL_MYPICTURES: return Windows(Xdg("XDG_PICTURES_DIR", "Pictures"));
        case CSIDL_APPDATA: return Windows(Xdg("XDG_CONFIG_HOME", ".config"));
        case CSIDL_LOCAL_APPDATA: return Windows(Xdg("XDG_DATA_HOME", ".local/share"));
        case CSIDL_PROFILE: return Windows(win::HomeFolder());
        case CSIDL_COMMON_DOCUMENTS: return Windows(Xdg("XDG_PUBLICSHARE_DIR", "Public"));
        case CSIDL_COMMON_APPDATA: return u"C:\\ProgramData";
        case CSIDL_PROGRAM_FILES: return u"C:\\Program Files";
        case CSIDL_PROGRAM_FILESX86: return u"C:\\Program Files (x86)";
        case CSIDL_WINDOWS: return u"C:\\Windows";
        case CSIDL_SYSTEM: return u"C:\\Windows\\System32";
        default: return {};
    }
}

void MakeFolders(const std::u16string& win) {
    // Makes each parent before its child: for /home/u/Music that is /home, /home/u, then
    // /home/u/Music. Starting at 1 skips the root slash. The results of mkdir are ignored because
    // existing parents fail too; the caller's attribute check shows whether the folder is there.
    std::string host = drivemap::ToHost(win);
    for (size_t p = 1; p <= host.size(); ++p)
        if (p == host.size() || host[p] == '/') ::mkdir(host.substr(0, p).c_str(), 0777);
}

}  // namespace

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path) {
    if (!path) return E_INVALIDARG;
    path[0] = 0;
    std::u16string place = Place(csidl & ~CSIDL_FLAG_MASK);
    while (place.size() > 3 && place.back() == u'\\') place.pop_back();
    // The length is checked before anything is created, so no folder is made for a path that
    // cannot be returned with its zero.
    if (place.empty() || place.size() >= MAX_PATH) return E_INVALIDARG;
    if (csidl & CSIDL_FLAG_CREATE) MakeFolders(place);
    std::memcpy(path, place.c_str(), (place.size() + 1) * sizeof(char16_t));
    // Must come after the creation, to see the new folder. With S_FALSE the path is filled in all
    // the same.
    DWORD a = GetFileAttributesW(place.c_str());
    return (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) ? S_OK : S_FALSE;
}

BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create) {
    // S_FALSE becomes FALSE here, so a known folder that does not exist counts as failure although
    // its path was written.
    HRESULT r = SHGetFolderPathW(owner, csidl | (create ? CSIDL_FLAG_CREATE : 0), nullptr, 0, path);
    return r == S_OK ? TRUE : FALSE;
}

namespace shellfolders {

void Override(int csidl, const std::u16string& winPath) {
    std::lock_guard<std::mutex> lock(Lock());
    // The key is the plain number without flags, since Place looks it up after they are removed.
    Overrides()[csidl] = winPath;
}

void Reset() {
    std::lock_guard<std::mutex> lock(Lock());
    Overrides().clear();
}

}  // namespace shellfolders
