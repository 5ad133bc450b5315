/*
 * Scans platform streams one byte at a time for lines, delimited text and integers, and opens file
 * streams from separate open and share modes. The scanners build on a one-byte read that reports
 * the end and a relative seek that takes bytes back, so peeking and ungetting need a seekable
 * stream. Text readers consume their delimiter and return what they have when the stream ends
 * first. Functions that inspect or replace whole contents set the position themselves, and only
 * the current-line reader puts it back.
 */
#include "baselib/values/BTL_Stream_Utilities.h"

#include <cwctype>
#include <limits>
#include <string>

#include "baselib/values/Utl_ValueText.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/IntParse.h"
#include "platform/win/Kernel32.h"

namespace BTL {

namespace {

// A directory, or a path whose attributes cannot be read, counts as no file.
bool FileExists(const UnicodeString& fileName) {
    DWORD attributes = GetFileAttributesW(fileName.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// One byte; false at the end.
bool Next(TStream* stream, char& c) { return stream->ReadByte(&c) == 1; }

void Back(TStream* stream, int64_t count) { stream->Seek(-count, soCurrent); }

// Only the six ASCII white-space bytes match; 0xA0 becomes 0xFFA0 and is not taken for a space.
bool IsWhite(char c) {
    // The byte sign-extended to a 16-bit character: bytes from 0x80 become 0xFF80 and above.
    auto wide = static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c)));
    return wide == u'\t' || wide == u'\n' || wide == u'\v' || wide == u'\f' || wide == u'\r' || wide == u' ';
}

// Digits, and a minus only as the first character; the byte that ends the scan is consumed.
// Tells whether a byte was read at all and whether anything was collected.
std::string ScanInteger(TStream* stream, bool& readAny) {
    std::string text;
    readAny = false;
    char c = 0;
    while (Next(stream, c)) {
        readAny = true;
        if ((c >= '0' && c <= '9') || (c == '-' && text.empty())) {
            text += c;
            continue;
        }
        break;
    }
    return text;
}

// Enough for scanned numbers, which hold only digits and a minus.
std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

// Combines one open mode with one share mode; fmOpenRead remains if openMode matches no case.
uint16_t FileModeWord(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode) {
    uint16_t mode = fmOpenRead;
    switch (openMode) {
        case fomCreate: mode = fmCreate; break;
        // fmCreate would empty an existing file, so append uses it only when there is none.
        case fomAppend: mode = FileExists(fileName) ? fmOpenReadWrite : fmCreate; break;
        case fomRead: mode = fmOpenRead; break;
        case fomWrite: mode = fmOpenWrite; break;
        case fomReadWrite: mode = fmOpenReadWrite; break;
    }
    switch (shareMode) {
        case fsmDenyNone: mode |= fmShareDenyNone; break;
        case fsmDenyWrite: mode |= fmShareDenyWrite; break;
        case fsmExclusive: mode |= fmShareExclusive; break;
    }
    return mode;
}

// Returns a new stream that the caller has to own.
TFileStream* CreateFileStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode) {
    uint16_t mode = FileModeWord(fileName, openMode, shareMode);
    auto* stream = new TFileStream(fileName, mode);
    // An opened file starts at offset 0, so without this seek an append would overwrite its
    // beginning. The whole fmCreate mask is compared, as sharing some of its bits does not mean
    // creation.
    if (openMode == fomAppend && (mode & fmCreate) != fmCreate) stream->Seek(0, soEnd);
    return stream;
}

bool Eof(TStream* stream) { return stream->Position() >= stream->Size(); }

int64_t GetSize(TStream* stream) { return stream->Size(); }

// Counts line feeds in the first limit bytes, or in all of them when limit is negative: "a\nb\nc"
// with 2 gives 1. The position ends up elsewhere, so callers who need it must save it.
int64_t CountLines(TStream* stream, int64_t limit) {
    stream->Position(0);
    if (limit < 0) limit = std::numeric_limits<int64_t>::max();
    int64_t lines = 0;
    char c = 0;
    while (Next(stream, c)) {
        if (limit == 0) break;
        if (c == '\n') ++lines;
        --limit;
    }
    return lines;
}

