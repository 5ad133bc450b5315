// A host made of a few functions, enough for the add-in object that the traffic log asks for its
// file name and version lines: the log folder is C:\Log, the host's boxes are recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "addin/AWU_AAddIn.h"
#include "addin/AW_HostLink.h"
#include "platform/vcl/UnicodeString.h"

namespace testing_support {

// The host's message boxes, as the add-in shows them.
inline std::vector<std::string> gHostBoxes;

namespace loghost {

inline const char16_t* AppTitle(intptr_t) { return u"TORVANEX"; }
inline const char16_t* AppVersion(intptr_t) { return u"9.1"; }
inline const char16_t* EmployeeNo(intptr_t) { return u"42"; }
inline const char16_t* LogPath(intptr_t) { return u"C:\\Log\\"; }
inline const char16_t* AddInFileName(intptr_t) { return u"C:\\Bin\\AddIn_VARN_ZENTA.dll"; }
inline const char16_t* AddInPath(intptr_t) { return u"C:\\Bin\\"; }
inline int32_t MessageBox2(intptr_t, const char16_t* text, const char16_t*, intptr_t) {
    gHostBoxes.push_back(UnicodeString(text).ToUtf8());
    return 1;
}

inline uint32_t Check(uint32_t, uint32_t) { return 1; }
inline uint32_t Register(AddInLink*, const char*, void* (*)(intptr_t)) { return 1; }
inline uint32_t ClassId(AddInLink*, const char*) { return 0; }
inline uint32_t Connect(void*, uint32_t) { return 7; }
inline void* GetFunction(const char* c, const char* m) {
    std::string k = std::string(c) + "." + m;
    if (k == "CAddIn.GetAppTitle") return reinterpret_cast<void*>(&AppTitle);
    if (k == "CAddIn.GetAppVersionNo") return reinterpret_cast<void*>(&AppVersion);
    if (k == "CAddIn.GetEmployeeNo") return reinterpret_cast<void*>(&EmployeeNo);
    if (k == "CAddIn.GetLogPath") return reinterpret_cast<void*>(&LogPath);
    if (k == "CAddIn.GetAddInFileName") return reinterpret_cast<void*>(&AddInFileName);
    if (k == "CAddIn.GetAddInPath") return reinterpret_cast<void*>(&AddInPath);
    if (k == "CAddIn.MessageBox2") return reinterpret_cast<void*>(&MessageBox2);
    return nullptr;
}
inline const HostFunctionTable kTable{&Check, &Register, &ClassId, &Connect, &GetFunction};
inline AddInLink gLink{};

}  // namespace loghost

// Binds the add-in to this host, once per process.
inline void BindLogHost() {
    static const bool bound = [] {
        loghost::gLink.hostCookie = 5;
        loghost::gLink.hostFunctions = &loghost::kTable;
        QUELV(&loghost::gLink);
        return true;
    }();
    (void)bound;
}

}  // namespace testing_support
