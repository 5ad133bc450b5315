// A data set's text into the complete data set.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FakeHost.h"
#include "instrument/VARN_M_Parsing.h"
#include "xml/VARN_M_Xml_Import.h"
#include "xml/XML_XMLReadWriter.h"

using namespace VARN_M;

namespace {

// Feeds small documents to the importer and checks the data set that comes out. Doc wraps elements
// in the root and database, ImportDoc sends the text through an importer of its own, and At and As
// reach the resulting objects by their place in document order. Many cases turn on one rule: a
// parent is found by its guid among the objects of the same walk, and the object stored last under
// that guid wins. The firmware check and the host's boxes are shared by the process, so the tests
// using them set and clear them themselves.
std::string Doc(const std::string& database, const std::string& head = "", const char* encoding = "utf-8") {
    return "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) +
           "\"?>\n<KELDRIX_M version=\"1.2\" date=\"2026-12-01 10:00:00\">" + head +
           "<DATABASE version=\"1\">" + database + "</DATABASE></KELDRIX_M>";
}

// Returns the importer's result, 0 for success and -1 for failure in these tests. The importer
// lives for this call only, so nothing but the data set carries over to a later call.
int ImportDoc(CCompleteXMLObject& data, const std::string& text, TTranslationTable table = {},
              bool check = false) {
    CXml_Import import;
    import.SetTranslations(std::move(table));
    return import.ImportText(data, AnsiString(text), check);
}

// at() throws for a place that does not exist, so a missing object fails the test instead of
// reading past the list.
CStr_DBBase* At(CCompleteXMLObject& data, size_t i) {
    return data.Database.ObjectList.at(i);
}

// Throws on a wrong class because the fatal assertions of GoogleTest work only in functions that
// return void.
template <typename T>
T& As(CCompleteXMLObject& data, size_t i) {
    auto* p = dynamic_cast<T*>(At(data, i));
    if (!p) throw std::runtime_error("element " + std::to_string(i) + " has another class");
    return *p;
}

}  // namespace

