// The temporary files that a replacement writes before it renames one over the file: named
// "<name>.~PID-N" beside it, the name cut short (at a character's start) where the whole would be
// longer than a file name may be, and held by their writer's lock while it writes. One that a
// killed writer left behind is removed by the next replacement of the same file.
#pragma once

#include <sys/types.h>

#include <string>

namespace win::temporary {

// Makes a new temporary for the file `name` in the open folder (O_EXCL, the mode given less the
// umask), open for writing and locked; its name goes to `temp`. -1 with errno set.
int Make(int folder, const std::string& name, mode_t mode, std::string& temp);

// Removes every temporary of the file `name` in the open folder whose writer is gone: no process
// of its number lives and nobody holds its lock. Those of this process and of live writers stay.
void RemoveLeftByGoneWriters(int folder, const std::string& name);

}  // namespace win::temporary
