/*
 * Stores attribute names, values and GUIDs of a read document compactly and turns them into text
 * only on request. Names go into a fixed process-wide table; values stay as UTF-8 bytes in a read
 * block whose records the attributes refer to by index, each attribute holding a counted
 * reference. A made GUID is only a number until its bytes are first asked for. An attribute that
 * is changed leaves the block for a text of its own, and an attribute list does the same through
 * Own(). Several const readers fill caches inside the block, so reading is not free of writes.
 */
#include "xml/XML_NodeModel.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "platform/vcl/Exceptions.h"
#include "platform/win/BCrypt.h"
#include "platform/win/CodePage.h"

namespace XML {

namespace {

// Looked up by the name's bytes as they stand, without a text made for each lookup.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

// Bounded, because the names come from outside: past these, names are not shared.
constexpr size_t kMostNames = 4096, kLongestName = 64;

// Never freed: a shared name may be referred to by any attribute at any time. An id's entry is
// written once, before the id is handed out under the lock.
const UnicodeString* gNameTexts[kMostNames];

using codepage::IsAscii;

// Encodes into the code page and decodes again, so the result shows what that code page can hold.
// ThroughAnsi comes here for code pages that are not single-byte and for UTF-8 it does not accept
// itself.
UnicodeString ThroughAnsiSlowly(std::string_view utf8, UINT ansiCodePage) {
    std::string ansi = codepage::FromUtf16(codepage::Utf8ToUtf16(utf8), ansiCodePage);
    return UnicodeString(codepage::ToUtf16(ansi, ansiCodePage));
}

}  // namespace

// A result without text means the name is not shared, and the caller must keep its own copy. The
// lookup comes before the bound check, so a known name is still found once the table is full.
SharedName ShareName(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > kLongestName) return {};
    static std::mutex guard;
    // Map nodes keep their place, so the texts do too.
    static auto* names = new std::unordered_map<std::string, SharedName, NameHash, std::equal_to<>>();
    std::lock_guard<std::mutex> lock(guard);
    auto found = names->find(utf8);
    if (found != names->end()) return found->second;
    if (names->size() >= kMostNames) return {};
    // The map's size before the insertion is the new id, so ids run from 0 without gaps and index
    // gNameTexts directly.
    const auto id = static_cast<uint32_t>(names->size());
    gNameTexts[id] = new UnicodeString(codepage::Utf8ToUtf16(utf8));
    return names->emplace(std::string(utf8), SharedName{gNameTexts[id], id}).first->second;
}

SharedName ShareName(std::u16string_view name) {
    // This limit counts UTF-16 units, while the other overload counts bytes. A name of 40 two-byte
    // characters passes here but has 80 bytes in UTF-8 and is not shared.
    if (name.empty() || name.size() > kLongestName) return {};
    char ascii[kLongestName];
    for (size_t i = 0; i < name.size(); ++i) {
        // Names beyond ASCII are rare: they go by their UTF-8 form.
        if (name[i] >= 0x80) return ShareName(std::string_view(codepage::Utf16ToUtf8(name)));
        ascii[i] = static_cast<char>(name[i]);
    }
    return ShareName(std::string_view(ascii, name.size()));
}

// Reads without the lock: an id leaves ShareName only after its entry was written. An id out of
// range or not yet given gives the empty text.
const UnicodeString& SharedNameText(uint32_t id) {
    return id < kMostNames && gNameTexts[id] ? *gNameTexts[id] : NoText();
}

// One word holds three cases: 0 for no name, a shifted id, or a pointer marked with kOwn. Adding 1
// keeps id 0 apart from the empty name, and the shift leaves the low bit clear: id 0 becomes 2, id
// 5 becomes 12.
CNameText::CNameText(const UnicodeString& name) {
    if (name.IsEmpty()) return;
    if (const SharedName shared = ShareName(name.view()); shared.text) {
        bits_ = (uintptr_t(shared.id) + 1) << 1;
        return;
    }
    bits_ = reinterpret_cast<uintptr_t>(new UnicodeString(name)) | kOwn;
}