TEST(XmlImport, EdgeCasesOfTheDocument) {
    struct Case {
        const char* what;
        std::string text;
        // A fatal assertion in here leaves only this function, so the loop goes on with the next
        // case.
        std::function<void(CCompleteXMLObject&)> check;
    };
    const Case cases[] = {
        {"parents by nesting",
         Doc("<CUSTOMER id=\"1\"><BUILDING id=\"2\"><CIRCUIT id=\"3\"/></BUILDING></CUSTOMER>"),
         [](CCompleteXMLObject& d) {
             ASSERT_EQ(d.Database.ObjectList.size(), 3u);
             EXPECT_EQ(At(d, 0)->GetParent(), nullptr);
             EXPECT_EQ(At(d, 1)->GetParent(), At(d, 0));
             EXPECT_EQ(At(d, 2)->GetParent(), At(d, 1));
             EXPECT_EQ(At(d, 2)->GetTypeId(), 5);
             // Of the three objects only the BUILDING counts as an installation.
             EXPECT_EQ(d.Database.InstallationCount, 1);
             EXPECT_EQ(d.Database.GuidIndex.size(), 3u);
         }},
        {"mixed-case names are other elements",
         Doc("<Customer id=\"1\"/><Installation id=\"2\"/><INSTALLATION id=\"3\"><Circuit/></INSTALLATION>"),
         [](CCompleteXMLObject& d) {
             // Element names are matched with their case, so Customer, Installation and Circuit
             // make no objects. INSTALLATION in capitals makes one and is counted.
             ASSERT_EQ(d.Database.ObjectList.size(), 1u);
             EXPECT_EQ(At(d, 0)->id, "3");
             EXPECT_EQ(d.Database.InstallationCount, 1);
         }},
        {"measurement records in a measurement, dropped elsewhere",
         Doc("<CIRCUIT id=\"c\"><MEASUREMENT id=\"m\" type=\"RISO\"><PARAMETER selectionlist=\"5\" "
             "value=\"500V\"/>"
             "<RESULT variable=\"R\" value=\"12\" unit=\"MOhm\"/><VERIFICATION variable=\"V\" passed=\"1\"/>"
             "</MEASUREMENT><RESULT variable=\"lost\"/></CIRCUIT>"
             "<RCD id=\"r\"><PARAMETER/><RESULT/><VERIFICATION/></RCD>"),
         [](CCompleteXMLObject& d) {
             // CIRCUIT, MEASUREMENT and RCD. Parameters, results and verifications go into the
             // lists of their measurement and never into the object list; the RESULT directly
             // under the circuit and the three records in the RCD are dropped.
             ASSERT_EQ(d.Database.ObjectList.size(), 3u);
             auto& m = As<CMeasurementObject>(d, 1);
             EXPECT_EQ(m.GetParent(), At(d, 0));
             EXPECT_EQ(m.type, "RISO");
             ASSERT_EQ(m.ParameterList.size(), 1u);
             ASSERT_EQ(m.ResultList.size(), 1u);
             ASSERT_EQ(m.VerificationList.size(), 1u);
             EXPECT_EQ(m.ParameterList[0].value, "500V");
             EXPECT_EQ(m.ResultList[0].variable, "R");
             EXPECT_EQ(m.VerificationList[0].passed, "1");
         }},
        {"parameter takes its description as selection list",
         Doc("<MEASUREMENT><PARAMETER description=\"Ua\" value=\"1\"/><TRANSLATEABLEPARAMETER/>"
             "<UNTRANSLATEABLEPARAMETER selectionlist=\"7\" description=\"d\"/></MEASUREMENT>"),
         [](CCompleteXMLObject& d) {
             // The three parameter elements share one list. A missing selectionlist is filled from
             // the description, as with Ua, while one that is given stays, as with 7.
             auto& m = As<CMeasurementObject>(d, 0);
             ASSERT_EQ(m.ParameterList.size(), 3u);
             EXPECT_EQ(m.ParameterList[0].selectionlist, "Ua");
             EXPECT_EQ(m.ParameterList[0].description, "Ua");
             EXPECT_TRUE(m.ParameterList[1].selectionlist.IsEmpty() &&
                         m.ParameterList[1].description.IsEmpty());
             EXPECT_EQ(m.ParameterList[2].selectionlist, "7");
         }},
        {"result values with relation signs and Ohm forms",
         Doc("<MEASUREMENT><RESULT value=\"&amp;gt;999M\xE2\x84\xA6\" unit=\"V\" lowerlimit=\"1M\xCE\xA9\" "
             "upperlimit=\"&amp;lt;0.5 k\xC3\xA2\xE2\x80\x9E\xC2\xA6\" setpoint=\"s\" passed=\"1\"/>"
             "<RESULT value=\"230\" unit=\"V\" lowerlimit=\"207\" upperlimit=\"\"/>"
             "<RESULT value=\"0.31\" unit=\"\xE2\x84\xA6\"/>"
             "<RESULT value=\"5\" unit=\" M? \" lowerlimit=\"1\"/><RESULT value=\"7\" unit=\"\t\xC2\xB5" "A \"/>"
             "</MEASUREMENT>"),
         [](CCompleteXMLObject& d) {
             // The first value is escaped twice: the parser turns &amp;gt; into &gt;, and the
             // import then turns that into the sign, giving >999. The unit found behind a number
             // goes before the unit attribute, so MOhm replaces V.
             auto& r = As<CMeasurementObject>(d, 0).ResultList;
             ASSERT_EQ(r.size(), 5u);
             // A unit attribute stands for the units a number lacks: Ohm spelled out, trimmed.
             EXPECT_EQ(r[3].unit, "MOhm");
             // The limit is a bare 1, so it takes the result's unit after that has been normalised
             // from M?.
             EXPECT_EQ(r[3].lowerlimitunit, "MOhm");
             EXPECT_EQ(r[4].unit, "\xB5" "A");
             EXPECT_EQ(r[0].value, ">999");
             EXPECT_EQ(r[0].unit, "MOhm");
             EXPECT_EQ(r[0].lowerlimit, "1");
             EXPECT_EQ(r[0].lowerlimitunit, "MOhm");
             // The relation sign stays with the number, and the space between number and unit is
             // dropped.
             EXPECT_EQ(r[0].upperlimit, "<0.5");
             EXPECT_EQ(r[0].upperlimitunit, "kOhm");
             EXPECT_EQ(r[0].setpoint, "s");
             EXPECT_EQ(r[0].passed, "1");
             // A plain number keeps the result's unit.
             EXPECT_EQ(r[1].value, "230");
             EXPECT_EQ(r[1].unit, "V");
             EXPECT_EQ(r[1].lowerlimitunit, "V");
             EXPECT_EQ(r[1].upperlimit, "");
             EXPECT_EQ(r[1].upperlimitunit, "V") << "an empty limit has the result's unit too";
             EXPECT_EQ(r[2].unit, "Ohm");
         }},
        {"Ohm forms in the bytes of a Windows-1252 document",
         Doc("<MEASUREMENT><RESULT value=\"&amp;gt;999M\xE2\x84\xA6\" unit=\"x\" "
             "lowerlimit=\"1M\xC3\x8E\xC2\xA9\" "
             "upperlimit=\"2k\xC3\xA2\xE2\x80\x9E\xC2\xA6\"/></MEASUREMENT>",
             "", "Windows-1252"),
         [](CCompleteXMLObject& d) {
             // The declared encoding makes the parser turn the same bytes into other characters,
             // yet each Ohm form must come out alike. The unit in the value again goes before the
             // attribute x.
             auto& r = As<CMeasurementObject>(d, 0).ResultList.at(0);
             EXPECT_EQ(r.value, ">999");
             EXPECT_EQ(r.unit, "MOhm");
             EXPECT_EQ(r.lowerlimit, "1");
             EXPECT_EQ(r.lowerlimitunit, "MOhm");
             EXPECT_EQ(r.upperlimit, "2");
             EXPECT_EQ(r.upperlimitunit, "kOhm");
         }},
        {"cross-sections keep their leading number",
         Doc("<CIRCUIT crosssection=\"2,5 mm\xC2\xB2\"/><EP_CONDUCTOR crosssection=\"1.5\"/>"
             "<ELECTRICALEQUIPMENT crosssection=\"mm\xC2\xB2\"/><MACHINE crosssection=\"NYM 4,0mm\"/>"),
         [](CCompleteXMLObject& d) {
             // The number may follow other text and its decimal comma becomes a point: 2,5 mm
             // gives 2.5 and NYM 4,0mm gives 4.0. A value without digits gives an empty text.
             EXPECT_EQ(As<CStr_CIRCUIT>(d, 0).crosssection, "2.5");
             EXPECT_EQ(As<CStr_EP_CONDUCTOR>(d, 1).crosssection, "1.5");
             EXPECT_EQ(As<CStr_ELECTRICALEQUIPMENT>(d, 2).crosssection, "");
             EXPECT_EQ(As<CStr_MACHINE>(d, 3).crosssection, "4.0");
             // Machines have a count of their own and do not add to the installations.
             EXPECT_EQ(d.Database.MachineCount, 1);
             EXPECT_EQ(d.Database.InstallationCount, 0);
         }},
        {"list items belong to the last selection list",
         Doc("",
             "<LISTITEM id=\"0\" txt=\"dropped\"/><SELECTIONLISTS count=\"2\"><SELECTIONLIST id=\"1\" "
             "txt=\"A\">"
             "<LISTITEM id=\"1\" txt=\"a1\"/><LISTITEM id=\"2\"/></SELECTIONLIST><LISTITEM id=\"3\" "
             "txt=\"a3\"/>"
             "<SELECTIONLIST id=\"2\" default=\"x\"><LISTITEM id=\"9\" txt=\"b9\"/></SELECTIONLIST>"
             "</SELECTIONLISTS>"),
         [](CCompleteXMLObject& d) {
             auto& lists = d.SelectionLists.SelectionListList;
             EXPECT_EQ(d.SelectionLists.SelectionLists.count, "2");
             ASSERT_EQ(lists.size(), 2u);
             // An item goes to the list opened last, even after that list's end tag, so a3 is the
             // third item of the first list. The item ahead of every list has no owner and is
             // dropped.
             ASSERT_EQ(lists[0].ItemList.size(), 3u);
             EXPECT_EQ(lists[0].ItemList[0].txt, "a1");
             EXPECT_EQ(lists[0].ItemList[1].txt, "");
             EXPECT_EQ(lists[0].ItemList[2].id, "3");
             EXPECT_EQ(lists[1].SelectionList.default_, "x");
             ASSERT_EQ(lists[1].ItemList.size(), 1u);
         }},
        {"RCBO characteristic",
         Doc("<RCBO characteristic=\"B\"/><RCBO characteristic=\"B\" circuitcharacteristic=\"C\"/>"
             "<CIRCUIT characteristic=\"B\" circuitcharacteristic=\"C\"/>"),
         [](CCompleteXMLObject& d) {
             // RCBO and CIRCUIT make the same class but fill this field differently: an RCBO takes
             // circuitcharacteristic alone and is left empty without it, a CIRCUIT takes
             // characteristic.
             EXPECT_EQ(As<CStr_CIRCUIT>(d, 0).characteristic, "");
             EXPECT_EQ(As<CStr_CIRCUIT>(d, 1).characteristic, "C");
             EXPECT_EQ(As<CStr_CIRCUIT>(d, 2).characteristic, "B");
         }},
        {"a repeated header element overwrites the first",
         Doc("",
             "<TESTDEVICE type=\"A\" orderno=\"T863P\" serialno=\"1\"/><TESTDEVICE type=\"B\"/>"
             "<CONFIG><PROFILES id=\"p\"/><CULTURES id=\"c\"><CULTURE id=\"de\" language=\"de\"/></CULTURES>"
             "<HARDWARE><BOARDS count=\"1\"><BOARD processor=\"ARM\"/></BOARDS><DISPLAY width=\"320\"/>"
             "</HARDWARE></CONFIG>"),
         [](CCompleteXMLObject& d) {
             // The later element replaces the whole record, so the order and serial numbers it
             // lacks become empty instead of keeping the first one's values.
             EXPECT_EQ(d.TestDevice.type, "B");
             EXPECT_EQ(d.TestDevice.orderno, "");
             EXPECT_EQ(d.TestDevice.serialno, "");
             EXPECT_EQ(d.Root.version, "1.2");
             EXPECT_EQ(d.Database.Database.version, "1");
             EXPECT_EQ(d.Configuration.Profiles.Profiles.id, "p");
             EXPECT_EQ(d.Configuration.Cultures.Cultures.id, "c");
             ASSERT_EQ(d.Configuration.Cultures.CultureList.size(), 1u);
             EXPECT_EQ(d.Configuration.Hardware.Boards.BoardList.at(0).processor, "ARM");
             EXPECT_EQ(d.Configuration.Hardware.Display.width, "320");
         }},
        {"two elements with one guid",
         Doc("<BUILDING guid=\"G\" id=\"1\"/><BUILDING guid=\"G\" id=\"2\"/><X><CIRCUIT/></X>"
             "<BUILDING guid=\"H\"><CIRCUIT guid=\"K\"/></BUILDING>"),
         [](CCompleteXMLObject& d) {
             // Both buildings with guid G stay in the list while the index keeps the later one. X
             // makes no object, but the circuit inside it does.
             ASSERT_EQ(d.Database.ObjectList.size(), 5u);
             EXPECT_EQ(d.Database.GuidIndex[u"G"], At(d, 1));
             EXPECT_EQ(d.Database.InstallationCount, 3);
             EXPECT_EQ(At(d, 2)->GetParent(), nullptr) << "its enclosing element is no element object";
             EXPECT_EQ(At(d, 4)->GetParent(), At(d, 3));
             EXPECT_EQ(At(d, 4)->guid, "K");
         }},
        {"a sibling after a namesake of its parent's guid belongs to the namesake",
         Doc("<CUSTOMER guid=\"P\"><BUILDING guid=\"B1\"><CIRCUIT guid=\"P\"/></BUILDING>"
             "<BUILDING guid=\"B2\"/><RESULT/></CUSTOMER>"
             "<CUSTOMER guid=\"Q\"><MEASUREMENT guid=\"M\"><RESULT value=\"1V\"/><RESULT value=\"2V\"/>"
             "</MEASUREMENT><MEASUREMENT guid=\"Q\"/><REPORT/></CUSTOMER>"),
         [](CCompleteXMLObject& d) {
             // The RESULT directly under the customer makes no object, which leaves four objects
             // in each customer's part.
             ASSERT_EQ(d.Database.ObjectList.size(), 8u);
             EXPECT_EQ(At(d, 1)->GetParent(), At(d, 0));
             EXPECT_EQ(At(d, 2)->GetParent(), At(d, 1));
             // B2 is nested in the customer with guid P, but the circuit stored meanwhile under P
             // is what the lookup finds.
             EXPECT_EQ(At(d, 3)->GetParent(), At(d, 2)) << "P names the circuit by then";
             // Both results reach the measurement they are nested in, since M is still its own
             // guid's latest holder.
             EXPECT_EQ(As<CMeasurementObject>(d, 5).ResultList.size(), 2u);
             EXPECT_EQ(As<CMeasurementObject>(d, 5).ResultList.at(1).value, "2");
             EXPECT_EQ(At(d, 6)->GetParent(), At(d, 4));
             EXPECT_EQ(At(d, 7)->GetParent(), At(d, 6)) << "Q names the second measurement by then";
         }},
        {"a document without configuration or lists", Doc("<CUSTOMER/>"),
         [](CCompleteXMLObject& d) {
             EXPECT_TRUE(d.Configuration.Profiles.ProfileList.empty());
             EXPECT_TRUE(d.SelectionLists.SelectionListList.empty());
             EXPECT_TRUE(d.Configuration.Config.version.IsEmpty());
             EXPECT_EQ(d.Database.ObjectList.size(), 1u);
             EXPECT_FALSE(At(d, 0)->guid.IsEmpty()) << "the reader gave the element a guid";
         }},
    };
    for (const Case& c : cases) {
        // The checks inside the functions do not name their case; this adds the name to their
        // failure messages.
        SCOPED_TRACE(c.what);
        CCompleteXMLObject data;
        ASSERT_EQ(ImportDoc(data, c.text), 0);
        c.check(data);
    }
}

