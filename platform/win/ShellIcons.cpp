/*
 * Reads the image sizes of icons and hands out handles that remember a source name and one size;
 * no pixels are kept. Files, resources and byte blocks all pass the same layout check, then the
 * image nearest the wanted size is chosen and stored as an IconHandle in the handle table. Icons
 * made from bitmaps skip the check and take the bitmap's size. Drawing and GetIconInfo read the
 * stored record back through the handle.
 */
#include "platform/win/ShellIcons.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/CodePage.h"
#include "platform/win/DataFile.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Handles.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Resources.h"
#include "platform/win/ShellAssociations.h"

namespace {

class IconHandle : public win::HandleObject {
public:
    shell::IconInfo info;
};

struct Image {
    int width;
    int height;
};

// The images of an icon file: a 6-byte header (0, type 1, count), then 16 bytes per image
// whose data must lie inside the file's size. Anything else is no icon file. The bytes hold
// at least the header and its entries.
std::vector<Image> IconImagesOf(const unsigned char* bytes, size_t available, uint64_t size) {
    // `available` counts the bytes in memory, `size` the whole source. They differ for files,
    // where only the header and entries are loaded but the data ranges are checked against the
    // file's length.
    if (!bytes || available < 6) return {};
    const int type = bytes[2] | bytes[3] << 8;
    const int count = bytes[4] | bytes[5] << 8;
    // The count is checked against the loaded bytes before an entry is touched: three images need
    // 6 + 48 = 54 bytes.
    if (bytes[0] != 0 || bytes[1] != 0 || type != 1 || count == 0 || 6 + 16 * static_cast<size_t>(count) > available)
        return {};
    std::vector<Image> images;
    for (int i = 0; i < count; ++i) {
        const unsigned char* e = bytes + 6 + 16 * static_cast<size_t>(i);
        // The numbers are little-endian. The top byte is widened to unsigned first, as shifting it
        // as an int could reach the sign bit.
        const uint32_t length = e[8] | e[9] << 8 | e[10] << 16 | static_cast<uint32_t>(e[11]) << 24;
        const uint32_t offset = e[12] | e[13] << 8 | e[14] << 16 | static_cast<uint32_t>(e[15]) << 24;
        // Testing the offset first keeps size - offset from wrapping. In 1000 bytes, offset 900
        // allows a length of 100 but not 101. One bad entry rejects the whole icon.
        if (length == 0 || offset > size || length > size - offset) return {};
        // A side of 256 does not fit in the byte and is stored as 0.
        images.push_back({e[0] ? e[0] : 256, e[1] ? e[1] : 256});
    }
    return images;
}

// Only the header and the entries are read: a large program file is not read through.
std::vector<Image> IconImages(const std::u16string& file) {
    std::string host = drivemap::ToHost(file);
    if (host.empty()) return {};
    const int fd = win::OpenDataFile(host, O_RDONLY);
    if (fd < 0) return {};
    struct stat st;
    // If fstat fails, the size is 0, nothing is read, and the descriptor is still closed below.
    const off_t size = fstat(fd, &st) == 0 ? st.st_size : 0;
    unsigned char head[6];
    std::vector<unsigned char> bytes;
    if (size >= 6 && pread(fd, head, 6, 0) == 6) {
        const size_t entries = 6 + 16 * static_cast<size_t>(head[4] | head[5] << 8);
        // The count is 16 bits, so at most 1,048,566 bytes are loaded. A file shorter than its own
        // entries, or a short read, leaves the vector empty, which the layout check turns into no
        // images.
        bytes.resize(static_cast<uint64_t>(size) < entries ? 0 : entries);
        if (!bytes.empty() && pread(fd, bytes.data(), entries, 0) != static_cast<ssize_t>(entries)) bytes.clear();
    }
    ::close(fd);
    return IconImagesOf(bytes.data(), bytes.size(), static_cast<uint64_t>(size));
}

// The image nearest to the wanted size.
const Image& Nearest(const std::vector<Image>& images, int wanted) {
    // The list must not be empty, so callers check that first. On a tie the earlier image stays:
    // with 16 and 48 listed and 32 wanted, 16 is taken. The result points into the caller's vector
    // and lives no longer than it.
    const Image* best = &images.front();
    for (const Image& im : images)
        if (std::abs(im.width - wanted) < std::abs(best->width - wanted)) best = &im;
    return *best;
}

HICON MakeIcon(const std::u16string& file, const Image& image) {
    auto h = std::make_unique<IconHandle>();
    h->info = {file, image.width, image.height};
    return win::AddHandle(std::move(h));
}

constexpr int kLarge = 32;
constexpr int kSmall = 16;

}  // namespace

HICON ExtractIconW(HINSTANCE, LPCWSTR file, UINT index) {
    if (!file) return nullptr;
    std::vector<Image> images = IconImages(file);
    // This value is a count, 0 or 1, and not a handle to draw with or destroy.
    if (index == 0xFFFFFFFFu) return reinterpret_cast<HICON>(static_cast<uintptr_t>(images.empty() ? 0 : 1));
    if (images.empty() || index != 0) return nullptr;
    return MakeIcon(file, Nearest(images, kLarge));
}

