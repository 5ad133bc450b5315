// The regional settings live where the platform keeps them, in the registry under
// HKCU\Control Panel\International, with the platform's value names. A value that is absent takes
// its default from the one table of defaults (RegionalSettings' initialisers). What was read is
// kept until the hive changes, because the code-page conversions ask at every call.
#include "platform/win/International.h"

#include <atomic>
#include <mutex>
#include <string>

#include "platform/win/Kernel32.h"
#include "platform/win/Registry.h"

namespace {

const char16_t kKey[] = u"Control Panel\\International";

std::mutex& Guard() {
    static std::mutex m;
    return m;
}

struct Cache {
    bool valid = false;
    uint64_t generation = 0;
    uint64_t environment = 0;  // EnvironmentChanges() and registry::Changes() when last looked
    uint64_t changes = 0;
    uint64_t version = 1;  // raised whenever the values change or are set
    RegionalSettings settings;
};

Cache& TheCache() {
    static Cache c;
    return c;
}

bool ReadText(HKEY key, const char16_t* name, std::u16string& out) {
    DWORD size = 0;
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS) return false;
    std::u16string buf(size / 2 + 1, u'\0');
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, buf.data(), &size) != ERROR_SUCCESS) return false;
    out = buf.c_str();
    return true;
}

void ReadChar(HKEY key, const char16_t* name, char16_t& out) {
    std::u16string s;
    if (ReadText(key, name, s)) out = s.empty() ? u'\0' : s[0];
}

void ReadString(HKEY key, const char16_t* name, std::u16string& out) {
    std::u16string s;
    if (ReadText(key, name, s)) out = s;
}

void ReadHex(HKEY key, const char16_t* name, LONG& out) {
    std::u16string s;
    if (!ReadText(key, name, s) || s.empty()) return;
    uint32_t v = 0;
    for (char16_t c : s) {
        int d = (c >= u'0' && c <= u'9') ? c - u'0' : (c >= u'a' && c <= u'f') ? c - u'a' + 10
                                                    : (c >= u'A' && c <= u'F') ? c - u'A' + 10 : -1;
        if (d < 0) return;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    out = static_cast<LONG>(v);
}

void ReadNumber(HKEY key, const char16_t* name, UINT& out) {
    std::u16string s;
    if (!ReadText(key, name, s) || s.empty()) return;
    uint32_t v = 0;
    for (char16_t c : s) {
        if (c < u'0' || c > u'9') return;
        v = v * 10 + static_cast<uint32_t>(c - u'0');
    }
    out = v;
}

RegionalSettings ReadAll() {
    RegionalSettings s;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return s;
    ReadNumber(key, u"ACP", s.ansiCodePage);
    ReadChar(key, u"sDecimal", s.decimalSeparator);
    ReadChar(key, u"sThousand", s.thousandSeparator);
    ReadChar(key, u"sDate", s.dateSeparator);
    ReadChar(key, u"sTime", s.timeSeparator);
    ReadString(key, u"sShortDate", s.shortDateFormat);
    ReadString(key, u"sLongDate", s.longDateFormat);
    ReadString(key, u"sShortTime", s.shortTimeFormat);
    ReadString(key, u"sTimeFormat", s.longTimeFormat);
    ReadString(key, u"s1159", s.timeAMString);
    ReadString(key, u"s2359", s.timePMString);
    ReadString(key, u"sCurrency", s.currencyString);
    ReadString(key, u"LocaleName", s.localeName);
    ReadHex(key, u"Locale", s.localeId);
    RegCloseKey(key);
    return s;
}

void WriteText(HKEY key, const char16_t* name, const std::u16string& value) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
}

