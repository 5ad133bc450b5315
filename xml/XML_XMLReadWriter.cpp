#include "xml/XML_XMLReadWriter.h"

#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "addin/AW_AAddIn.h"
#include "addin/AW_HostLink.h"
#include "addin/VARN_M_Ci18n.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/CodePage.h"
#include "platform/win/BCrypt.h"
#include "platform/win/Objbase.h"

namespace XML {
namespace {

constexpr int kReadWarningHead = 600020010;

using codepage::IsAscii;

UnicodeString Widen(std::string_view utf8) {
    if (IsAscii(utf8)) return UnicodeString(std::u16string(utf8.begin(), utf8.end()));
    return UnicodeString(codepage::Utf8ToUtf16(utf8));
}

// The value as it comes back from 8-bit text of the ANSI code page: what the code page cannot
// hold becomes "?".
UnicodeString ThroughAnsiSlowly(std::string_view utf8, UINT ansiCodePage) {
    std::string ansi = codepage::FromUtf16(codepage::Utf8ToUtf16(utf8), ansiCodePage);
    return UnicodeString(codepage::ToUtf16(ansi, ansiCodePage));
}

// What each character of the basic plane becomes on its way through the single-byte code page
// and back; built once per code page. Null for a code page that is not single-byte.
const std::u16string* RoundTripTable(UINT codePage) {
    if (codePage == CP_UTF8 || !codepage::IsSupported(codePage)) return nullptr;
    static std::mutex guard;
    static std::map<UINT, std::u16string> tables;
    std::lock_guard<std::mutex> lock(guard);
    auto found = tables.find(codePage);
    if (found != tables.end()) return &found->second;
    std::u16string table(0x10000, u'?');
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;  // halves of a pair; not looked up
        const std::u16string back =
            codepage::ToUtf16(codepage::FromUtf16(std::u16string(1, static_cast<char16_t>(c)), codePage), codePage);
        if (back.size() != 1) return nullptr;
        table[c] = back[0];
    }
    return &tables.emplace(codePage, std::move(table)).first->second;
}

// ThroughAnsiSlowly in one pass over the UTF-8 bytes, with the code page's round-trip table.
UnicodeString ThroughAnsi(std::string_view utf8, UINT ansiCodePage, const std::u16string* roundTrip) {
    if (IsAscii(utf8)) return UnicodeString(std::u16string(utf8.begin(), utf8.end()));
    if (ansiCodePage == CP_UTF8) return UnicodeString(codepage::Utf8ToUtf16(utf8));
    if (!roundTrip) return ThroughAnsiSlowly(utf8, ansiCodePage);
    std::u16string out;
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char16_t>(c);
            ++i;
            continue;
        }
        // Well-formed sequences only; anything else goes the long way, which knows the rules.
        int len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > n) return ThroughAnsiSlowly(utf8, ansiCodePage);
        char32_t cp = c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) {
            const unsigned char t = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((t & 0xC0) != 0x80) return ThroughAnsiSlowly(utf8, ansiCodePage);
            cp = (cp << 6) | (t & 0x3F);
        }
        const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return ThroughAnsiSlowly(utf8, ansiCodePage);
        // A character beyond the basic plane is a pair of halves that no single-byte code page
        // holds: one replacement.
        out += cp < 0x10000 ? (*roundTrip)[cp] : u'?';
        i += static_cast<size_t>(len);
    }
    return UnicodeString(std::move(out));
}

// A version-4 GUID of 16 random bytes, laid out as the platform's GUID function lays it out.
GUID GuidOfRandomBytes(BYTE* b) {
    b[7] = static_cast<BYTE>((b[7] & 0x0F) | 0x40);
    b[8] = static_cast<BYTE>((b[8] & 0x3F) | 0x80);
    GUID g;
    g.Data1 = DWORD(b[0]) << 24 | DWORD(b[1]) << 16 | DWORD(b[2]) << 8 | b[3];
    g.Data2 = static_cast<WORD>(b[4] << 8 | b[5]);
    g.Data3 = static_cast<WORD>(b[6] << 8 | b[7]);
    std::memcpy(g.Data4, b + 8, 8);
    return g;
}

