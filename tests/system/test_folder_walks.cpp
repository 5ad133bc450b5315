// Folder walks over real trees on drive C: listing, counting, searching, copying, moving,
// deleting and attribute changes, with hidden and read-only files and links that point outside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "baselib/system/BTL_SYS_FileUtilities.h"
#include "baselib/system/Win_exception.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/FileSearch.h"
#include "platform/vcl/StringList.h"
#include "platform/win/Kernel32.h"
#include "support/ForkedChild.h"
#include "support/MessageBoxRecorder.h"
#include "support/OtherUser.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Takes a path of the host system, as temp / "tree/a.txt" gives it, while the library calls name
// the same file C:\tree\a.txt. Missing parent folders are made first, since a stream cannot create
// them; an existing file is overwritten.
void Write(const std::string& path, const std::string& text = "x") {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

// A file that cannot be opened reads as empty text, so comparing with the expected content also
// fails when the file is missing.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Turns the library's list into plain strings, which GoogleTest can compare and print.
std::vector<std::string> Names(const TStrings& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i].ToUtf8());
    return out;
}

// Works on its own copy. Folder entries come in whatever order the file system gives, so listings
// are compared sorted.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The member temp is built before SetUp runs, so drive C: is already mapped when the tree is
// written. The link is not part of SetUp because it changes counts; tests that need it call
// LinkOutside.
class FolderWalks : public ::testing::Test {
protected:
    testing_support::TempFolder temp;
    // C:\tree: two files and a folder of three, as a small tree to count.
    void SetUp() override {
        Write(temp / "tree/a.txt");
        Write(temp / "tree/b.dat");
        Write(temp / "tree/sub/c.txt");
        Write(temp / "tree/sub/d.txt");
        Write(temp / "tree/sub/e.log");
    }
    // A folder outside the tree, reachable from inside only through a link.
    void LinkOutside() {
        Write(temp / "outside/secret.txt", "keep me");
        fs::create_directory_symlink(temp / "outside", temp / "tree/link");
    }
};

// Shows how the listing calls differ: FindFiles without an attribute argument returns everything,
// with attribute 0 only ordinary files, and GetFiles returns files including hidden ones but no
// folders.
TEST_F(FolderWalks, ListingAndCountingFollowTheFilter) {
    Write(temp / "tree/.hidden");
    chmod((temp / "tree/a.txt").c_str(), 0444);
    TStringList list;
    EXPECT_TRUE(BTL::FindFiles(u"C:\\tree\\*.*", &list, true));
    EXPECT_EQ(Sorted(Names(list)), (std::vector<std::string>{".", "..", ".hidden", "a.txt", "b.dat", "sub"}));
    EXPECT_TRUE(BTL::FindFiles(u"C:\\tree\\*.*", 0, &list, true));
    // The read-only a.txt stays in although the attribute argument is 0; hidden files and folders
    // drop out. The six names of the call before are gone, so the list was cleared first.
    EXPECT_EQ(Sorted(Names(list)), (std::vector<std::string>{"a.txt", "b.dat"}));
    EXPECT_FALSE(BTL::FindFiles(u"C:\\tree\\*.none", &list, false));

    EXPECT_TRUE(BTL::GetFiles(u"C:\\tree", u"*", &list));
    EXPECT_EQ(Sorted(Names(list)), (std::vector<std::string>{".hidden", "a.txt", "b.dat"}));
    EXPECT_FALSE(BTL::GetFiles(u"C:\\tree\\", u"*.none", &list));
    // A search without a match still empties the list, so no old names are left to be mistaken for
    // results.
    EXPECT_EQ(list.Count(), 0);

    fs::remove(temp / "tree/.hidden");
    // The two fives have different reasons. With true, the files of the whole tree are counted: a,
    // b, c, d and e. With false, the entries of the top folder are counted, folders and dot
    // entries included.
    EXPECT_EQ(BTL::CountFiles(u"C:\\tree\\", true), 5);
    EXPECT_EQ(BTL::CountFiles(u"C:\\tree\\", false), 5);  // two files, sub, "." and ".."
    LinkOutside();
    EXPECT_EQ(BTL::CountFiles(u"C:\\tree\\", true), 6);  // the link counts once, never its contents
}

