// The sample data sets and definition file shipped under data/ read as the add-in reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "FakeHost.h"
#include "xml/VARN_M_DefList.h"
#include "xml/VARN_M_ValueLists.h"
#include "xml/VARN_M_Xml_Import.h"

using namespace VARN_M;

namespace {

// Runs the importer and the definition reader over the shipped sample files and compares the
// resulting objects with known values. Some tests pass a Windows file name to Import, others load
// the bytes through SourceFile and pass them to ImportText. The helpers below then look up objects
// in the database list by kind and id, or count them. For the large data set the expected counts
// come from searching the raw text for opening tags, so no totals are hard-coded for it. An
// unreadable file comes back from SourceFile as an empty string, not as an error.
std::string SourceFile(const std::string& relative) {
    std::ifstream in(std::string(ZENTA_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The Windows name of a file of the source tree (Z: is the root of this machine).
UnicodeString SourceFileName(const std::string& relative) {
    std::string path = "Z:" + std::string(ZENTA_SOURCE_DIR) + "/" + relative;
    std::replace(path.begin(), path.end(), '/', '\\');
    return UnicodeString::FromUtf8(path);
}

size_t CountOf(const CCompleteXMLObject& d, int kind) {
    return static_cast<size_t>(std::count_if(d.Database.ObjectList.begin(), d.Database.ObjectList.end(),
                                             [&](const CStr_DBBase* o) { return o->typeId == kind; }));
}

// The search resumes one character after each hit. Callers end a tag with a blank, so "<RESULT "
// does not also match a longer element name that starts the same way.
size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The kind is part of the lookup because ids are short and need only differ within one kind. A
// missing element throws, which fails the test at once and lets callers dereference the result
// without a null check.
const CStr_DBBase* ById(const CCompleteXMLObject& d, int kind, const char* id) {
    for (const CStr_DBBase* o : d.Database.ObjectList)
        if (o->typeId == kind && o->id == id) return o;
    throw std::runtime_error(std::string("no element ") + id);
}

}  // namespace

TEST(Samples, SmallDataSetFillsEveryPart) {
    CCompleteXMLObject d;
    CXml_Import import;
    ASSERT_EQ(import.Import(d, SourceFileName("data/samples/dataset-small.xml"), false), 0);
    EXPECT_EQ(d.Root.version, "2.1");
    EXPECT_EQ(d.TestDevice.orderno, "T863P");
    EXPECT_EQ(d.Configuration.Hardware.Boards.BoardList.size(), 1u);
    EXPECT_EQ(d.Configuration.Cultures.CultureList.size(), 2u);
    // ASSERT rather than EXPECT: the next lines index into the list and would read past its end if
    // it were shorter.
    ASSERT_EQ(d.SelectionLists.SelectionListList.size(), 2u);
    EXPECT_EQ(d.SelectionLists.SelectionListList[1].ItemList.size(), 3u);
    EXPECT_EQ(d.SelectionLists.SelectionListList[0].ItemList[1].txt, "J. K\xF6hler");
    EXPECT_EQ(d.Database.ObjectList.size(), 31u);
    EXPECT_EQ(d.Database.InstallationCount, 3);
    EXPECT_EQ(d.Database.MachineCount, 1);
    EXPECT_EQ(CountOf(d, kCustomer), 2u);
    EXPECT_EQ(CountOf(d, kMeasurement), 11u);
    EXPECT_EQ(CountOf(d, kCircuit), 3u);

    // A cast to a reference throws std::bad_cast if the object is of another class, so a wrong
    // type cannot slip through as a null pointer.
    auto& rcbo = dynamic_cast<const CStr_CIRCUIT&>(*ById(d, kCircuit, "F2"));
    EXPECT_EQ(rcbo.characteristic, "C");
    EXPECT_EQ(rcbo.crosssection, "2.5");
    // Here the ampersand arrives decoded, unlike the characteristic of F10 below, which still
    // holds its entity as text.
    EXPECT_EQ(rcbo.comment, "Herd & Sp\xFCle");
    EXPECT_EQ(rcbo.GetParent()->id, "Q1");
    auto& fuse = dynamic_cast<const CStr_CIRCUIT&>(*ById(d, kCircuit, "F10"));
    EXPECT_EQ(fuse.characteristic, "gL/gG &lt;0.4s")
        << "a characteristic keeps its sign for the writer to decode";
    auto& riso = dynamic_cast<const CMeasurementObject&>(*ById(d, kMeasurement, "5"));
    EXPECT_EQ(riso.GetParent()->id, "F1");
    ASSERT_EQ(riso.ResultList.size(), 3u);
    EXPECT_EQ(riso.ResultList[0].value, ">999");
    EXPECT_EQ(riso.ResultList[0].unit, "MOhm");
    EXPECT_EQ(riso.ResultList[0].lowerlimit, "1.00");
    EXPECT_EQ(riso.ResultList[0].lowerlimitunit, "MOhm");
    EXPECT_EQ(riso.ParameterList.at(0).value, "500V");
    auto& idn = dynamic_cast<const CMeasurementObject&>(*ById(d, kMeasurement, "4"));
    EXPECT_EQ(idn.ParameterList.at(0).selectionlist, "I?N");
    EXPECT_EQ(idn.ResultList.at(0).variable, "UI?N");
    EXPECT_EQ(dynamic_cast<const CMeasurementObject&>(*ById(d, kMeasurement, "3")).VerificationList.size(),
              1u);
    EXPECT_EQ(ById(d, kBuilding, "1")->guid, "B-1");
    // The index must lead to the very object in the list, so pointers are compared, not contents.
    EXPECT_EQ(d.Database.GuidIndex.at(u"B-1"), ById(d, kBuilding, "1"));
}

TEST(Samples, TranslationFileTranslatesTheSmallDataSet) {
    xml_test::NoWindow progress;
    const TTranslationTable table =
        ParseTranslationTable(AnsiString(SourceFile("data/samples/TranslationFile.xml")), progress);
    EXPECT_EQ(table.size(), 9u);
    CCompleteXMLObject d;
    CXml_Import import;
    import.SetTranslations(table);
    // The table has to be set before this call, since the texts checked below are already
    // translated in the imported objects.
    ASSERT_EQ(import.ImportText(d, AnsiString(SourceFile("data/samples/dataset-small.xml")), false), 0);
    // The literal is split because a hex escape takes every hex digit that follows: "\xFCfer"
    // would read FCfe as one character.
    EXPECT_EQ(d.SelectionLists.SelectionListList[0].SelectionList.txt,
              "Pr\xFC"
              "fer");
    EXPECT_EQ(ById(d, kElectricalEquipment, "B1")->txt, "Steckdose");
    EXPECT_EQ(dynamic_cast<const CStr_REPORT&>(*ById(d, kReport, "P1")).type,
              "E-CHECK Wiederholungspr\xFC"
              "fung");
}

TEST(Samples, ExportDialectInWindows1252) {
    CCompleteXMLObject d;
    CXml_Import import;
    ASSERT_EQ(import.Import(d, SourceFileName("data/samples/export-small.xml"), false), 0);
    EXPECT_TRUE(d.Root.version.IsEmpty()) << "the export's root is KELDRIX, not KELDRIX_M";
    EXPECT_EQ(d.Database.ObjectList.size(), 9u);
    EXPECT_EQ(d.Database.InstallationCount, 1);
    EXPECT_EQ(d.Database.MachineCount, 1);
    auto& circuit = dynamic_cast<const CStr_CIRCUIT&>(*ById(d, kCircuit, "F1"));
    EXPECT_EQ(circuit.txt, "B\xFCro 1");
    EXPECT_EQ(circuit.crosssection, "1.5");
    EXPECT_EQ(circuit.dbno, "520");
    // Only the length is checked: 32 hex digits and 4 hyphens, without braces.
    EXPECT_EQ(circuit.guid.Length(), 36) << "the reader's guid";
    EXPECT_EQ(ById(d, kMachine, "M1")->GetParent(), nullptr);
}

TEST(Samples, RealisticDataSetMatchesItsText) {
    const std::string text = SourceFile("data/samples/dataset-realistic.xml");
    // Also guards against an unreadable file: with empty text every tag count below would be 0 and
    // prove nothing.
    ASSERT_GT(text.size(), 1000000u);
    CCompleteXMLObject d;
    CXml_Import import;
    ASSERT_EQ(import.ImportText(d, AnsiString(text), true), 0)
        << "T863P is not subject to the firmware check";
    EXPECT_EQ(CountOf(d, kMeasurement), Occurrences(text, "<MEASUREMENT "));
    EXPECT_GE(CountOf(d, kMeasurement), 2000u);
    // Buildings and installations share one counter, so both tags are added up.
    EXPECT_EQ(static_cast<size_t>(d.Database.InstallationCount),
              Occurrences(text, "<BUILDING ") + Occurrences(text, "<INSTALLATION "));
    EXPECT_EQ(static_cast<size_t>(d.Database.MachineCount), Occurrences(text, "<MACHINE "));
    // An RCBO element becomes an object of the circuit kind, so its tag counts here too.
    EXPECT_EQ(CountOf(d, kCircuit), Occurrences(text, "<CIRCUIT ") + Occurrences(text, "<RCBO "));
    size_t results = 0;
    for (const CStr_DBBase* o : d.Database.ObjectList)
        if (o->typeId == kMeasurement) {
            EXPECT_NE(o->GetParent(), nullptr);
            // The typeId test above makes the unchecked cast valid.
            results += static_cast<const CMeasurementObject*>(o)->ResultList.size();
        }
    EXPECT_EQ(results, Occurrences(text, "<RESULT "));
}

TEST(Samples, DefJsonHoldsTheDesignations) {
    CJsonList reader(SourceFileName("data/Def.json"));
    ASSERT_TRUE(reader.Parse());
    const CDefList lists = reader.GetDefList();
    // Equal sizes plus the presence of each expected name rule out extra entries in the file,
    // provided the expected list repeats no name. The same pattern serves the two lists below.
    ASSERT_EQ(lists.RcdKinds.size(), RcdKinds.size());
    for (const UnicodeString& k : RcdKinds)
        EXPECT_EQ(lists.RcdKinds.count(k), 1u) << k;
    ASSERT_EQ(lists.RcdTypes.size(), RcdTypes.size());
    for (const UnicodeString& k : RcdTypes)
        EXPECT_EQ(lists.RcdTypes.count(k), 1u) << k;
    ASSERT_EQ(lists.Characteristics.size(), CharacteristicsFull.size());
    for (const UnicodeString& k : CharacteristicsFull)
        EXPECT_EQ(lists.Characteristics.count(k), 1u) << k;
    EXPECT_FALSE(lists.EquipmentKinds.empty());
    EXPECT_EQ(lists.RcdKinds.at(u"G/R (VSK)"), u"Gleichstrom-/R\u00FCckstromschutz (VSK)");
}
