// The platform's XML document: encodings, well-formedness, safety, building and saving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/msxml/MsXml.h"

using msxml::XMLDOMDocument;

namespace {

// Writes each UTF-16 code unit with its low byte first, so U+2126 becomes the bytes 26 21. With
// bom set, the mark FF FE comes first; without it the bytes carry no sign of their encoding except
// their own pattern.
std::string Utf16Le(const std::u16string& s, bool bom) {
    std::string out = bom ? "\xFF\xFE" : "";
    for (char16_t c : s) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// The high byte goes first here, so U+03A9 becomes 03 A9. The mark FE FF is written
// unconditionally, so this helper cannot produce unmarked big-endian text.
std::string Utf16Be(const std::u16string& s) {
    std::string out = "\xFE\xFF";
    for (char16_t c : s) {
        out += static_cast<char>(c >> 8);
        out += static_cast<char>(c & 0xFF);
    }
    return out;
}

}  // namespace

TEST(XmlDocument, DecodesTheEncodingItsDeclarationOrByteOrderMarkNames) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string expected;
    };
    // The same byte separates the two single-byte encodings: 80 is the euro sign in Windows-1252
    // but stays U+0080 in ISO-8859-1. The stylesheet case names koi8-r, which fails the load when
    // a real declaration names it, so loading as UTF-8 shows that the instruction was not taken
    // for one. The unmarked UTF-16LE text names no encoding, which leaves only its bytes to tell.
    const Case cases[] = {
        {"UTF-8 without declaration", "<a v=\"\xC3\xA9\xE2\x84\xA6\"/>", u"\u00E9\u2126"},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><a v=\"\xC3\xA9\"/>", u"\u00E9"},
        {"declared utf-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a v=\"\xE2\x82\xAC\"/>", u"\u20AC"},
        {"Windows-1252", "<?xml version=\"1.0\" encoding=\"Windows-1252\"?><a v=\"\x80\xE9\xB2\"/>",
         u"\u20AC\u00E9\u00B2"},
        {"ISO-8859-1", "<?xml version='1.0' encoding='iso-8859-1'?><a v=\"\x80\xE9\"/>", u"\u0080\u00E9"},
        {"a processing instruction is no declaration",
         "<?xml-stylesheet type=\"text/xsl\" encoding=\"koi8-r\"?><a v=\"\xC3\xA9\"/>", u"\u00E9"},
        {"US-ASCII", "<?xml version=\"1.0\" encoding=\"us-ascii\"?><a v=\"plain\"/>", u"plain"},
        {"UTF-16LE with mark", Utf16Le(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a v=\"\u2126\"/>", true),
         u"\u2126"},
        {"UTF-16LE without mark", Utf16Le(u"<?xml version=\"1.0\"?><a v=\"\u00E9\"/>", false), u"\u00E9"},
        {"UTF-16BE with mark", Utf16Be(u"<a v=\"\u03A9x\"/>"), u"\u03A9x"},
    };
    for (const Case& c : cases) {
        XMLDOMDocument doc;
        // A failed load ends the whole test here, because the next check reads an attribute of the
        // root element and needs a loaded document.
        ASSERT_TRUE(doc.load(c.bytes)) << c.what << ": " << doc.parseError().Describe();
        EXPECT_EQ(doc.documentElement().getAttribute(u"v"), UnicodeString(c.expected)) << c.what;
    }
}

