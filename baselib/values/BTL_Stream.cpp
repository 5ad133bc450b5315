/*
 * Gives a platform stream typed reads and writes, line and word scanning, searching and copying,
 * and builds the file, string and memory streams that carry these methods. The methods work at the
 * stream's current position and move it, except the whole-content and byte-order-mark methods,
 * which first go to offset 0. Binary values are written and read in the same little-endian layout,
 * so each write method has to stay in step with its read counterpart. Searches with a partial
 * match seek back, so they need a seekable stream.
 */
#include "baselib/values/BTL_Stream.h"

#include <cstring>
#include <string>

#include "baselib/strings/Utl_str_utilitiesa.h"
#include "platform/vcl/Exceptions.h"

namespace BTL {

namespace {

// The block size, 1 MiB, handed to the stream's CopyFrom.
constexpr int64_t kCopyBlock = 1048576;

bool Next(TStream* stream, char& c) { return stream->ReadByte(&c) == 1; }

}  // namespace

// Plain search with restart. An empty text matches at once and returns the current position.
int Search(const AnsiString& text, TStream* stream, int from) {
    if (from >= 0) stream->Position(from);
    const std::string& t = text.str();
    int64_t size = stream->Size();
    size_t matched = 0;
    char c = 0;
    while (matched < t.size() && stream->Position() < size) {
        if (!Next(stream, c)) break;
        if (c == t[matched]) {
            ++matched;
        } else {
            // Going back by the matched count resumes one byte behind the failed start. Looking
            // for "aab" in "aaab", the third 'a' fails after two matches at position 3; the seek
            // returns to 1, where the match is found.
            stream->Seek(-static_cast<int64_t>(matched), soCurrent);
            matched = 0;
        }
    }
    if (matched == t.size()) return static_cast<int>(stream->Position() - static_cast<int64_t>(t.size()));
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Reading

char MStream::ReadChar() {
    char c = 0;
    stream_->ReadBuffer(&c, 1);
    return c;
}

unsigned char MStream::ReadUChar() {
    unsigned char c = 0;
    stream_->ReadBuffer(&c, 1);
    return c;
}

bool MStream::ReadBool() { return ReadUChar() != 0; }

// Lowest byte first, whatever the host's byte order: 2C 01 00 00 gives 300. The bytes are widened
// to unsigned before shifting, so the top one does not shift into a sign bit.
int MStream::ReadInteger() {
    uint8_t b[4];
    stream_->ReadBuffer(b, 4);
    return static_cast<int>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

double MStream::ReadDouble() {
    uint8_t b[8];
    stream_->ReadBuffer(b, 8);
    uint64_t bits = 0;
    // Starts with the highest byte, b[7], so that b[0] ends up lowest; this mirrors WriteDouble.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

AnsiString MStream::ReadString() {
    int length = ReadInteger();
    // Zero is a valid empty string, while a negative length can only come from damaged data or a
    // wrong position.
    if (length <= 0) {
        if (length < 0) throw EReadError(u"Stream read error: negative string length");
        return AnsiString();
    }
    // A broken length must not make us allocate or read beyond the stream.
    if (length > stream_->Size() - stream_->Position()) throw EReadError(u"Stream read error");
    return ReadBuffer(length);
}

// Asks for exactly count bytes, with a short stream treated as an error by the platform's
// ReadBuffer; ReadBytes below returns what is left instead.
AnsiString MStream::ReadBuffer(int count) {
    if (count <= 0) return AnsiString();
    std::string out(static_cast<size_t>(count), '\0');
    stream_->ReadBuffer(out.data(), count);
    return AnsiString(std::move(out));
}

// The count is first limited to the bytes left, so a huge value does not cause a huge allocation.
// The array then shrinks to what Read delivered.
DynamicArray<unsigned char> MStream::ReadBytes(int64_t count) {
    int64_t left = stream_->Size() - stream_->Position();
    int64_t n = count < left ? count : left;
    if (n <= 0) return {};
    DynamicArray<unsigned char> out(static_cast<size_t>(n));
    int64_t got = stream_->Read(out.data(), n);
    out.resize(static_cast<size_t>(got < 0 ? 0 : got));
    return out;
}

// Rewinds first, so the result does not depend on the current position, and leaves the stream
// behind the bytes it read.
AnsiString MStream::ReadAll() {
    int64_t size = stream_->Size();
    if (size == 0) return AnsiString();
    stream_->Position(0);
    DynamicArray<unsigned char> bytes = ReadBytes(size);
    return AnsiString(std::string(bytes.begin(), bytes.end()));
}

// A stop of zero returns an empty string without reading.
AnsiString MStream::ReadUntil(char stop) { return ReadStringUntil(stream_, stop); }

AnsiString MStream::ReadLine() { return ReadLineUntil('\n'); }

AnsiString MStream::ReadLineUntil(char stop) {
    bool endedByLineFeed = false;
    return ReadLineUntil(stop, endedByLineFeed);
}

// A line feed ends the text whatever the stop is, and the flag tells which of them was met. With
// stop ';', "a;b\r\n" gives "a" with false, then "b" with true. At the end of the stream the flag
// stays false.
AnsiString MStream::ReadLineUntil(char stop, bool& endedByLineFeed) {
    endedByLineFeed = false;
    std::string out;
    int64_t size = stream_->Size();
    char c = 0;
    while (stream_->Position() < size && Next(stream_, c)) {
        if (c == stop || c == '\n') {
            endedByLineFeed = c == '\n';
            break;
        }
        // Carriage returns are dropped wherever they stand, unless '\r' is the stop, which is
        // tested first.
        if (c != '\r') out += c;
    }
    return AnsiString(std::move(out));
}

AnsiString MStream::ReadWord(int& start) { return ReadWord(start, UTL::GetWordCharsA(), UTL::GetWordChars2A()); }

// Skips to the first byte flagged in startChars, then collects while wordChars allows it. start
// receives the word's offset, or the stream size when no word is found. The byte that ends a word
// is consumed. If the first byte is missing from wordChars, the result is empty although start was
// set.
AnsiString MStream::ReadWord(int& start, const unsigned char* startChars, const unsigned char* wordChars) {
    if (!wordChars) wordChars = startChars;
    int64_t size = stream_->Size();
    start = static_cast<int>(size);
    if (stream_->Position() >= size) return AnsiString();
    char c = 0;
    bool found = false;
    while (Next(stream_, c)) {
        if (startChars[static_cast<unsigned char>(c)]) {
            found = true;
            break;
        }
    }
    if (!found) return AnsiString();
    // The starting byte has already been read, so its offset is one less than the position.
    start = static_cast<int>(stream_->Position() - 1);
    std::string word;
    bool atEnd = false;
    while (wordChars[static_cast<unsigned char>(c)]) {
        if (stream_->Position() >= size) {
            atEnd = true;
            break;
        }
        word += c;
        if (!Next(stream_, c)) {
            atEnd = true;
            break;
        }
    }
    // The loop stops before adding a byte that was the last of the stream. In "  ab" it leaves
    // with "a" collected and 'b' in c, which is added here.
    if (atEnd && wordChars[static_cast<unsigned char>(c)]) word += c;
    return AnsiString(std::move(word));
}

// ---------------------------------------------------------------------------------------------
// Writing

void MStream::WriteChar(char c) { stream_->WriteBuffer(&c, 1); }
void MStream::WriteUChar(unsigned char c) { stream_->WriteBuffer(&c, 1); }
void MStream::WriteBool(bool value) { WriteUChar(value ? 1 : 0); }

// The cast to unsigned keeps the bit pattern, so -1 is written as four FF bytes and ReadInteger
// restores it.
void MStream::WriteInteger(int value) {
    auto u = static_cast<uint32_t>(value);
    uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    stream_->WriteBuffer(b, 4);
}

void MStream::WriteDouble(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = uint8_t(bits >> (8 * i));
    stream_->WriteBuffer(b, 8);
}

// The format ReadString expects; an empty text is just four zero bytes.
void MStream::WriteString(const AnsiString& text) {
    WriteInteger(text.Length());
    WriteBuffer(text);
}

void MStream::WriteBuffer(const AnsiString& bytes) {
    if (bytes.Length() > 0) stream_->WriteBuffer(bytes.c_str(), bytes.Length());
}

void MStream::WriteBytes(const DynamicArray<unsigned char>& bytes) {
    if (!bytes.empty()) stream_->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// Only a full "\r\n" at the end counts as a line end: "abc\n" still gets one added.
void MStream::WriteLine(const AnsiString& text) {
    WriteBuffer(text);
    const std::string& s = text.str();
    if (!(s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0)) WriteEOL();
}

void MStream::WriteEOL() { stream_->WriteBuffer("\r\n", 2); }

void MStream::WriteAll(const AnsiString& text) {
    stream_->Position(0);
    WriteBuffer(text);
    // Cuts off what remains of longer old contents: 4 bytes written over 10 leave a size of 4.
    stream_->Size(text.Length());
}

int MStream::Write(const AnsiString& bytes) { return Write(bytes.c_str(), bytes.Length()); }

// Returns the number of bytes the stream accepted, so the caller must check for a short write.
int MStream::Write(const char* buffer, int count) {
    if (count <= 0) return 0;
    return static_cast<int>(stream_->Write(buffer, count));
}

// ---------------------------------------------------------------------------------------------
// Copying

int64_t MStream::CopyFrom(TStream* source, int64_t count) { return stream_->CopyFrom(source, count, kCopyBlock); }

int64_t MStream::LoadRest(TStream* source) {
    int64_t left = source->Size() - source->Position();
    // The VCL's CopyFrom takes a count of 0 as the whole source from its start, so an exhausted
    // source must not get that far.
    if (left <= 0) return 0;
    return stream_->CopyFrom(source, left, kCopyBlock);
}

// The stop byte is copied too and counted in the result. Without one, the rest of the source is
// copied.
int64_t MStream::LoadTill(TStream* source, char stop) {
    int64_t start = source->Position();
    char c = 0;
    while (Next(source, c)) {
        stream_->WriteBuffer(&c, 1);
        if (c == stop) break;
    }
    return source->Position() - start;
}

// Copies up to and including the pattern and returns the bytes taken from the source. An empty
// pattern never matches, so everything left is copied.
int64_t MStream::LoadTill(TStream* source, const DynamicArray<unsigned char>& pattern) {
    int64_t start = source->Position();
    size_t n = pattern.size();
    int64_t size = source->Size();
    bool found = false;
    unsigned char c = 0;
    std::string rest;
    while (!found && source->Position() < size) {
        if (source->Read(&c, 1) != 1) break;
        stream_->WriteBuffer(&c, 1);
        if (n == 0 || c != pattern[0]) continue;
        if (n == 1) {
            found = true;
            break;
        }
        if (source->Position() >= size) break;
        rest.assign(n - 1, '\0');
        int64_t got = source->Read(rest.data(), static_cast<int64_t>(n - 1));
        if (got == static_cast<int64_t>(n - 1) && std::memcmp(rest.data(), pattern.data() + 1, n - 1) == 0) {
            stream_->WriteBuffer(rest.data(), got);
            found = true;
        } else if (got > 0) {
            // Only the first byte has been written, so the others are read again as possible
            // starts. For pattern "--x" in "---x" the attempt at 0 fails, the source returns to 1
            // and the match there brings the total to 4.
            source->Seek(-got, soCurrent);
        }
    }
    return source->Position() - start;
}

// ---------------------------------------------------------------------------------------------
// Stream classes

CFileStream::CFileStream(const UnicodeString& fileName) : CFileStream(fileName, fmShareDenyNone) {}

// The owning base is listed first in the class, so object_ already exists when MStream receives
// it. Swapping the bases would hand over an unset pointer.
CFileStream::CFileStream(const UnicodeString& fileName, unsigned short mode)
    : GBasePascalObject<TFileStream>(new TFileStream(fileName, mode)), MStream(object_) {}

CFileStream::CFileStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode)
    : GBasePascalObject<TFileStream>(CreateFileStream(fileName, openMode, shareMode)), MStream(object_) {}

// Leaves the position behind the up to four bytes read, not behind the mark, so the caller has to
// seek before reading text.
EUnicodeFileType CFileStream::ReadUnicodeFileType() {
    stream_->Position(0);
    uint8_t b[4] = {0, 0, 0, 0};
    int64_t n = stream_->ReadData(b, 4);
    if (n < 2) return uftNone;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return uftUtf8;
    if (n >= 4 && b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF) return uftUtf32BigEndian;
    // Must come before the UTF-16 test: FF FE 00 00 also starts with the UTF-16 little-endian mark
    // FF FE.
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00) return uftUtf32LittleEndian;
    if (b[0] == 0xFE && b[1] == 0xFF) return uftUtf16BigEndian;
    if (b[0] == 0xFF && b[1] == 0xFE) return uftUtf16LittleEndian;
    return uftNone;
}

// Overwrites the first bytes instead of inserting, so the mark belongs before the text is written.
// With uftNone neither the contents nor the position change.
void CFileStream::WriteUnicodeFileType(EUnicodeFileType type) {
    static const uint8_t utf8[] = {0xEF, 0xBB, 0xBF}, utf16be[] = {0xFE, 0xFF}, utf16le[] = {0xFF, 0xFE},
                         utf32be[] = {0x00, 0x00, 0xFE, 0xFF}, utf32le[] = {0xFF, 0xFE, 0x00, 0x00};
    const uint8_t* mark = nullptr;
    int length = 0;
    switch (type) {
        case uftUtf8: mark = utf8, length = 3; break;
        case uftUtf16BigEndian: mark = utf16be, length = 2; break;
        case uftUtf16LittleEndian: mark = utf16le, length = 2; break;
        case uftUtf32BigEndian: mark = utf32be, length = 4; break;
        case uftUtf32LittleEndian: mark = utf32le, length = 4; break;
        default: return;
    }
    stream_->Position(0);
    stream_->WriteData(mark, length);
}

CStringStream::CStringStream() : GBasePascalObject<TStringStream>(new TStringStream()), MStream(object_) {}

CStringStream::CStringStream(const AnsiString& text)
    : GBasePascalObject<TStringStream>(new TStringStream(UnicodeString(text))), MStream(object_) {}

CStringStream::CStringStream(const UnicodeString& text, TEncoding* encoding, bool ownsEncoding)
    : GBasePascalObject<TStringStream>(new TStringStream(text, encoding, ownsEncoding)), MStream(object_) {}

// Builds a separate stream from the other's text, so that stream_ points to this object's own
// stream. The other's position and encoding are not passed on.
CStringStream::CStringStream(const CStringStream& other)
    : GBasePascalObject<TStringStream>(new TStringStream(other.object_->DataString())), MStream(object_) {}

CMemoryStream::CMemoryStream() : GBasePascalObject<TMemoryStream>(new TMemoryStream()), MStream(object_) {}

// The file is only loaded; later writes change the memory copy, not the file.
CMemoryStream::CMemoryStream(const UnicodeString& fileName)
    : GBasePascalObject<TMemoryStream>(new TMemoryStream()), MStream(object_) {
    object_->LoadFromFile(fileName);
}

void SaveStringToFile(const UnicodeString& fileName, const AnsiString& text) {
    CFileStream file(fileName, fmCreate);
    file.WriteBuffer(text);
}

AnsiString LoadStringFromFile(const UnicodeString& fileName) {
    CFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    return file.ReadAll();
}

}  // namespace BTL
