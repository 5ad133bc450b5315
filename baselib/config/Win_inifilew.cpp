/*
 * Reads and writes the values of one section by handing stored section and file pointers to the
 * Windows profile functions, and converts typed values to and from text. Constructors and Init set
 * the two strings, and Bind derives the pointers from them. Reads and writes then meet in ReadRaw
 * and WriteRaw, where a null file pointer selects the user's win.ini; GetInt and GetSections make
 * the same choice themselves. The default folder is shared by all objects under a mutex and is
 * consulted only while Init binds a name, so SetPath has to come first.
 */
#include "baselib/config/Win_inifilew.h"

#include <cfloat>
#include <cstring>
#include <limits>
#include <mutex>
#include <sstream>
#include <vector>

#include "baselib/config/ConfigText.h"
#include "baselib/config/Win_lasterror.h"
#include "baselib/strings/UTL_STR_String.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Profile.h"

namespace WIN {
namespace {

// Counted in characters with the ending zero, so a value of more than 32767 characters is cut.
constexpr unsigned kStringBuffer = 32768;

// Built on first use, so it works even when a static object of another source file calls SetPath
// during start-up.
std::mutex& PathLock() {
    static std::mutex m;
    return m;
}

// Callers must hold PathLock while they use the reference.
UnicodeString& DefaultFolder() {
    static UnicodeString folder;
    return folder;
}

}  // namespace

CIniFileW::CIniFileW() = default;

// With rawPointers_ set, an empty file name still gives a non-null pointer, so calls go to the
// private-profile functions and not to win.ini.
CIniFileW::CIniFileW(int, const UnicodeString& fileName, const UnicodeString& section)
    : section_(section), fileName_(fileName), rawPointers_(true) {
    Bind();
}

CIniFileW::CIniFileW(const UnicodeString& section) { Init(section); }
CIniFileW::CIniFileW(const UnicodeString& section, const UnicodeString& fileName) { Init(section, fileName); }
CIniFileW::CIniFileW(const UnicodeString& section, const UnicodeString& fileName, const UnicodeString& folder) {
    Init(section, fileName, folder);
}

// The pointers are taken from this object's own strings; copying them would tie this object to the
// lifetime of the other. Only their null state is carried over.
CIniFileW::CIniFileW(const CIniFileW& other)
    : section_(other.section_), fileName_(other.fileName_), rawPointers_(other.rawPointers_) {
    sectionPtr_ = other.sectionPtr_ ? section_.c_str() : nullptr;
    filePtr_ = other.filePtr_ ? fileName_.c_str() : nullptr;
}

CIniFileW& CIniFileW::operator=(const CIniFileW& other) {
    if (this != &other) {
        section_ = other.section_;
        fileName_ = other.fileName_;
        rawPointers_ = other.rawPointers_;
        sectionPtr_ = other.sectionPtr_ ? section_.c_str() : nullptr;
        filePtr_ = other.filePtr_ ? fileName_.c_str() : nullptr;
    }
    return *this;
}

CIniFileW::~CIniFileW() { Clear(); }

// Must run after each change of the strings, as an assignment can release the old characters. Null
// has a meaning for the platform: a null section lists section names, and a null file pointer here
// leads to win.ini.
void CIniFileW::Bind() {
    sectionPtr_ = (rawPointers_ || !section_.IsEmpty()) ? section_.c_str() : nullptr;
    filePtr_ = (rawPointers_ || !fileName_.IsEmpty()) ? fileName_.c_str() : nullptr;
}

void CIniFileW::Init(const UnicodeString& section) {
    Clear();
    section_ = section;
    Bind();
}

void CIniFileW::Init(const UnicodeString& section, const UnicodeString& fileName) {
    Clear();
    section_ = section;
    if (!fileName.IsEmpty()) {
        if (::ExtractFilePath(fileName).IsEmpty()) {
            std::lock_guard<std::mutex> lock(PathLock());
            // Joined without a separator, so the folder must bring its own final backslash.
            fileName_ = DefaultFolder() + fileName;
        } else {
            fileName_ = fileName;
        }
    }
    Bind();
}

void CIniFileW::Init(const UnicodeString& section, const UnicodeString& fileName, const UnicodeString& folder) {
    Clear();
    section_ = section;
    // An empty name leaves the folder unused, so the object falls back to win.ini instead of
    // pointing at a bare folder.
    if (!fileName.IsEmpty()) fileName_ = folder + fileName;
    Bind();
}

void CIniFileW::Clear() {
    section_ = UnicodeString();
    fileName_ = UnicodeString();
    // Reset as well, so that an Init after the raw form treats empty strings as null again.
    rawPointers_ = false;
    sectionPtr_ = nullptr;
    filePtr_ = nullptr;
}

void CIniFileW::SetPath(const UnicodeString& folder) {
    std::lock_guard<std::mutex> lock(PathLock());
    DefaultFolder() = folder;
}

UnicodeString CIniFileW::GetPath() {
    std::lock_guard<std::mutex> lock(PathLock());
    // The copy is made before the lock is released, so a SetPath in another thread cannot change
    // it midway.
    return DefaultFolder();
}

void CIniFileW::SetSection(const UnicodeString& section) {
    section_ = section;
    // Same rule as in Bind, for the section alone; the file pointer is still valid because
    // fileName_ has not changed.
    sectionPtr_ = (rawPointers_ || !section_.IsEmpty()) ? section_.c_str() : nullptr;
}

bool CIniFileW::FileExists() const { return ::FileExists(fileName_); }

bool CIniFileW::FileReadOnly() { return BTL::configtext::FileReadOnly(fileName_); }

// Only informs the user and answers the state; making the file writable is the job of
// PrepareWrite.
bool CIniFileW::ShowReadOnlyWarinig() {
    bool readOnly = FileReadOnly();
    if (readOnly) {
        // The file name is an argument of the text, never its format.
        UnicodeString text = I18N_ValueEvalSect(u"ids_BTL", u"IDS_IniFileReadOnlyWarning", fileName_.c_str());
        ui::Current().MessageBox(ui::MessageBoxRequest{text, UnicodeString(), MB_ICONWARNING | MB_OK});
    }
    return readOnly;
}

// A null key makes the platform deliver the key names of the section, which is how GetKeys uses
// this.
DWORD CIniFileW::ReadRaw(const char16_t* key, const char16_t* def, char16_t* buffer, DWORD size) const {
    if (filePtr_) return GetPrivateProfileStringW(sectionPtr_, key, def, buffer, size, filePtr_);
    return GetProfileStringW(sectionPtr_, key, def, buffer, size);
}

// A null value deletes the key and a null key deletes the whole section, so WriteString must pass
// a pointer even for an empty text.
BOOL CIniFileW::WriteRaw(const char16_t* key, const char16_t* value) const {
    if (filePtr_) return WritePrivateProfileStringW(sectionPtr_, key, value, filePtr_);
    return WriteProfileStringW(sectionPtr_, key, value);
}

DWORD CIniFileW::GetSections(char16_t* buffer, unsigned size) const {
    // The section is null on purpose, whatever is bound: that is the request for all section
    // names.
    if (filePtr_) return GetPrivateProfileStringW(nullptr, nullptr, u"", buffer, size, filePtr_);
    return GetProfileStringW(nullptr, nullptr, u"", buffer, size);
}

DWORD CIniFileW::GetKeys(char16_t* buffer, unsigned size) const { return ReadRaw(nullptr, u"", buffer, size); }

namespace {

// Converts exactly n characters, embedded zeros included, so lists survive. For the names A and
// BC, n is 5 with the zero after each name, and the zero stored at index 5 closes the list. A null
// buffer gives the byte count alone.
DWORD Narrow(const std::u16string& wide, DWORD n, char* buffer) {
    std::string bytes = codepage::FromUtf16(std::u16string_view(wide.data(), n), CP_ACP);
    if (buffer) {
        std::memcpy(buffer, bytes.data(), bytes.size());
        buffer[bytes.size()] = 0;
    }
    return static_cast<DWORD>(bytes.size());
}

}  // namespace

DWORD CIniFileW::GetSections(char* buffer, unsigned size) const {
    // Must leave early: Narrow stores an ending zero even for an empty result, and there is no
    // room for it.
    if (size == 0) return 0;
    std::u16string wide(size, u'\0');
    DWORD n = GetSections(wide.data(), size);
    return Narrow(wide, n, buffer);
}

DWORD CIniFileW::GetKeys(char* buffer, unsigned size) const {
    if (size == 0) return 0;
    std::u16string wide(size, u'\0');
    DWORD n = GetKeys(wide.data(), size);
    return Narrow(wide, n, buffer);
}

bool CIniFileW::GetBool(const UnicodeString& key, bool defaultValue) const {
    return GetBool(key, u"TRUE", u"FALSE", defaultValue);
}

bool CIniFileW::GetBool(const UnicodeString& key, const UnicodeString& trueText, const UnicodeString& falseText,
                        bool defaultValue) const {
    UnicodeString value;
    // Read without a default, so a missing key and an empty value both end here.
    if (!GetString(key, value)) return defaultValue;
    // Both sides are put in upper case: a stored True matches TRUE, while 1 matches neither word
    // and gives the default.
    UnicodeString v = value.UpperCase();
    if (v == trueText.UpperCase()) return true;
    if (v == falseText.UpperCase()) return false;
    return defaultValue;
}

int CIniFileW::GetInt(const UnicodeString& key, int defaultValue) const {
    // The platform answers an unsigned number; the cast brings back a negative default, as -1
    // comes out as 4294967295.
    if (filePtr_) return static_cast<int>(GetPrivateProfileIntW(sectionPtr_, key.c_str(), defaultValue, filePtr_));
    return static_cast<int>(GetProfileIntW(sectionPtr_, key.c_str(), defaultValue));
}

int64_t CIniFileW::GetInt64(const UnicodeString& key, int64_t defaultValue) const {
    UnicodeString value;
    if (!GetString(key, value)) return defaultValue;
    return StrToInt64Def(value, defaultValue);
}

float CIniFileW::GetFloat(const UnicodeString& key, float defaultValue) const {
    UnicodeString value;
    if (!GetString(key, value)) return defaultValue;
    // These two words stand for the ends of the float range, not for an infinity, and are matched
    // exactly.
    if (value == u"+oo") return std::numeric_limits<float>::max();
    if (value == u"-oo") return std::numeric_limits<float>::lowest();
    // The classic locale: a point, leading blanks skipped, the longest number prefix.
    std::istringstream in(value.ToUtf8());
    in.imbue(std::locale::classic());
    float f = 0;
    // Reading stops at the first character that cannot belong to the number: 12,5 gives 12. Text
    // with no number at the start gives the default.
    if (!(in >> f)) return defaultValue;
    return f;
}

bool CIniFileW::GetString(const UnicodeString& key, UnicodeString& value) const {
    return GetString(key, value, UnicodeString());
}

bool CIniFileW::GetString(const UnicodeString& key, UnicodeString& value, const UnicodeString& defaultValue) const {
    std::vector<char16_t> buf(kStringBuffer, 0);
    DWORD n = ReadRaw(key.c_str(), defaultValue.c_str(), buf.data(), kStringBuffer);
    value = UnicodeString(buf.data());
    // The count covers a delivered default too, so true means non-empty text and not that the key
    // was found.
    return n > 0;
}

DWORD CIniFileW::GetString(const UnicodeString& key, char16_t* buffer, unsigned size, const char16_t* defaultValue) const {
    return ReadRaw(key.c_str(), defaultValue, buffer, size);
}

DWORD CIniFileW::GetString(const AnsiString& key, char* buffer, unsigned size, const char* defaultValue) const {
    if (size == 0) return 0;
    UnicodeString wkey(key);
    // Kept in a local so that the pointer passed below stays valid. A null and an empty default
    // are treated alike and reach the platform as null.
    UnicodeString wdef = (defaultValue && *defaultValue) ? UnicodeString(AnsiString(defaultValue)) : UnicodeString();
    std::u16string wide(size, u'\0');
    DWORD n = ReadRaw(wkey.c_str(), (defaultValue && *defaultValue) ? wdef.c_str() : nullptr, wide.data(), size);
    return Narrow(wide, n, buffer);
}

UnicodeString CIniFileW::GetVclString(const UnicodeString& key) {
    UnicodeString v;
    GetString(key, v);
    return v;
}

UnicodeString CIniFileW::GetVclString(const UnicodeString& key, const UnicodeString& defaultValue) {
    UnicodeString v;
    GetString(key, v, defaultValue);
    return v;
}

UnicodeString CIniFileW::GetUnicodeString(const UnicodeString& key, const char16_t* defaultValue) const {
    std::vector<char16_t> buf(kStringBuffer, 0);
    DWORD n = ReadRaw(key.c_str(), defaultValue, buf.data(), kStringBuffer);
    // The returned count sets the length, so no search for the ending zero is needed.
    return n ? UnicodeString(buf.data(), static_cast<int>(n)) : UnicodeString();
}

AnsiString CIniFileW::GetAnsiString(const AnsiString& key, const char* defaultValue) const {
    std::vector<char> buf(kStringBuffer, 0);
    // The count is in bytes of the ANSI code page, which is the length AnsiString expects.
    DWORD n = GetString(key, buf.data(), kStringBuffer, defaultValue);
    return n ? AnsiString(buf.data(), static_cast<int>(n)) : AnsiString();
}

UTL::CString CIniFileW::GetSTDString(const AnsiString& key, const char* defaultValue) const {
    return UTL::CString(GetAnsiString(key, defaultValue));
}

bool CIniFileW::WriteSTDString(const UnicodeString& key, const UTL::CString& value) {
    return WriteString(key, UnicodeString(AnsiString(static_cast<const std::string&>(value))));
}

UnicodeString CIniFileW::GetEscSeqString(const UnicodeString& key, const UnicodeString& defaultValue) const {
    UnicodeString v;
    GetString(key, v, defaultValue);
    // Runs on whatever was read, so escapes in the default are resolved as well.
    return BTL::configtext::ApplyEscapes(v);
}

bool CIniFileW::GetCommaText(const UnicodeString& key, UnicodeString& value, const UnicodeString& defaultValue) const {
    bool ok = GetString(key, value, defaultValue);
    // String positions start at 1. For [a,b] the length is 5, and SubString(2, 3) leaves a,b; for
    // [] it leaves an empty text while the answer stays true. Text without both brackets is
    // unchanged.
    if (ok && value.Length() >= 2 && value[1] == u'[' && value[value.Length()] == u']')
        value = value.SubString(2, value.Length() - 2);
    return ok;
}

UnicodeString CIniFileW::GetCommaText(const UnicodeString& key, const UnicodeString& defaultValue) const {
    UnicodeString v;
    GetCommaText(key, v, defaultValue);
    return v;
}

UnicodeString CIniFileW::GetUTF8String(const UnicodeString& key, const UnicodeString& defaultValue) {
    UnicodeString v;
    // Key and default are converted like the stored text, so the conversion back below fits a
    // default as well as a value from the file.
    GetString(BTL::configtext::Utf8AsAnsi(key), v, BTL::configtext::Utf8AsAnsi(defaultValue));
    return v.IsEmpty() ? UnicodeString() : BTL::configtext::AnsiAsUtf8(v);
}

bool CIniFileW::WriteString(const UnicodeString& key, const UnicodeString& value) {
    if (WriteRaw(key.c_str(), value.c_str())) return true;
    // Has to follow the failed write directly, as another platform call in between could replace
    // the last-error code.
    ThrowLastError();
    return false;
}

bool CIniFileW::WriteBool(const UnicodeString& key, bool value) { return WriteString(key, value ? u"TRUE" : u"FALSE"); }

bool CIniFileW::WriteBool(const UnicodeString& key, bool value, const UnicodeString& trueText,
                          const UnicodeString& falseText) {
    return WriteString(key, value ? trueText : falseText);
}

bool CIniFileW::WriteInt(const UnicodeString& key, int value) { return WriteString(key, IntToStr(value)); }

bool CIniFileW::WriteInt64(const UnicodeString& key, int64_t value) { return WriteString(key, IntToStr(value)); }

bool CIniFileW::WriteFloat(const UnicodeString& key, float value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // The stream's default precision applies: 0.1 is written as 0.1, but 1234567 as 1.23457e+06,
    // which reads back as 1234570. The classic locale keeps the decimal point independent of the
    // user's settings.
    out << static_cast<double>(value);
    return WriteString(key, UnicodeString(out.str().c_str()));
}

bool CIniFileW::WriteEscSeqString(const UnicodeString& key, const UnicodeString& value) {
    return WriteString(key, BTL::configtext::InsertEscapes(value));
}

bool CIniFileW::WriteCommaText(const UnicodeString& key, const UnicodeString& commaText) {
    // GetCommaText takes this pair of brackets off again; a plain GetString returns them with the
    // text.
    return WriteString(key, u"[" + commaText + u"]");
}

bool CIniFileW::WriteUTF8String(const UnicodeString& key, const UnicodeString& value) {
    // The key is converted too, so these values are to be read with GetUTF8String.
    return WriteString(BTL::configtext::Utf8AsAnsi(key), BTL::configtext::Utf8AsAnsi(value));
}

bool CIniFileW::DeleteKey(const UnicodeString& key) { return WriteRaw(key.c_str(), nullptr) != FALSE; }

// Removes the section with all its keys; the object stays bound to the name, and a later write
// creates it again.
bool CIniFileW::DeleteSection() { return WriteRaw(nullptr, nullptr) != FALSE; }

// Clears the read-only attribute and leaves the others: 0x21, read-only and archive, becomes 0x20.
// Answers 0 when there is nothing to do or the change worked, otherwise the Windows error code.
int CIniFileW::PrepareWrite() {
    if (!filePtr_) return 0;
    DWORD a = GetFileAttributesW(filePtr_);
    if (!(a & FILE_ATTRIBUTE_READONLY)) return 0;
    // A missing file reads as all attributes set; the change then fails with its code.
    if (!SetFileAttributesW(filePtr_, a & ~FILE_ATTRIBUTE_READONLY)) return static_cast<int>(GetLastError());
    Flush();
    return 0;
}

int CIniFileW::DiscardCache() {
    if (filePtr_) return static_cast<int>(GetPrivateProfileIntW(u"s", u"k", 0, u"file"));
    // Three nulls name nothing to write; the platform takes them as the request to flush its
    // cached win.ini.
    return WriteProfileStringW(nullptr, nullptr, nullptr);
}

void CIniFileW::Flush() {
    // The same request for the bound file: no section, key or value, only the file whose cached
    // content is to be flushed.
    if (filePtr_) WritePrivateProfileStringW(nullptr, nullptr, nullptr, filePtr_);
}

}  // namespace WIN
