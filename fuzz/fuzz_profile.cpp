// Any bytes as an ini file (8-bit or UTF-16 with its mark), read through the private-profile
// functions with buffers of every small size and exactly the size asked for, so that the
// sanitizer sees a write one place past them; then a key written and read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzDriveC.h"
#include "platform/win/CodePage.h"
#include "platform/win/Profile.h"

namespace {

// A read into a heap buffer of exactly size units. A list whose full form (count full, without
// its closing zero) does not fit must come cut, ending in two zeros with the count size - 2.
template <class C, class Read>
DWORD Exact(DWORD size, long full, Read read) {
    std::unique_ptr<C[]> buf(new C[size]);
    DWORD n = read(buf.get(), size);
    if (n > size - 1) std::abort();
    if (buf[n] != 0) std::abort();
    if (full >= 0 && static_cast<unsigned long>(full) + 1 > size && size >= 2 &&
        (n != size - 2 || buf[size - 1] != 0 || buf[size - 2] != 0))
        std::abort();
    return n;
}

// The names of a list of zero-ended names. A list cut at the read limit may end without the
// zero of its last name: that name ends with the list.
std::vector<std::u16string> Split(const std::u16string& list) {
    std::vector<std::u16string> out;
    for (size_t at = 0; at < list.size() && list[at];) {
        const size_t end = std::min(list.find(u'\0', at), list.size());
        out.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::u16string FullList(const char16_t* section, const char16_t* file) {
    std::u16string buf(profile::kMaxRead + 1, u'\0');
    DWORD n = GetPrivateProfileStringW(section, nullptr, nullptr, buf.data(), static_cast<DWORD>(buf.size()), file);
    return buf.substr(0, n);
}

std::string FullListA(const char* section, const char* file) {
    std::string buf(profile::kMaxRead + 1, '\0');
    DWORD n = GetPrivateProfileStringA(section, nullptr, nullptr, buf.data(), static_cast<DWORD>(buf.size()), file);
    return buf.substr(0, n);
}

std::u16string FullSection(const char16_t* section, const char16_t* file) {
    std::u16string buf(profile::kMaxRead + 1, u'\0');
    DWORD n = GetPrivateProfileSectionW(section, buf.data(), static_cast<DWORD>(buf.size()), file);
    return buf.substr(0, n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string name = fuzzing::WriteOnDriveC("in.ini", data, size);
    const char16_t* file = name.c_str();
    const char* fileA = "C:\\in.ini";
    const std::u16string sectionList = FullList(nullptr, file);
    const long sectionsA = static_cast<long>(FullListA(nullptr, fileA).size());
    std::vector<std::u16string> sections = Split(sectionList);
    for (DWORD s = 1; s <= 12; ++s) {
        Exact<char16_t>(s, static_cast<long>(sectionList.size()),
                        [&](char16_t* b, DWORD n) { return GetPrivateProfileStringW(nullptr, nullptr, nullptr, b, n, file); });
        Exact<char>(s, sectionsA, [&](char* b, DWORD n) { return GetPrivateProfileStringA(nullptr, nullptr, nullptr, b, n, fileA); });
    }
    for (size_t i = 0; i < sections.size() && i < 8; ++i) {
        const char16_t* section = sections[i].c_str();
        const std::u16string keyList = FullList(section, file), lines = FullSection(section, file);
        std::vector<std::u16string> keys = Split(keyList);
        for (DWORD s = 1; s <= 12; ++s) {
            Exact<char16_t>(s, static_cast<long>(keyList.size()),
                            [&](char16_t* b, DWORD n) { return GetPrivateProfileStringW(section, nullptr, nullptr, b, n, file); });
            Exact<char16_t>(s, static_cast<long>(lines.size()),
                            [&](char16_t* b, DWORD n) { return GetPrivateProfileSectionW(section, b, n, file); });
        }
        const std::string sectionA = codepage::FromUtf16(sections[i], CP_ACP);
        const long keysA = static_cast<long>(FullListA(sectionA.c_str(), fileA).size());
        for (DWORD s = 1; s <= 12; ++s)
            Exact<char>(s, keysA, [&](char* b, DWORD n) { return GetPrivateProfileStringA(sectionA.c_str(), nullptr, nullptr, b, n, fileA); });
        for (size_t k = 0; k < keys.size() && k < 8; ++k) {
            const char16_t* key = keys[k].c_str();
            const std::string keyA = codepage::FromUtf16(keys[k], CP_ACP);
            for (DWORD s = 1; s <= 6; ++s) {
                Exact<char16_t>(s, -1, [&](char16_t* b, DWORD n) { return GetPrivateProfileStringW(section, key, u"default", b, n, file); });
                Exact<char>(s, -1, [&](char* b, DWORD n) {
                    return GetPrivateProfileStringA(sectionA.c_str(), keyA.c_str(), "default", b, n, fileA);
                });
            }
            GetPrivateProfileIntW(section, key, 7, file);
        }
    }
    if (!sections.empty()) {
        const char16_t* section = sections[0].c_str();
        if (WritePrivateProfileStringW(section, u"fuzz key", u"fuzz value", file)) {
            std::u16string back(32, u'\0');
            DWORD n = GetPrivateProfileStringW(section, u"fuzz key", u"", back.data(), 32, file);
            if (back.substr(0, n) != u"fuzz value") std::abort();
        }
    }
    return 0;
}
