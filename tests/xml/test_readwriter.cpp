// Instrument XML text to the node list and back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FakeHost.h"
#include "addin/VARN_M_Ci18n.h"
#include "platform/msxml/MsXml.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/CodePage.h"
#include "platform/win/International.h"
#include "xml/XML_NodeModel.h"
#include "xml/XML_XMLReadWriter.h"

using XML::CNode;
using XML::CNodes;
using XML::CXMLReadWriter;

namespace {

CNodes Read(const std::string& text) {
    CXMLReadWriter rw;
    EXPECT_TRUE(rw.ReadXml(AnsiString(text), false)) << rw.LastWarning();
    return rw.GetNodes();
}

std::u16string Names(const XML::CAttributes& a) {
    std::u16string out;
    for (const auto& x : a.List())
        out += x.GetName().str() + u"=" + x.GetValue().str() + u";";
    return out;
}

bool IsReaderGuid(const UnicodeString& g) {
    static const std::regex re("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    return std::regex_match(g.ToUtf8(), re);
}

}  // namespace

TEST(XmlReader, EveryNodeHasAGuidAndNamesItsParent) {
    CNodes nodes = Read("<R guid=\"root-1\"><A/><B guid=\"\" x=\"1\"><C/></B></R>");
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].GetName(), u"R");
    EXPECT_EQ(nodes[0].GetGuid(), u"root-1") << "a guid of the document is kept as it stands";
    EXPECT_TRUE(nodes[0].GetParentGuid().IsEmpty());
    // Missing: appended as an attribute; empty: filled in place.
    EXPECT_TRUE(IsReaderGuid(nodes[1].GetGuid())) << nodes[1].GetGuid();
    EXPECT_EQ(Names(nodes[1].Attributes()), u"guid=" + nodes[1].GetGuid().str() + u";");
    EXPECT_TRUE(IsReaderGuid(nodes[2].GetGuid()));
    EXPECT_EQ(Names(nodes[2].Attributes()), u"guid=" + nodes[2].GetGuid().str() + u";x=1;");
    EXPECT_EQ(VARN_M::FindAttributeValue(u"guid", nodes[2].Attributes()), AnsiString(nodes[2].GetGuid()));
    EXPECT_EQ(nodes[1].GetParentGuid(), u"root-1");
    EXPECT_EQ(nodes[3].GetParentGuid(), nodes[2].GetGuid());
    EXPECT_NE(nodes[1].GetGuid(), nodes[2].GetGuid());
}

TEST(XmlReader, ContentBecomesAttributesOfItsElement) {
    CNodes nodes = Read(
        "<?xml version=\"1.0\"?>\n<reply>\n\t<ERROR "
        "a=\"1\">0<![CDATA[x<y]]></ERROR>\n\t<DATA><![CDATA[<KELDRIX_M/>]]>"
        "</DATA>\n\t<P>before<Q/>after<!--note--></P>\n</reply>");
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(Names(nodes[0].Attributes()), u"guid=" + nodes[0].GetGuid().str() + u";")
        << "no text for indentation";
    const std::u16string g1 = nodes[1].GetGuid().str();
    EXPECT_EQ(Names(nodes[1].Attributes()), u"a=1;guid=" + g1 + u";#text=0;#cdata-section=x<y;");
    EXPECT_EQ(VARN_M::FindAttributeValue(u"#cdata-section", nodes[2].Attributes()), "<KELDRIX_M/>");
    EXPECT_EQ(nodes[3].GetName(), u"P");
    EXPECT_EQ(VARN_M::FindAttributeValue(u"#text", nodes[3].Attributes()), "before");
    const auto list = nodes[3].Attributes().List();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].GetValue(), u"after") << "text after a child belongs to the element around it";
    EXPECT_EQ(list[3].GetName(), u"#comment");
    EXPECT_EQ(list[3].GetKind(), 8);
    EXPECT_EQ(list[1].GetKind(), 3);
    EXPECT_EQ(list[0].GetKind(), 2);
    EXPECT_TRUE(nodes[4].Attributes().List().size() == 1u);
}

// Content around child elements, nested: every piece belongs to the element around it, after its
// attributes and in document order, whichever children come between; the children keep theirs.
TEST(XmlReader, ContentBetweenChildElementsStaysWithItsElementInOrder) {
    CNodes nodes = Read("<R k=\"1\">a<S>b<T x=\"2\"/>c<!--s--></S>d<U>e</U><![CDATA[f]]><V/>g</R>");
    ASSERT_EQ(nodes.size(), 5u);
    const char16_t* names[] = {u"R", u"S", u"T", u"U", u"V"};
    const std::u16string content[] = {
        u"k=1;guid=" + nodes[0].GetGuid().str() + u";#text=a;#text=d;#cdata-section=f;#text=g;",
        u"guid=" + nodes[1].GetGuid().str() + u";#text=b;#text=c;#comment=s;",
        u"x=2;guid=" + nodes[2].GetGuid().str() + u";",
        u"guid=" + nodes[3].GetGuid().str() + u";#text=e;",
        u"guid=" + nodes[4].GetGuid().str() + u";",
    };
    const size_t parents[] = {0, 0, 1, 0, 0};
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].GetName(), names[i]);
        EXPECT_EQ(Names(nodes[i].Attributes()), content[i]) << i;
        EXPECT_EQ(nodes[i].GetParentGuid(), i == 0 ? UnicodeString() : nodes[parents[i]].GetGuid()) << i;
    }
}

