// Any bytes as a file the platform reads by name: a style file (checked, then loaded with its
// colours) and a module's version record (its size, the block, and every kind of query on it).
// The version record's magic comes before the bytes in every other input, so that the record
// itself is reached. A style file that is none raises the style engine's error, which is the
// promised answer; nothing may crash or read past what was read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzDriveC.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Themes.h"
#include "platform/win/Version.h"

namespace {

void ReadVersion(const std::u16string& file) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
    if (size == 0) return;
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(file.c_str(), handle, size, block.data())) return;
    void* value = nullptr;
    UINT length = 0;
    VerQueryValueW(block.data(), u"\\", &value, &length);
    if (!VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length) || length != 4) return;
    for (const char16_t* name : {u"FileVersion", u"ProductName", u"Comments", u"Missing"}) {
        static const char16_t kHex[] = u"0123456789ABCDEF";
        const DWORD t = *static_cast<const DWORD*>(value);
        const unsigned code = ((t & 0xFFFF) << 16) | (t >> 16);
        std::u16string query = u"\\StringFileInfo\\";
        for (int i = 7; i >= 0; --i) query += kHex[(code >> (i * 4)) & 0xF];
        query += u"\\";
        query += name;
        void* text = nullptr;
        if (VerQueryValueW(block.data(), query.c_str(), &text, &length) && length > 0) {
            // The text ends where its length says.
            volatile char16_t last = static_cast<const char16_t*>(text)[length - 1];
            (void)last;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string style = fuzzing::WriteOnDriveC("a.vsf", data, size);
    try {
        if (TStyleManager::IsValidStyle(style)) TStyleManager::LoadFromFile(style);
    } catch (const EStyleEngineException&) {
    }
    ReadVersion(style);
    std::string record = ZENTA_VERSION_MAGIC_A ZENTA_VERSION_MAGIC_B;
    record.append(reinterpret_cast<const char*>(data), size);
    ReadVersion(fuzzing::WriteOnDriveC("module.bin", reinterpret_cast<const uint8_t*>(record.data()), record.size()));
    return 0;
}
