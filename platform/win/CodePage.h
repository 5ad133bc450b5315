// Text encodings: the one place where UTF-16, UTF-8 and the 8-bit code pages meet.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/WinTypes.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_UTF7 = 65000;
constexpr UINT CP_UTF8 = 65001;
constexpr UINT CP_WINDOWS_1252 = 1252;
constexpr UINT CP_ISO_8859_1 = 28591;
constexpr UINT CP_US_ASCII = 20127;

namespace codepage {

// The ANSI code page of the regional settings (1252 unless set otherwise).
UINT AnsiCodePage();

// Text of characters below 0x80 only: the same in UTF-8, UTF-16 and every 8-bit code page, so
// it needs no conversion.
inline bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
inline bool IsAscii(std::u16string_view s) {
    for (char16_t c : s)
        if (c >= 0x80) return false;
    return true;
}

// True for the code pages this platform can convert (CP_ACP, 1252, 28591, 20127, 65001).
bool IsSupported(UINT codePage);
// True for those of one byte a character (1252, 28591, 20127; CP_ACP when it is one of them).
bool IsSingleByte(UINT codePage);
// What a character of the basic plane becomes on its way to the code page and back: itself, the
// character its byte stands for, or "?" for one the code page cannot hold. Unchanged for a code
// page that is not single-byte.
char16_t RoundTrip(char16_t unit, UINT codePage);

// 8-bit text of the code page to UTF-16. Bytes a single-byte code page leaves undefined map to
// the C1 control of the same value, as the platform does.
std::u16string ToUtf16(std::string_view bytes, UINT codePage = CP_ACP);

// UTF-16 to the code page; what the code page cannot hold becomes `defaultChar`, and
// `usedDefault` (when given) tells whether that happened.
std::string FromUtf16(std::u16string_view text, UINT codePage = CP_ACP, char defaultChar = '?',
                      bool* usedDefault = nullptr);

// UTF-8 to the code page in one pass, as FromUtf16(Utf8ToUtf16(utf8), codePage) gives it.
std::string Utf8ToAnsi(std::string_view utf8, UINT codePage = CP_ACP);
// The same into out (not holding the UTF-8), in the room it has where that suffices.
void Utf8ToAnsi(std::string_view utf8, UINT codePage, std::string& out);

// UTF-8 <-> UTF-16. Malformed input (bad UTF-8, lone surrogates) becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);
// Offset of the first byte that does not belong to well-formed UTF-8; npos when all is well.
size_t FirstBadUtf8(std::string_view s);
// Copies the bytes to out (room for all of them) and checks them on the way: the answer is
// FirstBadUtf8's (the copy stops there), and firstNul (when given) receives the offset of the
// first NUL before it, npos for none.
size_t CopyCheckedUtf8(std::string_view s, char* out, size_t* firstNul);

}  // namespace codepage

// The Win32 conversion calls over the same tables. Sizes are in units of the output; a size of
// 0 asks for the needed size. -1 as input length means "up to and including the terminator".
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, char16_t* dst, int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefault);
UINT GetACP();
