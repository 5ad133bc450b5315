#include "instrument/VARN_M_Connection.h"

#include "addin/AW_AAddIn.h"
#include "instrument/VARN_M_InstrumentTexts.h"
#include "instrument/VARN_M_ReplyText.h"
#include "platform/win/Kernel32.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/SerialWait.h"
#include "xml/VARN_M_Xml_Import.h"
#include "xml/XML_DLG_XMLReadWriter.h"

namespace VARN_M {
namespace {

void Box(const UnicodeString& text, UINT icon) { AW::ShowAddInBox(text, MB_OK | icon); }

// While the line is waited for, the progress form's Cancel is seen: a reply that takes its
// whole time-out (six of them while a silent port is tried) would hold it back otherwise.
class CancelWhileWaiting {
public:
    explicit CancelWhileWaiting(IProgress& form) : scope_([&form] { form.CheckCancel(); }) {}

private:
    serialwait::Scope scope_;
};

// The detection waits on replies that end only at a time-out, for a minute and a half when the
// instrument answers: its bar moves meanwhile, more slowly the longer it waits (step n after
// 1 + 2 + ... + n seconds), and stops at three quarters until the phase ends.
class DetectionWait {
public:
    explicit DetectionWait(IProgress& form) : form_(form), start_(GetTickCount64()), scope_([this] { Tick(); }) {}

private:
    void Tick() {
        form_.CheckCancel();
        const ULONGLONG seconds = (GetTickCount64() - start_) / 1000;
        while ((steps_ + 1) * (steps_ + 2) / 2 <= seconds) {
            ++steps_;
            form_.StepBelowThreeQuarters();
        }
    }

