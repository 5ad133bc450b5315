/*
 * Parses ini text from a stream into sorted maps and writes the maps back as text. DoLoad deals
 * with the headline, then replaces the sections; DoSave builds the complete text before it touches
 * the stream. Reads and writes of single keys go to the section picked by SetSection, and a load
 * drops that selection. CIniStream forwards to the back-end, while CIniStreamEx and
 * CIniStringStream also own a stream, which they detach from the back-end before deleting it.
 */
#include "baselib/config/BTL_IniStream.h"

#include <string>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FileNames.h"
#include "platform/win/CodePage.h"

namespace BTL {
namespace {

// Reads from the start whatever the current position is, and leaves the position behind the last
// byte read. A short read shortens the result, and a negative count gives an empty one.
std::string ReadAll(TStream* stream) {
    std::string bytes;
    int64_t size = stream->Size();
    stream->Position(0);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        int64_t n = stream->Read(bytes.data(), size);
        bytes.resize(static_cast<size_t>(n < 0 ? 0 : n));
    }
    return bytes;
}

UnicodeString FromAnsi(const std::string& b) { return UnicodeString(codepage::ToUtf16(b, CP_ACP)); }
std::string ToAnsi(const UnicodeString& s) { return codepage::FromUtf16(s.str(), CP_ACP); }

// Cuts blanks and control bytes at both ends. The cast to unsigned matters where char is signed:
// bytes from 128 up would be negative there and be trimmed like blanks.
std::string TrimBytes(const std::string& b) {
    size_t s = 0, e = b.size();
    while (s < e && static_cast<unsigned char>(b[s]) <= 32) ++s;
    while (e > s && static_cast<unsigned char>(b[e - 1]) <= 32) --e;
    return b.substr(s, e - s);
}

// Bytes up to the delimiter (consumed), or to the end.
std::string Until(const std::string& b, size_t& pos, char delimiter) {
    // From position 0 of "k=v" with '=' this returns "k" and moves pos to 2. Without a delimiter
    // pos becomes the size, so it never passes the end and a further call returns an empty string.
    size_t at = b.find(delimiter, pos);
    std::string r = b.substr(pos, at == std::string::npos ? std::string::npos : at - pos);
    pos = at == std::string::npos ? b.size() : at + 1;
    return r;
}

void SkipLine(const std::string& b, size_t& pos) { Until(b, pos, '\n'); }

}  // namespace

CIniStreamImp::~CIniStreamImp() = default;

CIniStreamImp::CSection* CIniStreamImp::Find(const UnicodeString& name) const {
    auto it = sections_.find(name);
    return it == sections_.end() ? nullptr : it->second.get();
}

CIniStreamImp::CSection* CIniStreamImp::FindOrCreate(const UnicodeString& name) {
    // The section lives on the heap behind a unique_ptr, so the returned pointer stays valid while
    // other sections are added.
    if (CSection* s = Find(name)) return s;
    auto made = std::make_unique<CSection>();
    made->name = name;
    CSection* s = made.get();
    sections_[name] = std::move(made);
    return s;
}

void CIniStreamImp::ClearSections() {
    // current_ points into the map and would dangle. Until the next SetSection, ReadString returns
    // its default and WriteString drops the value.
    current_ = nullptr;
    sections_.clear();
}

void CIniStreamImp::ReadHeadlineFromStream(TStream* stream) {
    if (!stream) return;
    std::string bytes = ReadAll(stream);
    stream->Position(0);
    // A first byte other than '[' means that the text opens with a headline.
    if (bytes.empty() || bytes[0] == '[') {
        headline = UnicodeString();
    } else {
        size_t pos = 0;
        headline = FromAnsi(Until(bytes, pos, '\r'));
        // The text ends at the '\r' but the line ends at the '\n', hence a second scan from 0.
        // "Title" followed by "\r\n" gives a five-character headline and stream position 7.
        size_t lineEnd = 0;
        SkipLine(bytes, lineEnd);
        stream->Position(static_cast<int64_t>(lineEnd));
    }
    if (OnReadHeadline) OnReadHeadline(AnsiString(headline));
}

