/*
 * Keeps ini files, sections and keys as nested members of doc_, which Load and Save move from and
 * to disk as a whole. The selection is held as UTF-8 names with two flags, and BoundFile and
 * BoundSection turn the names into members at each use. SetFile has to come before SetSection,
 * because a section chosen without a file stays unbound. Typed reads go through KeyValue and give
 * the default for a missing key, while writes go through SectionToWrite.
 */
#include "baselib/config/Btl_ini_jsoniniimp.h"

#include <sstream>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FileNames.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel32.h"

namespace BTL {
namespace {

std::string U8(const UnicodeString& s) { return codepage::Utf16ToUtf8(s.str()); }
UnicodeString FromU8(const std::string& s) { return UnicodeString(codepage::Utf8ToUtf16(s)); }

// Appends the file in blocks of up to 64 KB. The loop ends well when a read succeeds with zero
// bytes, the end of the file; a failed read gives false, and the caller then drops the partial
// text.
bool ReadWholeFile(const UnicodeString& name, std::string& out) {
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    char buf[65536];
    DWORD n = 0;
    bool ok = true;
    while ((ok = ReadFile(h, buf, sizeof buf, &n, nullptr) != FALSE) && n > 0) out.append(buf, n);
    CloseHandle(h);
    return ok;
}

// The member of a file or section by name, made when missing. A hand-edited document may hold
// any value where a file or section belongs: a parent or member that is no object (and not yet
// null) is no file or section, so reads give defaults (writes go through SectionToWrite).
Json::Value* Child(Json::Value* parent, const std::string& name) {
    if (!parent || (!parent->isObject() && !parent->isNull())) return nullptr;
    // Indexing inserts a null member when the name is missing and turns a null parent into an
    // object, so even a lookup through here can change the document.
    Json::Value* child = &(*parent)[name];
    return child->isObject() || child->isNull() ? child : nullptr;
}

}  // namespace

CJsonIniImp::CJsonIniImp(const UnicodeString& jsonFileName) : jsonFile_(jsonFileName) {}

CJsonIniImp::~CJsonIniImp() = default;

// Looks up without inserting, unlike Child, so the existence tests can ask for any name without
// creating it. A member holding null is still found.
const Json::Value* CJsonIniImp::Found(const Json::Value* parent, const std::string& name) const {
    if (!parent || !parent->isObject()) return nullptr;
    return parent->find(name.data(), name.data() + name.size());
}

Json::Value* CJsonIniImp::BoundFile() { return fileBound_ ? Child(&doc_, fileKey_) : nullptr; }

Json::Value* CJsonIniImp::BoundSection() {
    if (!sectionBound_ || !fileBound_) return nullptr;
    return Child(BoundFile(), sectionKey_);
}

Json::Value* CJsonIniImp::SectionToWrite() {
    if (!sectionBound_ || !fileBound_) return nullptr;
    // Selected as the library selects: where the document, the file or (at the assignment) the
    // section is no object, it raises its Json::LogicError and changes nothing.
    return &doc_[fileKey_][sectionKey_];
}

// The new member starts as null, and FileExists answers false until something is put below it.
void CJsonIniImp::BindFile() {
    fileKey_ = U8(GetFile());
    fileBound_ = true;
    Child(&doc_, fileKey_);  // selecting makes the member
}

void CJsonIniImp::BindSection() {
    sectionKey_ = U8(GetSection());
    // The key is remembered but stays unbound, and a later SetFile does not bind it; SetSection
    // has to be called again, or Load has to rebind from the names.
    if (!fileBound_) {
        sectionBound_ = false;
        return;
    }
    // Making the section member turns a null file member into an object, so from here on
    // FileExists answers true for it.
    Child(BoundFile(), sectionKey_);
    sectionBound_ = true;
}

void CJsonIniImp::Load() {
    std::string text;
    // A missing or unreadable file leaves the document and its bindings as they are.
    if (!::FileExists(jsonFile_) || !ReadWholeFile(jsonFile_, text)) return;
    Json::CharReaderBuilder builder;
    // Comments in the JSON text are not kept, so the next Save writes the file without them.
    builder["collectComments"] = false;
    std::istringstream in(text);
    Json::Value parsed;
    std::string errors;
    // Whatever happens, no binding refers to the document that is replaced.
    fileBound_ = false;
    sectionBound_ = false;
    if (!Json::parseFromStream(builder, in, &parsed, &errors)) {
        // After a parse error the document is empty and nothing is bound, so reads give defaults
        // and writes do nothing until a file and a section are selected again.
        doc_ = Json::Value();
        throw Exception(u"Parse-Error in JSON-File: \"" + jsonFile_ + u"\"\nError:\n" + FromU8(errors));
    }
    doc_ = std::move(parsed);
    // The file comes first, because BindSection refuses to bind without one.
    if (!GetFile().IsEmpty()) {
        BindFile();
        if (!GetSection().IsEmpty()) BindSection();
    }
}

void CJsonIniImp::Save() {
    Json::StreamWriterBuilder builder;
    builder["commentStyle"] = "None";
    builder["indentation"] = "\t";
    std::string text = Json::writeString(builder, doc_) + "\n";
    // The new text goes beside the target, for example "a.json.~new" for "a.json", so the final
    // rename stays within one folder.
    UnicodeString temp = jsonFile_ + u".~new";
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw EFCreateError(u"Cannot create file \"" + temp + u"\"");
    DWORD written = 0;
    // A short write counts as a failure too, even when WriteFile itself reports success.
    BOOL ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    // The data is flushed before the rename, so the old file is not replaced by one whose content
    // is still in the cache. The flush stands first in the expression and therefore runs even
    // after a failed write.
    ok = FlushFileBuffers(h) && ok;
    // The handle was opened without sharing, so it must be closed before the file can be deleted
    // or renamed.
    CloseHandle(h);
    if (!ok) {
        DeleteFileW(temp.c_str());
        throw EWriteError(u"Cannot write to file \"" + temp + u"\"");
    }
    if (!MoveFileExW(temp.c_str(), jsonFile_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temp.c_str());
        throw EWriteError(u"Cannot replace file \"" + jsonFile_ + u"\"");
    }
}

void CJsonIniImp::SetFile(const UnicodeString& name) {
    AIniImp::SetFile(name);
    BindFile();
    // The section stays bound by its name, now in the newly selected file.
    if (sectionBound_) BindSection();
}

void CJsonIniImp::SetSection(const UnicodeString& name) {
    AIniImp::SetSection(name);
    BindSection();
}

bool CJsonIniImp::FileExists() {
    Json::Value* f = BoundFile();
    return f && !f->isNull();
}

bool CJsonIniImp::SectionExists(const UnicodeString& section) {
    return FileExists() && Found(BoundFile(), U8(section)) != nullptr;
}

bool CJsonIniImp::KeyExists(const UnicodeString& section, const UnicodeString& key) {
    if (!FileExists()) return false;
    const Json::Value* s = Found(BoundFile(), U8(section));
    return s && Found(s, U8(key)) != nullptr;
}

// Looks in the bound section. A key whose value is null exists here, although the typed reads
// treat it as missing and return their default.
bool CJsonIniImp::KeyExists2(const UnicodeString& key) {
    Json::Value* s = BoundSection();
    return s && !s->isNull() && Found(s, U8(key)) != nullptr;
}

void CJsonIniImp::ReadSections(TStrings* list) {
    CStringsUpdate update(list);
    list->Clear();
    Json::Value* f = BoundFile();
    if (!f || !f->isObject()) return;
    // JsonCpp returns member names in sorted order, not in the order they were written.
    for (const auto& name : f->getMemberNames()) list->Add(FromU8(name));
}

void CJsonIniImp::ReadKeys(const UnicodeString& section, TStrings* list) {
    CStringsUpdate update(list);
    list->Clear();
    Json::Value* f = BoundFile();
    // The section is looked up by the given name, whatever section is bound, and is not created
    // when missing; the list then stays empty.
    const Json::Value* s = f ? Found(f, U8(section)) : nullptr;
    if (!s || !s->isObject()) return;
    for (const auto& name : s->getMemberNames()) list->Add(FromU8(name));
}

void CJsonIniImp::Clear() {
    Json::Value* f = BoundFile();
    if (!f) return;
    *f = Json::Value(Json::objectValue);
    // Left bound, the next BoundSection would create the section again in the emptied file. Until
    // a section is selected again, reads give defaults and writes do nothing.
    sectionBound_ = false;
}

void CJsonIniImp::EraseSection(const UnicodeString& section) {
    Json::Value* f = BoundFile();
    if (!f || !f->isObject()) return;
    std::string name = U8(section);
    f->removeMember(name);
    // Erasing another section keeps the binding; erasing the bound one drops it, since the next
    // access would otherwise bring it back as a null member.
    if (sectionBound_ && name == sectionKey_) sectionBound_ = false;
}

void CJsonIniImp::DeleteKey(const UnicodeString& key) {
    Json::Value* s = BoundSection();
    if (s && s->isObject()) s->removeMember(U8(key));
}

namespace {

const Json::Value* KeyValue(Json::Value* section, const std::string& key) {
    if (!section || !section->isObject()) return nullptr;
    const Json::Value* v = section->find(key.data(), key.data() + key.size());
    // Null counts as missing, which keeps the library's conversion of null to 0 or false from
    // hiding the caller's default.
    return (v && !v->isNull()) ? v : nullptr;
}

}  // namespace

bool CJsonIniImp::ReadBool(const UnicodeString& key, bool defaultValue) {
    const Json::Value* v = KeyValue(BoundSection(), U8(key));
    return v ? v->asBool() : defaultValue;
}

int CJsonIniImp::ReadInteger(const UnicodeString& key, int defaultValue) {
    const Json::Value* v = KeyValue(BoundSection(), U8(key));
    // JsonCpp converts between numeric types, so a stored 1.9 reads as 1, but it raises
    // Json::LogicError for a string or a number outside the int range.
    return v ? v->asInt() : defaultValue;
}

int64_t CJsonIniImp::ReadInt64(const UnicodeString& key, int64_t defaultValue) {
    const Json::Value* v = KeyValue(BoundSection(), U8(key));
    return v ? v->asInt64() : defaultValue;
}

double CJsonIniImp::ReadFloat(const UnicodeString& key, double defaultValue) {
    const Json::Value* v = KeyValue(BoundSection(), U8(key));
    return v ? v->asDouble() : defaultValue;
}

UnicodeString CJsonIniImp::ReadString(const UnicodeString& key, const UnicodeString& defaultValue) {
    const Json::Value* v = KeyValue(BoundSection(), U8(key));
    // Numbers and booleans are not turned into text: a key stored as the integer 12 gives the
    // default here.
    return (v && v->isString()) ? FromU8(v->asString()) : defaultValue;
}

void CJsonIniImp::WriteBool(const UnicodeString& key, bool value) {
    // A section that is still null becomes an object through this indexing, and an existing key
    // takes the new value and type.
    if (Json::Value* s = SectionToWrite()) (*s)[U8(key)] = value;
}

void CJsonIniImp::WriteInteger(const UnicodeString& key, int value) {
    if (Json::Value* s = SectionToWrite()) (*s)[U8(key)] = value;
}

void CJsonIniImp::WriteInt64(const UnicodeString& key, int64_t value) {
    // The cast to the library's own 64-bit type selects its 64-bit constructor whatever type
    // int64_t stands for.
    if (Json::Value* s = SectionToWrite()) (*s)[U8(key)] = Json::Int64(value);
}

void CJsonIniImp::WriteFloat(const UnicodeString& key, double value) {
    if (Json::Value* s = SectionToWrite()) (*s)[U8(key)] = value;
}

void CJsonIniImp::WriteString(const UnicodeString& key, const UnicodeString& value) {
    if (Json::Value* s = SectionToWrite()) (*s)[U8(key)] = U8(value);
}

}  // namespace BTL
