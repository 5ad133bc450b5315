/*
 * Implements formatted and raw character access on top of a platform stream. Extraction skips
 * white space, collects the bytes of a word or number and then converts the text; insertion turns
 * each value into bytes that end in DoWrite. The Do... methods of AStream carry the work and
 * record the outcome in state_ and lastCount_, which the public operators of CInStream and
 * COutStream leave for the caller to query. State flags are only added, so a seek does not remove
 * an earlier eof or fail. Exceptions of the platform stream during the Do... reads and writes that
 * catch them set kBad and go on to the caller.
 */
#include "baselib/values/BTL_IOStream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>

#include "baselib/values/Utl_ValueText.h"
#include "platform/vcl/IntParse.h"

namespace BTL {

// ---------------------------------------------------------------------------------------------
// AStream

AStream::AStream(TStream* stream, EStreamSync sync, bool owns) : owns_(owns), stream_(stream) {
    // The rewind must come before the start position is noted, which is then 0; the other sync
    // values keep the position the stream came with.
    if (sync == ssRewind) stream_->Position(0);
    startPosition_ = stream_->Position();
}

AStream::AStream(TStream* stream, bool owns) : owns_(owns), stream_(stream) { startPosition_ = stream_->Position(); }

AStream::AStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode)
    : owns_(true), stream_(CreateFileStream(fileName, openMode, shareMode)) {
    startPosition_ = stream_->Position();
}

AStream::~AStream() {
    // A stream that is not owned stays open and must outlive this object's use of it.
    if (owns_) delete stream_;
}

int64_t AStream::SetPosition(int64_t position) {
    stream_->Position(position);
    // Reads the position back, so the caller gets the one the platform stream really took.
    return stream_->Position();
}

int64_t AStream::seekoff(int64_t offset, ESeekDir dir) {
    // The usual "where am I" call, answered without setting the position.
    if (offset == 0 && dir == cur) return GetPosition();
    switch (dir) {
        case beg: return SetPosition(offset);
        case cur: return SetPosition(GetPosition() + offset);
        // The offset is added to the size, so going back from the end takes a negative one: size
        // 100 and offset -10 give position 90.
        case end: return SetPosition(Size() + offset);
    }
    return GetPosition();
}

// Returns 0 at the end, but a zero byte in the data gives 0 too, so callers must look at eof() to
// tell them apart. Leaves 1 or 0 in lastCount_.
char AStream::DoReadChar() {
    char c = 0;
    int64_t n = 0;
    try {
        n = stream_->ReadByte(&c);
    } catch (...) {
        SetState(kBad);
        throw;
    }
    lastCount_ = n;
    if (n <= 0) {
        SetState(kEof);
        return 0;
    }
    return c;
}

char AStream::DoGetChar() {
    char c = DoReadChar();
    // Asking for a character past the end counts as a failure, while DoReadChar by itself reports
    // just the end.
    if (eof()) SetState(kFail);
    return c;
}

// The end shows as a read that delivers nothing; the size is not asked for every word.
void AStream::DoSkipWhiteSpaces() {
    // Nothing is skipped once a flag is set, kEof included.
    while (good()) {
        char c = 0;
        int64_t n = 0;
        try {
            n = stream_->ReadByte(&c);
        } catch (...) {
            SetState(kBad);
            throw;
        }
        // No flag is set here; the read that follows finds the end itself and reports it.
        if (n <= 0) return;
        // The cast makes bytes from 0x80 up count as text; as signed char they would be negative
        // and be skipped. Bytes 0x00 to 0x20 are all white space.
        if (static_cast<unsigned char>(c) > 0x20) {
            stream_->Seek(-1, soCurrent);
            return;
        }
    }
}

// A short read keeps what it got: 10 bytes asked with 4 left give lastCount_ 4 and both kEof and
// kFail. A count of zero or less reads nothing and sets no flag.
void AStream::DoRead(char* buffer, int64_t n) {
    int64_t got = 0;
    try {
        got = n > 0 ? stream_->Read(buffer, n) : 0;
    } catch (...) {
        SetState(kBad);
        throw;
    }
    lastCount_ = got;
    if (got < n) {
        if (GetPosition() == Size()) SetState(kEof);
        SetState(kFail);
    }
}

