#include "platform/msxml/MsXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "platform/win/CodePage.h"

namespace msxml {
namespace {

UnicodeString FromUtf8(std::string_view s) {
    return UnicodeString(codepage::Utf8ToUtf16(s));
}

std::string ToUtf8(const UnicodeString& s) {
    return codepage::Utf16ToUtf8(s.view());
}

UnicodeString Ascii(const char* s) {
    return UnicodeString::FromUtf8(s);
}

// The encodings a document may name, by the names the platform's parser knows them under.
enum class Enc { None, Utf8, Utf16, Cp1252, Latin1, Ascii, Unknown };

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

Enc EncodingByName(std::string_view name) {
    std::string n = LowerAscii(name);
    if (n.empty()) return Enc::None;
    if (n == "utf-8" || n == "utf8") return Enc::Utf8;
    if (n == "utf-16" || n == "utf-16le" || n == "utf-16be" || n == "unicode" || n == "ucs-2")
        return Enc::Utf16;
    if (n == "windows-1252" || n == "cp1252" || n == "x-cp1252") return Enc::Cp1252;
    if (n == "iso-8859-1" || n == "iso_8859-1" || n == "latin1" || n == "latin-1" || n == "l1" ||
        n == "iso-ir-100" || n == "cp819" || n == "ibm819")
        return Enc::Latin1;
    if (n == "us-ascii" || n == "ascii") return Enc::Ascii;
    return Enc::Unknown;
}

// The encoding name of an XML declaration at the very start of the text, read as ASCII; empty
// when there is no declaration or it names none.
std::string DeclaredEncoding(std::string_view text) {
    // "<?xml" and a blank: a processing instruction such as "<?xml-stylesheet" is no declaration.
    if (text.size() < 6 || text.substr(0, 5) != "<?xml" ||
        (text[5] != ' ' && text[5] != '\t' && text[5] != '\r' && text[5] != '\n'))
        return {};
    size_t end = text.find("?>");
    std::string_view decl =
        text.substr(0, end == std::string_view::npos ? std::min<size_t>(text.size(), 512) : end);
    size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    at += 8;
    while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n'))
        ++at;
    if (at >= decl.size() || decl[at] != '=') return {};
    ++at;
    while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n'))
        ++at;
    if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\'')) return {};
    char q = decl[at++];
    size_t close = decl.find(q, at);
    if (close == std::string_view::npos) return {};
    return std::string(decl.substr(at, close - at));
}

