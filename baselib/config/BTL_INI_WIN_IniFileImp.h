// The ini back-end on an ini file through the private-profile functions; it holds no copy.
#pragma once

#include "baselib/config/BTL_INI_Imp.h"
#include "platform/win/WinTypes.h"

namespace BTL {

class CWIN_IniFileImp : public AIniImp {
public:
    CWIN_IniFileImp() = default;
    explicit CWIN_IniFileImp(const UnicodeString& fileName) : AIniImp(fileName, 0) {}
    ~CWIN_IniFileImp() override;

    // Clears the read-only attribute, then writes out the platform's cache. A failed attribute
    // change ends it without flushing; its code is the answer of SaveResult.
    void Save() override;
    void Flush() override;
    bool GetUseUnicode() override;
    bool FileReadOnly() override;
    bool FileExists() override;
    // A key whose value is empty counts as missing.
    bool KeyExists(const UnicodeString& section, const UnicodeString& key) override;
    void ReadSections(TStrings* list) override;
    void ReadKeys(const UnicodeString& section, TStrings* list) override;
    // Raise an Exception with the catalogue's write-error text when the platform refuses.
    void EraseSection(const UnicodeString& section) override;
    void DeleteKey(const UnicodeString& key) override;
    int ReadInteger(const UnicodeString& key, int defaultValue) override;
    UnicodeString ReadString(const UnicodeString& key, const UnicodeString& defaultValue) override;
    void WriteString(const UnicodeString& key, const UnicodeString& value) override;

    // A new file of the UTF-16LE byte-order mark alone; false (untouched) when the file exists.
    bool CreateNewUnicodeIniFile();
    void DiscardCache();
    DWORD SaveResult() const { return saveResult_; }

private:
    void ReadList(const char16_t* section, TStrings* list);
    [[noreturn]] void WriteError();

    int unicode_ = -1;
    DWORD saveResult_ = 0;
};

}  // namespace BTL
