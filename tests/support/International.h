// The regional settings as the control panel writes them: value by value into
// HKCU\Control Panel\International of the test's registry, where this process and the programs
// it starts read them; a value left out keeps its default.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win/Registry.h"

namespace testing_support {

using InternationalValues = std::vector<std::pair<const char16_t*, std::u16string>>;

inline void WriteInternational(const InternationalValues& values) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (const auto& [name, value] : values)
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
                  ERROR_SUCCESS);
    RegCloseKey(key);
}

}  // namespace testing_support