TEST(XmlReader, ValuesPassThroughTheAnsiCodePage) {
    CNodes nodes =
        Read("<sl:MoFile xmlns:sl=\"urn:x\" a=\"\xC3\xA9\xC2\xB2\" b=\"1M\xE2\x84\xA6\" GUID=\"X\"/>");
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].GetName(), u"sl:MoFile");
    EXPECT_EQ(VARN_M::FindAttributeValue(u"a", nodes[0].Attributes()), "\xE9\xB2");
    EXPECT_EQ(VARN_M::FindAttributeValue(u"b", nodes[0].Attributes()), "1M?");
    EXPECT_EQ(VARN_M::FindAttributeValue(u"GUID", nodes[0].Attributes()), "X");
    EXPECT_NE(VARN_M::FindAttributeValue(u"guid", nodes[0].Attributes()), "X") << "names are case-sensitive";
}

TEST(XmlReader, AFailedReadKeepsNothingAndWarnsOnlyWhenAsked) {
    xml_test::BindHost();
    xml_test::Boxes().clear();
    CXMLReadWriter rw;
    ASSERT_TRUE(rw.ReadXml("<a/>", false));
    EXPECT_FALSE(rw.ReadXml("<a>\n<b></a>", false));
    EXPECT_TRUE(rw.GetNodes().empty());
    EXPECT_TRUE(rw.LastWarning().Contains(u"line 2")) << rw.LastWarning();
    EXPECT_TRUE(xml_test::Boxes().empty());

    EXPECT_FALSE(rw.ReadXml("<a b='1' b='2'/>", true));
    ASSERT_EQ(xml_test::Boxes().size(), 1u);
    const UnicodeString box(xml_test::Boxes()[0]);
    EXPECT_FALSE(VARN_M::Text(600020010).IsEmpty()) << "the head comes from the add-in's language file";
    EXPECT_TRUE(box.StartsWith(VARN_M::Text(600020010) + u"\"")) << box;
    EXPECT_TRUE(box.Contains(u"appears twice")) << box;
    EXPECT_TRUE(box.EndsWith(u"\""));
}

// Every value becomes what 8-bit text of the ANSI code page makes of it, whichever that code
// page is: the characters it holds stay, the others become "?" (a pair of halves one "?").
TEST(XmlReader, ValuesThroughEachAnsiCodePage) {
    struct Case {
        UINT codePage;
        const char* utf8;
        const char16_t* value;
    } cases[] = {
        {1252, "Pr\xC3\xBC" "f", u"Pr\u00FCf"},
        {1252, "26.9\xCE\xA9", u"26.9?"},
        {1252, "\xE2\x82\xAC 5", u"\u20AC 5"},
        {1252, "\xC2\x81", u"\u0081"},  // a byte the code page leaves undefined
        {1252, "\xF0\x9F\x98\x80x", u"?x"},
        {1252, "a\xE2\x84\xA6\xC3\xA9\xE2\x84\xA6", u"a?\u00E9?"},
        {28591, "\xE2\x82\xAC\xC3\xBF", u"?\u00FF"},
        {20127, "\xC3\xBC" "b", u"?b"},
        {65001, "\xCE\xA9\xF0\x9F\x98\x80", u"\u03A9\U0001F600"},
    };
    for (const Case& c : cases) {
        RegionalSettings settings = DefaultRegionalSettings();
        settings.ansiCodePage = c.codePage;
        SetRegionalSettings(settings);
        CNodes nodes = Read(std::string("<A v=\"") + c.utf8 + "\"/>");
        ASSERT_EQ(nodes.size(), 1u);
        const UnicodeString value = nodes[0].Attributes().List()[0].GetValue();
        EXPECT_EQ(value, UnicodeString(c.value)) << c.codePage << " " << c.utf8;
        const std::u16string wide = codepage::Utf8ToUtf16(c.utf8);
        EXPECT_EQ(value.str(), codepage::ToUtf16(codepage::FromUtf16(wide, c.codePage), c.codePage))
            << "the same as the way through 8-bit text: " << c.codePage << " " << c.utf8;
    }
    ResetRegionalSettings();
}

// Elements without a guid get random version-4 guids, all different, however many there are.
TEST(XmlReader, MadeUpGuidsAreDistinctRandomGuids) {
    std::string text = "<R>";
    for (int i = 0; i < 1000; ++i)
        text += "<A/>";
    text += "</R>";
    // The version and variant digits stand where the platform's GUID function puts them.
    auto versionFour = [](const UnicodeString& g) {
        return g[17] == u'4' && UnicodeString(u"89AB").Pos(UnicodeString(g[20])) > 0;
    };
    ASSERT_TRUE(versionFour(CXMLReadWriter::NewGuid()));
    std::set<std::u16string> seen;
    for (int read = 0; read < 2; ++read) {
        for (const CNode& node : Read(text)) {
            const UnicodeString g = node.GetGuid();
            ASSERT_TRUE(IsReaderGuid(g)) << g;
            EXPECT_TRUE(versionFour(g)) << g;
            EXPECT_TRUE(seen.insert(g.str()).second) << "twice: " << g;
        }
    }
    EXPECT_EQ(seen.size(), 2002u);
}

TEST(XmlReader, DeepNestingDoesNotExhaustTheStack) {
    std::string text;
    const int depth = 20000;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    CXMLReadWriter rw;
    ASSERT_TRUE(rw.ReadXml(AnsiString(text), false));
    ASSERT_EQ(rw.Nodes().size(), static_cast<size_t>(depth));
    EXPECT_EQ(rw.Nodes().back().GetParentGuid(), rw.Nodes()[depth - 2].GetGuid());
}