HICON ExtractIconA(HINSTANCE instance, LPCSTR file, UINT index) {
    if (!file) return nullptr;
    std::u16string wide = codepage::ToUtf16(file);
    return ExtractIconW(instance, wide.c_str(), index);
}

UINT ExtractIconExW(LPCWSTR file, int index, HICON* large, HICON* small, UINT count) {
    if (!file) return 0;
    std::vector<Image> images = IconImages(file);
    // However many images a file holds, they are sizes of one icon, so only index 0 can be
    // extracted.
    const UINT icons = images.empty() ? 0 : 1;
    if (index == -1 && !large && !small) return icons;
    if (index != 0 || icons == 0 || count == 0) return 0;
    // The large and small icons are separate handles, each to be destroyed on its own. The result
    // counts icons, so it is 1 even when both are filled.
    if (large) large[0] = MakeIcon(file, Nearest(images, kLarge));
    if (small) small[0] = MakeIcon(file, Nearest(images, kSmall));
    return 1;
}

HICON ExtractAssociatedIconW(HINSTANCE instance, LPWSTR path, WORD* index) {
    if (!path) return nullptr;
    // A file with its own icon returns here, with path and index left untouched.
    if (HICON own = ExtractIconW(instance, path, index ? *index : 0)) return own;
    char16_t program[MAX_PATH] = {};
    // The program goes into a local buffer because path is both input and output; it is
    // overwritten only once the program has yielded an icon.
    if (reinterpret_cast<intptr_t>(FindExecutableW(path, nullptr, program)) <= 32) return nullptr;
    HICON icon = ExtractIconW(instance, program, 0);
    if (icon) {
        std::u16string p(program);
        p.copy(path, std::min<size_t>(p.size(), MAX_PATH - 1));
        path[std::min<size_t>(p.size(), MAX_PATH - 1)] = 0;
        if (index) *index = 0;
    }
    return icon;
}

HICON LoadIconW(HINSTANCE module, LPCWSTR name) {
    // Only text names are taken, as the name becomes part of the icon's recorded source.
    if (!name || IsIntResource(name)) return nullptr;
    HRSRC resource = FindResourceW(module, name, MakeIntResourceW(kRtGroupIcon));
    if (!resource) return nullptr;
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(module, resource)));
    const DWORD size = SizeofResource(module, resource);
    // The whole resource is in memory, so its size serves as both the loaded and the total length.
    std::vector<Image> images = IconImagesOf(bytes, size, size);
    if (images.empty()) return nullptr;
    return MakeIcon(u"res:" + std::u16string(name), Nearest(images, kLarge));
}

HICON CreateIconIndirect(ICONINFO* info) {
    // A null info also leaves color null, so the check below stops before reading the mask. The
    // mask only has to be present; its size plays no part.
    auto* color = info ? static_cast<TBitmap*>(info->hbmColor) : nullptr;
    if (!color || !info->hbmMask || color->GetEmpty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return MakeIcon(u"bitmap", Image{color->GetWidth(), color->GetHeight()});
}

HICON CopyIcon(HICON icon) {
    auto* h = win::FindHandleAs<IconHandle>(icon);
    if (!h) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto copy = std::make_unique<IconHandle>();
    // The copy has its own record, so destroying one handle leaves the other usable.
    copy->info = h->info;
    return win::AddHandle(std::move(copy));
}

BOOL DestroyIcon(HICON icon) {
    // The lookup by type refuses handles that are not icons before anything is removed.
    if (!win::FindHandleAs<IconHandle>(icon)) return FALSE;
    return win::RemoveHandle(icon) ? TRUE : FALSE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT) {
    auto* h = win::FindHandleAs<IconHandle>(icon);
    auto* canvas = static_cast<TCanvas*>(dc);
    if (!h || !canvas) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A zero width or height is replaced by the image's own, each separately: 0 by 20 for a 32 by
    // 32 image draws 32 by 20. An icon from the resource MAIN is recorded as "icon:res:MAIN".
    canvas->Draw(x, y, UnicodeString(u"icon:") + UnicodeString(h->info.file), width ? width : h->info.width,
                 height ? height : h->info.height);
    return TRUE;
}

namespace shell {

bool GetIconInfo(HICON icon, IconInfo& info) {
    auto* h = win::FindHandleAs<IconHandle>(icon);
    // On failure the caller's info keeps its old contents.
    if (!h) return false;
    info = h->info;
    return true;
}

HICON IconFromBytes(const unsigned char* bytes, size_t size, const std::u16string& name) {
    std::vector<Image> images = IconImagesOf(bytes, size, size);
    return images.empty() ? nullptr : MakeIcon(name, Nearest(images, kLarge));
}

}  // namespace shell
