// A host that answers the add-in's message boxes and records them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "addin/AW_HostLink.h"
#include "instrument/VARN_M_DriverServices.h"
#include "platform/win/DriveMap.h"

namespace xml_test {

// Stands in for the host side of the add-in link, so that code under test can raise messages with
// nobody there to answer them. BindHost hands the add-in a link holding a table of plain
// functions, and GetFunction in that table resolves the two supported entries by class and method
// name. The message box found that way appends its text to the vector returned here. That vector
// is shared by the whole process, so a test has to clear it before it counts boxes.
inline std::vector<std::u16string>& Boxes() {
    static std::vector<std::u16string> boxes;
    return boxes;
}

// Answers 1 at once, so a test never waits on a box; the other arguments are dropped.
inline int32_t MessageBox2(intptr_t, const char16_t* text, const char16_t*, intptr_t) {
    Boxes().push_back(text);
    return 1;
}

// The folder of the built add-in, which holds its data folder.
inline const char16_t* GetAddInPath(intptr_t) {
    // Static, because the caller gets a bare pointer into this string after the function has
    // returned.
    static const std::u16string path = drivemap::ToWindows(ZENTA_ADDIN_DIR);
    return path.c_str();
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
    if (std::string(c) == "CAddIn" && std::string(m) == "GetAddInPath")
        return reinterpret_cast<void*>(&GetAddInPath);
    // Null stands for every name this host does not offer.
    return nullptr;
}

// Binds the add-in to this host once per process.
inline void BindHost() {
    static const HostFunctionTable table{&Check, &Register, &ClassId, &Connect, &GetFunction};
    // Table and link are static because the link keeps the table's address beyond this call.
    static AddInLink link{};
    static bool bound = false;
    if (bound) return;
    link.hostCookie = 1;
    link.hostFunctions = &table;
    QUELV(&link);
    // Set last, so a binding that throws is tried again by the next call.
    bound = true;
}

// A progress form that counts its steps.
struct NoWindow : VARN_M::IProgress {
    int steps = 0;
    void PrepareDetection() override {}
    void PrepareConnection(int) override {}
    void PrepareFileRead(int) override {}
    void PrepareTranslationRead() override {}
    void PrepareLanguageRead(int) override {}
    void PrepareSequencesRead() override {}
    void PrepareUploadSetup(int) override {}
    void PrepareDatabaseUpload(int) override {}
    void PrepareAbort() override {}
    void StartPhase() override {}
    void StopPhase() override {}
    void SetPositionNow(int) override {}
    void StepWithoutCancel() override { ++steps; }
    void StepAndCheckCancel() override { ++steps; }
    void StepBelowThreeQuarters() override { ++steps; }
    int GetMax() const override { return 0; }
    void CheckCancel() override {}
    void ShowPort(const UnicodeString&, const UnicodeString&) override {}
};

}  // namespace xml_test
