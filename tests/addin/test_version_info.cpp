/*
 * Checks the version record of the add-in library and the texts the add-in offers about itself.
 * The first two tests call ReadVersionInfo directly, on the library that holds CAddIn and on files
 * without a record, while the third asks the CAddIn instance for its names and captions. The
 * library's path is found at run time through an address inside it, so the tests need no fixed
 * build folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "addin/AW_AAddIn.h"
#include "addin/VARN_M_CAddIn.h"
#include "baselib/config/BTL_Rsrc_Utilities.h"
#include "platform/win/Kernel32.h"
#include "support/TempFolder.h"

namespace {

UnicodeString AddInFile() {
    static const int marker = 0;
    (void)marker;
    char16_t buf[4096];
    // Any address inside the add-in library names its file.
    DWORD n = GetModuleFileNameW(ModuleOfAddress(reinterpret_cast<const void*>(&VARN_M::CAddIn::Instance)), buf, 4096);
    // The returned length leaves out the terminator, so it gives the string its exact size.
    return UnicodeString(buf, static_cast<int>(n));
}

TEST(VersionInfo, TheAddInCarriesItsRecord) {
    BTL::CVersionInfo info;
    ASSERT_TRUE(BTL::ReadVersionInfo(AddInFile(), info)) << AddInFile();
    EXPECT_EQ(info.CompanyName, u"BROVEK GmbH");
    EXPECT_EQ(info.OriginalFilename, u"AddIn_VARN_ZENTA.dll");
    // Pos counts from 1, so 2 means a first number of one digit, as in "1.0".
    EXPECT_EQ(info.FileVersion.Pos(u"."), 2);
    EXPECT_EQ(info.Comments, u"COMMENTS_UNKNOWN");  // a missing string takes its default
    EXPECT_EQ(info.LegalTrademarks, u"Not available!");
    EXPECT_EQ(info.FileName, AddInFile());
}

TEST(VersionInfo, AFileWithoutRecordLeavesTheRecordAlone) {
    testing_support::TempFolder tmp;
    std::ofstream(tmp / "plain.txt") << "no version here";
    BTL::CVersionInfo info;
    // Filled beforehand, so a failed read that cleared or overwrote the field would show.
    info.CompanyName = u"kept";
    EXPECT_FALSE(BTL::ReadVersionInfo(u"C:\\plain.txt", info));
    EXPECT_EQ(info.CompanyName, u"kept");
    EXPECT_TRUE(info.FileName.IsEmpty());
    EXPECT_FALSE(BTL::ReadVersionInfo(u"C:\\missing.dll", info));
}

TEST(VersionInfo, AddInTextsComeFromTheRecord) {
    VARN_M::CAddIn* addIn = VARN_M::CAddIn::Instance();
    ASSERT_NE(addIn, nullptr);
    EXPECT_EQ(addIn->GetAddInName(), u"HLX::KELDRIX_VX");
    EXPECT_EQ(addIn->GetShortAddInName(), u"KELDRIX_VX");
    EXPECT_EQ(addIn->GetPlainAddInName(), u"KELDRIX ZENTA");
    EXPECT_EQ(addIn->GetCaption(), u"BROVEK GmbH - KELDRIX ZENTA");
    EXPECT_EQ(addIn->GetAddInCaption(), u"KELDRIX ZENTA - AddIn");
    EXPECT_EQ(addIn->GetProductSubtitle(), u"installation tester");
    EXPECT_EQ(addIn->GetVersionText(), u"Version " + addIn->GetFileVersion());
    EXPECT_EQ(addIn->GetVersionNo(), 0) << "a dotted version reads as 0";
    EXPECT_EQ(addIn->GetCopyrightText(), u"Copyright (C) 2026 BROVEK GmbH");
}

}  // namespace