// An own text is cloned, so that two names never hold the same pointer; a shared id or the empty
// name is copied as it stands.
CNameText::CNameText(const CNameText& other) : bits_(other.bits_) {
    if (bits_ & kOwn) bits_ = reinterpret_cast<uintptr_t>(new UnicodeString(*other.Own())) | kOwn;
}

const UnicodeString& NoText() {
    static const UnicodeString none;
    return none;
}

// An empty text becomes a null pointer, which a holder must test for before using it.
SharedText MakeSharedText(const UnicodeString& text) {
    return text.IsEmpty() ? nullptr : std::make_shared<const UnicodeString>(text);
}

// The read block.

UnicodeString Widen(std::string_view utf8) {
    if (IsAscii(utf8)) return UnicodeString(std::u16string(utf8.begin(), utf8.end()));
    return UnicodeString(codepage::Utf8ToUtf16(utf8));
}

// Gives the text as it reads after a passage through the code page, character by character where
// the page is single-byte. Any sequence that is not well formed drops the work so far and sends
// the whole text through ThroughAnsiSlowly.
UnicodeString ThroughAnsi(std::string_view utf8, UINT ansiCodePage) {
    if (IsAscii(utf8)) return UnicodeString(std::u16string(utf8.begin(), utf8.end()));
    if (ansiCodePage == CP_UTF8) return UnicodeString(codepage::Utf8ToUtf16(utf8));
    if (!codepage::IsSingleByte(ansiCodePage)) return ThroughAnsiSlowly(utf8, ansiCodePage);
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
        // Length 0 marks a byte that cannot lead: a stray continuation byte, C0 and C1, which lead
        // only overlong forms, and F5 upwards, beyond the last code point. The second test stops a
        // sequence cut off by the end of the text.
        if (len == 0 || i + static_cast<size_t>(len) > n) return ThroughAnsiSlowly(utf8, ansiCodePage);
        // The mask keeps the payload of the lead byte: 1F, 0F or 07 for lengths 2, 3 and 4. For E2
        // 84 A6 the value goes 2, then 84, then 2126 (all hexadecimal), the Ohm sign.
        char32_t cp = c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) {
            const unsigned char t = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((t & 0xC0) != 0x80) return ThroughAnsiSlowly(utf8, ansiCodePage);
            cp = (cp << 6) | (t & 0x3F);
        }
        // Two-byte sequences need no overlong test, because a lead of C2 or more already gives at
        // least 0x80.
        const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return ThroughAnsiSlowly(utf8, ansiCodePage);
        // A character beyond the basic plane is a pair of halves that no single-byte code page
        // holds: one replacement.
        out += cp < 0x10000 ? codepage::RoundTrip(static_cast<char16_t>(cp), ansiCodePage) : u'?';
        i += static_cast<size_t>(len);
    }
    return UnicodeString(std::move(out));
}

namespace {

// The 36 characters of the text of a guid's bytes, in the text type they are wanted in.
template <typename Char>
void GuidDigits(const unsigned char* b, Char* text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    unsigned char v[16];
    // The digits come from an adjusted copy; the drawn bytes in the block stay as they are.
    ShownGuidBytes(b, v);
    size_t at = 0;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits. That makes
        // 32 digits and 4 dashes, exactly 36 characters, with no terminator written.
        if (i == 4 || i == 6 || i == 8 || i == 10) text[at++] = '-';
        text[at++] = kHex[v[i] >> 4];
        text[at++] = kHex[v[i] & 0xF];
    }
}

template <typename Text>
Text GuidTextOf(const unsigned char* b) {
    Text text(36, '-');
    GuidDigits(b, text.data());
    return text;
}

}  // namespace

void ShownGuidBytes(const unsigned char* drawn, unsigned char* shown) {
    // The version and variant bits where the platform's GUID function puts them in its bytes.
    std::memcpy(shown, drawn, 16);
    // Only the high nibble of byte 7 and the top two bits of byte 8 change: AB becomes 4B, and FF
    // becomes BF. Applying this twice gives the same bytes.
    shown[7] = static_cast<unsigned char>((shown[7] & 0x0F) | 0x40);
    shown[8] = static_cast<unsigned char>((shown[8] & 0x3F) | 0x80);
}

