// Files of the stand-ins themselves (ini files, registry hives, the serial device map): the one
// way they are replaced on disk.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/WinTypes.h"

namespace win {

// Puts bytes in place of the file's content, as the platform's in-place write leaves the file:
// a link is followed and its target written (a link of another user than the target's owner is
// refused with ERROR_ACCESS_DENIED); the file keeps its owner, group and permission bits, its
// other hard links, its access list and extended attributes (a new one gets 0666 less the umask).
// The bytes go to a new file beside it (FileReplaceTemporary.h), written through to the disk,
// which is then renamed over it and the folder synced, so a reader sees the old or the new
// content whole and a failure, a crash or a power loss leaves the old file or the new one, with
// no temporary file behind. Where that cannot keep the file what it is (it has more than one
// link or attributes of its own that a new file would not have, its owner cannot be given to a
// new file, or no file can be made in its folder) it is written in place instead: the old
// content is read first and put back when the write fails (a size limit, an I/O error), so that
// a failure leaves the file byte for byte as it was; only a crash during that write can leave it
// cut. Refused as an in-place write is refused: a read-only file, a folder or a file the process
// may not write (in place: read and write) with ERROR_ACCESS_DENIED, a file that another open
// does not let write with ERROR_SHARING_VIOLATION; a missing folder gives ERROR_PATH_NOT_FOUND.
// Answers ERROR_SUCCESS or the error, which is also made the last error; errno tells the failed
// call.
DWORD ReplaceFileContent(const std::string& hostPath, std::string_view bytes);

// The file that a host path names once its symbolic links are followed: the path itself when it
// is no link, else the last target, which need not exist. Empty, with errno ELOOP, for a circle.
// With trusted given, it tells whether every link on the way belongs to this process's user or to
// the owner of the file it leads to (of its folder, for a file not made yet): a link that another
// user put there is no way to that file.
std::string LinkTarget(const std::string& hostPath, bool* trusted = nullptr);

// The folder part of a host path: "/" for a name in the root, "." for a bare name.
std::string FolderOf(const std::string& hostPath);

}  // namespace win