// The registry form without its braces, written digit by digit: a data set without guids needs
// one per element, and a formatted print per guid is a noticeable part of a read.
UnicodeString GuidText(const GUID& g) {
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
    roundTrip_ = RoundTripTable(ansiCodePage_);
    guidPoolUsed_ = sizeof guidPool_;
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

CAttributes CXMLReadWriter::ReadNodeAttributes(msxml::XMLDOMNode element, GuidAttribute* guid) {
    CAttributes attributes;
    size_t n = 0;
    for (msxml::XMLDOMAttribute a = element.firstAttribute(); a; a = a.nextAttribute())
        ++n;
    attributes.Reserve(n + 1);  // room for a made-up guid
    for (msxml::XMLDOMAttribute a = element.firstAttribute(); a; a = a.nextAttribute()) {
        const std::string_view name = a.nameUtf8(), value = a.valueUtf8();
        // The element's own guid as the document has it, not through the code page; the same
        // text when it is ASCII, which guids are.
        if (guid && !guid->found && name == "guid") {
            guid->found = true;
            guid->index = attributes.List().size();
            guid->empty = value.empty();
            guid->ascii = IsAscii(value);
            if (!guid->ascii) guid->text = Widen(value);
        }
        const SharedName shared = Name(name);
        const bool isGuid = guid && guid->found && guid->index == attributes.List().size();
        if (IsAscii(value) && !isGuid) {
            // The same in every code page: kept as its bytes. A node refers to its guid as UTF-16
            // text, so the guid is made that at once.
            if (shared.text)
                attributes.List().emplace_back(shared, AsciiText{value}, msxml::NODE_ATTRIBUTE);
            else
                attributes.List().emplace_back(Widen(name), AsciiText{value}, msxml::NODE_ATTRIBUTE);
        } else if (shared.text) {
            attributes.Add(shared, ThroughAnsi(value, ansiCodePage_, roundTrip_), msxml::NODE_ATTRIBUTE);
        } else {
            attributes.Add(Widen(name), ThroughAnsi(value, ansiCodePage_, roundTrip_), msxml::NODE_ATTRIBUTE);
        }
    }
    return attributes;
}

SharedName CXMLReadWriter::Name(std::string_view utf8) {
    if (utf8.empty()) return {};
    const size_t n = utf8.size();
    const size_t slot = (n * 31 + static_cast<unsigned char>(utf8[0]) * 7 + static_cast<unsigned char>(utf8[n - 1]) +
                         static_cast<unsigned char>(utf8[n / 2]) * 13) %
                        (sizeof names_ / sizeof names_[0]);
    NameSlot& s = names_[slot];
    if (s.name.text && s.utf8 == utf8) return s.name;
    const SharedName shared = ShareName(utf8);
    if (shared.text) {
        s.utf8.assign(utf8);
        s.name = shared;
    }
    return shared;
}

void CXMLReadWriter::CollectNodes(msxml::XMLDOMNode root) {
    if (!root) return;
    // Depth first without recursion, so that deep nesting cannot exhaust the stack.
    struct Frame {
        msxml::XMLDOMNode next;  // the next child to visit
        size_t index;            // the element's node in the list
        SharedText guid;         // the element's guid for its children, made at the first child
    };
    std::vector<Frame> stack;
    auto open = [&](msxml::XMLDOMNode element, SharedText parentGuid) {
        CNode node;
        const std::string_view name = element.nameUtf8();
        if (const SharedName shared = Name(name); shared.text)
            node.SetName(shared);
        else
            node.SetName(Widen(name));
        node.SetParentGuid(std::move(parentGuid));
        // The element's own guid; one it lacks (or has empty) is made up and stands among its
        // attributes as if it had been written into the element before they were read.
        GuidAttribute guid;
        CAttributes attributes = ReadNodeAttributes(element, &guid);
        if (guid.found && !guid.empty && !guid.ascii) {
            // Beyond ASCII the attribute has the value through the code page; the node keeps the
            // document's text.
            node.SetGuid(std::move(guid.text));
            node.SetAttributes(std::move(attributes));
        } else {
            if (!guid.found || guid.empty) {
                const SharedName guidName = Name("guid");
                CAttribute made = guidName.text
                                      ? CAttribute(guidName, MadeUpGuid(), msxml::NODE_ATTRIBUTE)
                                      : CAttribute(UnicodeString(u"guid"), MadeUpGuid(), msxml::NODE_ATTRIBUTE);
                if (guid.found) {
                    attributes.List()[guid.index] = std::move(made);
                } else {
                    guid.index = attributes.List().size();
                    attributes.Add(std::move(made));
                }
            }
            node.SetAttributes(std::move(attributes));
            node.SetGuidFromAttribute(guid.index);
        }
        nodes_.push_back(std::move(node));
        stack.push_back(Frame{element.firstChild(), nodes_.size() - 1, nullptr});
    };
    open(root, nullptr);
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
            {
                const SharedName shared = Name(child.nameUtf8());
                const std::string_view value = child.valueUtf8();
                if (IsAscii(value))
                    nodes_[index].AddAttribute(shared.text ? CAttribute(shared, AsciiText{value}, child.nodeType())
                                                           : CAttribute(Widen(child.nameUtf8()), AsciiText{value},
                                                                        child.nodeType()));
                else if (shared.text)
                    nodes_[index].AddAttribute(shared, Widen(value), child.nodeType());
                else
                    nodes_[index].AddAttribute(Widen(child.nameUtf8()), Widen(value), child.nodeType());
                break;
            }
            case msxml::NODE_ELEMENT: {
                if (!top.guid) top.guid = MakeSharedText(nodes_[index].GetGuid());
                SharedText parentGuid = top.guid;  // the frame moves when the child's is pushed
                open(child, std::move(parentGuid));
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
    if (CoCreateGuid(&g) != S_OK) throw Exception(u"No random GUID could be made");
    return GuidText(g);
}

UnicodeString CXMLReadWriter::MadeUpGuid() {
    // The random bytes of many guids from one call to the system's source instead of one call
    // per guid.
    if (guidPoolUsed_ + 16 > sizeof guidPool_) {
        if (BCryptGenRandom(nullptr, guidPool_, sizeof guidPool_, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != STATUS_SUCCESS)
            throw Exception(u"No random GUID could be made");
        guidPoolUsed_ = 0;
    }
    BYTE* bytes = guidPool_ + guidPoolUsed_;
    guidPoolUsed_ += 16;
    const UnicodeString text = GuidText(GuidOfRandomBytes(bytes));
    std::memset(bytes, 0, 16);  // each guid's bytes serve once
    return text;
}

}  // namespace XML