// Line and column (1-based, in characters) of a byte offset of UTF-8 text.
void Position(std::string_view utf8, size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    if (offset > utf8.size()) offset = utf8.size();
    for (size_t i = 0; i < offset; ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == '\n' || (c == '\r' && (i + 1 >= utf8.size() || utf8[i + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if (c == '\r') {
            // the '\n' that follows ends the line
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
}

bool IsNameStart(char32_t c) {
    return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// True when every character may stand in an XML 1.0 document.
bool AllXmlChars(std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) return false;
        if (c == 0xFFFE || c == 0xFFFF) return false;
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] >= 0xE000) return false;
            ++i;
        } else if (c >= 0xDC00 && c < 0xE000) {
            return false;
        }
    }
    return true;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

[[noreturn]] void BadName(const UnicodeString& name) {
    throw EDOMError(u"\"" + name + u"\" is not a valid XML name");
}

// Why a document could not be read, and where.
struct Failure {
    UnicodeString reason;
    int line = 0;
    int column = 0;
};

bool Fail(Failure& failure, const UnicodeString& reason, std::string_view utf8, size_t offset) {
    failure.reason = reason;
    Position(utf8, offset, failure.line, failure.column);
    return false;
}

// Room for a decoded text of that size and the NUL after it.
DecodedText TextRoom(size_t size) {
    DecodedText room{std::unique_ptr<char[]>(new char[size + 1]), size};
    room.bytes[size] = '\0';
    return room;
}

DecodedText CopyOf(std::string_view text) {
    DecodedText copy = TextRoom(text.size());
    std::memcpy(copy.bytes.get(), text.data(), text.size());
    return copy;
}

// Finds the encoding of the bytes and makes them UTF-8 for the parser in `out`; false, with the
// failure filled, when they cannot be. nul receives the offset of the first NUL of the UTF-8
// text, npos for none.
bool Decode(std::string_view bytes, DecodedText& out, Failure& failure, size_t& nul) {
    out = DecodedText();
    nul = std::string_view::npos;
    std::string utf8;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    bool le = n >= 2 && b[0] == 0xFF && b[1] == 0xFE;
    bool be = n >= 2 && b[0] == 0xFE && b[1] == 0xFF;
    size_t skip = (le || be) ? 2 : 0;
    if (!le && !be && n >= 4) {
        le = b[0] == '<' && b[1] == 0 && b[2] == '?' && b[3] == 0;
        be = b[0] == 0 && b[1] == '<' && b[2] == 0 && b[3] == '?';
    }
    if (le || be) {
        if ((n - skip) % 2 != 0) return Fail(failure, u"The UTF-16 text ends in the middle of a character", "", 0);
        std::u16string units((n - skip) / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i) {
            unsigned char lo = b[skip + 2 * i + (le ? 0 : 1)], hi = b[skip + 2 * i + (le ? 1 : 0)];
            units[i] = static_cast<char16_t>(lo | (hi << 8));
        }
        utf8 = codepage::Utf16ToUtf8(units);
        // The conversion writes U+FFFD for an unpaired surrogate.
        if (utf8.find("\xEF\xBF\xBD") != std::string::npos && units.find(u'\xFFFD') == std::u16string::npos)
            return Fail(failure, u"The UTF-16 text holds an unpaired surrogate", utf8, utf8.find("\xEF\xBF\xBD"));
        std::string declared = DeclaredEncoding(utf8);
        Enc e = EncodingByName(declared);
        if (e != Enc::None && e != Enc::Utf16)
            return Fail(failure, u"The document is stored in UTF-16 but declares the encoding \"" +
                            Ascii(declared.c_str()) + u"\"",
                        utf8, 0);
    } else {
        bool bom = n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
        std::string_view text = bytes.substr(bom ? 3 : 0);
        std::string declared = DeclaredEncoding(text);
        Enc e = EncodingByName(declared);
        if (bom && e != Enc::None && e != Enc::Utf8)
            return Fail(failure, u"The document starts with a UTF-8 byte-order mark but declares the encoding \"" +
                            Ascii(declared.c_str()) + u"\"",
                        text, 0);
        switch (e) {
            case Enc::None:
            case Enc::Utf8: {
                // Checked as it is copied: the text of a data set is many megabytes.
                DecodedText copy = TextRoom(text.size());
                const size_t bad = codepage::CopyCheckedUtf8(text, copy.bytes.get(), &nul);
                if (bad != std::string_view::npos) return Fail(failure, u"The text is not valid UTF-8", text, bad);
                out = std::move(copy);
                return true;
            }
            case Enc::Cp1252:
            case Enc::Latin1:
                utf8 = codepage::Utf16ToUtf8(
                    codepage::ToUtf16(text, e == Enc::Cp1252 ? CP_WINDOWS_1252 : CP_ISO_8859_1));
                break;
            case Enc::Ascii: {
                for (size_t i = 0; i < text.size(); ++i)
                    if (static_cast<unsigned char>(text[i]) >= 0x80)
                        return Fail(failure, u"The text holds a byte that US-ASCII does not define", text, i);
                utf8.assign(text);
                break;
            }
            case Enc::Utf16:
                return Fail(failure, u"The document declares UTF-16 but is not stored in UTF-16", text, 0);
            case Enc::Unknown:
                return Fail(failure, u"The encoding \"" + Ascii(declared.c_str()) + u"\" is not supported", text, 0);
        }
    }
    out = CopyOf(utf8);
    if (const void* at = std::memchr(utf8.data(), 0, utf8.size()))
        nul = static_cast<size_t>(static_cast<const char*>(at) - utf8.data());
    return true;
}

}  // namespace

bool IsXmlName(std::u16string_view name) {
    if (name.empty()) return false;
    bool first = true;
    for (size_t i = 0; i < name.size(); ++i) {
        char32_t c = name[i];
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] >= 0xE000) return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c < 0xE000) {
            return false;
        }
        if (first ? !IsNameStart(c) : !IsNameChar(c)) return false;
        first = false;
    }
    return true;
}

// XMLDOMAttribute

