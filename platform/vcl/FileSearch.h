// The run-time library's file searches and attribute words (FindFirst and its relatives,
// FileGetAttr, FileSetAttr) over the Win32 find and attribute functions.
#pragma once

#include <cstdint>

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faNormal = 0x80;
constexpr int faSymLink = 0x400;
constexpr int faAnyFile = 0x1FF;
constexpr int faInvalid = -1;

struct TSearchRec {
    UnicodeString Name;
    int Attr = 0;
    int64_t Size = 0;
    int64_t Time = 0;  // last write, 100 ns since 1601
    HANDLE FindHandle = nullptr;
    int ExcludeAttr = 0;
};

// 0 when an entry was found, else the platform's error code. Entries with the hidden, system or
// directory bit are found only when the attribute word asks for that bit; every other entry is
// found whatever the word. FindClose releases what FindFirst opened (also after a failed search).
int FindFirst(const UnicodeString& path, int attr, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

// The attribute word, faInvalid for a missing file.
int FileGetAttr(const UnicodeString& fileName, bool followLink = true);
// 0 on success, else the platform's error code. Without followLink a link is never passed
// through: the entry itself is changed, and a link answers ERROR_NOT_SUPPORTED.
int FileSetAttr(const UnicodeString& fileName, int attr, bool followLink = true);
