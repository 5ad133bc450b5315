#include "xml/XML_XMLReadWriter.h"

#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "addin/AW_AAddIn.h"
#include "addin/AW_HostLink.h"
#include "addin/VARN_M_Ci18n.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/CodePage.h"
#include "platform/win/BCrypt.h"
#include "platform/win/Objbase.h"
#include "xml/VARN_M_XmlTexts.h"

namespace XML {
namespace {

using codepage::IsAscii;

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

bool CXMLReadWriter::Refuse(const UnicodeString& reason, bool showMessages) {
    // Nothing of a document that could not be read is kept.
    nodes_.clear();
    document_.clear();
    // The add-in finds its language file through the host; unbound, the reason stands alone.
    warning_ = AW::HostLink() ? VARN_M::Text(VARN_M::texts::kXmlReadError) : UnicodeString();
    if (!reason.IsEmpty()) warning_ += u"\"" + reason + u"\"";
    if (showMessages) ShowWarning(warning_);
    return false;
}

// Takes the document's elements as it is loaded into nodes whose texts are places in the read's
// block.
class CXMLReadWriter::Collector : public msxml::XMLDOMWalker {
public:
    Collector(CXMLReadWriter& reader, CReadBlock* block) : reader_(reader), block_(block), ref_(block) {}

    void Text(const char* begin, size_t size) override {
        begin_ = begin;
        size_ = size;
        // Room for every record and node at once: a vector that doubles as it fills stands twice
        // beside itself while it moves. An attribute takes at least a few bytes of the text, an
        // element a few more; room reserved beyond what the document fills is never touched.
        const size_t nodes = size / 32 + 16;
        block_->RecordList().reserve(size / 8 + 16);
        block_->ReserveNodes(nodes);
        block_->Extra().reserve(nodes * 16);  // a made-up guid for each
        pending_.reserve(nodes);
    }

    void OpenElement(std::string_view name) override {
        EndRecords();
        const auto index = static_cast<uint32_t>(pending_.size());
        const uint32_t parent = stack_.empty() ? CNode::kNoParent : stack_.back();
        const SharedName shared = Name(name);
        open_ = index;
        first_ = static_cast<uint32_t>(block_->RecordList().size());
        guid_ = kNone;
        pending_.push_back(
            Pending{shared.text ? CNameText(shared) : CNameText(Widen(name)), parent, first_, 0});
        block_->AddGuid();
        stack_.push_back(index);
    }

    void Attribute(std::string_view name, std::string_view value) override {
        const uint32_t at = static_cast<uint32_t>(block_->RecordList().size());
        AddRecord(name, value, msxml::NODE_ATTRIBUTE, AttributeRecord::kThroughAnsi);
        // The element's own guid is its first "guid" attribute, as the document has it.
        if (guid_ == kNone && name == "guid") {
            guid_ = at;
            guidLength_ = static_cast<uint32_t>(value.size());
        }
    }

    // The element's names are ids of the shared table (or, rarely, texts of the block's own):
    // compared as numbers.
    bool ChecksRepeatedNames() const override { return true; }
    int RepeatedAttribute() override {
        const std::vector<AttributeRecord>& records = block_->RecordList();
        const size_t n = records.size() - first_;
        auto same = [&](const AttributeRecord& a, const AttributeRecord& b) {
            if (a.Name() == b.Name()) return true;
            // An own name is never a shared one's text; two own names are compared as texts.
            return (a.Name() & b.Name() & AttributeRecord::kOwnName) && block_->Name(a) == block_->Name(b);
        };
        constexpr size_t kFewAttributes = 16;
        if (n <= kFewAttributes) {
            if (const int repeated = RepeatedByBits(records.data() + first_, n); repeated != kNotByBits)
                return repeated;
            for (size_t i = 1; i < n; ++i)
                for (size_t k = 0; k < i; ++k)
                    if (same(records[first_ + k], records[first_ + i])) return static_cast<int>(i);
            return -1;
        }
        // Many go through a set, so that an element with thousands of them costs no square.
        std::unordered_set<std::u16string_view> seen;
        for (size_t i = 0; i < n; ++i)
            if (!seen.insert(block_->Name(records[first_ + i]).view()).second) return static_cast<int>(i);
        return -1;
    }

