/*
 * Opens files as character streams and reads simple tokens from them. The constructors hand a
 * TFileStream to the base stream, which owns it, and keep a typed pointer to the same object in
 * file_. The token readers go two ways: those built on get and >> update the eof/fail state, while
 * those that pass stream_ to the utility functions leave it as it was. Both ways move the one
 * position of the platform stream, so calls can be mixed freely in file order.
 */
#include "baselib/values/BTL_FileIOStream.h"

#include "baselib/values/BTL_Stream_Utilities.h"
#include "baselib/values/Utl_ValueText.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/IntParse.h"

namespace BTL {

CFileInStream::CFileInStream(const UnicodeString& fileName) : CFileInStream(fileName, fmOpenRead | fmShareDenyNone) {}

// The base is built first, so stream_ is already set when file_ is taken from it. The base deletes
// the stream; file_ must not be deleted.
CFileInStream::CFileInStream(const UnicodeString& fileName, unsigned short mode)
    : CInStream(new TFileStream(fileName, mode), ssRewind, true), file_(static_cast<TFileStream*>(stream_)) {}

// Unlike the mode constructors there is no rewind: the position stays where CreateFileStream left
// it.
CFileInStream::CFileInStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode)
    : CInStream(fileName, openMode, shareMode), file_(static_cast<TFileStream*>(stream_)) {}

CFileOutStream::CFileOutStream(const UnicodeString& fileName) : CFileOutStream(fileName, fmCreate | fmShareDenyNone) {}

CFileOutStream::CFileOutStream(const UnicodeString& fileName, unsigned short mode)
    : COutStream(new TFileStream(fileName, mode), ssRewind, true), file_(static_cast<TFileStream*>(stream_)) {}

CFileOutStream::CFileOutStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode)
    : COutStream(fileName, openMode, shareMode), file_(static_cast<TFileStream*>(stream_)) {}

CFileOutStream& CFileOutStream::WriteLine(const char* text) {
    *this << text << "\r\n";
    // << gives back a COutStream&, so *this is returned separately to let WriteLine calls be
    // chained. A null text still writes the line end.
    return *this;
}

CFileOutStream& CFileOutStream::WriteLine(const char16_t* text) {
    *this << text << "\r\n";
    return *this;
}

CFileOutStream& CFileOutStream::WriteLine(const AnsiString& text) {
    *this << text << "\r\n";
    return *this;
}

CFileOutStream& CFileOutStream::WriteLine(const UnicodeString& text) {
    *this << text << "\r\n";
    return *this;
}

// Takes two bytes, the type and the separator after it: on "A 12" it returns 'A' and the next read
// starts at '1'. At the end of the file it returns 0 and the state shows eof and fail.
char CFileInStreamEx::ReadTypeChar() {
    char type = 0, separator = 0;
    get(type);
    get(separator);
    return type;
}

// With prefix '*', "*A 5" gives type 'A' and true, "A 5" gives 'A' and false; both leave the
// position at '5'.
bool CFileInStreamEx::ReadTypeCharEx(char& type, char prefix) {
    get(type);
    bool prefixed = type == prefix;
    if (prefixed) get(type);
    char separator = 0;
    get(separator);
    return prefixed;
}

// The BTL:: is needed: without it the name would find the member instead of the free function.
int CFileInStreamEx::ReadInteger() { return BTL::ReadInteger(stream_); }
int CFileInStreamEx::ReadIntegerDef(int def) { return BTL::ReadIntegerDef(stream_, def); }
int CFileInStreamEx::ReadIntegerUnget(int def) { return BTL::ReadIntegerUnget(stream_, def); }

int CFileInStreamEx::ReadInteger(char stop) {
    UnicodeString text(ReadStringUntil(stream_, stop));
    int32_t value = 0;
    // Bad text raises an exception here, whereas ReadInt64(stop) answers 0 for it.
    if (!vcl::ParseInt32(text.view(), value)) throw EConvertError(u"'" + text + u"' is not a valid integer value");
    return value;
}

int64_t CFileInStreamEx::ReadInt64() { return BTL::ReadInt64(stream_); }

int64_t CFileInStreamEx::ReadInt64(char stop) {
    int64_t value = 0;
    return UTL::valuetext::ToInt64(UnicodeString(ReadStringUntil(stream_, stop)), value) ? value : 0;
}

int64_t CFileInStreamEx::ReadInt64Unget(int64_t def) { return BTL::ReadInt64Unget(stream_, def); }

AnsiString CFileInStreamEx::ReadString() {
    AnsiString word;
    *this >> word;
    return word;
}

AnsiString CFileInStreamEx::ReadUntil(char stop) { return ReadStringUntil(stream_, stop); }
AnsiString CFileInStreamEx::ReadUntil(const AnsiString& terminator) { return ReadStringUntil(stream_, terminator); }
AnsiString CFileInStreamEx::ReadBytes(int count) { return BTL::ReadBytes(stream_, count); }
void CFileInStreamEx::SkipLine() { BTL::SkipLine(stream_); }
void CFileInStreamEx::SkipUntil(char stop) { BTL::SkipUntil(stream_, stop); }
void CFileInStreamEx::SkipBytes(int count) { BTL::SkipBytes(stream_, count); }
void CFileInStreamEx::SkipWhitespaces() { BTL::SkipWhitespaces(stream_); }

// Counting moves the position; it is given back so that reading goes on where it was.
int64_t CFileInStreamEx::getCurrLine() {
    int64_t position = stream_->Position();
    int64_t lines = CountLines(stream_, position);
    stream_->Position(position);
    return lines;
}

int64_t CFileInStreamEx::getSize() { return GetSize(stream_); }
AnsiString CFileInStreamEx::getCurrStrLine() { return GetCurrStrLine(stream_); }

}  // namespace BTL
