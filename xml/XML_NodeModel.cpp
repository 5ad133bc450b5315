#include "xml/XML_NodeModel.h"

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
