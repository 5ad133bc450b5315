// The host text catalogue stand-in, wide formatting and the shell folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/WideFormat.h"
#include "platform/win/ShellFolders.h"
#include "support/TempFolder.h"

namespace {

// The source folder is a host path, so it is reached through drive Z: instead of the temporary C:.
UnicodeString ShippedCatalogue(const char* language) {
    return UnicodeString(u"Z:") + UnicodeString((std::string(ZENTA_SOURCE_DIR) + "/data/ids/IDS_" + language + ".ini").c_str());
}

TEST(WideFormat, PrintfPlaces) {
    // A precision pads numbers with zeros but cuts texts: %.4X turns 0x407 into 0407, while %.2s
    // keeps "ab" of "abcdef". %*d takes its width from the arguments, here 4, before the value 1.
    // %hs reads narrow bytes in the ANSI code page, so FC and DF become two letters. 1LL << 40
    // does not fit in 32 bits and would lose its value if %lld read less than 64.
    const struct {
        UnicodeString got;
        const char16_t* want;
    } cases[] = {
        {WideFormat(u"%s=%d", u"n", 42), u"n=42"},
        {WideFormat(u"[%5s|%-4s]", u"ab", u"c"), u"[   ab|c   ]"},
        {WideFormat(u"%.2s", u"abcdef"), u"ab"},
        {WideFormat(u"%04i %x %X", 7, 255, 255), u"0007 ff FF"},
        {WideFormat(u"%lld %I64d", 1LL << 40, -5LL), u"1099511627776 -5"},
        {WideFormat(u"%.4X%.4X", 0x407, 0x4B0), u"040704B0"},
        {WideFormat(u"100%% %c", u'\u00FC'), u"100% \u00FC"},
        {WideFormat(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)"},
        {WideFormat(u"%hs", "gr\xFC\xDF"), u"gr\u00FC\u00DF"},
        {WideFormat(u"%.3f", 2.5), u"2.500"},
        {WideFormat(u"%*d", 4, 1), u"   1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Catalogue, TextsBySectionAndKeyWithOneCurrentSection) {
    ZRQ_IDS* ids = ZRQ_IDS::Startup(ShippedCatalogue("en"));
    ASSERT_EQ(_g_IDS.instance, ids);
    EXPECT_EQ(ids->ValueS(u"ids_AWU", u"IDS_Btn_Close"), u"Close");
    EXPECT_EQ(ids->ValueS(u"IDS_awu", u"ids_btn_close"), u"Close") << "sections and keys ignore case";
    // Calls with a key alone read from the current section. It is set here through the free
    // function and below through the object, and both ways of reading must follow whichever call
    // came last.
    I18N_SetSect(u"ids_AWU");
    EXPECT_EQ(ids->ValueS(u"IDS_Dont_Open_Again"), u"Do not show again");
    ids->SetSect(u"ids_BTL");
    EXPECT_EQ(I18N_Value(u"kIDS_SearchFolderDone"), u"Search finished.") << "one current section for both";
    EXPECT_EQ(ids->ValueEvalSect(u"ids_BTL", u"IDS_IniFileReadOnlyWarning", u"C:\\a.ini"),
              u"The file \"C:\\a.ini\" is read-only.\nChanges cannot be saved.");
    EXPECT_EQ(I18N_ValueEvalSect(u"ids_BTL", u"IDS_REGERR_CLOSEKEY", u"Software\\X"),
              u"The registry key \"Software\\X\" cannot be closed.");
    // Absent texts are markers, also formatted ones, and the arguments are not used.
    EXPECT_EQ(ids->ValueS(u"ids_BTL", u"kIDS_Nothing"), u"[ids_BTL::kIDS_Nothing]");
    EXPECT_EQ(ids->ValueEvalSect(u"nowhere", u"k", u"x"), u"[nowhere::k]");
    // Shutdown clears the global instance, so ids must not be used from here on; the free
    // functions still have to answer.
    ZRQ_IDS::Shutdown();
    EXPECT_EQ(_g_IDS.instance, nullptr);
    EXPECT_EQ(I18N_Value(u"ids_BTL", u"kIDS_NotFound"), u"[ids_BTL::kIDS_NotFound]") << "no catalogue: a marker";
    I18N_SetSect(u"ids_AWU");  // nothing to set, nothing fails
}

TEST(Catalogue, GermanCatalogueReadsInTheAnsiCodePage) {
    ZRQ_IDS* ids = ZRQ_IDS::Startup(ShippedCatalogue("de"));
    EXPECT_EQ(ids->ValueS(u"ids_AWU", u"IDS_Btn_Close"), u"Schlie\u00DFen");
    ZRQ_IDS::Shutdown();
    // A catalogue file that does not exist still gives an instance, whose lookups return markers.
    ids = ZRQ_IDS::Startup(u"C:\\no\\catalogue.ini");
    EXPECT_EQ(ids->ValueS(u"ids_AWU", u"IDS_Btn_Close"), u"[ids_AWU::IDS_Btn_Close]");
    ZRQ_IDS::Shutdown();
}

TEST(ShellFolders, XdgPlacesAndOverrides) {
    testing_support::TempFolder tmp;
    setenv("XDG_DESKTOP_DIR", (tmp / "Desk").c_str(), 1);
    setenv("XDG_PUBLICSHARE_DIR", (tmp / "Pub").c_str(), 1);
    char16_t path[MAX_PATH];
    // The path is filled in even when the folder is missing; S_FALSE is the sole sign of that.
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, path), S_FALSE) << "not made yet";
    EXPECT_EQ(std::u16string(path), u"C:\\Desk");
    // CSIDL_FLAG_CREATE makes the folder. That is why the same request, without the flag, returns
    // S_OK after the Reset below.
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
    EXPECT_EQ(std::u16string(path), u"C:\\Pub");
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, path), S_FALSE);
    EXPECT_EQ(std::u16string(path), u"C:\\Program Files");
    EXPECT_EQ(SHGetFolderPathW(nullptr, 0x7F, nullptr, 0, path), E_INVALIDARG);
    // An override wins over the environment variable until Reset, and it does not create its
    // folder either.
    shellfolders::Override(CSIDL_COMMON_DOCUMENTS, u"C:\\Shared");
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, 0, path), S_FALSE);
    EXPECT_EQ(std::u16string(path), u"C:\\Shared");
    shellfolders::Reset();
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, 0, path), S_OK);
    EXPECT_EQ(std::u16string(path), u"C:\\Pub");
    // The variables belong to the whole process and would redirect later tests. The checks above
    // are EXPECTs, so a failed one still reaches this cleanup.
    unsetenv("XDG_DESKTOP_DIR");
    unsetenv("XDG_PUBLICSHARE_DIR");
}

}  // namespace
