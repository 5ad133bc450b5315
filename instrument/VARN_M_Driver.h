// One connection to the instrument: the open port, the optional traffic log, the protocol
// dialect with its command table, detection and identification, read-out, uploads and the
// tester-name list.
#pragma once

#include <memory>

#include "instrument/AWU_ComPort.h"
#include "instrument/AWU_FileLogStream.h"
#include "instrument/VARN_M_DriverServices.h"
#include "instrument/Win_com.h"

namespace XML {
class TDLG_XMLReadWriter;
}

namespace VARN_M {

// One tester for the instrument's list: the employee's number and full name.
struct CEmployee {
    AnsiString Number;
    AnsiString Name;
};

class CDriver {
public:
    CDriver();
    ~CDriver();
    CDriver(const CDriver&) = delete;
    CDriver& operator=(const CDriver&) = delete;

    void SetProgress(bool on, IProgress* form);
    bool IsXmlDialect() const { return xmlDialect_; }

    // The wire protocol.
    bool SendLine(const AnsiString& command);
    void ReadUntilTimeout(AnsiString& text);
    bool ReadReply(AnsiString& text, bool waitForComplete);
    bool ReceiveReply(AnsiString& out, bool waitForComplete);
    static bool CheckStatusField(AnsiString& reply);
    bool Transact(const AnsiString& command, AnsiString& reply, int tries, bool checkStatus, bool waitForComplete);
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

    AWU::CComPort* Port() const { return port_.get(); }
    AWU::CFileLogStream* TrafficLog() const { return log_.get(); }
    const AnsiString& XmlVersion() const { return commands_[kXmlVersion]; }

    // The lines a document is sent as: cut after every ">", cleaned, "XML_VERSION" replaced.
    static std::vector<AnsiString> SplitDocument(const AnsiString& document, const AnsiString& xmlVersion);

private:
    // Waits up to the reply pause for more of a reply that has begun; true when more came.
    bool AwaitMore(AnsiString& text);
    void DiscardInput();
    void FlushLog();
    // An empty data set or translation file: a range error, or an error of its own when the
    // envelope it came in could not be read.
    [[noreturn]] void RaiseEmpty(const UnicodeString& what) const;

    enum Command {
        kTypeQuery, kXmlOrderProbe, kPlainOrderProbe, kManufacturerQuery, kSerialQuery, kFirmwareQuery,
        kTranslationRead, kDataRead, kSetDatabase, kIdentityXml, kSequencesRead, kXmlVersion, kCommandCount
    };
    void FillCommandTable(bool xml);

    std::unique_ptr<AWU::CComPort> port_;
    std::unique_ptr<AWU::CFileLogStream> log_;
    // The hidden reader form that unpacks reply envelopes; it lives as long as the driver.
    std::unique_ptr<XML::TDLG_XMLReadWriter> parser_;
    bool xmlDialect_ = false;
    AnsiString commands_[kCommandCount];
    bool progressOn_ = false;
    IProgress* progress_ = nullptr;
    bool forExport_ = false;
    // The last reply was an envelope its parser refused.
    bool unreadable_ = false;
};

}  // namespace VARN_M
