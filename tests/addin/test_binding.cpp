// A small host of its own: loads the built add-in and binds it through QUELV.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/abi/QuelvAbi.h"

namespace {

// The callbacks below read and fill this one record and the tests inspect it. CheckInterface
// receives no context pointer, so the state is global. It outlives a single test, so class names
// and handles accumulate across bindings.
struct TestHost {
    bool accept = true;
    std::vector<std::string> classes;
    uint32_t nextHandle = 500;
    uint32_t lastHandle = 0;
};
TestHost gHost;

uint32_t CheckInterface(uint32_t tag, uint32_t version) {
    // The conditional binds loosest, so the whole conjunction picks the answer: a wrong tag or
    // version gives the same 0 as a host set to refuse.
    return gHost.accept && tag == QUELV_INTERFACE_TAG && version == 1100 ? 1 : 0;
}
uint32_t RegisterClass(AddInLink*, const char* name, void* (*)(intptr_t)) {
    // Stored as a copy, with repeats kept, so that a second registration of a class shows up in
    // the count and the size.
    gHost.classes.push_back(name);
    return 1;
}
uint32_t GetAddInClassID(AddInLink*, const char*) { return 0; }
uint32_t ConnectAddIn(void*, uint32_t cookie) {
    EXPECT_EQ(cookie, 77u);
    // Incremented before it is stored: the first connection gets 501, the next 502, which lets a
    // test tell a reconnect from a handle left over.
    gHost.lastHandle = ++gHost.nextHandle;
    return gHost.lastHandle;
}
void* GetFunction(const char*, const char*) { return nullptr; }

// Filled by position, so the order must follow the table's fields. Static storage keeps the
// pointer that FreshLink puts in each link valid.
const HostFunctionTable kTable{&CheckInterface, &RegisterClass, &GetAddInClassID, &ConnectAddIn, &GetFunction};

class Binding : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // RTLD_NOW resolves undefined functions here, so a missing one fails the load and not a
        // later call. RTLD_LOCAL keeps the add-in's symbols out of the global scope, and they are
        // fetched by dlsym.
        library = dlopen(ZENTA_ADDIN_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(library, nullptr) << dlerror();
        quelv = reinterpret_cast<QuelvEntry>(dlsym(library, "QUELV"));
        quelvRo = reinterpret_cast<QuelvEntry>(dlsym(library, "QUELV_RO"));
    }
    static AddInLink FreshLink() {
        AddInLink link;
        // The fill makes a word the add-in leaves alone read 0xABABABAB, which a zeroed block
        // could not tell from a written 0.
        std::memset(&link, 0xAB, sizeof link);
        link.hostCookie = 77;
        link.hostFunctions = &kTable;
        return link;
    }
    static void* library;
    static QuelvEntry quelv;
    static QuelvEntry quelvRo;
};
void* Binding::library = nullptr;
QuelvEntry Binding::quelv = nullptr;
QuelvEntry Binding::quelvRo = nullptr;

// Null gets a visible marker because a string cannot be built from a null pointer, and so that it
// differs from an empty text.
std::u16string Text(const char16_t* p) { return p ? std::u16string(p) : std::u16string(u"<null>"); }

