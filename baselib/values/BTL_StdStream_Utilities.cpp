/*
 * Reads separated text and raw bytes from standard input streams, and gives a file stream the same
 * readers as methods. The integer readers share one scan and differ in what they do with text that
 * does not parse: throw, return a default, or put the ending byte back. Stop bytes are consumed
 * but not returned, so calls can follow one another along a separated list. Running into the end
 * with get() sets failbit as well as eofbit, so code that seeks afterwards has to call clear()
 * first.
 */
#include "baselib/values/BTL_StdStream_Utilities.h"

#include <limits>
#include <string>
#include <vector>

#include "baselib/values/Utl_ValueText.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/IntParse.h"
#include "platform/win/DriveMap.h"

namespace BTL {

namespace {

// Positions wrap at 32 bits: the -1 of a failed tellg() comes out as 4294967295, and 4294967297 as
// 1.
int64_t AsUnsigned32(std::istream::pos_type p) {
    return static_cast<int64_t>(static_cast<uint32_t>(static_cast<int64_t>(p)));
}

// Collects digits and a leading minus, and consumes the byte that ends the scan: "12-3" gives "12"
// and leaves "3". readAny separates an empty result at the end of the stream from one caused by an
// unsuitable byte.
std::string ScanInteger(std::istream& in, bool& readAny) {
    std::string text;
    readAny = false;
    int c = 0;
    while ((c = in.get()) != std::char_traits<char>::eof()) {
        readAny = true;
        char ch = static_cast<char>(c);
        if ((ch >= '0' && ch <= '9') || (ch == '-' && text.empty())) {
            text += ch;
            continue;
        }
        break;
    }
    return text;
}

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

AnsiString LineAround(std::istream& in) {
    auto p = in.tellg();
    if (p < 0) return AnsiString();
    if (p != 0) {
        // A position on a line feed belongs to the line it ends, so the search starts one byte
        // earlier.
        if (in.peek() == '\n') in.seekg(-1, std::ios_base::cur);
        bool found = false;
        while (in.tellg() > 0) {
            if (in.peek() == '\n') {
                found = true;
                break;
            }
            in.seekg(-1, std::ios_base::cur);
        }
        // The loop stops at offset 0 without looking at that byte, which may itself be a line
        // feed.
        if (!found && in.peek() == '\n') found = true;
        if (found) in.seekg(1, std::ios_base::cur);
    }
    // getline stores at most 10239 characters here, so a longer line is cut. Its failbit is
    // cleared below, since seekg does nothing on a failed stream.
    std::vector<char> buffer(10240, '\0');
    in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()), '\n');
    std::string line(buffer.data());
    in.clear();
    in.seekg(p);
    return AnsiString(std::move(line));
}

}  // namespace

void SkipLine(std::istream& in) {
    int c = 0;
    while ((c = in.get()) != std::char_traits<char>::eof())
        if (c == '\n') return;
}

// The limit counts bytes from the start, and a negative one means the whole stream. For "a\nb\n",
// a limit of 3 gives 1. The read position is not restored.
int CountLines(std::istream& in, int limit) {
    in.clear();
    in.seekg(0);
    if (limit < 0) limit = std::numeric_limits<int>::max();
    int lines = 0;
    int c = 0;
    while ((c = in.get()) != std::char_traits<char>::eof()) {
        if (limit == 0) break;
        if (c == '\n') ++lines;
        --limit;
    }
    return lines;
}

AnsiString GetCurrStrLine(std::istream& in) { return LineAround(in); }
UTF8String GetCurU8StrLine(std::istream& in) { return LineAround(in); }

int64_t GetReadPosition(std::istream& in) { return AsUnsigned32(in.tellg()); }

int64_t GetSize(std::istream& in) {
    auto p = in.tellg();
    in.seekg(0, std::ios_base::end);
    auto size = in.tellg();
    in.seekg(p);
    return AsUnsigned32(size);
}

// The stop byte is consumed too; without one, the stream runs to its end.
void SkipUntil(std::istream& in, char stop) {
    int c = 0;
    while ((c = in.get()) != std::char_traits<char>::eof())
        if (static_cast<char>(c) == stop) return;
}

void SkipBytes(std::istream& in, int count) { in.seekg(count, std::ios_base::cur); }

void SkipWhitespaces(std::istream& in) { in >> std::ws; }

// A missing stop byte is no error: the text up to the end is returned. A zero stop is searched for
// like another byte.
AnsiString ReadStringUntil(std::istream& in, char stop) {
    std::string out;
    int c = 0;
    while ((c = in.get()) != std::char_traits<char>::eof()) {
        if (static_cast<char>(c) == stop) break;
        out += static_cast<char>(c);
    }
    return AnsiString(std::move(out));
}

AnsiString ReadStringUntil(std::istream& in, const AnsiString& delimiters) {
    std::string out;
    int c = 0;
    while ((c = in.get()) != std::char_traits<char>::eof()) {
        if (delimiters.str().find(static_cast<char>(c)) != std::string::npos) break;
        out += static_cast<char>(c);
    }
    return AnsiString(std::move(out));
}

UTF8String ReadUTF8Until(std::istream& in, char stop) { return ReadStringUntil(in, stop); }
UTF8String ReadUTF8Until(std::istream& in, const AnsiString& delimiters) { return ReadStringUntil(in, delimiters); }

