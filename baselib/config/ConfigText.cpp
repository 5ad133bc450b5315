/*
 * Gives the configuration units one narrow set of text functions, nearly all of them passed
 * straight on to the library's string and code-page helpers. Nothing is kept between calls.
 */
#include "baselib/config/ConfigText.h"

#include "baselib/strings/Btl_str_utilitiesw.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel32.h"

namespace BTL::configtext {

UnicodeString InsertEscapes(const UnicodeString& s) { return BTL::InsertEscapeSequences(s); }

UnicodeString ApplyEscapes(const UnicodeString& s) { return BTL::ApplyEscapeSequences(s); }

UnicodeString FormatPicture(const UnicodeString& picture, int64_t value) { return BTL::FormatInt64(picture, value); }

UnicodeString BytesToHex(const std::string& bytes) {
    return BTL::BinaryDataToHexW(bytes.data(), static_cast<int>(bytes.size()));
}

std::string HexToBytes(const UnicodeString& hex) { return BTL::HexToBinaryData(hex).str(); }

bool HexToInt(const UnicodeString& text, int& value) { return BTL::HexToInt(text, value); }

double ToDoubleDef(const UnicodeString& text, double defaultValue) {
    return static_cast<double>(BTL::ToDoubleDef(text, defaultValue));
}

bool FileReadOnly(const UnicodeString& fileName) {
    DWORD a = GetFileAttributesW(fileName.c_str());
    // The invalid value has every bit set, so without the first test a missing file would count as
    // read-only.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

UnicodeString Utf8AsAnsi(const UnicodeString& text) {
    // U+00E9 becomes the UTF-8 bytes C3 A9, which code page 1252 shows as two characters; the
    // result depends on the system's ANSI code page.
    return UnicodeString(codepage::ToUtf16(codepage::Utf16ToUtf8(text.str()), CP_ACP));
}

UnicodeString AnsiAsUtf8(const UnicodeString& text) {
    return UnicodeString(codepage::Utf8ToUtf16(codepage::FromUtf16(text.str(), CP_ACP)));
}

}  // namespace BTL::configtext
