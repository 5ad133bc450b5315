// This user's own objects in places every user may write (shared memory, the shared temporary
// folder). The platform keeps a session's named objects and windows to that session; here an
// object of the right name may have been made first by another user, or be open to others, and
// these checks tell such an object from one of this user's own.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

namespace win::owned {

// ERROR_SUCCESS when the open object is a regular file of the effective user that no other user
// may read or write; ERROR_ACCESS_DENIED otherwise.
DWORD CheckPrivateFile(int fd);

// Makes the folder (mode 0700) when it is missing, then checks what stands there without
// following a link: a folder of the effective user with mode 0700. False otherwise, with `why`
// saying what is wrong with it.
bool MakePrivateFolder(const std::string& path, std::string& why);

}  // namespace win::owned
