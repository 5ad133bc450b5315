/*
 * Carries out the back-end operations of the ini front end by passing each one to a platform
 * ini-file object. Calls reach that object through Ini(), which throws while none is held.
 * Operations that are given only a key work in the section GetSection() names at that moment, so
 * the section must be set before them. CIniFileImp supplies the object as a TIniFile, and
 * CIniFileEx wraps such a back-end in the front end.
 */
#include "baselib/config/BTL_IniFileEx.h"

#include "baselib/config/ConfigText.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FileNames.h"

namespace BTL {

ACustomIniFileImp::~ACustomIniFileImp() { delete ini_; }

TCustomIniFile& ACustomIniFileImp::Ini() {
    if (!ini_) throw EInvalidOperation(u"The ini back-end has no ini file yet");
    return *ini_;
}

void ACustomIniFileImp::Save() { Ini().UpdateFile(); }
bool ACustomIniFileImp::FileReadOnly() { return configtext::FileReadOnly(Ini().FileName); }
bool ACustomIniFileImp::FileExists() { return ::FileExists(Ini().FileName); }
bool ACustomIniFileImp::SectionExists(const UnicodeString& section) { return Ini().SectionExists(section); }
bool ACustomIniFileImp::KeyExists(const UnicodeString& section, const UnicodeString& key) {
    return Ini().ValueExists(section, key);
}
void ACustomIniFileImp::ReadSections(TStrings* list) { Ini().ReadSections(list); }
void ACustomIniFileImp::ReadKeys(const UnicodeString& section, TStrings* list) { Ini().ReadSection(section, list); }
void ACustomIniFileImp::ReadSectionValues(const UnicodeString& section, TStrings* list) {
    Ini().ReadSectionValues(section, list);
}
void ACustomIniFileImp::EraseSection(const UnicodeString& section) { Ini().EraseSection(section); }
void ACustomIniFileImp::DeleteKey(const UnicodeString& key) { Ini().DeleteKey(GetSection(), key); }
bool ACustomIniFileImp::ReadBool(const UnicodeString& key, bool defaultValue) {
    return Ini().ReadBool(GetSection(), key, defaultValue);
}
int ACustomIniFileImp::ReadInteger(const UnicodeString& key, int defaultValue) {
    return Ini().ReadInteger(GetSection(), key, defaultValue);
}
UnicodeString ACustomIniFileImp::ReadString(const UnicodeString& key, const UnicodeString& defaultValue) {
    return Ini().ReadString(GetSection(), key, defaultValue);
}
void ACustomIniFileImp::WriteBool(const UnicodeString& key, bool value) { Ini().WriteBool(GetSection(), key, value); }
void ACustomIniFileImp::WriteInteger(const UnicodeString& key, int value) {
    Ini().WriteInteger(GetSection(), key, value);
}
void ACustomIniFileImp::WriteString(const UnicodeString& key, const UnicodeString& value) {
    Ini().WriteString(GetSection(), key, value);
}

CIniFileImp::CIniFileImp(const UnicodeString& fileName) : ACustomIniFileImp(fileName) { ini_ = new TIniFile(fileName); }

void CIniFileImp::SetFile(const UnicodeString& name) {
    // A default-constructed back-end has no object yet, so the null test lets its first call
    // create one whatever the name.
    if (ini_ && GetPath() + GetFileName() == name) return;
    delete ini_;
    // Cleared before the steps that may throw; otherwise the destructor would delete the old
    // object a second time.
    ini_ = nullptr;
    AIniImp::SetFile(name);
    ini_ = new TIniFile(name);
}

// Until setFile gives a name, reads and writes end in EInvalidOperation.
CIniFileEx::CIniFileEx() : AIni(new CIniFileImp()) {}
CIniFileEx::CIniFileEx(const UnicodeString& fileName) : AIni(new CIniFileImp(fileName)) {}
// Delegating puts the back-end in place first, since setSection goes straight through imp_.
CIniFileEx::CIniFileEx(const UnicodeString& fileName, const UnicodeString& section) : CIniFileEx(fileName) {
    setSection(section);
}

}  // namespace BTL
