#include "platform/win/Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <json/json.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "platform/vcl/UnicodeString.h"
#include "platform/win/CodePage.h"
#include "platform/win/DriveMap.h"
#include "platform/win/FileLock.h"
#include "platform/win/FileReplace.h"
#include "platform/win/ShellFolders.h"

struct HKEY__ {
    int hive;
    std::vector<std::u16string> path;
    REGSAM access;
};

namespace {

constexpr int kHives = 6;
const char* const kHiveNames[kHives] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                        "HKEY_USERS",        "",                  "HKEY_CURRENT_CONFIG"};

struct Value {
    std::u16string name;
    DWORD type = REG_NONE;
    std::string bytes;
    bool fromSession = false;  // made from the machine's folders, not written by a program
};

struct Node {
    std::u16string name;
    bool isVolatile = false;
    std::vector<std::unique_ptr<Node>> keys;  // sorted by name, ignoring case
    std::vector<Value> values;                // in the order they were made
};

// Every change of any hive, counted for the process: readers that keep what they read can see at
// one glance that nothing changed, without placing the hives again.
std::atomic<uint64_t> gChanges{0};

// A hive's generation, which also counts in gChanges whenever it moves.
class HiveGeneration {
public:
    HiveGeneration& operator++() {
        ++value_;
        gChanges.fetch_add(1, std::memory_order_relaxed);
        return *this;
    }
    HiveGeneration& operator=(uint64_t value) {
        value_ = value;
        gChanges.fetch_add(1, std::memory_order_relaxed);
        return *this;
    }
    operator uint64_t() const { return value_; }

private:
    uint64_t value_ = 0;
};

// What identifies the content of a hive's file: another process replaces the file whole.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

struct Hive {
    std::string file;
    bool loaded = false;
    FileStamp stamp;  // of the file as last read or written
    std::unique_ptr<Node> root = std::make_unique<Node>();
    HiveGeneration generation;
};

struct Store {
    std::mutex lock;
    Hive hives[kHives];
    std::set<HKEY__*> handles;
};

Store& TheStore() {
    static Store s;
    return s;
}

