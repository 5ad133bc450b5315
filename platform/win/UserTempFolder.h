// The user's temporary folder, as GetTempPathW answers it. The platform gives each user a folder
// of their own below the profile, which no other user may enter; the shared temporary folder here
// (/tmp, with its sticky bit) is everybody's, and a fixed name in it may have been taken by
// another user first. So the folder is $TMPDIR when that is the user's own private folder, else
// the folder "zenta-UID-temp" in $TMPDIR (or /tmp), made with mode 0700 and used only when it is
// the user's own (win::owned::MakePrivateFolder).
#pragma once

#include <string>

namespace win {

// The host path of the folder, without trailing slash. False, with the last error set
// (ERROR_PATH_NOT_FOUND for a missing $TMPDIR, else ERROR_ACCESS_DENIED), when there is no such
// folder of the user's own: then standard error says once which folder and why.
bool UserTempFolder(std::string& folder);

}  // namespace win