std::u16string Hex8(uint32_t v) {
    static const char16_t* d = u"0123456789ABCDEF";
    std::u16string s(8, u'0');
    for (int i = 7; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = d[v & 15];
    return s;
}

std::u16string Decimal(uint32_t v) {
    std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

}  // namespace

RegionalSettings DefaultRegionalSettings() { return RegionalSettings{}; }

namespace {

// The cache brought up to date with the registry; the caller holds the guard.
// Placing the hive scans the environment; while neither the environment (through the platform)
// nor any hive changed, what was read holds without that.
const RegionalSettings& Fresh() {
    Cache& c = TheCache();
    const uint64_t environment = EnvironmentChanges();
    if (c.valid && c.environment == environment && c.changes == registry::Changes()) return c.settings;
    uint64_t g = registry::Generation(HKEY_CURRENT_USER);
    // Counted before the settings are read: a change while they are read makes the next call
    // read them again.
    const uint64_t changes = registry::Changes();
    if (!c.valid || c.generation != g) {
        // Any change of the user's hive lands here; only a change of these values counts.
        RegionalSettings now = ReadAll();
        if (!c.valid || !(now == c.settings)) ++c.version;
        c.settings = std::move(now);
        c.generation = g;
        c.valid = true;
    }
    c.environment = environment;
    c.changes = changes;
    return c.settings;
}

// The separator and the code page, which the conversions ask for at every number and text, also
// without the guard: each published with the count of changes it holds for (plus one, so that
// nothing published reads as nothing), valid while that count stays.
std::atomic<uint64_t> gDecimalSeparator{0}, gAnsiCodePage{0};
// The settings' version likewise, with the key it holds for beside it.
std::atomic<uint64_t> gVersion{0}, gVersionKey{0};

uint64_t ChangeKey() {
    return ((EnvironmentChanges() + registry::Changes()) & 0xFFFFFFFFFFFFull) + 1;
}

bool Published(const std::atomic<uint64_t>& slot, uint64_t key, uint32_t& value) {
    const uint64_t packed = slot.load(std::memory_order_acquire);
    if ((packed >> 16) != key) return false;
    value = static_cast<uint32_t>(packed & 0xFFFF);
    return true;
}

void Publish(std::atomic<uint64_t>& slot, uint32_t value) {
    const Cache& c = TheCache();
    const uint64_t key = ((c.environment + c.changes) & 0xFFFFFFFFFFFFull) + 1;
    slot.store(key << 16 | (value & 0xFFFF), std::memory_order_release);
}

}  // namespace

RegionalSettings GetRegionalSettings() {
    std::lock_guard<std::mutex> lock(Guard());
    return Fresh();
}

char16_t GetDecimalSeparatorSetting() {
    uint32_t value = 0;
    if (Published(gDecimalSeparator, ChangeKey(), value)) return static_cast<char16_t>(value);
    std::lock_guard<std::mutex> lock(Guard());
    const char16_t separator = Fresh().decimalSeparator;
    Publish(gDecimalSeparator, separator);
    return separator;
}

UINT GetAnsiCodePageSetting() {
    uint32_t value = 0;
    if (Published(gAnsiCodePage, ChangeKey(), value)) return value;
    std::lock_guard<std::mutex> lock(Guard());
    const UINT codePage = Fresh().ansiCodePage;
    // Code pages above 16 bits are not published: they take the guarded way every time.
    if (codePage <= 0xFFFF) Publish(gAnsiCodePage, codePage);
    return codePage;
}

uint64_t RegionalSettingsVersion() {
    // Without the guard while nothing changed: the key is withdrawn while the version is
    // written, so a version read between two equal keys is the one published for that key.
    const uint64_t key = ChangeKey();
    if (gVersionKey.load(std::memory_order_acquire) == key) {
        const uint64_t version = gVersion.load(std::memory_order_acquire);
        if (gVersionKey.load(std::memory_order_acquire) == key) return version;
    }
    std::lock_guard<std::mutex> lock(Guard());
    Fresh();
    const Cache& c = TheCache();
    gVersionKey.store(0, std::memory_order_release);
    gVersion.store(c.version, std::memory_order_release);
    gVersionKey.store(((c.environment + c.changes) & 0xFFFFFFFFFFFFull) + 1, std::memory_order_release);
    return c.version;
}

void SetRegionalSettings(const RegionalSettings& s) {
    std::lock_guard<std::mutex> lock(Guard());
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        // Without a registry to write to, the settings still hold for this process.
        TheCache().settings = s;
        TheCache().generation = registry::Generation(HKEY_CURRENT_USER);
        TheCache().valid = true;
        ++TheCache().version;
        // No change is counted: what was published is withdrawn.
        gDecimalSeparator.store(0, std::memory_order_release);
        gAnsiCodePage.store(0, std::memory_order_release);
        gVersionKey.store(0, std::memory_order_release);
        return;
    }
    WriteText(key, u"ACP", Decimal(s.ansiCodePage));
    WriteText(key, u"sDecimal", std::u16string(1, s.decimalSeparator));
    WriteText(key, u"sThousand", std::u16string(1, s.thousandSeparator));
    WriteText(key, u"sDate", std::u16string(1, s.dateSeparator));
    WriteText(key, u"sTime", std::u16string(1, s.timeSeparator));
    WriteText(key, u"sShortDate", s.shortDateFormat);
    WriteText(key, u"sLongDate", s.longDateFormat);
    WriteText(key, u"sShortTime", s.shortTimeFormat);
    WriteText(key, u"sTimeFormat", s.longTimeFormat);
    WriteText(key, u"s1159", s.timeAMString);
    WriteText(key, u"s2359", s.timePMString);
    WriteText(key, u"sCurrency", s.currencyString);
    WriteText(key, u"LocaleName", s.localeName);
    WriteText(key, u"Locale", Hex8(static_cast<uint32_t>(s.localeId)));
    RegCloseKey(key);
    TheCache().valid = false;
    ++TheCache().version;
}

void ResetRegionalSettings() {
    std::lock_guard<std::mutex> lock(Guard());
    // Without the values the defaults apply again.
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    TheCache().valid = false;
    ++TheCache().version;
}
