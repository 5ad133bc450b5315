#include "instrument/VARN_M_Connection.h"

#include "instrument/VARN_M_ReplyReader.h"
#include "platform/ui/UiDriver.h"
#include "platform/win/Kernel32.h"
#include "xml/VARN_M_Xml_Import.h"

namespace VARN_M {
namespace {

void Box(const UnicodeString& text, UINT icon) {
    ui::MessageBoxRequest r;
    r.text = text;
    r.flags = MB_OK | icon;
    ui::Current().MessageBox(r);
}

void DropDriver(CDriver*& slot) {
    delete slot;
    slot = nullptr;
}

// The user's cancel: end the phase, abort the transfer, drop the driver.
void Cancelled(CDriver*& slot, IProgress& form) {
    form.StopPhase();
    if (slot) slot->AbortXml();
    DropDriver(slot);
}

// The XML import asks the instrument link whether an instrument's firmware is supported.
[[maybe_unused]] const bool kFirmwareCheckConnected = (CXml_Import::SetFirmwareCheck(&IsFirmwareSupported), true);

}  // namespace

bool ConnectInstrument(CDriver*& slot, IProgress& form, bool forExport) {
    if (!slot) slot = new CDriver();
    form.PrepareDetection();
    Services().ProcessMessages();
    form.StartPhase();
    bool found = false;
    try {
        found = slot->Detect(form, forExport);
    } catch (const EProgressException&) {
        Cancelled(slot, form);
        return false;
    } catch (const Exception& e) {
        UnicodeString message = e.Message;
        if (message.Pos(u"PortInUse") > 0 || message.Pos(u"PortUnknownError") > 0) {
            DropDriver(slot);
            form.StopPhase();
            Box(Services().Text(300001200) + Services().Text(message.Pos(u"PortInUse") > 0 ? 300001211 : 300001212),
                MB_ICONERROR);
            return false;
        }
        // The user ended the detection, or the model check refused and said so.
        if (message.Pos(u"END_DETECTION") > 0) return false;
        found = false;
    } catch (...) {
        DropDriver(slot);
        form.StopPhase();
        throw;
    }
    form.SetPositionNow(form.GetMax() / 2);
    Sleep(250);
    form.SetPositionNow(form.GetMax());
    Services().ProcessMessages();
    Sleep(50);
    form.StopPhase();
    if (found) return true;
    Box(Services().Text(300001150), MB_ICONWARNING);
    DropDriver(slot);
    return false;
}

bool ReadInstrumentData(UnicodeString& out, CDriver*& slot, IProgress& form) {
    form.StopPhase();
    form.PrepareConnection(1000);
    form.StartPhase();
    if (!slot) {
        Box(Services().Text(300001240), MB_ICONERROR);
        form.StopPhase();
        return false;
    }
    bool result = false;
    try {
        slot->SetProgress(true, &form);
        bool read = slot->ReadAllData(out);
        form.StopPhase();
        result = read && slot->IsXmlDialect() ? ReadLanguageFile(slot, form) : read;
    } catch (const EProgressException&) {
        Cancelled(slot, form);
        return false;
    } catch (const Exception&) {
        // A read-out that failed by an error ends without a message of its own.
        result = false;
    }
    DropDriver(slot);
    form.StopPhase();
    return result;
}

bool ReadLanguageFile(CDriver*& slot, IProgress& form) {
    form.StopPhase();
    form.PrepareTranslationRead();
    form.StartPhase();
    if (!slot) {
        Box(Services().Text(300001240), MB_ICONERROR);
        form.StopPhase();
        return false;
    }
    slot->SetProgress(true, &form);
    UnicodeString text;
    bool read = false;
    try {
        read = slot->ReadTranslationFile(text);
    } catch (const EProgressException&) {
        Cancelled(slot, form);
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
    std::vector<CReplyNode> nodes;
    if (!ReadReplyXml(text, nodes, false)) return table;
    form.PrepareLanguageRead(static_cast<int>(nodes.size()));
    form.StartPhase();
    // Positions stand for the nodes' guids; -2 is the empty guid of neither.
    int culture = -2, translations = -2;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        const CReplyNode& node = nodes[static_cast<size_t>(i)];
        if (node.Name == "sl:MoFile" && node.FindAttributeValue("Culture") == "de-DE") culture = i;
        if (node.Name == "sl:TRANSLATIONS" && node.Parent == culture) translations = i;
        if (node.Parent == translations) {
            AnsiString key = node.FindAttributeValue("Key");
            if (!key.IsEmpty()) table[UnicodeString(key)] = UnicodeString(node.FindAttributeValue("#text"));
        }
        form.StepWithoutCancel();
    }
    form.StopPhase();
    return table;
}

bool IsFirmwareSupported(const AnsiString&, const AnsiString&) { return true; }

}  // namespace VARN_M