// The reader makes room for its records by the text's markup: elements without guids among
// content make more than the markup shows, and a text in UTF-16 shows its markup in other bytes.
// Either way every node keeps its own attributes, in order.
TEST(XmlReader, ADocumentOfMoreRecordsThanItsMarkupShowsReadsWhole) {
    const int children = 3000;
    std::u16string text = u"<a k=\"v\">";
    for (int i = 0; i < children; ++i)
        text += u"<b/>t" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
    text += u"<c x=\"\u2126\"/>end</a>";
    std::string utf16 = "\xFF\xFE";
    for (const char16_t c : text)
        utf16 += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    for (const std::string& bytes : {codepage::Utf16ToUtf8(text), utf16}) {
        CNodes nodes = Read(bytes);
        ASSERT_EQ(nodes.size(), static_cast<size_t>(children + 2));
        const auto root = nodes[0].Attributes().List();
        ASSERT_EQ(root.size(), static_cast<size_t>(children + 3));
        EXPECT_EQ(root[0].GetValue(), u"v");
        EXPECT_EQ(root[1].GetName(), u"guid");
        for (int i = 0; i < children; ++i) {
            EXPECT_EQ(root[static_cast<size_t>(i) + 2].GetValue(), u"t" + std::u16string(1, u'0' + i % 10)) << i;
            EXPECT_EQ(Names(nodes[static_cast<size_t>(i) + 1].Attributes()),
                      u"guid=" + nodes[static_cast<size_t>(i) + 1].GetGuid().str() + u";")
                << i;
        }
        EXPECT_EQ(root.back().GetValue(), u"end");
        EXPECT_EQ(VARN_M::FindAttributeValue(u"x", nodes.back().Attributes()), AnsiString("?"));
    }
}

TEST(XmlWriter, WritesElementsWithAttributesByParentGuid) {
    CNodes nodes;
    nodes.emplace_back(u"KELDRIX", u"r", u"");
    nodes.back().AddAttribute(u"version", u"XML_VERSION", 2);
    nodes.emplace_back(u"ORPHAN", u"o", u"later");  // its parent comes after it: dropped
    nodes.emplace_back(u"DATABASE", u"d", u"r");
    nodes.emplace_back(u"later", u"x", u"o");  // under the dropped one: dropped too
    nodes.emplace_back(u"CUSTOMER", u"c", u"d");
    nodes.back().AddAttribute(u"txt", u"M\u00FCller & S\u00F6hne", 2);
    nodes.back().AddAttribute(u"#text", u"content", 3);  // written as an attribute like any other
    nodes.back().AddAttribute(u"id", u"1", 2);
    nodes.back().AddAttribute(u"id", u"2", 2);  // the later value stays
    nodes.emplace_back(u"BUILDING", u"b", u"c");
    CXMLReadWriter rw;
    UnicodeString out;
    rw.WriteXml(u"1.0", u"utf-8", out, u"yes", nodes);
    // "#text" is no XML name: the whole write fails.
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(rw.LastWriteError().IsEmpty());

    nodes[4].SetAttributes(XML::CAttributes());
    nodes[4].AddAttribute(u"txt", u"M\u00FCller & S\u00F6hne", 2);
    nodes[4].AddAttribute(u"id", u"1", 3);
    nodes[4].AddAttribute(u"id", u"2", 2);
    UnicodeString text = rw.WriteXml(u"1.0", u"utf-8", out, u"yes", nodes);
    EXPECT_EQ(text, out);
    EXPECT_EQ(text,
              UnicodeString(u"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
                            u"<KELDRIX version=\"XML_VERSION\"><DATABASE><CUSTOMER txt=\"M\u00FCller &amp; "
                            u"S\u00F6hne\" id=\"2\"><BUILDING/></CUSTOMER></DATABASE></KELDRIX>"));
}

// The upload cuts the document into lines at every ">": in a value it is written "&gt;", and
// the value reads back whole.
TEST(XmlWriter, AGreaterThanSignInAValueIsEscaped) {
    CNodes nodes;
    nodes.emplace_back(u"DATABASE", u"d", u"");
    nodes.emplace_back(u"CIRCUIT", u"c", u"d");
    nodes[1].AddAttribute(u"txt", u"Keller ->  UV 2>\"Garage\" <3", 2);
    nodes[1].AddAttribute(u"comment", u"", 2);
    CXMLReadWriter rw;
    UnicodeString out;
    rw.WriteXml(u"1.0", u"utf-8", out, u"yes", nodes);
    EXPECT_EQ(out, UnicodeString(u"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n<DATABASE>"
                                 u"<CIRCUIT txt=\"Keller -&gt;  UV 2&gt;&quot;Garage&quot; &lt;3\" comment=\"\"/>"
                                 u"</DATABASE>"));
    CXMLReadWriter back;
    ASSERT_TRUE(back.ReadXml(AnsiString(out.ToUtf8()), false));
    ASSERT_EQ(back.GetNodes().size(), 2u);
    EXPECT_EQ(back.GetNodes()[1].Attributes().List().front().GetValue(), u"Keller ->  UV 2>\"Garage\" <3");
}

