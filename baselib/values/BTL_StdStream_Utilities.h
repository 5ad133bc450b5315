// The platform-stream utilities for standard input streams, and token readers on standard
// file streams.
#pragma once

#include <cstdint>
#include <fstream>
#include <istream>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UTF8String.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

void SkipLine(std::istream& in);
int CountLines(std::istream& in, int limit);
AnsiString GetCurrStrLine(std::istream& in);
UTF8String GetCurU8StrLine(std::istream& in);
int64_t GetReadPosition(std::istream& in);
int64_t GetSize(std::istream& in);
void SkipUntil(std::istream& in, char stop);
void SkipBytes(std::istream& in, int count);
void SkipWhitespaces(std::istream& in);
AnsiString ReadStringUntil(std::istream& in, char stop);
// Stops at the first character that is any of the delimiters.
AnsiString ReadStringUntil(std::istream& in, const AnsiString& delimiters);
UTF8String ReadUTF8Until(std::istream& in, char stop);
UTF8String ReadUTF8Until(std::istream& in, const AnsiString& delimiters);
RawByteString ReadBytes(std::istream& in, int count);
int ReadInteger(std::istream& in);
int ReadIntegerDef(std::istream& in, int def);
int ReadIntegerUnget(std::istream& in, int def);
int64_t ReadInt64(std::istream& in);
int64_t ReadInt64Def(std::istream& in, int64_t def);
int64_t ReadInt64Unget(std::istream& in, int64_t def);

class CStdFileInStreamEx : public std::fstream {
public:
    // Binary input; a file that cannot be opened leaves the stream failed, without exception.
    explicit CStdFileInStreamEx(const UnicodeString& fileName);

    void SkipLine() { BTL::SkipLine(*this); }
    void SkipUntil(char stop) { BTL::SkipUntil(*this, stop); }
    void SkipBytes(int count) { BTL::SkipBytes(*this, count); }
    void SkipWhitespaces() { BTL::SkipWhitespaces(*this); }
    char ReadTypeChar();
    char ReadOpChar() { return ReadTypeChar(); }
    bool ReadTypeCharEx(char& type, char prefix);
    int ReadInteger() { return BTL::ReadInteger(*this); }
    int ReadIntegerDef(int def) { return BTL::ReadIntegerDef(*this, def); }
    int ReadIntegerUnget(int def) { return BTL::ReadIntegerUnget(*this, def); }
    int ReadInteger(char stop);
    int64_t ReadInt64() { return BTL::ReadInt64(*this); }
    int64_t ReadInt64(char stop);
    int64_t ReadInt64Unget(int64_t def) { return BTL::ReadInt64Unget(*this, def); }
    AnsiString ReadString() { return ReadStringUntil(*this, AnsiString(" ")); }
    AnsiString ReadUntil(char stop) { return ReadStringUntil(*this, stop); }
    AnsiString ReadUntil(const AnsiString& delimiters) { return ReadStringUntil(*this, delimiters); }
    UTF8String ReadUTF8Until(char stop) { return BTL::ReadUTF8Until(*this, stop); }
    AnsiString ReadBytes(int count);
    // The line number counted from 0; the read position stays where it was.
    int getCurrLine();
    int64_t getPosition() { return GetReadPosition(*this); }
    int64_t getSize() { return GetSize(*this); }
    AnsiString getCurrStrLine() { return GetCurrStrLine(*this); }
    const UnicodeString& FileName() const { return fileName_; }

private:
    UnicodeString fileName_;
};

class CStdFileOutStreamEx : public std::fstream {
public:
    // Binary output; a later write error raises the standard failure exception.
    explicit CStdFileOutStreamEx(const UnicodeString& fileName);
};

}  // namespace BTL
