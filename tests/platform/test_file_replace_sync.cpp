// A replaced file's folder is synced once the new name is in it, so that after a power loss the
// name holds the old file or the new one. This program's own fsync stands in front of the
// system's (a program's symbols come before those of its libraries) and notes, at each sync of
// the folder, what the file held then.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/FileReplace.h"
#include "platform/win/Kernel32.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace {

std::string gFolder;
std::string gFile;
std::vector<std::string> gSeenAtFolderSync;

std::string PathOf(int fd) {
    char path[PATH_MAX];
    ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

}  // namespace

extern "C" int fsync(int fd) {
    if (!gFolder.empty() && PathOf(fd) == gFolder) gSeenAtFolderSync.push_back(testing_support::ReadBytes(gFile));
    return static_cast<int>(syscall(SYS_fsync, fd));
}

TEST(FileReplaceSync, TheFolderIsSyncedOnceTheNewNameIsInIt) {
    testing_support::TempFolder tmp;
    gFolder = std::filesystem::canonical(tmp.path()).string();
    gFile = gFolder + "/s.ini";
    // Made anew, then replaced: each time the folder holds the new file when it is synced.
    ASSERT_EQ(win::ReplaceFileContent(gFile, "first"), ERROR_SUCCESS);
    EXPECT_EQ(gSeenAtFolderSync, std::vector<std::string>{"first"});
    ASSERT_EQ(win::ReplaceFileContent(gFile, "second"), ERROR_SUCCESS);
    EXPECT_EQ(gSeenAtFolderSync, (std::vector<std::string>{"first", "second"}));
    gFolder.clear();
}