std::string GuidOfBytes(const unsigned char* b) {
    return GuidTextOf<std::string>(b);
}

void GuidOfBytes(const unsigned char* b, std::string& out) {
    // The dashes only give the text its 36 characters; GuidDigits then writes over each of them in
    // place.
    AssignBytes(out, std::string_view("------------------------------------", 36));
    GuidDigits(b, out.data());
}

// The kOwnName bit chooses the table: with it the rest of the word indexes this block's own names,
// without it the word is a process-wide shared id.
const UnicodeString& CReadBlock::NameOfWord(uint32_t word) const {
    return word & AttributeRecord::kOwnName ? ownNames_[word & ~AttributeRecord::kOwnName] : SharedNameText(word);
}

uint32_t CReadBlock::AddOwnName(UnicodeString name) {
    if (ownNames_.size() >= AttributeRecord::kMostOwnNames)
        throw Exception(u"The document has more names of attributes than can be told apart");
    ownNames_.push_back(std::move(name));
    return static_cast<uint32_t>(ownNames_.size() - 1) | AttributeRecord::kOwnName;
}

// The record's form decides the reading: a made GUID is 16 raw bytes to be formatted, a plain
// value is widened without loss, and any other value passes through the read's code page.
UnicodeString CReadBlock::Value(const AttributeRecord& r) const {
    const std::string_view bytes = Bytes(r);
    if (r.GetForm() == AttributeRecord::kMadeGuid) {
        return UnicodeString(
            GuidTextOf<std::u16string>(reinterpret_cast<const unsigned char*>(bytes.data())));
    }
    if (r.GetForm() == AttributeRecord::kPlain) return Widen(bytes);
    return ThroughAnsi(bytes, codePage_);
}

std::string CReadBlock::AnsiValue(const AttributeRecord& r, UINT codePage) const {
    std::string out;
    AnsiValue(r, codePage, out);
    return out;
}

void CReadBlock::AnsiValue(const AttributeRecord& r, UINT codePage, std::string& out) const {
    if (r.GetForm() == AttributeRecord::kMadeGuid)
        return GuidOfBytes(reinterpret_cast<const unsigned char*>(MadeGuid(r.offset).data()), out);
    bool ascii = false;
    const std::string_view bytes = BytesOf(r, ascii);
    if (ascii) return AssignBytes(out, bytes);
    BeyondAscii(r, bytes, codePage, out);
}

void CReadBlock::BeyondAscii(const AttributeRecord& r, std::string_view bytes, UINT codePage, std::string& out) const {
    // CP_ACP is resolved to the actual number first; otherwise the comparison with codePage_ below
    // would miss that both mean the same page.
    if (codePage == CP_ACP) codePage = codepage::AnsiCodePage();
    // Through the read's code page and back to the same one is the way there alone.
    if (r.GetForm() == AttributeRecord::kPlain || codePage == codePage_)
        return codepage::Utf8ToAnsi(bytes, codePage, out);
    // With two different pages the value passes through the read's page first, so a character lost
    // there is lost here too and the result agrees with Value().
    out = codepage::FromUtf16(ThroughAnsi(bytes, codePage_).view(), codePage);
}

uint32_t CReadBlock::AddMadeGuid() {
    // Draw with null takes no GUID and only refills a pool without room for one. A random source
    // that fails then raises here, while the GUID is being numbered.
    if (madeGuids_ == 0) Draw(nullptr);
    return madeGuids_++;
}