// An element with tens of thousands of attributes (the writer finds a repeated name by a table,
// not by a search through those set before it): every attribute in its first place with its last
// value, and a name or value XML refuses anywhere, even one set again later, fails the write.
TEST(XmlWriter, AnElementWithManyAttributesIsWrittenWholeInItsOrder) {
    constexpr int kCount = 30000;
    auto nodesWith = [](const std::function<void(CNode&)>& attributes) {
        CNodes nodes;
        nodes.emplace_back(u"KELDRIX", u"r", u"");
        nodes.emplace_back(u"DATABASE", u"d", u"r");
        attributes(nodes.back());
        return nodes;
    };
    std::u16string expected = u"<?xml version=\"1.0\"?>\r\n<KELDRIX><DATABASE";
    const CNodes nodes = nodesWith([&](CNode& node) {
        for (int i = 0; i < kCount; ++i) {
            const std::u16string n = UnicodeString::FromUtf8(std::to_string(i)).str();
            node.AddAttribute(u"a" + n, u"v" + n, 2);
            // Every thousandth sets an earlier name again: it keeps its place, the value changes.
            if (i % 1000 == 999) node.AddAttribute(u"a" + UnicodeString::FromUtf8(std::to_string(i - 500)), u"again", 2);
        }
    });
    for (int i = 0; i < kCount; ++i) {
        const std::u16string n = UnicodeString::FromUtf8(std::to_string(i)).str();
        expected += u" a" + n + u"=\"" + (i % 1000 == 499 ? u"again" : u"v" + n) + u"\"";
    }
    expected += u"/></KELDRIX>";
    CXMLReadWriter rw;
    UnicodeString out;
    EXPECT_TRUE(rw.WriteXml(u"1.0", u"", out, u"", nodes) == UnicodeString(expected))
        << out.Length() << " characters against " << expected.size();

    struct Refused {
        const char* what;
        std::function<void(CNode&)> attributes;
    };
    const Refused refused[] = {
        {"a bad name among many", [](CNode& node) {
             for (int i = 0; i < kCount; ++i)
                 node.AddAttribute(i == kCount - 3 ? u"1st" : u"b" + UnicodeString::FromUtf8(std::to_string(i)), u"x", 2);
         }},
        {"a bad value set again later", [](CNode& node) {
             for (int i = 0; i < kCount; ++i)
                 node.AddAttribute(u"b" + UnicodeString::FromUtf8(std::to_string(i)), u"x", 2);
             node.AddAttribute(u"b7", u"bell \u0007", 2);
             node.AddAttribute(u"b7", u"fine", 2);
         }},
        {"a bad value among few", [](CNode& node) {
             node.AddAttribute(u"a", u"\u0001", 2);
             node.AddAttribute(u"a", u"fine", 2);
         }},
    };
    for (const Refused& r : refused) {
        EXPECT_TRUE(rw.WriteXml(u"1.0", u"", out, u"", nodesWith(r.attributes)).IsEmpty()) << r.what;
        EXPECT_FALSE(rw.LastWriteError().IsEmpty()) << r.what;
    }
}

TEST(XmlWriter, ALaterRootReplacesTheEarlierAndARepeatedGuidMapsToTheLaterElement) {
    CNodes nodes;
    nodes.emplace_back(u"FIRST", u"1", u"");
    nodes.emplace_back(u"CHILD", u"c", u"1");
    nodes.emplace_back(u"SECOND", u"2", u"");
    nodes.emplace_back(u"A", u"g", u"2");
    nodes.emplace_back(u"B", u"g", u"2");
    nodes.emplace_back(u"UNDER", u"u", u"g");
    nodes.emplace_back(u"LOST", u"l", u"c");  // its parent went with the first root
    CXMLReadWriter rw;
    UnicodeString out;
    EXPECT_EQ(rw.WriteXml(u"1.0", u"", out, u"", nodes),
              u"<?xml version=\"1.0\"?>\r\n<SECOND><A/><B><UNDER/></B></SECOND>");
}

TEST(XmlReadWriter, TextToNodesToTextKeepsTheDocument) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
        "<KELDRIX_M version=\"3\" guid=\"G0\"><DATABASE guid=\"G1\"><CUSTOMER guid=\"G2\" id=\"1\" "
        "txt=\"&amp;&lt;\"/>"
        "<BUILDING guid=\"G3\" txt=\"\xC3\xA4\"><CIRCUIT guid=\"G4\" crosssection=\"2,5 "
        "mm\xC2\xB2\"/></BUILDING>"
        "</DATABASE></KELDRIX_M>";
    CXMLReadWriter rw;
    ASSERT_TRUE(rw.ReadXml(AnsiString(text), false));
    UnicodeString out;
    rw.WriteXml(u"1.0", u"utf-8", out, u"yes", rw.GetNodes());
    EXPECT_EQ(out.ToUtf8(), text);
}

TEST(XmlReadWriter, NodeToTextAndNewGuid) {
    CNode node(u"MEASUREMENT", u"g", u"p");
    node.AddAttribute(u"id", u"1", 2);
    node.AddAttribute(u"txt", u"A", 2);
    EXPECT_EQ(CXMLReadWriter::NodeToText(node), u"MEASUREMENT [id=\"1\" txt=\"A\" ]");
    const UnicodeString a = CXMLReadWriter::NewGuid(), b = CXMLReadWriter::NewGuid();
    EXPECT_EQ(a.Length(), 36);
    EXPECT_TRUE(IsReaderGuid(a)) << a;
    EXPECT_NE(a, b);
}

TEST(XmlReadWriter, TreeOfTheDiagnosticView) {
    CNodes nodes;
    nodes.emplace_back(u"R", u"r", u"");
    nodes.emplace_back(u"A", u"a", u"r");
    nodes.emplace_back(u"B", u"b", u"a");
    nodes.emplace_back(u"X", u"x", u"nowhere");  // neither known: a top-level item
    nodes.emplace_back(u"A2", u"a", u"lost");    // its guid is known, its parent not: nothing
    nodes.emplace_back(u"C", u"c", u"a");        // "a" now stands for no item: nothing
    const auto items = CXMLReadWriter::TreeItems(nodes);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].parent, -1);
    EXPECT_EQ(items[1].parent, 0);
    EXPECT_EQ(items[2].parent, 1);
    EXPECT_EQ(items[2].text, u"B []");
    EXPECT_EQ(items[3].text, u"X []");
    EXPECT_EQ(items[3].parent, -1);
    EXPECT_TRUE(CXMLReadWriter::TreeItems(CNodes()).empty());
}

