// The installation export's run: information page, connection, definition lists, collection,
// node list, document, container and upload.
#include "export/VARN_M_Export.h"

#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_VARNM_ImportInfo.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "export/VARN_M_ExportTexts.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "instrument/VARN_M_Connection.h"
#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_DriverServices.h"
#include "instrument/VARN_M_ModelChecks.h"
#include "instrument/VARN_M_Parsing.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/SysUtils.h"
#include "xml/XML_DLG_XMLReadWriter.h"

namespace VARN_M {

CExportProgress::CExportProgress() = default;
CExportProgress::~CExportProgress() = default;

TDLG_PROGRESSBAR& CExportProgress::Form() {
    if (!form_) form_ = std::make_unique<TDLG_PROGRESSBAR>(nullptr);
    return *form_;
}

IProgress& CExportProgress::Driver() {
    if (!driver_) driver_ = std::make_unique<CProgressBarForm>(Form());
    return *driver_;
}

void CExportProgress::StopPhase() {
    if (form_) form_->StopPhase();
}

UnicodeString ExportNodeName(const CStr_DBBase& element) {
    UnicodeString name = u"?";
    switch (element.typeId) {
        case kCustomer: name = u"CUSTOMER"; break;
        case kBuilding: name = u"INSTALLATION"; break;
        case kDistributionCabinet: name = u"DISTRIBUTIONCABINET"; break;
        case kRcd: name = u"RCD"; break;
        case kCircuit: name = u"CIRCUIT"; break;
        case kElectricalEquipment: name = u"ELECTRICALEQUIPMENT"; break;
        case kMachine: name = u"MACHINE"; break;
        case kEpConductor: name = u"EP_CONDUCTOR"; break;
        case kEpBusbar: name = u"EP_BUSBAR"; break;
        case kImd: name = u"IMD"; break;
        case kMeasuringPoint: name = u"MEASURINGPOINT"; break;
        default: break;
    }
    switch (element.writeKind) {
        case kRcm: return u"RCM";
        case kGrounding: return u"GROUNDING";
        case kMachine: return u"MACHINE";
        case kImd: return u"IMD";
        case kMeasuringPoint: return u"MEASURINGPOINT";
        default: return name;
    }
}

void AppendExportRoot(XML::CNodes& nodes) {
    XML::CNode root(u"KELDRIX", u"-99999999", UnicodeString());
    root.AddAttribute(u"version", UnicodeString(u"XML_VERSION"), 2);
    root.AddAttribute(u"date", FormatDateTime(u"yyyy-mm-dd hh:nn:ss", Now()), 2);
    nodes.push_back(std::move(root));
    nodes.emplace_back(u"DATABASE", u"+99999999", u"-99999999");
}

// The host's 8-bit texts are of the ANSI code page: the container writer encodes the document
// as UTF-8 once, as the declaration says and the instrument's own data sets are. A unit that
// the host stored doubly encoded is repaired first.
AnsiString ExportDocumentBytes(const UnicodeString& document) {
    return AnsiString(ReplaceAll(document, u"mm\u00C2\u00B2", u"mm\u00B2"));
}

// Host ids are unique only within their table: the node key is the element's identity, its type
// and its record id, so that a customer and a circuit of the same id never meet. The key is
// the writer's only; the document carries no guids.
UnicodeString ExportNodeGuid(const CStr_DBBase& element) {
    return IntToStr(element.typeId) + u"/" + UnicodeString(element.dbno);
}

UnicodeString ExportDocumentText(const XML::CNodes& nodes) {
    std::unique_ptr<XML::TDLG_XMLReadWriter> xml(new XML::TDLG_XMLReadWriter(nullptr, false));
    UnicodeString document;
    xml->WriteXml(u"1.0", u"utf-8", document, u"yes", nodes);
    return document;
}

CExport::CExport() : hostDatabase(std::make_unique<ZVRO::AwCDatabase>()) {}

CExport::~CExport() = default;

bool CExport::BuildNodes(CDatabaseObject& db, XML::CNodes& nodes) {
    AppendExportRoot(nodes);
    UnicodeString parentGuid = u"+99999999";
    for (CStr_DBBase* element : db.ObjectList) {
        if (!element) continue;
        if (element->parent) parentGuid = ExportNodeGuid(*element->parent);
        XML::CNode node(ExportNodeName(*element), ExportNodeGuid(*element), UnicodeString());
        switch (element->typeId) {
            case kCustomer: case kBuilding: case kDistributionCabinet: case kRcd: case kCircuit:
            case kElectricalEquipment: case kMachine: case kEpConductor: case kEpBusbar: case kImd:
            case kMeasuringPoint:
                node.SetAttributes(BuildAttributes(element->typeId, *element));
                break;
            default:
                break;
        }
        if (element->typeId == kCustomer) parentGuid = u"+99999999";
        node.SetParentGuid(parentGuid);
        nodes.push_back(std::move(node));
        // After the attributes: they give a cross section its unit.
        if (element->missingParameters && writeBackParameters) StoreParameters(*element);
    }
    return true;
}

void CExport::Export() {
    exportedFacilities.clear();
    treeChoice = -1;
    treeChoiceAsked = false;
    missingParameters.clear();
    writeBackParameters = false;
    try {
        {
            BTL::GAuto_FormPtr<TDLG_ImportInfo> page;
            page->ForExport();
            if (!page->ExecuteQuestion(DialogText(texts::kSendReplacesInstrumentData))) return;
        }
        if (!ConnectInstrument(driver, progressForm.Driver(), true)) return;
        t885Instrument_ = IsT885ModelGroup(TesterOrderNumber());
        if (!t885Instrument_ && driver) driver->SetSlowTimeouts();
        CDefList keyed;
        if (!LoadDefinitionLists(keyed)) return;
        definitionLists.Clear();
        // The file maps the instrument's key to the name the host shows; the export looks up by name.
        const std::pair<TDefMap*, TDefMap*> lists[] = {{&keyed.RcdKinds, &definitionLists.RcdKinds},
                                                       {&keyed.RcdTypes, &definitionLists.RcdTypes},
                                                       {&keyed.Characteristics, &definitionLists.Characteristics},
                                                       {&keyed.EquipmentKinds, &definitionLists.EquipmentKinds}};
        for (auto [from, to] : lists)
            for (const auto& [key, name] : *from) {
                (*to)[key] = key;
                if (!name.IsEmpty()) (*to)[name] = key;
            }

        CDatabaseObject db;
        UnicodeString fileName = GetTempDataFileName(false);
        if (!CollectObjects(db)) return;
        XML::CNodes nodes;
        BuildNodes(db, nodes);
        UnicodeString document = ExportDocumentText(nodes);
        if (document.IsEmpty()) return;
        if (!WriteContainerFile(UnicodeString(ExportDocumentBytes(document)), fileName)) return;
        if (!SendExportFile(fileName, false)) return;
        BTL::GAuto_FormPtr<TDLG_ImportInfo> page;
        page->ForExport();
        page->ShowFinish(DialogText(texts::kDataSent));
    } catch (const Exception& e) {
        progressForm.StopPhase();
        if (e.Message == kEndOfExport)
            DialogMessageBox(DialogText(texts::kExportCancelled), MB_OK | MB_ICONINFORMATION);
        else if (!e.Message.IsEmpty())
            DialogMessageBox(e.Message, MB_OK | MB_ICONERROR);
    }
}

}  // namespace VARN_M