void CReadBlock::Draw(unsigned char* bytes) const {
    // Refills once fewer bytes than one GUID are left. When the random source fails, poolUsed_
    // keeps its value, so the next call tries again instead of handing out bytes already used.
    if (poolUsed_ + AttributeRecord::kGuidBytes > sizeof pool_) {
        if (BCryptGenRandom(nullptr, pool_, sizeof pool_, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != STATUS_SUCCESS)
            throw Exception(u"No random GUID could be made");
        poolUsed_ = 0;
    }
    if (!bytes) return;
    std::memcpy(bytes, pool_ + poolUsed_, AttributeRecord::kGuidBytes);
    poolUsed_ += AttributeRecord::kGuidBytes;
}

std::string_view CReadBlock::MadeGuid(uint32_t number) const {
    // The room is measured once, at the first request, so every AddMadeGuid must come before it: a
    // number given later would lie outside. This const method writes to the block without a lock,
    // so two threads must not ask the same block at once.
    if (!madeBytes_) {
        // Room for every one; the pages of those never drawn are never touched.
        madeBytes_.reset(new unsigned char[size_t{madeGuids_} * AttributeRecord::kGuidBytes]);
        madeDrawn_.assign((madeGuids_ + 63) / 64, 0);
    }
    unsigned char* bytes = madeBytes_.get() + size_t{number} * AttributeRecord::kGuidBytes;
    // One bit for each GUID tells whether its bytes were drawn: number 70 is bit 6 of word 1, and
    // 65 GUIDs need two words.
    uint64_t& drawn = madeDrawn_[number / 64];
    const uint64_t bit = uint64_t{1} << (number % 64);
    if (!(drawn & bit)) {
        // The bit is set only after Draw returns, so a GUID whose drawing raised is drawn at the
        // next request. Once set, the same number gives the same bytes each time.
        Draw(bytes);
        drawn |= bit;
    }
    return std::string_view(reinterpret_cast<const char*>(bytes), AttributeRecord::kGuidBytes);
}

UnicodeString CReadBlock::FormatGuid(uint32_t node) const {
    const Guid& g = guids_[node];
    if (g.made) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(MadeGuid(g.offset).data());
        return UnicodeString(GuidTextOf<std::u16string>(bytes));
    }
    return Widen(std::string_view(Base(g.inExtra) + g.offset, g.length));
}

// Each text is formatted at its first request and kept. The table holds pointers, so resizing it
// does not move a text to which a reference was already given.
const UnicodeString& CReadBlock::GuidText(uint32_t node) const {
    if (guidTexts_.size() < guids_.size()) guidTexts_.resize(guids_.size());
    std::unique_ptr<const UnicodeString>& text = guidTexts_[node];
    if (!text) text = std::make_unique<const UnicodeString>(FormatGuid(node));
    return *text;
}

// Only one output is filled: shown when the result is true, utf8 when it is false. The utf8 view
// points into the block and must not outlive it.
bool CReadBlock::GuidParts(uint32_t node, unsigned char* shown, std::string_view& utf8) const {
    const Guid& g = guids_[node];
    if (g.made) {
        ShownGuidBytes(reinterpret_cast<const unsigned char*>(MadeGuid(g.offset).data()), shown);
        return true;
    }
    utf8 = std::string_view(Base(g.inExtra) + g.offset, g.length);
    return false;
}

// Uses a text that GuidText has kept but keeps none itself, so copying the GUIDs of many nodes
// does not fill the cache.
UnicodeString CReadBlock::GuidTextCopy(uint32_t node) const {
    if (node < guidTexts_.size() && guidTexts_[node]) return *guidTexts_[node];
    return FormatGuid(node);
}

// CAttribute

// A document has millions of attributes: keep them at a name word, a text and two bytes.
static_assert(sizeof(void*) != 8 || sizeof(CAttribute) <= 48, "an attribute grew");

CAttribute::CAttribute(const CReadBlock& block, const AttributeRecord& record)
    : name_(), kind_(record.Kind()), form_(kBlock) {
    // An own name's number means nothing outside its block, so its text is taken and shared or
    // copied. A shared name's id is valid everywhere and is kept as it is.
    if (record.Name() & AttributeRecord::kOwnName)
        name_ = CNameText(block.Name(record));
    else
        name_ = CNameText(SharedName{&SharedNameText(record.Name()), record.Name()});
    auto* b = const_cast<CReadBlock*>(&block);
    b->Acquire();
    // The index is the distance from the start of the block's records, so the record must be the
    // element in that array and not a copy of it. The reference acquired above is given back in
    // DestroyValue.
    block_ = BlockValue{b, static_cast<uint32_t>(&record - block.Records())};
}

