// The hidden reader and writer form with its scratch file, and a data-set file read with the
// translation table of the working folder or of the add-in's data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FakeHost.h"
#include "addin/VARN_M_Ci18n.h"
#include "baselib/config/Btl_paths.h"
#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"
#include "xml/VARN_M_Xml_Import.h"
#include "xml/XML_DLG_XMLReadWriter.h"

using XML::TDLG_XMLReadWriter;

namespace {

// Runs the reader form and the data-set import against real files in the working folder below the
// temp path. File names stay in their Windows form, as the code under test takes them, and
// HostName turns them into host paths wherever the standard library touches the same file. The
// tests share the fixed scratch name and the host's list of boxes, so they clear the list before
// counting. Tests that block the scratch file do it by planting a folder or file under the needed
// name. The DataSetFile fixture adds services that read data files from the working folder.
std::string HostName(const UnicodeString& windowsName) {
    return drivemap::ToHost(windowsName.str());
}

// A folder has attributes too, so this is also true for a folder of that name.
bool Exists(const UnicodeString& windowsName) {
    return GetFileAttributesW(windowsName.c_str()) != INVALID_FILE_ATTRIBUTES;
}

UnicodeString WorkingFile(const char16_t* name) {
    return VARN_M::WorkingFileNameIn(BTL::GetTempPathW(), name);
}

// Reads bytes without conversion; a file that cannot be opened gives an empty string, not an
// error.
std::string SourceFile(const std::string& relative) {
    std::ifstream in(std::string(ZENTA_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The data files of the working folder, as the add-in's services give them to the instrument link.
struct WorkingFolderServices : VARN_M::CAddInDriverServices {
    AnsiString LoadDataFileText(const UnicodeString& name) override {
        return VARN_M::LoadDataFileText(WorkingFile(name.c_str()));
    }
};

// Swaps the process-wide services for the length of a scope. The constructor keeps ownership of
// the services it displaced, and the destructor moves them back in.
struct ServicesScope {
    std::unique_ptr<VARN_M::IDriverServices> previous;
    ServicesScope() : previous(VARN_M::InstallServices(std::make_unique<WorkingFolderServices>())) {}
    ~ServicesScope() { VARN_M::InstallServices(std::move(previous)); }
};

}  // namespace

TEST(ReaderForm, TheScratchFileExistsOnlyWhileAReadRuns) {
    xml_test::BindHost();
    xml_test::Boxes().clear();
    const UnicodeString scratch = TDLG_XMLReadWriter::ScratchFileName();
    EXPECT_TRUE(scratch.EndsWith(u"\\Temp\\KELDRIX_ZENTA\\Temp_XML_File.xml")) << scratch;
    struct Case {
        const char* what;
        std::string text;
        bool read;
        size_t nodes;
    };
    // The node count covers every element, so A with its child B gives 2; a failed read must leave
    // none.
    const Case cases[] = {
        {"a document", "<?xml version=\"1.0\"?><A guid=\"1\"><B/></A>", true, 2},
        {"not well-formed", "<A><B></A>", false, 0},
        {"bytes before the declaration", "\xEF\xBB\xBFxx<?xml version=\"1.0\"?><A/>", false, 0},
    };
    for (const Case& c : cases) {
        // A new form for each case, so the nodes counted come from this read alone.
        TDLG_XMLReadWriter form(nullptr, false);
        EXPECT_EQ(form.ReadXml(AnsiString(c.text), false), c.read) << c.what;
        EXPECT_EQ(form.GetNodes().size(), c.nodes) << c.what;
        EXPECT_FALSE(Exists(scratch)) << c.what;
    }
    // The second argument of ReadXml was false throughout, so even the two failing texts showed no
    // box.
    EXPECT_TRUE(xml_test::Boxes().empty());
}

TEST(ReaderForm, AScratchFileThatCannotBeWrittenGivesTheWarning) {
    xml_test::BindHost();
    xml_test::Boxes().clear();
    const UnicodeString scratch = TDLG_XMLReadWriter::ScratchFileName();
    {
        // A folder where the scratch file belongs: the read fails, and the folder stays.
        TDLG_XMLReadWriter first;
        // This read leaves the working folder in place, which create_directory below needs because
        // it makes only the last level of a path.
        ASSERT_TRUE(first.ReadXml("<A/>", false));
        std::filesystem::create_directory(HostName(scratch));
        TDLG_XMLReadWriter form;
        EXPECT_FALSE(form.ReadXml("<A/>", true));
        ASSERT_EQ(xml_test::Boxes().size(), 1u);
        EXPECT_TRUE(UnicodeString(xml_test::Boxes()[0]).StartsWith(VARN_M::Text(600020010) + u"\""))
            << UnicodeString(xml_test::Boxes()[0]);
        EXPECT_FALSE(TDLG_XMLReadWriter::DeleteFileForced(scratch)) << "a folder is no file to delete";
        std::filesystem::remove(HostName(scratch));
        // The same form reads again once the name is free, so a failure leaves it usable.
        EXPECT_TRUE(form.ReadXml("<A/>", true));
    }
    {
        // No working folder can be made: a file stands where it belongs.
        const UnicodeString folder = VARN_M::WorkingFolderIn(BTL::GetTempPathW());
        // The folder has to go first, since a file cannot take the name of an existing folder.
        std::filesystem::remove_all(HostName(folder));
        // SubString counts from 1, so this drops the last character, the separator that a file
        // name cannot end with. The unnamed stream closes at the end of the statement, so the file
        // is there before the read.
        std::ofstream(HostName(folder.SubString(1, folder.Length() - 1))) << "in the way";
        TDLG_XMLReadWriter form;
        EXPECT_FALSE(form.ReadXml("<A/>", false));
        EXPECT_TRUE(form.GetNodes().empty());
        EXPECT_TRUE(form.LastWarning().StartsWith(VARN_M::Text(600020010) + u"\"")) << form.LastWarning();
        // The one box is still that of the block above.
        EXPECT_EQ(xml_test::Boxes().size(), 1u) << "messages off: nothing shown";
    }
}

// A large text reads as a small one: the nodes, no file afterwards, the parser's warning once
// when it does not parse, and the warning of a file that cannot be written (with nothing kept).
TEST(ReaderForm, ALargeTextReadsThroughItsScratchFileAsASmallOneDoes) {
    xml_test::BindHost();
    xml_test::Boxes().clear();
    const UnicodeString scratch = TDLG_XMLReadWriter::ScratchFileName();
    std::string large = "<R>";
    // 2u << 20 is 2,097,152 bytes. Each A element adds 52: 6 up to the first value, 36 for it, 5
    // up to the second, 2 for its UTF-8 character and 3 to close.
    while (large.size() < (2u << 20))
        large += "<A v=\"0123456789abcdefghijklmnopqrstuvwxyz\" w=\"\xC3\xA4\"/>";
    // Taken before the end tag is added: less the 3 bytes of <R>, the length is a multiple of 52.
    // The loop stops after 40,330 A elements, and the root makes 40,331.
    const size_t elements = 1 + (large.size() - 3) / 52;
    large += "</R>";
    {
        TDLG_XMLReadWriter form(nullptr, false);
        ASSERT_TRUE(form.ReadXml(AnsiString(large), true)) << form.LastWarning();
        EXPECT_EQ(form.GetNodes().size(), elements);
        EXPECT_FALSE(Exists(scratch));
    }
    {
        TDLG_XMLReadWriter form(nullptr, false);
        // Without its last byte the text ends in an unclosed end tag, so the parser fails only
        // after going through all of it.
        EXPECT_FALSE(form.ReadXml(AnsiString(large.substr(0, large.size() - 1)), true));
        ASSERT_EQ(xml_test::Boxes().size(), 1u);
        EXPECT_EQ(UnicodeString(xml_test::Boxes()[0]), form.LastWarning());
        EXPECT_TRUE(form.GetNodes().empty());
        EXPECT_FALSE(Exists(scratch));
    }
    // The whole text would parse, so with a folder under the scratch name the failure below comes
    // from writing alone.
    std::filesystem::create_directory(HostName(scratch));
    {
        TDLG_XMLReadWriter form(nullptr, false);
        EXPECT_FALSE(form.ReadXml(AnsiString(large), true));
        // The second box; the first came from the text that did not parse.
        ASSERT_EQ(xml_test::Boxes().size(), 2u);
        EXPECT_TRUE(UnicodeString(xml_test::Boxes()[1]).StartsWith(VARN_M::Text(600020010) + u"\""))
            << UnicodeString(xml_test::Boxes()[1]);
        EXPECT_TRUE(form.GetNodes().empty());
    }
    std::filesystem::remove(HostName(scratch));
}

TEST(ReaderForm, DeleteFileForcedClearsReadOnly) {
    // The result is not looked at, because the call also fails when the folder is there already.
    CreateDirectoryW(VARN_M::WorkingFolderIn(BTL::GetTempPathW()).c_str(), nullptr);
    const UnicodeString name = WorkingFile(u"x.txt");
    EXPECT_FALSE(TDLG_XMLReadWriter::DeleteFileForced(name)) << "no such file";
    // These bytes are not valid UTF-8, so finding them unchanged shows that the text is saved
    // without conversion.
    TDLG_XMLReadWriter::SaveTextToFile("\x01\xFF text", name);
    std::ifstream in(HostName(name), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "\x01\xFF text");
    ASSERT_TRUE(SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    // Makes sure the attribute took hold; otherwise the deletion below would prove nothing about
    // read-only files.
    ASSERT_NE(GetFileAttributesW(name.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_TRUE(TDLG_XMLReadWriter::DeleteFileForced(name));
    EXPECT_FALSE(Exists(name));
}

TEST(ReaderForm, TheDiagnosticViewShowsTheTreeAndWriteKeepsTheDocument) {
    TDLG_XMLReadWriter form(nullptr, true);
    EXPECT_EQ(form.GetCaption(), u"DLG_XMLReadWriter");
    EXPECT_EQ(form.GetClientWidth(), 388);
    EXPECT_EQ(form.GetClientHeight(), 353);
    EXPECT_EQ(form.fb_Ok->GetModalResult(), mrOk);
    // The default UI driver closes the view with its default button.
    ASSERT_TRUE(form.ReadXml("<A guid=\"a\"><B guid=\"b\" id=\"1\"><C guid=\"c\"/></B><D guid=\"d\"/></A>", false));
    // One root and four nodes: the tree follows the nesting of the elements, and each attribute in
    // a node's text is followed by a space, even the last.
    ASSERT_EQ(form.TreeView->RootCount(), 1);
    EXPECT_EQ(form.TreeView->NodeCount(), 4);
    const TTreeNode* a = form.TreeView->Root(0);
    EXPECT_EQ(a->GetText(), u"A [guid=\"a\" ]");
    ASSERT_EQ(a->Count(), 2);
    EXPECT_EQ(a->Item(0)->GetText(), u"B [guid=\"b\" id=\"1\" ]");
    ASSERT_EQ(a->Item(0)->Count(), 1);
    EXPECT_EQ(a->Item(0)->Item(0)->GetText(), u"C [guid=\"c\" ]");
    EXPECT_EQ(a->Item(1)->GetText(), u"D [guid=\"d\" ]");

    UnicodeString result;
    const UnicodeString text = form.WriteXml(u"1.0", u"utf-8", result, u"yes", form.GetNodes());
    // The document comes back twice, as the return value and through the reference argument.
    EXPECT_EQ(text, result);
    EXPECT_TRUE(text.Contains(u"<A guid=\"a\"><B guid=\"b\" id=\"1\"><C guid=\"c\"/></B><D guid=\"d\"/></A>")) << text;
}

// Each test gets its own fixture object. Its services member is built before SetUp runs and
// destroyed after the test, so the replaced services are back before the next test starts.
class DataSetFile : public ::testing::Test {
protected:
    void SetUp() override {
        xml_test::BindHost();
        xml_test::Boxes().clear();
        // The add-in makes its working folder when it starts.
        CreateDirectoryW(VARN_M::WorkingFolderIn(BTL::GetTempPathW()).c_str(), nullptr);
        // Each test starts without a working copy of the translations; removing a file that is not
        // there is no error.
        std::filesystem::remove(HostName(WorkingFile(VARN_M::kTempLanguageFile)));
    }
    // The small sample as the data set of a file of that extension.
    UnicodeString Sample(const char16_t* name) {
        const UnicodeString file = WorkingFile(name);
        const std::string text = SourceFile("data/samples/dataset-small.xml");
        // Only .zrq goes through the container writer, with a second working file as its
        // go-between; other names get the sample's bytes as they are.
        if (UnicodeString(name).EndsWith(u".zrq")) {
            EXPECT_TRUE(VARN_M::WriteContainerFileVia(UnicodeString::FromUtf8(text), file, WorkingFile(u"scratch.zr")));
        } else {
            std::ofstream(HostName(file), std::ios::binary) << text;
        }
        return file;
    }
    ServicesScope services;
};

TEST_F(DataSetFile, ContainerAndPlainFilesReadAlike) {
    for (const char16_t* name : {u"set.xml", u"set.ORQ", u"set.zrq"}) {
        VARN_M::CCompleteXMLObject data;
        VARN_M::CXml_Import import;
        EXPECT_EQ(import.Import(data, Sample(name), false), 0) << UnicodeString(name);
        EXPECT_EQ(data.TestDevice.orderno, "T863P") << UnicodeString(name);
        // The literal is split because the d after \xFC would otherwise be read as another hex
        // digit.
        EXPECT_EQ(data.Database.ObjectList.at(0)->txt, "Stadtwerke S\xFC" "dheide GmbH") << UnicodeString(name);
        EXPECT_FALSE(data.Database.ObjectList.empty());
    }
    VARN_M::CCompleteXMLObject data;
    VARN_M::CXml_Import import;
    // The file holds the same sample text, so the -1 is due to its extension alone.
    EXPECT_EQ(import.Import(data, Sample(u"set.txt"), false), -1) << "no data-file extension: no text";
    // A missing file with a known extension throws instead of returning -1.
    EXPECT_THROW(import.Import(data, WorkingFile(u"missing.xml"), false), EFOpenError);
    EXPECT_TRUE(xml_test::Boxes().empty());
}

TEST_F(DataSetFile, TheShippedTranslationFileStandsInForAMissingWorkingCopy) {
    const UnicodeString copy = WorkingFile(VARN_M::kTempLanguageFile);
    {
        VARN_M::CCompleteXMLObject data;
        VARN_M::CXml_Import import;
        // SetUp removed the working copy, so this import has to fetch the table itself.
        ASSERT_EQ(import.Import(data, Sample(u"set.xml"), false), 0);
        EXPECT_TRUE(Exists(copy)) << "the shipped file was copied";
        EXPECT_EQ(import.Translations().size(), 9u);
        EXPECT_EQ(data.SelectionLists.SelectionListList.at(0).SelectionList.txt, "Pr\xFC" "fer");
    }
    {
        // A working copy of its own is used as it stands.
        const std::string own =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><sl:MoFiles xmlns:sl=\"urn:sl\"><sl:MoFile Culture=\"de-DE\">"
            "<sl:TRANSLATIONS><sl:T Key=\"TR_TESTER\">Tester \xC3\xA9</sl:T></sl:TRANSLATIONS></sl:MoFile></sl:MoFiles>";
        // Replaces the copy made by the block above, again in container form.
        ASSERT_TRUE(VARN_M::WriteContainerFileVia(UnicodeString::FromUtf8(own), copy, WorkingFile(u"scratch.zr")));
        VARN_M::CCompleteXMLObject data;
        VARN_M::CXml_Import import;
        ASSERT_EQ(import.Import(data, Sample(u"set.xml"), false), 0);
        // One entry instead of nine shows that the shipped table was not merged in.
        EXPECT_EQ(import.Translations().size(), 1u);
        EXPECT_EQ(data.SelectionLists.SelectionListList.at(0).SelectionList.txt, "Tester \xE9");
    }
}
