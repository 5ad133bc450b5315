#include "xml/XML_NodeModel.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/win/CodePage.h"

namespace XML {

SharedName ShareName(std::string_view utf8) {
    // Bounded, because the names come from outside: past these, names are not shared.
    constexpr size_t kMostNames = 4096, kLongestName = 64;
    if (utf8.empty() || utf8.size() > kLongestName) return {};
    static std::mutex guard;
    // Never freed: a shared name may be referred to by any attribute at any time. Map nodes keep
    // their place, so the texts do too.
    static auto* names = new std::unordered_map<std::string, UnicodeString>();
    std::lock_guard<std::mutex> lock(guard);
    auto found = names->find(std::string(utf8));
    if (found != names->end()) return {&found->second};
    if (names->size() >= kMostNames) return {};
    return {&names->emplace(std::string(utf8), UnicodeString(codepage::Utf8ToUtf16(utf8))).first->second};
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
