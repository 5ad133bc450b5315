#include "instrument/VARN_M_Driver.h"

#include "instrument/Win_com_utilities.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/IntParse.h"
#include "platform/win/Kernel32.h"
#include "xml/XML_DLG_XMLReadWriter.h"

namespace VARN_M {
namespace {

const char kDirectOrderNumbers[] = "T841A; T841C";
const char kSupportedOrderNumbers[] = "T841A; T841C; T852A; T852C";

bool Contains(const AnsiString& text, const char* part) { return text.Pos(part) > 0; }

bool MessageHas(const Exception& e, const char* marker) { return UnicodeString(e.Message).Pos(marker) > 0; }

// The base library's integer test: a text the integer parser takes, but never one beginning
// with "x".
bool IsInt(const AnsiString& text) {
    if (!text.IsEmpty() && (text[1] == 'x' || text[1] == 'X')) return false;
    int32_t v = 0;
    return vcl::ParseInt32(UnicodeString(text).view(), v);
}

void WarningBox(int textNumber) {
    ui::MessageBoxRequest r;
    r.text = Services().Text(textNumber);
    r.flags = MB_OK | MB_ICONWARNING;
    ui::Current().MessageBox(r);
}

// A number or name for an "SLL:" line must not end the line early and start another command.
void RefuseControlCharacters(const AnsiString& text, const char* what) {
    for (char c : text.str()) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) {
            throw EArgumentException(UnicodeString(u"The tester ") + UnicodeString(what) + u" \"" +
                                     UnicodeString(text) +
                                     u"\" holds a line break or another control character and cannot be sent to the "
                                     u"instrument.");
        }
    }
}

}  // namespace

CDriver::CDriver() : parser_(std::make_unique<XML::TDLG_XMLReadWriter>(nullptr, false)) {
    CDriverSettings settings = Services().ReadSettings();
    if (settings.LoggingActive) log_ = std::make_unique<AWU::CFileLogStream>(0xFF40);
}

CDriver::~CDriver() { ClosePort(); }

void CDriver::SetProgress(bool on, IProgress* form) {
    progressOn_ = on;
    progress_ = form;
}

void CDriver::FillCommandTable(bool xml) {
    const char* plain[] = {"IDN:GET:TYPE",         "IDNXML:GET:ORDERNO",           "IDN:GET:ORDERNO",
                           "IDN:GET:MANUFACTURER", "IDN:GET:SERIALNO",             "IDN:GET:FIRMWARE",
                           "DATABASE:GET:TRANSLATIONFILE", "XML:GET:ALL",          "XML:SET:DATABASE",
                           "IDN:GET:XML",          "XML:GET:SEQUENCES"};
    const char* inXml[] = {"IDNXML:GET:TYPE",         "IDNXML:GET:ORDERNO",   "IDN:GET:ORDERNO",
                           "IDNXML:GET:MANUFACTURER", "IDNXML:GET:SERIALNO",  "IDNXML:GET:FIRMWARE",
                           "DATABASEXML:GET:TRANSLATIONFILE", "DATABASEXML:GET:DATA", "DATABASE:SET:DATA",
                           "IDN:GET:XML",             "DATABASEXML:GET:SEQUENCES"};
    for (int i = 0; i < kXmlVersion; ++i) commands_[i] = xml ? inXml[i] : plain[i];
}

// ---- The wire protocol ----

bool CDriver::SendLine(const AnsiString& command) {
    if (!port_) return false;
    AnsiString line = command + "\n";
    // A write whose time-out cut it short has not sent the command.
    return port_->Write(line) && !port_->IsShortTransfer();
}

void CDriver::ReadUntilTimeout(AnsiString& text) {
    if (!port_) throw AWU::CPortException(ERROR_INVALID_HANDLE);
    int counter = 250;
    bool first = true;
    try {
        for (;;) {
            char c = 0;
            int n = 0;
            port_->Read(c, n);
            if (n == 1) text += c;
            if (!first && progressOn_ && progress_ && --counter == 0) {
                progress_->StepBelowThreeQuarters();
                counter = 250;
            }
            first = false;
        }
    } catch (const AWU::CTimeoutException&) {
        // The time-out is the normal end of a reply.
    }
}

