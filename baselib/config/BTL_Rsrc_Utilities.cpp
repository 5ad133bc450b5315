#include "baselib/config/BTL_Rsrc_Utilities.h"

#include <cstdio>
#include <memory>

#include "platform/vcl/AnsiString.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Version.h"

namespace BTL {
namespace {

// Captions and labels would take a single "&" as an accelerator.
UnicodeString DoubleAmpersands(const UnicodeString& s) {
    UnicodeString r;
    for (char16_t c : s.str()) {
        r += c;
        if (c == u'&') r += c;
    }
    return r;
}

UnicodeString CreationDate(const UnicodeString& fileName) {
    FILETIME created{0, 0};
    HANDLE h = CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        GetFileTime(h, &created, nullptr, nullptr);
        CloseHandle(h);
    }
    SYSTEMTIME st{1601, 1, 1, 1, 0, 0, 0, 0};
    if (!FileTimeToSystemTime(&created, &st)) st = SYSTEMTIME{1601, 1, 1, 1, 0, 0, 0, 0};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%4.4d_%2.2d_%2.2d", st.wYear, st.wMonth, st.wDay);
    return UnicodeString(buf);
}

}  // namespace

bool ReadVersionInfoTagged(const UnicodeString& fileName, CVersionInfo& info, int tag) {
    DWORD dummy = 0;
    DWORD size = GetFileVersionInfoSizeW(fileName.c_str(), &dummy);
    if (size == 0) return false;
    info.Tag = tag;
    info.FileName = fileName;
    std::unique_ptr<char[]> block(new char[size]);
    if (!GetFileVersionInfoW(fileName.c_str(), 0, size, block.get())) return false;

    void* buffer = nullptr;
    UINT length = 0;
    DWORD translation = 0xFFFFFFFFu;  // matches no string table
    if (VerQueryValueW(block.get(), u"\\VarFileInfo\\Translation", &buffer, &length) && length >= 4)
        translation = *static_cast<DWORD*>(buffer);
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%.4X%.4X\\", translation & 0xFFFF, translation >> 16);

    auto query = [&](const char* name, const UnicodeString& fallback) {
        UnicodeString sub = UnicodeString(prefix) + name;
        void* value = nullptr;
        UINT len = 0;
        if (!VerQueryValueW(block.get(), sub.c_str(), &value, &len) || !value) return fallback;
        // The strings pass through their 8-bit form in the system code page.
        UnicodeString wide(static_cast<const char16_t*>(value));
        return UnicodeString(AnsiString(wide));
    };
    info.ProductName = DoubleAmpersands(query("ProductName", u"PRODUCTNAME_UNKNOWN"));
    info.OriginalFilename = query("OriginalFilename", u"ORIGINAL_FILENAME_UNKNOWN");
    info.InternalName = query("InternalName", u"INERNAL_NAME_UNKNOWN");
    info.Author = query("Autor", u"AUTHOR_UNKNOWN");
    info.FileVersion = query("FileVersion", u"FILEVERSION_UNKOWN");
    UnicodeString date = query("Dateidatum", UnicodeString());
    info.FileDate = date.IsEmpty() ? CreationDate(fileName) : date;
    info.Builder = query("Builder", u"BUILDER_UNKNOWN");
    info.FileDescription = query("FileDescription", u"DESCRIPTION_UNKNOWN");
    // No default text exists for the legal notice: a missing one stays empty.
    info.LegalCopyright = DoubleAmpersands(query("LegalCopyright", UnicodeString()));
    info.CompanyName = DoubleAmpersands(query("CompanyName", u"COMPANYNAME_UNKONWN"));
    info.ProductVersion = query("ProductVersion", u"PRODUCTVERSION_UNKNOWN");
    info.LegalTrademarks = DoubleAmpersands(query("LegalTrademarks", u"Not available!"));
    info.Comments = DoubleAmpersands(query("Comments", u"COMMENTS_UNKNOWN"));
    return true;
}

bool ReadVersionInfo(const UnicodeString& fileName, CVersionInfo& info) {
    return ReadVersionInfoTagged(fileName, info, 0);
}

bool ReadVersionInfo(const char16_t* fileName, CVersionInfo& info) {
    return ReadVersionInfoTagged(UnicodeString(fileName), info, 0);
}

}  // namespace BTL