int Compare(std::u16string_view a, std::u16string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t x = UpperChar(a[i]), y = UpperChar(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int HiveOf(HKEY key) {
    uintptr_t v = reinterpret_cast<uintptr_t>(key);
    if (v >= 0x80000000u && v < 0x80000000u + kHives && kHiveNames[v - 0x80000000u][0]) return static_cast<int>(v - 0x80000000u);
    return -1;
}

// The variables that place the hive folder. They are looked at on every registry call (the
// regional settings ask at every text conversion), so they are found in one pass over the
// environment and compared with what was seen last, without copying them.
constexpr const char* kPlacing[] = {"ZENTA_REGISTRY_DIR", "ZENTA_DRIVE_C", "XDG_DATA_HOME", "HOME"};
constexpr size_t kPlacingCount = sizeof kPlacing / sizeof kPlacing[0];

struct Placement {
    std::string seen[kPlacingCount];  // an unset variable counts as empty
    uint64_t serial = 0;              // raised whenever one of them changed
    std::string folder;
    std::string files[kHives];
    uint64_t filesSerial[kHives] = {};
};

Placement& ThePlacement() {
    static Placement p;
    return p;
}

// True when a variable changed since the last look; then what was seen is updated.
bool PlacementChanged(Placement& p) {
    const char* now[kPlacingCount] = {};
    static const size_t lengths[kPlacingCount] = {std::strlen(kPlacing[0]), std::strlen(kPlacing[1]),
                                                  std::strlen(kPlacing[2]), std::strlen(kPlacing[3])};
    // The first entry of a name counts, as for getenv.
    for (char** e = environ; e && *e; ++e) {
        const char* entry = *e;
        for (size_t i = 0; i < kPlacingCount; ++i)
            if (!now[i] && entry[0] == kPlacing[i][0] && std::strncmp(entry, kPlacing[i], lengths[i]) == 0 &&
                entry[lengths[i]] == '=')
                now[i] = entry + lengths[i] + 1;
    }
    bool changed = false;
    for (size_t i = 0; i < kPlacingCount; ++i) {
        const char* v = now[i] ? now[i] : "";
        if (p.seen[i] != v) {
            p.seen[i] = v;
            changed = true;
        }
    }
    return changed;
}

// The hive folder follows the variables that place it; mapping the drive is kept until one of
// them changes.
const std::string& Folder() {
    Placement& p = ThePlacement();
    if (!PlacementChanged(p) && !p.folder.empty()) return p.folder;
    const std::string& dir = p.seen[0];
    std::string root;
    if (!dir.empty()) {
        p.folder = dir;
    } else if (drivemap::DriveRoot(u'C', root)) {
        p.folder = root + "/Windows/Registry";
    } else {
        p.folder = drivemap::ToHost(u"C:\\Windows\\Registry");
    }
    ++p.serial;
    return p.folder;
}

const std::string& FileOf(int hive) {
    const std::string& f = Folder();
    Placement& p = ThePlacement();
    std::string& file = p.files[hive];
    if (p.filesSerial[hive] != p.serial) {
        file = f.empty() ? std::string() : f + "/" + kHiveNames[hive] + ".json";
        p.filesSerial[hive] = p.serial;
    }
    return file;
}

std::string Utf8(std::u16string_view s) { return codepage::Utf16ToUtf8(s); }
std::u16string Utf16(const std::string& s) { return codepage::Utf8ToUtf16(s); }

const char* TypeName(DWORD type) {
    switch (type) {
        case REG_SZ: return "REG_SZ";
        case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
        case REG_DWORD: return "REG_DWORD";
        case REG_QWORD: return "REG_QWORD";
        case REG_MULTI_SZ: return "REG_MULTI_SZ";
        case REG_BINARY: return "REG_BINARY";
        default: return nullptr;
    }
}

std::u16string FromBytes(const std::string& b) {
    std::u16string s(b.size() / 2, u'\0');
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char16_t>(static_cast<unsigned char>(b[2 * i]) | (static_cast<unsigned char>(b[2 * i + 1]) << 8));
    return s;
}

std::string ToBytes(std::u16string_view s) {
    std::string b;
    b.reserve(s.size() * 2);
    for (char16_t c : s) {
        b += static_cast<char>(c & 0xFF);
        b += static_cast<char>(c >> 8);
    }
    return b;
}

std::string Hex(const std::string& b) {
    static const char* d = "0123456789abcdef";
    std::string h;
    for (unsigned char c : b) {
        h += d[c >> 4];
        h += d[c & 15];
    }
    return h;
}

std::string Unhex(const std::string& h) {
    std::string b;
    auto v = [](char c) { return c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0'; };
    for (size_t i = 0; i + 1 < h.size(); i += 2) b += static_cast<char>(v(h[i]) * 16 + v(h[i + 1]));
    return b;
}

uint64_t LittleEndian(const std::string& b) {
    uint64_t v = 0;
    for (size_t i = b.size(); i-- > 0;) v = (v << 8) | static_cast<unsigned char>(b[i]);
    return v;
}

std::string LittleEndianBytes(uint64_t v, size_t n) {
    std::string b;
    for (size_t i = 0; i < n; ++i, v >>= 8) b += static_cast<char>(v & 0xFF);
    return b;
}

void InsertSorted(Node* parent, std::unique_ptr<Node> child) {
    auto at = std::lower_bound(parent->keys.begin(), parent->keys.end(), child->name,
                               [](const std::unique_ptr<Node>& x, const std::u16string& name) {
                                   return Compare(x->name, name) < 0;
                               });
    parent->keys.insert(at, std::move(child));
}

Json::Value ToJson(const Node& node) {
    Json::Value j(Json::objectValue);
    j["name"] = Utf8(node.name);
    Json::Value values(Json::arrayValue);
    for (const auto& v : node.values) {
        Json::Value jv(Json::objectValue);
        jv["name"] = Utf8(v.name);
        const char* t = TypeName(v.type);
        std::u16string text = FromBytes(v.bytes);
        bool terminated = v.bytes.size() % 2 == 0 && !text.empty() && text.back() == 0 &&
                          text.find(u'\0') == text.size() - 1;
        if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && terminated) {
            jv["type"] = t;
            jv["data"] = Utf8(text.substr(0, text.size() - 1));
        } else if (v.type == REG_DWORD && v.bytes.size() == 4) {
            jv["type"] = t;
            jv["data"] = Json::UInt(LittleEndian(v.bytes));
        } else if (v.type == REG_QWORD && v.bytes.size() == 8) {
            jv["type"] = t;
            jv["data"] = Json::UInt64(LittleEndian(v.bytes));
        } else {
            // Anything else keeps its exact bytes.
            jv["type"] = Json::UInt(v.type);
            jv["hex"] = Hex(v.bytes);
        }
        values.append(jv);
    }
    j["values"] = values;
    Json::Value keys(Json::arrayValue);
    for (const auto& k : node.keys)
        if (!k->isVolatile) keys.append(ToJson(*k));
    j["keys"] = keys;
    return j;
}

std::unique_ptr<Node> FromJson(const Json::Value& j) {
    auto node = std::make_unique<Node>();
    if (!j.isObject()) return node;
    node->name = Utf16(j.get("name", "").asString());
    for (const auto& jv : j["values"]) {
        if (!jv.isObject()) continue;
        Value v;
        v.name = Utf16(jv.get("name", "").asString());
        const Json::Value& t = jv["type"];
        if (t.isString()) {
            std::string ts = t.asString();
            if (ts == "REG_SZ" || ts == "REG_EXPAND_SZ") {
                v.type = ts == "REG_SZ" ? REG_SZ : REG_EXPAND_SZ;
                v.bytes = ToBytes(Utf16(jv["data"].asString())) + std::string(2, '\0');
            } else if (ts == "REG_DWORD") {
                v.type = REG_DWORD;
                v.bytes = LittleEndianBytes(jv["data"].asUInt(), 4);
            } else if (ts == "REG_QWORD") {
                v.type = REG_QWORD;
                v.bytes = LittleEndianBytes(jv["data"].asUInt64(), 8);
            } else {
                continue;
            }
        } else if (t.isUInt()) {
            v.type = t.asUInt();
            v.bytes = Unhex(jv.get("hex", "").asString());
        } else {
            continue;
        }
        node->values.push_back(std::move(v));
    }
    for (const auto& jk : j["keys"]) {
        InsertSorted(node.get(), FromJson(jk));
    }
    return node;
}

FileStamp StampOf(const std::string& file) {
    FileStamp f;
    struct stat st;
    if (file.empty() || ::stat(file.c_str(), &st) != 0) return f;
    f.exists = true;
    f.device = st.st_dev;
    f.inode = st.st_ino;
    f.size = st.st_size;
    f.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return f;
}

Node* Child(Node* n, std::u16string_view name);

// Volatile keys live only in this process: they move from the hive as it was into the hive as
// read again, below the same parents while those still exist.
bool HoldsVolatile(const Node& n) {
    for (const auto& k : n.keys)
        if (k->isVolatile || HoldsVolatile(*k)) return true;
    return false;
}

// A parent that the file does not hold (never written, since only volatile keys lie below it)
// comes along with them.
void KeepVolatile(Node* from, Node* to) {
    for (auto& k : from->keys) {
        Node* there = Child(to, k->name);
        if (k->isVolatile) {
            if (!there) InsertSorted(to, std::move(k));
            continue;
        }
        if (!there && HoldsVolatile(*k)) {
            auto parent = std::make_unique<Node>();
            parent->name = k->name;
            there = parent.get();
            InsertSorted(to, std::move(parent));
        }
        if (there) KeepVolatile(k.get(), there);
    }
}

// The variables that place the user's folders, as seen when the session keys were last made.
bool SessionFoldersMoved(int index) {
    if (index != 1) return false;
    static std::string seen;
    std::string now;
    for (const char* name : {"XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR", "XDG_PICTURES_DIR", "XDG_MUSIC_DIR",
                             "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        now += v ? v : "";
        now += '\n';
    }
    if (now == seen) return false;
    seen = now;
    return true;
}

// Keys every session of the platform has: where the user's shell folders lie. When the hive does
// not hold them they are made here, volatile, from the folders of this machine, so that they
// follow the machine's folders and are never written into the hive's file; a key of that name
// that the hive's file holds is the user's own and stays as it is.
void AddSessionKeys(int index, Node* root) {
    if (index != 1) return;  // HKEY_CURRENT_USER
    static const char16_t* const kPath[] = {u"Software", u"Microsoft", u"Windows", u"CurrentVersion", u"Explorer",
                                            u"User Shell Folders"};
    Node* n = root;
    for (const char16_t* name : kPath) {
        if (Node* there = Child(n, name)) {
            n = there;
            continue;
        }
        auto made = std::make_unique<Node>();
        made->name = name;
        // Only the leaf is volatile: the user may make keys of his own beside it.
        made->isVolatile = std::u16string_view(name) == u"User Shell Folders";
        Node* raw = made.get();
        InsertSorted(n, std::move(made));
        n = raw;
    }
    if (!n->isVolatile) return;  // the user's own
    static const struct {
        const char16_t* name;
        int csidl;
    } kFolders[] = {{u"Desktop", CSIDL_DESKTOPDIRECTORY}, {u"Personal", CSIDL_PERSONAL},
                    {u"My Pictures", CSIDL_MYPICTURES},   {u"My Music", CSIDL_MYMUSIC},
                    {u"AppData", CSIDL_APPDATA},          {u"Local AppData", CSIDL_LOCAL_APPDATA}};
    for (const auto& f : kFolders) {
        char16_t path[MAX_PATH] = {};
        // A folder that does not exist yet is still where the user's folder goes.
        HRESULT found = SHGetFolderPathW(nullptr, f.csidl, nullptr, SHGFP_TYPE_CURRENT, path);
        if ((found != S_OK && found != S_FALSE) || !path[0]) continue;
        // What a program wrote stays; what came from the folders follows them.
        Value made{f.name, REG_EXPAND_SZ, ToBytes(std::u16string(path) + u'\0'), true};
        Value* there = nullptr;
        for (Value& v : n->values)
            if (Compare(v.name, f.name) == 0) there = &v;
        if (!there)
            n->values.push_back(made);
        else if (there->fromSession)
            *there = made;
    }
}

// The hive as its file holds it now: read when not yet read, when the file to use has changed,
// or when another process has replaced the file since it was last read or written here. A writer
// (holding the hive's write lock) reads it in any case: a file replaced twice within one tick of
// the file system's clock can come back with the old inode, size and time.
Hive& Loaded(int index, bool forWrite = false) {
    Hive& h = TheStore().hives[index];
    const std::string& file = FileOf(index);
    FileStamp now = StampOf(file);
    if (h.loaded && h.file == file && h.stamp == now && !forWrite) {
        if (SessionFoldersMoved(index)) AddSessionKeys(index, h.root.get());
        return h;
    }
    auto root = std::make_unique<Node>();
    std::ifstream in(file, std::ios::binary);
    if (in) {
        Json::CharReaderBuilder builder;
        Json::Value json;
        std::string errors;
        // A hive file that does not parse is taken as empty; it is rewritten at the next change.
        if (Json::parseFromStream(builder, in, &json, &errors)) root = FromJson(json);
    }
    if (h.loaded && h.file == file) KeepVolatile(h.root.get(), root.get());
    AddSessionKeys(index, root.get());
    h.file = file;
    h.loaded = true;
    h.stamp = now;
    h.root = std::move(root);
    ++h.generation;
    return h;
}

// Writers of one hive, in this process and in others, take turns on its file: each reads the
// file as it is now, changes it and writes it back before the next one reads it, so no change is
// lost. A turn not had in time fails the change.
class HiveWriteLock {
public:
    explicit HiveWriteLock(int hive) {
        if (hive < 0) return;
        const std::string& file = FileOf(hive);
        if (file.empty()) return;
        std::string folder = win::FolderOf(file);
        for (size_t p = 1; p <= folder.size(); ++p)
            if (p == folder.size() || folder[p] == '/') ::mkdir(folder.substr(0, p).c_str(), 0777);
        turn_ = std::make_unique<win::FileLock>(file, win::FileLock::kExclusive);
    }
    // ERROR_SUCCESS, or why the hive may not be changed now.
    LSTATUS Error() const {
        DWORD e = turn_ ? turn_->Error() : ERROR_SUCCESS;
        // A hive file that cannot be opened is refused by its write, as before.
        return static_cast<LSTATUS>(e == ERROR_SHARING_VIOLATION ? e : ERROR_SUCCESS);
    }

private:
    std::unique_ptr<win::FileLock> turn_;
};

// Writes the hive under its write lock; on failure the next use reads the file again, so the
// change that could not be saved does not stay in memory either.
LSTATUS Save(Hive& h) {
    ++h.generation;
    if (h.file.empty()) return ERROR_PATH_NOT_FOUND;
    Json::StreamWriterBuilder w;
    w["indentation"] = "  ";
    std::string text = Json::writeString(w, ToJson(*h.root)) + "\n";
    DWORD e = win::ReplaceFileContent(h.file, text);
    h.stamp = e == ERROR_SUCCESS ? StampOf(h.file) : FileStamp{};
    if (e != ERROR_SUCCESS) h.stamp.size = -1;  // matches no file
    return static_cast<LSTATUS>(e);
}

Node* Child(Node* n, std::u16string_view name) {
    for (auto& k : n->keys)
        if (Compare(k->name, name) == 0) return k.get();
    return nullptr;
}

Node* Find(Node* root, const std::vector<std::u16string>& path) {
    Node* n = root;
    for (const auto& p : path) {
        n = Child(n, p);
        if (!n) return nullptr;
    }
    return n;
}

std::vector<std::u16string> Split(LPCWSTR subKey) {
    std::vector<std::u16string> parts;
    if (!subKey) return parts;
    std::u16string cur;
    for (const char16_t* p = subKey; *p; ++p) {
        if (*p == u'\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Resolves the key a call names: a root or an open handle, plus the sub-key.
LSTATUS Resolve(HKEY key, LPCWSTR subKey, REGSAM access, int& hive, std::vector<std::u16string>& path) {
    hive = HiveOf(key);
    std::vector<std::u16string> sub = Split(subKey);
    if (hive >= 0) {
        path = sub;
        if (hive == 2 && (access & KEY_WOW64_32KEY) && !path.empty() && Compare(path[0], u"SOFTWARE") == 0 &&
            (path.size() == 1 || Compare(path[1], u"WOW6432Node") != 0))
            path.insert(path.begin() + 1, u"WOW6432Node");
        return ERROR_SUCCESS;
    }
    if (!TheStore().handles.count(key)) return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    hive = key->hive;
    path = key->path;
    path.insert(path.end(), sub.begin(), sub.end());
    return ERROR_SUCCESS;
}

// The node of an open key, or null with the reason.
Node* NodeOf(HKEY key, LSTATUS& status, Hive** hiveOut = nullptr, REGSAM need = 0) {
    int hive;
    std::vector<std::u16string> path;
    status = Resolve(key, nullptr, 0, hive, path);
    if (status != ERROR_SUCCESS) return nullptr;
    if (need && HiveOf(key) < 0 && (key->access & need) != need) {
        status = static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    Hive& h = Loaded(hive, need != 0);
    if (hiveOut) *hiveOut = &h;
    Node* n = Find(h.root.get(), path);
    if (!n) status = HiveOf(key) < 0 ? ERROR_KEY_DELETED : static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    return n;
}

// The hive an open key or root lies in, or -1 for a handle that is not open.
int HiveOfKey(HKEY key) {
    if (int hive = HiveOf(key); hive >= 0) return hive;
    return TheStore().handles.count(key) ? key->hive : -1;
}

HKEY NewHandle(int hive, std::vector<std::u16string> path, REGSAM access) {
    HKEY h = new HKEY__{hive, std::move(path), access};
    TheStore().handles.insert(h);
    return h;
}

Value* FindValue(Node* n, LPCWSTR name) {
    std::u16string_view want = name ? name : u"";
    for (auto& v : n->values)
        if (Compare(v.name, want) == 0) return &v;
    return nullptr;
}

DWORD RrfBit(DWORD type) {
    switch (type) {
        case REG_NONE: return RRF_RT_REG_NONE;
        case REG_SZ: return RRF_RT_REG_SZ;
        case REG_EXPAND_SZ: return RRF_RT_REG_EXPAND_SZ;
        case REG_BINARY: return RRF_RT_REG_BINARY;
        case REG_DWORD: return RRF_RT_REG_DWORD;
        case REG_MULTI_SZ: return RRF_RT_REG_MULTI_SZ;
        case REG_QWORD: return RRF_RT_REG_QWORD;
        default: return 0;
    }
}

LSTATUS CopyOut(const std::string& bytes, BYTE* data, DWORD* size) {
    if (!size) return data ? static_cast<LSTATUS>(ERROR_INVALID_PARAMETER) : ERROR_SUCCESS;
    DWORD need = static_cast<DWORD>(bytes.size());
    if (data && *size < need) {
        *size = need;
        return static_cast<LSTATUS>(ERROR_MORE_DATA);
    }
    if (data) std::memcpy(data, bytes.data(), need);
    *size = need;
    return ERROR_SUCCESS;
}

LSTATUS CopyName(const std::u16string& name, LPWSTR out, DWORD* length) {
    if (!out || !length) return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    if (*length <= name.size()) return static_cast<LSTATUS>(ERROR_MORE_DATA);
    std::memcpy(out, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (!result) return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    std::lock_guard<std::mutex> lock(TheStore().lock);
    int hive;
    std::vector<std::u16string> path;
    LSTATUS st = Resolve(key, subKey, access, hive, path);
    if (st != ERROR_SUCCESS) return st;
    if (!Find(Loaded(hive).root.get(), path)) return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    *result = NewHandle(hive, std::move(path), access);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD options, REGSAM access, SECURITY_ATTRIBUTES*,
                        PHKEY result, DWORD* disposition) {
    if (!result) return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    std::lock_guard<std::mutex> lock(TheStore().lock);
    int hive;
    std::vector<std::u16string> path;
    LSTATUS st = Resolve(key, subKey, access, hive, path);
    if (st != ERROR_SUCCESS) return st;
    HiveWriteLock fileLock(hive);
    if (fileLock.Error() != ERROR_SUCCESS) return fileLock.Error();
    Hive& h = Loaded(hive, true);
    Node* n = h.root.get();
    bool created = false;
    for (const auto& p : path) {
        Node* c = Child(n, p);
        if (!c) {
            bool vol = (options & REG_OPTION_VOLATILE) != 0;
            if (n->isVolatile && !vol) return ERROR_CHILD_MUST_BE_VOLATILE;
            auto made = std::make_unique<Node>();
            made->name = p;
            made->isVolatile = vol;
            c = made.get();
            InsertSorted(n, std::move(made));
            created = true;
        }
        n = c;
    }
    if (created && !n->isVolatile) {
        st = Save(h);
        if (st != ERROR_SUCCESS) return st;
    } else if (created) {
        ++h.generation;
    }
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(hive, std::move(path), access);
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
    if (HiveOf(key) >= 0) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> lock(TheStore().lock);
    if (!TheStore().handles.erase(key)) return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    delete key;
    return ERROR_SUCCESS;
}

LSTATUS RegFlushKey(HKEY key) {
    std::lock_guard<std::mutex> lock(TheStore().lock);
    LSTATUS st;
    NodeOf(key, st);
    return st;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
    std::lock_guard<std::mutex> lock(TheStore().lock);
    LSTATUS st;
    Node* n = NodeOf(key, st);
    if (!n) return st;
    Value* v = FindValue(n, valueName);
    if (!v) return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    if (type) *type = v->type;
    return CopyOut(v->bytes, data, dataSize);
}

LSTATUS RegGetValueW(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD flags, DWORD* type, void* data,
                     DWORD* dataSize) {
    HKEY opened = key;
    if (subKey && *subKey) {
        LSTATUS st = RegOpenKeyExW(key, subKey, 0, KEY_QUERY_VALUE, &opened);
        if (st != ERROR_SUCCESS) return st;
    }
    LSTATUS st;
    {
        std::lock_guard<std::mutex> lock(TheStore().lock);
        Node* n = NodeOf(opened, st);
        Value* v = n ? FindValue(n, valueName) : nullptr;
        if (n && !v) st = static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
        if (v) {
            if (!(RrfBit(v->type) & flags & RRF_RT_ANY)) {
                st = ERROR_UNSUPPORTED_TYPE;
            } else {
                std::string bytes = v->bytes;
                // Texts always come back with their terminating zero.
                if ((v->type == REG_SZ || v->type == REG_EXPAND_SZ || v->type == REG_MULTI_SZ) &&
                    (bytes.size() < 2 || bytes[bytes.size() - 1] != 0 || bytes[bytes.size() - 2] != 0))
                    bytes.append(2, '\0');
                if (type) *type = v->type;
                st = CopyOut(bytes, static_cast<BYTE*>(data), dataSize);
            }
        }
    }
    if (opened != key) RegCloseKey(opened);
    return st;
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    std::lock_guard<std::mutex> lock(TheStore().lock);
    HiveWriteLock fileLock(HiveOfKey(key));
    if (fileLock.Error() != ERROR_SUCCESS) return fileLock.Error();
    LSTATUS st;
    Hive* h = nullptr;
    Node* n = NodeOf(key, st, &h, KEY_SET_VALUE);
    if (!n) return st;
    std::string bytes(reinterpret_cast<const char*>(data), data ? dataSize : 0);
    Value* v = FindValue(n, valueName);
    if (!v) {
        n->values.push_back(Value{valueName ? valueName : u"", type, bytes});
    } else {
        v->type = type;
        v->bytes = bytes;
        v->fromSession = false;
    }
    if (n->isVolatile) {
        ++h->generation;
        return ERROR_SUCCESS;
    }
    return Save(*h);
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    std::lock_guard<std::mutex> lock(TheStore().lock);
    HiveWriteLock fileLock(HiveOfKey(key));
    if (fileLock.Error() != ERROR_SUCCESS) return fileLock.Error();
    LSTATUS st;
    Hive* h = nullptr;
    Node* n = NodeOf(key, st, &h, KEY_SET_VALUE);
    if (!n) return st;
    std::u16string_view want = valueName ? valueName : u"";
    auto it = std::find_if(n->values.begin(), n->values.end(), [&](const Value& v) { return Compare(v.name, want) == 0; });
    if (it == n->values.end()) return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    n->values.erase(it);
    if (n->isVolatile) {
        ++h->generation;
        return ERROR_SUCCESS;
    }
    return Save(*h);
}

namespace {

LSTATUS DeleteKey(HKEY key, LPCWSTR subKey, REGSAM access, bool tree) {
    std::lock_guard<std::mutex> lock(TheStore().lock);
    int hive;
    std::vector<std::u16string> path;
    LSTATUS st = Resolve(key, subKey, access, hive, path);
    if (st != ERROR_SUCCESS) return st;
    HiveWriteLock fileLock(hive);
    if (fileLock.Error() != ERROR_SUCCESS) return fileLock.Error();
    Hive& h = Loaded(hive, true);
    Node* target = Find(h.root.get(), path);
    if (!target) return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    bool wasVolatile = target->isVolatile;
    if (tree && (!subKey || !*subKey)) {
        target->keys.clear();
        target->values.clear();
    } else {
        if (path.empty()) return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
        if (!tree && !target->keys.empty()) return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
        std::vector<std::u16string> parentPath(path.begin(), path.end() - 1);
        Node* parent = Find(h.root.get(), parentPath);
        auto& keys = parent->keys;
        keys.erase(std::find_if(keys.begin(), keys.end(), [&](const std::unique_ptr<Node>& k) { return k.get() == target; }));
    }
    if (wasVolatile) {
        ++h.generation;
        return ERROR_SUCCESS;
    }
    return Save(h);
}

}  // namespace

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) { return DeleteKey(key, subKey, 0, false); }
LSTATUS RegDeleteKeyExW(HKEY key, LPCWSTR subKey, REGSAM access, DWORD) { return DeleteKey(key, subKey, access, false); }
LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR subKey) { return DeleteKey(key, subKey, 0, true); }

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD*, LPWSTR className,
                      DWORD* classLength, FILETIME* lastWrite) {
    std::lock_guard<std::mutex> lock(TheStore().lock);
    LSTATUS st;
    Node* n = NodeOf(key, st);
    if (!n) return st;
    if (index >= n->keys.size()) return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
    st = CopyName(n->keys[index]->name, name, nameLength);
    if (st != ERROR_SUCCESS) return st;
    if (className && classLength && *classLength) className[0] = 0;
    if (classLength) *classLength = 0;
    if (lastWrite) *lastWrite = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD*, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
    std::lock_guard<std::mutex> lock(TheStore().lock);
    LSTATUS st;
    Node* n = NodeOf(key, st);
    if (!n) return st;
    if (index >= n->values.size()) return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
    const Value& v = n->values[index];
    st = CopyName(v.name, name, nameLength);
    if (st != ERROR_SUCCESS) return st;
    if (type) *type = v.type;
    return CopyOut(v.bytes, data, dataSize);
}

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

BOOL IsWow64Process(HANDLE process, BOOL* wow64) {
    if (!wow64 || !process) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *wow64 = sizeof(void*) == 4 ? TRUE : FALSE;
    return TRUE;
}

namespace registry {

uint64_t Generation(HKEY root) {
    int hive = HiveOf(root);
    if (hive < 0) return 0;
    std::lock_guard<std::mutex> lock(TheStore().lock);
    return Loaded(hive).generation;
}

void Reset() {
    std::lock_guard<std::mutex> lock(TheStore().lock);
    for (auto& h : TheStore().hives) {
        uint64_t g = h.generation;
        h = Hive();
        h.generation = g + 1;
    }
}

uint64_t Changes() {
    return gChanges.load(std::memory_order_relaxed);
}

std::string HiveFile(HKEY root) {
    int hive = HiveOf(root);
    std::lock_guard<std::mutex> lock(TheStore().lock);
    return hive < 0 ? std::string() : FileOf(hive);
}

}  // namespace registry