// Parents are found among the objects of the walk alone, also when the data set's index holds
// others already.
TEST(XmlImport, ADataSetThatHoldsObjectsAlreadyLendsThemNoChildren) {
    CCompleteXMLObject data;
    // Handed to the data set through its object list and not deleted here.
    auto* earlier = new CStr_BUILDING(nullptr);
    data.Database.ObjectList.push_back(earlier);
    // The document uses X on an element that makes no object and A on one that does, so the two
    // keys test different paths.
    data.Database.GuidIndex[u"X"] = earlier;
    data.Database.GuidIndex[u"A"] = earlier;
    ASSERT_EQ(ImportDoc(data, Doc("<OTHER guid=\"X\"><CIRCUIT/></OTHER><CUSTOMER guid=\"A\"><BUILDING/></CUSTOMER>")),
              0);
    // The earlier object, then the circuit, the customer and the building; OTHER makes none.
    ASSERT_EQ(data.Database.ObjectList.size(), 4u);
    // The index does hold an object under X, so looking the parent up there would wrongly give the
    // circuit the earlier building.
    EXPECT_EQ(At(data, 1)->GetParent(), nullptr) << "X is no object of this walk";
    EXPECT_EQ(At(data, 3)->GetParent(), At(data, 2));
    EXPECT_EQ(data.Database.GuidIndex[u"A"], At(data, 2)) << "replaced in the index";
    EXPECT_EQ(data.Database.GuidIndex[u"X"], earlier) << "kept in the index";
}