// Finds the start by the previous '\n' and the end by the next '\r', as suits CR LF text. In
// "ab\r\ncd" with position 5, the walk back meets the line feed at 3, starts at 4 and returns
// "cd"; the position is 5 again afterwards.
AnsiString GetCurrStrLine(TStream* stream) {
    int64_t p = stream->Position();
    int64_t start = 0;
    if (p > 0) {
        int64_t q = p;
        stream->Position(q);
        // On a line feed, the line it ends is wanted, not the one behind it.
        if (PeekChar(stream) == '\n') --q;
        // Back to the byte behind the previous line feed, or the start.
        while (q > 0) {
            stream->Position(q - 1);
            if (ReadChar(stream) == '\n') break;
            --q;
        }
        start = q;
    }
    stream->Position(start);
    AnsiString line = ReadStringUntil(stream, '\r');
    stream->Position(p);
    return line;
}

// The end of the stream and a real zero byte both give '\0'; use Eof to tell them apart.
char ReadChar(TStream* stream) {
    char c = 0;
    return Next(stream, c) ? c : '\0';
}

char PeekChar(TStream* stream) {
    char c = 0;
    // Nothing was read at the end, so stepping back there would move onto the last byte.
    if (!Next(stream, c)) return '\0';
    Back(stream, 1);
    return c;
}

void SkipLine(TStream* stream) {
    char c = 0;
    while (Next(stream, c))
        if (c == '\n') return;
}

void SkipUntil(TStream* stream, char stop) {
    char c = 0;
    while (Next(stream, c))
        if (c == stop) return;
}

// A skip that would reach or pass the end stops on the last byte: with size 10 and position 8, a
// count of 5 leads to 9. An empty stream stays at 0.
void SkipBytes(TStream* stream, int count) {
    int64_t position = stream->Position(), size = stream->Size();
    if (position + count < size)
        stream->Position(position + count);
    else
        stream->Position(size > 0 ? size - 1 : 0);
}

void SkipWhitespaces(TStream* stream) {
    char c = 0;
    while (Next(stream, c)) {
        if (!IsWhite(c)) {
            // The first other byte has to stay readable for the next call.
            Back(stream, 1);
            return;
        }
    }
}

// Tells whether the stop was found, which the string-returning readers do not. A zero stop returns
// false without moving the stream.
bool ReadUntil(TStream* stream, char stop) {
    if (stop == 0) return false;
    char c = 0;
    while (Next(stream, c))
        if (c == stop) return true;
    return false;
}

// A zero stop means no delimiter here: the result is empty and nothing is read.
AnsiString ReadStringUntil(TStream* stream, char stop) {
    std::string out;
    if (stop == 0) return AnsiString();
    char c = 0;
    while (Next(stream, c)) {
        if (c == stop) break;
        out += c;
    }
    return AnsiString(std::move(out));
}

UTF8String ReadUTF8StringUntil(TStream* stream, char stop) { return ReadStringUntil(stream, stop); }

AnsiString ReadStringUntil2(TStream* stream, char stop1, char stop2) {
    std::string out;
    if (stop1 == 0 || stop2 == 0) return AnsiString();
    char c = 0;
    while (Next(stream, c)) {
        if (c == stop1 || c == stop2) break;
        out += c;
    }
    return AnsiString(std::move(out));
}

// Takes the terminator as one sequence, not as a set of characters: "a--b" with "--" gives "a" and
// leaves 'b'. An empty terminator matches after the first byte, so that one byte is returned.
AnsiString ReadStringUntil(TStream* stream, const AnsiString& terminator) {
    std::string out;
    const std::string& t = terminator.str();
    char c = 0;
    while (Next(stream, c)) {
        out += c;
        // Comparing the tail after each byte also finds a match that overlaps a failed start,
        // without seeking back.
        if (out.size() >= t.size() && out.compare(out.size() - t.size(), t.size(), t) == 0) {
            out.resize(out.size() - t.size());
            break;
        }
    }
    return AnsiString(std::move(out));
}

AnsiString ReadNextDelimitedAnsiText(TStream* stream, char stop) { return ReadStringUntil(stream, stop); }

// Reads 16-bit units, low byte first, in pairs counted from the current position, so an odd start
// would pair the wrong bytes.
UnicodeString ReadNextDelimitedUnicodeText(TStream* stream, char stop) {
    std::u16string out;
    if (stop == 0) return UnicodeString();
    // Going through unsigned char keeps a stop from 0x80 upwards from being sign-extended to
    // 0xFF80 and above.
    char16_t stopUnit = static_cast<unsigned char>(stop);
    uint8_t unit[2];
    while (true) {
        int64_t n = stream->Read(unit, 2);
        if (n <= 0) break;
        if (n == 1) {
            out += char16_t(unit[0]);  // a last odd byte stands for itself
            break;
        }
        char16_t c = char16_t(unit[0] | (unit[1] << 8));
        if (c == stopUnit) break;
        out += c;
    }
    return UnicodeString(std::move(out));
}

