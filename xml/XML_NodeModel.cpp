#include "xml/XML_NodeModel.h"

#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "platform/vcl/Exceptions.h"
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

}  // namespace

SharedName ShareName(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > kLongestName) return {};
    static std::mutex guard;
    // Never freed: a shared name may be referred to by any attribute at any time. Map nodes keep
    // their place, so the texts do too.
    static auto* names = new std::unordered_map<std::string, UnicodeString, NameHash, std::equal_to<>>();
    std::lock_guard<std::mutex> lock(guard);
    auto found = names->find(utf8);
    if (found != names->end()) return {&found->second};
    if (names->size() >= kMostNames) return {};
    return {&names->emplace(std::string(utf8), UnicodeString(codepage::Utf8ToUtf16(utf8))).first->second};
}

SharedName ShareName(std::u16string_view name) {
    if (name.empty() || name.size() > kLongestName) return {};
    char ascii[kLongestName];
    for (size_t i = 0; i < name.size(); ++i) {
        // Names beyond ASCII are rare: they go by their UTF-8 form.
        if (name[i] >= 0x80) return ShareName(std::string_view(codepage::Utf16ToUtf8(name)));
        ascii[i] = static_cast<char>(name[i]);
    }
    return ShareName(std::string_view(ascii, name.size()));
}

CNameText::CNameText(const UnicodeString& name) {
    if (name.IsEmpty()) return;
    if (const SharedName shared = ShareName(name.view()); shared.text) {
        bits_ = reinterpret_cast<uintptr_t>(shared.text);
        return;
    }
    bits_ = reinterpret_cast<uintptr_t>(new UnicodeString(name)) | kOwn;
}

CNameText::CNameText(const CNameText& other) : bits_(other.bits_) {
    if (bits_ & kOwn) bits_ = reinterpret_cast<uintptr_t>(new UnicodeString(*other.Text())) | kOwn;
}

const UnicodeString& NoText() {
    static const UnicodeString none;
    return none;
}

SharedText MakeSharedText(const UnicodeString& text) {
    return text.IsEmpty() ? nullptr : std::make_shared<const UnicodeString>(text);
}

using codepage::IsAscii;

// A document has millions of attributes: keep them at a name word, a text and two bytes.
static_assert(sizeof(void*) != 8 || sizeof(CAttribute) <= 48, "an attribute grew");

CAttribute::CAttribute(const CAttribute& other) : name_(other.name_), kind_(other.kind_), asciiValue_(other.asciiValue_) {
    if (asciiValue_)
        new (&ascii_) std::string(other.ascii_);
    else
        new (&wide_) UnicodeString(other.wide_);
}

CAttribute::CAttribute(CAttribute&& other) noexcept
    : name_(std::move(other.name_)), kind_(other.kind_), asciiValue_(other.asciiValue_) {
    if (asciiValue_)
        new (&ascii_) std::string(std::move(other.ascii_));
    else
        new (&wide_) UnicodeString(std::move(other.wide_));
}

CAttribute& CAttribute::operator=(const CAttribute& other) {
    if (this == &other) return *this;
    CAttribute copy(other);
    return *this = std::move(copy);
}

CAttribute& CAttribute::operator=(CAttribute&& other) noexcept {
    if (this == &other) return *this;
    name_ = std::move(other.name_);
    kind_ = other.kind_;
    if (asciiValue_ == other.asciiValue_) {
        if (asciiValue_)
            ascii_ = std::move(other.ascii_);
        else
            wide_ = std::move(other.wide_);
        return *this;
    }
    DestroyValue();
    asciiValue_ = other.asciiValue_;
    if (asciiValue_)
        new (&ascii_) std::string(std::move(other.ascii_));
    else
        new (&wide_) UnicodeString(std::move(other.wide_));
    return *this;
}

void CAttribute::DestroyValue() noexcept {
    if (asciiValue_)
        ascii_.~basic_string();
    else
        wide_.~UnicodeString();
}

AnsiString CAttribute::AnsiValue(UINT codePage) const {
    if (asciiValue_) return AnsiString(ascii_);
    const std::u16string& v = wide_.str();
    if (IsAscii(v)) return AnsiString(std::string(v.begin(), v.end()));
    return AnsiString(codepage::FromUtf16(v, codePage));
}

void CAttribute::SetValue(const AnsiString& value) {
    if (IsAscii(value.view())) {
        std::string bytes(value.str());
        DestroyValue();
        asciiValue_ = true;
        new (&ascii_) std::string(std::move(bytes));
        return;
    }
    UnicodeString wide(value);
    DestroyValue();
    asciiValue_ = false;
    new (&wide_) UnicodeString(std::move(wide));
}

void CAttribute::MakeWide() {
    if (!asciiValue_) return;
    UnicodeString wide(std::u16string(ascii_.begin(), ascii_.end()));
    DestroyValue();
    asciiValue_ = false;
    new (&wide_) UnicodeString(std::move(wide));
}

void CNode::SetGuidFromAttribute(size_t index) {
    if (index >= attributes_.List().size()) throw ERangeError(u"The node has no attribute at that index");
    attributes_.List()[index].MakeWide();
    guid_ = UnicodeString();
    guidAttribute_ = index;
}

}  // namespace XML

namespace VARN_M {

AnsiString FindAttributeValue(const UnicodeString& name, const XML::CAttributes& attributes) {
    for (const XML::CAttribute& a : attributes.List())
        if (a.GetName() == name) return a.AnsiValue();
    return AnsiString();
}

}  // namespace VARN_M