TEST(XmlImport, ChildrenAfterARepeatedGuidFollowTheLaterElement) {
    CCompleteXMLObject data;
    ASSERT_EQ(ImportDoc(data, Doc("<BUILDING guid=\"G\" id=\"1\"/><BUILDING guid=\"G\" id=\"2\"/>")), 0);
    // Nodes from outside the reader: a child naming the repeated guid as parent.
    CXml_Import import;
    // Nodes are given as name, guid and parent guid. Built by hand, the circuit can name G as its
    // parent although it is nested in neither building, which no document could express.
    XML::CNodes nodes;
    nodes.emplace_back(u"BUILDING", u"G", u"");
    nodes.emplace_back(u"BUILDING", u"G", u"");
    nodes.emplace_back(u"CIRCUIT", u"c", u"G");
    nodes.emplace_back(u"CUSTOMER", u"k", u"");
    nodes.emplace_back(u"DISTRIBUTIONCABINET", u"d", u"");
    import.SetNodes(nodes);
    CCompleteXMLObject built;
    // Starts from the nodes that were set, with no text to parse.
    ASSERT_TRUE(import.BuildObjects(built));
    ASSERT_EQ(built.Database.ObjectList.size(), 5u);
    // Places 0 and 1 both carry G, and the later of them becomes the parent.
    EXPECT_EQ(built.Database.ObjectList[2]->GetParent(), built.Database.ObjectList[1]);
    EXPECT_TRUE(built.Database.ObjectList[3]->guid.IsEmpty()) << "a customer gets no made-up guid";
    const AnsiString& g = built.Database.ObjectList[4]->guid;
    // A guid of 36 characters plus two braces. AnsiString counts from 1, so places 1 and 38 are
    // the first and last character.
    EXPECT_EQ(g.Length(), 38);
    EXPECT_EQ(g[1], '{');
    EXPECT_EQ(g[38], '}');
    // The two buildings; the distribution cabinet is not counted.
    EXPECT_EQ(built.Database.InstallationCount, 2);
}

