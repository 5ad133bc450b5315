/*
 * Builds a text log of port traffic: constructing the stream opens the file and writes a header,
 * LogData adds the bytes of either direction, and WritePortStatus adds a framed block about a
 * port. Text passes through WriteRaw into pending_, and Flush hands that buffer to the file, so
 * the log keeps the order of the calls. format_ chooses between plain text and RTF, while
 * highlight_, lastSent_ and dataStarted_ carry state from one call to the next. Logging calls can
 * raise EWriteError, because a full buffer is flushed on the spot.
 */
#include "instrument/AWU_FileLogStream.h"

#include <cstdio>

#include "addin/AWU_AAddIn.h"
#include "addin/VARN_M_Ci18n.h"
#include "instrument/VARN_M_InstrumentTexts.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/win/International.h"
#include "platform/win/Kernel32.h"

namespace AWU {
namespace {

const char kRtfPrologue1[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil Courier New;}{\\f1\\fnil\\fcharset0 Courier "
    "New;}}";
// Colours count from 1 here, 0 being the reader's default: \cf3 is the third entry, green 128, and
// \highlight5 the pale green 223, 255, 232.
const char kRtfPrologue2[] =
    "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red0\\green128\\blue0;\\red0\\green0\\blue255;"
    "\\red223\\green255\\blue232;\\red182\\green230\\blue252;\\red255\\green0\\blue0;\\red220\\green220\\blue220;}";
const char kRtfPrologue3[] = "\\viewkind4\\uc1\\pard\\fs18\\f0";
// The space at the end of each code closes its last control word and is not shown; without it the
// logged text would run into that word.
const char kSentCode[] = "\\highlight5\\cf3\\b ";
const char kReceivedCode[] = "\\highlight6\\cf4\\b0 ";
const char kSentHexCode[] = "\\highlight1\\cf5\\b ";
const char kReceivedHexCode[] = "\\highlight1\\cf6\\b ";
const char kNormalCode[] = "\\highlight0\\cf0\\b0 ";
const char kReadyCode[] = "\\highlight0\\cf3\\b ";
const char kBusyCode[] = "\\highlight0\\cf7\\b ";

// The part of a file name after its folder.
UnicodeString WithoutFolder(const UnicodeString& name) {
    int slash = name.LastDelimiter(u"\\/:");
    return name.SubString(slash + 1, name.Length());
}

}  // namespace

UnicodeString ComLogFileName() {
    AW::AAddIn* addIn = AW::AAddIn::Current();
    if (!addIn) throw EFCreateError(u"The traffic log needs the add-in object");
    UnicodeString base = WithoutFolder(addIn->GetAddInFileName());
    // The last dot decides: Foo.Bar.dll gives Foo.Bar.log, and Foo without a dot gives Foo.log.
    // Positions count from 1, so 0 means no dot.
    int dot = base.LastDelimiter(u".");
    if (dot > 0) base = base.SubString(1, dot);  // the base name keeps its dot
    else base += u".";
    UnicodeString folder = addIn->GetLogPath();
    // An empty folder gets no backslash, so the name stays relative instead of pointing at the
    // root of the drive.
    if (!folder.IsEmpty() && folder[folder.Length()] != u'\\') folder += u"\\";
    return folder + base + u"log";
}

CFileLogStream::CFileLogStream(unsigned short mode) : fileName_(ComLogFileName()) {
    Open(mode);
}

CFileLogStream::CFileLogStream(const UnicodeString& fileName, unsigned short mode) : fileName_(fileName) {
    Open(mode);
}

// Both constructors end here. 0xFF40 masks to 0xFF00 and creates or empties the file; 0x0042 opens
// an existing one and throws if it is absent.
void CFileLogStream::Open(unsigned short mode) {
    // 0xFF00 is "create"; the low byte's share bits do not restrict anyone here.
    bool create = (mode & 0xFF00) == 0xFF00;
    file_ = CreateFileW(fileName_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        // Taken before the message is built, since later calls may change the last error.
        DWORD e = GetLastError();
        UnicodeString msg = u"Cannot " + UnicodeString(create ? u"create" : u"open") + u" file \"" + fileName_ +
                            u"\". Error " + UnicodeString(std::to_string(e).c_str());
        if (create) throw EFCreateError(msg);
        throw EFOpenError(msg);
    }
    // An existing log is continued, so the new header follows the old text.
    if (!create) SetFilePointer(file_, 0, nullptr, FILE_END);
    format_ = 0;
    // Bytes 0 to 31 are shown as hex, which keeps control characters from breaking up the lines.
    hexRanges_.assign(1, CHexCharsRange{0, 31});
    dataStarted_ = false;
    lastSent_ = false;
    highlight_ = AnsiString();
    frameChar_ = '=';
    frameCount_ = 64;
    directionChar_ = '-';
    directionCount_ = 34;
    // Must come last, as it reads format_ and writes to the open file. During construction the
    // virtual call does not reach a derived class's override.
    WriteHeader();
}

CFileLogStream::~CFileLogStream() {
    if (file_ == INVALID_HANDLE_VALUE) return;
    try {
        // Closes the RTF group that the first prologue string opens.
        if (format_ == 1) WriteText("}");
        Flush();
    } catch (const Exception&) {
        // A log that cannot take its last bytes is still closed; a destructor cannot say more.
    }
    CloseHandle(file_);
}

namespace {

// Beyond this much the log writes without waiting for the end of the reply.
constexpr size_t kFlushAt = 64 * 1024;

}  // namespace

void CFileLogStream::WriteRaw(const std::string& bytes) {
    pending_ += bytes;
    if (pending_.size() >= kFlushAt) Flush();
}

// The buffer is emptied before the write, so after a failure these bytes are dropped and the
// destructor does not try them again. A short write counts as a failure.
void CFileLogStream::Flush() {
    if (pending_.empty()) return;
    DWORD written = 0;
    std::string bytes;
    bytes.swap(pending_);
    if (!WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        throw EWriteError(VARN_M::Text(VARN_M::texts::kExchangeLogNotWritten, fileName_));
    }
}

// Drops the CR of a CR LF pair but keeps a lone CR. Line ends that must be CR LF therefore go
// through WriteRaw, as in EndLine.
void CFileLogStream::WriteText(const AnsiString& text) {
    std::string s;
    const std::string& in = text.str();
    s.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') continue;
        s += in[i];
    }
    WriteRaw(s);
}

void CFileLogStream::EndLine() {
    // RTF readers ignore bare line breaks, so a visible one needs \par.
    if (format_ == 1) WriteRaw("\\par");
    WriteRaw("\r\n");
}

void CFileLogStream::WriteCharRun(char c, int count) {
    if (count <= 0) return;
    WriteText(AnsiString(std::string(static_cast<size_t>(count), c)));
    EndLine();
}

void CFileLogStream::WriteSeparatorLine() { WriteCharRun('H', 64); }

void CFileLogStream::WriteHeader() {
    if (format_ == 1) {
        WriteText(kRtfPrologue1);
        WriteText(kRtfPrologue2);
        WriteText(kRtfPrologue3);
        WriteRaw("\r\n");
    }
    WriteSeparatorLine();
    WriteSessionHeader();
    WriteSeparatorLine();
}

void CFileLogStream::WriteSessionHeader() {
    AWU::AAddIn* addIn = AWU::AAddIn::CurrentFramework();
    if (addIn) {
        WriteText(AnsiString("\tKernel:\t") + AnsiString(addIn->GetAppTitle()) + " / v" +
                  AnsiString(addIn->GetAppVersionNo()));
        EndLine();
        // The customer's two texts are the add-in's company and product names.
        WriteText(AnsiString("\tCustomer:\tKN: ") + AnsiString(addIn->GetCompanyName()) + " / " +
                  AnsiString(addIn->GetProductName()) + " / AP: " + AnsiString(addIn->GetEmployeeNo()));
        EndLine();
        WriteText(AnsiString("\tAddIn:\t\t") + AnsiString(addIn->GetShortAddInName()) + " / v" +
                  AnsiString(addIn->GetFileVersion()));
        EndLine();
    } else {
        char16_t buffer[4096];
        DWORD n = GetModuleFileNameW(nullptr, buffer, 4096);
        WriteText(AnsiString("\tApplication:\t") + AnsiString(UnicodeString(buffer, static_cast<int>(n))));
        EndLine();
    }
}

// Both ends of a range belong to it. The parameter is unsigned so that bytes from 128 up compare
// as 128 to 255, not as negative numbers.
bool CFileLogStream::InHexRange(unsigned char c) const {
    for (const CHexCharsRange& r : hexRanges_)
        if (r.From <= c && c <= r.To) return true;
    return false;
}

// In plain text, the bytes 02, 41, 03 come out as x02Ax03. Consecutive calls in one direction
// continue the same line.
void CFileLogStream::LogData(const char* bytes, int count, bool sent) {
    dataStarted_ = true;
    // This stands before the count check, so a change of direction is marked even when no bytes
    // come with it.
    if (sent != lastSent_) {
        EndLine();
        if (format_ == 0) {
            WriteCharRun(directionChar_, directionCount_);
            WriteText(sent ? "PC->TD: " : "TD->PC: ");
        } else {
            highlight_ = sent ? kSentCode : kReceivedCode;
            WriteText(highlight_);
        }
        lastSent_ = sent;
    }
    if (count <= 0) return;
    std::string out;
    for (int i = 0; i < count; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (format_ == 0) {
            if (InHexRange(c)) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "x%02X", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
            continue;
        }
        AnsiString want = InHexRange(c) ? (sent ? kSentHexCode : kReceivedHexCode) : (sent ? kSentCode : kReceivedCode);
        // A code is written only when the style changes. highlight_ outlives the call, so the next
        // piece in the same style needs no new code.
        if (!(want == highlight_)) {
            out += want.str();
            highlight_ = want;
        }
        if (InHexRange(c)) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", c);
            out += hex;
        } else {
            // A bare brace would open or close an RTF group.
            if (c == '{' || c == '}') out += '\\';
            out += static_cast<char>(c);
        }
    }
    WriteText(AnsiString(out));
}

