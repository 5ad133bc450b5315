/*
 * Turns an error code into text from one of two sources. A code alone is put to FormatMessageW; a
 * code with a function name is looked up in that function's section of the language's text file.
 * Where a source has no text, an English sentence built here stands in.
 */
#include "baselib/system/Win_error.h"

#include "baselib/config/BTL_INI_WIN_IniFile.h"
#include "baselib/config/Btl_language.h"
#include "baselib/config/Btl_paths.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/FormatMessage.h"
#include "platform/win/Kernel32.h"

namespace WIN {

UnicodeString GetSystemMessage(unsigned long code) {
    constexpr DWORD kSize = 1024;
    char16_t buffer[kSize] = {};
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, static_cast<DWORD>(code), LANG_USER_DEFAULT, buffer,
                               kSize, nullptr);
    if (n == 0) return u"The function 'FormatMessage' fails.";
    return UnicodeString(buffer);
}

UnicodeString GetErrorMessage(unsigned long code) { return GetSystemMessage(code); }

UnicodeString GetErrorMessage(unsigned long code, const UnicodeString& functionName) {
    // Without a function name there is no section to search, so the system's text serves.
    if (functionName.IsEmpty()) return GetSystemMessage(code);
    UnicodeString path = BTL::GetProgramIDSPath() + u"WIN_Error" + u"_" + BTL::ReadLanguage(UnicodeString()) + u".ids";
    BTL::CWIN_IniFile ini(path, functionName);
    if (!ini.FileExists()) return u"WIN-Error-IDS File is missing.";
    // Code 5 for "Foo" reads key "5" in section "Foo"; an empty answer becomes "Unexpected error 5
    // in Foo."
    UnicodeString text = ini.ReadEscSeqString(UnicodeString(std::to_string(code).c_str()), UnicodeString());
    if (text.IsEmpty())
        text = Format(u"Unexpected error %d in %s.", {static_cast<int64_t>(code), functionName});
    return text;
}

UnicodeString GetLastError() { return GetSystemMessage(::GetLastError()); }

}  // namespace WIN
