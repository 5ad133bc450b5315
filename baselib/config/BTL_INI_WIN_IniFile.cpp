/*
 * Joins the ini front end to the private-profile back-end and keeps a second, typed pointer to
 * that back-end, which the base class owns and deletes.
 */
#include "baselib/config/BTL_INI_WIN_IniFile.h"

namespace BTL {

CWIN_IniFile::CWIN_IniFile() : AIni(new CWIN_IniFileImp()) { winImp_ = static_cast<CWIN_IniFileImp*>(imp_); }

CWIN_IniFile::CWIN_IniFile(const UnicodeString& fileName) : AIni(new CWIN_IniFileImp(fileName)) {
    winImp_ = static_cast<CWIN_IniFileImp*>(imp_);
}

CWIN_IniFile::CWIN_IniFile(const UnicodeString& fileName, const UnicodeString& section) : CWIN_IniFile(fileName) {
    setSection(section);
}

CWIN_IniFile::~CWIN_IniFile() = default;

}  // namespace BTL
