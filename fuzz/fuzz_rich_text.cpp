// Any bytes as a document a rich edit is given (a read-me or first-use document), as UTF-8 and as
// 8-bit text, read by the platform's rich-text reader directly and through a rich edit. Every
// character of the text comes from at least one character of the document, so the text is never
// longer than the document. Nothing may raise, crash or overflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/vcl/RichText.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const UnicodeString& text : {UnicodeString::FromUtf8(bytes), UnicodeString(codepage::ToUtf16(bytes, CP_ACP))}) {
        // Inputs that start like a rich-text document are the interesting ones; give every input the chance.
        for (const UnicodeString& document : {text, u"{\\rtf1 " + text}) {
            if (RichTextToPlain(document).Length() > document.Length()) std::abort();
            // The lines of a rich edit, where a line break becomes two characters.
            TRichEdit edit;
            edit.GetLines()->Text(document);
            if (edit.GetText().Length() > 2 * document.Length() + 2) std::abort();
        }
    }
    return 0;
}
