/*
 * Splits and rebuilds Windows path text, and asks the system about files and folders. String
 * positions count from 1, and the text functions rest on finding the last delimiter without
 * touching the disk. ForceDirectories combines both halves, cutting off the parent path and
 * creating missing folders from the top down.
 */
#include "platform/vcl/FileNames.h"

#include <vector>

#include "platform/win/Kernel32.h"

namespace {

// The colon counts, so "C:a.txt" splits into "C:" and "a.txt".
bool IsDelim(char16_t c) { return c == u'\\' || c == u'/' || c == u':'; }

int LastDelim(const UnicodeString& s) {
    for (int i = s.Length(); i >= 1; --i)
        if (IsDelim(s[i])) return i;
    // With 0 the path part comes out empty and the name part is the whole string.
    return 0;
}

}  // namespace

UnicodeString ExtractFilePath(const UnicodeString& fileName) { return fileName.SubString(1, LastDelim(fileName)); }

UnicodeString ExtractFileName(const UnicodeString& fileName) {
    return fileName.SubString(LastDelim(fileName) + 1, fileName.Length());
}

UnicodeString ExtractFileExt(const UnicodeString& fileName) {
    for (int i = fileName.Length(); i >= 1; --i) {
        // Stops at the folder part, so "v1.2\readme" has no extension.
        if (IsDelim(fileName[i])) break;
        // The dot belongs to the result: "a.tar.gz" gives ".gz".
        if (fileName[i] == u'.') return fileName.SubString(i, fileName.Length());
    }
    return UnicodeString();
}

UnicodeString ChangeFileExt(const UnicodeString& fileName, const UnicodeString& extension) {
    UnicodeString ext = ExtractFileExt(fileName);
    // The new extension must bring its own dot; a name without one gets it appended.
    return fileName.SubString(1, fileName.Length() - ext.Length()) + extension;
}

UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& path) {
    if (!path.IsEmpty() && path[path.Length()] == u'\\') return path;
    return path + u"\\";
}

UnicodeString ExcludeTrailingPathDelimiter(const UnicodeString& path) {
    if (!path.IsEmpty() && path[path.Length()] == u'\\') return path.SubString(1, path.Length() - 1);
    return path;
}

UnicodeString ExpandFileName(const UnicodeString& fileName) {
    if (fileName.IsEmpty()) return fileName;
    std::u16string buf(4096, u'\0');
    DWORD n = GetFullPathNameW(fileName.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    // 0 means failure, and a value at or above the buffer size is the length needed; both give
    // back the name unexpanded.
    if (n == 0 || n >= buf.size()) return fileName;
    return UnicodeString(buf.c_str(), static_cast<int>(n));
}

bool FileExists(const UnicodeString& fileName) {
    if (fileName.IsEmpty()) return false;
    DWORD a = GetFileAttributesW(fileName.c_str());
    // The invalid value has every bit set, so it must be ruled out before testing the directory
    // bit.
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const UnicodeString& folder) {
    if (folder.IsEmpty()) return false;
    DWORD a = GetFileAttributesW(folder.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const UnicodeString& folder) {
    UnicodeString f = ExcludeTrailingPathDelimiter(folder);
    if (f.IsEmpty()) return false;
    if (DirectoryExists(f)) return true;
    UnicodeString parent = ExtractFilePath(f);
    // Ends the recursion at a bare drive such as "C:" or a root, where cutting off the parent
    // gives the same path again. For "a\b\c" it makes "a", then "a\b".
    if (!parent.IsEmpty() && parent != f && parent[parent.Length()] != u':' &&
        ExcludeTrailingPathDelimiter(parent) != f)
        ForceDirectories(parent);
    // The result is ignored because the check below decides, so a folder that something else has
    // just created counts as success.
    CreateDirectoryW(f.c_str(), nullptr);
    return DirectoryExists(f);
}