TEST_F(FolderWalks, SearchesListOwnFilesFirstSkipHiddenOnesAndStayInsideTheTree) {
    Write(temp / "tree/.secret.txt");
    LinkOutside();
    TStringList list;
    // An entry from before the call, which shows that this search appends to the list instead of
    // clearing it.
    list.Add(u"kept");
    EXPECT_TRUE(BTL::SearchDirForFiles(u"C:\\tree", u"*.txt", &list));
    std::vector<std::string> expected{"kept", "C:\\tree\\a.txt", "C:\\tree\\sub\\c.txt", "C:\\tree\\sub\\d.txt"};
    std::vector<std::string> got = Names(list);
    // Fatal, because the next lines index the result.
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(got[0], "kept");
    // Only this position is fixed: files of the folder itself come before those of its subfolders.
    // The order of c.txt and d.txt within sub is left open, so the whole is compared sorted. The
    // secret.txt outside would match *.txt too, so its absence shows that the link was not
    // followed.
    EXPECT_EQ(got[1], "C:\\tree\\a.txt");
    EXPECT_EQ(Sorted(got), Sorted(expected));

    TStringList none;
    EXPECT_FALSE(BTL::SearchDirForFiles(u"C:\\missing", u"*", &none));
    EXPECT_EQ(none.Count(), 0);

    TStringList progressed;
    EXPECT_TRUE(BTL::SearchDirForFilesProgressed(u"C:\\tree", u"*.txt", &progressed, u""));
    // This list started without "kept", so the expected names are taken from the second one on.
    EXPECT_EQ(Sorted(Names(progressed)), Sorted(std::vector<std::string>(expected.begin() + 1, expected.end())));

    UnicodeString foundIn;
    EXPECT_TRUE(BTL::SearchDirForFile(u"C:\\tree", u"e.log", foundIn));
    // The answer is the folder that holds the file, without a closing backslash or the file name.
    EXPECT_EQ(foundIn, UnicodeString(u"C:\\tree\\sub"));
    // The name is matched by case: e.log is there, E.LOG is not.
    EXPECT_FALSE(BTL::SearchDirForFile(u"C:\\tree", u"E.LOG", foundIn));
    EXPECT_FALSE(BTL::SearchDirForFile(u"C:\\tree", u"secret.txt", foundIn));
}

// The target holds a.txt, which the copy must replace, and own.txt, which the tree lacks and the
// copy must leave alone.
TEST_F(FolderWalks, CopyOverwritesKeepsOtherTargetFilesAndReportsWhatFailed) {
    LinkOutside();
    Write(temp / "target/a.txt", "old");
    Write(temp / "target/own.txt", "own");
    Write(temp / "tree/a.txt", "new");
    EXPECT_TRUE(BTL::CopyPath(u"C:\\tree\\", u"C:\\target\\"));
    EXPECT_EQ(Read(temp / "target/a.txt"), "new");
    EXPECT_EQ(Read(temp / "target/own.txt"), "own");
    EXPECT_TRUE(fs::exists(temp / "target/sub/e.log"));
    // The link is skipped, yet the copy above answers true: a skipped link alone is no failure,
    // unlike a part that could not be copied.
    EXPECT_FALSE(fs::exists(temp / "target/link"));

    // A file where the copy needs a folder: that part cannot be copied, and the answer says so.
    Write(temp / "blocked/sub", "a file, not a folder");
    EXPECT_FALSE(BTL::CopyPathProgressed(u"C:\\tree\\", u"C:\\blocked\\", u"Copying"));
    // One failed part does not stop or undo the rest: a.txt was copied although sub could not be.
    EXPECT_EQ(Read(temp / "blocked/a.txt"), "new");
}