TEST(XmlImport, TranslatesEveryAttributeValueThatIsAKey) {
    CCompleteXMLObject data;
    TTranslationTable table{{u"LANG_DE", u"Deutsch"}, {u"Stromkreis", u"Circuit \u00E9"}, {u"x", u""}};
    ASSERT_EQ(ImportDoc(data,
                        Doc("<CIRCUIT txt=\"Stromkreis\" comment=\"Stromkreis 2\" type=\"x\"/>",
                            "<TESTDEVICE type=\"LANG_DE\"/>"),
                        table),
              0);
    // Header elements are translated as well as those of the database.
    EXPECT_EQ(data.TestDevice.type, "Deutsch");
    auto& c = As<CStr_CIRCUIT>(data, 0);
    // The table holds UTF-16 text while the field is 8-bit, so the accented letter arrives as the
    // single byte E9.
    EXPECT_EQ(c.txt, "Circuit \xE9");
    EXPECT_EQ(c.comment, "Stromkreis 2") << "only whole values are keys";
}

TEST(XmlImport, TranslationTableFromTheTranslationFile) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><sl:MoFiles xmlns:sl=\"urn:sl\">"
        "<sl:MoFile Culture=\"en-GB\"><sl:TRANSLATIONS><T Key=\"A\">wrong</T></sl:TRANSLATIONS></sl:MoFile>"
        "<sl:MoFile Culture=\"de-DE\"><sl:TRANSLATIONS><T Key=\"A\">Anlage</T><T Key=\"\">skipped</T>"
        "<T Key=\"B\">Stromkreis \xC3\xBC</T><T Key=\"C\"/></sl:TRANSLATIONS></sl:MoFile></sl:MoFiles>";
    xml_test::NoWindow progress;
    TTranslationTable table = ParseTranslationTable(AnsiString(text), progress);
    // The de-DE part supplies A, not the en-GB part before it. The entry with an empty key is left
    // out, while C, which has a key but no text, is kept with an empty translation.
    EXPECT_EQ(table, (TTranslationTable{{u"A", u"Anlage"}, {u"B", u"Stromkreis \u00FC"}, {u"C", u""}}));
    // Text that does not parse gives an empty table rather than an exception.
    EXPECT_TRUE(ParseTranslationTable(AnsiString("<broken"), progress).empty());
}

