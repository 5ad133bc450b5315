#include "platform/win/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <utility>

#include "platform/win/CodePage.h"
#include "platform/win/DriveMap.h"
#include "platform/win/ErrnoMap.h"
#include "platform/win/FileLock.h"
#include "platform/win/FileReplace.h"
#include "platform/win/FileShare.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/Kernel32.h"

namespace profile {
namespace {

// The parsed files kept for reading. Writers do not take it: they take turns on the file itself.
std::mutex& CacheLock() {
    static std::mutex m;
    return m;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view TrimView(std::u16string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Names compare by the user locale's upper case, as the platform does.
bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && UpperChar(a[i]) != UpperChar(b[i])) return false;
    return true;
}

// A header line: "[name]" between blanks; the name is all between the first "[" and the last
// "]", so that any name a write puts in brackets reads back.
bool HeaderName(std::u16string_view line, std::u16string_view& name) {
    std::u16string_view t = TrimView(line);
    if (t.size() < 2 || t.front() != u'[' || t.back() != u']') return false;
    name = TrimView(t.substr(1, t.size() - 2));
    return true;
}

bool IsCommentOrBlank(std::u16string_view line) {
    std::u16string_view t = TrimView(line);
    return t.empty() || t[0] == u';';
}

// Key and raw value of a key line. A line without "=" is no key: it is never listed or read.
bool SplitKeyLine(std::u16string_view line, std::u16string_view& key, std::u16string_view& value) {
    size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos) return false;
    key = TrimView(line.substr(0, eq));
    value = TrimView(line.substr(eq + 1));
    return true;
}

// A name as the index finds it: upper-cased as SameName compares.
std::u16string Folded(std::u16string_view name) {
    std::u16string out(name);
    for (auto& c : out) c = UpperChar(c);
    return out;
}

std::u16string Unquote(std::u16string_view v) {
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return std::u16string(v.substr(1, v.size() - 2));
    return std::u16string(v);
}

}  // namespace

std::u16string ProfilePath(std::u16string_view fileName) {
    if (fileName.find_first_of(u"\\/:") == std::u16string_view::npos)
        return u"C:\\Windows\\" + std::u16string(fileName);
    return std::u16string(fileName);
}

std::string HostPath(std::u16string_view fileName) { return drivemap::ToHost(ProfilePath(fileName)); }

void Document::SetText(const std::u16string& text) {
    lines_.clear();
    index_.reset();
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines_.emplace_back(text.substr(start, i - start));
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines_.emplace_back(text.substr(start));
}

std::u16string Document::Text() const {
    std::u16string out;
    for (const auto& l : lines_) {
        out += l;
        out += u"\r\n";
    }
    return out;
}

namespace {

using Encoding = Document::Encoding;

// Without a mark, a file is UTF-16 when its first character plainly is: an ini file begins with
// an ASCII character ("[", ";", a letter, a blank or a line end), one of whose two bytes is then
// zero, and 8-bit text holds no zero bytes.
Encoding Detect(std::string_view bytes) {
    if (bytes.size() < 2) return Encoding::kAnsi;
    auto ascii = [](unsigned char c) { return c != 0 && c < 0x80; };
    unsigned char first = static_cast<unsigned char>(bytes[0]), second = static_cast<unsigned char>(bytes[1]);
    if (first == 0xFF && second == 0xFE) return Encoding::kUtf16LE;
    if (first == 0xFE && second == 0xFF) return Encoding::kUtf16BE;
    if (ascii(first) && second == 0) return Encoding::kUtf16LENoMark;
    if (first == 0 && ascii(second)) return Encoding::kUtf16BENoMark;
    return Encoding::kAnsi;
}

bool BigEndian(Encoding e) { return e == Encoding::kUtf16BE || e == Encoding::kUtf16BENoMark; }
bool Marked(Encoding e) { return e == Encoding::kUtf16LE || e == Encoding::kUtf16BE; }

std::u16string Decode(std::string_view bytes, Encoding e) {
    if (e == Encoding::kAnsi) return codepage::ToUtf16(std::string(bytes), CP_ACP);
    if (Marked(e)) bytes.remove_prefix(2);
    int high = BigEndian(e) ? 0 : 1;
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i + 1 - high]) |
                                        (static_cast<unsigned char>(bytes[2 * i + high]) << 8));
    return text;
}

