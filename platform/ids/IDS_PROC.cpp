/*
 * Looks up user-visible texts by section and key in a catalogue loaded from a file, and answers a
 * marker where there is none. Loading builds upper-cased maps, and lookups upper-case their
 * arguments the same way, so case never matters. Calls without a section use the current one,
 * which must be set beforehand. The I18N functions forward to the instance that Startup places in
 * the global holder.
 */
#include "platform/ids/IDS_PROC.h"

#include "platform/win/Profile.h"

ZRQ_IDS_Holder _g_IDS = {{0, 0}, nullptr};
int32_t _gBottomBuf = 0;

namespace {

std::u16string Upper(const UnicodeString& s) { return s.UpperCase().str(); }

// Works left to right and consumes a recognised pair whole, so two backslashes and an n become one
// backslash and an n, not a line feed. An unknown pair such as \q, or a lone backslash at the end,
// stays as written.
std::u16string Unescape(const std::u16string& s) {
    std::u16string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            char16_t n = s[i + 1];
            if (n == u'n' || n == u't' || n == u'r' || n == u'\\') {
                r += n == u'n' ? u'\n' : n == u't' ? u'\t' : n == u'r' ? u'\r' : u'\\';
                ++i;
                continue;
            }
        }
        r += s[i];
    }
    return r;
}

std::mutex& HolderLock() {
    static std::mutex m;
    return m;
}

}  // namespace

UnicodeString IDS_Marker(const UnicodeString& section, const UnicodeString& key) {
    return u"[" + section + u"::" + key + u"]";
}

bool ZRQ_IDS::Load(const UnicodeString& fileName) {
    profile::Document doc;
    bool ok = doc.Load(fileName.str());
    std::map<std::u16string, std::map<std::u16string, std::u16string>> texts;
    for (const auto& section : doc.Sections()) {
        auto& keys = texts[Upper(section)];
        for (const auto& key : doc.Keys(section)) {
            std::u16string v;
            // Keys that differ only in case share one slot, and the first one read keeps it.
            if (doc.Read(section, key, v) && !keys.count(Upper(key))) keys[Upper(key)] = Unescape(v);
        }
    }
    std::lock_guard<std::mutex> lock(lock_);
    // Runs whatever ok says, so a reload replaces the earlier texts instead of merging with them.
    texts_ = std::move(texts);
    return ok;
}

void ZRQ_IDS::SetSect(const UnicodeString& section) {
    std::lock_guard<std::mutex> lock(lock_);
    section_ = section;
}

UnicodeString ZRQ_IDS::GetSect() const {
    std::lock_guard<std::mutex> lock(lock_);
    return section_;
}

bool ZRQ_IDS::Has(const UnicodeString& section, const UnicodeString& key) const {
    std::lock_guard<std::mutex> lock(lock_);
    auto s = texts_.find(Upper(section));
    return s != texts_.end() && s->second.count(Upper(key));
}

// GetSect returns a copy and releases lock_ before the overload takes it; std::mutex is not
// recursive, so holding it across the call would deadlock.
UnicodeString ZRQ_IDS::ValueS(const UnicodeString& key) const { return ValueS(GetSect(), key); }

UnicodeString ZRQ_IDS::ValueS(const UnicodeString& section, const UnicodeString& key) const {
    std::lock_guard<std::mutex> lock(lock_);
    auto s = texts_.find(Upper(section));
    if (s != texts_.end()) {
        auto k = s->second.find(Upper(key));
        if (k != s->second.end()) return UnicodeString(k->second);
    }
    return IDS_Marker(section, key);
}

UnicodeString ZRQ_IDS::ValueEvalSect_VA(const UnicodeString& section, const UnicodeString& key,
                                        const BTL::FormatArgs& args) const {
    // A marker is shown as it is: the arguments have no place in it.
    if (!Has(section, key)) return IDS_Marker(section, key);
    return BTL::FormatOutsideText(ValueS(section, key), args, 0, "ZRQ_IDS::ValueEval");
}

UnicodeString ZRQ_IDS::ValueEval_VA(const UnicodeString& key, const BTL::FormatArgs& args) const {
    return ValueEvalSect_VA(GetSect(), key, args);
}

ZRQ_IDS* ZRQ_IDS::Startup(const UnicodeString& fileName) {
    auto* ids = new ZRQ_IDS;
    // The result is dropped: an unreadable file still gives an installed instance.
    ids->Load(fileName);
    std::lock_guard<std::mutex> lock(HolderLock());
    delete _g_IDS.instance;
    _g_IDS.instance = ids;
    // The holder keeps ownership; the pointer is good only until the next Startup or Shutdown.
    return ids;
}

void ZRQ_IDS::Shutdown() {
    std::lock_guard<std::mutex> lock(HolderLock());
    delete _g_IDS.instance;
    // Cleared so that a second Shutdown deletes nothing and the I18N functions go back to markers.
    _g_IDS.instance = nullptr;
}

void I18N_SetSect(const UnicodeString& section) {
    if (_g_IDS.instance) _g_IDS.instance->SetSect(section);
}

UnicodeString I18N_Value(const UnicodeString& key) {
    // Without an instance there is no current section, so the key Title gives "[::Title]".
    return _g_IDS.instance ? _g_IDS.instance->ValueS(key) : IDS_Marker(UnicodeString(), key);
}

UnicodeString I18N_Value(const UnicodeString& section, const UnicodeString& key) {
    return _g_IDS.instance ? _g_IDS.instance->ValueS(section, key) : IDS_Marker(section, key);
}

UnicodeString I18N_ValueEvalSect_VA(const UnicodeString& section, const UnicodeString& key, const BTL::FormatArgs& args) {
    if (!_g_IDS.instance) return IDS_Marker(section, key);
    return _g_IDS.instance->ValueEvalSect_VA(section, key, args);
}
