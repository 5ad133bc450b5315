// The older ini wrappers: a section of a Windows ini file with a read action per key, a reader
// of every section, typed shortcuts and an owned in-memory ini.
#pragma once

#include <functional>

#include "baselib/config/BTL_IniFile_Utilities.h"
#include "baselib/config/Win_inifilew.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/StringList.h"

namespace BTL {

class CIniFile : public WIN::CIniFileW {
public:
    using ReadAction = std::function<void(const UnicodeString& name, CIniFile* ini)>;

    class AReadAction {
    public:
        virtual ~AReadAction() = default;
        virtual void Perform(const UnicodeString& name) = 0;
    };

    CIniFile() = default;
    CIniFile(const UnicodeString& section, ReadAction action);
    CIniFile(const UnicodeString& section, const UnicodeString& fileName, ReadAction action = nullptr);
    CIniFile(const UnicodeString& section, const UnicodeString& fileName, const UnicodeString& folder,
             ReadAction action);
    virtual ~CIniFile() = default;

    virtual void Read(const UnicodeString& name);
    // The read action for every key of the section, in file order.
    void ReadAll();
    // Appends the key names (the section names with no section selected); the list is not cleared.
    void GetAllKeys(TStrings* list);
    void ReadSections(TStrings* list);
    void DoReadAll(AReadAction& action);

private:
    ReadAction action_;
};

class CSectionReader : public CIniFile {
public:
    using SectionAction = std::function<void(const UnicodeString& sectionName, const char16_t* fileName)>;

    CSectionReader(const UnicodeString& fileName, SectionAction action);
    void Read(const UnicodeString& name) override;
    void GetAllSections(TStrings* list) { GetAllKeys(list); }
    bool SectionExists(const UnicodeString& section);

private:
    SectionAction sectionAction_;
};

class CIniFile2 : public CIniFile {
public:
    CIniFile2() = default;
    explicit CIniFile2(const UnicodeString& fileName) : CIniFile(u"", fileName, u"", nullptr) {}
    CIniFile2(const UnicodeString& section, const UnicodeString& fileName) : CIniFile(section, fileName, u"", nullptr) {}

    int ReadInt(const UnicodeString& key, int def) const { return GetInt(key, def); }
    // At single precision: the default narrowed, the result widened.
    double ReadFloat(const UnicodeString& key, double def) const {
        return static_cast<double>(GetFloat(key, static_cast<float>(def)));
    }
    UnicodeString ReadString(const UnicodeString& key) { return GetVclString(key); }
    UnicodeString ReadString(const UnicodeString& key, const UnicodeString& def) { return GetVclString(key, def); }
    void WriteInt(const UnicodeString& key, int value) { CIniFileW::WriteInt(key, value); }
    void WriteFloat(const UnicodeString& key, double value) { CIniFileW::WriteFloat(key, static_cast<float>(value)); }
    bool WriteString(const UnicodeString& key, const UnicodeString& value) { return CIniFileW::WriteString(key, value); }
    UnicodeString ReadCommaText(const UnicodeString& key) const { return GetCommaText(key, UnicodeString()); }
    UnicodeString ReadCommaText(const UnicodeString& key, const UnicodeString& def) const { return GetCommaText(key, def); }
};

class MIniFile {
public:
    explicit MIniFile(TCustomIniFile*& ini) : ini_(ini) {}
    // The texts of a section alone, in key order.
    void ReadValues(const UnicodeString& section, TStrings* values);

private:
    TCustomIniFile*& ini_;
};

class CIniFile3 {
public:
    CIniFile3() = default;
    explicit CIniFile3(const UnicodeString& fileName);
    ~CIniFile3();
    CIniFile3(const CIniFile3&) = delete;
    CIniFile3& operator=(const CIniFile3&) = delete;
    void Init(const UnicodeString& fileName);
    TMemIniFile* GetIni() const { return static_cast<TMemIniFile*>(ini_); }
    MIniFile& Values() { return values_; }

private:
    TCustomIniFile* ini_ = nullptr;
    MIniFile values_{ini_};
};

}  // namespace BTL
