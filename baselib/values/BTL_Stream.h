// The library's toolbox for a platform stream (typed binary values, length-prefixed strings,
// whole contents, lines, words, copies and a byte search) and the stream classes that combine it
// with a file, string or memory stream they own.
#pragma once

#include <cstdint>

#include "baselib/values/BTL_Stream_Utilities.h"
#include "baselib/values/Btl_pascalobject.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/DynamicArray.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

enum EUnicodeFileType {
    uftNone = 0,
    uftUtf8 = 1,
    uftUtf16BigEndian = 2,
    uftUtf16LittleEndian = 3,
    uftUtf32BigEndian = 4,
    uftUtf32LittleEndian = 5,
};

// The offset of the text in the stream from `from` (the current position when negative); -1
// when it is not there. The stream is left behind the match, or at its end.
int Search(const AnsiString& text, TStream* stream, int from);

class MStream {
public:
    explicit MStream(TStream* stream = nullptr) : stream_(stream) {}
    TStream* getStream() const { return stream_; }

    char ReadChar();
    unsigned char ReadUChar();
    bool ReadBool();
    int ReadInteger();
    double ReadDouble();
    // A 4-byte length, then the bytes; a length beyond the bytes left is a read error.
    AnsiString ReadString();
    AnsiString ReadBuffer(int count);
    DynamicArray<unsigned char> ReadBytes(int64_t count);
    AnsiString ReadAll();
    AnsiString ReadUntil(char stop);
    AnsiString ReadLine();
    AnsiString ReadLineUntil(char stop);
    AnsiString ReadLineUntil(char stop, bool& endedByLineFeed);
    // Tables of 256 flags; a null word table means the start table.
    // With the library's own 8-bit word tables.
    AnsiString ReadWord(int& start);
    AnsiString ReadWord(int& start, const unsigned char* startChars, const unsigned char* wordChars);
    int Search(const AnsiString& text, int from) { return BTL::Search(text, stream_, from); }

    void WriteChar(char c);
    void WriteUChar(unsigned char c);
    void WriteBool(bool value);
    void WriteInteger(int value);
    void WriteDouble(double value);
    void WriteString(const AnsiString& text);
    void WriteBuffer(const AnsiString& bytes);
    void WriteBytes(const DynamicArray<unsigned char>& bytes);
    void WriteLine(const AnsiString& text);
    void WriteEOL();
    void WriteAll(const AnsiString& text);
    int Write(const AnsiString& bytes);
    int Write(const char* buffer, int count);

    int64_t CopyFrom(TStream* source, int64_t count);
    int64_t LoadRest(TStream* source);
    int64_t LoadTill(TStream* source, char stop);
    int64_t LoadTill(TStream* source, const DynamicArray<unsigned char>& pattern);

protected:
    TStream* stream_;
};

class CStream : public MStream {
public:
    explicit CStream(TStream* stream) : MStream(stream) {}
};

class CFileStream : public GBasePascalObject<TFileStream>, public MStream {
public:
    // Read only, others may read and write.
    explicit CFileStream(const UnicodeString& fileName);
    CFileStream(const UnicodeString& fileName, unsigned short mode);
    CFileStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode);

    EUnicodeFileType ReadUnicodeFileType();
    void WriteUnicodeFileType(EUnicodeFileType type);
};

class CStringStream : public GBasePascalObject<TStringStream>, public MStream {
public:
    CStringStream();
    explicit CStringStream(const AnsiString& text);
    CStringStream(const UnicodeString& text, TEncoding* encoding, bool ownsEncoding);
    CStringStream(const CStringStream& other);
};

class CMemoryStream : public GBasePascalObject<TMemoryStream>, public MStream {
public:
    CMemoryStream();
    explicit CMemoryStream(const UnicodeString& fileName);
};

// The whole file as bytes: written through a new or truncated file, read shared.
void SaveStringToFile(const UnicodeString& fileName, const AnsiString& text);
AnsiString LoadStringFromFile(const UnicodeString& fileName);

}  // namespace BTL
