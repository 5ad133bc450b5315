// The Windows description for a few fixed answers of the platform's version queries.
#include <gtest/gtest.h>

#include "dialogs/AWU_WindowsVersion.h"

namespace {

// Feeds CWindowsVersion fixed platform answers and checks the product name, edition, service pack,
// bus width and processor count it derives from them. One table-driven test runs a row per system;
// the others cover the answer in force when none was set, a failed query and a missing native
// query. The answer is shared state outside the objects, so each test that needs its own calls
// SetAnswer before it constructs the object, and the fixture resets it afterwards.
struct Case {
    const char* what;
    DWORD major, minor;
    BYTE productType;
    WORD suite;
    int serverR2;
    WORD process, native;
    DWORD productInfo;
    const char16_t* name;
    const char16_t* edition;
    const char16_t* bus;
};

class WindowsVersion : public ::testing::Test {
protected:
    // Without this reset the test that sets no answer would depend on which test ran before it.
    void TearDown() override { winversion::ResetAnswer(); }
};

TEST_F(WindowsVersion, DescribesTheSystemTheQueriesAnswer) {
    const WORD x86 = PROCESSOR_ARCHITECTURE_INTEL, amd64 = PROCESSOR_ARCHITECTURE_AMD64;
    // Process and native architecture differ only in the 32-bit process row, where x64 shows that
    // the native one decides. Version 6.2 is Windows Server 2012 with product type 3 and Windows 8
    // with type 1, while 10.0 gets empty names but still a bus width.
    const Case cases[] = {
        {"Server 2003 R2", 5, 2, 3, 0, 1, x86, x86, 0, u"Windows Server 2003", u"Standard Edition", u"x32"},
        {"XP x64", 5, 2, 1, 0, 0, amd64, amd64, 0, u"Windows XP", u"Professional Edition", u"x64"},
        {"Storage Server", 5, 2, 3, 0x2000, 0, x86, x86, 0, u"Windows Storage Server 2003", u"Standard Edition", u"x32"},
        {"32-bit process on 64-bit 7", 6, 1, 1, 0, 0, x86, amd64, 1, u"Windows 7", u"Ultimate Edition", u"x64"},
        {"6.2 server", 6, 2, 3, 0, 0, amd64, amd64, 8, u"Windows Server 2012", u"Datacenter Edition", u"x64"},
        {"6.2 whatever it is called", 6, 2, 1, 0, 0, amd64, amd64, 48, u"Windows 8", u"Professional", u"x64"},
        {"10.0", 10, 0, 1, 0, 0, amd64, amd64, 48, u"", u"", u"x64"},
        {"unknown product type", 6, 0, 1, 0, 0, x86, x86, 99, u"Windows Vista", u"", u"x32"},
        {"XP Home", 5, 1, 1, 0x0200, 0, x86, x86, 0, u"Windows XP", u"Home Edition", u"x32"},
        {"2000 Advanced Server", 5, 0, 3, 0x0002, 0, x86, x86, 0, u"Windows 2000", u"Advanced Server", u"x32"},
    };
    for (const Case& c : cases) {
        // A new Answer per row keeps fields that the table lacks at their defaults.
        winversion::Answer a;
        a.major = c.major;
        a.minor = c.minor;
        a.productType = c.productType;
        a.suiteMask = c.suite;
        a.serverR2 = c.serverR2;
        a.processArchitecture = c.process;
        a.nativeArchitecture = c.native;
        a.productInfo = c.productInfo;
        a.processors = 6;
        winversion::SetAnswer(a);
        AWU::CWindowsVersion v;
        EXPECT_EQ(v.GetProductName(), c.name) << c.what;
        EXPECT_EQ(v.GetEdition(), c.edition) << c.what;
        EXPECT_EQ(v.GetBusWidth(), c.bus) << c.what;
        EXPECT_EQ(v.GetProcessorCount(), 6) << c.what;
    }
}

TEST_F(WindowsVersion, TheFixedAnswerIsAProfessionalWindows7WithItsServicePack) {
    AWU::CWindowsVersion v;
    EXPECT_EQ(v.GetProductName(), u"Windows 7");
    EXPECT_EQ(v.GetEdition(), u"Professional");
    EXPECT_EQ(v.GetServicePack(), u"Service Pack 1");
    EXPECT_EQ(v.GetBusWidth(), u"x64");
    EXPECT_GT(v.GetProcessorCount(), 0);
}

TEST_F(WindowsVersion, AFailedQueryDescribesNothing) {
    winversion::Answer a;
    a.querySucceeds = false;
    winversion::SetAnswer(a);
    AWU::CWindowsVersion v;
    EXPECT_EQ(v.GetProductName(), u"");
    EXPECT_EQ(v.GetEdition(), u"");
    EXPECT_EQ(v.GetServicePack(), u"");
    EXPECT_EQ(v.GetBusWidth(), u"");
    // A failed query is reported as -1, so it cannot be taken for a real count.
    EXPECT_EQ(v.GetProcessorCount(), -1);
}

TEST_F(WindowsVersion, WithoutTheNativeQueryTheProcessViewCounts) {
    winversion::Answer a;
    a.processArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    // The x86 process view now gives x32; the table's 32-bit process row gets x64 because its
    // native query answers.
    a.hasNativeSystemInfo = false;
    winversion::SetAnswer(a);
    EXPECT_EQ(AWU::CWindowsVersion().GetBusWidth(), u"x32");
}

}  // namespace
