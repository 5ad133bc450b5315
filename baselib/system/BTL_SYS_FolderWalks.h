// Folder walks of the file utilities: listing, counting, searching, copying, moving, deleting and
// changing attributes over a folder tree. Symbolic links are never descended, so a walk stays
// inside the tree it was given: a copy leaves links out (to a folder or a file alike), and an
// attribute change passes them over; deleting removes a link as a link.
#pragma once

#include "platform/vcl/UnicodeString.h"

class TStrings;
class TProgressDLG;

namespace BTL {

// Names (without folder) of the entries the pattern and filter find, "." and ".." included.
bool FindFiles(const UnicodeString& pattern, int attributes, TStrings* list, bool clear);
bool FindFiles(const UnicodeString& pattern, TStrings* list, bool clear);
// Names of the folder's entries that match the mask and are no folders; no recursion.
bool GetFiles(const UnicodeString& folder, const UnicodeString& mask, TStrings* list);
// The folder ends in a backslash. With recurse: the files of the tree; without: every entry of
// the folder, "." and ".." included.
int CountFiles(const UnicodeString& folder, bool recurse);

// Folders without a trailing backslash. The found file's folder goes to `foundIn`.
bool SearchDirForFile(const UnicodeString& folder, const UnicodeString& fileName, UnicodeString& foundIn);
bool SearchDirForFileExt(const UnicodeString& folder, const UnicodeString& fileName, UnicodeString& foundIn,
                         TProgressDLG* dialog);
// Appends the full paths of the tree's matching files, a folder's own before its sub-folders'.
bool SearchDirForFiles(const UnicodeString& folder, const UnicodeString& mask, TStrings* list);
bool SearchDirForFilesExt(const UnicodeString& folder, const UnicodeString& mask, TStrings* list,
                          TProgressDLG* dialog);
bool SearchDirForFilesProgressed(const UnicodeString& folder, const UnicodeString& mask, TStrings* list,
                                 const UnicodeString& caption);

// Folders with a trailing backslash. False when a file could not be copied (the rest is copied);
// a FIFO, device or socket in the tree is such a file, refused without waiting on it.
bool CopyPath(const UnicodeString& source, const UnicodeString& target);
bool CopyPathExt(const UnicodeString& source, const UnicodeString& target, TProgressDLG* dialog);
bool CopyPathProgressed(const UnicodeString& source, const UnicodeString& target, const UnicodeString& caption);

// Every file of the tree into the target folder (flat): the number of files, -1 for bad
// arguments, -2 for a failed move (or the Windows error raised when asked to).
int MoveFiles(const UnicodeString& source, const UnicodeString& target, bool raiseOnError);
bool MoveDir(const UnicodeString& source, const UnicodeString& target);
bool MovePath(const UnicodeString& source, const UnicodeString& target);

// Asks the user first.
bool DeleteFileW(const UnicodeString& fileName);
bool DeleteAllFiles(const UnicodeString& folder, const UnicodeString& mask);
// A link inside the tree is removed as a link; what it points to stays.
bool DeleteFolder(const UnicodeString& folder);
bool RemovePath(const UnicodeString& folder);

// Sets (on) or clears the bits on every file of the tree: the last platform result, 0 on success.
int DirSetAttr(const UnicodeString& folder, int attributes, bool on);
int DirSetAttrOn(const UnicodeString& folder, int attributes);
int DirSetAttrOff(const UnicodeString& folder, int attributes);

}  // namespace BTL
