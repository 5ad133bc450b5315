#include "xml/XML_XMLReadWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "addin/AW_AAddIn.h"
#include "addin/AW_HostLink.h"
#include "addin/VARN_M_Ci18n.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/CodePage.h"
#include "platform/win/Objbase.h"
#include "xml/VARN_M_XmlTexts.h"

namespace XML {
namespace {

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

// The DOM writes ">" in an attribute value as it is, and the upload cuts a document into lines
// at every ">": within the values it becomes "&gt;". The writer's document holds nothing but
// the declaration and elements with their attributes, so a ">" between quotes is a value's.
UnicodeString WithGreaterThanEscapedInValues(const UnicodeString& document) {
    std::u16string out;
    out.reserve(document.str().size() + 16);
    bool inValue = false;
    for (char16_t c : document.str()) {
        if (c == u'"') inValue = !inValue;
        if (c == u'>' && inValue)
            out += u"&gt;";
        else
            out += c;
    }
    return UnicodeString(std::move(out));
}

// The bytes "<" and "=" of a text.
struct MarkupCount {
    size_t opens = 0, equals = 0;
};
MarkupCount CountMarkup(std::string_view text) {
    MarkupCount count;
    for (const char c : text) {
        count.opens += c == '<';
        count.equals += c == '=';
    }
    return count;
}

}  // namespace

void ShowWarning(const UnicodeString& text) {
    AW::ShowAddInBox(text, MB_OK | MB_ICONWARNING);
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
    Collector(CXMLReadWriter& reader, CReadBlock* block) : reader_(reader), block_(block), ref_(block) {
        const SharedName guid = ShareName(std::string_view("guid"));
        guidName_ = guid.text ? guid.id : OwnName("guid");
    }

    // Room for every record and node at once: a vector that doubles as it fills stands twice
    // beside itself while it moves, and room beyond what the document fills stands in the way of
    // what comes after it (reserved from the text's size, the records took twice what they
    // fill, above the size up to which the C library gives freed pages out again: a fresh
    // mapping at every read). Counted in the text before the parse, in each encoding the reader
    // takes (UTF-16 has them as one byte of a unit): every element has a "<" of its own and every
    // attribute an "="; an element may add a made-up guid, and character content comes between
    // tags. A document whose elements without guids hold much content fills a little more,
    // which the records grow for.
    void Expect(std::string_view text) {
        const MarkupCount count = CountMarkup(text);
        const size_t nodes = count.opens + 16;
        block_->RecordList().reserve(count.equals + count.opens + 16);
        block_->ReserveNodes(nodes);
        pending_.reserve(nodes);
    }

    void Text(const char* begin, size_t size) override {
        begin_ = begin;
        size_ = size;
    }

    int OpenElement(const char* name, const msxml::XMLDOMAttributeText* attributes, size_t count) override {
        EndRecords();
        const auto index = static_cast<uint32_t>(pending_.size());
        const uint32_t parent = stack_.empty() ? CNode::kNoParent : stack_.back().index;
        const uint32_t nameWord = NameWord(name);
        open_ = index;
        first_ = static_cast<uint32_t>(block_->RecordList().size());
        guid_ = kNone;
        pending_.push_back(Pending{nameWord, parent, first_, 0});
        block_->AddGuid();
        stack_.push_back(Open{index, static_cast<uint32_t>(late_.size())});

        // Elements of one name mostly have the attributes of the last one of that name in the
        // same order: a name found at its place in that shape needs no lookup, and an element of
        // the shape's names repeats none when the shape repeated none. Where the elements of a
        // name come in ever other orders, the shape is tried and renewed only now and then.
        Shape* shape = nullptr;
        if (!(nameWord & AttributeRecord::kOwnName)) {
            if (nameWord >= shapes_.size()) shapes_.resize(nameWord + 1);
            shape = &shapes_[nameWord];
            if (shape->misses >= 16 && shape->misses % 64 != 0) {
                ++shape->misses;
                shape = nullptr;
            }
        }
        const ShapeName* expected =
            shape && shape->distinct && shape->names.size() == count ? shape->names.data() : nullptr;
        size_t i = 0;
        if (expected) {
            const char* const text = begin_;
            const char* const limit = begin_ + size_ + 1;  // the text and its NUL
            for (; i < count; ++i) {
                const char* attribute = attributes[i].name;
                const ShapeName& e = expected[i];
                if (e.matchable && attribute >= text && limit - attribute >= 16) {
                    uint64_t bytes[2];
                    std::memcpy(bytes, attribute, 16);
                    if (((bytes[0] & e.mask[0]) ^ e.head[0]) | ((bytes[1] & e.mask[1]) ^ e.head[1])) break;
                } else if (NameWord(attribute) != e.word) {
                    break;
                }
                Take(e.word, attributes[i].value);
            }
        }
        const bool same = expected && i == count;
        if (same) {
            shape->misses = 0;
            AttributesEnd();
            return -1;
        }
        // From the first name off the shape on, each is looked up, and they make the new shape.
        const bool renew = shape != nullptr;
        if (shape) ++shape->misses;
        if (renew) {
            heads_.resize(count);
            std::copy(expected, expected + i, heads_.begin());
        }
        for (; i < count; ++i) {
            const char* attribute = attributes[i].name;
            const Head head = HeadOf(attribute);
            const uint32_t word = NameWord(attribute, head);
            if (renew) heads_[i] = ShapeOf(head, word);
            Take(word, attributes[i].value);
        }
        const int repeated = Repeated(count);
        if (renew) {
            shape->names.assign(heads_.begin(), heads_.end());
            shape->distinct = repeated < 0;
        }
        AttributesEnd();
        return repeated;
    }

    // Content before the element's first child element joins its records; content after it is
    // kept aside until the element closes.
    void Content(msxml::DOMNodeType type, std::string_view name, const char* value) override {
        const uint32_t word = NameWord(name.data());
        const AttributeRecord r = Record(word, value, static_cast<uint8_t>(type), AttributeRecord::kPlain);
        if (open_ == stack_.back().index)
            block_->RecordList().push_back(r);
        else
            late_.push_back(r);
    }

    void CloseElement() override {
        EndRecords();
        const Open closed = stack_.back();
        stack_.pop_back();
        if (late_.size() == closed.lateFrom) return;
        // Content after a child element: the element's records move to the end, the late ones
        // behind them, so that they stand together in document order (the old places stay unused).
        Pending& p = pending_[closed.index];
        std::vector<AttributeRecord>& records = block_->RecordList();
        const auto moved = static_cast<uint32_t>(records.size());
        for (uint32_t i = 0; i < p.count; ++i) {
            const AttributeRecord r = records[p.first + i];
            records.push_back(r);
        }
        records.insert(records.end(), late_.begin() + closed.lateFrom, late_.end());
        p.count += static_cast<uint32_t>(late_.size() - closed.lateFrom);
        p.first = moved;
        late_.erase(late_.begin() + closed.lateFrom, late_.end());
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
            const Pending& p = pending_[i];
            CNameText name = p.name & AttributeRecord::kOwnName
                                 ? CNameText(block_->NameOfWord(p.name))
                                 : CNameText(SharedName{&SharedNameText(p.name), p.name});
            reader_.nodes_.emplace_back(std::move(name), ref_, static_cast<uint32_t>(i), p.parent,
                                        CAttributes(ref_, p.first, p.count));
        }
        pending_ = std::vector<Pending>();
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    // The record of an attribute of the element taken. Its own guid is its first "guid"
    // attribute, as the document has it.
    void Take(uint32_t word, const char* value) {
        std::vector<AttributeRecord>& records = block_->RecordList();
        const auto at = static_cast<uint32_t>(records.size());
        records.push_back(Record(word, value, msxml::NODE_ATTRIBUTE, AttributeRecord::kThroughAnsi));
        if (guid_ == kNone && word == guidName_) {
            guid_ = at;
            guidLength_ = static_cast<uint32_t>(std::strlen(value));
        }
    }

    // The first of the element's records whose name an earlier one has (-1: none): by a bit for
    // each of the first shared names, the names nearly every document uses; a name beyond them
    // leaves it to a comparison.
    int Repeated(size_t count) {
        constexpr uint32_t kBits = sizeof nameBits_ * 8;
        const AttributeRecord* records = block_->RecordList().data() + first_;
        int repeated = -1;
        bool byBits = true;
        for (size_t i = 0; i < count && repeated < 0; ++i) {
            const uint32_t word = records[i].Name();
            if (word >= kBits) {
                byBits = false;  // an own name has its flag bit far above
                break;
            }
            uint64_t& bits = nameBits_[word / 64];
            const uint64_t bit = uint64_t{1} << (word % 64);
            if (bits & bit) repeated = static_cast<int>(i);
            bits |= bit;
        }
        for (size_t i = 0; i < count; ++i)
            if (records[i].Name() < kBits) nameBits_[records[i].Name() / 64] = 0;
        return byBits ? repeated : RepeatedByComparison(count);
    }

    // The first of the element's records whose name an earlier one has (-1: none), by their names'
    // words (an own name is never a shared one's text; two own names are compared as texts).
    int RepeatedByComparison(size_t n) const {
        const AttributeRecord* records = block_->RecordList().data() + first_;
        auto same = [&](const AttributeRecord& a, const AttributeRecord& b) {
            if (a.Name() == b.Name()) return true;
            return (a.Name() & b.Name() & AttributeRecord::kOwnName) && block_->Name(a) == block_->Name(b);
        };
        constexpr size_t kFewAttributes = 16;
        if (n <= kFewAttributes) {
            for (size_t i = 1; i < n; ++i)
                for (size_t k = 0; k < i; ++k)
                    if (same(records[k], records[i])) return static_cast<int>(i);
            return -1;
        }
        // Many go through a set, so that an element with thousands of them costs no square.
        std::unordered_set<std::u16string_view> seen;
        for (size_t i = 0; i < n; ++i)
            if (!seen.insert(block_->Name(records[i]).view()).second) return static_cast<int>(i);
        return -1;
    }

    // One the element lacks (or has empty) is made up and stands among its attributes as if it
    // had been written into the element before they were read.
    void AttributesEnd() {
        std::vector<AttributeRecord>& records = block_->RecordList();
        if (guid_ != kNone && guidLength_ != 0) {
            block_->SetGuid(open_, records[guid_].offset, guidLength_, records[guid_].InExtra());
            return;
        }
        const uint32_t number = block_->AddMadeGuid();
        block_->SetGuid(open_, number, AttributeRecord::kGuidBytes, true, true);
        AttributeRecord made(guidName_, number, msxml::NODE_ATTRIBUTE, AttributeRecord::kMadeGuid, true);
        if (guid_ != kNone)
            records[guid_] = made;
        else
            records.push_back(made);
    }

    // The record of a value; its length and whether it is ASCII are found when it is taken.
    AttributeRecord Record(uint32_t name, const char* value, uint8_t kind, AttributeRecord::Form form) {
        // An empty value is the NUL at the start of the extra bytes.
        if (*value == '\0') return AttributeRecord(name, 0, kind, form, true);
        if (value >= begin_ && value < begin_ + size_)
            return AttributeRecord(name, static_cast<uint32_t>(value - begin_), kind, form, false);
        // Not in the decoded text as the parser ends its values (it keeps none elsewhere that we
        // know of): a copy, ended the same way.
        AttributeRecord r(name, static_cast<uint32_t>(block_->Extra().size()), kind, form, true);
        block_->Extra().append(value).push_back('\0');
        return r;
    }

    // A name the shared table does not take: one text of the block's own however often it comes.
    uint32_t OwnName(std::string_view utf8) {
        auto found = ownNames_.find(utf8);
        if (found != ownNames_.end()) return found->second;
        const uint32_t id = block_->AddOwnName(Widen(utf8));
        ownNames_.emplace(std::string(utf8), id);
        return id;
    }

    // A name's first sixteen bytes (zeros past its end) and its length. A name of the decoded
    // text is taken eight bytes a step (the text has its NUL after it).
    struct Head {
        uint64_t bytes[2] = {0, 0};
        size_t length = 0;
    };
    Head HeadOf(const char* name) const {
        // The lowest flag is the first NUL; the mask keeps the bytes before it.
        Head h;
        if (name >= begin_ && name < begin_ + size_ && begin_ + size_ + 1 - name >= 16) {
            std::memcpy(h.bytes, name, 16);
            if (const uint64_t z = NulFlags(h.bytes[0])) {
                h.length = static_cast<size_t>(__builtin_ctzll(z)) / 8;
                h.bytes[0] &= BytesBeforeFirstFlag(z);
                h.bytes[1] = 0;
            } else if (const uint64_t z1 = NulFlags(h.bytes[1])) {
                h.length = 8 + static_cast<size_t>(__builtin_ctzll(z1)) / 8;
                h.bytes[1] &= BytesBeforeFirstFlag(z1);
            } else {
                h.length = 16 + std::strlen(name + 16);
            }
        } else {
            h.length = std::strlen(name);
            std::memcpy(h.bytes, name, std::min<size_t>(h.length, 16));
        }
        return h;
    }

    // The word of a name ended by a NUL (a shared name's id, or an own name's with kOwnName),
    // through a small cache in front of the process's table: the name's head finds the cache's
    // slot and tells the names there apart.
    uint32_t NameWord(const char* name, const Head& h) {
        const size_t length = h.length;
        const std::string_view utf8(name, length);
        if (length == 0 || length > sizeof(NameSlot::rest) + 16) {
            const SharedName shared = ShareName(utf8);
            return shared.text ? shared.id : OwnName(utf8);
        }
        const uint64_t hash = (h.bytes[0] * 0x9E3779B97F4A7C15ULL) ^ (h.bytes[1] * 0xC2B2AE3D27D4EB4FULL) ^ length;
        NameSlot& s = names_[(hash >> 32) % (sizeof names_ / sizeof names_[0])];
        if (s.length == length && s.head[0] == h.bytes[0] && s.head[1] == h.bytes[1] &&
            (length <= 16 || std::memcmp(s.rest, name + 16, length - 16) == 0))
            return s.word;
        const SharedName shared = ShareName(utf8);
        const uint32_t word = shared.text ? shared.id : OwnName(utf8);
        s.head[0] = h.bytes[0];
        s.head[1] = h.bytes[1];
        s.length = static_cast<uint32_t>(length);
        s.word = word;
        if (length > 16) std::memcpy(s.rest, name + 16, length - 16);
        return word;
    }
    uint32_t NameWord(const char* name) { return NameWord(name, HeadOf(name)); }

    struct OwnNameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    // An element taken while the document stands: its name's word, its parent's index and its
    // records; 16 bytes, for the document and its DOM stand beside a list of them.
    struct Pending {
        uint32_t name, parent, first, count;
    };
    struct NameSlot {
        uint64_t head[2] = {0, 0};
        uint32_t length = 0, word = 0;
        char rest[48];  // of a name longer than sixteen bytes
    };
    // An attribute's name at its place in an element: its bytes and NUL within the first sixteen
    // (matchable), the bytes those are, and its word.
    struct ShapeName {
        uint64_t head[2], mask[2];
        uint32_t word;
        bool matchable;
    };
    static ShapeName ShapeOf(const Head& h, uint32_t word) {
        ShapeName n{{h.bytes[0], h.bytes[1]}, {0, 0}, word, h.length < 16};
        if (n.matchable) {
            auto low = [](size_t bytes) { return bytes >= 8 ? ~uint64_t{0} : ~uint64_t{0} >> (64 - 8 * bytes); };
            const size_t covered = h.length + 1;  // with the NUL
            n.mask[0] = low(covered);
            n.mask[1] = covered > 8 ? low(covered - 8) : 0;
        }
        return n;
    }
    // The names of the last element of one name (or of one of the last), whether none of them
    // repeated, and how many elements since did not have them.
    struct Shape {
        std::vector<ShapeName> names;
        bool distinct = false;
        uint32_t misses = 0;
    };

    CXMLReadWriter& reader_;
    CReadBlock* block_;
    BlockRef ref_;
    std::vector<Pending> pending_;
    std::unordered_map<std::string, uint32_t, OwnNameHash, std::equal_to<>> ownNames_;
    const char* begin_ = nullptr;
    size_t size_ = 0;
    // The elements open, each with the size of late_ when it opened.
    struct Open {
        uint32_t index, lateFrom;
    };
    std::vector<Open> stack_;
    std::vector<AttributeRecord> late_;
    uint32_t open_ = kNone, first_ = 0, guid_ = kNone, guidLength_ = 0, guidName_ = 0;
    NameSlot names_[512];
    std::vector<Shape> shapes_;  // by the element's shared name
    std::vector<ShapeName> heads_;  // of the element taken
    uint64_t nameBits_[8] = {};  // a bit for each of the first shared names, clear between elements
};

bool CXMLReadWriter::ReadXml(const AnsiString& text, bool showMessages) {
    nodes_.clear();
    warning_ = UnicodeString();
    try {
        document_.clear();
        // The code page of the read, with which its values are converted when asked for.
        const UINT codePage = codepage::AnsiCodePage();
        Collector collector(*this, new CReadBlock(codePage));
        collector.Expect(text.view());
        if (!document_.load(text.view(), collector)) throw msxml::EDOMParseError(document_.parseError().Describe());
        // The DOM goes; its decoded text stays, as the block's.
        collector.EndRecords();
        msxml::DecodedText decoded = document_.takeText();
        collector.Block()->SetText(std::move(decoded.bytes), decoded.size);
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
        bool greaterThanInValue = false;
        // All of a node's attributes at once: the element sets them in time proportional to
        // their number (one by one, each would be looked for among those set before it).
        std::vector<UnicodeString> values;
        std::vector<msxml::XMLDOMAttributeValue> attributes;
        auto setAttributes = [&](msxml::XMLDOMNode element, const CNode& node) {
            const TAttributesList& list = node.Attributes().List();
            values.clear();
            attributes.clear();
            for (const CAttribute& a : list) {
                values.push_back(a.GetValue());
                greaterThanInValue = greaterThanInValue || a.GetValue().Contains(u">");
            }
            for (size_t i = 0; i < list.size(); ++i)
                attributes.push_back(msxml::XMLDOMAttributeValue{list[i].GetName().view(), values[i].view()});
            element.setAttributes(attributes.data(), attributes.size());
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
        if (greaterThanInValue) result = WithGreaterThanEscapedInValues(result);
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

}  // namespace XML