TEST(XmlReader, NamesOfEveryLengthAndNumberArriveAsWritten) {
    // Names are shared between the nodes of a read, up to a bound in length and number; past
    // it they are the nodes' own. Either way each node has its own name.
    const std::string longName(70, 'L');
    std::string text = "<R " + longName + "=\"long\" \xC3\xA9t\xC3\xA9=\"x\">";
    constexpr int kElements = 5000;
    for (int i = 0; i < kElements; ++i)
        text += "<E" + std::to_string(i) + " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"/>";
    text += "<" + longName + "/></R>";
    const CNodes nodes = Read(text);
    ASSERT_EQ(nodes.size(), static_cast<size_t>(kElements) + 2);
    EXPECT_EQ(Names(nodes[0].Attributes()), UnicodeString::FromUtf8(longName).str() + u"=long;\u00E9t\u00E9=x;guid=" +
                                                 nodes[0].GetGuid().str() + u";");
    for (int i : {0, 1, 4095, 4096, kElements - 1}) {
        const CNode& n = nodes[static_cast<size_t>(i) + 1];
        const std::string number = std::to_string(i);
        EXPECT_EQ(n.GetName(), UnicodeString::FromUtf8("E" + number)) << i;
        EXPECT_EQ(VARN_M::FindAttributeValue(UnicodeString::FromUtf8("a" + number), n.Attributes()),
                  AnsiString(number))
            << i;
    }
    EXPECT_EQ(nodes.back().GetName(), UnicodeString::FromUtf8(longName));
    // A copy keeps its name; renaming one leaves the others alone.
    CNode copy = nodes[1];
    XML::CAttribute a = copy.Attributes().List().front();
    a.SetName(u"renamed");
    copy.SetName(u"Other");
    EXPECT_EQ(a.GetName(), u"renamed");
    EXPECT_EQ(copy.GetName(), u"Other");
    EXPECT_EQ(nodes[1].GetName(), u"E0");
    EXPECT_EQ(nodes[1].Attributes().List().front().GetName(), u"a0");
}

// Elements of one name mostly have the names of the last one in the same order; whatever the
// order, number and length of their names, each arrives as written.
TEST(XmlReader, AttributeNamesArriveAsWrittenWhateverTheLastElementOfTheNameHad) {
    const std::string at15 = "abcdefghijklmno", at16 = at15 + "p", longer = at16 + "qrstuvwxyz";
    const std::vector<std::vector<std::string>> elements = {
        {"x", "y", "z"}, {"x", "y", "z"},  {"y", "x", "z"},   {"x", "y"},        {"x", "y", "z", "w"},
        {"ab", "c"},     {"abc", "c"},     {"ab", "c"},       {at15, "y"},       {at16, "y"},
        {at15, "y"},     {longer, at15},   {longer, at16},    {at16, at15},      {at16, at15},
        {},              {"x", "y", "z"},  {"x", "y", "zz"},  {"x", "y", "z"}};
    std::string text = "<R>";
    std::vector<std::u16string> expected;
    int value = 0;
    for (const std::vector<std::string>& names : elements) {
        text += "<E";
        std::u16string attributes;
        for (const std::string& name : names) {
            const std::string v = std::to_string(value++);
            text += " " + name + "=\"" + v + "\"";
            attributes += UnicodeString::FromUtf8(name + "=" + v + ";").str();
        }
        text += "/>";
        expected.push_back(attributes);
    }
    text += "</R>";
    const CNodes nodes = Read(text);
    ASSERT_EQ(nodes.size(), elements.size() + 1);
    for (size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(Names(nodes[i + 1].Attributes()), expected[i] + u"guid=" + nodes[i + 1].GetGuid().str() + u";")
            << i;
}

TEST(NodeModel, ValueSemanticsAndLookups) {
    XML::CAttributes attributes;
    attributes.Add(u"x", u"first", 2);
    attributes.Add(XML::CAttribute(u"x", u"second", 2));
    CNode node(u"N", u"g", u"");
    node.SetAttributes(attributes);
    attributes.Clear();
    EXPECT_EQ(node.GetAttributes().GetList().size(), 2u) << "the node holds its own copy";
    EXPECT_EQ(VARN_M::FindAttributeValue(u"x", node.GetAttributes()), "first");
    EXPECT_EQ(VARN_M::FindAttributeValue(u"X", node.GetAttributes()), "");
    node.Set(u"M", u"h", u"g");
    EXPECT_TRUE(node.GetAttributes().GetList().empty()) << "Set clears the attributes";
    EXPECT_EQ(node.GetParentGuid(), u"g");
    XML::CAttribute a;
    a.SetValue(AnsiString("\xB2"));
    EXPECT_EQ(a.GetValue(), u"\u00B2");
}

// A node read from XML holds its guid once, as its "guid" attribute's value; whatever is done to
// its attributes afterwards, the guid stays what it was, and copies go their own ways.
TEST(NodeModel, AReadNodeKeepsItsGuidThroughChangesOfItsAttributes) {
    struct Case {
        const char* what;
        void (*change)(CNode&);
        const char16_t* guidAttribute;  // what FindAttributeValue then gives for "guid"
    } cases[] = {
        {"attributes replaced by none", [](CNode& n) { n.SetAttributes(XML::CAttributes()); }, u""},
        {"attributes replaced by a copy of another list",
         [](CNode& n) {
             XML::CAttributes other;
             other.Add(u"guid", u"other", 2);
             n.SetAttributes(other);
         },
         u"other"},
        {"the guid attribute changed in place",
         [](CNode& n) {
             for (XML::CAttribute& a : n.Attributes().List())
                 if (a.GetName() == u"guid") a.SetValue(AnsiString("changed"));
         },
         u"changed"},
        {"the attributes cleared in place", [](CNode& n) { n.Attributes().Clear(); }, u""},
        {"many attributes added after it",
         [](CNode& n) {
             for (int i = 0; i < 100; ++i)
                 n.AddAttribute(u"a", u"long value " + UnicodeString::FromUtf8(std::to_string(i)), 2);
         },
         nullptr},
        {"set again from its own texts", [](CNode& n) { n.Set(n.GetName(), n.GetGuid(), n.GetGuid()); }, u""},
        {"its guid set from its own guid", [](CNode& n) { n.SetGuid(n.GetGuid()); }, nullptr},
    };
    for (const Case& c : cases) {
        const CNodes nodes = Read("<R><A x=\"1\"/><B guid=\"\"/></R>");
        ASSERT_EQ(nodes.size(), 3u);
        for (size_t i : {size_t(1), size_t(2)}) {
            const UnicodeString guid = nodes[i].GetGuid();
            CNode copy = nodes[i];
            c.change(copy);
            EXPECT_EQ(copy.GetGuid(), guid) << c.what;
            const AnsiString attribute = VARN_M::FindAttributeValue(u"guid", copy.Attributes());
            EXPECT_EQ(attribute, c.guidAttribute ? AnsiString(UnicodeString(c.guidAttribute)) : AnsiString(guid))
                << c.what;
            // The source is untouched, and so is a copy made from the changed one.
            EXPECT_EQ(nodes[i].GetGuid(), guid) << c.what;
            EXPECT_EQ(VARN_M::FindAttributeValue(u"guid", nodes[i].Attributes()), AnsiString(guid)) << c.what;
            CNode second = copy;
            copy.SetGuid(u"gone");
            EXPECT_EQ(second.GetGuid(), guid) << c.what;
        }
    }
}

// A guid of the document beyond ASCII: the node keeps the document's text, the attribute has the
// value through the code page like every other value.
TEST(XmlReader, AGuidBeyondAsciiIsTheNodesAsWrittenAndTheAttributesThroughTheCodePage) {
    RegionalSettings settings = DefaultRegionalSettings();
    settings.ansiCodePage = 1252;
    SetRegionalSettings(settings);
    const CNodes nodes = Read("<R guid=\"g-\xCE\xA9\"><A/></R>");
    ResetRegionalSettings();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].GetGuid(), u"g-\u03A9");
    EXPECT_EQ(nodes[0].Attributes().List()[0].GetValue(), u"g-?");
    EXPECT_EQ(nodes[1].GetParentGuid(), u"g-\u03A9");
}