    // One the element lacks (or has empty) is made up and stands among its attributes as if it
    // had been written into the element before they were read.
    void AttributesEnd() override {
        std::vector<AttributeRecord>& records = block_->RecordList();
        if (guid_ != kNone && guidLength_ != 0) {
            block_->SetGuid(open_, records[guid_].offset, guidLength_, records[guid_].InExtra());
            return;
        }
        std::string& extra = block_->Extra();
        const auto offset = static_cast<uint32_t>(extra.size());
        extra.append(reinterpret_cast<const char*>(reader_.RandomGuidBytes()), AttributeRecord::kGuidBytes);
        block_->SetGuid(open_, offset, AttributeRecord::kGuidBytes, true, true);
        AttributeRecord made(GuidName(), offset, msxml::NODE_ATTRIBUTE, AttributeRecord::kMadeGuid, true,
                             true);
        if (guid_ != kNone)
            records[guid_] = made;
        else
            records.push_back(made);
    }

    void Content(msxml::DOMNodeType type, std::string_view name, std::string_view value) override {
        AddRecord(name, value, static_cast<uint8_t>(type), AttributeRecord::kPlain);
    }

    void CloseElement() override {
        EndRecords();
        stack_.pop_back();
    }

    CReadBlock* Block() const { return block_; }

    // The records of the last element opened are complete.
    void EndRecords() {
        if (open_ == kNone) return;
        pending_[open_].count = static_cast<uint32_t>(block_->RecordList().size()) - first_;
        open_ = kNone;
    }

