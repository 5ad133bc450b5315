// Document types in the test program's own registry: HKEY_CLASSES_ROOT\<extension> names a file
// type whose "shell\open\command" starts the program.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/win/Registry.h"

namespace testing_support {

inline void SetClassValue(const std::u16string& key, const std::u16string& value) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(h);
}

// The extension's documents open with the command; Forget removes both keys again.
inline void Associate(const std::u16string& extension, const std::u16string& type, const std::u16string& command) {
    SetClassValue(extension, type);
    SetClassValue(type + u"\\shell\\open\\command", command);
}

inline void Forget(const std::u16string& extension, const std::u16string& type) {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, extension.c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, type.c_str());
}

}  // namespace testing_support