// Builds the value in raw storage, so this attribute must hold no live value when it is called.
// The same goes for MoveValue.
void CAttribute::CopyValue(const CAttribute& other) {
    switch (other.form_) {
        case kWide:
            new (&wide_) UnicodeString(other.wide_);
            break;
        case kAscii:
            new (&ascii_) std::string(other.ascii_);
            break;
        case kBlock:
            block_ = other.block_;
            block_.block->Acquire();
            break;
    }
    form_ = other.form_;
}

void CAttribute::MoveValue(CAttribute&& other) noexcept {
    switch (other.form_) {
        case kWide:
            new (&wide_) UnicodeString(std::move(other.wide_));
            break;
        case kAscii:
            new (&ascii_) std::string(std::move(other.ascii_));
            break;
        case kBlock:
            // The reference moves along; the source is left an empty text.
            block_ = other.block_;
            // Without this change of form both attributes would release the one reference. For the
            // two text forms the source keeps its moved-from string, which its destructor still
            // ends properly.
            new (&other.wide_) UnicodeString();
            other.form_ = kWide;
            form_ = kBlock;
            return;
    }
    form_ = other.form_;
}

CAttribute::CAttribute(const CAttribute& other) : name_(other.name_), kind_(other.kind_) {
    CopyValue(other);
}

CAttribute::CAttribute(CAttribute&& other) noexcept : name_(std::move(other.name_)), kind_(other.kind_) {
    MoveValue(std::move(other));
}

CAttribute& CAttribute::operator=(const CAttribute& other) {
    if (this == &other) return *this;
    // The copy is made first, so a failure while copying leaves this attribute unchanged; the move
    // that follows cannot throw.
    CAttribute copy(other);
    return *this = std::move(copy);
}

CAttribute& CAttribute::operator=(CAttribute&& other) noexcept {
    if (this == &other) return *this;
    name_ = std::move(other.name_);
    kind_ = other.kind_;
    // The old value must end before MoveValue builds over its storage. This is also why
    // self-assignment returns early: the source would be destroyed here.
    DestroyValue();
    MoveValue(std::move(other));
    return *this;
}

void CAttribute::DestroyValue() noexcept {
    switch (form_) {
        case kWide:
            wide_.~UnicodeString();
            break;
        case kAscii:
            ascii_.~basic_string();
            break;
        case kBlock:
            // Release returns true for the last reference, and whoever gives that back deletes the
            // block.
            if (block_.block->Release()) delete block_.block;
            break;
    }
}

UnicodeString CAttribute::GetValue() const {
    switch (form_) {
        case kAscii:
            return UnicodeString(std::u16string(ascii_.begin(), ascii_.end()));
        case kBlock:
            return block_.block->Value(block_.block->Record(block_.record));
        case kWide:
            break;
    }
    return wide_;
}

AnsiString CAttribute::AnsiValue(UINT codePage) const {
    switch (form_) {
        case kAscii:
            return AnsiString(ascii_);
        case kBlock:
            return AnsiString(block_.block->AnsiValue(block_.block->Record(block_.record), codePage));
        case kWide:
            break;
    }
    const std::u16string& v = wide_.str();
    if (IsAscii(v)) return AnsiString(std::string(v.begin(), v.end()));
    return AnsiString(codepage::FromUtf16(v, codePage));
}

bool CAttribute::ValueIsEmpty() const {
    switch (form_) {
        case kAscii:
            return ascii_.empty();
        case kBlock:
            return block_.block->ValueIsEmpty(block_.block->Record(block_.record));
        case kWide:
            break;
    }
    return wide_.IsEmpty();
}

void CAttribute::SetValue(const AnsiString& value) {
    if (IsAscii(value.view())) {
        // The new text is complete before the old value is destroyed, so a failed allocation
        // leaves the attribute whole. form_ must change only after DestroyValue, which picks the
        // destructor by it.
        std::string bytes(value.str());
        DestroyValue();
        form_ = kAscii;
        new (&ascii_) std::string(std::move(bytes));
        return;
    }
    UnicodeString wide(value);
    DestroyValue();
    form_ = kWide;
    new (&wide_) UnicodeString(std::move(wide));
}