// Names are mostly shared texts; a name the table does not take (too long, or once the process's
// table is full) is the attribute's own, and every copy, assignment and move keeps its own text.
TEST(NodeModel, AnAttributeWithANameOfItsOwnHasValueSemantics) {
    const UnicodeString longName = UnicodeString::FromUtf8(std::string(80, 'n'));
    // Other tests of this process may have filled the table before a short name came to it.
    const bool tableFull = XML::ShareName(std::u16string_view(u"short")).text == nullptr;
    const bool otherOwn = XML::ShareName(std::u16string_view(u"other")).text == nullptr;
    EXPECT_EQ(XML::ShareName(longName.view()).text, nullptr) << "a long name is never shared";
    struct Case {
        UnicodeString name;
        bool own;
    } cases[] = {{u"short", tableFull}, {longName, true}, {u"", false}};
    for (const Case& c : cases) {
        XML::CAttribute a(c.name, u"v", 2);
        EXPECT_EQ(a.OwnsName(), c.own) << c.name;
        XML::CAttribute copy(a);
        XML::CAttribute assigned;
        assigned = a;
        XML::CAttribute& self = assigned;
        assigned = self;  // self-assignment keeps it
        XML::CAttribute moved(std::move(copy));
        XML::CAttribute moveAssigned;
        moveAssigned = std::move(moved);
        for (const XML::CAttribute* x : {&a, &assigned, &moveAssigned}) {
            EXPECT_EQ(x->GetName(), c.name);
            EXPECT_EQ(x->GetValue(), u"v");
            EXPECT_EQ(x->GetKind(), 2);
            EXPECT_EQ(x->OwnsName(), c.own);
        }
        if (c.own) {
            EXPECT_NE(&a.GetName(), &assigned.GetName()) << "each holds its own text";
        }
        assigned.SetName(u"other");
        EXPECT_EQ(a.GetName(), c.name) << "renaming a copy leaves the original alone";
        EXPECT_EQ(assigned.OwnsName(), otherOwn);
        // The same short name given twice is one shared text.
        XML::CAttribute again(c.name, u"w", 2);
        if (!c.own && !c.name.IsEmpty()) {
            EXPECT_EQ(&a.GetName(), &again.GetName());
        }
    }
}

