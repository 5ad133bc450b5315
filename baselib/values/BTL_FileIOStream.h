// File versions of the character streams, and the token reader of simple token files.
#pragma once

#include <cstdint>

#include "baselib/values/BTL_IOStream.h"

namespace BTL {

class CFileInStream : public CInStream {
public:
    // Read, others may read and write; position 0.
    explicit CFileInStream(const UnicodeString& fileName);
    CFileInStream(const UnicodeString& fileName, unsigned short mode);
    // Through CreateFileStream: append mode starts at the end.
    CFileInStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode);
    ~CFileInStream() override = default;
    TFileStream* getFileStream() const { return file_; }

protected:
    TFileStream* file_;
};

class CFileOutStream : public COutStream {
public:
    // Created or truncated, others may read and write.
    explicit CFileOutStream(const UnicodeString& fileName);
    CFileOutStream(const UnicodeString& fileName, unsigned short mode);
    CFileOutStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode);
    ~CFileOutStream() override = default;
    TFileStream* getFileStream() const { return file_; }

    CFileOutStream& WriteLine(const char* text);
    CFileOutStream& WriteLine(const char16_t* text);
    CFileOutStream& WriteLine(const AnsiString& text);
    CFileOutStream& WriteLine(const UnicodeString& text);

protected:
    TFileStream* file_;
};

class CFileInStreamEx : public CFileInStream {
public:
    explicit CFileInStreamEx(const UnicodeString& fileName) : CFileInStream(fileName), fileName_(fileName) {}

    char ReadTypeChar();
    char ReadOpChar() { return ReadTypeChar(); }
    bool ReadTypeCharEx(char& type, char prefix);
    int ReadInteger();
    int ReadIntegerDef(int def);
    int ReadIntegerUnget(int def);
    int ReadInteger(char stop);
    int64_t ReadInt64();
    int64_t ReadInt64(char stop);
    int64_t ReadInt64Unget(int64_t def);
    AnsiString ReadString();
    AnsiString ReadUntil(char stop);
    AnsiString ReadUntil(const AnsiString& terminator);
    AnsiString ReadBytes(int count);
    void SkipLine();
    void SkipUntil(char stop);
    void SkipBytes(int count);
    void SkipWhitespaces();
    // The number of line feeds before the position (the line counted from 0); the position
    // stays where it was.
    int64_t getCurrLine();
    int64_t getSize();
    AnsiString getCurrStrLine();
    const UnicodeString& FileName() const { return fileName_; }

private:
    UnicodeString fileName_;
};

class CFileOutStreamEx : public CFileOutStream {
public:
    explicit CFileOutStreamEx(const UnicodeString& fileName) : CFileOutStream(fileName) {}
};

}  // namespace BTL