UnicodeString XMLDOMAttribute::nodeName() const {
    return FromUtf8(nameUtf8());
}
UnicodeString XMLDOMAttribute::nodeValue() const {
    return FromUtf8(valueUtf8());
}
std::string_view XMLDOMAttribute::nameUtf8() const {
    return attr_ ? pugi::xml_attribute(attr_).name() : "";
}
std::string_view XMLDOMAttribute::valueUtf8() const {
    return attr_ ? pugi::xml_attribute(attr_).value() : "";
}
XMLDOMAttribute XMLDOMAttribute::nextAttribute() const {
    return XMLDOMAttribute(attr_ ? pugi::xml_attribute(attr_).next_attribute().internal_object() : nullptr);
}

// XMLDOMNode

DOMNodeType XMLDOMNode::nodeType() const {
    switch (pugi::xml_node(node_).type()) {
        case pugi::node_element:
            return NODE_ELEMENT;
        case pugi::node_pcdata:
            return NODE_TEXT;
        case pugi::node_cdata:
            return NODE_CDATA_SECTION;
        case pugi::node_comment:
            return NODE_COMMENT;
        case pugi::node_pi:
            return NODE_PROCESSING_INSTRUCTION;
        case pugi::node_document:
            return NODE_DOCUMENT;
        case pugi::node_doctype:
            return NODE_DOCUMENT_TYPE;
        default:
            return NODE_INVALID;
    }
}

std::string_view XMLDOMNode::nameUtf8() const {
    switch (nodeType()) {
        case NODE_ELEMENT:
        case NODE_PROCESSING_INSTRUCTION:
            return pugi::xml_node(node_).name();
        case NODE_TEXT:
            return "#text";
        case NODE_CDATA_SECTION:
            return "#cdata-section";
        case NODE_COMMENT:
            return "#comment";
        case NODE_DOCUMENT:
            return "#document";
        default:
            return "";
    }
}

UnicodeString XMLDOMNode::nodeName() const {
    return FromUtf8(nameUtf8());
}

std::string_view XMLDOMNode::valueUtf8() const {
    switch (nodeType()) {
        case NODE_TEXT:
        case NODE_CDATA_SECTION:
        case NODE_COMMENT:
        case NODE_PROCESSING_INSTRUCTION:
            return pugi::xml_node(node_).value();
        default:
            return "";
    }
}

UnicodeString XMLDOMNode::nodeValue() const {
    return FromUtf8(valueUtf8());
}

XMLDOMNode XMLDOMNode::parentNode() const {
    return XMLDOMNode(pugi::xml_node(node_).parent().internal_object());
}
XMLDOMNode XMLDOMNode::firstChild() const {
    return XMLDOMNode(pugi::xml_node(node_).first_child().internal_object());
}
XMLDOMNode XMLDOMNode::nextSibling() const {
    return XMLDOMNode(pugi::xml_node(node_).next_sibling().internal_object());
}
XMLDOMAttribute XMLDOMNode::firstAttribute() const {
    return XMLDOMAttribute(
        nodeType() == NODE_ELEMENT ? pugi::xml_node(node_).first_attribute().internal_object() : nullptr);
}

bool XMLDOMNode::hasAttribute(const UnicodeString& name) const {
    if (nodeType() != NODE_ELEMENT) return false;
    return !pugi::xml_node(node_).attribute(ToUtf8(name).c_str()).empty();
}

UnicodeString XMLDOMNode::getAttribute(const UnicodeString& name) const {
    if (nodeType() != NODE_ELEMENT) return UnicodeString();
    return FromUtf8(pugi::xml_node(node_).attribute(ToUtf8(name).c_str()).value());
}

void XMLDOMNode::setAttribute(const UnicodeString& name, const UnicodeString& value) {
    const XMLDOMAttributeValue one{name.view(), value.view()};
    setAttributes(&one, 1);
}

namespace {

// The names of an element's attributes, each numbered by its first place: an open table of their
// hashes and numbers, at least twice as large as the names, so that a probe seldom meets another
// name and the table stays small beside an element of a great many attributes.
class NameTable {
public:
    explicit NameTable(size_t most) {
        size_t slots = 16;
        while (slots < 2 * most)
            slots <<= 1;
        slots_.assign(slots, 0);
        mask_ = slots - 1;
        names_.reserve(most);
    }
    // The number of the first name equal to this one; a new name gets the next number. The name
    // must stay while the table lives.
    size_t Enter(std::u16string_view name) {
        const auto hash = static_cast<uint32_t>(std::hash<std::u16string_view>()(name));
        for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
            const uint64_t slot = slots_[at];
            if (slot == 0) {
                names_.push_back(name);
                slots_[at] = (uint64_t{hash} << 32) | names_.size();
                return names_.size() - 1;
            }
            const size_t number = (slot & 0xFFFFFFFFu) - 1;
            if ((slot >> 32) == hash && names_[number] == name) return number;
        }
    }

private:
    std::vector<std::u16string_view> names_;
    std::vector<uint64_t> slots_;  // 0: free; else the hash above the number + 1
    size_t mask_ = 0;
};

