// A host made of test functions: its message boxes go to the UI driver in force, as the host
// emulator's do.
#pragma once

#include <string>

#include "addin/AW_HostLink.h"
#include "platform/ui/UiDriver.h"

namespace importui_test {

inline int32_t MessageBox2(intptr_t, const char16_t* text, const char16_t* caption, intptr_t flags) {
    return ui::Current().MessageBox({UnicodeString(text), UnicodeString(caption), static_cast<UINT>(flags)});
}
inline uint32_t Check(uint32_t, uint32_t) { return 1; }
inline uint32_t Register(AddInLink*, const char*, void* (*)(intptr_t)) { return 1; }
inline uint32_t ClassId(AddInLink*, const char*) { return 0; }
inline uint32_t Connect(void*, uint32_t) { return 7; }
inline void* GetFunction(const char* c, const char* m) {
    if (std::string(c) == "CAddIn" && std::string(m) == "MessageBox2") return reinterpret_cast<void*>(&MessageBox2);
    return nullptr;
}

// Binds the add-in to this host once per process.
inline void BindHost() {
    static const HostFunctionTable table{&Check, &Register, &ClassId, &Connect, &GetFunction};
    static AddInLink link{};
    static bool bound = false;
    if (bound) return;
    link.hostCookie = 1;
    link.hostFunctions = &table;
    QUELV(&link);
    bound = true;
}

}  // namespace importui_test