TEST_F(FolderWalks, MovingFlattensTheTreeAndTellsBadArgumentsFromFailedMoves) {
    EXPECT_EQ(BTL::MoveFiles(u"C:\\tree", u"", false), -1);
    // A missing source counts as a bad argument, reported as -1, which the move that fails
    // half-way below does not share.
    EXPECT_EQ(BTL::MoveFiles(u"C:\\missing", u"C:\\flat", false), -1);
    EXPECT_TRUE(fs::exists(temp / "tree/a.txt"));

    // The answer is the number of files moved: two from the top folder and three from sub. All
    // land directly in C:\flat, without their subfolder.
    EXPECT_EQ(BTL::MoveFiles(u"C:\\tree\\", u"C:\\flat\\", false), 5);
    for (const char* name : {"a.txt", "b.dat", "c.txt", "d.txt", "e.log"}) EXPECT_TRUE(fs::exists(temp / (std::string("flat/") + name)));
    EXPECT_FALSE(fs::exists(temp / "tree/sub/c.txt"));

    Write(temp / "twice/one/same.txt");
    Write(temp / "twice/two/same.txt");
    // Flattening gives both files the same target name, so the second move meets the first file
    // and the call answers -2.
    EXPECT_EQ(BTL::MoveFiles(u"C:\\twice", u"C:\\into", false), -2);
    // Either file may have been moved first. Writing this one again makes sure there is something
    // to move, and same.txt in C:\into is again in its way.
    Write(temp / "twice/one/same.txt");
    // With the last argument true, the same failure is raised as an exception instead of returned
    // as a code.
    EXPECT_THROW(BTL::MoveFiles(u"C:\\twice", u"C:\\into", true), WIN::XLastError);

    // Unlike MoveFiles this moves the folder as a whole, and the missing parents C:\deep\er are
    // made on the way.
    EXPECT_TRUE(BTL::MovePath(u"C:\\flat\\", u"C:\\deep\\er\\flat\\"));
    EXPECT_TRUE(fs::exists(temp / "deep/er/flat/a.txt"));
}

TEST_F(FolderWalks, DeletingLeavesReadOnlyFilesAndNeverReachesThroughALink) {
    LinkOutside();
    // On Linux the mode of a file does not stop its removal; the mode of its folder decides. The
    // file can only survive if the library itself respects the read-only attribute.
    chmod((temp / "tree/sub/d.txt").c_str(), 0444);
    // False because d.txt remains, but the deletion goes on around it: the other files and the
    // link are gone.
    EXPECT_FALSE(BTL::DeleteFolder(u"C:\\tree"));
    EXPECT_TRUE(fs::exists(temp / "tree/sub/d.txt"));
    EXPECT_FALSE(fs::exists(temp / "tree/sub/c.txt"));
    EXPECT_FALSE(fs::exists(temp / "tree/a.txt"));
    // is_symlink looks at the link itself, so this proves that the link was removed, while the
    // next check proves that its target was not touched.
    EXPECT_FALSE(fs::is_symlink(temp / "tree/link"));
    EXPECT_EQ(Read(temp / "outside/secret.txt"), "keep me");

    chmod((temp / "tree/sub/d.txt").c_str(), 0644);
    EXPECT_TRUE(BTL::RemovePath(u"C:\\tree\\"));
    EXPECT_FALSE(fs::exists(temp / "tree"));

    Write(temp / "mask/a.tmp");
    Write(temp / "mask/b.tmp");
    Write(temp / "mask/c.txt");
    EXPECT_TRUE(BTL::DeleteAllFiles(u"C:\\mask", u"*.tmp"));
    EXPECT_FALSE(fs::exists(temp / "mask/a.tmp"));
    EXPECT_TRUE(fs::exists(temp / "mask/c.txt"));
    // A folder that does not exist has nothing left to delete, which counts as success.
    EXPECT_TRUE(BTL::DeleteAllFiles(u"C:\\nothing", u"*"));
}

TEST_F(FolderWalks, AttributesChangeOverTheTreeWithoutMovingTheCurrentFolder) {
    LinkOutside();
    // The current folder belongs to the whole process, so a walk that changed it would break
    // relative paths elsewhere.
    std::string before = fs::current_path();
    EXPECT_EQ(BTL::DirSetAttrOn(u"C:\\tree", faReadOnly), 0);
    EXPECT_EQ(fs::current_path(), before);
    // Covers the top folder and the subfolder, so a change that stops at the first level fails
    // here.
    for (const char16_t* f : {u"C:\\tree\\a.txt", u"C:\\tree\\sub\\c.txt", u"C:\\tree\\sub\\e.log"})
        EXPECT_NE(FileGetAttr(f) & faReadOnly, 0) << UnicodeString(f).ToUtf8();
    EXPECT_EQ(FileGetAttr(u"C:\\outside\\secret.txt") & faReadOnly, 0);
    EXPECT_EQ(BTL::DirSetAttrOff(u"C:\\tree", faReadOnly), 0);
    EXPECT_EQ(FileGetAttr(u"C:\\tree\\sub\\c.txt") & faReadOnly, 0);
    EXPECT_NE(BTL::DirSetAttr(u"C:\\missing", faReadOnly, true), 0);
}

