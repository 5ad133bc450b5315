// The ini front end on an ini file through the private-profile functions.
#pragma once

#include "baselib/config/BTL_INI_WIN_IniFileImp.h"
#include "baselib/config/BTL_IniFile.h"

namespace BTL {

class CWIN_IniFile : public AIni {
public:
    CWIN_IniFile();
    explicit CWIN_IniFile(const UnicodeString& fileName);
    CWIN_IniFile(const UnicodeString& fileName, const UnicodeString& section);
    ~CWIN_IniFile() override;

    bool CreateNewUnicodeIniFile() { return winImp_->CreateNewUnicodeIniFile(); }
    void DiscardCache() { winImp_->DiscardCache(); }
    CWIN_IniFileImp* GetWinImp() const { return winImp_; }

private:
    CWIN_IniFileImp* winImp_;
};

}  // namespace BTL
