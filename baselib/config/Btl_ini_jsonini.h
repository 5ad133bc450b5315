// The ini front end on a JSON document, with the import of a folder of ini files into it.
#pragma once

#include "baselib/config/BTL_IniFile.h"
#include "baselib/config/Btl_ini_jsoniniimp.h"

namespace BTL {

class CJsonIni : public AIni {
public:
    explicit CJsonIni(const UnicodeString& jsonFileName);
    // Selects the ini file by its bare name without extension.
    CJsonIni(const UnicodeString& jsonFileName, const UnicodeString& iniFileName);
    ~CJsonIni() override;

    // Copies every ini file of the folder that matches the mask: "true"/"false" as booleans,
    // integers as integers, other numbers as reals, the rest as strings. Nothing is saved.
    void ImportIniFiles(const UnicodeString& folder, const UnicodeString& mask);
    bool Exists() const { return jsonImp_->DocumentExists(); }
    UnicodeString getJsonFileName() const { return jsonImp_->GetJsonFileName(); }
    CJsonIniImp* GetJsonImp() const { return jsonImp_; }

private:
    CJsonIniImp* jsonImp_;
};

}  // namespace BTL
