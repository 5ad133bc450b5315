// Windows paths on this machine. The system thinks in Windows paths ("C:\...", backslashes);
// this is where they meet the host's file system:
//   Z:  is the host's root "/", so every host path is reachable as "Z:\...";
//   C:  is a per-user root: $ZENTA_DRIVE_C, else $XDG_DATA_HOME/zenta/C, else ~/.local/share/zenta/C
//       (~ is $HOME, else the user's home in the password database; with neither, C: is unmapped);
//   any other letter X: is $ZENTA_DRIVE_X when set, and unmapped otherwise.
// Windows compares names without case: when a component does not exist as written, an existing
// entry of the folder that differs only in case is taken.
#pragma once

#include <string>
#include <string_view>

namespace drivemap {

// Host path (UTF-8) of a Windows path; empty when the path cannot be mapped (unmapped drive,
// device or UNC path). Relative paths stay relative to the current folder. A path that is
// already a host path ("/tmp/x") is kept.
std::string ToHost(std::u16string_view winPath);

// Windows path of a host path: below the C: root as "C:\...", everything else as "Z:\...".
// A relative host path is made absolute first.
std::u16string ToWindows(std::string_view hostPath);

// Host folder of a drive letter, without trailing slash ("" for Z:, meaning "/"); false when the
// letter is not mapped.
bool DriveRoot(char16_t letter, std::string& root);

}  // namespace drivemap
