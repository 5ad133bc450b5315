// The platform's XML document (the DOM that the reader and writer of instrument XML use), on
// pugixml. A document is parsed from bytes in the encoding that its byte-order mark or
// declaration names; nothing outside the bytes is ever loaded: no external entity, no DTD, no
// network. A document type declaration is skipped and the entities it declares are not expanded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/UnicodeString.h"

namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
}  // namespace pugi

namespace msxml {

// W3C DOM node types.
enum DOMNodeType : uint8_t {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
};

// A DOM operation the document refuses (a name that is no XML name, a character XML cannot hold).
ZENTA_DECLARE_EXCEPTION(EDOMError, Exception);
// Text that is not a well-formed document; the message names the line and column.
ZENTA_DECLARE_EXCEPTION(EDOMParseError, EDOMError);

class XMLDOMDocument;

// A name and a value to set on an element.
struct XMLDOMAttributeValue {
    std::u16string_view name, value;
};

// A document's decoded text (UTF-8): size bytes and a NUL after them.
struct DecodedText {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    std::string_view view() const { return bytes ? std::string_view(bytes.get(), size) : std::string_view(); }
};

// One attribute of an element; a handle, valid while its document lives and is not reloaded.
class XMLDOMAttribute {
public:
    XMLDOMAttribute() = default;
    bool IsNull() const { return attr_ == nullptr; }
    explicit operator bool() const { return attr_ != nullptr; }

    UnicodeString nodeName() const;
    UnicodeString nodeValue() const;
    // The name and value as the document holds them (UTF-8), for readers that convert themselves.
    std::string_view nameUtf8() const;
    std::string_view valueUtf8() const;
    DOMNodeType nodeType() const { return attr_ ? NODE_ATTRIBUTE : NODE_INVALID; }
    XMLDOMAttribute nextAttribute() const;

private:
    friend class XMLDOMNode;
    explicit XMLDOMAttribute(pugi::xml_attribute_struct* a) : attr_(a) {}
    pugi::xml_attribute_struct* attr_ = nullptr;
};

// A node of the document: element, text, CDATA section, comment, processing instruction or the
// document itself. A handle, valid while its document lives and is not reloaded.
class XMLDOMNode {
public:
    XMLDOMNode() = default;
    bool IsNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    friend bool operator==(const XMLDOMNode& a, const XMLDOMNode& b) { return a.node_ == b.node_; }

    // "#text", "#cdata-section", "#comment", "#document" or the element's qualified name.
    UnicodeString nodeName() const;
    std::string_view nameUtf8() const;
    DOMNodeType nodeType() const;
    // The content of a text, CDATA, comment or processing-instruction node; empty for others.
    UnicodeString nodeValue() const;
    std::string_view valueUtf8() const;

    XMLDOMNode parentNode() const;
    XMLDOMNode firstChild() const;
    XMLDOMNode nextSibling() const;
    XMLDOMAttribute firstAttribute() const;

    // Elements only. A missing attribute reads as empty text; hasAttribute tells them apart.
    bool hasAttribute(const UnicodeString& name) const;
    UnicodeString getAttribute(const UnicodeString& name) const;
    // Sets (or adds at the end) the attribute; raises EDOMError for a name that is no XML name or
    // a value with a character XML 1.0 cannot carry.
    void setAttribute(const UnicodeString& name, const UnicodeString& value);
    // The same for each of the attributes in order, as one call after another would do it (a name
    // met again keeps its place and takes the later value), in time proportional to their number:
    // an element may have many thousands.
    void setAttributes(const XMLDOMAttributeValue* attributes, size_t count);
    // Appends a new child element with that name and answers it; raises EDOMError for a bad name.
    XMLDOMNode appendChildElement(const UnicodeString& name);

private:
    friend class XMLDOMDocument;
    explicit XMLDOMNode(pugi::xml_node_struct* n) : node_(n) {}
    pugi::xml_node_struct* node_ = nullptr;
};

// Why the last load failed: a reason and the line and column (1-based) where the parser stopped.
struct XMLDOMParseError {
    int errorCode = 0;  // 0: no error
    UnicodeString reason;
    int line = 0;
    int linepos = 0;
    // reason, " (line L, column C)".
    UnicodeString Describe() const;
};

// One attribute of an element as the document holds it: its name and value, each ended by a NUL,
// in the document's decoded text (an empty value may stand elsewhere).
struct XMLDOMAttributeText {
    const char* name;
    const char* value;
};

// Takes a document's elements in one pass as it is loaded, in document order: an element opens
// with its attributes, its character content (text, CDATA sections, comments) and its child
// elements follow as the document has them, each child element the same way, and the element
// closes. The texts point into the document's decoded text (see XMLDOMDocument::takeText) and end
// with a NUL, or are empty.
class XMLDOMWalker {
public:
    // What OpenElement answers when it leaves the comparison of attribute names to the document.
    static constexpr int kNamesUnchecked = -2;
    virtual ~XMLDOMWalker() = default;
    // The decoded text, before the first element.
    virtual void Text(const char* begin, size_t size) = 0;
    // The element's name and its attributes in document order. A walker that tells repeated
    // attribute names apart itself (by names it already holds apart) answers the place of the
    // first attribute whose name an earlier one of the element has, -1 for none; the document
    // fails the load on a repetition. Others answer kNamesUnchecked and the document compares.
    virtual int OpenElement(const char* name, const XMLDOMAttributeText* attributes, size_t count) = 0;
    virtual void Content(DOMNodeType type, std::string_view name, const char* value) = 0;
    virtual void CloseElement() = 0;
};

class XMLDOMDocument {
public:
    XMLDOMDocument();
    ~XMLDOMDocument();
    XMLDOMDocument(const XMLDOMDocument&) = delete;
    XMLDOMDocument& operator=(const XMLDOMDocument&) = delete;

    // Parses the bytes as they stand, with the encoding of their byte-order mark or declaration
    // (UTF-8 when there is neither): UTF-8, UTF-16 (LE, BE), Windows-1252, ISO-8859-1 and
    // US-ASCII. White space between elements is not kept; comments are. False with parseError()
    // filled when the bytes are not a well-formed document; the document is empty then.
    bool load(std::string_view bytes);
    // The same, and the walker takes the elements as the document is checked (an element that
    // repeats an attribute name fails the load on the way; what the walker took before stays its).
    bool load(std::string_view bytes, XMLDOMWalker& walker);
    // Hands the decoded text over (the walker's texts point into it) and empties the document.
    DecodedText takeText();
    const XMLDOMParseError& parseError() const { return error_; }

    // Empties the document (the platform's deactivation).
    void clear();

    XMLDOMNode documentNode() const;
    XMLDOMNode documentElement() const;
    // A new element with that name and no namespace, made the document element (replacing an
    // earlier one with its subtree); raises EDOMError for a bad name.
    XMLDOMNode createDocumentElement(const UnicodeString& name);

    // The XML declaration written by xml() and save(); none when version is empty.
    void setDeclaration(const UnicodeString& version, const UnicodeString& encoding,
                        const UnicodeString& standalone);

    // The document as text: the declaration, a line break, then the elements without added
    // indentation.
    UnicodeString xml() const;
    // The same as bytes in the declared encoding (UTF-8 without one); raises EEncodingError when
    // the encoding is unknown or cannot hold a character of the document.
    std::string save() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    XMLDOMParseError error_;
};

// True when the text is an XML 1.0 name (namespace prefixes allowed).
bool IsXmlName(std::u16string_view name);

}  // namespace msxml
