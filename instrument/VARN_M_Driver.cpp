#include "instrument/VARN_M_Driver.h"

#include <iterator>

#include "addin/AW_AAddIn.h"
#include "baselib/forms/BTL_HourGlassCursor.h"
#include "instrument/VARN_M_InstrumentTexts.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "instrument/Win_com_utilities.h"
#include "platform/vcl/IntParse.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Kernel32.h"

namespace VARN_M {
namespace {

const char kDirectOrderNumbers[] = "T841A; T841C";
const char kSupportedOrderNumbers[] = "T841A; T841C; T852A; T852C";

bool Contains(const AnsiString& text, const char* part) { return text.Pos(part) > 0; }

// A late answer to the command before may arrive in front of this one's ("0;\n0;1" after its
// status is taken): the value of the last line is this command's.
AnsiString LastAnswer(const AnsiString& reply) {
    const std::string& r = reply.str();
    const size_t line = r.rfind('\n');
    if (line == std::string::npos) return reply;
    const std::string last = r.substr(line + 1);
    const size_t status = last.find(';');
    return AnsiString(status == std::string::npos ? last : last.substr(status + 1));
}

// What the sequences upload sends back: a whole sequences document.
bool IsSequencesDocument(const AnsiString& text) {
    return DocumentOf(text.view()) == EDocument::Sequences && Contains(text, "</KELDRIX>");
}

bool MessageHas(const Exception& e, const char* marker) { return UnicodeString(e.Message).Pos(marker) > 0; }

// The base library's integer test: a text the integer parser takes, but never one beginning
// with "x".
bool IsInt(const AnsiString& text) {
    if (!text.IsEmpty() && (text[1] == 'x' || text[1] == 'X')) return false;
    int32_t v = 0;
    return vcl::ParseInt32(UnicodeString(text).view(), v);
}

// The text of that number, and what follows it in a paragraph of its own when there is more to say.
UnicodeString TextAndMore(int textNumber, const UnicodeString& more = UnicodeString()) {
    const UnicodeString text = Services().Text(textNumber);
    return more.IsEmpty() ? text : text + u"\n\n" + more;
}

void WarningBox(int textNumber, const UnicodeString& more = UnicodeString()) {
    AW::ShowAddInBox(TextAndMore(textNumber, more), MB_OK | MB_ICONWARNING);
}

// A number or name for an "SLL:" line must not end the line early and start another command.
void RefuseControlCharacters(const CEmployee& item) {
    if (IsSendableTester(item)) return;
    throw EArgumentException(Services().Text(texts::kTesterNotSendable) + TesterText(item));
}

// Whether the status field of a reply is checked.
enum class EStatus { No, PlainDialect, Yes };

// One row per command of the table: its text in either dialect and how it is transacted.
struct CCommandRow {
    CDriver::ECommand command;
    const char* plain;
    const char* xml;
    int tries;
    EStatus status;
    bool complete;  // wait for a complete reply
    EDocument document;
};

// The sequences are read to their end like the data set: the file is sent back to the
// instrument later. A read of a document takes only the reply that carries it.
constexpr CCommandRow kCommands[] = {
    {CDriver::kTypeQuery, "IDN:GET:TYPE", "IDNXML:GET:TYPE", 2, EStatus::PlainDialect, false,
     EDocument::None},
    {CDriver::kXmlOrderProbe, "IDNXML:GET:ORDERNO", "IDNXML:GET:ORDERNO", 1, EStatus::No, false,
     EDocument::None},
    {CDriver::kPlainOrderProbe, "IDN:GET:ORDERNO", "IDN:GET:ORDERNO", 1, EStatus::Yes, false,
     EDocument::None},
    {CDriver::kManufacturerQuery, "IDN:GET:MANUFACTURER", "IDNXML:GET:MANUFACTURER", 2, EStatus::PlainDialect,
     false, EDocument::None},
    {CDriver::kSerialQuery, "IDN:GET:SERIALNO", "IDNXML:GET:SERIALNO", 2, EStatus::PlainDialect, false,
     EDocument::None},
    {CDriver::kFirmwareQuery, "IDN:GET:FIRMWARE", "IDNXML:GET:FIRMWARE", 2, EStatus::PlainDialect, false,
     EDocument::None},
    {CDriver::kTranslationRead, "DATABASE:GET:TRANSLATIONFILE", "DATABASEXML:GET:TRANSLATIONFILE", 3,
     EStatus::No, true, EDocument::Translation},
    {CDriver::kDataRead, "XML:GET:ALL", "DATABASEXML:GET:DATA", 3, EStatus::No, true, EDocument::DataSet},
    {CDriver::kSetDatabase, "XML:SET:DATABASE", "DATABASE:SET:DATA", 3, EStatus::No, false, EDocument::None},
    {CDriver::kIdentityXml, "IDN:GET:XML", "IDN:GET:XML", 2, EStatus::Yes, false, EDocument::None},
    {CDriver::kSequencesRead, "XML:GET:SEQUENCES", "DATABASEXML:GET:SEQUENCES", 3, EStatus::No, true,
     EDocument::Sequences},
};
static_assert(std::size(kCommands) == CDriver::kXmlVersion, "every command has its row");

// The rows stand in the order of the commands, so that a command is its row's index.
constexpr bool RowsInCommandOrder() {
    for (size_t i = 0; i < std::size(kCommands); ++i)
        if (kCommands[i].command != static_cast<CDriver::ECommand>(i)) return false;
    return true;
}
static_assert(RowsInCommandOrder(), "the rows stand in the order of the commands");

}  // namespace

CDriver::CDriver() : protocol_(Services().ReadSettings().LoggingActive) {}

CDriver::~CDriver() { ClosePort(); }

void CDriver::SetProgress(bool on, IProgress* form) { protocol_.SetProgress(on, form); }

void CDriver::FillCommandTable(bool xml) {
    for (const CCommandRow& row : kCommands) commands_[row.command] = xml ? row.xml : row.plain;
}

bool CDriver::Ask(ECommand command, AnsiString& reply) {
    const CCommandRow& row = kCommands[command];
    const bool checkStatus = row.status == EStatus::Yes || (row.status == EStatus::PlainDialect && !xmlDialect_);
    return protocol_.Transact(commands_[command], reply, row.tries, checkStatus, row.complete, row.document);
}

void CDriver::AbortXml() {
    if (!Port()) return;
    bool ok = false;
    // The cancel that led here must not also cancel the abort.
    const bool progressWasOn = protocol_.ProgressOn();
    IProgress* const form = protocol_.ProgressForm();
    protocol_.SetProgress(false, form);
    try {
        BTL::CHourGlassCursor hourglass;
        // The cancel ends the work at once: the answer is awaited with the fast time-out, also
        // while the instrument is still being identified.
        SetFastTimeouts();
        ok = protocol_.Abort("XML:ABORT", 3);
    } catch (...) {
        // The abort is the last word of a cancelled transfer; whatever stops it is told below.
        ok = false;
    }
    protocol_.SetProgress(progressWasOn, form);
    if (!ok) WarningBox(texts::kSendFailed);
}

// ---- Detection and identification ----

void CDriver::OpenPort(WIN::ECom port, WIN::EBaud baud) {
    ClosePort();
    WIN::CComValues values;
    values.Baud = baud;
    values.Bits = WIN::Bits8;
    values.Parity = WIN::ParityNone;
    values.StopBits = WIN::StopBitsOne;
    protocol_.OpenPort(port, values);
    SetSlowTimeouts();
}

void CDriver::ClosePort() { protocol_.ClosePort(); }

void CDriver::SetSlowTimeouts() { protocol_.SetTimeouts(WIN::CCommTimeouts(200, 100, 15000, 0, 15000)); }

void CDriver::SetFastTimeouts() { protocol_.SetTimeouts(WIN::CCommTimeouts(MAXDWORD, MAXDWORD, 2000, 0, 500)); }

WIN::EBaud CDriver::RateFor(const AnsiString& typeName, WIN::EBaud configured) {
    AnsiString lower = typeName.LowerCase();
    bool bluetooth = Contains(lower, "bthmodem") || Contains(lower, "bthport") || Contains(lower, "bth");
    return bluetooth ? WIN::Baud28800 : configured;
}

void CDriver::GetAvailablePorts(WIN::CComNoList& ports) {
    ports.clear();
    int highest = Services().ReadSettings().MaxPortsNumber;
    WIN::CComTypeNameList names;
    GetPortTypeNames(names);
    // Indices past COM256 have no port name and cannot be opened, so they are not tried.
    for (int i = 0; i <= highest && i < 256; ++i) {
        AnsiString name;
        if (names.Find(static_cast<WIN::ECom>(i), name) && !name.IsEmpty()) ports.push_back(static_cast<WIN::ECom>(i));
    }
}

bool CDriver::Detect(IProgress& handler, bool forExport) {
    CDriverSettings settings = Services().ReadSettings();
    forExport_ = forExport;
    portsWithoutAccess_.clear();
    WIN::EBaud configured = WIN::Int2Baud(settings.BaudRate);
    try {
        WIN::CComTypeNameList names;
        GetPortTypeNames(names);
        auto rateOf = [&](WIN::ECom port) {
            AnsiString type;
            names.Find(port, type);
            return RateFor(type, configured);
        };
        bool found = false;
        if (settings.UsedPort == -1) {
            WIN::CComNoList candidates;
            GetAvailablePorts(candidates);
            for (WIN::ECom port : candidates) {
                if (TryPort(port, handler, rateOf(port), true)) {
                    found = true;
                    break;
                }
            }
        } else {
            WIN::ECom port = static_cast<WIN::ECom>(settings.UsedPort);
            found = TryPort(port, handler, rateOf(port), false);
        }
        if (found) SetFastTimeouts();
        return found;
    } catch (const Exception& e) {
        return PassDetectionMarkers(e, true);
    }
}

bool CDriver::TryPort(WIN::ECom port, IProgress& handler, WIN::EBaud baud, bool scanning) {
    try {
        handler.CheckCancel();
        handler.ShowPort(UnicodeString(("COM " + std::to_string(WIN::Com2Int(port))).c_str()),
                         UnicodeString(std::to_string(WIN::Baud2Int(baud)).c_str()));
        return OpenAndIdentify(port, baud, scanning);
    } catch (const Exception& e) {
        return PassDetectionMarkers(e, true);
    }
}

bool CDriver::OpenAndIdentify(WIN::ECom port, WIN::EBaud baud, bool scanning) {
    Services().ProcessMessages();
    ClosePort();
    OpenPort(port, baud);
    // The platform tells a device the user may not use from one that another program holds.
    const bool noAccess = !Port()->IsOpen() && Port()->GetLastError() == ERROR_PRIVILEGE_NOT_HELD;
    if (noAccess) portsWithoutAccess_.push_back(port);
    if (!scanning) {
        if (!Port()->IsOpen()) {
            ClosePort();
            throw Exception(UnicodeString(noAccess ? kPortNoAccess : kPortInUse));
        }
        if (Port()->GetLastError() != 0) {
            ClosePort();
            throw Exception(UnicodeString(kPortUnknownError));
        }
    }
    if (Port()->IsUsable()) {
        try {
            if (Identify()) return true;
            ClosePort();
            return false;
        } catch (const Exception& e) {
            ClosePort();
            return PassDetectionMarkers(e, false);
        }
    }
    ClosePort();
    return false;
}

bool CDriver::PassDetectionMarkers(const Exception& e, bool portMarkersPass) {
    if (MessageHas(e, kEndDetection)) throw Exception(UnicodeString(kEndDetection));
    if (portMarkersPass && (MessageHas(e, kPortInUse) || MessageHas(e, kPortNoAccess) || MessageHas(e, kPortUnknownError)))
        throw;
    return false;
}

bool CDriver::IsSupportedOrderNumber(const AnsiString& orderNo) {
    if (orderNo.IsEmpty()) return false;
    // A substring test, as the instrument family asks: a part of a listed number is accepted too.
    if (AnsiString(kSupportedOrderNumbers).Pos(orderNo) > 0) return true;
    return Services().IsCompatibleModel(orderNo);
}

bool CDriver::Identify() {
    commands_[kXmlOrderProbe] = "IDNXML:GET:ORDERNO";
    commands_[kPlainOrderProbe] = "IDN:GET:ORDERNO";
    TesterOrderNumber() = AnsiString();
    CStr_TESTDEVICE device;
    AW::CTesterInfo& identity = TesterIdentity();
    AnsiString reply;

    bool xmlAnswered = Ask(kXmlOrderProbe, reply);
    Services().ProcessMessages();
    bool plainAnswered = false;
    if (!xmlAnswered) {
        plainAnswered = Ask(kPlainOrderProbe, reply);
        Services().ProcessMessages();
    }
    if (!xmlAnswered && !plainAnswered) return false;
    xmlDialect_ = xmlAnswered;
    FillCommandTable(xmlDialect_);

    if (!reply.IsEmpty()) device.orderno = reply.UpperCase();
    const AnsiString& orderNo = device.orderno;
    // By substring, as above.
    bool direct = !orderNo.IsEmpty() && AnsiString(kDirectOrderNumbers).Pos(orderNo) > 0;
    // Everything that is not accepted directly is a compatible model, which the model check
    // must confirm.
    bool compatible = !direct;
    if (compatible && !IsSupportedOrderNumber(orderNo)) return false;
    TesterOrderNumber() = orderNo;

    if (!Ask(kTypeQuery, reply)) return false;
    device.type = reply;
    identity.type = UnicodeString(device.type);
    Services().ProcessMessages();
    if (!Ask(kManufacturerQuery, reply)) return false;
    device.manufacturer = reply.IsEmpty() ? AnsiString("VARDUN HESKEL") : reply;
    identity.manufacturer = UnicodeString(device.manufacturer);
    Services().ProcessMessages();
    if (!Ask(kSerialQuery, reply)) return false;
    device.serialno = reply.IsEmpty() ? AnsiString("?") : reply;
    identity.serialNumber = UnicodeString(device.serialno);
    if (!Ask(kFirmwareQuery, reply)) return false;
    device.firmware = reply.IsEmpty() ? AnsiString("?") : reply;
    identity.firmware = UnicodeString(device.firmware);
    Services().ProcessMessages();

    bool identityXml = Ask(kIdentityXml, reply);
    if (!identityXml) commands_[kXmlVersion] = AnsiString();
    if (!reply.IsEmpty()) commands_[kXmlVersion] = reply;
    Services().ProcessMessages();

    if (compatible && !Services().CheckInstrumentModel(device, forExport_)) throw Exception(UnicodeString(kEndDetection));
    return identityXml;
}

// ---- Read-out ----

void CDriver::RaiseEmpty(int emptyText) {
    throw ERangeError(Services().Text(emptyText));
}

UnicodeString CDriver::PortErrorNote() const {
    const DWORD code = protocol_.LastPortError();
    if (code == 0) return UnicodeString();
    if (code == ERROR_DEVICE_NOT_CONNECTED) return Services().Text(texts::kPortReportsDisconnected);
    return StringReplace(Services().Text(texts::kPortReportsError), u"%d", IntToStr(static_cast<int>(code)),
                         0u);
}

UnicodeString CDriver::ReadFailure(int notSentText) const {
    if (protocol_.LastReplyUnreadable())
        return TextAndMore(texts::kReplyUnreadable, protocol_.UnreadableReason());
    const UnicodeString port = PortErrorNote();
    if (port.IsEmpty() && (notSent_ || !protocol_.ReplyHeard())) return Services().Text(notSentText);
    return TextAndMore(texts::kReadOutIncomplete, port);
}

bool CDriver::ReadAllData(UnicodeString& out) {
    AnsiString text;
    notSent_ = false;
    if (!Ask(kDataRead, text)) return false;
    // An envelope that could not be read leaves the text empty too, but nothing says the
    // instrument had nothing to send: the caller tells why.
    if (protocol_.LastReplyUnreadable()) return false;
    bool failed = false;
    if (!xmlDialect_) {
        int lf = text.Pos("\n");
        if (lf > 0) {
            AnsiString first = text.SubString(1, lf - 1);
            if (IsInt(first)) {
                text.Delete(1, lf);
                if (first.ToInt() != 0) failed = true;
            }
        }
    }
    if (text.IsEmpty()) RaiseEmpty(texts::kEmptyDataSet);
    if (text[text.Length()] == '0') text.SetLength(text.Length() - 1);
    // A plain reply of its status and end mark alone holds no data set either.
    if (text.IsEmpty()) RaiseEmpty(texts::kEmptyDataSet);
    if (!failed) ReadSequences();
    out = UnicodeString(text);
    return !failed;
}

bool CDriver::ReadTranslationFile(UnicodeString& out) {
    AnsiString text;
    notSent_ = false;
    if (!Ask(kTranslationRead, text)) return false;
    if (protocol_.LastReplyUnreadable()) return false;
    if (text.IsEmpty()) RaiseEmpty(texts::kEmptyTranslation);
    if (text[text.Length()] == '0') text.SetLength(text.Length() - 1);
    int start = text.Pos("<sl:LANGUAGES");
    if (start > 1) text = text.SubString(start, text.Length());
    // The import translates with what is read here: a reply that is no translation file was
    // meant for another command, and nothing is translated by it.
    if (DocumentOf(text.view()) != EDocument::Translation) {
        notSent_ = true;
        return false;
    }
    out = UnicodeString(text);
    return true;
}

bool CDriver::ReadSequences() {
    IProgress* const progress = protocol_.ProgressForm();
    if (progress) {
        progress->PrepareSequencesRead();
        progress->StartPhase();
    }
    bool ok = false;
    try {
        AnsiString reply;
        ok = Ask(kSequencesRead, reply) && IsSequencesDocument(reply);
        if (ok) {
            Services().SaveDataFile(reply, kTempSequencesFile);
        } else {
            // The sequences sent back are the last read-out's: an older read-out's (another
            // instrument's, perhaps) are not.
            DeleteFileW(Services().WorkingFileName(kTempSequencesFile).c_str());
        }
    } catch (...) {
        if (progress) progress->StopPhase();
        throw;  // the cancel goes on after the phase is stopped
    }
    if (progress) progress->StopPhase();
    return ok;
}

// ---- Uploads ----

bool CDriver::UploadDatabase(const AnsiString& document, IProgress* form) {
    if (form) {
        form->PrepareUploadSetup(3);
        form->StartPhase();
        form->StepAndCheckCancel();
    }
    AnsiString reply;
    bool ok = Ask(kSetDatabase, reply);
    if (ok && !reply.IsEmpty() && Contains(reply, "402")) {
        if (form) form->StopPhase();
        WarningBox(texts::kDatabaseNotAccepted);
        return false;
    }
    if (!ok) {
        if (form) form->StopPhase();
        return false;
    }
    AnsiString doc = document;
    int at = doc.Pos("XML_VERSION");
    if (at > 0 && Services().IsT885ModelGroup(TesterOrderNumber())) {
        doc = doc.SubString(1, at - 1) + XmlVersion() + doc.SubString(at + 11, doc.Length());
    }
    if (form) {
        form->PrepareDatabaseUpload(doc.Length() / 57 + 12);
        form->StartPhase();
    }
    std::vector<AnsiString> lines = SplitDocument(doc, XmlVersion());
    bool sendFailed = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        bool sent = SendLine(lines[i]);
        Sleep(0);
        if (form) form->StepAndCheckCancel();
        if (!sent) {
            // A lost line leaves the instrument with an incomplete database: the upload fails,
            // but the rest is still sent so that the instrument stays in step with the document.
            sendFailed = true;
            if (i + 1 < lines.size()) {
                for (int k = 0; k < 4; ++k) {
                    Sleep(250);
                    Services().ProcessMessages();
                }
            }
        }
    }
    // The answer to the set-database command is no answer to the upload: kept, an instrument that
    // answered it "0" and then fell silent would count as having taken the document.
    reply = AnsiString();
    try {
        ReceiveReply(reply, false);
    } catch (const Exception&) {
        // No final answer yet: asked again below.
    }
    for (int attempt = 0; attempt < 12 && reply.IsEmpty(); ++attempt) {
        if (form) form->StepBelowThreeQuarters();
        try {
            ReceiveReply(reply, false);
        } catch (const Exception&) {
            // Asked again until the attempts are used up.
        }
        Sleep(500);
    }
    if (form) form->StopPhase();
    int lf = reply.Pos("\n");
    if (lf > 0) reply.Delete(lf, 1);
    // A port that failed on the way says why no answer came.
    if (reply.ToIntDef(-1) != 0) {
        WarningBox(texts::kDatabaseNotConfirmed, PortErrorNote());
        return false;
    }
    // Confirmed, but a line was lost on the way: the instrument holds less than the document.
    if (sendFailed) {
        WarningBox(texts::kSendFailed, PortErrorNote());
        return false;
    }
    return true;
}

