// Ini files whose keys are integer ids written with a number picture ("000000000": id 5 is the
// key 000000005): the storage of the language files. Texts are stored with escape sequences.
#pragma once

#include "baselib/config/BTL_IDStrings.h"
#include "baselib/config/BTL_IniFile.h"

namespace BTL {

class AIDSIni : public AIni, public AID_Strings {
public:
    AIDSIni();
    explicit AIDSIni(AIniImp* imp);
    AIDSIni(AIniImp* imp, const char* keyFormat);
    AIDSIni(AIniImp* imp, const char16_t* keyFormat);
    ~AIDSIni() override;

    void SetDefaultKeyFormat();
    UnicodeString KeyOf(int id) const;
    bool IDKeyExists(int id);
    void WriteIDString(int id, const UnicodeString& value);
    UnicodeString GetString(int id) override;
    UnicodeString GetStringDef(int id, const UnicodeString& defaultValue) override;

    static const UnicodeString& DefaultKeyFormat();

protected:
    UnicodeString keyFormat_;
};

// The ID-keyed ini on an ini file through the private-profile functions.
class CIDSIniFile : public AIDSIni {
public:
    CIDSIniFile();
    explicit CIDSIniFile(const UnicodeString& fileName);
    CIDSIniFile(const UnicodeString& fileName, const UnicodeString& section, const char* keyFormat);
    CIDSIniFile(const UnicodeString& fileName, const UnicodeString& section, const char16_t* keyFormat);
};

}  // namespace BTL