void CheckAttribute(std::u16string_view name, std::u16string_view value) {
    if (!IsXmlName(name)) BadName(UnicodeString(name));
    if (!AllXmlChars(value))
        throw EDOMError(u"the value of attribute \"" + UnicodeString(name) + u"\" holds a character that XML cannot carry");
}

}  // namespace

void XMLDOMNode::setAttributes(const XMLDOMAttributeValue* attributes, size_t count) {
    if (nodeType() != NODE_ELEMENT) throw EDOMError(u"attributes can only be set on an element");
    pugi::xml_node n(node_);
    // A few are found by the element's own search through its attributes; many through a table
    // of its names, so that an element with thousands of them costs no square.
    constexpr size_t kFew = 8;
    if (count <= kFew) {
        for (size_t i = 0; i < count; ++i) {
            CheckAttribute(attributes[i].name, attributes[i].value);
            const std::string key = codepage::Utf16ToUtf8(attributes[i].name);
            pugi::xml_attribute a = n.attribute(key.c_str());
            if (a.empty()) a = n.append_attribute(key.c_str());
            a.set_value(codepage::Utf16ToUtf8(attributes[i].value).c_str());
        }
        return;
    }
    std::vector<std::u16string> had;  // the names the element has already
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        had.push_back(codepage::Utf8ToUtf16(a.name()));
    NameTable names(had.size() + count);
    std::vector<pugi::xml_attribute> placed;  // by the names' numbers
    placed.reserve(had.size() + count);
    pugi::xml_attribute a = n.first_attribute();
    for (const std::u16string& name : had) {
        if (names.Enter(name) == placed.size()) placed.push_back(a);
        a = a.next_attribute();
    }
    for (size_t i = 0; i < count; ++i) {
        CheckAttribute(attributes[i].name, attributes[i].value);
        const size_t number = names.Enter(attributes[i].name);
        if (number == placed.size())
            placed.push_back(n.append_attribute(codepage::Utf16ToUtf8(attributes[i].name).c_str()));
        placed[number].set_value(codepage::Utf16ToUtf8(attributes[i].value).c_str());
    }
}

XMLDOMNode XMLDOMNode::appendChildElement(const UnicodeString& name) {
    if (nodeType() != NODE_ELEMENT) throw EDOMError(u"elements can only be appended to an element");
    if (!IsXmlName(name.view())) BadName(name);
    pugi::xml_node child = pugi::xml_node(node_).append_child(pugi::node_element);
    child.set_name(ToUtf8(name).c_str());
    return XMLDOMNode(child.internal_object());
}

// XMLDOMParseError

UnicodeString XMLDOMParseError::Describe() const {
    return reason + u" (line " + UnicodeString::FromUtf8(std::to_string(line)) + u", column " +
           UnicodeString::FromUtf8(std::to_string(linepos)) + u")";
}

// XMLDOMDocument

struct XMLDOMDocument::Impl {
    pugi::xml_document doc;
    DecodedText buffer;  // the loaded text, which the parsed document points into
    UnicodeString version, encoding, standalone;
};

XMLDOMDocument::XMLDOMDocument() : impl_(std::make_unique<Impl>()) {}
XMLDOMDocument::~XMLDOMDocument() = default;

void XMLDOMDocument::clear() {
    impl_->doc.reset();
    impl_->buffer = DecodedText();
    error_ = XMLDOMParseError();
}

XMLDOMNode XMLDOMDocument::documentNode() const {
    return XMLDOMNode(impl_->doc.internal_object());
}

XMLDOMNode XMLDOMDocument::documentElement() const {
    return XMLDOMNode(impl_->doc.document_element().internal_object());
}

