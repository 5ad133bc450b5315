// A host that answers the add-in's message boxes and records them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "addin/AW_HostLink.h"

namespace xml_test {

inline std::vector<std::u16string>& Boxes() {
    static std::vector<std::u16string> boxes;
    return boxes;
}

inline int32_t MessageBox2(intptr_t, const char16_t* text, const char16_t*, intptr_t) {
    Boxes().push_back(text);
    return 1;
}

inline uint32_t Check(uint32_t, uint32_t) {
    return 1;
}
inline uint32_t Register(AddInLink*, const char*, void* (*)(intptr_t)) {
    return 1;
}
inline uint32_t ClassId(AddInLink*, const char*) {
    return 0;
}
inline uint32_t Connect(void*, uint32_t) {
    return 7;
}
inline void* GetFunction(const char* c, const char* m) {
    if (std::string(c) == "CAddIn" && std::string(m) == "MessageBox2")
        return reinterpret_cast<void*>(&MessageBox2);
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

}  // namespace xml_test
