// Icons taken from files. The icons this platform knows are those of icon files (".ico" by
// content: one icon per file, holding images of several sizes); other files have none. An icon
// handle is the caller's until DestroyIcon. A device context here is the recording canvas it
// names (a TCanvas*): DrawIconEx records the icon drawn.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

using HICON = void*;
using HDC = void*;
using HBRUSH = void*;
using HBITMAP = void*;  // a TBitmap*

constexpr UINT DI_NORMAL = 0x0003;

// Index 0xFFFFFFFF: the number of icons in the file (as a handle value). Else the icon of the
// index with its large image, or null.
HICON ExtractIconW(HINSTANCE instance, LPCWSTR file, UINT index);
HICON ExtractIconA(HINSTANCE instance, LPCSTR file, UINT index);
// Index -1 with both arrays null: the number of icons. Else up to count icons from the index,
// large and small images into the arrays given; the number of icons extracted.
UINT ExtractIconExW(LPCWSTR file, int index, HICON* large, HICON* small, UINT count);
// The file's own icon, else that of the program associated with it (whose path is then written
// into the buffer of 260 characters, with index 0); null when there is none.
HICON ExtractAssociatedIconW(HINSTANCE instance, LPWSTR path, WORD* index);
// An icon resource of the module (kind kRtGroupIcon, carrying the bytes of an icon file), its
// large image; null when the module has none or it holds no icon. Its file is "res:" + name.
constexpr unsigned kRtGroupIcon = 14;
HICON LoadIconW(HINSTANCE module, LPCWSTR name);
// An icon made of a colour bitmap and its mask (each a TBitmap*); its size is the colour
// bitmap's. Null when a bitmap is missing or empty.
struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
HICON CreateIconIndirect(ICONINFO* info);
// A second handle to the same icon, the caller's to destroy; null for no icon.
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH background, UINT flags);

namespace shell {

struct IconInfo {
    std::u16string file;  // the file it came from
    int width = 0;        // the image's own size
    int height = 0;
};
bool GetIconInfo(HICON icon, IconInfo& info);
// The first icon of the bytes of an icon file; null when they hold none. Its file is the name.
HICON IconFromBytes(const unsigned char* bytes, size_t size, const std::u16string& name);

}  // namespace shell