// Whatever stands between the '\r' and the next '\n' is dropped: "ab\r\ncd" gives "ab" and leaves
// the stream at 'c'.
AnsiString ReadLine(TStream* stream) {
    AnsiString line = ReadStringUntil(stream, '\r');
    SkipLine(stream);
    return line;
}

AnsiString ReadBytes(TStream* stream, int count) {
    if (count <= 0) return AnsiString();
    std::string out(static_cast<size_t>(count), '\0');
    int64_t n = stream->Read(out.data(), count);
    out.resize(static_cast<size_t>(n < 0 ? 0 : n));
    // One zero byte follows the data, so the result is one longer than the bytes read.
    out += '\0';
    return AnsiString(std::move(out));
}

// Throws when the parser refuses the text; the scanned bytes and the one behind them are consumed
// by then.
int ReadInteger(TStream* stream) {
    bool readAny = false;
    std::string text = ScanInteger(stream, readAny);
    int32_t value = 0;
    if (!vcl::ParseInt32(Widen(text), value))
        throw EConvertError(u"'" + UnicodeString(text.c_str()) + u"' is not a valid integer value");
    return value;
}

int ReadIntegerDef(TStream* stream, int def) {
    bool readAny = false;
    std::string text = ScanInteger(stream, readAny);
    int32_t value = 0;
    return vcl::ParseInt32(Widen(text), value) ? value : def;
}

// Lets a caller try for an optional number: on "x" it gets def and the stream is still at 'x'.
// Once a digit or minus was collected, the ending byte is not returned.
int ReadIntegerUnget(TStream* stream, int def) {
    bool readAny = false;
    std::string text = ScanInteger(stream, readAny);
    if (text.empty()) {
        if (readAny) Back(stream, 1);
        return def;
    }
    int32_t value = 0;
    return vcl::ParseInt32(Widen(text), value) ? value : def;
}

int64_t ReadInt64(TStream* stream) { return ReadInt64Def(stream, 0); }

int64_t ReadInt64Def(TStream* stream, int64_t def) {
    bool readAny = false;
    std::string text = ScanInteger(stream, readAny);
    int64_t value = def;
    return UTL::valuetext::ToInt64(UnicodeString(text.c_str()), value) ? value : def;
}

int64_t ReadInt64Unget(TStream* stream, int64_t def) {
    bool readAny = false;
    std::string text = ScanInteger(stream, readAny);
    if (text.empty()) {
        // At the end no byte was consumed, so there is none to give back.
        if (readAny) Back(stream, 1);
        return def;
    }
    int64_t value = def;
    return UTL::valuetext::ToInt64(UnicodeString(text.c_str()), value) ? value : def;
}

// Writes the bare bytes without a length, unlike the MStream method of the same name.
void WriteString(TStream* stream, const AnsiString& text) {
    if (text.Length() > 0) stream->WriteBuffer(text.c_str(), text.Length());
}

void WriteAnsiString(TStream* stream, const AnsiString& text) { WriteString(stream, text); }

void WriteUTF8String(TStream* stream, const UTF8String& text) { WriteString(stream, text); }

void WriteEndOfLine(TStream* stream) { stream->WriteBuffer("\r\n", 2); }

// Writes from offset 0 but does not set the size: 4 bytes saved over 10 leave the last 6 in place.
// A null stream is ignored.
void SaveStringToStream(TStream* stream, const AnsiString& text) {
    if (!stream) return;
    stream->Position(0);
    WriteString(stream, text);
}

// Reads from the start whatever the position was, and leaves the stream at its end. A null or
// empty stream gives an empty string.
AnsiString LoadStringFromStream(TStream* stream) {
    if (!stream) return AnsiString();
    int64_t size = stream->Size();
    if (size <= 0) return AnsiString();
    stream->Position(0);
    std::string out(static_cast<size_t>(size), '\0');
    stream->ReadBuffer(out.data(), size);
    return AnsiString(std::move(out));
}

}  // namespace BTL