bool CDriver::ReadReply(AnsiString& text, bool waitForComplete) {
    ReadUntilTimeout(text);
    if (!waitForComplete) return !text.IsEmpty();
    auto open = [&text] {
        return (Contains(text, "<KELDRIX") && !Contains(text, "</KELDRIX")) ||
               (Contains(text, "<reply") && !Contains(text, "</reply")) ||
               (Contains(text, "<sl:LANGUAGES") && !Contains(text, "</sl:LANGUAGES"));
    };
    while (open()) {
        // More has come since the time-out ended the read: go on reading. Otherwise the reply
        // was cut short, and a cut reply is no reply.
        if (port_->BytesInInQueue() == 0) return false;
        ReadUntilTimeout(text);
    }
    return !text.IsEmpty();
}

bool CDriver::ReceiveReply(AnsiString& out, bool waitForComplete) {
    AnsiString work;
    if (!ReadReply(work, waitForComplete)) return false;
    if (Contains(work, "200\n")) {
        out = work;
        return false;
    }
    bool opens = Contains(work, "<reply>"), closes = Contains(work, "</reply>");
    if (closes && !opens) return false;
    bool result = true;
    if (opens && closes) {
        work = work.SubString(work.Pos("<reply>"), work.Length());
        if (parser_ && parser_->ReadXml(work, true)) {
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
        out = work;
    }
    if (!out.IsEmpty() && out[out.Length()] == '\n') out.SetLength(out.Length() - 1);
    return result;
}

bool CDriver::CheckStatusField(AnsiString& reply) {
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

bool CDriver::Transact(const AnsiString& command, AnsiString& reply, int tries, bool checkStatus,
                       bool waitForComplete) {
    int n = tries;
    bool done = false;
    do {
        try {
            done = SendLine(command) && ReceiveReply(reply, waitForComplete) && (!checkStatus || CheckStatusField(reply));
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
    return done;
}

void CDriver::AbortXml() {
    if (!port_) return;
    bool ok = false;
    // The cancel that led here must not also cancel the abort.
    bool progressWasOn = progressOn_;
    progressOn_ = false;
    try {
        AnsiString reply;
        ok = Transact("XML:ABORT", reply, 3, false, false);
    } catch (...) {
        // The abort is the last word of a cancelled transfer; whatever stops it is told below.
        ok = false;
    }
    progressOn_ = progressWasOn;
    if (!ok) WarningBox(300010110);
}

// ---- Detection and identification ----

void CDriver::OpenPort(WIN::ECom port, WIN::EBaud baud) {
    ClosePort();
    WIN::CComValues values;
    values.Baud = baud;
    values.Bits = WIN::Bits8;
    values.Parity = WIN::ParityNone;
    values.StopBits = WIN::StopBitsOne;
    port_ = std::make_unique<AWU::CComPort>(port, log_.get(), values);
    SetSlowTimeouts();
}

void CDriver::ClosePort() { port_.reset(); }

void CDriver::SetSlowTimeouts() {
    if (!port_) return;
    WIN::CCommTimeouts t(200, 100, 15000, 0, 15000);
    port_->SetTimeouts(&t);
}

void CDriver::SetFastTimeouts() {
    if (!port_) return;
    WIN::CCommTimeouts t(MAXDWORD, MAXDWORD, 2000, 0, 500);
    port_->SetTimeouts(&t);
}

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
        if (MessageHas(e, "END_DETECTION")) throw Exception(u"END_DETECTION");
        if (MessageHas(e, "PortInUse") || MessageHas(e, "PortUnknownError")) throw;
        return false;
    }
}

bool CDriver::TryPort(WIN::ECom port, IProgress& handler, WIN::EBaud baud, bool scanning) {
    try {
        handler.CheckCancel();
        handler.ShowPort(UnicodeString(("COM " + std::to_string(WIN::Com2Int(port))).c_str()),
                         UnicodeString(std::to_string(WIN::Baud2Int(baud)).c_str()));
        return OpenAndIdentify(port, baud, scanning);
    } catch (const Exception& e) {
        if (MessageHas(e, "END_DETECTION")) throw Exception(u"END_DETECTION");
        if (MessageHas(e, "PortInUse") || MessageHas(e, "PortUnknownError")) throw;
        return false;
    }
}

bool CDriver::OpenAndIdentify(WIN::ECom port, WIN::EBaud baud, bool scanning) {
    Services().ProcessMessages();
    ClosePort();
    OpenPort(port, baud);
    if (!scanning) {
        if (!port_->IsOpen()) {
            ClosePort();
            throw Exception(u"PortInUse");
        }
        if (port_->GetLastError() != 0) {
            ClosePort();
            throw Exception(u"PortUnknownError");
        }
    }
    if (port_->IsUsable()) {
        try {
            if (Identify()) return true;
            ClosePort();
            return false;
        } catch (const Exception& e) {
            ClosePort();
            if (MessageHas(e, "END_DETECTION")) throw Exception(u"END_DETECTION");
            return false;
        }
    }
    ClosePort();
    return false;
}

bool CDriver::IsSupportedOrderNumber(const AnsiString& orderNo) {
    if (orderNo.IsEmpty()) return false;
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

    bool xmlAnswered = Transact(commands_[kXmlOrderProbe], reply, 1, false, false);
    Services().ProcessMessages();
    bool plainAnswered = false;
    if (!xmlAnswered) {
        plainAnswered = Transact(commands_[kPlainOrderProbe], reply, 1, true, false);
        Services().ProcessMessages();
    }
    if (!xmlAnswered && !plainAnswered) return false;
    xmlDialect_ = xmlAnswered;
    FillCommandTable(xmlDialect_);
    const bool checkStatus = !xmlDialect_;

    if (!reply.IsEmpty()) device.orderno = reply.UpperCase();
    const AnsiString& orderNo = device.orderno;
    bool direct = !orderNo.IsEmpty() && AnsiString(kDirectOrderNumbers).Pos(orderNo) > 0;
    // Everything that is not accepted directly is a compatible model, which the model check
    // must confirm.
    bool compatible = !direct;
    if (compatible && !IsSupportedOrderNumber(orderNo)) return false;
    TesterOrderNumber() = orderNo;

    if (!Transact(commands_[kTypeQuery], reply, 2, checkStatus, false)) return false;
    device.type = reply;
    identity.type = UnicodeString(device.type);
    Services().ProcessMessages();
    if (!Transact(commands_[kManufacturerQuery], reply, 2, checkStatus, false)) return false;
    device.manufacturer = reply.IsEmpty() ? AnsiString("VARDUN HESKEL") : reply;
    identity.manufacturer = UnicodeString(device.manufacturer);
    Services().ProcessMessages();
    if (!Transact(commands_[kSerialQuery], reply, 2, checkStatus, false)) return false;
    device.serialno = reply.IsEmpty() ? AnsiString("?") : reply;
    identity.serialNumber = UnicodeString(device.serialno);
    if (!Transact(commands_[kFirmwareQuery], reply, 2, checkStatus, false)) return false;
    device.firmware = reply.IsEmpty() ? AnsiString("?") : reply;
    identity.firmware = UnicodeString(device.firmware);
    Services().ProcessMessages();

    bool identityXml = Transact(commands_[kIdentityXml], reply, 2, true, false);
    if (!identityXml) commands_[kXmlVersion] = AnsiString();
    if (!reply.IsEmpty()) commands_[kXmlVersion] = reply;
    Services().ProcessMessages();

    if (compatible && !Services().CheckInstrumentModel(device, forExport_)) throw Exception(u"END_DETECTION");
    return identityXml;
}

// ---- Read-out ----

bool CDriver::ReadAllData(UnicodeString& out) {
    AnsiString text;
    if (!Transact(commands_[kDataRead], text, 3, false, true)) return false;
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
    if (text.IsEmpty()) throw ERangeError(Services().Text(300001258));
    if (text[text.Length()] == '0') text.SetLength(text.Length() - 1);
    if (!failed) ReadSequences();
    out = UnicodeString(text);
    return !failed;
}

bool CDriver::ReadTranslationFile(UnicodeString& out) {
    AnsiString text;
    if (!Transact(commands_[kTranslationRead], text, 3, false, true)) return false;
    if (text.IsEmpty()) throw ERangeError(Services().Text(300001259));
    if (text[text.Length()] == '0') text.SetLength(text.Length() - 1);
    int start = text.Pos("<sl:LANGUAGES");
    if (start > 1) text = text.SubString(start, text.Length());
    out = UnicodeString(text);
    return true;
}

bool CDriver::ReadSequences() {
    if (progress_) {
        progress_->PrepareSequencesRead();
        progress_->StartPhase();
    }
    bool ok = false;
    try {
        AnsiString reply;
        ok = Transact(commands_[kSequencesRead], reply, 3, false, false);
        if (ok) Services().SaveDataFile(reply, u"KELDRIX_ZENTA_Temp_Sequences.zrq");
    } catch (...) {
        if (progress_) progress_->StopPhase();
        throw;  // the cancel goes on after the phase is stopped
    }
    if (progress_) progress_->StopPhase();
    return ok;
}

// ---- Uploads ----

std::vector<AnsiString> CDriver::SplitDocument(const AnsiString& document, const AnsiString& xmlVersion) {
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

bool CDriver::UploadDatabase(const AnsiString& document, IProgress* form) {
    if (form) {
        form->PrepareUploadSetup(3);
        form->StartPhase();
        form->StepAndCheckCancel();
    }
    AnsiString reply;
    bool ok = Transact(commands_[kSetDatabase], reply, 3, false, false);
    if (ok && !reply.IsEmpty() && Contains(reply, "402")) {
        if (form) form->StopPhase();
        WarningBox(600020098);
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
    // The answer to the set-database command is no answer to the upload: the final answer
    // must come after the last line.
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
    if (reply.ToIntDef(-1) != 0) {
        WarningBox(700020124);
        return false;
    }
    return !sendFailed;
}

bool CDriver::UploadSequences(IProgress* form) {
    CDriverSettings settings = Services().ReadSettings();
    if (settings.ExportSequences != 0 && settings.ExportSequences != 1) return false;
    const UnicodeString defaults = u"KELDRIX_ZENTA_ZRQ_Def_Sequences.zrq";
    UnicodeString workingCopy = Services().WorkingFileName(defaults);
    UnicodeString source = Services().DataFileName(defaults);
    if (workingCopy.IsEmpty()) return false;
    // A copy that fails leaves the older copy, if any; that is not reported.
    if (!source.IsEmpty()) CopyFileW(source.c_str(), workingCopy.c_str(), FALSE);
    UnicodeString toSend = defaults;
    if (settings.ExportSequences == 1 && GetFileAttributesW(workingCopy.c_str()) != INVALID_FILE_ATTRIBUTES) {
        toSend = u"KELDRIX_ZENTA_Temp_Sequences.zrq";
    }
    UnicodeString full = Services().WorkingFileName(toSend);
    if (GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    AnsiString text = Services().LoadDataFileText(toSend);
    if (text.IsEmpty() || !Contains(text, "</KELDRIX>")) return false;
    AnsiString reply;
    if (!Transact("DATABASEXML:SET:SEQUENCES", reply, 0, false, false)) return false;
    for (const AnsiString& line : SplitDocument(text, XmlVersion())) {
        if (!SendLine(line)) {
            WarningBox(700020125);
            return false;
        }
        if (form) form->StepAndCheckCancel();
        Sleep(static_cast<DWORD>(settings.SendSleepTimeBetweenLines < 0 ? 0 : settings.SendSleepTimeBetweenLines));
    }
    return true;
}

// ---- Selection list 24: the testers ----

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
    RefuseControlCharacters(item.Number, "number");
    RefuseControlCharacters(item.Name, "name");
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
    ok = Transact("SLL:ITEMS:ADD 24 " + item.Number + " " + item.Name, reply, 2, true, false);
    if (form) form->StepAndCheckCancel();
    added = true;
    return ok;
}

}  // namespace VARN_M