namespace {
int gFirmwareAsked = 0;
// Accepts only the firmware "ok" and ignores the second argument. The counter tells a check that
// passed from one that was never made.
bool Refuse(const AnsiString& firmware, const AnsiString&) {
    ++gFirmwareAsked;
    return firmware == "ok";
}
}  // namespace

TEST(XmlImport, FirmwareCheckOnlyWhenAskedAndNotForT863P) {
    // The check belongs to the class, not to one importer, so it reaches the importers that
    // ImportDoc makes.
    CXml_Import::SetFirmwareCheck(&Refuse);
    struct Case {
        const char* device;
        bool check;
        int result;
        int asked;
    };
    // Without the flag nothing is asked, and T863P is let through unasked despite its old
    // firmware. An empty order number is not exempt: it is asked about and refused.
    const Case cases[] = {
        {"<TESTDEVICE orderno=\"T874\" firmware=\"old\"/>", false, 0, 0},
        {"<TESTDEVICE orderno=\"T863P\" firmware=\"old\"/>", true, 0, 0},
        {"<TESTDEVICE orderno=\"T874\" firmware=\"ok\"/>", true, 0, 1},
        {"<TESTDEVICE orderno=\"\" firmware=\"old\"/>", true, -1, 1},
    };
    for (const Case& c : cases) {
        gFirmwareAsked = 0;
        CCompleteXMLObject data;
        // The device stands between two databases, so a refusal falls after the building has been
        // made and before the machine is reached.
        const std::string text = "<KELDRIX_M><DATABASE><BUILDING/></DATABASE>" + std::string(c.device) +
                                 "<DATABASE><MACHINE/></DATABASE></KELDRIX_M>";
        EXPECT_EQ(ImportDoc(data, text, {}, c.check), c.result) << c.device;
        EXPECT_EQ(gFirmwareAsked, c.asked) << c.device;
        if (c.result != 0) {
            EXPECT_EQ(data.Database.ObjectList.size(), 1u) << "what was made stays";
            // A building exists, yet its count is still 0, because an import that stops early does
            // not get as far as storing the counts.
            EXPECT_EQ(data.Database.InstallationCount, 0) << "the counts are not stored";
        }
    }
    // Takes the function out again, so that later tests in this process do not call it.
    CXml_Import::SetFirmwareCheck(nullptr);
}

TEST(XmlImport, TextThatDoesNotParseOrIsEmptyFails) {
    // The second text below raises a message box, which needs a bound host to answer it.
    xml_test::BindHost();
    xml_test::Boxes().clear();
    CCompleteXMLObject data;
    // Empty text fails without a message, unlike the malformed text below, which shows one box.
    EXPECT_EQ(ImportDoc(data, ""), -1);
    EXPECT_TRUE(xml_test::Boxes().empty());
    EXPECT_EQ(ImportDoc(data, "<KELDRIX_M><DATABASE><CUSTOMER></DATABASE></KELDRIX_M>"), -1);
    ASSERT_EQ(xml_test::Boxes().size(), 1u);
    // The message tells where parsing failed; the document has a single line.
    EXPECT_NE(xml_test::Boxes()[0].find(u"line 1"), std::u16string::npos);
    EXPECT_TRUE(data.Database.ObjectList.empty());
}

