#include "platform/win/DriveMap.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/SystemInfo.h"

namespace drivemap {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string StripSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Empty when the user has no home: a fixed name in the shared temporary folder instead would let
// another user make the whole drive first.
std::string CRoot() {
    std::string r = Env("ZENTA_DRIVE_C");
    if (!r.empty()) return StripSlash(r);
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty()) return StripSlash(xdg) + "/zenta/C";
    std::string home = win::HomeFolder();
    if (home.empty()) {
        static std::once_flag told;
        std::call_once(told, [] {
            std::fprintf(stderr, "drive C: is not mapped: HOME is not set and the password database names no home "
                                 "folder for user %u (set ZENTA_DRIVE_C)\n", static_cast<unsigned>(geteuid()));
        });
        return {};
    }
    return StripSlash(home) + "/.local/share/zenta/C";
}

bool Exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// Drive C: is always there on Windows, so its folder here is made, with its parents, the first
// time it is mapped (a fresh account has none yet).
void MakeRoot(const std::string& root) {
    static std::mutex lock;
    static std::string made;
    std::lock_guard<std::mutex> guard(lock);
    if (made == root) return;
    for (size_t at = root.find('/', 1); ; at = root.find('/', at + 1)) {
        std::string part = root.substr(0, at);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return;  // opening below it fails with its error
        if (at == std::string::npos) break;
    }
    made = root;
}

// Finds an entry of `folder` equal to `name` ignoring ASCII and Latin case.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string& found) {
    DIR* d = opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return false;
    std::u16string want = codepage::Utf8ToUtf16(name);
    for (auto& c : want) c = (c >= u'a' && c <= u'z') ? c - 32 : c;
    bool ok = false;
    while (struct dirent* e = readdir(d)) {
        std::u16string have = codepage::Utf8ToUtf16(e->d_name);
        for (auto& c : have) c = (c >= u'a' && c <= u'z') ? c - 32 : c;
        if (have == want) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    closedir(d);
    return ok;
}

// Joins components, resolving case where a component does not exist as written.
std::string Resolve(const std::string& start, const std::vector<std::string>& parts) {
    std::string path = start;
    bool resolving = true;
    for (const auto& part : parts) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            size_t slash = path.find_last_of('/');
            if (slash == std::string::npos) {
                path = path.empty() ? std::string("..") : path + "/..";
            } else if (slash == 0) {
                path = "/";
            } else {
                path = path.substr(0, slash);
            }
            continue;
        }
        std::string next = path.empty() ? part : (path == "/" ? "/" + part : path + "/" + part);
        if (resolving && !Exists(next)) {
            std::string found;
            if (FindIgnoringCase(path, part, found)) {
                next = path.empty() ? found : (path == "/" ? "/" + found : path + "/" + found);
            } else {
                resolving = false;  // nothing below a missing folder can exist
            }
        }
        path = next;
    }
    return path;
}

std::vector<std::string> Split(std::u16string_view rest) {
    std::vector<std::string> parts;
    std::u16string cur;
    for (char16_t c : rest) {
        if (c == u'\\' || c == u'/') {
            parts.push_back(codepage::Utf16ToUtf8(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(codepage::Utf16ToUtf8(cur));
    return parts;
}

}  // namespace

bool DriveRoot(char16_t letter, std::string& root) {
    if (letter >= u'a' && letter <= u'z') letter = static_cast<char16_t>(letter - 32);
    if (letter < u'A' || letter > u'Z') return false;
    if (letter == u'Z') {
        root.clear();
        return true;
    }
    if (letter == u'C') {
        root = CRoot();
        if (root.empty()) return false;
        MakeRoot(root);
        return true;
    }
    std::string name = "ZENTA_DRIVE_";
    name += static_cast<char>(letter);
    std::string v = Env(name.c_str());
    if (v.empty()) return false;
    root = StripSlash(v);
    return true;
}

std::string ToHost(std::u16string_view p) {
    if (p.empty()) return std::string();
    // Long-path prefix "\\?\C:\..."
    if (p.size() >= 4 && p.substr(0, 4) == u"\\\\?\\") p.remove_prefix(4);
    if (p.size() >= 2 && (p[0] == u'\\' || p[0] == u'/') && (p[1] == u'\\' || p[1] == u'/')) {
        return std::string();  // UNC or device path: not a file here
    }
    if (p[0] == u'/') {
        // Already a host path.
        return Resolve("/", Split(p.substr(1)));
    }
    if (p.size() >= 2 && p[1] == u':') {
        std::string root;
        if (!DriveRoot(p[0], root)) return std::string();
        std::u16string_view rest = p.substr(2);
        return Resolve(root.empty() ? "/" : root, Split(rest));
    }
    if (p[0] == u'\\') {
        // Root of the current drive: the current folder's drive is always Z: here.
        return Resolve("/", Split(p.substr(1)));
    }
    char cwd[4096];
    std::string base = getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(".");
    return Resolve(base, Split(p));
}

std::u16string ToWindows(std::string_view hostPath) {
    std::string p(hostPath);
    if (p.empty()) return std::u16string();
    if (p[0] != '/') {
        char cwd[4096];
        std::string base = getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
        p = base + "/" + p;
    }
    std::string croot;
    DriveRoot(u'C', croot);
    std::u16string out;
    if (!croot.empty() && (p == croot || (p.size() > croot.size() && p.compare(0, croot.size(), croot) == 0 &&
                                          p[croot.size()] == '/'))) {
        out = u"C:";
        p = p.substr(croot.size());
        if (p.empty()) p = "/";
    } else {
        out = u"Z:";
    }
    for (char16_t c : codepage::Utf8ToUtf16(p)) out += (c == u'/') ? u'\\' : c;
    return out;
}

}  // namespace drivemap