    // The nodes of the elements taken, made once the document is gone: the list and the DOM
    // never stand side by side.
    void MakeNodes() {
        EndRecords();
        for (size_t i = 0; i < pending_.size(); ++i) {
            Pending& p = pending_[i];
            reader_.nodes_.emplace_back(std::move(p.name), ref_, static_cast<uint32_t>(i), p.parent,
                                        CAttributes(ref_, p.first, p.count));
        }
        pending_ = std::vector<Pending>();
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    static constexpr int kNotByBits = -2;

    // The first of the records whose name an earlier one has (-1: none), by a bit for each of the
    // first shared names, the names nearly every document uses; kNotByBits when a name is not
    // among them. The bits are clear again on return.
    int RepeatedByBits(const AttributeRecord* records, size_t n) {
        constexpr uint32_t kBits = sizeof nameBits_ * 8;
        int repeated = -1;
        size_t set = 0;
        for (; set < n; ++set) {
            const uint32_t id = records[set].Name();
            if (id >= kBits) break;  // an own name has its flag bit far above
            uint64_t& word = nameBits_[id / 64];
            const uint64_t bit = uint64_t{1} << (id % 64);
            if (word & bit) {
                repeated = static_cast<int>(set);
                break;
            }
            word |= bit;
        }
        const bool decided = repeated >= 0 || set == n;
        for (size_t i = 0; i < set; ++i)
            nameBits_[records[i].Name() / 64] &= ~(uint64_t{1} << (records[i].Name() % 64));
        return decided ? repeated : kNotByBits;
    }

    void AddRecord(std::string_view name, std::string_view value, uint8_t kind, AttributeRecord::Form form) {
        const SharedName shared = Name(name);
        const uint32_t nameId = shared.text ? shared.id : OwnName(name);
        // An empty value is the NUL at the start of the extra bytes.
        AttributeRecord r(nameId, 0, kind, form, IsAscii(value), true);
        if (!value.empty()) {
            if (value.data() >= begin_ && value.data() + value.size() < begin_ + size_ &&
                value.data()[value.size()] == '\0') {
                r = AttributeRecord(nameId, static_cast<uint32_t>(value.data() - begin_), kind, form,
                                    IsAscii(value), false);
            } else {
                // Not in the decoded text as the parser ends its values (it keeps none elsewhere
                // that we know of): a copy, ended the same way.
                r.MoveToExtra(static_cast<uint32_t>(block_->Extra().size()));
                block_->Extra().append(value).push_back('\0');
            }
        }
        block_->RecordList().push_back(r);
    }

    uint32_t GuidName() {
        const SharedName shared = Name("guid");
        return shared.text ? shared.id : OwnName("guid");
    }

    // A name the shared table does not take: one text of the block's own however often it comes.
    uint32_t OwnName(std::string_view utf8) {
        auto found = ownNames_.find(utf8);
        if (found != ownNames_.end()) return found->second;
        const uint32_t id = block_->AddOwnName(Widen(utf8));
        ownNames_.emplace(std::string(utf8), id);
        return id;
    }

    // The shared name of a name of the document (null when it is not shared), through a small
    // cache in front of the process's table.
    SharedName Name(std::string_view utf8) {
        if (utf8.empty()) return {};
        const size_t n = utf8.size();
        const size_t slot = (n * 31 + static_cast<unsigned char>(utf8[0]) * 7 +
                             static_cast<unsigned char>(utf8[n - 1]) + static_cast<unsigned char>(utf8[n / 2]) * 13) %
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

    struct OwnNameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    // An element taken while the document stands: its name, its parent's index and its records.
    struct Pending {
        CNameText name;
        uint32_t parent, first, count;
    };

    CXMLReadWriter& reader_;
    CReadBlock* block_;
    BlockRef ref_;
    std::vector<Pending> pending_;
    std::unordered_map<std::string, uint32_t, OwnNameHash, std::equal_to<>> ownNames_;
    const char* begin_ = nullptr;
    size_t size_ = 0;
    std::vector<uint32_t> stack_;
    uint32_t open_ = kNone, first_ = 0, guid_ = kNone, guidLength_ = 0;
    struct NameSlot {
        std::string utf8;
        SharedName name;
    };
    NameSlot names_[256];
    uint64_t nameBits_[8] = {};  // see RepeatedByBits
};

bool CXMLReadWriter::ReadXml(const AnsiString& text, bool showMessages) {
    nodes_.clear();
    warning_ = UnicodeString();
    guidPoolUsed_ = sizeof guidPool_;
    try {
        document_.clear();
        // The code page of the read, with which its values are converted when asked for.
        const UINT codePage = codepage::AnsiCodePage();
        Collector collector(*this, new CReadBlock(codePage, RoundTripTable(codePage)));
        if (!document_.load(text.view(), collector)) throw msxml::EDOMParseError(document_.parseError().Describe());
        // The DOM goes; its decoded text stays, as the block's.
        collector.EndRecords();
        collector.Block()->SetText(document_.takeText());
        collector.MakeNodes();
        return true;
    } catch (const Exception& e) {
        return Refuse(e.Message, showMessages);
    } catch (const std::exception& e) {
        return Refuse(UnicodeString::FromUtf8(e.what()), showMessages);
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

const BYTE* CXMLReadWriter::RandomGuidBytes() {
    // The random bytes of many guids from one call to the system's source instead of one call
    // per guid.
    if (guidPoolUsed_ + 16 > sizeof guidPool_) {
        if (BCryptGenRandom(nullptr, guidPool_, sizeof guidPool_, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != STATUS_SUCCESS)
            throw Exception(u"No random GUID could be made");
        guidPoolUsed_ = 0;
    }
    const BYTE* bytes = guidPool_ + guidPoolUsed_;
    guidPoolUsed_ += 16;
    return bytes;
}

}  // namespace XML