TEST(XmlDocument, TextThatIsNotWellFormedFailsWithLineAndColumn) {
    struct Case {
        const char* what;
        std::string bytes;
        // An empty string means that the wording of the reason is not checked for this case, only
        // that there is an error at the given line.
        const char16_t* reasonPart;
        int line;
    };
    // In the bad UTF-8 case C3 opens a two-byte sequence and 28 cannot continue it. The NUL case
    // passes its length of 10 explicitly (4 + 1 + 1 + 4), since a string built from the bare
    // literal would end at the NUL.
    const Case cases[] = {
        {"unclosed element", "<a>\n  <b>\n</a>", u"", 3},
        {"two root elements", "<a/>\n<b/>", u"more than one root", 2},
        {"repeated attribute", "<a>\n<b x=\"1\" x=\"2\"/></a>", u"appears twice", 2},
        {"repeated attribute among many",
         "<a>\n<b a1=\"\" a2=\"\" a3=\"\" a4=\"\" a5=\"\" a6=\"\" a7=\"\" a8=\"\" a9=\"\" a10=\"\" "
         "a11=\"\" a12=\"\" a13=\"\" a14=\"\" a15=\"\" a16=\"\" a17=\"\" a18=\"\" a5=\"\"/></a>",
         u"\"a5\" appears twice", 2},
        // The parser changes its copy of the text as it goes (entities, line ends in values);
        // the position is still that of the text as given.
        {"after decoded values and line ends",
         "<a v=\"&amp;&amp;&amp;&#10;\r\nx\">\r\n<b w=\"1\r\n2\"/>\r\n<c></d></a>", u"", 5},
        {"after decoded values, Windows-1252",
         "<?xml version=\"1.0\" encoding=\"Windows-1252\"?><a v=\"\xE9&amp;\r\n\">\r\n<c></d></a>", u"", 3},
        {"bad UTF-8", "<a>\n<b v=\"\xC3\x28\"/></a>", u"not valid UTF-8", 2},
        {"text outside the root", "<a/>junk", u"outside the root", 1},
        {"empty text", "", u"no root", 1},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"koi8-r\"?><a/>", u"not supported", 1},
        {"UTF-16 declared, 8-bit stored", "<?xml version=\"1.0\" encoding=\"utf-16\"?><a/>", u"UTF-16", 1},
        {"byte beyond US-ASCII", "<?xml version=\"1.0\" encoding=\"ascii\"?>\n<a v=\"\xE9\"/>", u"US-ASCII",
         2},
        {"bytes before the declaration", "xx<?xml version=\"1.0\"?><a/>", u"", 1},
        {"a NUL character", std::string("<a/>\n\0<b/>", 10), u"NUL", 2},
    };
    for (const Case& c : cases) {
        XMLDOMDocument doc;
        EXPECT_FALSE(doc.load(c.bytes)) << c.what;
        const auto& e = doc.parseError();
        EXPECT_NE(e.errorCode, 0) << c.what;
        // The first operand lets cases with an empty reasonPart pass; the others must find their
        // fragment somewhere in the reason.
        EXPECT_TRUE(!*c.reasonPart || e.reason.Contains(c.reasonPart)) << c.what << ": " << e.reason;
        EXPECT_EQ(e.line, c.line) << c.what << ": " << e.Describe();
        // Columns start at 1 as well, even for the empty text, which has no character to point at.
        EXPECT_GE(e.linepos, 1) << c.what;
        EXPECT_TRUE(e.Describe().Contains(u"line ")) << c.what;
        EXPECT_FALSE(doc.documentElement()) << c.what << ": nothing of it is kept";
    }
}

// The counterpart of the repeated-name cases: 300 names that differ, many of them a prefix of
// another such as n2, n29 and n299, must not be reported as repeated.
TEST(XmlDocument, ManyDistinctAttributesAreNoRepetition) {
    std::string text = "<a";
    for (int i = 0; i < 300; ++i)
        text += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    text += "/>";
    XMLDOMDocument doc;
    ASSERT_TRUE(doc.load(text)) << doc.parseError().Describe();
    EXPECT_EQ(doc.documentElement().getAttribute(u"n299"), u"299");
}

TEST(XmlDocument, ColumnCountsCharactersOfTheLine) {
    XMLDOMDocument doc;
    ASSERT_FALSE(doc.load("<a>\n\xC3\xA9\xC3\xA9<b></c></a>"));
    EXPECT_EQ(doc.parseError().line, 2);
    // "éé<b></" are 7 characters before the mismatching name.
    EXPECT_GE(doc.parseError().linepos, 6);
    // The two accented letters take two bytes each, so 9 bytes precede the mismatching name but
    // only 7 characters. Counted in bytes the name would stand at column 10, beyond this bound;
    // counted in characters it stands at 8.
    EXPECT_LE(doc.parseError().linepos, 9);
}

