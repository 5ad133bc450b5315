// The platform's file-name functions on Windows paths (ExtractFilePath and its relatives) and
// the file tests the configuration code needs.
#pragma once

#include "platform/vcl/UnicodeString.h"

// Folder part including its final "\" (or ":" of a bare drive); empty for a bare name.
UnicodeString ExtractFilePath(const UnicodeString& fileName);
UnicodeString ExtractFileName(const UnicodeString& fileName);
UnicodeString ExtractFileExt(const UnicodeString& fileName);
UnicodeString ChangeFileExt(const UnicodeString& fileName, const UnicodeString& extension);
UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& path);
UnicodeString ExcludeTrailingPathDelimiter(const UnicodeString& path);
// Absolute form of a path relative to the current folder.
UnicodeString ExpandFileName(const UnicodeString& fileName);

// True for an existing file (links followed), false for folders.
bool FileExists(const UnicodeString& fileName);
bool DirectoryExists(const UnicodeString& folder);
// Creates the folder with its missing parents; true when it exists afterwards.
bool ForceDirectories(const UnicodeString& folder);