XMLDOMNode XMLDOMDocument::createDocumentElement(const UnicodeString& name) {
    if (!IsXmlName(name.view())) BadName(name);
    pugi::xml_node old = impl_->doc.document_element();
    if (old) impl_->doc.remove_child(old);
    pugi::xml_node e = impl_->doc.append_child(pugi::node_element);
    e.set_name(ToUtf8(name).c_str());
    return XMLDOMNode(e.internal_object());
}

void XMLDOMDocument::setDeclaration(const UnicodeString& version, const UnicodeString& encoding,
                                    const UnicodeString& standalone) {
    impl_->version = version;
    impl_->encoding = encoding;
    impl_->standalone = standalone;
}

namespace {

// The walker of a load that has none: the check alone.
struct NoWalker : XMLDOMWalker {
    void Text(const char*, size_t) override {}
    int OpenElement(const char*, const XMLDOMAttributeText*, size_t) override { return kNamesUnchecked; }
    void Content(DOMNodeType, std::string_view, const char*) override {}
    void CloseElement() override {}
};

// The walk over a loaded document for its walker, in document order, which is the order in which
// the parser laid the nodes out: the walk reads them front to back. Without recursion (deep
// nesting cannot exhaust the stack), checking on the way that each element's attribute names
// differ.
class DomWalk {
public:
    using Node = pugi::xml_node;
    explicit DomWalk(XMLDOMWalker& walker) : walker_(walker) {}

    // False with the element whose attribute name repeats, and the name, in repeated.
    bool Run(Node root, pugi::xml_node& repeatedIn, std::string_view& repeated) {
        Node n = root;
        for (;;) {
            switch (n.type()) {
                case pugi::node_element:
                    if (const int at = Open(n); at >= 0) {
                        repeatedIn = n;
                        repeated = attributes_[static_cast<size_t>(at)].name;
                        return false;
                    }
                    if (const Node child = n.first_child()) {
                        n = child;
                        continue;
                    }
                    walker_.CloseElement();
                    break;
                case pugi::node_pcdata:
                    walker_.Content(NODE_TEXT, "#text", n.value());
                    break;
                case pugi::node_cdata:
                    walker_.Content(NODE_CDATA_SECTION, "#cdata-section", n.value());
                    break;
                case pugi::node_comment:
                    walker_.Content(NODE_COMMENT, "#comment", n.value());
                    break;
                default:
                    break;
            }
            // Done with n: on to what follows it, closing the elements that end on the way.
            for (;;) {
                if (n == root) return true;
                if (const Node next = n.next_sibling()) {
                    n = next;
                    break;
                }
                n = n.parent();
                walker_.CloseElement();
            }
        }
    }

private:
    // The element's name and attributes to the walker; the place of a repeated attribute name,
    // -1 for none.
    int Open(Node e) {
        attributes_.clear();
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
            attributes_.push_back(XMLDOMAttributeText{a.name(), a.value()});
        const int repeated = walker_.OpenElement(e.name(), attributes_.data(), attributes_.size());
        return repeated == XMLDOMWalker::kNamesUnchecked ? Repeated() : repeated;
    }

    // The document's own comparison of the names. Few are compared with each other (two names
    // mostly differ in their first bytes, so no length is needed); many go through a set, so that
    // an element with thousands of them costs no square.
    int Repeated() {
        constexpr size_t kFewAttributes = 16;
        const size_t n = attributes_.size();
        if (n <= kFewAttributes) {
            for (size_t i = 1; i < n; ++i)
                for (size_t k = 0; k < i; ++k)
                    if (std::strcmp(attributes_[k].name, attributes_[i].name) == 0)
                        return static_cast<int>(i);
            return -1;
        }
        seen_.clear();
        for (size_t i = 0; i < n; ++i)
            if (!seen_.insert(attributes_[i].name).second) return static_cast<int>(i);
        return -1;
    }

    XMLDOMWalker& walker_;
    std::vector<XMLDOMAttributeText> attributes_;
    std::unordered_set<std::string_view> seen_;
};

}  // namespace

bool XMLDOMDocument::load(std::string_view bytes) {
    NoWalker none;
    return load(bytes, none);
}

DecodedText XMLDOMDocument::takeText() {
    impl_->doc.reset();
    DecodedText text = std::move(impl_->buffer);
    impl_->buffer = DecodedText();
    return text;
}

