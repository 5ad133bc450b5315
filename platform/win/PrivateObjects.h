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

// Makes the folder `name` in the open folder `parent` (or AT_FDCWD) with mode 0700 when it is
// missing (and `make` is set), then opens what stands there without following a link and checks the folder opened:
// a folder of the effective user with mode 0700. The descriptor (O_PATH, close-on-exec) or -1,
// with `why` saying what is wrong with it. What was checked is what the descriptor reaches, also
// when the folder is renamed afterwards: names made through it (openat, or a socket address
// under /proc/self/fd) land in the checked folder and nowhere else.
int OpenPrivateFolderAt(int parent, const std::string& name, std::string& why, bool make = true);

// The same, by path, closed again: false when the folder is not the user's own.
bool MakePrivateFolder(const std::string& path, std::string& why);

}  // namespace win::owned
