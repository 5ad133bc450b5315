// Any bytes as a text that may be Rich Text Format, turned into plain text by the library's
// converter (with either line break) and the import's; the result is never longer than what it
// came from plus its line breaks. Nothing may crash or overflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "baselib/strings/BTL_CRTF2Plain.h"
#include "instrument/VARN_M_Parsing.h"
#include "platform/win/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const UnicodeString& text : {UnicodeString::FromUtf8(bytes), UnicodeString(codepage::ToUtf16(bytes, CP_ACP))}) {
        // Inputs that start like RTF are the interesting ones; give every input the chance.
        for (const UnicodeString& t : {text, u"{\\rtf1 " + text}) {
            UnicodeString plain = BTL::CRTF2Plain(t, u"\n").Convert();
            UnicodeString crlf = BTL::CRTF2Plain(t, u"\r\n").Convert();
            if (plain.Length() > 2 * t.Length() + 2 || crlf.Length() > 3 * t.Length() + 2) std::abort();
            VARN_M::RtfToPlainText(t);
        }
    }
    return 0;
}