// A value is held as its bytes when it is ASCII, as UTF-16 text otherwise; copies, moves and
// assignments between the two forms keep every value, and the 8-bit value is the same either way.
TEST(NodeModel, ValuesOfEitherFormAssignAndConvertAlike) {
    RegionalSettings settings = DefaultRegionalSettings();
    settings.ansiCodePage = 1252;
    SetRegionalSettings(settings);
    const std::string longAscii(40, 'a');
    const std::vector<std::pair<XML::CAttribute, std::u16string>> forms = [&] {
        std::vector<std::pair<XML::CAttribute, std::u16string>> f;
        f.emplace_back(XML::CAttribute(u"n", XML::AsciiText{"1.5"}, 2), u"1.5");
        f.emplace_back(XML::CAttribute(u"n", XML::AsciiText{longAscii}, 2), std::u16string(40, u'a'));
        f.emplace_back(XML::CAttribute(u"n", u"short", 2), u"short");
        f.emplace_back(XML::CAttribute(u"n", u"Pr\u00FCfung und Messung", 2), u"Pr\u00FCfung und Messung");
        XML::CAttribute set;
        set.SetValue(AnsiString("\xB2 and more than fifteen"));
        f.emplace_back(set, u"\u00B2 and more than fifteen");
        XML::CAttribute ascii;
        ascii.SetValue(AnsiString("plain ASCII that is long"));
        f.emplace_back(ascii, u"plain ASCII that is long");
        f.emplace_back(XML::CAttribute(u"n", XML::AsciiText{""}, 2), u"");
        return f;
    }();
    for (const auto& [from, fromValue] : forms) {
        EXPECT_EQ(from.GetValue().str(), fromValue);
        EXPECT_EQ(from.AnsiValue(), AnsiString(UnicodeString(fromValue)));
        EXPECT_EQ(from.ValueIsEmpty(), fromValue.empty());
        for (const auto& [to, toValue] : forms) {
            XML::CAttribute copied = to;
            copied = from;
            EXPECT_EQ(copied.GetValue().str(), fromValue) << "copy over " << UnicodeString(toValue);
            XML::CAttribute moved = to;
            XML::CAttribute source = from;
            moved = std::move(source);
            EXPECT_EQ(moved.GetValue().str(), fromValue) << "move over " << UnicodeString(toValue);
            EXPECT_EQ(to.GetValue().str(), toValue) << "the source of a copy stays";
        }
    }
    // A node that takes its guid from an attribute held as bytes holds it as text from then on.
    CNode node(u"N", u"", u"");
    node.AddAttribute(XML::CAttribute(u"guid", XML::AsciiText{"0A1B2C3D-0000-4000-8000-00000000000F"}, 2));
    node.SetGuidFromAttribute(0);
    EXPECT_EQ(node.GetGuid(), u"0A1B2C3D-0000-4000-8000-00000000000F");
    EXPECT_THROW(node.SetGuidFromAttribute(1), ERangeError);
    ResetRegionalSettings();
}

// Siblings read from XML hold one text as their parent guid; a copy of the list, and each node
// of it, still goes its own way.
TEST(NodeModel, ACopiedNodeListIsIndependentOfItsSource) {
    const CNodes source = Read("<R guid=\"r\"><A/><B/><C><D/></C></R>");
    ASSERT_EQ(source.size(), 5u);
    CNodes copy = source;
    copy[1].SetParentGuid(u"elsewhere");
    copy[2].Set(u"B2", u"b2", u"");
    copy[3].SetParentGuid(copy[3].GetParentGuid());  // from its own text
    copy.push_back(copy[4]);
    copy[4].SetParentGuid(u"");
    for (size_t i : {size_t(1), size_t(2), size_t(3)})
        EXPECT_EQ(source[i].GetParentGuid(), u"r") << i;
    EXPECT_EQ(source[4].GetParentGuid(), source[3].GetGuid());
    EXPECT_EQ(copy[1].GetParentGuid(), u"elsewhere");
    EXPECT_TRUE(copy[2].GetParentGuid().IsEmpty());
    EXPECT_EQ(copy[3].GetParentGuid(), u"r");
    EXPECT_TRUE(copy[4].GetParentGuid().IsEmpty());
    EXPECT_EQ(copy[5].GetParentGuid(), source[3].GetGuid());
}

// A read keeps its values as the document has them and converts them when asked, with the code
// page in force when it was read: a later change of the settings changes only what the 8-bit
// value is made in. An attribute taken out of the list outlives the list.
TEST(XmlReader, AValueIsConvertedOnAccessWithTheCodePageOfItsRead) {
    struct Case {
        UINT readIn, askedIn;
        const char* utf8;
        const char16_t* value;  // as the node list answers
        const char* ansi;       // FindAttributeValue's 8-bit text in askedIn
    } cases[] = {
        {1252, 28591, "\xE2\x82\xAC \xC3\xBC \xCE\xA9", u"\u20AC \u00FC ?", "? \xFC ?"},
        {28591, 1252, "\xE2\x82\xAC \xC3\xBC", u"? \u00FC", "? \xFC"},
        {65001, 1252, "\xCE\xA9 \xC3\xBC", u"\u03A9 \u00FC", "? \xFC"},
        {1252, 65001, "\xC3\xBC\xE2\x82\xAC", u"\u00FC\u20AC", "\xC3\xBC\xE2\x82\xAC"},
        {1252, 1252, "plain", u"plain", "plain"},
    };
    for (const Case& c : cases) {
        RegionalSettings settings = DefaultRegionalSettings();
        settings.ansiCodePage = c.readIn;
        SetRegionalSettings(settings);
        XML::CAttribute kept;
        {
            const CNodes nodes = Read(std::string("<A v=\"") + c.utf8 + "\">" + c.utf8 + "</A>");
            ASSERT_EQ(nodes.size(), 1u);
            settings.ansiCodePage = c.askedIn;
            SetRegionalSettings(settings);
            EXPECT_EQ(VARN_M::FindAttributeValue(u"v", nodes[0].Attributes()), AnsiString(std::string(c.ansi)))
                << c.readIn << " " << c.utf8;
            // Content is not taken through the code page.
            EXPECT_EQ(nodes[0].Attributes().List()[2].GetValue(), UnicodeString::FromUtf8(c.utf8)) << c.utf8;
            kept = nodes[0].Attributes().List()[0];
        }
        EXPECT_EQ(kept.GetValue(), UnicodeString(c.value)) << c.readIn << " " << c.utf8;
        EXPECT_EQ(kept.AnsiValue(), AnsiString(std::string(c.ansi))) << c.readIn << " " << c.utf8;
    }
    ResetRegionalSettings();
}

