// Data files stored through the working folder of the product's folders.
#include <filesystem>

#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/vcl/Exceptions.h"
#include "tests/datafiles/DataHostFixture.h"
#include "tests/datafiles/ZipTestSupport.h"

namespace {

using namespace datafiles_test;

class HostDataFiles : public DataHostFixture {};

TEST_F(HostDataFiles, DataFilesAreContainersThroughTheScratchFile) {
    const AnsiString text("<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATA>Z\xE4hler</DATA>");
    const UnicodeString importFile = VARN_M::GetTempDataFileName(true);
    ASSERT_TRUE(VARN_M::SaveDataFile(text, importFile));
    EXPECT_FALSE(std::filesystem::exists(WorkingFolder() + "/Temp_File.zr")) << "the scratch file goes at once";
    // Stored as UTF-8, read back as the bytes stored.
    EXPECT_EQ(VARN_M::LoadDataFileText(importFile).str(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATA>Z\xC3\xA4hler</DATA>");

    // Whatever name a caller gives, the file is a container; only the extension is renamed.
    ASSERT_TRUE(VARN_M::WriteContainerFile(u"<a/>", VARN_M::GetWorkingFileName(u"export.xml")));
    EXPECT_TRUE(std::filesystem::exists(WorkingFolder() + "/export.zrq"));
    EXPECT_FALSE(std::filesystem::exists(WorkingFolder() + "/export.xml"));
    EXPECT_EQ(VARN_M::LoadDataFileText(VARN_M::GetWorkingFileName(u"export.zrq")), "<a/>");
    ASSERT_TRUE(VARN_M::SaveDataFile("seq", VARN_M::GetWorkingFileName(u"Sequences.txt")));
    EXPECT_EQ(VARN_M::ReadContainerFile(VARN_M::GetWorkingFileName(u"Sequences.txt")), "seq");
}

TEST_F(HostDataFiles, AMissingWorkingFolderRaisesAndMakesNoArchive) {
    std::filesystem::remove_all(WorkingFolder());
    const std::string target = *tmp / "kept.zrq";
    EXPECT_THROW(VARN_M::SaveDataFile("text", Win(target)), EFCreateError);
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
