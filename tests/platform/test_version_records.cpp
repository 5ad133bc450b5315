// Version records read from a module file: texts longer than a length word of the block counts
// are cut to fit, so a query never reads past the block.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/win/Version.h"
#include "support/TempFolder.h"

namespace {

// Writes a module file with an overlong name and an overlong value, loads its version block and
// queries both, plus an ordinary entry written after them.
TEST(VersionRecords, TextsTooLongForTheirLengthWordAreCutToFit) {
    testing_support::TempFolder tmp;
    // A 16-bit length word holds at most 65535, terminator included, so 65534 characters fit: the
    // name is one too long, the value 4466.
    const std::string longName(65535, 'K'), longValue(70000, 'v');
    std::ofstream(tmp / "module.bin", std::ios::binary)
        << "code before " << ZENTA_VERSION_MAGIC_A ZENTA_VERSION_MAGIC_B << "Translation=040904B0\n"
        << longName << "=long name\nComments=" << longValue << "\nFileVersion=1.2.3.4\n\x7F";
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(u"C:\\module.bin", &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(u"C:\\module.bin", handle, size, block.data()));
    void* text = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\FileVersion", &text, &length));
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), u"1.2.3.4");
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\Comments", &text, &length));
    // The reported length counts the terminator: 65534 characters kept plus one gives 0xFFFF.
    EXPECT_EQ(length, 0xFFFFu);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), std::u16string(0xFFFE, u'v'));
    // The entry is found under its cut name, 0xFFFE letters, and its own short value is unharmed.
    EXPECT_TRUE(VerQueryValueW(block.data(), (u"\\StringFileInfo\\040904B0\\" + std::u16string(0xFFFE, u'K')).c_str(),
                               &text, &length));
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), u"long name");
}

}  // namespace
