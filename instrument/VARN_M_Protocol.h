// The instrument's wire protocol, apart from what is asked: the open port with its traffic log,
// command lines sent, replies read to their end, classified (envelope, plain text, the "200\n"
// failure mark) and status-checked, transactions with their tries, and documents cut into the
// lines they are sent as. The device logic on top of it is CDriver.
#pragma once

#include <memory>
#include <vector>

#include "instrument/AWU_ComPort.h"
#include "instrument/AWU_FileLogStream.h"
#include "instrument/VARN_M_DriverServices.h"
#include "instrument/VARN_M_ReplyText.h"
#include "instrument/Win_com.h"

namespace XML {
class TDLG_XMLReadWriter;
}

namespace VARN_M {

class CProtocol {
public:
    // With a traffic log when logging is on (the add-in's log file, started afresh).
    explicit CProtocol(bool logging);
    ~CProtocol();
    CProtocol(const CProtocol&) = delete;
    CProtocol& operator=(const CProtocol&) = delete;

    // A new port, whatever was open before; it logs into the traffic log.
    void OpenPort(WIN::ECom port, const WIN::CComValues& values);
    void ClosePort();
    void SetTimeouts(const WIN::CCommTimeouts& timeouts);
    // The bar of the form moves while replies are read, once every 250 bytes.
    void SetProgress(bool on, IProgress* form);
    bool ProgressOn() const { return progressOn_; }
    IProgress* ProgressForm() const { return progress_; }

    bool SendLine(const AnsiString& command);
    void ReadUntilTimeout(AnsiString& text);
    bool ReadReply(AnsiString& text, bool waitForComplete);
    // A command that asks for a document takes only the reply that carries it: another
    // command's document (a late answer to a command before) is thrown away, and its own reply
    // is waited for as before.
    bool ReceiveReply(AnsiString& out, bool waitForComplete, EDocument asked = EDocument::None);
    static bool CheckStatusField(AnsiString& reply);
    // After a transaction that needed more than one try, the next command (of a transaction or
    // sent alone) waits until the line has been silent for a read time-out and throws away what
    // came: the late answers of the tries before.
    bool Transact(const AnsiString& command, AnsiString& reply, int tries, bool checkStatus,
                  bool waitForComplete, EDocument asked = EDocument::None);
    // Sends the command that stops a transfer and waits for its answer, at most the fast read
    // time-out while the rest of the transfer still comes; what is left on the line is thrown
    // away. True when the instrument answered it.
    bool Abort(const AnsiString& command, int tries);
    // The lines a document is sent as: cut after every ">", cleaned, "XML_VERSION" replaced.
    static std::vector<AnsiString> SplitDocument(const AnsiString& document, const AnsiString& xmlVersion);

    // The last reply was an envelope its parser refused. A command that asks for a document
    // keeps the parser's reason for its caller to tell; any other shows the parser's warning.
    bool LastReplyUnreadable() const { return unreadable_; }
    const UnicodeString& UnreadableReason() const { return unreadableReason_; }
    // Since the last transaction began: the port's error, when a read or write met one (0: none),
    // and whether anything of the reply asked for came (a reply cut short, refused or empty),
    // not only silence or other commands' documents.
    DWORD LastPortError() const { return portError_; }
    bool ReplyHeard() const { return heard_; }
    AWU::CComPort* Port() const { return port_.get(); }
    AWU::CFileLogStream* TrafficLog() const { return log_.get(); }

private:
    bool Send(const AnsiString& command);
    // What a reply read into the text says (ReceiveReply's rules); `foreign` when the text held
    // nothing but other commands' documents.
    bool ClassifyReply(AnsiString work, AnsiString& out, EDocument asked, bool& foreign);
    void SettleAfterRetry();
    // Waits up to the reply pause for more of a reply that has begun; true when more came.
    bool AwaitMore(AnsiString& text);
    void DiscardInput();
    void FlushLog();

    std::unique_ptr<AWU::CFileLogStream> log_;
    std::unique_ptr<AWU::CComPort> port_;
    // The hidden reader form that unpacks reply envelopes; it lives as long as the protocol.
    std::unique_ptr<XML::TDLG_XMLReadWriter> parser_;
    bool progressOn_ = false;
    IProgress* progress_ = nullptr;
    bool unreadable_ = false;
    UnicodeString unreadableReason_;
    DWORD portError_ = 0;
    bool heard_ = false;
    // The last transaction needed more than one try.
    bool settle_ = false;
};

}  // namespace VARN_M
