// Text on any platform stream, one byte at a time: end test, peeking, skipping, reading up to a
// delimiter, lines and integers, writing strings and line ends, whole strings, and the file
// stream factory with the library's open and share modes.
#pragma once

#include <cstdint>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/UTF8String.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

enum EFileOpenMode { fomCreate = 0, fomAppend = 1, fomRead = 2, fomWrite = 3, fomReadWrite = 4 };
enum EFileShareMode { fsmDenyNone = 0, fsmDenyWrite = 1, fsmExclusive = 2 };

// The mode word of an open and a share mode (append: read-write when the file exists).
uint16_t FileModeWord(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode);
// The caller owns the stream; in append mode an existing file is positioned at its end.
TFileStream* CreateFileStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode);

bool Eof(TStream* stream);
int64_t GetSize(TStream* stream);
int64_t CountLines(TStream* stream, int64_t limit);
AnsiString GetCurrStrLine(TStream* stream);

char ReadChar(TStream* stream);
char PeekChar(TStream* stream);
void SkipLine(TStream* stream);
void SkipUntil(TStream* stream, char stop);
void SkipBytes(TStream* stream, int count);
void SkipWhitespaces(TStream* stream);
bool ReadUntil(TStream* stream, char stop);

AnsiString ReadStringUntil(TStream* stream, char stop);
UTF8String ReadUTF8StringUntil(TStream* stream, char stop);
AnsiString ReadStringUntil2(TStream* stream, char stop1, char stop2);
AnsiString ReadStringUntil(TStream* stream, const AnsiString& terminator);
AnsiString ReadNextDelimitedAnsiText(TStream* stream, char stop);
UnicodeString ReadNextDelimitedUnicodeText(TStream* stream, char stop);
AnsiString ReadLine(TStream* stream);
AnsiString ReadBytes(TStream* stream, int count);

int ReadInteger(TStream* stream);
int ReadIntegerDef(TStream* stream, int def);
int ReadIntegerUnget(TStream* stream, int def);
int64_t ReadInt64(TStream* stream);
int64_t ReadInt64Def(TStream* stream, int64_t def);
int64_t ReadInt64Unget(TStream* stream, int64_t def);

void WriteString(TStream* stream, const AnsiString& text);
void WriteAnsiString(TStream* stream, const AnsiString& text);
void WriteUTF8String(TStream* stream, const UTF8String& text);
void WriteEndOfLine(TStream* stream);

void SaveStringToStream(TStream* stream, const AnsiString& text);
AnsiString LoadStringFromStream(TStream* stream);

}  // namespace BTL