TEST(XmlImport, NormaliseOhm) {
    // Three byte sequences become Ohm: the Ohm sign in UTF-8, and the Ohm sign and the Greek omega
    // each encoded to UTF-8 twice. The first form comes again at the end to show that later
    // occurrences are replaced too.
    EXPECT_EQ(CXml_Import::NormaliseOhm(
                  "1\xE2\x84\xA6 2\xC3\xA2\xE2\x80\x9E\xC2\xA6 3\xC3\x8E\xC2\xA9 4\xE2\x84\xA6"),
              "1Ohm 2Ohm 3Ohm 4Ohm");
    EXPECT_EQ(CXml_Import::NormaliseOhm("\xCE\xA9"), "\xCE\xA9") << "only the listed forms";
}

// Read nodes name their parents by index, but the parent of an element object is the object stored
// last under its parent's guid: a repeated guid, or a guid that an element making no object shares
// with one that does, leads elsewhere than the nesting.
TEST(XmlImport, AParentIsTheObjectStoredLastUnderTheParentGuid) {
    struct Case {
        const char* what;
        std::string database;
        // Both are places in the object list. In the first case the second G is at 1 and the
        // circuit at 2, so the circuit's parent is 1 although it is nested in 0. In the second,
        // HARDWARE takes no place, so the building at 1 finds the customer at 0 under X.
        size_t child, parent;  // the child's parent is the object at that place
    } cases[] = {
        {"a repeated guid nested in the first",
         "<BUILDING guid=\"G\" id=\"1\"><BUILDING guid=\"G\" id=\"2\"/><CIRCUIT id=\"c\"/></BUILDING>", 2, 1},
        {"an element making no object shares the guid of an object",
         "<CUSTOMER guid=\"X\" id=\"k\"/><HARDWARE guid=\"X\"><BUILDING id=\"b\"/></HARDWARE>", 1, 0},
        {"the nesting when every guid differs",
         "<CUSTOMER id=\"k\"><BUILDING id=\"b\"><RCD id=\"r\"><CIRCUIT id=\"c\"/></RCD></BUILDING></CUSTOMER>", 3, 2},
    };
    for (const Case& c : cases) {
        CCompleteXMLObject data;
        ASSERT_EQ(ImportDoc(data, Doc(c.database)), 0) << c.what;
        EXPECT_EQ(At(data, c.child)->GetParent(), At(data, c.parent)) << c.what;
    }
}

// Values of ASCII characters take a way of their own through the result and cross-section rules:
// it must split and cut them as the instrument link's helpers do on wide text.
TEST(XmlImport, AsciiValuesFollowTheRulesOfTheValueHelpers) {
    // These are the values as the importer should see them after XML decoding, so the entities in
    // them are ordinary characters of the value.
    const char* const values[] = {"&gt;999M?", " &lt;0,5 kOhm ", "1.5E-3 A", "---", "?", "12", "&gt;&gt;1",
                                  "\t7\t", "&amp;lt;3 V", "+-1e5?x?", "2,5 mm", "<4", "", "V 230"};
    for (const char* v : values) {
        // The XML text of the value: the entity's ampersand written as one.
        std::string attribute;
        // Neither an ampersand nor a less-than sign may stand bare in an attribute. The value
        // &gt;999M? is thus written as &amp;gt;999M?, and the parser gives back the original.
        for (const char* c = v; *c; ++c)
            attribute += *c == '&' ? std::string("&amp;") : *c == '<' ? std::string("&lt;") : std::string(1, *c);
        CCompleteXMLObject data;
        ASSERT_EQ(ImportDoc(data, Doc("<CIRCUIT crosssection=\"" + attribute + "\"><MEASUREMENT><RESULT value=\"" +
                                      attribute + "\" unit=\"U\"/></MEASUREMENT></CIRCUIT>")),
                  0)
            << v;
        // Made from the value itself, not from its escaped form, so the helpers get the same
        // characters that the parser hands to the import.
        const UnicodeString wide = UnicodeString(AnsiString(std::string(v)));
        EXPECT_EQ(As<CStr_CIRCUIT>(data, 0).crosssection, AnsiString(ExtractFirstNumber(wide))) << v;
        const CStr_RESULT& r = As<CMeasurementObject>(data, 1).ResultList.at(0);
        const auto [number, unit] = SplitValueAndUnit(wide);
        EXPECT_EQ(r.value, AnsiString(number)) << v;
        // The helper finds no unit behind a bare 12, and then the attribute's U has to stand.
        EXPECT_EQ(r.unit, unit.IsEmpty() ? AnsiString("U") : AnsiString(unit)) << v;
    }
}

