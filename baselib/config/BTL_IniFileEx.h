// The ini front end on the platform's ini-file classes.
#pragma once

#include "baselib/config/BTL_IniFile.h"
#include "platform/vcl/IniFiles.h"

namespace BTL {

// Maps the back-end operations onto any platform ini-file object it holds (owned).
class ACustomIniFileImp : public AIniImp {
public:
    ACustomIniFileImp() = default;
    explicit ACustomIniFileImp(const UnicodeString& fileName) : AIniImp(fileName, 0) {}
    ~ACustomIniFileImp() override;

    // Writes the object's cached changes to the file.
    void Save() override;
    bool FileReadOnly() override;
    bool FileExists() override;
    bool SectionExists(const UnicodeString& section) override;
    bool KeyExists(const UnicodeString& section, const UnicodeString& key) override;
    void ReadSections(TStrings* list) override;
    void ReadKeys(const UnicodeString& section, TStrings* list) override;
    void ReadSectionValues(const UnicodeString& section, TStrings* list) override;
    void EraseSection(const UnicodeString& section) override;
    void DeleteKey(const UnicodeString& key) override;
    bool ReadBool(const UnicodeString& key, bool defaultValue) override;
    int ReadInteger(const UnicodeString& key, int defaultValue) override;
    UnicodeString ReadString(const UnicodeString& key, const UnicodeString& defaultValue) override;
    void WriteBool(const UnicodeString& key, bool value) override;
    void WriteInteger(const UnicodeString& key, int value) override;
    void WriteString(const UnicodeString& key, const UnicodeString& value) override;

    TCustomIniFile* GetIniFile() const { return ini_; }

protected:
    // The object every operation needs; a usage error without one.
    TCustomIniFile& Ini();
    TCustomIniFile* ini_ = nullptr;
};

// The mapping with a TIniFile made for its file.
class CIniFileImp : public ACustomIniFileImp {
public:
    CIniFileImp() = default;
    explicit CIniFileImp(const UnicodeString& fileName);
    // Another name replaces the TIniFile; the same full name keeps it.
    void SetFile(const UnicodeString& name) override;
};

class CIniFileEx : public AIni {
public:
    CIniFileEx();
    explicit CIniFileEx(const UnicodeString& fileName);
    CIniFileEx(const UnicodeString& fileName, const UnicodeString& section);
};

}  // namespace BTL
