/*
 * Finds a module's version record by searching the file's bytes for a magic, parses its Name=Value
 * lines and packs them into the binary block that VerQueryValueW walks. The size call and the fill
 * call both load and pack the file anew, so a caller asks for the size, allocates, has the block
 * filled and then queries it. Query results point into the caller's block and are valid only as
 * long as it is. Failures to load set the last error; a failed query just returns FALSE.
 */
#include "platform/win/Version.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/DataFile.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"

// The block that GetFileVersionInfoW fills:
//   "ZVB1", fixed info, u32 count, then per string: u16 name length, name, u16 value length,
//   value (UTF-16, with terminators), padding to 4 bytes, then u32 translation.
namespace {

std::string Magic() {
    // The halves are joined at run time. Written side by side they would become one literal, and a
    // search through the module holding this code could stop there instead of at the record.
    std::string m = ZENTA_VERSION_MAGIC_A;
    m += ZENTA_VERSION_MAGIC_B;
    return m;
}

bool FindRecord(const std::string& hostPath, std::string& lines) {
    // Read in one piece: modules are megabytes, and byte-wise reading makes every start slow.
    std::string bytes;
    if (!win::ReadDataFile(hostPath, bytes)) return false;
    std::string magic = Magic();
    size_t p = bytes.find(magic);
    if (p == std::string::npos) return false;
    size_t start = p + magic.size();
    // The closing newline and 0x7F are left out. From "A=1\n\n\x7F" the lines are "A=1\n", so the
    // last pair keeps its own newline.
    size_t end = bytes.find("\n\x7F", start);
    if (end == std::string::npos) return false;
    lines = bytes.substr(start, end - start);
    return true;
}

// Packs up to four dotted numbers, two to a DWORD: "6.1.7601.5" returns 0x00060001 and sets ls to
// 0x1DB10005. Missing parts stay 0, and reading stops at the first character that is neither digit
// nor dot, so "2.5 beta" counts as 2.5.0.0.
DWORD PackVersion(const std::string& text, DWORD& ls) {
    unsigned v[4] = {0, 0, 0, 0};
    size_t i = 0;
    for (int k = 0; k < 4 && i < text.size(); ++k) {
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') v[k] = v[k] * 10 + (text[i++] - '0');
        if (i < text.size() && text[i] == '.') ++i;
        else break;
    }
    ls = (v[2] << 16) | (v[3] & 0xFFFF);
    return (v[0] << 16) | (v[1] & 0xFFFF);
}

struct Parsed {
    VS_FIXEDFILEINFO fixed{};
    DWORD translation = 0x04B00407;  // low word language, high word code page
    std::vector<std::pair<std::u16string, std::u16string>> strings;
};

Parsed Parse(const std::string& lines) {
    Parsed r;
    size_t pos = 0;
    std::string fileVersion, productVersion;
    while (pos < lines.size()) {
        size_t nl = lines.find('\n', pos);
        std::string line = lines.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? lines.size() : nl + 1;
        size_t eq = line.find('=');
        // Blank lines, lines without '=' and lines with an empty name are skipped. Only the first
        // '=' divides, so a value may contain more of them.
        if (eq == std::string::npos || eq == 0) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "Translation") {
            unsigned long t = std::strtoul(value.c_str(), nullptr, 16);
            // The text has the language first, the stored DWORD has it in the low word: "040704B0"
            // becomes 0x04B00407.
            r.translation = static_cast<DWORD>(((t >> 16) & 0xFFFF) | ((t & 0xFFFF) << 16));
            continue;
        }
        // Both versions also stay in the list as strings. If a name comes twice, the last value
        // sets the number, while a query finds the first string.
        if (key == "FileVersion") fileVersion = value;
        if (key == "ProductVersion") productVersion = value;
        // A length word of the block counts the terminator too: longer texts are cut to fit it.
        std::u16string name = codepage::Utf8ToUtf16(key), text = codepage::Utf8ToUtf16(value);
        name.resize(std::min<size_t>(name.size(), 0xFFFE));
        text.resize(std::min<size_t>(text.size(), 0xFFFE));
        r.strings.emplace_back(std::move(name), std::move(text));
    }
    r.fixed.dwSignature = 0xFEEF04BD;
    r.fixed.dwStrucVersion = 0x00010000;
    r.fixed.dwFileVersionMS = PackVersion(fileVersion, r.fixed.dwFileVersionLS);
    // A record without a ProductVersion takes the numbers of its FileVersion.
    r.fixed.dwProductVersionMS = PackVersion(productVersion.empty() ? fileVersion : productVersion,
                                             r.fixed.dwProductVersionLS);
    r.fixed.dwFileOS = 0x40004;  // VOS_NT_WINDOWS32
    r.fixed.dwFileType = 2;      // VFT_DLL
    return r;
}