// The registry is handed over once per process, so the three bindings run in this order.
TEST_F(Binding, RefusedThenAcceptedThenAcceptedAgain) {
    ASSERT_NE(quelv, nullptr);
    gHost.accept = false;
    AddInLink refused = FreshLink();
    AddInLink before = refused;
    quelv(&refused);
    EXPECT_EQ(std::memcmp(&refused, &before, sizeof refused), 0) << "a refused binding writes nothing";
    EXPECT_TRUE(gHost.classes.empty());

    gHost.accept = true;
    AddInLink link = FreshLink();
    quelv(&link);
    // Compared as bytes in memory order, with Q at the lowest address.
    EXPECT_EQ(std::memcmp(&link.interfaceTag, "Q+VT", 4), 0);
    EXPECT_EQ(link.interfaceVersion, 1100u);
    EXPECT_EQ(Text(link.addInName), u"HLX::KELDRIX_VX");
    ASSERT_NE(link.addInObject, nullptr);
    ASSERT_NE(link.exportTable, nullptr);
    EXPECT_EQ(link.reserved[0], 0xABABABABu) << "the host's words stay as they were";
    EXPECT_EQ(link.recordObjectVersion, 0xABABABABu) << "only QUELV_RO writes the record-object version";
    uint32_t firstHandle = gHost.lastHandle;
    EXPECT_NE(firstHandle, 0u);
    ASSERT_FALSE(gHost.classes.empty());
    EXPECT_EQ(std::count(gHost.classes.begin(), gHost.classes.end(), "VARN_M::CAddIn"), 1);
    size_t registered = gHost.classes.size();

    AddInLink again = FreshLink();
    quelv(&again);
    EXPECT_EQ(again.addInObject, link.addInObject);
    EXPECT_NE(gHost.lastHandle, firstHandle) << "connected again with a new handle";
    EXPECT_EQ(gHost.classes.size(), registered) << "no class is registered twice";
}

TEST_F(Binding, LookupIsExactAndCaseSensitive) {
    gHost.accept = true;
    AddInLink link = FreshLink();
    quelv(&link);
    auto lookup = link.exportTable->LookupExport;
    EXPECT_NE(lookup("AAddIn", "Init"), nullptr);
    EXPECT_EQ(lookup("AAddIn", "init"), nullptr);
    EXPECT_EQ(lookup("aaddin", "Init"), nullptr);
    EXPECT_EQ(lookup("AAddIn", "NoSuchMethod"), nullptr);
    // Class and method are matched as separate parts, so the joined name finds nothing.
    EXPECT_EQ(lookup("AAddIn.Init", ""), nullptr);
    EXPECT_NE(lookup("AAddIn", "Init"), lookup("AAddIn", "AfterInit"));
}

TEST_F(Binding, RecordObjectVersionTouchesOnlyItsWord) {
    AddInLink block = FreshLink();
    AddInLink before = block;
    quelvRo(&block);
    EXPECT_EQ(block.recordObjectVersion, 11904u);
    // Puts the one expected change back, so that the comparison of the whole block fails on a
    // write anywhere else.
    block.recordObjectVersion = before.recordObjectVersion;
    EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0);
}

TEST_F(Binding, EntriesThroughTheBoundary) {
    gHost.accept = true;
    AddInLink link = FreshLink();
    quelv(&link);
    void* addIn = link.addInObject;
    auto lookup = link.exportTable->LookupExport;
    // The lookup yields an untyped pointer, so each cast must repeat the entry's real signature,
    // with the add-in object as explicit first argument.
    auto text = [&](const char* m) { return Text(reinterpret_cast<const char16_t* (*)(void*)>(lookup("AAddIn", m))(addIn)); };
    EXPECT_EQ(text("GetAddInName"), u"HLX::KELDRIX_VX");
    EXPECT_EQ(text("GetGroupName"), u"") << "an empty text is an empty string, never null";
    // Searching backwards from position 0 can match only at the start, so 0 means the text begins
    // with the prefix.
    EXPECT_EQ(text("GetVersionText").rfind(u"Version ", 0), 0u);

    auto cmd64 = reinterpret_cast<int32_t (*)(void*, intptr_t, int64_t*)>(lookup("AAddIn", "DoCommandLine64"));
    // Starts non-zero so that the 0 checked below proves the entry wrote it.
    int64_t result = 12345;
    EXPECT_EQ(cmd64(addIn, 7, &result), 0);
    EXPECT_EQ(result, 0);
    auto json = reinterpret_cast<int32_t (*)(void*, intptr_t, intptr_t)>(lookup("AAddIn", "DoJSONCommand"));
    EXPECT_EQ(json(addIn, 1, 2), 0);
    auto detection = reinterpret_cast<int32_t (*)(void*)>(lookup("AAddIn", "HasTesterDetection"));
    EXPECT_EQ(detection(addIn), 0);
}

}  // namespace