// A guid the reader made up is formatted when first asked for: the node, its guid attribute, its
// children's parent guid and every copy of the list show the one text, also once the list it was
// copied from is gone.
TEST(NodeModel, AMadeUpGuidIsOneTextForEveryCopy) {
    auto source = std::make_unique<CNodes>(Read("<R><A><B/></A><A/></R>"));
    ASSERT_EQ(source->size(), 4u);
    const CNodes copy = *source;  // before any guid was asked for
    const UnicodeString guid = (*source)[1].GetGuid();
    ASSERT_TRUE(IsReaderGuid(guid)) << guid;
    EXPECT_EQ(&copy[1].GetGuid(), &(*source)[1].GetGuid()) << "one text for both";
    EXPECT_EQ(copy[2].GetParentGuid(), guid);
    EXPECT_EQ(VARN_M::FindAttributeValue(u"guid", copy[1].Attributes()), AnsiString(guid));
    EXPECT_NE(copy[3].GetGuid(), guid) << "each element its own";
    source.reset();
    EXPECT_EQ(copy[1].GetGuid(), guid);
    EXPECT_EQ(copy[1].Attributes().List()[0].GetValue(), guid);
}

// A made-up guid's bytes are drawn when it is first asked for, whichever way that is: through the
// node, through its "guid" attribute (as 8-bit or wide text), or as a copy that is not kept; every
// way after it, and the children's parent guid, give the same text.
TEST(NodeModel, AMadeUpGuidIsTheSameWhicheverWayItIsFirstAskedFor) {
    const CNodes nodes = Read("<R><A><B/></A><A><B/></A><A><B/></A></R>");
    ASSERT_EQ(nodes.size(), 7u);
    const std::function<UnicodeString(const CNode&)> ways[] = {
        [](const CNode& n) { return n.GetGuid(); },
        [](const CNode& n) { return UnicodeString(VARN_M::FindAttributeValue(u"guid", n.Attributes())); },
        [](const CNode& n) { return n.Attributes().List()[0].GetValue(); },
        [](const CNode& n) { return n.GuidCopy(); },
    };
    std::set<std::u16string> seen;
    for (size_t first = 0; first < 3; ++first) {
        const CNode& node = nodes[1 + 2 * first];
        const UnicodeString guid = ways[first == 0 ? 1 : first == 1 ? 3 : 2](node);
        ASSERT_TRUE(IsReaderGuid(guid)) << guid;
        for (const auto& way : ways)
            EXPECT_EQ(way(node), guid) << first;
        EXPECT_EQ(nodes[2 + 2 * first].GetParentGuid(), guid) << first;
        seen.insert(guid.str());
    }
    EXPECT_EQ(seen.size(), 3u) << "each element its own";
}

// The reader tells repeated attribute names apart by the ids of its names: few or many, shared or
// of their own (too long for the table), the read fails with the DOM's own reason and place.
TEST(XmlReader, ARepeatedAttributeNameFailsTheReadWithItsName) {
    const std::string longName(80, 'n');
    std::string many = "<R>\n<E";
    for (int i = 0; i < 20; ++i)
        many += " a" + std::to_string(i) + "=\"1\"";
    many += " a5=\"2\"/></R>";
    struct Case {
        std::string text;
        const char16_t* reason;
    } cases[] = {
        {"<R>\n<E x=\"1\" y=\"2\" x=\"3\"/></R>", u"\"x\" appears twice in one element (line 2"},
        {many, u"\"a5\" appears twice in one element (line 2"},
        {"<R " + longName + "=\"1\" b=\"2\" " + longName + "=\"3\"/>",
         u"appears twice in one element (line 1"},
        {"<R " + longName + "=\"1\" " + longName + "x=\"3\"/>", nullptr},
        // One name of its own in two elements, once in each.
        {"<R " + longName + "=\"1\"><E " + longName + "=\"2\" b=\"3\"/></R>", nullptr},
        // After an element of the same name with other names, of every length.
        {"<R><E x=\"1\" y=\"2\"/>\n<E x=\"1\" x=\"2\"/></R>", u"\"x\" appears twice in one element (line 2"},
        {"<R><E x=\"1\" y=\"2\"/>\n<E y=\"1\" y=\"2\"/></R>", u"\"y\" appears twice in one element (line 2"},
        {"<R><E " + longName + "=\"1\" y=\"2\"/>\n<E " + longName + "=\"1\" " + longName + "=\"2\"/></R>",
         u"appears twice in one element (line 2"},
        {"<R><E abcdefghijklmnop=\"1\" y=\"2\"/>\n<E abcdefghijklmnop=\"1\" abcdefghijklmnop=\"2\"/></R>",
         u"\"abcdefghijklmnop\" appears twice in one element (line 2"},
    };
    for (const Case& c : cases) {
        CXMLReadWriter rw;
        const bool read = rw.ReadXml(AnsiString(c.text), false);
        EXPECT_EQ(read, c.reason == nullptr) << c.text;
        if (c.reason) {
            EXPECT_TRUE(rw.LastWarning().Contains(c.reason)) << rw.LastWarning();
            EXPECT_TRUE(rw.Nodes().empty());
        }
        // The DOM alone says the same.
        msxml::XMLDOMDocument dom;
        EXPECT_EQ(dom.load(c.text), read) << c.text;
        if (c.reason) {
            EXPECT_TRUE(rw.LastWarning().Contains(dom.parseError().Describe())) << dom.parseError().Describe();
        }
    }
}