TEST(XmlImport, ElementObjectsOfEveryKindKeepTheirFieldsAndAreFreedWithTheDataSet) {
    // Every element name again and again, each with texts too long to be kept inside a string, so
    // that objects that overlapped in the data set's blocks would show in each other's fields and
    // an object left undestroyed would leak them; a small data set's objects are made one by one,
    // a large one's (over 16 000 objects) in the blocks.
    for (const int rounds : {2, 1000}) {
        SCOPED_TRACE(rounds);
        // Seventeen names, so the rounds give 34 and 17,000 objects. Two pairs of names share a
        // kind: BUILDING with INSTALLATION, and CIRCUIT with RCBO.
        const std::pair<const char*, int> kinds[] = {
            {"CUSTOMER", kCustomer},
            {"BUILDING", kBuilding},
            {"INSTALLATION", kBuilding},
            {"DISTRIBUTIONCABINET", kDistributionCabinet},
            {"RCD", kRcd},
            {"RCM", kRcm},
            {"CIRCUIT", kCircuit},
            {"RCBO", kCircuit},
            {"EP_CONDUCTOR", kEpConductor},
            {"EP_BUSBAR", kEpBusbar},
            {"ELECTRICALEQUIPMENT", kElectricalEquipment},
            {"MEASUREMENT", kMeasurement},
            {"REPORT", kReport},
            {"MACHINE", kMachine},
            {"GROUNDING", kGrounding},
            {"IMD", kImd},
            {"MEASURINGPOINT", kMeasuringPoint},
        };
        auto longText = [](size_t i, const char* field) {
            return std::string(field) + " of element number " + std::to_string(i) + " in the data set";
        };
        std::string database;
        for (int round = 0; round < rounds; ++round)
            for (const auto& [name, kind] : kinds) {
                // The length of the text so far. It grows with each element, so it serves as a
                // unique id and also rises in document order.
                const size_t i = database.size();  // unique per element
                database += std::string("<") + name + " id=\"" + std::to_string(i) + "\" txt=\"" +
                            longText(i, "txt") + "\" comment=\"" + longText(i, "comment") + "\" type=\"" +
                            longText(i, "type") + "\"";
                // Only a measurement gets a child, since results are dropped in other elements.
                database += kind == kMeasurement ? "><RESULT variable=\"" + longText(i, "variable") +
                                                       "\" value=\"1\"/></" + name + ">"
                                                 : "/>";
            }
        CCompleteXMLObject data;
        ASSERT_EQ(ImportDoc(data, Doc(database)), 0);
        const size_t n = std::size(kinds);
        const size_t made = static_cast<size_t>(rounds) * n;
        ASSERT_EQ(data.Database.ObjectList.size(), made);
        for (size_t k = 0; k < made; ++k) {
            CStr_DBBase* e = At(data, k);
            // The id is enough to rebuild the long texts this element was written with.
            const size_t i = static_cast<size_t>(std::stoul(e->id.str()));
            // Each round writes the names in table order, so the remainder of the place gives the
            // expected kind.
            EXPECT_EQ(e->GetTypeId(), kinds[k % n].second) << k;
            EXPECT_EQ(e->txt, longText(i, "txt")) << k;
            // The elements stand side by side in the database, so none has a parent.
            EXPECT_EQ(e->GetParent(), nullptr) << k;
            // Guids given by the reader have no braces, unlike the 38 characters of those the
            // import makes itself.
            EXPECT_EQ(e->guid.Length(), 36) << "the reader's guid, " << k;
            EXPECT_EQ(data.Database.GuidIndex.at(UnicodeString(e->guid)), e) << k;
            if (auto* m = dynamic_cast<CMeasurementObject*>(e)) {
                ASSERT_EQ(m->ResultList.size(), 1u);
                EXPECT_EQ(m->ResultList[0].variable, longText(i, "variable"));
                EXPECT_EQ(m->type, longText(i, "type"));
            }
            // The first object has nothing before it, and k - 1 would wrap around.
            if (k > 0) {
                EXPECT_LT(std::stoul(At(data, k - 1)->id.str()), i) << "document order";
            }
        }
        EXPECT_EQ(data.Database.GuidIndex.size(), made);
        // BUILDING and INSTALLATION both count, which makes 4 for two rounds and 2,000 for a
        // thousand.
        EXPECT_EQ(data.Database.InstallationCount, 2 * rounds);
        EXPECT_EQ(data.Database.MachineCount, rounds);
        // An object of the caller's own beside them, as the installation-test import adds them.
        data.Database.ObjectList.insert(data.Database.ObjectList.begin() + 3,
                                        new CMeasurementObject(At(data, 2)));
        // Place 3 is now the inserted measurement. Its text is too long to fit inside the string
        // object, so it would leak if the data set did not destroy this object along with its own
        // at the end of the round.
        At(data, 3)->txt = longText(0, "placeholder");
    }
}