void CFileLogStream::WritePortStatus(const AnsiString& time, const AnsiString& port, bool ctsOn,
                                     const WIN::CComValues& values, bool ready, bool exists) {
    EndLine();
    // Logged data may have left a highlight on; the frame must not inherit it.
    if (format_ == 1 && dataStarted_) {
        EndLine();
        highlight_ = kNormalCode;
        WriteText(highlight_);
    }
    dataStarted_ = false;
    AnsiString line = AnsiString(" ") + time + "   Port: " + port + " - ";
    if (!exists) line += "non ";
    line += "existent";
    if (exists) {
        line += " - ";
        if (format_ == 1) line += ready ? AnsiString(kReadyCode) + "ready" + kNormalCode : AnsiString(kBusyCode) + "busy" + kNormalCode;
        else line += ready ? "ready" : "busy";
        line += " - ";
        // 9600 gives 9 and 600 / 10 = 60, so 9.60 with a point as separator; %02d keeps the zero
        // in a rate such as 38.40 or 4.80 in place.
        int rate = WIN::Baud2Int(values.Baud);
        char buf[32];
        // Every rate of the table is a whole number of tens, so "0.00" of rate / 1000 is exact.
        std::snprintf(buf, sizeof buf, "%d%c%02d", rate / 1000, static_cast<char>(GetFormatDecimalSeparator()),
                      (rate % 1000) / 10);
        line += buf;
        if (ready) line += ctsOn ? " - CTS-high" : " - CTS-low";
    }
    WriteRaw("\r\n");
    WriteCharRun(frameChar_, frameCount_);
    WriteText(line);
    EndLine();
    WriteCharRun(frameChar_, frameCount_);
}

}  // namespace AWU
