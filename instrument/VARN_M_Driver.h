// One connection to the instrument, its device logic on top of the wire protocol (CProtocol):
// the dialect with its command table, detection and identification, read-out, uploads and the
// tester-name list.
#pragma once

#include "instrument/VARN_M_Protocol.h"

namespace VARN_M {

// The marks in an error's message by which the detection tells its caller how it ended: the
// configured port cannot be opened (in use, or the user may not read and write its device), it
// opens but fails, or the detection was ended (the user cancelled, or the model check refused and
// has said so).
inline constexpr char kPortInUse[] = "PortInUse";
inline constexpr char kPortNoAccess[] = "PortNoAccess";
inline constexpr char kPortUnknownError[] = "PortUnknownError";
inline constexpr char kEndDetection[] = "END_DETECTION";

// One tester for the instrument's list: the employee's number and full name.
struct CEmployee {
    AnsiString Number;
    AnsiString Name;
};

// A tester can be sent when neither number nor name holds a control character, which would end
// the "SLL:" line early and start another command.
bool IsSendableTester(const CEmployee& item);
// Number and name as the user reads them, a line break shown as "↵".
UnicodeString TesterText(const CEmployee& item);

class CDriver {
public:
    CDriver();
    ~CDriver();
    CDriver(const CDriver&) = delete;
    CDriver& operator=(const CDriver&) = delete;

    void SetProgress(bool on, IProgress* form);
    bool IsXmlDialect() const { return xmlDialect_; }

    // The wire protocol, as the driver's callers use it.
    bool SendLine(const AnsiString& command) { return protocol_.SendLine(command); }
    void ReadUntilTimeout(AnsiString& text) { protocol_.ReadUntilTimeout(text); }
    bool ReadReply(AnsiString& text, bool waitForComplete) { return protocol_.ReadReply(text, waitForComplete); }
    bool ReceiveReply(AnsiString& out, bool waitForComplete, EDocument asked = EDocument::None) {
        return protocol_.ReceiveReply(out, waitForComplete, asked);
    }
    static bool CheckStatusField(AnsiString& reply) { return CProtocol::CheckStatusField(reply); }
    bool Transact(const AnsiString& command, AnsiString& reply, int tries, bool checkStatus,
                  bool waitForComplete, EDocument asked = EDocument::None) {
        return protocol_.Transact(command, reply, tries, checkStatus, waitForComplete, asked);
    }
    void AbortXml();

    // Detection and identification.
    void OpenPort(WIN::ECom port, WIN::EBaud baud);
    void ClosePort();
    void SetSlowTimeouts();
    void SetFastTimeouts();
    bool Detect(IProgress& handler, bool forExport);
    void GetAvailablePorts(WIN::CComNoList& ports);
    bool TryPort(WIN::ECom port, IProgress& handler, WIN::EBaud baud, bool scanning);
    bool OpenAndIdentify(WIN::ECom port, WIN::EBaud baud, bool scanning);
    bool Identify();
    bool IsSupportedOrderNumber(const AnsiString& orderNo);
    // The ports of the last detection that could not be opened because the user may not read and
    // write their devices.
    const std::vector<WIN::ECom>& PortsWithoutAccess() const { return portsWithoutAccess_; }
    // The rate a port is opened at: 28800 for a Bluetooth port, else the configured one.
    static WIN::EBaud RateFor(const AnsiString& typeName, WIN::EBaud configured);

    // Read-out, uploads and the tester-name list (selection list 24).
    bool ReadAllData(UnicodeString& out);
    bool ReadTranslationFile(UnicodeString& out);
    bool ReadSequences();
    bool UploadDatabase(const AnsiString& document, IProgress* form);
    bool UploadSequences(IProgress* form);
    bool IsSelectionListEditable();
    bool ClearSelectionList();
    bool AddSelectionListItem(const CEmployee& item, bool& added, IProgress* form);

    // Why the last read of the data set or the translation file brought nothing, in the user's
    // words: the text given when the instrument did not send the document, else the reply that
    // could not be read, the port's error, or a reply cut short.
    UnicodeString ReadFailure(int notSentText) const;
    // The port's error since the last transaction began, told as the user reads it after another
    // text; empty when the port reported none.
    UnicodeString PortErrorNote() const;

    AWU::CComPort* Port() const { return protocol_.Port(); }
    AWU::CFileLogStream* TrafficLog() const { return protocol_.TrafficLog(); }
    const AnsiString& XmlVersion() const { return commands_[kXmlVersion]; }

    static std::vector<AnsiString> SplitDocument(const AnsiString& document, const AnsiString& xmlVersion) {
        return CProtocol::SplitDocument(document, xmlVersion);
    }

    // The command table's entries: the commands in the order of the table, then the
    // instrument's XML version (an answer, not a command).
    enum ECommand {
        kTypeQuery, kXmlOrderProbe, kPlainOrderProbe, kManufacturerQuery, kSerialQuery, kFirmwareQuery,
        kTranslationRead, kDataRead, kSetDatabase, kIdentityXml, kSequencesRead, kXmlVersion, kCommandCount
    };

private:
    void FillCommandTable(bool xml);
    // Transacts a command of the table as its row says.
    bool Ask(ECommand command, AnsiString& reply);
    // What an error during the detection leaves: "END_DETECTION" goes on as a new error, the
    // port marks go on when they may, anything else is a try that failed (false).
    static bool PassDetectionMarkers(const Exception& e, bool portMarkersPass);
    // An empty data set or translation file: a range error.
    [[noreturn]] static void RaiseEmpty(int emptyText);

    CProtocol protocol_;
    bool xmlDialect_ = false;
    AnsiString commands_[kCommandCount];
    bool forExport_ = false;
    // The last read's reply was not the document asked for.
    bool notSent_ = false;
    std::vector<WIN::ECom> portsWithoutAccess_;
};

}  // namespace VARN_M
