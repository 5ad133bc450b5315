// Reading the version record of an executable or library file.
#pragma once

#include <vector>

#include "platform/vcl/UnicodeString.h"

namespace BTL {

struct CVersionInfo {
    UnicodeString OriginalFilename;
    UnicodeString InternalName;
    UnicodeString Author;
    UnicodeString FileDescription;
    UnicodeString FileVersion;
    UnicodeString FileDate;
    UnicodeString Builder;
    UnicodeString Reserved;  // not filled by the readers
    UnicodeString CompanyName;
    UnicodeString ProductName;
    UnicodeString ProductVersion;
    UnicodeString Comments;
    UnicodeString LegalCopyright;
    UnicodeString LegalTrademarks;
    UnicodeString FileName;
    int Tag = 0;
};

// True when the file's version block was read. A file without one leaves the record as it was.
bool ReadVersionInfo(const UnicodeString& fileName, CVersionInfo& info);
bool ReadVersionInfo(const char16_t* fileName, CVersionInfo& info);

// A sequence of records that grows at its end.
using CFileList = std::vector<CVersionInfo>;

// Appends the record of every file below the folder (sub-folders included) that matches the
// mask and has a version block.
void GetFileDescriptions(const UnicodeString& folder, const UnicodeString& mask, CFileList& list, int tag);
// The same while a progress window shows the caption ("Suche Versionsinformationen ..." when
// empty), the folder searched and the matches counted, then steps through the files read.
void GetFileDescriptionsProgressed(const UnicodeString& folder, const UnicodeString& mask, CFileList& list, int tag,
                                   const UnicodeString& caption);

// The file (or product) version text of a file, or of the running executable, as four numbers
// (the rules of the library's version-text reading: "1.2.3.4"); the answer of that reading. A
// file without a record reads the empty text.
bool GetFileVersionNos(const UnicodeString& fileName, unsigned& major, unsigned& minor, unsigned& release,
                       unsigned& build);
bool GetFileVersionNos(unsigned& major, unsigned& minor, unsigned& release, unsigned& build);
bool GetProductVersionNos(const UnicodeString& fileName, unsigned& major, unsigned& minor, unsigned& release,
                          unsigned& build);
bool GetProductVersionNos(unsigned& major, unsigned& minor, unsigned& release, unsigned& build);

// The reader shared with the list functions, with the caller's tag.
bool ReadVersionInfoTagged(const UnicodeString& fileName, CVersionInfo& info, int tag);

}  // namespace BTL