TEST(XmlDocument, LoadsNothingFromOutsideTheText) {
    XMLDOMDocument doc;
    ASSERT_TRUE(
        doc.load("<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\"><!ENTITY x \"xxxxxxxx\">]>"
                 "<a v=\"&x;\">&e;</a>"));
    // Even the entity x, whose replacement text is in the document itself, stays a literal
    // reference, just as the external one does in the content below.
    EXPECT_EQ(doc.documentElement().getAttribute(u"v"), u"&x;") << "declared entities are not expanded";
    EXPECT_EQ(doc.documentElement().firstChild().nodeValue(), u"&e;");
    // An external DTD named in the DOCTYPE does not stop the load; the root comes from the text
    // alone.
    ASSERT_TRUE(doc.load("<!DOCTYPE a SYSTEM \"http://192.0.2.1/none.dtd\"><a/>"));
    EXPECT_EQ(doc.documentElement().nodeName(), u"a");
}

// Text made up only of white space gives no node, so nothing appears before b or after the
// comment. Text with other characters keeps its leading white space: the node holding x still
// starts with the line break and tab.
TEST(XmlDocument, KeepsCommentsAndContentButNotBlankText) {
    XMLDOMDocument doc;
    ASSERT_TRUE(doc.load("<a>\n\t<b/>\n\tx<![CDATA[<y>]]><!--c-->\n</a>"));
    std::u16string seen;
    // Past the last sibling the node tests false, which ends the loop.
    for (auto n = doc.documentElement().firstChild(); n; n = n.nextSibling())
        seen += n.nodeName().str() + u"=" + n.nodeValue().str() + u";";
    EXPECT_EQ(seen, u"b=;#text=\n\tx;#cdata-section=<y>;#comment=c;");
}

namespace {

// What a walker is told, as text: "<name a=v ...>", "[#text=...]" and "</>".
struct Transcript : msxml::XMLDOMWalker {
    std::string text;
    // Calls to this method leave no trace in the transcript, so the expected strings below hold
    // only elements and content.
    void Text(const char*, size_t) override {}
    int OpenElement(const char* name, const msxml::XMLDOMAttributeText* attributes, size_t count) override {
        text += std::string("<") + name;
        for (size_t i = 0; i < count; ++i)
            text += std::string(" ") + attributes[i].name + "=" + attributes[i].value;
        text += ">";
        // With this result the walker leaves repeated names to the document: the transcript shows
        // the element with its repeated attribute, and the load fails after that.
        return kNamesUnchecked;
    }
    void Content(msxml::DOMNodeType type, std::string_view name, const char* value) override {
        // The node type is written as its number, 3 for text, 4 for CDATA and 8 for a comment, so
        // text "a" gives "[3#text=a]".
        text += "[" + std::to_string(type) + std::string(name) + "=" + value + "]";
    }
    void CloseElement() override { text += "</>"; }
};

// Returns what the walker was told up to the point of failure, even when the load fails. The error
// is empty exactly when the load succeeded, apart from a failure with an empty description.
std::string Walked(const std::string& bytes, UnicodeString& error) {
    Transcript t;
    XMLDOMDocument doc;
    error = doc.load(bytes, t) ? UnicodeString() : doc.parseError().Describe();
    return t.text;
}

}  // namespace

