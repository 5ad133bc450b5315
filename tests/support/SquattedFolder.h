// The ways another user can be first at the name of a folder that should be the user's own, made
// by a forked child that ends as that neighbour, and what the platform tells of each when it
// refuses the folder.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/OtherUser.h"

namespace testing_support {

enum class Squat { ByNeighbour, NeighboursLinkToItsFolder, NeighboursLinkToOwnFolder, OwnOpenToOthers, File };

struct SquatCase {
    Squat made;
    const char* what;
    const char* told;  // in the platform's message on standard error
};

inline constexpr SquatCase kSquattedFolders[] = {
    {Squat::ByNeighbour, "a folder another user made first", "belongs to user"},
    {Squat::NeighboursLinkToItsFolder, "another user's link to its folder", "is a link"},
    {Squat::NeighboursLinkToOwnFolder, "another user's link to a folder of this user", "is a link"},
    {Squat::OwnOpenToOthers, "this user's folder open to others", "has mode 0755"},
    {Squat::File, "a file in place of the folder", "is not a folder"},
};

// In the child: makes what the case puts at `folder` (what is this user's own first, the rest
// after dropping to nobody: `theirs` is the neighbour's folder, `own` a folder of this user's);
// 0 when the child is nobody and all is in place.
inline int SquatFolder(Squat made, const std::string& folder, const std::string& theirs, const std::string& own) {
    if (made == Squat::OwnOpenToOthers && (mkdir(folder.c_str(), 0755) != 0 || chmod(folder.c_str(), 0755) != 0))
        return 10;
    if (made == Squat::File) {
        FILE* f = std::fopen(folder.c_str(), "w");
        if (!f) return 10;
        std::fclose(f);
    }
    if (!BecomeNobody()) return 11;
    if (made == Squat::ByNeighbour && (mkdir(folder.c_str(), 0777) != 0 || chmod(folder.c_str(), 0777) != 0))
        return 12;
    if (made == Squat::NeighboursLinkToItsFolder &&
        (mkdir(theirs.c_str(), 0777) != 0 || symlink(theirs.c_str(), folder.c_str()) != 0))
        return 13;
    if (made == Squat::NeighboursLinkToOwnFolder && symlink(own.c_str(), folder.c_str()) != 0) return 14;
    return 0;
}

}  // namespace testing_support