std::string Encode(const std::u16string& text, Encoding e) {
    if (e == Encoding::kAnsi) return codepage::FromUtf16(text, CP_ACP);
    std::string bytes;
    bytes.reserve(2 + 2 * text.size());
    bool big = BigEndian(e);
    auto put = [&](char16_t c) {
        char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
        bytes += big ? high : low;
        bytes += big ? low : high;
    };
    if (Marked(e)) put(u'\uFEFF');
    for (char16_t c : text) put(c);
    return bytes;
}

}  // namespace

bool Document::Load(const std::u16string& fileName) {
    lines_.clear();
    index_.reset();
    encoding_ = Encoding::kAnsi;
    std::string host = HostPath(fileName);
    if (host.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // Shared with other readers; a writer rewriting the file in place is waited for.
    win::FileLock turn(host, win::FileLock::kShared);
    if (turn.Fd() < 0) {
        SetLastError(turn.Error());
        return false;
    }
    // A FIFO, a device or a socket is no settings file: Windows refuses a device path for a
    // file's data, and reading one here could block or never end.
    struct stat st;
    if (::fstat(turn.Fd(), &st) != 0 || !S_ISREG(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return LoadFrom(turn.Fd());
}

bool Document::LoadFrom(int fd) {
    lines_.clear();
    index_.reset();
    encoding_ = Encoding::kAnsi;
    if (!win::MayAccess(fd, win::kAccessRead)) return false;
    std::string bytes;
    char buf[65536];
    for (off_t at = 0;;) {
        ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        at += n;
    }
    encoding_ = Detect(bytes);
    SetText(Decode(bytes, encoding_));
    SetLastError(ERROR_SUCCESS);
    return true;
}

bool Document::Save(const std::u16string& fileName) const {
    return win::ReplaceFileContent(HostPath(fileName), Encode(Text(), encoding_)) == ERROR_SUCCESS;
}

void Document::BuildIndex() {
    auto index = std::make_shared<Index>();
    Range* open = nullptr;
    std::unordered_map<std::u16string, size_t>* keys = nullptr;
    for (size_t i = 0; i < lines_.size(); ++i) {
        std::u16string_view name;
        if (HeaderName(lines_[i], name)) {
            if (open) open->end = i;
            open = nullptr;
            keys = nullptr;
            if (!name.empty()) index->sections.emplace_back(name);
            auto [it, added] = index->firstSection.try_emplace(Folded(name), Range{i, lines_.size()});
            // Only the first section of a name is read; later ones are skipped.
            if (added) {
                open = &it->second;
                keys = &index->keys[i];
            }
            continue;
        }
        std::u16string_view k, v;
        if (keys && !IsCommentOrBlank(lines_[i]) && SplitKeyLine(lines_[i], k, v)) keys->try_emplace(Folded(k), i);
    }
    if (open) open->end = lines_.size();
    index_ = std::move(index);
}

bool Document::FindSection(std::u16string_view section, Range& range) const {
    if (index_) {
        auto it = index_->firstSection.find(Folded(TrimView(section)));
        if (it == index_->firstSection.end()) return false;
        range = it->second;
        return true;
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        std::u16string_view name;
        if (HeaderName(lines_[i], name) && SameName(name, TrimView(section))) {
            range.header = i;
            size_t j = i + 1;
            std::u16string_view dummy;
            while (j < lines_.size() && !HeaderName(lines_[j], dummy)) ++j;
            range.end = j;
            return true;
        }
    }
    return false;
}

bool Document::FindKey(const Range& range, std::u16string_view key, size_t& line) const {
    std::u16string_view want = TrimView(key);
    if (index_) {
        auto keys = index_->keys.find(range.header);
        if (keys == index_->keys.end()) return false;
        auto it = keys->second.find(Folded(want));
        if (it == keys->second.end()) return false;
        line = it->second;
        return true;
    }
    for (size_t i = range.header + 1; i < range.end; ++i) {
        if (IsCommentOrBlank(lines_[i])) continue;
        std::u16string_view k, v;
        if (!SplitKeyLine(lines_[i], k, v)) continue;
        if (SameName(k, want)) {
            line = i;
            return true;
        }
    }
    return false;
}

std::vector<std::u16string> Document::Sections() const {
    if (index_) return index_->sections;
    std::vector<std::u16string> out;
    for (const auto& l : lines_) {
        std::u16string_view name;
        if (HeaderName(l, name) && !name.empty()) out.emplace_back(name);
    }
    return out;
}

bool Document::HasSection(std::u16string_view section) const {
    Range r;
    return FindSection(section, r);
}

std::vector<std::u16string> Document::Keys(std::u16string_view section) const {
    std::vector<std::u16string> out;
    Range r;
    if (!FindSection(section, r)) return out;
    for (size_t i = r.header + 1; i < r.end; ++i) {
        if (IsCommentOrBlank(lines_[i])) continue;
        std::u16string_view k, v;
        if (SplitKeyLine(lines_[i], k, v) && !k.empty()) out.emplace_back(k);
    }
    return out;
}

bool Document::Read(std::u16string_view section, std::u16string_view key, std::u16string& value) const {
    Range r;
    size_t line;
    if (!FindSection(section, r) || !FindKey(r, key, line)) return false;
    std::u16string_view k, v;
    SplitKeyLine(lines_[line], k, v);
    value = Unquote(v);
    return true;
}

std::vector<std::u16string> Document::SectionLines(std::u16string_view section) const {
    std::vector<std::u16string> out;
    Range r;
    if (!FindSection(section, r)) return out;
    for (size_t i = r.header + 1; i < r.end; ++i)
        if (!IsCommentOrBlank(lines_[i])) out.emplace_back(TrimView(lines_[i]));
    return out;
}

bool Document::ReadsBack(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    auto breaks = [](std::u16string_view t) { return t.find_first_of(u"\r\n") != std::u16string_view::npos; };
    if (breaks(section) || breaks(key) || breaks(value)) return false;
    std::u16string_view k = TrimView(key);
    if (k.find(u'=') != std::u16string_view::npos) return false;
    if (!k.empty() && k.front() == u';') return false;
    std::u16string_view v = TrimView(value);
    return k.empty() || k.front() != u'[' || v.empty() || v.back() != u']';
}

bool Document::Write(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    if (!ReadsBack(section, key, value)) return false;
    index_.reset();
    std::u16string_view sect = TrimView(section);
    std::u16string_view k = TrimView(key);
    Range r;
    if (!FindSection(sect, r)) {
        lines_.push_back(u"[" + std::u16string(sect) + u"]");
        lines_.push_back(std::u16string(k) + u"=" + std::u16string(value));
        return true;
    }
    size_t line;
    if (FindKey(r, k, line)) {
        std::u16string_view oldKey, oldValue;
        SplitKeyLine(lines_[line], oldKey, oldValue);
        lines_[line] = std::u16string(oldKey) + u"=" + std::u16string(value);
        return true;
    }
    // After the last line of the section that is not blank.
    size_t at = r.end;
    while (at > r.header + 1 && TrimView(lines_[at - 1]).empty()) --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::u16string(k) + u"=" + std::u16string(value));
    return true;
}

void Document::DeleteKey(std::u16string_view section, std::u16string_view key) {
    index_.reset();
    Range r;
    size_t line;
    if (FindSection(section, r) && FindKey(r, key, line))
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
}

void Document::EraseSection(std::u16string_view section) {
    index_.reset();
    Range r;
    while (FindSection(section, r))
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(r.header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(r.end));
}

bool ChangeFile(const std::u16string& fileName, const std::function<bool(Document&, bool existed)>& change) {
    std::string host = HostPath(fileName);
    win::FileLock turn(host, win::FileLock::kExclusive);
    if (turn.Error() != ERROR_SUCCESS) {
        SetLastError(turn.Error());
        return false;
    }
    Document doc;
    bool existed = turn.Fd() >= 0;
    if (existed && !doc.LoadFrom(turn.Fd())) return false;
    if (!change(doc, existed)) {
        SetLastError(ERROR_SUCCESS);
        return true;
    }
    return doc.Save(fileName);
}

}  // namespace profile

namespace {

using profile::kMaxRead;

// Copies a list of names: each ended by a zero, the list by a second zero. A list that does
// not fit is cut and ends with two zeros; the answer is then size - 2.
template <class C>
DWORD CopyList(const std::vector<std::basic_string<C>>& names, C* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    size = std::min<DWORD>(size, kMaxRead + 1);
    if (size == 1) {
        buffer[0] = 0;
        return 0;
    }
    size_t pos = 0;  // never past size - 1: a name is copied only with room for both zeros
    for (const auto& n : names) {
        if (n.size() + 2 > size - pos) {
            size_t room = pos + 2 <= size ? size - 2 - pos : 0;
            std::memcpy(buffer + pos, n.data(), std::min(room, n.size()) * sizeof(C));
            buffer[size - 2] = 0;
            buffer[size - 1] = 0;
            return size - 2;
        }
        std::memcpy(buffer + pos, n.data(), n.size() * sizeof(C));
        pos += n.size();
        buffer[pos++] = 0;
    }
    buffer[pos] = 0;
    if (pos == 0) buffer[1] = 0;
    return static_cast<DWORD>(pos);
}

template <class C>
DWORD CopyValue(std::basic_string_view<C> value, C* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    size = std::min<DWORD>(size, kMaxRead + 1);
    DWORD n = static_cast<DWORD>(std::min<size_t>(value.size(), size - 1));
    std::memcpy(buffer, value.data(), n * sizeof(C));
    buffer[n] = 0;
    return n;
}

std::u16string Wide(LPCSTR s) { return s ? codepage::ToUtf16(s, CP_ACP) : std::u16string(); }

UINT ParseProfileInt(std::u16string_view v, int defaultValue, bool found) {
    if (!found) return static_cast<UINT>(defaultValue);
    size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) negative = v[i++] == u'-';
    uint32_t value = 0;
    if (i + 1 < v.size() && v[i] == u'0' && (v[i + 1] == u'x' || v[i + 1] == u'X')) {
        for (i += 2; i < v.size(); ++i) {
            char16_t c = v[i];
            int d = (c >= u'0' && c <= u'9') ? c - u'0' : (c >= u'a' && c <= u'f') ? c - u'a' + 10
                                                       : (c >= u'A' && c <= u'F') ? c - u'A' + 10 : -1;
            if (d < 0) break;
            value = value * 16 + static_cast<uint32_t>(d);
        }
    } else {
        for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) value = value * 10 + static_cast<uint32_t>(v[i] - u'0');
    }
    return negative ? static_cast<UINT>(0u - value) : value;
}

