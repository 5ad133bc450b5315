#include "xml/XML_NodeModel.h"

#include <mutex>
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

const UnicodeString& CNameText::NoText() {
    static const UnicodeString none;
    return none;
}

void CNode::SetGuidFromAttribute(size_t index) {
    if (index >= attributes_.List().size()) throw ERangeError(u"The node has no attribute at that index");
    guid_ = UnicodeString();
    guidAttribute_ = index;
}

}  // namespace XML

namespace VARN_M {

AnsiString FindAttributeValue(const UnicodeString& name, const XML::CAttributes& attributes) {
    for (const XML::CAttribute& a : attributes.List()) {
        if (a.GetName() != name) continue;
        const std::u16string& v = a.GetValue().str();
        bool ascii = true;
        for (char16_t c : v)
            if (c >= 0x80) {
                ascii = false;
                break;
            }
        // Most values are ASCII, which every ANSI code page holds as it stands.
        if (ascii) return AnsiString(std::string(v.begin(), v.end()));
        return AnsiString(a.GetValue());
    }
    return AnsiString();
}

}  // namespace VARN_M
