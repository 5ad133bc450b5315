/*
 * Turns an XML text into a flat list of nodes in document order, each holding the index of its
 * parent. ReadReplyXml picks the part of the text to parse, brings it to UTF-8, has pugixml parse
 * it and hands the top-level elements to Collect, which recurses into their children. The list
 * belongs to the caller and is emptied at the start of each call, so it is empty after a failure.
 */
#include "instrument/VARN_M_ReplyReader.h"

#include <pugixml.hpp>

#include "instrument/VARN_M_DriverServices.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

namespace VARN_M {
namespace {

AnsiString FromUtf8(const char* s) { return AnsiString(UnicodeString::FromUtf8(s)); }

void Collect(const pugi::xml_node& element, int parent, std::vector<CReplyNode>& nodes) {
    CReplyNode node;
    node.Name = FromUtf8(element.name());
    node.Parent = parent;
    for (const pugi::xml_attribute& a : element.attributes()) {
        node.Attributes.emplace_back(FromUtf8(a.name()), FromUtf8(a.value()));
    }
    std::string text, cdata;
    bool hasText = false, hasCdata = false;
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() == pugi::node_pcdata) {
            // Pieces around child elements are joined: "x", a child, then "y" give "xy". pugixml
            // drops text that is only white space under the options used here, so such an element
            // gets no "#text".
            text += child.value();
            hasText = true;
        } else if (child.type() == pugi::node_cdata) {
            cdata += child.value();
            hasCdata = true;
        }
    }
    if (hasText) node.Attributes.emplace_back("#text", FromUtf8(text.c_str()));
    if (hasCdata) node.Attributes.emplace_back("#cdata-section", FromUtf8(cdata.c_str()));
    // Taken before the push, so it is this node's own index and parents precede their children. An
    // index stays valid when the recursion makes the vector grow; a reference would not.
    int self = static_cast<int>(nodes.size());
    nodes.push_back(std::move(node));
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() == pugi::node_element) Collect(child, self, nodes);
    }
}

}  // namespace

AnsiString CReplyNode::FindAttributeValue(const AnsiString& name) const {
    for (const auto& a : Attributes)
        if (a.first == name) return a.second;
    return AnsiString();
}

bool CReplyNode::HasAttribute(const AnsiString& name) const {
    for (const auto& a : Attributes)
        if (a.first == name) return true;
    return false;
}

bool ReadReplyXml(const AnsiString& text, std::vector<CReplyNode>& nodes, bool showErrors) {
    nodes.clear();
    AnsiString source = text;
    if (source.Pos("<reply>") == 0) {
        // Pos counts from 1: in "0;<?xml" it gives 3 and two characters are cut, while 1 or 0
        // leaves the text whole.
        int decl = source.Pos("<?xml");
        if (decl > 1) source = source.SubString(decl, source.Length());
    }
    // The bytes are UTF-8 unless the text names the ANSI code page.
    std::string utf8 = source.UpperCase().Pos("WINDOWS-1252") > 0 ? UnicodeString(source).ToUtf8() : source.str();
    pugi::xml_document doc;
    // No end-of-line normalisation: a payload keeps its bytes. No entities beyond the built-in ones.
    unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute;
    // The encoding is forced, so a code page still named in the declaration is not applied a
    // second time.
    pugi::xml_parse_result r = doc.load_buffer(utf8.data(), utf8.size(), options, pugi::encoding_utf8);
    if (!r) {
        if (showErrors) {
            ui::MessageBoxRequest box;
            box.text = Services().Text(600020010) + UnicodeString(r.description()) + u" (offset " +
                       UnicodeString(std::to_string(r.offset).c_str()) + u")";
            box.flags = MB_OK | MB_ICONWARNING;
            ui::Current().MessageBox(box);
        }
        return false;
    }
    for (const pugi::xml_node& child : doc.children()) {
        if (child.type() == pugi::node_element) Collect(child, -1, nodes);
    }
    return true;
}

}  // namespace VARN_M