// CAttributeRef

const UnicodeString& CAttributeRef::GetName() const {
    // A reference stands either for a finished attribute or, when attribute_ is null, for a record
    // in a block.
    return attribute_ ? attribute_->GetName() : block_->Name(*record_);
}

AnsiString CAttributeRef::AnsiValue(UINT codePage) const {
    return attribute_ ? attribute_->AnsiValue(codePage) : AnsiString(block_->AnsiValue(*record_, codePage));
}

void CAttributeRef::OtherAnsiValue(UINT codePage, AnsiString& out) const {
    if (attribute_)
        out = attribute_->AnsiValue(codePage);
    else
        block_->AnsiValue(*record_, codePage, out.str());
}

// CAttributes

CAttributes::CAttributes(const CAttributes& other)
    : block_(other.block_), first_(other.first_), count_(other.count_), owned_(other.owned_) {
    // A read list is made again from its records when asked for.
    if (other.owned_ && other.list_) list_ = std::make_unique<TAttributesList>(*other.list_);
}

CAttributes& CAttributes::operator=(const CAttributes& other) {
    if (this == &other) return *this;
    CAttributes copy(other);
    return *this = std::move(copy);
}

void CAttributes::Clear() {
    block_.reset();
    first_ = count_ = 0;
    owned_ = true;
    if (list_) list_->clear();
}

const TAttributesList& CAttributes::List() const {
    if (!list_) list_ = std::make_unique<TAttributesList>();
    // A read list is made on first use; a size other than count_ means it is not made yet. Each
    // entry takes its own reference to the block.
    if (Read() && list_->size() != count_) {
        list_->clear();
        list_->reserve(count_);
        for (uint32_t i = 0; i < count_; ++i)
            list_->emplace_back(*block_.get(), block_->Record(first_ + i));
    }
    return *list_;
}

TAttributesList& CAttributes::Own() {
    if (owned_ || !block_) {
        owned_ = true;
        if (!list_) list_ = std::make_unique<TAttributesList>();
        return *list_;
    }
    // The list must be filled while the block is still attached, since its records are the source.
    // Dropping block_ afterwards does no harm: the entries hold references of their own.
    static_cast<const CAttributes*>(this)->List();
    owned_ = true;
    block_.reset();
    return *list_;
}

size_t CAttributes::Size() const {
    // Answers from the record count while the attributes are still read ones, without making the
    // list.
    return Read() ? count_ : list_ ? list_->size() : 0;
}

// CNode

const UnicodeString& CNode::GetGuid() const {
    if (ownGuid_) return guid_ ? *guid_ : NoText();
    return block_->GuidText(index_);
}

UnicodeString CNode::GuidCopy() const {
    if (ownGuid_) return guid_ ? *guid_ : UnicodeString();
    return block_->GuidTextCopy(index_);
}

// The parent is kept as a node number in the same block until a GUID is set explicitly; a node
// without parent gives the empty text.
const UnicodeString& CNode::GetParentGuid() const {
    if (ownParentGuid_) return parentGuid_ ? *parentGuid_ : NoText();
    return parent_ == kNoParent ? NoText() : block_->GuidText(parent_);
}

void CNode::SetGuidFromAttribute(size_t index) {
    if (index >= attributes_.Size()) throw ERangeError(u"The node has no attribute at that index");
    SetGuid(attributes_.List()[index].GetValue());
}

}  // namespace XML

namespace VARN_M {

AnsiString FindAttributeValue(const UnicodeString& name, const XML::CAttributes& attributes) {
    AnsiString value;
    bool found = false;
    attributes.ForEach([&](const XML::CAttributeRef& a) {
        // The first attribute of that name wins and later duplicates are passed over. A missing
        // attribute and an empty value both give the empty text, so the caller cannot tell them
        // apart.
        if (found || a.GetName() != name) return;
        found = true;
        value = a.AnsiValue();
    });
    return value;
}

}  // namespace VARN_M