// The order and sizes here must match the walk in VerQueryValueW. Without strings the block is 4 +
// 52 + 4 + 4 = 64 bytes.
std::vector<char> Pack(const Parsed& p) {
    std::vector<char> out;
    auto put = [&](const void* d, size_t n) { out.insert(out.end(), static_cast<const char*>(d), static_cast<const char*>(d) + n); };
    put("ZVB1", 4);
    put(&p.fixed, sizeof p.fixed);
    uint32_t count = static_cast<uint32_t>(p.strings.size());
    put(&count, 4);
    for (const auto& [k, v] : p.strings) {
        // Lengths are in characters with the terminator, so "A" = "1" has lengths 2 and 2 and
        // takes 2 + 4 + 2 + 4 = 12 bytes.
        uint16_t kl = static_cast<uint16_t>(k.size() + 1), vl = static_cast<uint16_t>(v.size() + 1);
        put(&kl, 2);
        put(k.c_str(), kl * 2);
        put(&vl, 2);
        put(v.c_str(), vl * 2);
    }
    while (out.size() % 4) out.push_back(0);  // the translation words are read as DWORDs
    put(&p.translation, 4);
    return out;
}

bool Load(LPCWSTR fileName, std::vector<char>& block) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::string host = drivemap::ToHost(fileName);
    std::string lines;
    // An unmapped path, an unreadable file and a file without a record all give the same error.
    if (host.empty() || !FindRecord(host, lines)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return false;
    }
    block = Pack(Parse(lines));
    return true;
}

std::u16string Upper(std::u16string s) {
    // Changes ASCII letters only; other characters must match exactly in a query.
    for (auto& c : s) c = (c >= u'a' && c <= u'z') ? c - 32 : c;
    return s;
}

}  // namespace

DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, DWORD* handle) {
    // The handle carries nothing: it is zeroed here and ignored by GetFileVersionInfoW.
    if (handle) *handle = 0;
    std::vector<char> block;
    if (!Load(fileName, block)) return 0;
    return static_cast<DWORD>(block.size());
}

BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD, DWORD size, void* data) {
    std::vector<char> block;
    if (!data || !Load(fileName, block)) return FALSE;
    // A larger buffer is fine; the bytes after the block are left as they were.
    if (size < block.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block.data(), block.size());
    return TRUE;
}

BOOL VerQueryValueW(const void* block, LPCWSTR subBlock, void** buffer, UINT* length) {
    // The block must be one filled by GetFileVersionInfoW: no size is passed, so the walk below
    // follows the counts and lengths that Pack wrote.
    if (!block || !subBlock || !buffer || !length || std::memcmp(block, "ZVB1", 4) != 0) return FALSE;
    const char* p = static_cast<const char*>(block) + 4;
    auto* fixed = reinterpret_cast<const VS_FIXEDFILEINFO*>(p);
    p += sizeof(VS_FIXEDFILEINFO);
    // Upper case makes the query ignore case, so the paths compared below must be spelled in
    // capitals.
    std::u16string sub = Upper(subBlock);
    if (sub == u"\\" || sub.empty()) {
        *buffer = const_cast<VS_FIXEDFILEINFO*>(fixed);
        *length = sizeof(VS_FIXEDFILEINFO);
        return TRUE;
    }
    uint32_t count;
    std::memcpy(&count, p, 4);
    p += 4;
    const char* strings = p;
    // This pass only steps over the strings, because the translation stands behind them and its
    // place depends on their lengths.
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t kl, vl;
        std::memcpy(&kl, p, 2);
        p += 2 + kl * 2;
        std::memcpy(&vl, p, 2);
        p += 2 + vl * 2;
    }
    while ((p - static_cast<const char*>(block)) % 4) ++p;
    const DWORD* translation = reinterpret_cast<const DWORD*>(p);
    if (sub == u"\\VARFILEINFO\\TRANSLATION") {
        *buffer = const_cast<DWORD*>(translation);
        *length = 4;
        return TRUE;
    }
    const std::u16string prefix = u"\\STRINGFILEINFO\\";
    if (sub.compare(0, prefix.size(), prefix) != 0) return FALSE;
    size_t slash = sub.find(u'\\', prefix.size());
    if (slash == std::u16string::npos) return FALSE;
    std::u16string lang = sub.substr(prefix.size(), slash - prefix.size());
    DWORD t = *translation;
    static const char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string want;
    // Swaps the words back into path order: 0x04B00407 becomes 0x040704B0, so the path must name
    // "040704B0".
    unsigned code = ((t & 0xFFFF) << 16) | (t >> 16);
    for (int i = 7; i >= 0; --i) want += kHex[(code >> (i * 4)) & 0xF];
    if (lang != want) return FALSE;
    std::u16string name = sub.substr(slash + 1);
    p = strings;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t kl, vl;
        std::memcpy(&kl, p, 2);
        // The stored length counts the terminator, which must not be part of the compared name.
        std::u16string key(reinterpret_cast<const char16_t*>(p + 2), kl - 1);
        p += 2 + kl * 2;
        std::memcpy(&vl, p, 2);
        if (Upper(key) == name) {
            *buffer = const_cast<char*>(p + 2);
            *length = vl;
            return TRUE;
        }
        p += 2 + vl * 2;
    }
    return FALSE;
}