void CIniStreamImp::SkipHeadlineFromStream(TStream* stream) {
    if (!stream) return;
    std::string bytes = ReadAll(stream);
    size_t pos = 0;
    if (!bytes.empty() && bytes[0] != '[') SkipLine(bytes, pos);
    stream->Position(static_cast<int64_t>(pos));
}

void CIniStreamImp::DoLoad(TStream* stream, bool utf8) {
    if (!stream) return;
    if (headline.IsEmpty()) {
        SkipHeadlineFromStream(stream);
    } else {
        ReadHeadlineFromStream(stream);
    }
    // Must be taken before ReadAll, which moves the position. ReadAll returns the stream from byte
    // 0, so this offset is also the index at which parsing starts.
    size_t pos = static_cast<size_t>(stream->Position());
    std::string b = ReadAll(stream);
    ClearSections();
    const size_t n = b.size();
    while (pos < n) {
        if (b[pos++] != '[') {
            SkipLine(b, pos);
            continue;
        }
        UnicodeString name = FromAnsi(Until(b, pos, ']'));
        if (OnLoadSection) OnLoadSection(AnsiString(name), static_cast<int>(pos));
        SkipLine(b, pos);
        // An empty name "[]" has no section: its keys are still parsed and reported to OnLoadKey
        // but not stored. A repeated name continues the existing section, and a repeated key takes
        // the later value.
        CSection* section = name.IsEmpty() ? nullptr : FindOrCreate(name);
        // Stops in front of the next '[' without consuming it, so that the outer loop finds the
        // header there. A NUL ends the section too.
        while (pos < n && b[pos] != 0 && b[pos] != '[') {
            unsigned char first = static_cast<unsigned char>(b[pos]);
            // Below 32 covers the '\r' or '\n' of an empty line as well as a leading tab. A
            // leading space is 32, so such a line is still parsed and its key trimmed.
            if (first < 32 || first == ';') {
                SkipLine(b, pos);
                continue;
            }
            UnicodeString key = FromAnsi(TrimBytes(Until(b, pos, '=')));
            std::string raw = TrimBytes(Until(b, pos, '\r'));
            std::string value = raw;
            // Quotes keep outer blanks, since the trimming came before: "\" x \"" becomes " x ".
            // The size test leaves a lone quote as it is. The callback below gets the raw form
            // with its quotes.
            if (value.size() > 1 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            // The utf8 flag applies to the value alone; section names and keys are decoded from
            // the ANSI code page either way.
            UnicodeString text = utf8 ? UnicodeString::FromUtf8(value) : FromAnsi(value);
            if (section) section->keys[key] = text;
            if (OnLoadKey) OnLoadKey(AnsiString(key), AnsiString(raw), static_cast<int>(pos));
            SkipLine(b, pos);
        }
    }
    stream->Position(static_cast<int64_t>(n));
}

void CIniStreamImp::DoSave(TStream* stream, bool utf8) {
    if (!stream) return;
    // Built from the headline and the maps alone, so comment lines skipped by a load are gone
    // after a save.
    std::string out;
    if (!headline.IsEmpty()) out += ToAnsi(headline) + "\r\n\r\n";
    // Runs on across sections: two keys in the first section and one in the second are reported as
    // 0, 1 and 2.
    int index = 0;
    for (const auto& [name, section] : sections_) {
        // A section emptied by EraseSection, or merely selected by SetSection, is not written.
        if (section->keys.empty()) continue;
        if (OnSaveSection) OnSaveSection(AnsiString(name));
        out += "[" + ToAnsi(name) + "]\r\n";
        for (const auto& [key, value] : section->keys) {
            if (OnSaveKey) OnSaveKey(AnsiString(key), AnsiString(value), index);
            ++index;
            out += ToAnsi(key) + "=" + (utf8 ? value.ToUtf8() : ToAnsi(value)) + "\r\n";
        }
        out += "\r\n";
    }
    // The old content is dropped only now, so a callback that throws during the build leaves the
    // stream as it was.
    stream->Size(0);
    stream->Position(0);
    if (!out.empty()) stream->WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}

void CIniStreamImp::SetSection(const UnicodeString& name) {
    // After a load current_ is null, so selecting the same name again gets past this test and
    // finds the new section.
    if (current_ && current_->name == name) return;
    AIniImp::SetSection(name);
    // Selecting an unknown name creates it, and SectionExists reports it from then on.
    current_ = name.IsEmpty() ? nullptr : FindOrCreate(name);
}

// Without a file name the data counts as existing. The "::" is needed to reach the global function
// instead of this method.
bool CIniStreamImp::FileExists() { return GetFile().IsEmpty() || ::FileExists(GetFile()); }

bool CIniStreamImp::SectionExists(const UnicodeString& section) { return Find(section) != nullptr; }

bool CIniStreamImp::KeyExists(const UnicodeString& section, const UnicodeString& key) {
    CSection* s = Find(section);
    return s && s->keys.count(key);
}

bool CIniStreamImp::KeyExists2(const UnicodeString& key) { return current_ && current_->keys.count(key); }

// Appends to the list without clearing it, and includes sections that have no keys, unlike
// GetStrings.
void CIniStreamImp::ReadSections(TStrings* list) {
    for (const auto& [name, section] : sections_) list->Add(name);
}

void CIniStreamImp::ReadKeys(const UnicodeString& section, TStrings* list) {
    if (CSection* s = Find(section))
        for (const auto& [key, value] : s->keys) list->Add(key);
}

void CIniStreamImp::ReadValues(const UnicodeString& section, TStrings* list) {
    if (CSection* s = Find(section))
        for (const auto& [key, value] : s->keys) list->Add(value);
}

void CIniStreamImp::EraseSection(const UnicodeString& section) {
    // The section object stays in the map because current_ may point to it.
    if (CSection* s = Find(section)) s->keys.clear();
}

void CIniStreamImp::DeleteKey(const UnicodeString& key) {
    if (current_) current_->keys.erase(key);
}

UnicodeString CIniStreamImp::ReadString(const UnicodeString& key, const UnicodeString& defaultValue) {
    if (!current_) return defaultValue;
    auto it = current_->keys.find(key);
    return it == current_->keys.end() ? defaultValue : it->second;
}

void CIniStreamImp::WriteString(const UnicodeString& key, const UnicodeString& value) {
    if (!current_) return;
    // The key is trimmed here but not in ReadString, so a value written under " k " is found under
    // "k".
    current_->keys[key.Trim()] = value;
}

void CIniStreamImp::GetStrings(TStrings* list) const {
    for (const auto& [name, section] : sections_) {
        if (section->keys.empty()) continue;
        list->Add(u"[" + name + u"]");
        for (const auto& [key, value] : section->keys) list->Add(key + u"=" + value);
        list->Add(UnicodeString());
    }
}

void CIniStreamImp::SetStrings(TStrings* list) {
    ClearSections();
    CSection* section = nullptr;
    bool inSection = false;
    for (int i = 0; i < list->Count(); ++i) {
        UnicodeString line = list->Get(i);
        if (!line.IsEmpty() && line[1] == u'[') {
            // Indexes are 1-based: "[ab]" has length 4, and SubString(2, 2) gives "ab". A line
            // that opens with '[' but does not end with ']' turns off storing until the next
            // complete header.
            if (line.Length() >= 2 && line[line.Length()] == u']') {
                UnicodeString name = line.SubString(2, line.Length() - 2);
                section = name.IsEmpty() ? nullptr : FindOrCreate(name);
                inSection = true;
            } else {
                section = nullptr;
                inSection = false;
            }
            continue;
        }
        if (!inSection || line.IsEmpty() || line[1] == u';') continue;
        int eq = line.Pos(u"=");
        if (eq == 0) continue;
        // For "k=v=w" eq is 2, so the key is "k" and the value "v=w"; the too large count is cut
        // at the end of the line. Unlike in DoLoad, the value is neither trimmed nor freed of
        // quotes.
        if (section) section->keys[line.SubString(1, eq - 1).Trim()] = line.SubString(eq + 1, line.Length());
    }
}

int CIniStreamImp::GetItemCount() const {
    int n = 0;
    for (const auto& [name, section] : sections_) n += static_cast<int>(section->keys.size());
    return n;
}

int CIniStreamImp::GetItemCount(const UnicodeString& section) const {
    CSection* s = Find(section);
    return s ? static_cast<int>(s->keys.size()) : 0;
}

CIniStream::CIniStream() : AIni(new CIniStreamImp(static_cast<TStream*>(nullptr))) {
    streamImp_ = static_cast<CIniStreamImp*>(imp_);
}

CIniStream::CIniStream(TStream* stream, bool load) : AIni(new CIniStreamImp(stream)) {
    streamImp_ = static_cast<CIniStreamImp*>(imp_);
    if (load) Load();
}

CIniStream::CIniStream(TStream* stream, const UnicodeString& fileName, bool load)
    : AIni(new CIniStreamImp(stream, fileName, 0)) {
    streamImp_ = static_cast<CIniStreamImp*>(imp_);
    if (load) Load();
}

CIniStream::CIniStream(TStream* stream, EIniMode mode, bool load) : AIni(new CIniStreamImp(stream)) {
    streamImp_ = static_cast<CIniStreamImp*>(imp_);
    if (load) {
        // The mode picks the decoding of this one load and is not kept, so writing ANSI values
        // back takes a call to SaveAnsi.
        if (mode == imAnsi) {
            LoadAnsi();
        } else {
            Load();
        }
    }
}

int64_t CIniStream::getStreamSize() const {
    TStream* s = streamImp_->GetStream();
    if (!s) throw EInvalidOperation(u"The ini stream has no stream");
    return s->Size();
}

CIniStreamEx::CIniStreamEx() = default;

CIniStreamEx::CIniStreamEx(const UnicodeString& fileName, const UnicodeString& section) {
    owned_ = new TFileStream(fileName, fmCreate);
    streamImp_->SetStream(owned_);
    Load();
    // Qualified on purpose: this class's own setFile would delete the stream just made and reopen
    // the file read-only.
    AIni::setFile(fileName);
    // Has to follow Load, which clears the selection.
    setSection(section);
}

CIniStreamEx::CIniStreamEx(const UnicodeString& fileName, uint16_t openMode, bool load) {
    owned_ = new TFileStream(fileName, openMode);
    streamImp_->SetStream(owned_);
    AIni::setFile(fileName);
    if (load) Load();
}

CIniStreamEx::CIniStreamEx(TStream* stream, bool load) {
    owned_ = stream;
    streamImp_->SetStream(owned_);
    if (load) Load();
}

CIniStreamEx::CIniStreamEx(const UnicodeString& text, bool load) {
    owned_ = new TStringStream(text);
    streamImp_->SetStream(owned_);
    if (load) Load();
}

CIniStreamEx::~CIniStreamEx() {
    // The back-end outlives this body, so it must not keep a pointer to the deleted stream.
    streamImp_->SetStream(nullptr);
    delete owned_;
}

void CIniStreamEx::setFile(const UnicodeString& name) {
    streamImp_->SetStream(nullptr);
    delete owned_;
    // Nulled before the open below, which can throw; the destructor then has nothing to delete
    // twice.
    owned_ = nullptr;
    AIni::setFile(name);
    if (::FileExists(name)) {
        owned_ = new TFileStream(name, fmOpenRead | fmShareDenyNone);
        streamImp_->SetStream(owned_);
        if (owned_->Size() > 0) Load();
    }
}

CIniStringStream::CIniStringStream() : string_(new TStringStream()) {
    streamImp_->SetStream(string_);
    Load();
}

CIniStringStream::CIniStringStream(const UnicodeString& text) : string_(new TStringStream(text)) {
    streamImp_->SetStream(string_);
    Load();
}

CIniStringStream::CIniStringStream(const AnsiString& text) : string_(new TStringStream(text)) {
    streamImp_->SetStream(string_);
    Load();
}

CIniStringStream::~CIniStringStream() {
    // Same order as in CIniStreamEx: detach first, then delete.
    streamImp_->SetStream(nullptr);
    delete string_;
}

}  // namespace BTL
