// The installation export: host installations collected into element objects, the instrument
// XML built from them, stored as the export container and uploaded to the instrument.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "export/VARN_M_MissingParameter.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "xml/VARN_M_CompleteXMLObject.h"
#include "xml/VARN_M_DefList.h"
#include "xml/XML_NodeModel.h"

class TDLG_PROGRESSBAR;

namespace ZVRO {
class AwCDatabase;
class AwCCustomer;
class AwCEI_Facility;
class AwCEI_FacilityTree;
class AwCEI_Distributor;
class AwCEI_Distributors;
class AwCEI_EPB_Bar;
class AwCEI_EPB_Bars;
class AwCEI_EPB_Conductor;
class AwCEI_EPB_Conductors;
class AwCEI_Equipment;
class AwCEI_Equipments;
class AwCEI_RCD;
class AwCEI_RCDs;
class AwCEI_Circuit;
class AwCEI_Circuits;
class AwAEI_FacilityTreePart;
}  // namespace ZVRO

namespace VARN_M {

class CDriver;
class IProgress;

// The exception message that ends an export as cancelled by the user.
inline constexpr const char16_t* kEndOfExport = u"END_OF_EXPORT";

struct CFacilityWithTree {
    ZVRO::AwCEI_Facility* facility = nullptr;
    ZVRO::AwCEI_FacilityTree* tree = nullptr;
};
using CFacilityWithTreeList = std::vector<CFacilityWithTree>;

// The export's progress form with the driver's view of it, made on first use.
class CExportProgress {
public:
    CExportProgress();
    ~CExportProgress();
    CExportProgress(const CExportProgress&) = delete;
    CExportProgress& operator=(const CExportProgress&) = delete;
    TDLG_PROGRESSBAR& Form();
    IProgress& Driver();
    // Stops a phase only when a form was made.
    void StopPhase();

private:
    std::unique_ptr<TDLG_PROGRESSBAR> form_;
    std::unique_ptr<IProgress> driver_;
};

// The node name of an element: by its type, then by its tag override.
UnicodeString ExportNodeName(const CStr_DBBase& element);
// The element of that kind made from the host record of that id in this run; null when none.
CStr_DBBase* FindElement(CDatabaseObject& db, int32_t kind, int64_t id);
// The customer's element of this run, made and appended when there is none yet.
CStr_DBBase* CustomerElement(ZVRO::AwCCustomer* customer, CDatabaseObject& db);
// A host record id as the element keeps it.
AnsiString DbNoText(int64_t id);

// The key of an element's node in the writer's list.
UnicodeString ExportNodeGuid(const CStr_DBBase& element);
// The document text in the byte form the container takes: the UTF-8 bytes, one character per
// byte, with a doubly stored unit repaired.
AnsiString ExportDocumentBytes(const UnicodeString& document);
// The document of the node list, as the instrument's XML 1.0 in "utf-8"; empty on failure.
UnicodeString ExportDocumentText(const XML::CNodes& nodes);
// The root and DATABASE nodes that every export document begins with.
void AppendExportRoot(XML::CNodes& nodes);

class CExport {
public:
    CExport();
    ~CExport();
    CExport(const CExport&) = delete;
    CExport& operator=(const CExport&) = delete;

    void Export();

    // Collection.
    bool CollectObjects(CDatabaseObject& db);
    bool BuildFacilityTree(ZVRO::AwCEI_Facility* facility, CDatabaseObject& db);

    // Tree walk.
    bool CollectTreeParts(CStr_DBBase* parent, ZVRO::AwCEI_FacilityTree* tree, CDatabaseObject& db);
    void CollectDistributors(CStr_DBBase* parent, ZVRO::AwCEI_Distributors* list, CDatabaseObject& db);
    void CollectEPBBars(CStr_DBBase* parent, ZVRO::AwCEI_EPB_Bars* list, CDatabaseObject& db);
    void CollectEquipments(CStr_DBBase* parent, ZVRO::AwCEI_Equipments* list, CDatabaseObject& db);
    void CollectRCDs(CStr_DBBase* cabinet, ZVRO::AwCEI_RCDs* list, CDatabaseObject& db);
    void CollectCircuits(CStr_DBBase* cabinet, ZVRO::AwCEI_Circuits* list, CDatabaseObject& db);
    void CollectEPBConductors(CStr_DBBase* bar, ZVRO::AwCEI_EPB_Conductors* list, CDatabaseObject& db);

    CStr_DBBase* GetCustomerObject(ZVRO::AwCCustomer* customer, CDatabaseObject& db);
    CStr_DBBase* GetDistributorObject(ZVRO::AwCEI_Distributor* record, CDatabaseObject& db);
    CStr_DBBase* GetCircuitObject(ZVRO::AwCEI_Circuit* record, CDatabaseObject& db);
    CStr_DBBase* GetRCDObject(ZVRO::AwCEI_RCD* record, CDatabaseObject& db);
    CStr_DBBase* GetEPBBarObject(ZVRO::AwCEI_EPB_Bar* record, CDatabaseObject& db);
    CStr_DBBase* GetEPBConductorObject(ZVRO::AwCEI_EPB_Conductor* record, CDatabaseObject& db);
    static bool IsCircuitBehindRCD(ZVRO::AwCEI_Circuit* circuit);

