#include "instrument/VARN_M_Protocol.h"

#include "instrument/VARN_M_Parsing.h"
#include "instrument/VARN_M_ReplyText.h"
#include "platform/win/Kernel32.h"
#include "xml/XML_DLG_XMLReadWriter.h"

namespace VARN_M {
namespace {

bool Contains(const AnsiString& text, const char* part) { return text.Pos(part) > 0; }

}  // namespace

CProtocol::CProtocol(bool logging) : parser_(std::make_unique<XML::TDLG_XMLReadWriter>(nullptr, false)) {
    if (logging) log_ = std::make_unique<AWU::CFileLogStream>(0xFF40);
}

CProtocol::~CProtocol() { ClosePort(); }

void CProtocol::SetProgress(bool on, IProgress* form) {
    progressOn_ = on;
    progress_ = form;
}

void CProtocol::OpenPort(WIN::ECom port, const WIN::CComValues& values) {
    ClosePort();
    port_ = std::make_unique<AWU::CComPort>(port, log_.get(), values);
}

void CProtocol::ClosePort() {
    port_.reset();
    try {
        FlushLog();
    } catch (const Exception&) {
        // A log that cannot be written must not keep the port from closing.
    }
}

void CProtocol::SetTimeouts(const WIN::CCommTimeouts& timeouts) {
    if (port_) port_->SetTimeouts(&timeouts);
}

bool CProtocol::SendLine(const AnsiString& command) {
    SettleAfterRetry();
    return Send(command);
}

bool CProtocol::Send(const AnsiString& command) {
    if (!port_) return false;
    AnsiString line = command + "\n";
    // A write whose time-out cut it short has not sent the command.
    if (port_->Write(line)) return !port_->IsShortTransfer();
    if (port_->GetLastError() != 0) portError_ = port_->GetLastError();
    return false;
}

namespace {

// How much one read may take from the port.
constexpr size_t kReadChunk = 4096;
// The bar moves once every this many bytes.
constexpr int kBytesPerStep = 250;
// How long a reply that has begun but not ended may pause: the patience of the slow set, the
// longest the protocol waits for an instrument at all.
constexpr DWORD kReplyPauseMs = 15000;
// How long the answer to an abort is waited for while the line still brings the rest of the
// transfer: the fast read time-out.
constexpr ULONGLONG kAbortWaitMs = 2000;

// The text ends with a complete envelope: the last "<reply>" is closed.
bool EndsWithEnvelope(const std::string& text) {
    const size_t open = text.rfind("<reply>");
    return open != std::string::npos && text.find("</reply>", open) != std::string::npos;
}

}  // namespace

void CProtocol::ReadUntilTimeout(AnsiString& text) {
    if (!port_) throw AWU::CPortException(ERROR_INVALID_HANDLE);
    int counter = kBytesPerStep;
    bool first = true;
    try {
        for (;;) {
            const int before = text.Length();
            port_->ReadAvailable(text.str(), kReadChunk);
            int counted = text.Length() - before - (first ? 1 : 0);
            first = false;
            if (!progressOn_ || !progress_) continue;
            for (counter -= counted; counter <= 0; counter += kBytesPerStep) progress_->StepBelowThreeQuarters();
        }
    } catch (const AWU::CTimeoutException&) {
        // The time-out is the normal end of a reply.
    }
}

bool CProtocol::AwaitMore(AnsiString& text) {
    COMMTIMEOUTS saved{};
    port_->GetTimeouts(&saved);
    struct Restore {
        AWU::CComPort& port;
        COMMTIMEOUTS& timeouts;
        ~Restore() { port.SetTimeouts(&timeouts); }
    } restore{*port_, saved};
    WIN::CCommTimeouts wait(MAXDWORD, MAXDWORD, kReplyPauseMs, saved.WriteTotalTimeoutMultiplier,
                            saved.WriteTotalTimeoutConstant);
    port_->SetTimeouts(&wait);
    const int before = text.Length();
    try {
        port_->ReadAvailable(text.str(), kReadChunk);
    } catch (const AWU::CTimeoutException&) {
        // Nothing more came within the pause.
    }
    return text.Length() > before;
}

bool CProtocol::ReadReply(AnsiString& text, bool waitForComplete) {
    ReadUntilTimeout(text);
    if (waitForComplete) {
        // A reply that has begun is read to its end, across pauses of the instrument; one that
        // does not end within the pause was cut short, and a cut reply is no reply.
        while (LastReplyOpen(text.view())) {
            if (!AwaitMore(text)) {
                FlushLog();
                return false;
            }
            ReadUntilTimeout(text);
        }
    }
    FlushLog();
    return !text.IsEmpty();
}

void CProtocol::FlushLog() {
    if (log_) log_->Flush();
}

void CProtocol::DiscardInput() {
    if (port_) port_->DiscardInput();
}

void CProtocol::SettleAfterRetry() {
    if (!settle_ || !port_) return;
    settle_ = false;
    // The answers of the tries before are on their way: the line must stay silent for a whole
    // read time-out before anything is asked, or the next command would take one for its own.
    std::string late;
    try {
        for (;;) port_->ReadAvailable(late, kReadChunk);
    } catch (const AWU::CTimeoutException&) {
        // Silent at last.
    }
    port_->LogDiscarded(late);
    FlushLog();
}

bool CProtocol::ReceiveReply(AnsiString& out, bool waitForComplete, EDocument asked) {
    unreadable_ = false;
    for (;;) {
        AnsiString work;
        bool read = false;
        try {
            read = ReadReply(work, waitForComplete);
        } catch (const AWU::CPortException& e) {
            portError_ = static_cast<DWORD>(e.ErrorCode);
            throw;
        }
        if (!read) {
            heard_ = heard_ || !work.IsEmpty();
            return false;
        }
        bool foreign = false;
        const bool result = ClassifyReply(std::move(work), out, asked, foreign);
        if (!foreign) {
            heard_ = true;
            return result;
        }
        // Another command's document: this command's reply may still come.
    }
}

bool CProtocol::ClassifyReply(AnsiString work, AnsiString& out, EDocument asked, bool& foreign) {
    foreign = false;
    if (Contains(work, "200\n")) {
        out = work;
        return false;
    }
    // The rest of an older reply before this one, or a late answer to an earlier try after it,
    // is no part of it; nor is another command's document.
    const CReplyBounds bounds = ReplyFor(work.view(), asked, foreign);
    if (bounds.begin > 0 || bounds.end < work.str().size()) {
        if (port_) {
            port_->LogDiscarded(work.str().substr(0, bounds.begin));
            port_->LogDiscarded(work.str().substr(bounds.end));
        }
        FlushLog();
        work = work.str().substr(bounds.begin, bounds.end - bounds.begin);
        if (work.IsEmpty()) return false;
    }
    bool opens = Contains(work, "<reply>"), closes = Contains(work, "</reply>");
    if (closes && !opens) return false;
    bool result = true;
    if (opens && closes) {
        work = EnvelopeText(work.SubString(work.Pos("<reply>"), work.Length()).str());
        unreadable_ = parser_ && !parser_->ReadXml(work, asked == EDocument::None);
        unreadableReason_ = unreadable_ ? parser_->LastWarning() : UnicodeString();
        if (parser_ && !unreadable_) {
            for (const XML::CNode& node : parser_->Nodes()) {
                const UnicodeString name = node.GetName().UpperCase();
                if (name == u"ERROR") {
                    if (FindAttributeValue(u"#text", node.Attributes()).ToIntDef(-1) != 0) {
                        result = false;
                        break;
                    }
                    result = true;
                } else if (name == u"DATA") {
                    out = FindAttributeValue(u"#cdata-section", node.Attributes());
                }
            }
        }
    } else {
        out = PlainReplyText(std::move(work.str()));
    }
    if (!out.IsEmpty() && out[out.Length()] == '\n') out.SetLength(out.Length() - 1);
    return result;
}

bool CProtocol::CheckStatusField(AnsiString& reply) {
    if (reply.IsEmpty()) return false;
    AnsiString status;
    int semicolon = reply.Pos(";");
    if (semicolon > 0) {
        status = reply.SubString(1, semicolon - 1);
        reply = reply.SubString(semicolon + 1, reply.Length());
    } else {
        status = reply;
        reply = AnsiString();
    }
    if (status.IsEmpty()) return false;
    return status.ToIntDef(-1) == 0;
}

bool CProtocol::Transact(const AnsiString& command, AnsiString& reply, int tries, bool checkStatus,
                         bool waitForComplete, EDocument asked) {
    SettleAfterRetry();
    portError_ = 0;
    heard_ = false;
    int n = tries;
    int sent = 0;
    bool done = false;
    do {
        try {
            // Whatever waits in the line now answers nothing that is asked next.
            DiscardInput();
            ++sent;
            done = Send(command) && ReceiveReply(reply, waitForComplete, asked) &&
                   (!checkStatus || CheckStatusField(reply));
            if (!done) {
                --n;
                Sleep(150);
            }
        } catch (const Exception&) {
            // A port error or any other failure of the platform's family ends this try only.
            done = false;
            --n;
            if (n > 0) Sleep(150);
        }
    } while (!done && n > 0);
    // A try that got no answer in time may still get one.
    settle_ = sent > 1;
    return done;
}

bool CProtocol::Abort(const AnsiString& command, int tries) {
    // Nothing that is still on its way matters: the rest of the transfer is thrown away.
    settle_ = false;
    if (!port_) return false;
    bool answered = false;
    for (int n = 0; n < tries && !answered; ++n) {
        if (n > 0) Sleep(150);
        port_->DiscardInput(true);
        if (!Send(command)) continue;
        AnsiString text;
        bool silent = false;
        const ULONGLONG deadline = GetTickCount64() + kAbortWaitMs;
        try {
            // The instrument stops the transfer when it reads the abort: the rest that was on the
            // line comes first, then the answer; an envelope is taken as soon as it is complete.
            do {
                port_->ReadAvailable(text.str(), kReadChunk);
            } while (!EndsWithEnvelope(text.str()) && GetTickCount64() < deadline);
        } catch (const AWU::CTimeoutException&) {
            silent = true;
        }
        FlushLog();
        // An earlier command's "200\n" (one the instrument did not know) may come first; the
        // abort's answer is what comes last.
        const size_t refused = text.str().rfind("200\n");
        if (refused != std::string::npos && refused + 4 < text.str().size()) text = text.str().substr(refused + 4);
        AnsiString out;
        bool foreign = false;
        answered = !text.IsEmpty() && ClassifyReply(text, out, EDocument::None, foreign);
        // A line that stays silent for a whole read time-out will not answer a second try soon.
        if (silent && text.IsEmpty()) break;
    }
    port_->DiscardInput(true);
    FlushLog();
    return answered;
}

std::vector<AnsiString> CProtocol::SplitDocument(const AnsiString& document, const AnsiString& xmlVersion) {
    std::vector<AnsiString> lines;
    const std::string& doc = document.str();
    size_t start = 0;
    for (size_t close = doc.find('>'); close != std::string::npos; close = doc.find('>', start)) {
        std::string piece = doc.substr(start, close - start + 1);
        start = close + 1;
        std::string cleaned;
        for (char c : piece)
            if (c != '\n' && c != '\t') cleaned += c;
        AnsiString line = AnsiString(cleaned).Trim();
        int at = line.Pos("XML_VERSION");
        if (at > 0) line = line.SubString(1, at - 1) + xmlVersion + line.SubString(at + 11, line.Length());
        lines.push_back(line);
    }
    return lines;
}

}  // namespace VARN_M