// The walk tells the walker every element with its attributes, its content and its children in
// document order: content after a child after that child, deep nesting without recursion, wide
// elements, and a repeated attribute name as the load's failure.
TEST(XmlDocument, TheWalkTellsTheDocumentInDocumentOrder) {
    std::string deep, deepSeen;
    for (int i = 0; i < 2000; ++i) {
        deep += "<d>";
        deepSeen += "<d>";
    }
    for (int i = 0; i < 2000; ++i) {
        deep += "</d>";
        deepSeen += "</>";
    }
    std::string wide = "<w", wideSeen = "<w";
    for (int i = 0; i < 40; ++i) {
        wide += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        wideSeen += " a" + std::to_string(i) + "=" + std::to_string(i);
    }
    wide += "/>";
    // An empty-element tag is told as an opening followed by a closing, the same as a start tag
    // and an end tag with nothing between.
    wideSeen += "></>";
    struct Case {
        std::string document, seen;
        // Null means that the load must succeed and leave the error empty.
        const char16_t* error;
    };
    // Values arrive decoded, so the reference &#10; shows up as a real line feed. In the last case
    // the transcript stops after the opening of s: the repeated name ends the walk, and neither s
    // nor r is closed.
    const Case cases[] = {
        {"<r k=\"1\" e=\"\" x=\"&lt;&amp;&#10;\">a<s>b<t/>c<!--n--></s><![CDATA[d]]><u/>e</r>",
         "<r k=1 e= x=<&\n>[3#text=a]<s>[3#text=b]<t></>[3#text=c][8#comment=n]</>[4#cdata-section=d]<u></>"
         "[3#text=e]</>",
         nullptr},
        {"<?xml version=\"1.0\"?>\n<r>\n\t<s v=\"\xC3\xA4\"/>\n</r>", "<r><s v=\xC3\xA4></></>", nullptr},
        {deep, deepSeen, nullptr},
        {wide, wideSeen, nullptr},
        {"<r><s a=\"1\" b=\"2\" a=\"3\"/></r>", "<r><s a=1 b=2 a=3>", u"\"a\" appears twice"},
    };
    for (const Case& c : cases) {
        UnicodeString error;
        // The message shows only the first 80 characters, since the deep document runs to 14000.
        EXPECT_EQ(Walked(c.document, error), c.seen) << c.document.substr(0, 80);
        if (c.error)
            EXPECT_TRUE(error.Contains(c.error)) << error;
        else
            EXPECT_TRUE(error.IsEmpty()) << error;
    }
}

TEST(XmlDocument, BuildsAndSerialisesWithoutIndentation) {
    XMLDOMDocument doc;
    doc.setDeclaration(u"1.0", u"utf-8", u"yes");
    auto root = doc.createDocumentElement(u"KELDRIX");
    root.setAttribute(u"a", u"1 & <2> \"q\"");
    root.setAttribute(u"b", u"\u00E9");
    // Setting a name again replaces the value but not the place, so a is still written before b,
    // and the earlier value with its special characters does not reach the output.
    root.setAttribute(u"a", u"later");
    // appendChildElement returns the new child, so the chain goes one level down per call and the
    // id lands on CUSTOMER, not on root.
    root.appendChildElement(u"DATABASE").appendChildElement(u"CUSTOMER").setAttribute(u"id", u"1");
    EXPECT_EQ(doc.xml(),
              UnicodeString(u"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
                            u"<KELDRIX a=\"later\" b=\"\u00E9\"><DATABASE><CUSTOMER id=\"1\"/></DATABASE>"
                            u"</KELDRIX>"));
    // xml() gives the document as wide text, while save() gives bytes in the declared encoding.
    // The same letter is therefore C3 A9 here and the single byte E9 once the declaration names
    // Windows-1252.
    EXPECT_EQ(doc.save(),
              std::string("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
                          "<KELDRIX a=\"later\" b=\"\xC3\xA9\"><DATABASE><CUSTOMER id=\"1\"/></DATABASE>"
                          "</KELDRIX>"));
    doc.setDeclaration(u"1.0", u"Windows-1252", u"yes");
    EXPECT_NE(doc.save().find("b=\"\xE9\""), std::string::npos);
    // Windows-1252 has no byte for U+2126, so the save has to throw instead of putting a
    // substitute in its place.
    root.setAttribute(u"c", u"\u2126");
    EXPECT_THROW(doc.save(), EEncodingError) << "no character is lost silently";
}