    // Element writers.
    CStr_DBBase* WriteDistributor(CStr_DBBase* parent, ZVRO::AwCEI_Distributor* record, CDatabaseObject& db);
    CStr_DBBase* WriteEPBBar(CStr_DBBase* parent, ZVRO::AwCEI_EPB_Bar* record, CDatabaseObject& db);
    CStr_DBBase* WriteEPBConductor(CStr_DBBase* parent, ZVRO::AwCEI_EPB_Conductor* record, CDatabaseObject& db);
    CStr_DBBase* WriteEquipment(CStr_DBBase* parent, ZVRO::AwCEI_Equipment* record, CDatabaseObject& db);
    CStr_DBBase* WriteRCD(CStr_DBBase* parent, ZVRO::AwCEI_RCD* record, CDatabaseObject& db);
    CStr_DBBase* WriteCircuit(CStr_DBBase* parent, ZVRO::AwCEI_Circuit* record, CDatabaseObject& db);

    // Conversions to the instrument's vocabulary.
    static AnsiString MapRcdKind(const UnicodeString& designation);
    static AnsiString MapRcdType(int rcdType, const UnicodeString& comment);
    static AnsiString NumberWithAmpere(const AnsiString& text);
    static AnsiString NumberWithMilliampere(const AnsiString& text);

    // History entries of the exported installations with missing parameters.
    void AskForHistory(int collected);
    void AddToHistory(ZVRO::AwCDatabase& db, ZVRO::AwCEI_Facility* facility);
    void ReserveTreeNumber(ZVRO::AwCDatabase& db, ZVRO::AwCEI_Facility* facility);
    static bool TreeNumberExists(ZVRO::AwCDatabase& db, const UnicodeString& number);
    static ZVRO::AwCEI_FacilityTree* LoadFacilityTree(ZVRO::AwCDatabase& db, int64_t id);
    // False, and nothing stored, without the right to change facilities.
    static bool SaveFacility(ZVRO::AwCDatabase& db, ZVRO::AwCEI_Facility* facility);

    // Completion of missing parameters.
    void ApplyMissingParameters(CDatabaseObject& db);
    void ApplyDefaultParameters(CDatabaseObject& db);
    // One element's completed values into its host record; a refusal or failure is reported.
    void StoreParameters(CStr_DBBase& element);

    // Attributes of one node.
    XML::CAttributes BuildAttributes(int typeId, CStr_DBBase& element);

    // Sending.
    bool SendExportFile(const UnicodeString& fileName, bool flag);
    static bool LoadExportFile(const UnicodeString& fileName, AnsiString& text, bool flag);
    bool Send(const AnsiString& text);

    // What a run leaves, for its callers and tests.
    const CMissingParameterList& MissingParameters() const { return missingParameters; }
    CDefList& DefinitionLists() { return definitionLists; }
    // The instrument of this run belongs to the T885 group (machines stay cabinets).
    void SetT885Instrument(bool on) { t885Instrument_ = on; }
    std::unique_ptr<CDriver>& DriverSlot() { return driver; }

    // The settings and texts of a collection; CollectObjects reads them itself.
    void ReadSettings();

private:
    // The tree passes take the number and designation by these settings.
    void SetNumberAndName(CStr_DBBase& element, ZVRO::AwAEI_FacilityTreePart* record) const;
    void CommonFields(CStr_DBBase& element, ZVRO::AwAEI_FacilityTreePart* record) const;
    void RecordMissing(CStr_DBBase& element, int parameterType);
    // One more link of a parent chain; false when the record is already on the chain (a cycle).
    bool EnterChain(int32_t typeId, int64_t id);
    void LeaveChain(int32_t typeId, int64_t id);
    bool BuildNodes(CDatabaseObject& db, XML::CNodes& nodes);
    // The dialogs after a successful collection; false ends the export.
    bool CompleteCollection(CDatabaseObject& db, int collected);

    std::unique_ptr<ZVRO::AwCDatabase> hostDatabase;
    std::unique_ptr<CDriver> driver;
    CExportProgress progressForm;
    CDefList definitionLists;
    UnicodeString currentFacilityNo;
    UnicodeString currentFacilityDsgn;
    int64_t currentFacilityId = 0;
    int treeChoice = -1;
    bool treeChoiceAsked = false;
    CMissingParameterList missingParameters;
    bool writeBackParameters = false;
    CFacilityWithTreeList exportedFacilities;
    std::map<int64_t, int64_t> historyIds;

    // Settings of the collection, read once per collection.
    int noAs_ = 0;
    int nameAs_ = 2;
    int treeOrder_ = 0;
    bool t885Instrument_ = false;
    // The language file's markers and no-value text, read with the settings.
    struct Markers {
        AnsiString machine, grounding, imd, measuringPoint, rcm;
        UnicodeString noValue;
    } markers_;
    bool IsNoValue(const AnsiString& designation) const;
    // The records on the parent chain being resolved, by type and id.
    std::vector<std::pair<int32_t, int64_t>> chain_;
};

}  // namespace VARN_M
