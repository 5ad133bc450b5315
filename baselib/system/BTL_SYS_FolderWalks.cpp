/*
 * Walks folder trees to count, find, copy, move and delete files or change their attributes. Most
 * walks read a folder completely through List and then work on that snapshot, calling themselves
 * for each subfolder; the recursive ones do not enter links, which keeps them inside the tree and
 * out of loops. The Ext forms take an optional progress dialog, the plain forms pass null, and the
 * Progressed forms count the tree first and wrap the walk in a WalkProgress. Some functions add
 * the backslash to a folder themselves and others expect it at the end, so check the pattern they
 * build before calling.
 */
#include "baselib/system/BTL_SYS_FolderWalks.h"

#include <memory>
#include <vector>

#include "baselib/config/BTL_Ci18n.h"
#include "baselib/forms/BTL_HourGlassCursor.h"
#include "baselib/forms/U_btl_progressdlg.h"
#include "baselib/system/BTL_SYS_FileUtilities.h"
#include "baselib/system/Win_exception.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/FileSearch.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StringList.h"
#include "platform/win/Kernel32.h"

namespace BTL {
namespace {

constexpr int kSymLink = faSymLink;
constexpr int kNormalAndSystem = faSysFile;
constexpr int kYes = 6;
constexpr int kYesNoQuestion = 36;

struct Entry {
    UnicodeString name;
    int attr;
    bool IsDots() const { return name == u"." || name == u".."; }
    bool IsFolder() const { return (attr & faDirectory) != 0; }
    // A folder the walk may enter: no dots, no link to elsewhere.
    bool IsSubFolder() const { return IsFolder() && !IsDots() && !(attr & kSymLink); }
};

// Every entry of the search, in the platform's order.
std::vector<Entry> List(const UnicodeString& pattern, int attributes) {
    // The search is finished and closed before the caller sees an entry, so the caller may delete,
    // create or recurse freely. A failed search gives an empty list, so a missing folder looks
    // like an empty one.
    std::vector<Entry> entries;
    TSearchRec rec;
    if (FindFirst(pattern, attributes, rec) == 0) {
        do entries.push_back({rec.Name, rec.Attr});
        while (FindNext(rec) == 0);
    }
    FindClose(rec);
    return entries;
}

UnicodeString WithBackslash(const UnicodeString& folder) {
    // Indexes count from 1, so Length() is the last character. Empty text stays empty; a backslash
    // added to it would mean the root of the drive.
    if (!folder.IsEmpty() && folder[folder.Length()] != u'\\') return folder + u"\\";
    return folder;
}

UnicodeString WithoutBackslash(const UnicodeString& folder) {
    if (!folder.IsEmpty() && folder[folder.Length()] == u'\\') return folder.SubString(1, folder.Length() - 1);
    return folder;
}

void ShowFolder(TProgressDLG* dialog, const UnicodeString& folder) {
    if (dialog) dialog->SetText2(folder);
}

void Advance(TProgressDLG* dialog) {
    if (dialog) dialog->IncPosition(1);
}

// The dialog of the progressed walks: prepared, sized by the tree, shown without blocking, and
// given its closing text before it goes.
class WalkProgress {
public:
    WalkProgress(const UnicodeString& caption, const UnicodeString& defaultKey, const UnicodeString& doneKey,
                 int files)
        : doneKey_(doneKey) {
        UnicodeString text = caption.IsEmpty() ? I18N_Value(u"ids_BTL", defaultKey) : caption;
        UnicodeString title = Application ? Application->GetTitle() : UnicodeString();
        dialog_.Prepare(30, false, false, title, text, u" ", nullptr, 500);
        if (TProgressDLG* d = dialog_.get()) {
            d->fLabel2->SetTextHasAttributes(false);
            // The maximum is the number of files counted beforehand, and Advance adds 1 at a time.
            // The dialog pointer exists only after Prepare and may be null, hence the test.
            d->SetMax(files);
        }
        dialog_.Start(0);
    }
    // Runs however the walk ends, also by an exception, and holds the closing text for half a
    // second so that it can be read.
    ~WalkProgress() {
        if (TProgressDLG* d = dialog_.get()) {
            d->SetText1(I18N_Value(u"ids_BTL", doneKey_));
            Sleep(500);
        }
        dialog_.Stop();
    }
    WalkProgress(const WalkProgress&) = delete;
    WalkProgress& operator=(const WalkProgress&) = delete;
    TProgressDLG* get() { return dialog_.get(); }

private:
    CProgressDialog dialog_;
    UnicodeString doneKey_;
};

}  // namespace

bool FindFiles(const UnicodeString& pattern, int attributes, TStrings* list, bool clear) {
    if (clear) list->Clear();
    int before = list->Count();
    for (const Entry& e : List(pattern, attributes)) list->Add(e.name);
    // Compares with the count from before, so names already in a list that was not cleared do not
    // make the answer true.
    return list->Count() > before;
}

bool FindFiles(const UnicodeString& pattern, TStrings* list, bool clear) {
    return FindFiles(pattern, faAnyFile, list, clear);
}

// Gives bare names without the folder; DeleteAllFiles puts the folder in front again.
bool GetFiles(const UnicodeString& folder, const UnicodeString& mask, TStrings* list) {
    list->Clear();
    for (const Entry& e : List(WithBackslash(folder) + mask, faAnyFile))
        if (!e.IsFolder()) list->Add(e.name);
    return list->Count() > 0;
}

// The pattern is appended directly, so the folder must end in a backslash. With recurse a
// subfolder counts for what lies below it and not for itself: a.txt beside a folder with b.txt and
// c.txt gives 3. A link to a folder is not entered and counts as one.
int CountFiles(const UnicodeString& folder, bool recurse) {
    CHourGlassCursor cursor;
    int count = 0;
    for (const Entry& e : List(folder + u"*.*", faAnyFile)) {
        if (recurse && e.IsFolder() && e.IsDots()) continue;
        if (recurse && e.IsSubFolder())
            count += CountFiles(folder + e.name + u"\\", true);
        else
            ++count;
    }
    return count;
}

bool SearchDirForFile(const UnicodeString& folder, const UnicodeString& fileName, UnicodeString& foundIn) {
    return SearchDirForFileExt(folder, fileName, foundIn, nullptr);
}

bool SearchDirForFileExt(const UnicodeString& folder, const UnicodeString& fileName, UnicodeString& foundIn,
                         TProgressDLG* dialog) {
    // Depth first in the platform's order, and the first match ends the whole search. The folder
    // comes without a closing backslash, foundIn receives it in that form, and it stays untouched
    // when nothing is found.
    ShowFolder(dialog, folder);
    for (const Entry& e : List(folder + u"\\*.*", faAnyFile)) {
        if (e.IsSubFolder()) {
            if (SearchDirForFileExt(folder + u"\\" + e.name, fileName, foundIn, dialog)) return true;
        } else if (!e.IsFolder() && e.name == fileName) {
            foundIn = folder;
            return true;
        }
        Advance(dialog);
    }
    return false;
}

bool SearchDirForFiles(const UnicodeString& folder, const UnicodeString& mask, TStrings* list) {
    return SearchDirForFilesExt(folder, mask, list, nullptr);
}

bool SearchDirForFilesExt(const UnicodeString& folder, const UnicodeString& mask, TStrings* list,
                          TProgressDLG* dialog) {
    int before = list->Count();
    if (!PathExists(folder)) return false;
    ShowFolder(dialog, folder);
    // The mask applies to files only. Subfolders need the second listing with *.*, because a mask
    // such as *.txt would not match a folder named "sub" and its files would be missed. Hidden
    // files are not asked for here and stay out of the result.
    for (const Entry& e : List(folder + u"\\" + mask, kNormalAndSystem))
        if (!e.IsFolder()) list->Add(folder + u"\\" + e.name);
    for (const Entry& e : List(folder + u"\\*.*", faDirectory)) {
        if (!e.IsSubFolder()) continue;
        TStringList below;
        // The return value can be ignored: what was found is in the list below, and the final
        // comparison of counts covers it.
        SearchDirForFilesExt(folder + u"\\" + e.name, mask, &below, dialog);
        for (int i = 0; i < below.Count(); ++i) {
            list->Add(below[i]);
            Advance(dialog);
        }
    }
    return list->Count() > before;
}

bool SearchDirForFilesProgressed(const UnicodeString& folder, const UnicodeString& mask, TStrings* list,
                                 const UnicodeString& caption) {
    // The whole tree is counted before the dialog appears. CountFiles wants the closing backslash,
    // while the search itself wants the folder without it.
    WalkProgress progress(caption, u"kIDS_SearchFolderMsg", u"kIDS_SearchFolderDone",
                          CountFiles(folder + u"\\", true));
    return SearchDirForFilesExt(folder, mask, list, progress.get());
}

bool CopyPath(const UnicodeString& source, const UnicodeString& target) {
    return CopyPathExt(source, target, nullptr);
}

bool CopyPathExt(const UnicodeString& source, const UnicodeString& target, TProgressDLG* dialog) {
    ShowFolder(dialog, target);
    CreatePath(target);
    // One failure makes the final answer false but does not stop the walk, so the remaining files
    // are still copied.
    bool allCopied = true;
    for (const Entry& e : List(source + u"*.*", faAnyFile)) {
        if (e.IsDots()) continue;
        // A link is left out, to a folder or to a file: what it points to may lie outside the tree
        // (or be a device that never ends), and a copy of its contents is no copy of the link.
        if (e.attr & kSymLink) continue;
        if (e.IsFolder()) {
            // Both paths must end in a backslash, as names are appended directly: "C:\A\" with
            // entry "sub" goes on as "C:\A\sub\".
            if (!CopyPathExt(source + e.name + u"\\", target + e.name + u"\\", dialog)) allCopied = false;
        } else if (!(e.attr & faVolumeID)) {
            // FALSE lets the copy overwrite a file already in the target.
            if (!CopyFileW((source + e.name).c_str(), (target + e.name).c_str(), FALSE)) allCopied = false;
            Advance(dialog);
        }
    }
    return allCopied;
}

bool CopyPathProgressed(const UnicodeString& source, const UnicodeString& target, const UnicodeString& caption) {
    WalkProgress progress(caption, u"kIDS_CopyFolderMsg", u"kIDS_CopyFolderDone", CountFiles(source, true));
    return CopyPathExt(source, target, progress.get());
}

// Answers the number of files moved, -1 when a folder argument cannot be used, or -2 when a move
// fails. Files from all levels land directly in the target, because only their name part is kept,
// and the emptied source folders stay. MoveFileW refuses a name that already exists, so two files
// of the same name in different subfolders end in a failure; files moved before it stay moved.
int MoveFiles(const UnicodeString& source, const UnicodeString& target, bool raiseOnError) {
    UnicodeString from = WithoutBackslash(source), to = WithoutBackslash(target);
    if (from.IsEmpty() || !PathExists(from) || to.IsEmpty()) return -1;
    if (!PathExists(to)) CreatePath(to);
    TStringList files;
    SearchDirForFiles(from, u"*", &files);
    for (int i = 0; i < files.Count(); ++i) {
        UnicodeString file = files[i];
        if (!MoveFileW(file.c_str(), (to + u"\\" + ::ExtractFileName(file)).c_str())) {
            if (raiseOnError) {
                // Makes sure that there is an error code to throw.
                if (GetLastError() == 0) SetLastError(ERROR_GEN_FAILURE);
                WIN::ThrowLastError();
            }
            return -2;
        }
    }
    return files.Count();
}

bool MoveDir(const UnicodeString& source, const UnicodeString& target) {
    UnicodeString parent = ExtractFilePath(target);
    if (!parent.IsEmpty() && !PathExists(parent)) CreatePath(parent);
    // A rename, so the target must not exist yet, and a folder cannot go to another volume this
    // way.
    return MoveFileW(source.c_str(), target.c_str()) != FALSE;
}

bool MovePath(const UnicodeString& source, const UnicodeString& target) {
    // The last character is cut unseen, so both paths must end in a backslash. With it left on,
    // ExtractFilePath would give the target itself as the parent, MoveDir would create it, and the
    // rename would then fail.
    return MoveDir(source.SubString(1, source.Length() - 1), target.SubString(1, target.Length() - 1));
}

// Asks the user first; a refusal and a failed deletion both give false.
bool DeleteFileW(const UnicodeString& fileName) {
    if (Ci18nRep::MessageBox1_VASect(u"ids_BTL", u"kIDS_DeleteFileQuestion", kYesNoQuestion, fileName) != kYes)
        return false;
    return ::DeleteFileW(fileName.c_str()) != FALSE;
}

bool DeleteAllFiles(const UnicodeString& folder, const UnicodeString& mask) {
    UnicodeString f = WithBackslash(folder);
    // With no folder there is nothing left to delete, which counts as success.
    if (!DirectoryExists(f)) return true;
    TStringList names;
    GetFiles(f, mask, &names);
    bool all = true;
    for (int i = 0; i < names.Count(); ++i)
        if (names[i] != u"." && names[i] != u".." && !::DeleteFileW((f + names[i]).c_str())) all = false;
    return all;
}

bool DeleteFolder(const UnicodeString& folder) {
    UnicodeString f = WithBackslash(folder);
    // Tries the removal also when an exception leaves the function early. The normal path sets
    // removed first, so the folder is not removed twice. It refers to f, which is declared before
    // it and so outlives it.
    struct RemoveAtEnd {
        const UnicodeString& folder;
        bool removed = false;
        ~RemoveAtEnd() {
            if (!removed) RemoveDirectoryW(folder.c_str());
        }
    } remove{f};
    DeleteAllFiles(f, u"*");
    for (const Entry& e : List(f + u"*.*", faDirectory)) {
        if (e.IsDots()) continue;
        if (e.attr & kSymLink)
            ::DeleteFileW((f + e.name).c_str());  // the link goes, its target stays
        else if (e.IsFolder())
            DeleteFolder(f + e.name + u"\\");
    }
    remove.removed = true;
    // The platform removes only an empty folder, so this one answer also covers whatever could not
    // be deleted above; that is why the earlier results are not collected.
    return RemoveDirectoryW(f.c_str()) != FALSE;
}

bool RemovePath(const UnicodeString& folder) { return DeleteFolder(folder); }

int DirSetAttr(const UnicodeString& folder, int attributes, bool on) {
    // Every entry by its full path, so the process's current folder stays as it is.
    TSearchRec rec;
    int result = FindFirst(folder + u"\\*.*", faAnyFile, rec);
    // The search code goes back to the caller, so unlike the walks built on List this one reports
    // a folder that cannot be read.
    if (result != 0) {
        FindClose(rec);
        return result;
    }
    std::vector<Entry> entries;
    do entries.push_back({rec.Name, rec.Attr});
    while (FindNext(rec) == 0);
    FindClose(rec);
    for (const Entry& e : entries) {
        // Keeps the windows responding, but other handlers may run here in the middle of the walk;
        // the list is complete and the search closed by then.
        if (Application) Application->ProcessMessages();
        // A link is passed over: a change through it would reach what it points to, outside the tree.
        if (e.IsDots() || (e.attr & kSymLink)) continue;
        // A folder only passes the change on to its contents; its own attributes stay as they are.
        if (e.IsFolder()) {
            result = DirSetAttr(folder + u"\\" + e.name, attributes, on);
            continue;
        }
        // Works from the attributes as listed, so the other bits survive: 0x20 with 0x01 switched
        // on gives 0x21, and switched off again 0x20.
        int attr = on ? (e.attr | attributes) : (e.attr & ~attributes);
        // Never through a link, also one put in the file's place since it was listed.
        result = FileSetAttr(folder + u"\\" + e.name, attr, false);
    }
    return result;
}

int DirSetAttrOn(const UnicodeString& folder, int attributes) { return DirSetAttr(folder, attributes, true); }

int DirSetAttrOff(const UnicodeString& folder, int attributes) { return DirSetAttr(folder, attributes, false); }

}  // namespace BTL