// The result is cut to the bytes really read, then gets one extra zero byte: asking for 4 with 3
// left returns 4 bytes. A count of 0 or less returns an empty string without it.
RawByteString ReadBytes(std::istream& in, int count) {
    if (count <= 0) return RawByteString();
    std::string out(static_cast<size_t>(count), '\0');
    in.read(out.data(), count);
    out.resize(static_cast<size_t>(in.gcount()));
    out += '\0';
    return RawByteString(std::move(out));
}

int ReadInteger(std::istream& in) {
    bool readAny = false;
    std::string text = ScanInteger(in, readAny);
    int32_t value = 0;
    if (!vcl::ParseInt32(Widen(text), value))
        throw EConvertError(u"'" + UnicodeString(text.c_str()) + u"' is not a valid integer value");
    return value;
}

int ReadIntegerDef(std::istream& in, int def) {
    bool readAny = false;
    std::string text = ScanInteger(in, readAny);
    int32_t value = 0;
    return vcl::ParseInt32(Widen(text), value) ? value : def;
}

// The byte is put back only when nothing was collected: on "x" the caller gets def and can still
// read 'x'. On "12x" or "-x" the 'x' is gone.
int ReadIntegerUnget(std::istream& in, int def) {
    bool readAny = false;
    std::string text = ScanInteger(in, readAny);
    if (text.empty()) {
        if (readAny) in.unget();
        return def;
    }
    int32_t value = 0;
    return vcl::ParseInt32(Widen(text), value) ? value : def;
}

// Unlike ReadInteger this does not throw for unparsable text, but returns 0.
int64_t ReadInt64(std::istream& in) { return ReadInt64Def(in, 0); }

int64_t ReadInt64Def(std::istream& in, int64_t def) {
    bool readAny = false;
    std::string text = ScanInteger(in, readAny);
    int64_t value = def;
    return UTL::valuetext::ToInt64(UnicodeString(text.c_str()), value) ? value : def;
}

int64_t ReadInt64Unget(std::istream& in, int64_t def) {
    bool readAny = false;
    std::string text = ScanInteger(in, readAny);
    if (text.empty()) {
        if (readAny) in.unget();
        return def;
    }
    int64_t value = def;
    return UTL::valuetext::ToInt64(UnicodeString(text.c_str()), value) ? value : def;
}

// ---------------------------------------------------------------------------------------------
// Token readers on standard files

CStdFileInStreamEx::CStdFileInStreamEx(const UnicodeString& fileName) : fileName_(fileName) {
    // An empty host path means there is nothing to open; failbit then gives the same state as a
    // failed open().
    std::string host = drivemap::ToHost(fileName.view());
    if (host.empty()) {
        setstate(std::ios_base::failbit);
        return;
    }
    open(host, std::ios_base::in | std::ios_base::binary);
}

// Consumes the byte behind the type as well, so "i 12" returns 'i' and leaves the stream at '1'.
char CStdFileInStreamEx::ReadTypeChar() {
    int type = get();
    get();
    return type == std::char_traits<char>::eof() ? '\0' : static_cast<char>(type);
}

// With prefix '*', "*i 5" returns true and "i 5" false; both set type to 'i' and leave the stream
// at '5'.
bool CStdFileInStreamEx::ReadTypeCharEx(char& type, char prefix) {
    int c = get();
    type = c == std::char_traits<char>::eof() ? '\0' : static_cast<char>(c);
    // The end is tested separately because it also sets type to '\0', which could equal the
    // prefix.
    bool prefixed = c != std::char_traits<char>::eof() && type == prefix;
    if (prefixed) {
        c = get();
        type = c == std::char_traits<char>::eof() ? '\0' : static_cast<char>(c);
    }
    get();
    return prefixed;
}

// Hands everything before the stop to the parser, whereas the version without a stop ends at the
// first byte that cannot belong to a number.
int CStdFileInStreamEx::ReadInteger(char stop) {
    UnicodeString text(ReadStringUntil(*this, stop));
    int32_t value = 0;
    if (!vcl::ParseInt32(text.view(), value)) throw EConvertError(u"'" + text + u"' is not a valid integer value");
    return value;
}

int64_t CStdFileInStreamEx::ReadInt64(char stop) {
    int64_t value = 0;
    return UTL::valuetext::ToInt64(UnicodeString(ReadStringUntil(*this, stop)), value) ? value : 0;
}

AnsiString CStdFileInStreamEx::ReadBytes(int count) { return AnsiString(UnicodeString(BTL::ReadBytes(*this, count))); }

int CStdFileInStreamEx::getCurrLine() {
    auto p = tellg();
    if (p < 0) return 0;
    int lines = CountLines(*this, static_cast<int>(static_cast<int64_t>(p)));
    // With the position at the end of the file, CountLines tries one byte more and fails the
    // stream; without clear() the seek back would have no effect.
    clear();
    seekg(p);
    return lines;
}

CStdFileOutStreamEx::CStdFileOutStreamEx(const UnicodeString& fileName) {
    std::string host = drivemap::ToHost(fileName.view());
    if (host.empty())
        setstate(std::ios_base::failbit);
    else
        open(host, std::ios_base::out | std::ios_base::binary);
    // Only badbit raises, so a failed open, which sets failbit, has to be checked by the caller.
    exceptions(std::ios_base::badbit);
}

}  // namespace BTL
