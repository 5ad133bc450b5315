// Single DWORD and string values of the registry below a root key. Keys are opened, never
// created; every failure raises RegistryError.
#pragma once

#include <string>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/Registry.h"

// Carries its descriptive text as its message, the platform's code and the platform's text for it.
class RegistryError : public Exception {
public:
    RegistryError(const UnicodeString& text, long code);
    const char* ClassName() const override { return "RegistryError"; }
    UnicodeString getErrMsg() const { return errMsg_; }
    UnicodeString getText() const { return text_; }
    long getCode() const { return code_; }

private:
    UnicodeString text_;
    long code_;
    UnicodeString errMsg_;
    UnicodeString second_;
    static constexpr int kMsgCapacity = 256;
};

class CRegistry {
public:
    CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;
    ~CRegistry();

    DWORD ReadDwordValue(HKEY root, UnicodeString keyPath, UnicodeString valueName);
    UnicodeString ReadStrValue(HKEY root, UnicodeString keyPath, UnicodeString valueName);
    void SetDwordValue(HKEY root, UnicodeString keyPath, UnicodeString valueName, unsigned long value);
    void SetStrValue(HKEY root, UnicodeString keyPath, UnicodeString valueName, UnicodeString value);
    void openKey(HKEY root, const UnicodeString& keyPath, bool readOnly);
    void promptRegStr() const;
    void promptRegVal() const;
    static std::u16string handleString(const UnicodeString& s);
    static UnicodeString handleString(const std::u16string& s);

private:
    void closeKey(const UnicodeString& keyPath);

    DWORD access_ = 0;
    bool wow64_ = false;
    HKEY key_ = nullptr;
    std::u16string lastString_;
    DWORD lastDword_ = 0;
};
