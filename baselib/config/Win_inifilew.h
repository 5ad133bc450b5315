// One section of one ini file through the private-profile functions, with typed getters and
// setters in fixed text forms; without a file, the user's win.ini through the profile functions.
#pragma once

#include <cstdint>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

namespace UTL {
class CString;
}  // namespace UTL

namespace WIN {

class CIniFileW {
public:
    CIniFileW();
    // Both strings taken as they are (no default folder), both pointers set even when empty.
    CIniFileW(int, const UnicodeString& fileName, const UnicodeString& section);
    explicit CIniFileW(const UnicodeString& section);
    CIniFileW(const UnicodeString& section, const UnicodeString& fileName);
    CIniFileW(const UnicodeString& section, const UnicodeString& fileName, const UnicodeString& folder);
    CIniFileW(const CIniFileW& other);
    CIniFileW& operator=(const CIniFileW& other);
    ~CIniFileW();

    void Init(const UnicodeString& section);
    // A name without a folder gets the class-wide default folder in front.
    void Init(const UnicodeString& section, const UnicodeString& fileName);
    // folder + name, joined as they are.
    void Init(const UnicodeString& section, const UnicodeString& fileName, const UnicodeString& folder);
    void Clear();
    static void SetPath(const UnicodeString& folder);
    static UnicodeString GetPath();
    void SetSection(const UnicodeString& section);
    UnicodeString GetSection() const { return section_; }
    UnicodeString GetIniFileName() const { return fileName_; }
    bool FileExists() const;
    bool FileReadOnly();
    bool ShowReadOnlyWarinig();

    // Lists: names ended by a zero, the list by a second zero; answer the characters copied.
    DWORD GetSections(char16_t* buffer, unsigned size) const;
    DWORD GetKeys(char16_t* buffer, unsigned size) const;
    DWORD GetSections(char* buffer, unsigned size) const;
    DWORD GetKeys(char* buffer, unsigned size) const;

    bool GetBool(const UnicodeString& key, bool defaultValue) const;
    bool GetBool(const UnicodeString& key, const UnicodeString& trueText, const UnicodeString& falseText,
                 bool defaultValue) const;
    int GetInt(const UnicodeString& key, int defaultValue) const;
    int64_t GetInt64(const UnicodeString& key, int64_t defaultValue) const;
    float GetFloat(const UnicodeString& key, float defaultValue) const;
    bool GetString(const UnicodeString& key, UnicodeString& value) const;
    bool GetString(const UnicodeString& key, UnicodeString& value, const UnicodeString& defaultValue) const;
    DWORD GetString(const UnicodeString& key, char16_t* buffer, unsigned size, const char16_t* defaultValue) const;
    DWORD GetString(const AnsiString& key, char* buffer, unsigned size, const char* defaultValue) const;
    UnicodeString GetVclString(const UnicodeString& key);
    UnicodeString GetVclString(const UnicodeString& key, const UnicodeString& defaultValue);
    UnicodeString GetUnicodeString(const UnicodeString& key, const char16_t* defaultValue) const;
    AnsiString GetAnsiString(const AnsiString& key, const char* defaultValue) const;
    UTL::CString GetSTDString(const AnsiString& key, const char* defaultValue) const;
    UnicodeString GetEscSeqString(const UnicodeString& key, const UnicodeString& defaultValue) const;
    bool GetCommaText(const UnicodeString& key, UnicodeString& value, const UnicodeString& defaultValue) const;
    UnicodeString GetCommaText(const UnicodeString& key, const UnicodeString& defaultValue) const;
    UnicodeString GetUTF8String(const UnicodeString& key, const UnicodeString& defaultValue);

    // Raise WIN::XLastError when the platform refuses the write.
    bool WriteString(const UnicodeString& key, const UnicodeString& value);
    bool WriteBool(const UnicodeString& key, bool value);
    bool WriteBool(const UnicodeString& key, bool value, const UnicodeString& trueText, const UnicodeString& falseText);
    bool WriteInt(const UnicodeString& key, int value);
    bool WriteInt64(const UnicodeString& key, int64_t value);
    bool WriteFloat(const UnicodeString& key, float value);
    bool WriteEscSeqString(const UnicodeString& key, const UnicodeString& value);
    bool WriteCommaText(const UnicodeString& key, const UnicodeString& commaText);
    bool WriteUTF8String(const UnicodeString& key, const UnicodeString& value);
    // The narrow text taken in the ANSI code page.
    bool WriteSTDString(const UnicodeString& key, const UTL::CString& value);
    // Answer false on failure; nothing is raised.
    bool DeleteKey(const UnicodeString& key);
    bool DeleteSection();

    int PrepareWrite();
    int DiscardCache();
    void Flush();

protected:
    const char16_t* SectionPtr() const { return sectionPtr_; }
    const char16_t* FilePtr() const { return filePtr_; }

private:
    void Bind();
    DWORD ReadRaw(const char16_t* key, const char16_t* def, char16_t* buffer, DWORD size) const;
    BOOL WriteRaw(const char16_t* key, const char16_t* value) const;

    UnicodeString section_;
    UnicodeString fileName_;
    const char16_t* sectionPtr_ = nullptr;
    const char16_t* filePtr_ = nullptr;
    bool rawPointers_ = false;  // the (int, file, section) form: pointers even for empty strings
};

}  // namespace WIN
