#include "xml/XML_XMLReadWriter.h"

#include <unordered_map>
#include <vector>

#include "addin/AW_AAddIn.h"
#include "addin/AW_HostLink.h"
#include "addin/VARN_M_Ci18n.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/CodePage.h"
#include "platform/win/Objbase.h"

namespace XML {
namespace {

constexpr int kReadWarningHead = 600020010;

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

UnicodeString Widen(std::string_view utf8) {
    if (IsAscii(utf8)) return UnicodeString(std::u16string(utf8.begin(), utf8.end()));
    return UnicodeString(codepage::Utf8ToUtf16(utf8));
}

// The value as it comes back from 8-bit text of the ANSI code page: what the code page cannot
// hold becomes "?".
UnicodeString ThroughAnsi(std::string_view utf8, UINT ansiCodePage) {
    if (IsAscii(utf8)) return UnicodeString(std::u16string(utf8.begin(), utf8.end()));
    std::string ansi = codepage::FromUtf16(codepage::Utf8ToUtf16(utf8), ansiCodePage);
    return UnicodeString(codepage::ToUtf16(ansi, ansiCodePage));
}

}  // namespace

void ShowWarning(const UnicodeString& text) {
    AW::AAddIn* addIn = AW::AAddIn::Current();
    if (addIn && AW::HostLink()) {
        addIn->MessageBox(text, MB_OK | MB_ICONWARNING);
        return;
    }
    // No host has bound the add-in (the instrument link on its own): the platform's box stands
    // in for the host's.
    ui::MessageBoxRequest box;
    box.text = text;
    box.flags = MB_OK | MB_ICONWARNING;
    ui::Current().MessageBox(box);
}

bool CXMLReadWriter::ReadXml(const AnsiString& text, bool showMessages) {
    nodes_.clear();
    warning_ = UnicodeString();
    // Asked once per read, not once per value.
    ansiCodePage_ = codepage::AnsiCodePage();
    try {
        document_.clear();
        if (!document_.load(text.view())) throw msxml::EDOMParseError(document_.parseError().Describe());
        CollectNodes(document_.documentElement());
        return true;
    } catch (const Exception& e) {
        return Refuse(e.Message, showMessages);
    } catch (const std::exception& e) {
        return Refuse(UnicodeString::FromUtf8(e.what()), showMessages);
    }
}

bool CXMLReadWriter::Refuse(const UnicodeString& reason, bool showMessages) {
    // Nothing of a document that could not be read is kept.
    nodes_.clear();
    document_.clear();
    // The add-in finds its language file through the host; unbound, the reason stands alone.
    warning_ = AW::HostLink() ? VARN_M::Text(kReadWarningHead) : UnicodeString();
    if (!reason.IsEmpty()) warning_ += u"\"" + reason + u"\"";
    if (showMessages) ShowWarning(warning_);
    return false;
}

CAttributes CXMLReadWriter::ReadNodeAttributes(msxml::XMLDOMNode element) {
    CAttributes attributes;
    size_t n = 0;
    for (msxml::XMLDOMAttribute a = element.firstAttribute(); a; a = a.nextAttribute())
        ++n;
    attributes.Reserve(n + 2);  // room for a made-up guid and some content
    for (msxml::XMLDOMAttribute a = element.firstAttribute(); a; a = a.nextAttribute())
        attributes.Add(Widen(a.nameUtf8()), ThroughAnsi(a.valueUtf8(), ansiCodePage_), msxml::NODE_ATTRIBUTE);
    return attributes;
}

void CXMLReadWriter::CollectNodes(msxml::XMLDOMNode root) {
    if (!root) return;
    // Depth first without recursion, so that deep nesting cannot exhaust the stack.
    struct Frame {
        msxml::XMLDOMNode next;  // the next child to visit
        size_t index;            // the element's node in the list
    };
    std::vector<Frame> stack;
    auto open = [&](msxml::XMLDOMNode element, const UnicodeString& parentGuid) {
        CNode node;
        node.SetName(Widen(element.nameUtf8()));
        node.SetParentGuid(parentGuid);
        CAttributes attributes = ReadNodeAttributes(element);
        // The element's own guid; one it lacks (or has empty) is made up and stands among its
        // attributes as if it had been written into the element before they were read.
        CAttribute* guidAttribute = nullptr;
        for (msxml::XMLDOMAttribute a = element.firstAttribute(); a; a = a.nextAttribute())
            if (a.nameUtf8() == "guid") {
                node.SetGuid(Widen(a.valueUtf8()));
                break;
            }
        if (node.GetGuid().IsEmpty()) {
            node.SetGuid(NewGuid());
            for (CAttribute& a : attributes.List())
                if (a.GetName() == u"guid") {
                    guidAttribute = &a;
                    break;
                }
            if (guidAttribute)
                *guidAttribute = CAttribute(u"guid", node.GetGuid(), msxml::NODE_ATTRIBUTE);
            else
                attributes.Add(u"guid", node.GetGuid(), msxml::NODE_ATTRIBUTE);
        }
        node.SetAttributes(std::move(attributes));
        nodes_.push_back(std::move(node));
        stack.push_back(Frame{element.firstChild(), nodes_.size() - 1});
    };
    open(root, UnicodeString());
    while (!stack.empty()) {
        Frame& top = stack.back();
        msxml::XMLDOMNode child = top.next;
        if (!child) {
            stack.pop_back();
            continue;
        }
        top.next = child.nextSibling();
        const size_t index = top.index;
        switch (child.nodeType()) {
            case msxml::NODE_TEXT:
            case msxml::NODE_CDATA_SECTION:
            case msxml::NODE_COMMENT:
                nodes_[index].AddAttribute(Widen(child.nameUtf8()), Widen(child.valueUtf8()),
                                           child.nodeType());
                break;
            case msxml::NODE_ELEMENT: {
                UnicodeString parentGuid = nodes_[index].GetGuid();
                open(child, parentGuid);
                break;
            }
            default:
                break;  // processing instructions carry nothing for us
        }
    }
}

UnicodeString CXMLReadWriter::WriteXml(const UnicodeString& version, const UnicodeString& encoding,
                                       UnicodeString& result, const UnicodeString& standalone,
                                       const CNodes& nodes) {
    result = UnicodeString();
    writeError_ = UnicodeString();
    try {
        document_.clear();
        document_.setDeclaration(version, encoding, standalone);
        std::unordered_map<UnicodeString, msxml::XMLDOMNode> elements;
        auto setAttributes = [](msxml::XMLDOMNode element, const CNode& node) {
            for (const CAttribute& a : node.Attributes().List())
                element.setAttribute(a.GetName(), a.GetValue());
        };
        for (const CNode& node : nodes) {
            if (node.GetParentGuid().IsEmpty()) {
                // A new document element replaces the old one with its subtree: children of the
                // old one no longer reach the text.
                elements.clear();
                msxml::XMLDOMNode e = document_.createDocumentElement(node.GetName());
                setAttributes(e, node);
                elements[node.GetGuid()] = e;
                continue;
            }
            auto parent = elements.find(node.GetParentGuid());
            if (parent == elements.end()) continue;
            msxml::XMLDOMNode e = parent->second.appendChildElement(node.GetName());
            setAttributes(e, node);
            elements[node.GetGuid()] = e;
        }
        result = document_.xml();
    } catch (const Exception& e) {
        result = UnicodeString();
        writeError_ = e.Message;
    } catch (const std::exception& e) {
        result = UnicodeString();
        writeError_ = UnicodeString::FromUtf8(e.what());
    }
    return result;
}

std::vector<CXMLReadWriter::TreeItem> CXMLReadWriter::TreeItems(const CNodes& nodes) {
    std::vector<TreeItem> items;
    std::unordered_map<UnicodeString, int> itemOf;  // guid to item; -2: a node that got none
    for (const CNode& node : nodes) {
        auto own = itemOf.find(node.GetGuid());
        auto parent = itemOf.find(node.GetParentGuid());
        int made = -2;
        if (own == itemOf.end() && parent == itemOf.end()) {
            items.push_back(TreeItem{NodeToText(node), -1});
            made = static_cast<int>(items.size()) - 1;
        } else if (parent != itemOf.end() && parent->second >= 0) {
            items.push_back(TreeItem{NodeToText(node), parent->second});
            made = static_cast<int>(items.size()) - 1;
        }
        itemOf[node.GetGuid()] = made;
    }
    return items;
}

UnicodeString CXMLReadWriter::NodeToText(const CNode& node) {
    UnicodeString text = node.GetName() + u" [";
    for (const CAttribute& a : node.Attributes().List())
        text += a.GetName() + u"=\"" + a.GetValue() + u"\" ";
    text += u"]";
    return text;
}

UnicodeString CXMLReadWriter::NewGuid() {
    GUID g;
    CoCreateGuid(&g);
    // The registry form without its braces, written digit by digit: a data set without guids
    // needs one per element, and a formatted print per guid is a noticeable part of a read.
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string text(36, u'-');
    size_t at = 0;
    auto put = [&](uint64_t value, int digits) {
        for (int i = digits - 1; i >= 0; --i)
            text[at++] = kHex[(value >> (4 * i)) & 0xF];
    };
    put(g.Data1, 8);
    ++at;
    put(g.Data2, 4);
    ++at;
    put(g.Data3, 4);
    ++at;
    put((uint64_t(g.Data4[0]) << 8) | g.Data4[1], 4);
    ++at;
    for (int i = 2; i < 8; ++i)
        put(g.Data4[i], 2);
    return UnicodeString(std::move(text));
}

}  // namespace XML
