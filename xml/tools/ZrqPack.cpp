// zenta-zrq-pack SOURCE TARGET: packs a file, its bytes unchanged, as the single entry of a
// data-file container (.zrq) under the container password in force, and checks that the
// container gives those bytes back. The build makes the add-in's shipped translation file with it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "instrument/AWU_ZipWriter.h"
#include "instrument/VARN_M_Container.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zenta-zrq-pack SOURCE TARGET\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zenta-zrq-pack: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const UnicodeString source(drivemap::ToWindows(argv[1]));
    const UnicodeString target(drivemap::ToWindows(argv[2]));

    const AnsiString password = VARN_M::GetContainerPassword();
    HZIP zip = AWU::CreateZipFile(target, password.c_str());
    if (!zip) {
        std::fprintf(stderr, "zenta-zrq-pack: cannot create %s\n", argv[2]);
        return 1;
    }
    const uint32_t added = AWU::AddFileToZip(zip, VARN_M::kContainerEntryName, source);
    const uint32_t closed = AWU::CloseZipFile(zip);
    // The container reader stops at the first zero byte, so such a file cannot be packed.
    const bool same = added == AWU::kZipOk && closed == AWU::kZipOk &&
                      bytes.find('\0') == std::string::npos && VARN_M::ReadContainerFile(target).str() == bytes;
    if (!same) {
        DeleteFileW(target.c_str());
        std::fprintf(stderr, "zenta-zrq-pack: %s could not be packed into %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