// Another user leaves a FIFO, a socket and links (to the zero device, to a file of ours outside
// the tree) in a tree that everybody may write. A copy neither waits on the FIFO nor writes
// without end nor copies what the links point to, and says that not everything was copied; an
// attribute change over the tree never reaches through a link.
TEST_F(FolderWalks, ANeighboursFifoSocketAndLinksInASharedTreeAreNeitherFollowedNorWaitedOn) {
    Write(temp / "outside/secret.txt", "keep me");
    // mkdtemp makes the folder with mode 0700; without this the other user could not even reach
    // the tree inside it.
    chmod(temp.path().c_str(), 0755);
    // Like /tmp: everybody may create entries, and the sticky bit keeps others from removing files
    // that are not theirs.
    chmod((temp / "tree").c_str(), 01777);
    const std::string tree = temp / "tree", outside = temp / "outside";
    // Becoming nobody needs root. The result tells the failures apart: 1 when an entry could not
    // be made, 125 when the change of user failed, -1 when the child did not end by itself.
    ASSERT_EQ(testing_support::AsOtherUser([&] {
                  const bool made = mkfifo((tree + "/pipe.dat").c_str(), 0666) == 0 &&
                                    symlink("/dev/zero", (tree + "/zero.bin").c_str()) == 0 &&
                                    symlink((outside + "/secret.txt").c_str(), (tree + "/secret.txt").c_str()) == 0 &&
                                    symlink(outside.c_str(), (tree + "/outside").c_str()) == 0 &&
                                    testing_support::MakeSocketFile(tree + "/socket");
                  return made ? 0 : 1;
              }),
              0);

    // The answer is false: the FIFO and the socket are no files to copy.
    EXPECT_EQ(testing_support::InChildWithin(20, [] { return !BTL::CopyPath(u"C:\\tree\\", u"C:\\target\\"); }), 0)
        << "-1: the copy did not end";
    EXPECT_EQ(Read(temp / "target/a.txt"), "x");
    EXPECT_TRUE(fs::exists(temp / "target/sub/e.log"));
    // symlink_status examines the entry itself; a plain exists would follow a copied link and
    // judge its target instead.
    for (const char* left : {"pipe.dat", "zero.bin", "secret.txt", "outside", "socket"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp / ("target/" + std::string(left))))) << left;

    EXPECT_EQ(BTL::DirSetAttrOn(u"C:\\tree", faReadOnly), 0);
    EXPECT_NE(FileGetAttr(u"C:\\tree\\a.txt") & faReadOnly, 0);
    EXPECT_NE(FileGetAttr(u"C:\\tree\\sub\\c.txt") & faReadOnly, 0);
    // Two links lead to this file, one directly and one through its folder, so following either
    // kind would show here.
    EXPECT_EQ(FileGetAttr(u"C:\\outside\\secret.txt") & faReadOnly, 0) << "changed through the link";
    EXPECT_EQ(BTL::DirSetAttrOff(u"C:\\tree", faReadOnly), 0);
    EXPECT_EQ(FileGetAttr(u"C:\\tree\\a.txt") & faReadOnly, 0);
    EXPECT_EQ(Read(temp / "outside/secret.txt"), "keep me");
}

// The recorder plays the user: the same call is made twice, first answered with No, then with Yes,
// and only the second may remove the file.
TEST_F(FolderWalks, DeletingOneFileAsksFirst) {
    Write(temp / "ids.ini", "[ids_BTL]\nkIDS_DeleteFileQuestion=Delete %s?\n");
    ZRQ_IDS::Startup(u"C:\\ids.ini");
    testing_support::RecorderScope scope;
    // Has to be set before the call, as the recorder answers Yes by default and the file would be
    // deleted at once.
    scope.rec->answer = IDNO;
    EXPECT_FALSE(BTL::DeleteFileW(UnicodeString(u"C:\\tree\\a.txt")));
    EXPECT_TRUE(fs::exists(temp / "tree/a.txt"));
    // Counted before the second call, which may add a box of its own.
    ASSERT_EQ(scope.rec->boxes.size(), 1u);
    EXPECT_EQ(scope.rec->boxes[0].text, u"Delete C:\\tree\\a.txt?");
    scope.rec->answer = IDYES;
    EXPECT_TRUE(BTL::DeleteFileW(UnicodeString(u"C:\\tree\\a.txt")));
    EXPECT_FALSE(fs::exists(temp / "tree/a.txt"));
    ZRQ_IDS::Shutdown();
}

}  // namespace