    IProgress& form_;
    const ULONGLONG start_;
    ULONGLONG steps_ = 0;
    serialwait::Scope scope_;
};

// The XML import asks the instrument link whether an instrument's firmware is supported.
[[maybe_unused]] const bool kFirmwareCheckConnected = (CXml_Import::SetFirmwareCheck(&IsFirmwareSupported), true);

}  // namespace

void AbortTransfer(std::unique_ptr<CDriver>& slot, IProgress& form) {
    form.StopPhase();
    if (slot && slot->Port()) {
        form.PrepareAbort();
        form.StartPhase();
        slot->AbortXml();
        form.StopPhase();
    }
    slot.reset();
}

bool ConnectInstrument(std::unique_ptr<CDriver>& slot, IProgress& form, bool forExport) {
    if (!slot) slot = std::make_unique<CDriver>();
    form.PrepareDetection();
    Services().ProcessMessages();
    form.StartPhase();
    bool found = false;
    try {
        DetectionWait wait(form);
        found = slot->Detect(form, forExport);
    } catch (const EProgressException&) {
        AbortTransfer(slot, form);
        return false;
    } catch (const Exception& e) {
        UnicodeString message = e.Message;
        const int reason = message.Pos(UnicodeString(kPortInUse)) > 0       ? texts::kPortInUse
                           : message.Pos(UnicodeString(kPortNoAccess)) > 0 ? texts::kPortNoAccess
                           : message.Pos(UnicodeString(kPortUnknownError)) > 0 ? texts::kPortNoAnswer
                                                                             : 0;
        if (reason != 0) {
            slot.reset();
            form.StopPhase();
            Box(Services().Text(texts::kPortUnusable) + Services().Text(reason), MB_ICONERROR);
            return false;
        }
        // The user ended the detection, or the model check refused and said so.
        if (message.Pos(UnicodeString(kEndDetection)) > 0) return false;
        found = false;
    } catch (...) {
        slot.reset();
        form.StopPhase();
        throw;
    }
    form.SetPositionNow(form.GetMax() / 2);
    Sleep(250);
    form.SetPositionNow(form.GetMax());
    Services().ProcessMessages();
    Sleep(50);
    form.StopPhase();
    // A Cancel pressed as the phase came to its end is the user's answer all the same, found or
    // not: no box tells a user who cancelled that nothing was found.
    try {
        form.CheckCancel();
    } catch (const EProgressException&) {
        AbortTransfer(slot, form);
        return false;
    }
    if (found) return true;
    // Nothing to read: the command ends here, so it is an error, not a warning. Ports the user
    // may not use are named: it is no matter of switching the instrument on.
    UnicodeString refused;
    for (WIN::ECom port : slot->PortsWithoutAccess())
        refused += (refused.IsEmpty() ? u"" : u", ") + UnicodeString(WIN::ComName(static_cast<int>(port)));
    Box(refused.IsEmpty() ? Services().Text(texts::kInstrumentNotFound)
                          : StringReplace(Services().Text(texts::kInstrumentNotFoundNoAccess), u"%s", refused, 0u),
        MB_ICONERROR);
    slot.reset();
    return false;
}

bool ReadInstrumentData(UnicodeString& out, std::unique_ptr<CDriver>& slot, IProgress& form) {
    form.StopPhase();
    form.PrepareConnection(1000);
    form.StartPhase();
    if (!slot) {
        Box(Services().Text(texts::kNoConnection), MB_ICONERROR);
        form.StopPhase();
        return false;
    }
    bool result = false;
    // Why nothing can be imported, told once at the end.
    UnicodeString failure;
    bool translating = false;
    try {
        slot->SetProgress(true, &form);
        bool read = false;
        {
            CancelWhileWaiting cancel(form);
            read = slot->ReadAllData(out);
        }
        form.StopPhase();
        if (!read) {
            failure = slot->ReadFailure(texts::kDataSetNotSent);
        } else if (slot->IsXmlDialect()) {
            translating = true;
            result = ReadLanguageFile(slot, form);
            // A cancel there has aborted the transfer and dropped the driver: the user knows.
            if (!slot) return false;
            // Without the instrument's own translations its texts would be stored untranslated.
            if (!result) failure = slot->ReadFailure(texts::kTranslationNotSent);
        } else {
            result = true;
        }
    } catch (const EProgressException&) {
        AbortTransfer(slot, form);
        return false;
    } catch (const ERangeError&) {
        // An empty reply: the line is sound, the instrument had nothing to send.
        failure = Services().Text(translating ? texts::kEmptyTranslation : texts::kEmptyDataSet);
        result = false;
    } catch (const Exception&) {
        // An error that ends the read-out (a port error) is a failed read-out.
        if (slot)
            failure = slot->ReadFailure(translating ? texts::kTranslationNotSent : texts::kDataSetNotSent);
        result = false;
    }
    slot.reset();
    form.StopPhase();
    // A line that hangs up or a reply cut short leaves nothing to import; the callers end
    // quietly, so the user learns it here.
    if (!result) Box(failure.IsEmpty() ? Services().Text(texts::kReadOutIncomplete) : failure, MB_ICONERROR);
    return result;
}

bool ReadLanguageFile(std::unique_ptr<CDriver>& slot, IProgress& form) {
    form.StopPhase();
    form.PrepareTranslationRead();
    form.StartPhase();
    if (!slot) {
        Box(Services().Text(texts::kNoConnection), MB_ICONERROR);
        form.StopPhase();
        return false;
    }
    slot->SetProgress(true, &form);
    UnicodeString text;
    bool read = false;
    try {
        CancelWhileWaiting cancel(form);
        read = slot->ReadTranslationFile(text);
    } catch (const EProgressException&) {
        AbortTransfer(slot, form);
        return false;
    }
    if (read) Services().SaveDataFile(AnsiString(text), u"KELDRIX_ZENTA_Temp_Lang.zrq");
    form.StopPhase();
    return read;
}

CTranslationTable LoadTranslationTable(IProgress& form) {
    AnsiString text = Services().LoadDataFileText(u"KELDRIX_ZENTA_Temp_Lang.zrq");
    if (text.IsEmpty()) return CTranslationTable();
    return ParseTranslationTable(text, form);
}

CTranslationTable ParseTranslationTable(const AnsiString& text, IProgress& form) {
    CTranslationTable table;
    XML::CNodes nodes;
    {
        XML::TDLG_XMLReadWriter reader(nullptr, false);
        // The stored file is 8-bit text without its declaration, which the parser would take
        // for UTF-8.
        if (!reader.ReadXml(AnsiString(ParserText(text.str())), false)) return table;
        nodes = reader.TakeNodes();
    }
    form.PrepareLanguageRead(static_cast<int>(nodes.size()));
    form.StartPhase();
    // A guid not yet found is empty and matches nothing: the root's empty parent guid is no
    // element's.
    UnicodeString culture, translations;
    for (const XML::CNode& node : nodes) {
        const XML::CAttributes& attributes = node.Attributes();
        if (node.GetName() == u"sl:MoFile" && FindAttributeValue(u"Culture", attributes) == "de-DE")
            culture = node.GetGuid();
        if (node.GetName() == u"sl:TRANSLATIONS" && !culture.IsEmpty() && node.GetParentGuid() == culture)
            translations = node.GetGuid();
        if (!translations.IsEmpty() && node.GetParentGuid() == translations) {
            AnsiString key = FindAttributeValue(u"Key", attributes);
            if (!key.IsEmpty()) table[UnicodeString(key)] = UnicodeString(FindAttributeValue(u"#text", attributes));
        }
        form.StepWithoutCancel();
    }
    form.StopPhase();
    return table;
}

bool IsFirmwareSupported(const AnsiString&, const AnsiString&) { return true; }

}  // namespace VARN_M