// The delimiter is consumed but not stored, and no closing zero is written, so the caller needs
// lastCount_: "ab;c" with ';' stores "ab", gives 2 and leaves the position at 'c'. A line feed
// that stops the read is stored, unless it is itself the delimiter.
void AStream::DoReadUntil(char* buffer, int64_t n, char delimiter, bool stopAtLineFeed) {
    int64_t stored = 0;
    for (int64_t examined = 0; examined < n && good(); ++examined) {
        char c = DoReadChar();
        if (eof()) break;
        if (c == delimiter) break;
        buffer[stored++] = c;
        if (stopAtLineFeed && c == '\n') break;
    }
    lastCount_ = stored;
}

// Delimiter 0 means line mode. With ';', "ab;c" gives "ab", count 2, and ';' stays unread. In line
// mode "ab\nc" gives "ab", but the line feed is consumed and counted, so the count is 3. At most n
// - 1 bytes are stored, leaving room for the closing zero.
void AStream::DoGet(char* buffer, int64_t n, char delimiter) {
    if (n <= 1) {
        lastCount_ = 0;
        SetState(kFail);
        return;
    }
    int64_t count = 0;
    while (count < n - 1) {
        char c = DoReadChar();
        if (eof()) break;
        if (delimiter != 0 && c == delimiter) {
            stream_->Seek(-1, soCurrent);
            break;
        }
        buffer[count++] = c;
        if (delimiter == 0 && c == '\n') {
            buffer[count - 1] = 0;
            break;
        }
        // A zero byte in the data would cut the text short for the caller, so it ends the read as
        // a failure.
        if (c == 0) {
            SetState(kFail);
            break;
        }
    }
    buffer[count] = 0;
    lastCount_ = count;
    // Nothing stored is a failure, also when the delimiter was the very first byte; an empty line
    // in line mode has count 1 and passes.
    if (count == 0) SetState(kFail);
}

// The delimiter is consumed, replaced by a zero and counted: "ab\ncd" gives "ab" with lastCount_ 3
// and the position at 'c'. When the buffer fills first, the next call goes on with the rest of the
// same line.
void AStream::DoGetLine(char* buffer, int64_t n, char delimiter) {
    if (n <= 1) {
        lastCount_ = 0;
        SetState(kFail);  // nothing fits; the caller learns it from the state as for get
        return;
    }
    int64_t count = 0;
    bool found = false;
    while (count < n - 1) {
        // Fast path: scan the bytes the platform stream has read ahead.
        if (size_t avail = stream_->WindowSize(); avail > 0 && good()) {
            const uint8_t* w = stream_->Window();
            // Capped by the room left with one byte kept for the closing zero: n 10 and count 3
            // allow 6 bytes.
            size_t limit = std::min<size_t>(avail, static_cast<size_t>(n - 1 - count));
            size_t i = 0;
            while (i < limit && w[i] != static_cast<uint8_t>(delimiter) && w[i] != 0) ++i;
            // Copies up to but not including a delimiter or zero byte; DoReadChar below takes that
            // one, so both cases are handled in a single place.
            std::memcpy(buffer + count, w, i);
            count += static_cast<int64_t>(i);
            stream_->Consume(i);
            // The value DoReadChar would leave after a good read; the final count replaces it
            // after the loop.
            lastCount_ = 1;
            if (i == limit) continue;  // window used up or buffer full: the loop decides
        }
        char c = DoReadChar();
        if (eof()) break;
        buffer[count++] = c;
        if (c == delimiter) {
            buffer[count - 1] = 0;
            found = true;
            break;
        }
        if (c == 0) {
            SetState(kFail);
            break;
        }
    }
    buffer[count] = 0;
    lastCount_ = count;
    // A last line without delimiter sets kEof but not kFail, so its text is still good to use.
    // After a line that did end in the delimiter no flag is set, even at the end of the data; the
    // next call then stores nothing and sets both.
    if (!found) {
        if (count == 0) SetState(kFail);
        if (GetPosition() == Size()) SetState(kEof);
    }
}