std::u16string DefaultText(LPCWSTR def) {
    std::u16string d = def ? def : u"";
    while (!d.empty() && (d.back() == u' ' || d.back() == u'\t')) d.pop_back();
    return d;
}

const char16_t kWinIni[] = u"win.ini";

// An open descriptor, closed with its owner.
struct OpenFile {
    int fd = -1;
    explicit OpenFile(int f) : fd(f) {}
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
    OpenFile(OpenFile&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    OpenFile& operator=(OpenFile&& other) noexcept {
        std::swap(fd, other.fd);
        return *this;
    }
};

// A parsed file kept for reading, with what identified the file when it was read, and the file
// held open: the share modes of other opens are seen through it, and while it is open no other
// file can take its inode number.
struct CachedFile {
    OpenFile file;
    std::string host;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};
    std::shared_ptr<const profile::Document> doc;
    uint64_t used = 0;
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

int64_t Nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

bool Unchanged(const CachedFile& c, const struct stat& st) {
    return c.dev == st.st_dev && c.ino == st.st_ino && c.size == st.st_size &&
           SameTime(c.mtime, st.st_mtim) && SameTime(c.ctime, st.st_ctim);
}

// The parsed file for a read, with the read's error (ERROR_SUCCESS, or why the file reads as
// empty). A file is parsed again only when its identity, size or times changed (a write replaces
// the file, so it always shows); a few files are kept, the one used longest ago goes first. Every
// read, of a kept file too, is refused while another open denies reading, as the platform's open
// for the read would be.
std::shared_ptr<const profile::Document> ReadDocument(const char16_t* fileName, DWORD& error) {
    constexpr size_t kKeptFiles = 8;
    static std::vector<CachedFile> cache;
    static uint64_t tick = 0;
    std::lock_guard<std::mutex> lock(profile::CacheLock());
    std::string host = profile::HostPath(fileName);
    struct stat st;
    bool regular = !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    auto it = std::find_if(cache.begin(), cache.end(), [&](const CachedFile& c) { return c.host == host; });
    if (regular && it != cache.end() && Unchanged(*it, st)) {
        if (!win::MayAccess(it->file.fd, win::kAccessRead)) {
            error = ERROR_SHARING_VIOLATION;
            return std::make_shared<profile::Document>();
        }
        it->used = ++tick;
        error = ERROR_SUCCESS;
        return it->doc;
    }
    if (it != cache.end()) cache.erase(it);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    auto doc = std::make_shared<profile::Document>();
    try {
        bool loaded = doc->Load(fileName);
        error = loaded ? ERROR_SUCCESS : GetLastError();
        if (!loaded || !regular) return doc;
        doc->BuildIndex();
    } catch (const std::bad_alloc&) {
        // A file too large for memory reads as an unreadable one; nothing is raised to the caller.
        doc->Clear();
        error = ERROR_NOT_ENOUGH_MEMORY;
        return doc;
    }
    // File times advance by clock ticks: a file changed just before it was read could change
    // again with the same time and size, so such a copy is not kept.
    constexpr int64_t kTimeTick = 100000000;  // well above the coarsest tick
    if (Nanoseconds(now) - std::max(Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)) < kTimeTick) return doc;
    OpenFile file(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat opened;
    if (file.fd < 0 || ::fstat(file.fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
        return doc;
    if (cache.size() >= kKeptFiles)
        cache.erase(std::min_element(cache.begin(), cache.end(),
                                     [](const CachedFile& a, const CachedFile& b) { return a.used < b.used; }));
    cache.push_back(
        CachedFile{std::move(file), host, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, doc, ++tick});
    return doc;
}

// What a string read answers before it is copied out: a list (sections or keys) or a value.
struct ReadAnswer {
    bool list = false;
    std::vector<std::u16string> names;
    std::u16string value;
    DWORD error = ERROR_SUCCESS;
};

ReadAnswer ReadString(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPCWSTR fileName) {
    DWORD error = ERROR_SUCCESS;
    auto doc = ReadDocument(fileName ? fileName : kWinIni, error);
    ReadAnswer a;
    if (!section || !key) {
        a.list = true;
        a.names = section ? doc->Keys(section) : doc->Sections();
        a.error = error;
        return a;
    }
    if (doc->Read(section, key, a.value)) return a;
    a.value = DefaultText(defaultValue);
    a.error = error;
    return a;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName) {
    if (!buffer || size == 0) return 0;
    ReadAnswer a = ReadString(section, key, defaultValue, fileName);
    DWORD n = a.list ? CopyList(a.names, buffer, size) : CopyValue<char16_t>(a.value, buffer, size);
    SetLastError(a.error);
    return n;
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
    if (!buffer || size == 0) return 0;
    std::u16string s = Wide(section), k = Wide(key), d = Wide(defaultValue), f = Wide(fileName);
    ReadAnswer a = ReadString(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr,
                              defaultValue ? d.c_str() : nullptr, fileName ? f.c_str() : nullptr);
    DWORD n;
    if (a.list) {
        // Narrowed name by name, then cut in bytes as the wide form cuts in characters.
        std::vector<std::string> names;
        names.reserve(a.names.size());
        for (const auto& name : a.names) names.push_back(codepage::FromUtf16(name, CP_ACP));
        n = CopyList(names, buffer, size);
    } else {
        n = CopyValue<char>(codepage::FromUtf16(a.value, CP_ACP), buffer, size);
    }
    SetLastError(a.error);
    return n;
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, int defaultValue, LPCWSTR fileName) {
    if (!section || !key) return static_cast<UINT>(defaultValue);
    DWORD error = ERROR_SUCCESS;
    auto doc = ReadDocument(fileName ? fileName : kWinIni, error);
    std::u16string value;
    bool found = doc->Read(section, key, value);
    SetLastError(error);
    return ParseProfileInt(value, defaultValue, found);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    std::u16string s = Wide(section), k = Wide(key), f = Wide(fileName);
    return GetPrivateProfileIntW(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr, defaultValue,
                                 fileName ? f.c_str() : nullptr);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
    if (!section) {
        // All null: flush the cache; nothing is cached here.
        if (!key && !value) {
            SetLastError(ERROR_SUCCESS);
            return TRUE;
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A line the file would give back as something else is not written at all.
    if (key && value && !profile::Document::ReadsBack(section, key, value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return profile::ChangeFile(fileName ? fileName : kWinIni, [&](profile::Document& doc, bool existed) {
        if (!key) {
            if (!existed || !doc.HasSection(section)) return false;
            doc.EraseSection(section);
        } else if (!value) {
            std::u16string old;
            if (!existed || !doc.Read(section, key, old)) return false;
            doc.DeleteKey(section, key);
        } else {
            doc.Write(section, key, value);
        }
        return true;
    }) ? TRUE : FALSE;
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    std::u16string s = Wide(section), k = Wide(key), v = Wide(value), f = Wide(fileName);
    return WritePrivateProfileStringW(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr,
                                      value ? v.c_str() : nullptr, fileName ? f.c_str() : nullptr);
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName) {
    if (!buffer || size == 0) return 0;
    DWORD error = ERROR_SUCCESS;
    auto doc = ReadDocument(fileName ? fileName : kWinIni, error);
    DWORD n = CopyList(section ? doc->SectionLines(section) : std::vector<std::u16string>{}, buffer, size);
    SetLastError(error);
    return n;
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName) {
    return GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, size, fileName ? fileName : kWinIni);
}

DWORD GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size) {
    return GetPrivateProfileStringW(section, key, defaultValue, buffer, size, kWinIni);
}
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) {
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, "win.ini");
}
UINT GetProfileIntW(LPCWSTR section, LPCWSTR key, int defaultValue) {
    return GetPrivateProfileIntW(section, key, defaultValue, kWinIni);
}
UINT GetProfileIntA(LPCSTR section, LPCSTR key, int defaultValue) {
    return GetPrivateProfileIntA(section, key, defaultValue, "win.ini");
}
BOOL WriteProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value) {
    return WritePrivateProfileStringW(section, key, value, kWinIni);
}
BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileStringA(section, key, value, "win.ini");
}
