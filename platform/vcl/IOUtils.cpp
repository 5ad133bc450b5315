/*
 * Answers questions about paths and folders through the file attribute and search helpers.
 */
#include "platform/vcl/IOUtils.h"

#include "platform/vcl/FileNames.h"
#include "platform/vcl/FileSearch.h"

bool TPath::IsExtendedPrefixed(const UnicodeString& path) { return path.StartsWith(u"\\\\?\\"); }

bool TDirectory::Exists(const UnicodeString& path, bool followLink) {
    const int attr = FileGetAttr(ExcludeTrailingPathDelimiter(path), followLink);
    // The invalid value must be ruled out before its bits are read as attributes.
    return attr != faInvalid && (attr & faDirectory);
}

DynamicArray<UnicodeString> TDirectory::GetFiles(const UnicodeString& path, const UnicodeString& mask) {
    DynamicArray<UnicodeString> files;
    const UnicodeString folder = IncludeTrailingPathDelimiter(path);
    TSearchRec rec;
    // A result of 0 means rec holds an entry; subfolders match the mask too and are dropped here.
    for (int found = FindFirst(folder + mask, faAnyFile, rec); found == 0; found = FindNext(rec))
        if (!(rec.Attr & faDirectory)) files.push_back(folder + rec.Name);
    FindClose(rec);
    return files;
}
