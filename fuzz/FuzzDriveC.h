// Fuzz targets that read files: drive C: is a fresh folder of the process's own, removed at exit.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzing {

// The host folder behind C:, made on first use.
inline const std::string& DriveC() {
    static const std::string folder = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "fuzz-c-XXXXXX").string();
        const char* made = mkdtemp(tmpl.data());
        std::string path = made ? made : "/tmp";
        setenv("ZENTA_DRIVE_C", path.c_str(), 1);
        static struct Remover {
            std::string path;
            ~Remover() {
                std::error_code ec;
                std::filesystem::remove_all(path, ec);
            }
        } remover{path};
        return path;
    }();
    return folder;
}

// Writes the bytes as C:\<name> and answers its Windows name.
inline std::u16string WriteOnDriveC(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream(DriveC() + "/" + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return u"C:\\" + std::u16string(name.begin(), name.end());
}

}  // namespace fuzzing