namespace {

bool IsWordByte(char c) { return static_cast<unsigned char>(c) > 0x20; }
// Tests single bytes, not their order: "1-2" is collected whole and left to the parser. A comma is
// not included, so "12,5" yields "12" and leaves ",5" unread.
bool IsNumberByte(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace

// Expects leading white space to be skipped already, otherwise the word is empty. A word that runs
// up to the end sets no flag; the next extraction reports the end.
void AStream::DoReadTillWS(AnsiString& word) {
    word = AnsiString();
    std::string out;
    char c = 0;
    bool any = false;
    while (stream_->ReadByte(&c) == 1) {
        any = true;
        if (!IsWordByte(c)) {
            stream_->Seek(-1, soCurrent);  // the byte that ended the word stays unread
            break;
        }
        out += c;
    }
    // Tests whether a byte was read at all, since an empty word can also come from a white byte in
    // front.
    if (!any) SetState(kEof);
    lastCount_ = static_cast<int64_t>(out.size());
    word = AnsiString(std::move(out));
}

// Collects number bytes without judging them; the byte that ends the number is put back. An empty
// result tells the caller that no number stands here.
void AStream::DoReadNumStr(AnsiString& text) {
    text = AnsiString();
    int64_t size = Size();
    if (GetPosition() >= size) {
        SetState(kEof);
        return;
    }
    std::string out;
    char c = 0;
    while (stream_->ReadByte(&c) == 1) {
        if (!IsNumberByte(c)) {
            stream_->Seek(-1, soCurrent);
            break;
        }
        out += c;
    }
    lastCount_ = static_cast<int64_t>(out.size());
    text = AnsiString(std::move(out));
}

// A number that ends the data sets kEof although it was read well: "42" at the very end gives 42
// with good() false and fail() false. Callers should therefore test fail().
int64_t AStream::ReadInt64() {
    DoSkipWhiteSpaces();
    AnsiString text;
    DoReadNumStr(text);
    int64_t value = 0;
    if (text.IsEmpty()) {
        // kEof alone does not prevent the conversion, so a number can be read after a seek back
        // from the end. After an earlier kFail or kBad the digits are consumed but the result is
        // 0.
        SetState(kFail);
    } else if (good() || (state_ == kEof)) {
        std::u16string wide(text.str().begin(), text.str().end());
        if (!vcl::ParseInt64(wide, value)) {
            value = 0;
            SetState(kFail);
        }
    }
    if (GetPosition() == Size()) SetState(kEof);
    return value;
}

uint64_t AStream::ReadUInt64() {
    DoSkipWhiteSpaces();
    AnsiString text;
    DoReadNumStr(text);
    int64_t value = 0;
    if (text.IsEmpty()) {
        // AnsiString counts from 1, so this is the first character. "-5" is consumed, fails and
        // gives 0 instead of wrapping to a huge value.
        SetState(kFail);
    } else if (text[1] == '-') {
        SetState(kFail);
    } else if (good()) {
        std::u16string wide(text.str().begin(), text.str().end());
        if (!vcl::ParseInt64(wide, value)) {
            value = 0;
            SetState(kFail);
        }
    }
    if (GetPosition() == Size()) SetState(kEof);
    return static_cast<uint64_t>(value);
}

long double AStream::ReadLDouble() {
    DoSkipWhiteSpaces();
    AnsiString text;
    DoReadNumStr(text);
    long double value = 0;
    if (text.IsEmpty()) {
        SetState(kFail);
    } else if (good()) {
        std::u16string wide(text.str().begin(), text.str().end());
        // Expects a point as decimal separator, matching what the double insertion writes.
        if (!UTL::valuetext::ToFloatWithPoint(UnicodeString(std::move(wide)), value)) {
            value = 0;
            SetState(kFail);
        }
    }
    if (GetPosition() == Size()) SetState(kEof);
    return value;
}

void AStream::DoWriteChar(char c) { DoWrite(&c, 1); }

// A count of zero or less leaves the state alone; a partial write sets kFail.
void AStream::DoWrite(const char* buffer, int64_t n) {
    if (n <= 0) return;
    int64_t written = 0;
    try {
        written = stream_->Write(buffer, n);
    } catch (...) {
        SetState(kBad);
        throw;
    }
    if (written < n) SetState(kFail);
}

// ---------------------------------------------------------------------------------------------
// CInStream

namespace {

TMemoryStream* MemoryOf(const char* data, int64_t count) {
    auto* m = new TMemoryStream();
    if (count > 0) m->WriteBuffer(data, count);
    // Writing leaves the position at the end, so without this the first read would find nothing.
    m->Position(0);
    return m;
}

}  // namespace

CInStream::CInStream(const char* data, int64_t count) : AStream(MemoryOf(data, count), true) {}

CInStream::CInStream(const AnsiString& text) : AStream(MemoryOf(text.c_str(), text.Length()), true) {}

// The byte is sign-extended: 0xFF comes back as -1, which is data and not an end mark. The end
// gives 0 together with kEof and kFail.
int64_t CInStream::get() { return static_cast<signed char>(DoGetChar()); }

CInStream& CInStream::get(char& c) {
    c = DoGetChar();
    return *this;
}

CInStream& CInStream::get(char* buffer, int64_t n) {
    // Delimiter 0 selects the line mode of DoGet, so the line feed is consumed here.
    DoGet(buffer, n, 0);
    return *this;
}

CInStream& CInStream::get(char* buffer, int64_t n, char delimiter) {
    DoGet(buffer, n, delimiter);
    return *this;
}

CInStream& CInStream::getline(char* buffer, int64_t n) {
    DoGetLine(buffer, n, '\n');
    return *this;
}

CInStream& CInStream::getline(char* buffer, int64_t n, char delimiter) {
    DoGetLine(buffer, n, delimiter);
    return *this;
}

CInStream& CInStream::read(char* buffer, int64_t n) {
    DoRead(buffer, n);
    return *this;
}

// Goes to the platform stream directly, so neither flags nor lastCount_ change; 0 means the end or
// a zero byte.
int64_t CInStream::peek() {
    char c = 0;
    if (stream_->Read(&c, 1) != 1) return 0;
    stream_->Seek(-1, soCurrent);
    return static_cast<signed char>(c);
}

CInStream& CInStream::seekg(int64_t position) {
    seekpos(position);
    return *this;
}

CInStream& CInStream::seekg(int64_t offset, ESeekDir dir) {
    seekoff(offset, dir);
    return *this;
}

CInStream& CInStream::operator>>(char& c) {
    DoSkipWhiteSpaces();
    c = DoGetChar();
    return *this;
}

CInStream& CInStream::operator>>(bool& value) {
    // Reads a number, where anything but 0 is true; a word such as "true" is no number and sets
    // kFail.
    value = ReadInt64() != 0;
    return *this;
}

CInStream& CInStream::operator>>(short& value) {
    value = static_cast<short>(ReadInt64());
    return *this;
}

CInStream& CInStream::operator>>(int& value) {
    value = static_cast<int>(ReadInt64());
    return *this;
}

CInStream& CInStream::operator>>(long& value) {
    value = static_cast<long>(ReadInt64());
    return *this;
}

CInStream& CInStream::operator>>(long long& value) {
    value = static_cast<long long>(ReadInt64());
    return *this;
}

CInStream& CInStream::operator>>(unsigned short& value) {
    value = static_cast<unsigned short>(ReadUInt64());
    return *this;
}

CInStream& CInStream::operator>>(unsigned int& value) {
    value = static_cast<unsigned int>(ReadUInt64());
    return *this;
}

CInStream& CInStream::operator>>(unsigned long& value) {
    value = static_cast<unsigned long>(ReadUInt64());
    return *this;
}

CInStream& CInStream::operator>>(unsigned long long& value) {
    value = static_cast<unsigned long long>(ReadUInt64());
    return *this;
}

CInStream& CInStream::operator>>(float& value) {
    value = static_cast<float>(ReadLDouble());
    return *this;
}

CInStream& CInStream::operator>>(double& value) {
    value = static_cast<double>(ReadLDouble());
    return *this;
}

CInStream& CInStream::operator>>(long double& value) {
    value = ReadLDouble();
    return *this;
}

CInStream& CInStream::operator>>(void*& value) {
    int i = 0;
    *this >> i;
    value = reinterpret_cast<void*>(static_cast<intptr_t>(i));
    return *this;
}

CInStream& CInStream::operator>>(AnsiString& value) {
    DoSkipWhiteSpaces();
    DoReadTillWS(value);
    return *this;
}

CInStream& CInStream::operator>>(UnicodeString& value) {
    // The data is bytes, so the word is collected as AnsiString first and converted whole.
    AnsiString word;
    *this >> word;
    value = UnicodeString(word);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// COutStream

COutStream::COutStream() : AStream(new TMemoryStream(), true) {}

COutStream& COutStream::put(char c) {
    DoWriteChar(c);
    return *this;
}

COutStream& COutStream::write(const char* buffer, int64_t n) {
    DoWrite(buffer, n);
    return *this;
}

COutStream& COutStream::seekp(int64_t position) {
    seekpos(position);
    return *this;
}

COutStream& COutStream::seekp(int64_t offset, ESeekDir dir) {
    seekoff(offset, dir);
    return *this;
}

namespace {

// The buffer is meant for single integers: the longest 64-bit value takes 20 characters, sign
// included.
template <class... Args>
std::string Printf(const char* format, Args... args) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, format, args...);
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace

COutStream& COutStream::operator<<(char c) { return put(c); }
// Written as a digit, which is the form the bool extraction reads back.
COutStream& COutStream::operator<<(bool value) { return *this << (value ? "1" : "0"); }
COutStream& COutStream::operator<<(short value) { return *this << Printf("%hd", value).c_str(); }
COutStream& COutStream::operator<<(unsigned short value) { return *this << Printf("%hu", value).c_str(); }
COutStream& COutStream::operator<<(int value) { return *this << Printf("%i", value).c_str(); }
COutStream& COutStream::operator<<(unsigned int value) { return *this << Printf("%u", value).c_str(); }
COutStream& COutStream::operator<<(long value) { return *this << Printf("%ld", value).c_str(); }
COutStream& COutStream::operator<<(unsigned long value) { return *this << Printf("%lu", value).c_str(); }
COutStream& COutStream::operator<<(long long value) { return *this << Printf("%lli", value).c_str(); }
COutStream& COutStream::operator<<(unsigned long long value) { return *this << Printf("%llu", value).c_str(); }
// Floating-point values of each width go through the double overload, so they share its fixed
// decimal point.
COutStream& COutStream::operator<<(float value) { return *this << static_cast<double>(value); }
COutStream& COutStream::operator<<(long double value) { return *this << static_cast<double>(value); }

// Always with a point, whatever the user's separator.
COutStream& COutStream::operator<<(double value) {
    return *this << AnsiString(UTL::valuetext::FloatToStr(value, u'.'));
}

COutStream& COutStream::operator<<(const void* value) {
    return *this << Printf("%lli", static_cast<long long>(reinterpret_cast<intptr_t>(value))).c_str();
}

COutStream& COutStream::operator<<(const char* text) {
    // Null writes nothing, and the text ends at its first zero byte.
    if (text) DoWrite(text, static_cast<int64_t>(std::strlen(text)));
    return *this;
}

COutStream& COutStream::operator<<(const char16_t* text) {
    if (text) *this << AnsiString(UnicodeString(text));
    return *this;
}

COutStream& COutStream::operator<<(const AnsiString& text) {
    // Uses the stored length, so zero bytes inside the string are written too.
    DoWrite(text.c_str(), text.Length());
    return *this;
}

COutStream& COutStream::operator<<(const UnicodeString& text) { return *this << AnsiString(text); }

COutStream& COutStream::Write_V(const char* format, va_list args) {
    va_list copy;
    // Measuring uses up an argument list, so the first pass works on a copy and args stays fresh
    // for the second.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return *this;
    // vsnprintf also writes a closing zero: "%d" with 12345 measures 5, needs 6 bytes, and 5 go to
    // the stream.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    DoWrite(out.data(), n);
    return *this;
}

COutStream& COutStream::Write_VA(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write_V(format, args);
    va_end(args);
    return *this;
}

AnsiString COutStream::str(int from) const {
    int64_t size = Size();
    if (size == 0 || from >= size) return AnsiString();
    int64_t position = GetPosition();
    stream_->Position(from < 0 ? 0 : from);
    std::string out;
    char c = 0;
    // Reads past the Do... methods, so looking at the content changes neither the state nor
    // lastCount_.
    while (stream_->Read(&c, 1) == 1) {
        if (static_cast<unsigned char>(c) <= 0x04) break;
        out += c;
    }
    stream_->Position(position);
    return AnsiString(std::move(out));
}

}  // namespace BTL
