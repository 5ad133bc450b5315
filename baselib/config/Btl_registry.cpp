/*
 * Reads and writes single registry values, each call opening the key, doing its work and closing
 * the key again. The open handle lives in key_, which is set to null whenever the handle is given
 * up, so the destructor closes only what is still open. A failed call throws RegistryError with
 * the platform's code, and the last values read stay in the object for the prompt methods. Since
 * handle and last values are members, one object must not be used by two threads at once.
 */
#include "baselib/config/Btl_registry.h"

#include <iostream>
#include <vector>

#include "baselib/config/Win_lasterror.h"
#include "baselib/system/Win_error.h"
#include "platform/ids/IDS_PROC.h"

namespace {

// The registry's error text is one line: without the system text's closing line break.
UnicodeString OneLineSystemMessage(DWORD code) {
    UnicodeString s = WIN::GetSystemMessage(code);
    while (!s.IsEmpty() && (s[s.Length()] == u'\n' || s[s.Length()] == u'\r')) s.SetLength(s.Length() - 1);
    return s;
}

}  // namespace

RegistryError::RegistryError(const UnicodeString& text, long code)
    : Exception(text), text_(text), code_(code), errMsg_(OneLineSystemMessage(static_cast<DWORD>(code))) {
    // A system text of 256 or more characters is cut to 255.
    if (errMsg_.Length() >= kMsgCapacity) errMsg_.SetLength(kMsgCapacity - 1);
}

CRegistry::CRegistry() {
    BOOL wow = FALSE;
    // Tells whether this is a 32-bit process on 64-bit Windows, which decides the registry view in
    // openKey.
    if (!IsWow64Process(GetCurrentProcess(), &wow))
        throw RegistryError(I18N_Value(u"ids_BTL", u"IDS_REGERR_APPARCHITECTURE"), static_cast<long>(GetLastError()));
    wow64_ = wow != FALSE;
}

CRegistry::~CRegistry() {
    if (key_) RegCloseKey(key_);
}

void CRegistry::openKey(HKEY root, const UnicodeString& keyPath, bool readOnly) {
    // Reopening gives up the key held before.
    if (key_) {
        RegCloseKey(key_);
        key_ = nullptr;
    }
    access_ = readOnly ? KEY_READ : KEY_ALL_ACCESS;
    // Without this flag a 32-bit process would be redirected to the 32-bit view and miss values
    // that 64-bit programs store.
    if (wow64_) access_ |= KEY_WOW64_64KEY;
    LSTATUS st = RegOpenKeyExW(root, keyPath.c_str(), 0, access_, &key_);
    if (st != ERROR_SUCCESS) {
        // Makes sure that neither the destructor nor the next openKey closes a handle that was not
        // opened.
        key_ = nullptr;
        throw RegistryError(u"Unable to open Key " + keyPath, st);
    }
}

void CRegistry::closeKey(const UnicodeString& keyPath) {
    HKEY k = key_;
    // Cleared before closing, so that a throw below does not lead to a second close in the
    // destructor. A key must be open on entry.
    key_ = nullptr;
    LSTATUS st = RegCloseKey(k);
    if (st != ERROR_SUCCESS)
        throw RegistryError(I18N_ValueEvalSect(u"ids_BTL", u"IDS_REGERR_CLOSEKEY", keyPath.c_str()), st);
}

DWORD CRegistry::ReadDwordValue(HKEY root, UnicodeString keyPath, UnicodeString valueName) {
    openKey(root, keyPath, true);
    DWORD value = 0, size = sizeof value;
    // The type filter makes a value of another type fail instead of being read as a number.
    LSTATUS st = RegGetValueW(key_, nullptr, valueName.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (st != ERROR_SUCCESS) {
        // Closed directly and not through closeKey, whose own exception could replace the read
        // error.
        RegCloseKey(key_);
        key_ = nullptr;
        throw RegistryError(
            I18N_ValueEvalSect(u"ids_BTL", u"IDS_REGERR_OPENKEY_VALUE", keyPath.c_str(), valueName.c_str()), st);
    }
    closeKey(keyPath);
    // Reached only after a successful close, so a failed call leaves the earlier value in place.
    lastDword_ = value;
    return value;
}

UnicodeString CRegistry::ReadStrValue(HKEY root, UnicodeString keyPath, UnicodeString valueName) {
    openKey(root, keyPath, true);
    auto fail = [&](LSTATUS st) {
        RegCloseKey(key_);
        key_ = nullptr;
        throw RegistryError(
            I18N_ValueEvalSect(u"ids_BTL", u"IDS_REGERR_OPENKEY_VALUE", keyPath.c_str(), valueName.c_str()), st);
    };
    DWORD size = 0;
    // Without a buffer the call only reports the size in bytes, terminator included.
    LSTATUS st = RegGetValueW(key_, nullptr, valueName.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size);
    if (st != ERROR_SUCCESS) fail(st);
    // Bytes become 16-bit units plus one spare zero: 10 bytes give a buffer of 6, which is
    // terminated in any case.
    std::vector<char16_t> buf(size / 2 + 1, 0);
    // If the value has grown since the size was asked, this call fails and the error is thrown.
    st = RegGetValueW(key_, nullptr, valueName.c_str(), RRF_RT_REG_SZ, nullptr, buf.data(), &size);
    if (st != ERROR_SUCCESS) fail(st);
    closeKey(keyPath);
    lastString_ = buf.data();
    return UnicodeString(lastString_);
}

void CRegistry::SetDwordValue(HKEY root, UnicodeString keyPath, UnicodeString valueName, unsigned long value) {
    openKey(root, keyPath, false);
    DWORD v = static_cast<DWORD>(value);
    LSTATUS st = RegSetValueExW(key_, valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    if (st != ERROR_SUCCESS) {
        RegCloseKey(key_);
        key_ = nullptr;
        throw RegistryError(
            I18N_ValueEvalSect(u"ids_BTL", u"IDS_REGERR_WRITEKEY_VALUE", keyPath.c_str(), valueName.c_str()), st);
    }
    closeKey(keyPath);
}

void CRegistry::SetStrValue(HKEY root, UnicodeString keyPath, UnicodeString valueName, UnicodeString value) {
    std::u16string buf = value.str();
    // The registry stores the terminator as part of a string and the size counts it in bytes: "ab"
    // is written as 3 units, 6 bytes.
    buf += u'\0';
    openKey(root, keyPath, false);
    LSTATUS st = RegSetValueExW(key_, valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(buf.data()),
                                static_cast<DWORD>(buf.size() * sizeof(char16_t)));
    if (st != ERROR_SUCCESS) {
        RegCloseKey(key_);
        key_ = nullptr;
        throw RegistryError(u"Unable to write Key/Value " + keyPath + u"//" + valueName, st);
    }
    HKEY k = key_;
    key_ = nullptr;
    st = RegCloseKey(k);
    if (st != ERROR_SUCCESS) throw RegistryError(u"Unable to close Key " + keyPath, st);
}

void CRegistry::promptRegStr() const {
    std::wcout << L"REG VALUE:: ";
    std::wstring text;
    // wcout takes no char16_t text, so each unit is widened singly.
    for (char16_t c : lastString_) text += static_cast<wchar_t>(c);
    std::wcout << text << std::endl;
}

void CRegistry::promptRegVal() const { std::wcout << L"REG VALUE:: " << lastDword_ << std::endl; }

std::u16string CRegistry::handleString(const UnicodeString& s) { return s.str(); }

// Copies up to the first null character, so anything after an embedded one is lost.
UnicodeString CRegistry::handleString(const std::u16string& s) { return UnicodeString(s.c_str()); }
