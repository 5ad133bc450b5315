// The user's shell folders (SHGetFolderPathW and friends), mapped to their XDG places:
//   desktop (0, 16)            $XDG_DESKTOP_DIR, else ~/Desktop
//   documents (5)              $XDG_DOCUMENTS_DIR, else ~/Documents
//   pictures (39), music (13)  $XDG_PICTURES_DIR / $XDG_MUSIC_DIR, else ~/Pictures, ~/Music
//   application data (26)      $XDG_CONFIG_HOME, else ~/.config
//   local application data (28) $XDG_DATA_HOME, else ~/.local/share
//   profile (40)               $HOME
//   shared documents (46)      $XDG_PUBLICSHARE_DIR, else ~/Public
//   program data (35), program files (38, 42), Windows (36), system (37): C:\ProgramData,
//   C:\Program Files, C:\Program Files (x86), C:\Windows, C:\Windows\System32 of the drive mapping.
// ~ is $HOME, else the user's home in the password database; without either, the folders below it
// are unknown (never a place in the shared temporary folder).
// Paths are Windows paths without a trailing backslash. The places are read at every call, so a
// test that sets the variables (or overrides a folder) sees its own folders.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

using HRESULT = LONG;

constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_MYDOCUMENTS = 0x0005;
constexpr int CSIDL_MYMUSIC = 0x000D;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_WINDOWS = 0x0024;
constexpr int CSIDL_SYSTEM = 0x0025;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
constexpr int CSIDL_MYPICTURES = 0x0027;
constexpr int CSIDL_PROFILE = 0x0028;
constexpr int CSIDL_PROGRAM_FILESX86 = 0x002A;
constexpr int CSIDL_COMMON_DOCUMENTS = 0x002E;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr int CSIDL_FLAG_MASK = 0xFF00;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

// Fills path (MAX_PATH characters) with the folder. S_OK, E_INVALIDARG for a folder the platform
// does not know, and S_FALSE when the folder does not exist (with CSIDL_FLAG_CREATE it is made).
HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path);
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create);

namespace shellfolders {

// Puts a folder (Windows path) in place of its XDG place until Reset.
void Override(int csidl, const std::u16string& winPath);
void Reset();

}  // namespace shellfolders