bool XMLDOMDocument::load(std::string_view bytes, XMLDOMWalker& walker) {
    clear();
    auto fail = [&](const Failure& failure) {
        impl_->doc.reset();
        impl_->buffer = DecodedText();
        error_.errorCode = 1;
        error_.reason = failure.reason;
        error_.line = failure.line;
        error_.linepos = failure.column;
        return false;
    };
    // The parser works in place on the document's own UTF-8 copy, which it changes as it goes; a
    // failure's position is taken from a fresh copy.
    auto failAt = [&](const UnicodeString& reason, size_t offset) {
        Failure failure;
        DecodedText pristine;
        size_t nul = 0;
        Decode(bytes, pristine, failure, nul);
        Fail(failure, reason, pristine.view(), offset);
        return fail(failure);
    };

    Failure failure;
    DecodedText& utf8 = impl_->buffer;
    size_t nul = std::string_view::npos;
    if (!Decode(bytes, utf8, failure, nul)) return fail(failure);

    // XML has no NUL character, and the parser would take one for the end of the text.
    if (nul != std::string_view::npos) return failAt(u"The text holds a NUL character", nul);

    // Comments are kept; processing instructions, the declaration and a document type are
    // skipped; white-space-only text is dropped. pugixml never loads anything from outside.
    // As a fragment, so that text outside the root element is seen (and refused below).
    const unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_fragment;
    pugi::xml_parse_result r =
        impl_->doc.load_buffer_inplace(utf8.bytes.get(), utf8.size, options, pugi::encoding_utf8);
    if (!r) return failAt(Ascii(r.description()), static_cast<size_t>(r.offset));

    // What pugixml lets through but a well-formed document may not hold.
    int elements = 0;
    for (pugi::xml_node c = impl_->doc.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && ++elements > 1)
            return failAt(u"The document has more than one root element", static_cast<size_t>(c.offset_debug()));
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            return failAt(u"Text is not allowed outside the root element", static_cast<size_t>(c.offset_debug()));
    }
    if (elements == 0) return failAt(u"The document has no root element", utf8.size);
    walker.Text(utf8.bytes.get(), utf8.size);
    pugi::xml_node repeatedIn;
    std::string_view repeated;
    const pugi::xml_node root = impl_->doc.document_element();
    if (!DomWalk(walker).Run(root, repeatedIn, repeated))
        return failAt(u"The attribute \"" + FromUtf8(repeated) + u"\" appears twice in one element",
                      static_cast<size_t>(repeatedIn.offset_debug()));
    return true;
}

UnicodeString XMLDOMDocument::xml() const {
    StringWriter w;
    if (!impl_->version.IsEmpty()) {
        w.out = "<?xml version=\"" + ToUtf8(impl_->version) + "\"";
        if (!impl_->encoding.IsEmpty()) w.out += " encoding=\"" + ToUtf8(impl_->encoding) + "\"";
        if (!impl_->standalone.IsEmpty()) w.out += " standalone=\"" + ToUtf8(impl_->standalone) + "\"";
        w.out += "?>\r\n";
    }
    impl_->doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return FromUtf8(w.out);
}

std::string XMLDOMDocument::save() const {
    UnicodeString text = xml();
    std::string declared = ToUtf8(impl_->encoding);
    Enc e = EncodingByName(declared);
    switch (e) {
        case Enc::None:
        case Enc::Utf8:
            return codepage::Utf16ToUtf8(text.view());
        case Enc::Utf16: {
            std::string out = "\xFF\xFE";
            for (char16_t u : text.view()) {
                out += static_cast<char>(u & 0xFF);
                out += static_cast<char>(u >> 8);
            }
            return out;
        }
        case Enc::Cp1252:
        case Enc::Latin1:
        case Enc::Ascii: {
            bool lost = false;
            UINT cp = e == Enc::Cp1252 ? CP_WINDOWS_1252 : e == Enc::Latin1 ? CP_ISO_8859_1 : CP_US_ASCII;
            std::string out = codepage::FromUtf16(text.view(), cp, '?', &lost);
            if (lost)
                throw EEncodingError(u"The document holds a character that \"" + impl_->encoding +
                                     u"\" cannot hold");
            return out;
        }
        case Enc::Unknown:
            break;
    }
    throw EEncodingError(u"The encoding \"" + impl_->encoding + u"\" is not supported");
}

}  // namespace msxml
