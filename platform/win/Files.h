// Files of the stand-ins themselves (ini files, registry hives, the serial device map): the one
// way they are replaced on disk.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/WinTypes.h"

namespace win {

// Puts bytes in place of the file's content: they are written to a new file beside it, which
// is then renamed over it, so a reader sees the old or the new content whole and a failure
// leaves the old file as it was, with no temporary file behind. The file keeps its permission
// bits (a new one gets 0666 less the umask). Refused as an in-place write is refused: a
// read-only file or a folder with ERROR_ACCESS_DENIED, a file that another open does not let
// write with ERROR_SHARING_VIOLATION; a missing folder gives ERROR_PATH_NOT_FOUND. Answers
// ERROR_SUCCESS or the error, which is also made the last error; errno tells the failed call.
DWORD ReplaceFileContent(const std::string& hostPath, std::string_view bytes);

}  // namespace win