// Attributes set on an element that has some already, a few at once (found by the element's own
// search) and many (found by a table): the names it had keep their places and take the new
// values, new names follow in their order, a name given twice takes its later value.
TEST(XmlDocument, SettingAttributesKeepsThePlacesOfThoseTheElementHas) {
    struct Case {
        const char* what;
        size_t extra;  // new names a0, a1, ... after the repeated ones
    };
    for (const Case c : {Case{"few", 2}, Case{"many", 40}}) {
        XMLDOMDocument doc;
        auto root = doc.createDocumentElement(u"r");
        root.setAttribute(u"x", u"1");
        root.setAttribute(u"y", u"2");
        // The list gives y before x, the reverse of the element's own order, and n twice. The
        // result must be x, y, n, with n2 as the value of n, followed by the extra names.
        std::vector<UnicodeString> names = {u"y", u"n", u"x", u"n"}, values = {u"Y", u"n1", u"X", u"n2"};
        for (size_t i = 0; i < c.extra; ++i) {
            names.push_back(u"a" + UnicodeString::FromUtf8(std::to_string(i)));
            values.push_back(UnicodeString::FromUtf8(std::to_string(i)));
        }
        // These entries are views into names and values, so both vectors must be complete before
        // the views are taken and must stay unchanged until setAttributes has returned.
        std::vector<msxml::XMLDOMAttributeValue> attributes;
        for (size_t i = 0; i < names.size(); ++i)
            attributes.push_back({names[i].view(), values[i].view()});
        root.setAttributes(attributes.data(), attributes.size());
        std::u16string expected = u"<r x=\"X\" y=\"Y\" n=\"n2\"";
        for (size_t i = 0; i < c.extra; ++i) {
            const std::u16string n = UnicodeString::FromUtf8(std::to_string(i)).str();
            expected += u" a" + n + u"=\"" + n + u"\"";
        }
        expected += u"/>";
        EXPECT_EQ(doc.xml(), UnicodeString(expected)) << c.what;
    }
}

TEST(XmlDocument, RefusesNamesAndCharactersXmlCannotHold) {
    XMLDOMDocument doc;
    EXPECT_THROW(doc.createDocumentElement(u"1abc"), msxml::EDOMError);
    // The refused name above leaves the document usable. A colon is allowed within a name, unlike
    // the space, the "#" and the angle brackets refused below.
    auto root = doc.createDocumentElement(u"sl:MoFile");
    EXPECT_THROW(root.setAttribute(u"a b", u"x"), msxml::EDOMError);
    EXPECT_THROW(root.setAttribute(u"", u"x"), msxml::EDOMError);
    EXPECT_THROW(root.setAttribute(u"#text", u"x"), msxml::EDOMError);
    EXPECT_THROW(root.setAttribute(u"v", u"a\u0001b"), msxml::EDOMError);
    EXPECT_THROW(root.appendChildElement(u"<x>"), msxml::EDOMError);
    // Tab and line feed are control characters that XML does allow, unlike U+0001 above.
    EXPECT_NO_THROW(root.setAttribute(u"v", u"tab\there\nline"));
    XMLDOMDocument again;
    // A parser turns a raw tab or line feed inside an attribute value into a space, so the value
    // can come back unchanged only if save() writes them as character references.
    ASSERT_TRUE(again.load(doc.save()));
    EXPECT_EQ(again.documentElement().getAttribute(u"v"), u"tab\there\nline") << "escaped, so it survives";
}

TEST(XmlDocument, ANewDocumentElementReplacesTheOld) {
    XMLDOMDocument doc;
    doc.createDocumentElement(u"A").appendChildElement(u"B");
    doc.createDocumentElement(u"C");
    // B goes together with its parent A. No declaration was set, so the text starts directly with
    // the root.
    EXPECT_EQ(doc.xml(), u"<C/>");
}