bool CDriver::UploadSequences(IProgress* form) {
    CDriverSettings settings = Services().ReadSettings();
    if (settings.ExportSequences != 0 && settings.ExportSequences != 1) return false;
    // Mode 1 sends back what the last read-out brought, mode 0 the default sequences when one is
    // installed beside the add-in (the product ships none).
    if (settings.ExportSequences == 0) {
        const UnicodeString workingCopy = Services().WorkingFileName(kDefaultSequencesFile);
        const UnicodeString source = Services().DataFileName(kDefaultSequencesFile);
        if (workingCopy.IsEmpty() || source.IsEmpty()) return false;
        if (GetFileAttributesW(source.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
        // A copy that fails leaves the older copy; that is not reported.
        CopyFileW(source.c_str(), workingCopy.c_str(), FALSE);
    }
    const UnicodeString toSend = settings.ExportSequences == 1 ? kTempSequencesFile : kDefaultSequencesFile;
    const UnicodeString full = Services().WorkingFileName(toSend);
    if (full.IsEmpty() || GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    AnsiString text = Services().LoadDataFileText(toSend);
    if (text.IsEmpty() || !Contains(text, "</KELDRIX>")) return false;
    AnsiString reply;
    if (!Transact("DATABASEXML:SET:SEQUENCES", reply, 0, false, false)) return false;
    for (const AnsiString& line : SplitDocument(text, XmlVersion())) {
        if (!SendLine(line)) {
            WarningBox(texts::kSequenceLineNotSent);
            return false;
        }
        if (form) form->StepAndCheckCancel();
        Sleep(static_cast<DWORD>(settings.SendSleepTimeBetweenLines < 0 ? 0 : settings.SendSleepTimeBetweenLines));
    }
    return true;
}

// ---- Selection list 24: the testers ----

bool IsSendableTester(const CEmployee& item) {
    for (const AnsiString* text : {&item.Number, &item.Name})
        for (char c : text->str()) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u < 32 || u == 127) return false;
        }
    return true;
}

UnicodeString TesterText(const CEmployee& item) {
    UnicodeString text = UnicodeString(item.Number) + u" " + UnicodeString(item.Name);
    std::u16string shown;
    for (char16_t c : text.view()) {
        if (c == u'\n' || c == u'\r')
            shown += u'\u21B5';
        else if (c < 32 || c == 127)
            shown += u'\uFFFD';
        else
            shown += c;
    }
    return UnicodeString(shown);
}

bool CDriver::IsSelectionListEditable() {
    AnsiString reply;
    return Transact("SLL:GET:EDITABLE 24", reply, 3, false, false);
}

bool CDriver::ClearSelectionList() {
    AnsiString reply;
    return Transact("SLL:LIST:CLEAR 24", reply, 3, false, false);
}

bool CDriver::AddSelectionListItem(const CEmployee& item, bool& added, IProgress* form) {
    added = false;
    RefuseControlCharacters(item);
    AnsiString reply;
    bool ok = Transact("SLL:LIST:CONTAINS 24 " + item.Number + " " + item.Name, reply, 2, true, false);
    if (form) form->StepAndCheckCancel();
    if (!ok) return false;
    if (!Contains(reply, "0")) return true;  // already in the list
    if (!Transact("SLL:ITEMS:COUNT 24", reply, 2, true, false)) return false;
    if (form) form->StepAndCheckCancel();
    int count = reply.ToIntDef(0);
    if (!Transact("SLL:LIST:MAXITEMS 24", reply, 2, true, false)) return false;
    if (form) form->StepAndCheckCancel();
    int maximum = reply.ToIntDef(0);
    if (count >= maximum) return false;
    const AnsiString add = "SLL:ITEMS:ADD 24 " + item.Number + " " + item.Name;
    ok = Transact(add, reply, 1, true, false);
    // A lost or late answer does not mean the item is missing: a second try would add it twice.
    if (!ok) {
        AnsiString check;
        ok = Transact("SLL:LIST:CONTAINS 24 " + item.Number + " " + item.Name, check, 1, true, false) &&
             !Contains(LastAnswer(check), "0");
        if (!ok) ok = Transact(add, reply, 1, true, false);
    }
    if (form) form->StepAndCheckCancel();
    added = true;
    return ok;
}

}  // namespace VARN_M
