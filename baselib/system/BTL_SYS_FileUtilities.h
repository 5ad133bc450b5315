// Single file names and paths: validity and repair of a name, existence and attribute tests, the
// size of a file, the name part of a path, folder paths created step by step, a time stamp in a
// file name, and the folder of an installed application from its uninstall entry. The walks over
// folder trees are in BTL_SYS_FolderWalks.h, which this header brings along.
#pragma once

#include <cstdint>

#include "baselib/system/BTL_SYS_FolderWalks.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

// False for \ / : * ? " < > |
bool IsFileNameCharValid(char16_t c);
// A name (not a path) without those characters whose part before the last "." is no reserved
// device name (upper case only: CON is reserved, con is not).
bool IsFileNameValid(const UnicodeString& fileName);
// As IsFileNameValid; an invalid name is first shown in an error box through the format.
bool IsFileNameValidOrMessageBox(const UnicodeString& fileName, const UnicodeString& messageFormat);
// Each forbidden character, line feed and carriage return replaced; the replacement is widened
// with its sign (0xE4 becomes U+FFE4).
UnicodeString GetValidFileName(const UnicodeString& fileName, char replacement);

bool FileReadOnly(const UnicodeString& fileName);
// Raises the stream's exception when the file cannot be opened.
int64_t GetFileSize(const UnicodeString& fileName);
bool FileExists(const UnicodeString& fileName);
// A missing file is first reported in an error box when asked to.
bool FileExistsEx(const UnicodeString& fileName, bool showMessage);
// A missing file raises Exception with the catalogue's text; without a catalogue it returns.
void CheckFileExists(const UnicodeString& fileName);
// A folder or a file (hidden ones too, system entries not); one trailing backslash is ignored.
bool PathExists(const UnicodeString& path);
bool IsNetPath(const UnicodeString& path);
bool CreateDirectoryW(const UnicodeString& path);
// Every missing folder from the root; the folders made before a failure stay.
bool CreatePath(const UnicodeString& path);
// The base (ending in a backslash), then each folder of the relative path below it.
bool CreatePath(const UnicodeString& basePath, const UnicodeString& relativePath);
// C:\Data\report.txt becomes C:\Data\report_2024-05-01_13-45-10.txt.
UnicodeString FileNameAddDate(const UnicodeString& fileName);
// The name part; without extension everything from its last "." on is removed.
UnicodeString ExtractFileName(const UnicodeString& path, bool withoutExtension);
// 0 on success, else the platform's error code.
int FileSetAttrOn(const UnicodeString& fileName, int attributes);
int FileSetAttrOff(const UnicodeString& fileName, int attributes);
// The folder (with a backslash) from the installer's uninstall entry of the id, or empty (a
// registry failure goes to the library log).
UnicodeString AppRegInstalledPath(const UnicodeString& appId);
bool AppIsInstalled(const UnicodeString& appId);

}  // namespace BTL
