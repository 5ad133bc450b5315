// The database writer of the data-set import: one chosen installation of a data set written
// into the host database in one host transaction (customer, facility, tree, structure, types,
// test report, results, report items, defects, test equipment, due dates and summary).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "hostdb/ZVRO_AwCDatabase.h"
#include "import/VARN_M_DBImportServices.h"
#include "import/VARN_M_FilterObject.h"
#include "import/VARN_M_ResultWithParameter.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "xml/VARN_M_CompleteXMLObject.h"

namespace VARN_M {

// Every table the writer saves into, in the order the pre-check asks them: the import tables of
// the instrument link's list first, then the report's own tables.
extern const int kDBImportTables[29];

// The pre-check over every table the writer writes; false when something is refused and the
// user declines to go on.
bool CheckWrittenTablePrivileges(AW::CRoDatabase& db);

// The host's standard-measuring code of a measurement type and result variable.
int GetStdMeasuringCodeOf(const UnicodeString& type, const UnicodeString& variable, int factorCode,
                          int conductorIndex);

class CDBImport {
public:
    CDBImport();
    ~CDBImport();
    CDBImport(const CDBImport&) = delete;
    CDBImport& operator=(const CDBImport&) = delete;

    // One installation in one transaction; true when it was written and committed.
    bool Import(CDatabaseObject& data, const CFilterObject& filter, const CStr_TESTDEVICE& device);
    std::vector<UnicodeString> GetMessages() const { return messages_; }
    // The user cancelled during the last installation (or right after it): the pass ends.
    bool Cancelled() const { return cancelled_; }
    void RefreshHostTables();

    ZVRO::AwCDatabase& Database() { return db_; }

    // The steps, public so that tests and the installation-test import reach them.
    void ImportFacility(CDatabaseObject& data);
    ZVRO::AwCEI_Facility* FindOrCreateFacility();
    ZVRO::AwCCustomer* FindOrCreateCustomer();
    ZVRO::AwCCustomer* FindCustomer(const AnsiString& acronym, const AnsiString& number);

    bool BelongsToInstallation(const CStr_DBBase& element) const;
    static bool IsStructureObject(const CStr_DBBase& element);
    void ImportStructure(CDatabaseObject& data, ZVRO::AwCEI_FacilityTree* tree, ZVRO::AwCEI_Facility* facility);

    ZVRO::AwCEI_RCD_Type* FindOrCreateRcdType(const CStr_DBBase& element);
    ZVRO::AwCEI_OCP_Type* FindOrCreateOcpType(const CStr_DBBase& element);
    ZVRO::AwCEI_OCP_Category* FindOrCreateOcpCategory();
    ZVRO::AwCEI_CableType* FindOrCreateCableType(const CStr_DBBase& element, bool equipment);
    ZVRO::AwCEI_DistributorType* FindOrCreateDistributorType(const AnsiString& designation);
    ZVRO::AwCEI_EquipmentType* FindOrCreateEquipmentType(const AnsiString& designation);
    ZVRO::AwCEI_EPB_ConductorType* FindOrCreateEPBConductorType(const AnsiString& designation);
    static int GetRcdKindCode(AnsiString& kind);
    static int IsSelectiveRcd(const AnsiString& text);

    void CollectTesterNames(CDatabaseObject& data);
    UnicodeString GetEmployeeName(int64_t employeeId);
    const std::vector<UnicodeString>& TesterNames() const { return testers_; }

    void ImportTestReport(CDatabaseObject& data, ZVRO::AwCEI_Facility* facility);
    void ImportResults(CDatabaseObject& data, ZVRO::AwCEI_TestReport* report);
    void ImportMeasurementResults(CMeasurementObject& m, AW::ARoObject* owner, ZVRO::AwCEI_TestReport* report);
    static int GetConductorIndex(const std::vector<CStr_PARAMETER>& params, int defaultIndex);
    static int GetFactorCode(const std::vector<CStr_PARAMETER>& params);
    static int GetStdMeasuringCode(const UnicodeString& type, const UnicodeString& variable, int factorCode,
                                   int conductorIndex) {
        return GetStdMeasuringCodeOf(type, variable, factorCode, conductorIndex);
    }

    void AddSummaryMessages();

    // The saves of the tables, each with the save mode the current step set for its table.
    void SaveCustomer(ZVRO::AwCCustomer* r) { Save(ZVRO::AwCCustomer::kClass, r); }
    void SaveCircuit(ZVRO::AwCEI_Circuit* r) { Save(ZVRO::AwCEI_Circuit::kClass, r); }
    void SaveDistributor(ZVRO::AwCEI_Distributor* r) { Save(ZVRO::AwCEI_Distributor::kClass, r); }
    void SaveRCD(ZVRO::AwCEI_RCD* r) { Save(ZVRO::AwCEI_RCD::kClass, r); }
    void SaveEPBConductor(ZVRO::AwCEI_EPB_Conductor* r) { Save(ZVRO::AwCEI_EPB_Conductor::kClass, r); }
    void SaveEPBBar(ZVRO::AwCEI_EPB_Bar* r) { Save(ZVRO::AwCEI_EPB_Bar::kClass, r); }
    void SaveEquipment(ZVRO::AwCEI_Equipment* r) { Save(ZVRO::AwCEI_Equipment::kClass, r); }
    void SaveLocation(ZVRO::AwCEI_Location* r) { Save(ZVRO::AwCEI_Location::kClass, r); }
    void SaveDistributorType(ZVRO::AwCEI_DistributorType* r) { Save(ZVRO::AwCEI_DistributorType::kClass, r); }
    void SaveEquipmentType(ZVRO::AwCEI_EquipmentType* r) { Save(ZVRO::AwCEI_EquipmentType::kClass, r); }
    void SaveOCPCategory(ZVRO::AwCEI_OCP_Category* r) { Save(ZVRO::AwCEI_OCP_Category::kClass, r); }
    void SaveEPBConductorType(ZVRO::AwCEI_EPB_ConductorType* r) {
        Save(ZVRO::AwCEI_EPB_ConductorType::kClass, r);
    }
    void SaveRCDType(ZVRO::AwCEI_RCD_Type* r) { Save(ZVRO::AwCEI_RCD_Type::kClass, r); }
    void SaveOCPType(ZVRO::AwCEI_OCP_Type* r) { Save(ZVRO::AwCEI_OCP_Type::kClass, r); }
    void SaveCableType(ZVRO::AwCEI_CableType* r) { Save(ZVRO::AwCEI_CableType::kClass, r); }
    void SaveOCPCharacteristic(ZVRO::AwCEI_OCP_Characteristic* r) {
        Save(ZVRO::AwCEI_OCP_Characteristic::kClass, r);
    }
    void SaveTestReport(ZVRO::AwCEI_TestReport* r) { Save(ZVRO::AwCEI_TestReport::kClass, r); }
    void SaveDueDate(ZVRO::AwCEI_DueDate* r) { Save(ZVRO::AwCEI_DueDate::kClass, r); }

private:
    // Commits the installation; false (and the user told) when the host refused.
    bool CommitOrSay();
    // Rolls the installation back; a rollback the host cannot make either (its database went
    // read-only, say) leaves nothing of it written all the same, and is told only when the user
    // has not been told of the failure already.
    void RollBack(bool told);
    // The error box of an installation that is not written: which one, in words, and why.
    void SayNotWritten(const UnicodeString& reason);
    // Saving with the privilege check of the table (mode 0 nothing, 1 change, 2 create).
    void Save(int cls, AW::ARoObject* record, int mode);
    void Save(int cls, AW::ARoObject* record) { Save(cls, record, Mode(cls)); }
    // Whether a save of the table in that mode is allowed by the user's privilege.
    bool SaveAllowed(int cls, int mode);
    int& Mode(int cls) { return saveModes_[cls]; }
    // The facility saved with its mode; with mode 0 a link the import made (tree, report) is
    // still saved as a change, so that nothing it created is left without its facility.
    void SaveFacility(ZVRO::AwCEI_Facility* facility);
    void SaveFacilityLinks(ZVRO::AwCEI_Facility* facility);

    ZVRO::AwCCustomer* SelectCustomer();
    ZVRO::AwCEI_Facility* SelectFacility();
    ZVRO::AwCEI_FacilityTree* DuplicateFacilityTree(ZVRO::AwCEI_Facility* facility);
    void ReserveTreeNumber(ZVRO::AwCEI_Facility* facility);
    ZVRO::AwCEI_FacilityTree* LoadFacilityTree(int64_t id);
    bool TreeNumberExists(const AnsiString& number);
    // Whether a facility tree (246) or test report (255) has that number.
    bool NumberTaken(int cls, const AnsiString& number);
    UnicodeString NextFreeTreeNumber(ZVRO::AwCEI_Facility* facility);
    // `knownClass`: the table whose numbers `taken` asks NumberTaken about (0 for none), so that
    // a run of numbers already found taken is passed in one go.
    int SkipTakenNumbers(ZVRO::AwCEI_Facility* facility, int partKind,
                         void (ZVRO::AwCEI_Facility::*set)(int32_t), int counter, int left,
                         UnicodeString& number, const std::function<bool(const AnsiString&)>& taken,
                         int knownClass = 0);
    // The last number of the run of plain numbers from n on that NumberTaken found taken; n - 1
    // when n is not among them.
    int64_t KnownTakenUntil(int cls, int64_t n) const;
    // The indexes in the data set's list of the elements of the installation being written, in
    // list order.
    const std::vector<size_t>& InstallationElements(CDatabaseObject& data);

    AnsiString NumberOf(const CStr_DBBase& e) const;
    AnsiString NameOf(const CStr_DBBase& e) const;
    AnsiString AncestorNumber(const CStr_DBBase& e) const;
    void ImportStructureObject(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree, ZVRO::AwCEI_Facility* facility);
    void MakeObjectNumberUnique(CStr_DBBase& e);
    void ShowChangedNumbers();
    void ImportDistributor(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree, ZVRO::AwCEI_Facility* facility);
    void ImportRCD(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree, ZVRO::AwCEI_Facility* facility);
    void ImportCircuit(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree, ZVRO::AwCEI_Facility* facility);
    void ImportEquipment(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree, ZVRO::AwCEI_Facility* facility);
    void ImportEPBBar(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree, ZVRO::AwCEI_Facility* facility);
    void ImportEPBConductor(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree, ZVRO::AwCEI_Facility* facility);
    AnsiString PartNumber(CStr_DBBase& e, ZVRO::AwCEI_Facility* facility, int partKind);
    void RaiseGenerator(ZVRO::AwCEI_Facility* facility, int partKind, const AnsiString& number);
    ZVRO::AwCEI_Distributor* FindParentDistributor(const CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree);
    ZVRO::AwCEI_RCD* FindParentRCD(const CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree);
    ZVRO::AwCEI_Circuit* FindParentCircuit(const CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree);
    ZVRO::AwCEI_EPB_Conductor* FindParentEPBConductor(const CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree);
    ZVRO::AwCEI_EPB_Bar* FindParentEPBBar(const CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree);
    ZVRO::AwCEI_Location* FindOrCreateLocation(const AnsiString& text, ZVRO::AwCEI_FacilityTree* tree,
                                               ZVRO::AwCEI_Facility* facility);
    ZVRO::AwCEI_RCD_Type* FindRcdType(const AnsiString& dsgn, const AnsiString& in, const AnsiString& idn, int code,
                                      int selective);
    ZVRO::AwCEI_RCD_Type* CreateRcdType(const AnsiString& dsgn, const AnsiString& in, const AnsiString& idn, int code,
                                        int selective);

    bool HasReportContent(CDatabaseObject& data);
    bool ReportNumberExists(const AnsiString& number);
    void AddGeneralTests(ZVRO::AwCEI_TestReport* report, ZVRO::AwCEI_Facility* facility);
    ZVRO::AwCEI_TRI_Group* FindOrCreateResultGroup(ZVRO::AwCEI_TestReport* report, const AnsiString& designation);
    TDateTime ComputeNextTestDate(ZVRO::AwCEI_TestReport* report, ZVRO::AwCEI_Facility* facility);
    void SetTesterNames(ZVRO::AwCEI_TestReport* report);
    void WidenTestDates(double testDate);

    template <typename Rec>
    Rec* FindTreePart(int64_t tree, const AnsiString& number) {
        auto known = treeParts_.find({Rec::kClass, tree, number});
        if (known != treeParts_.end()) return static_cast<Rec*>(known->second);
        Rec* r = Rec::FindByTreeIdAndNo(db_, tree, number);
        KeepTreePart(tree, number, r);
        return r;
    }
    // A part just found or stored under that number: the host's answer to the number from now on,
    // as the only or the first record with it.
    template <typename Rec>
    void KeepTreePart(int64_t tree, const AnsiString& number, Rec* r) {
        if (r) treeParts_.emplace(std::make_tuple(Rec::kClass, tree, number), r);
    }
    // The type record kept for that key, or null.
    template <typename Rec>
    Rec* KnownType(const AnsiString& key) {
        auto known = types_.find({Rec::kClass, key});
        return known == types_.end() ? nullptr : static_cast<Rec*>(known->second);
    }
    template <typename Rec>
    Rec* KeepType(const AnsiString& key, Rec* r) {
        if (r) types_.emplace(std::make_pair(Rec::kClass, key), r);
        return r;
    }
    AW::ARoObject* FindOwnerPart(const CStr_DBBase& element, ZVRO::AwCEI_TestReport* report);
    void ImportVerifications(CMeasurementObject& m, AW::ARoObject* owner, ZVRO::AwCEI_TestReport* report);
    void ImportWaveSignalParameters(CMeasurementObject& m, AW::ARoObject* owner, ZVRO::AwCEI_TestReport* report);
    CParameter ParameterOf(const CStr_DBBase& m) const;
    // Answers the date and time set on the record, added up.
    double FillCommon(ZVRO::AwCEI_TRI_Result* r, ZVRO::AwCEI_TestReport* report, AW::ARoObject* owner,
                    const CStr_DBBase& m, double testDate);
    double SetDateTime(ZVRO::AwAEI_TestReportItem* r, double t);
    bool ResultExists(ZVRO::AwCEI_TestReport* report, AW::ARoObject* owner, const AnsiString& dsgn, double testDate,
                      const AnsiString& value, const AnsiString& unit);

    void ImportReportElement(CStr_REPORT& e, AW::ARoObject* owner, ZVRO::AwCEI_TestReport* report);
    void ImportReportItem(CStr_REPORT& e, AW::ARoObject* owner, ZVRO::AwCEI_TestReport* report);
    void ImportDefect(CStr_REPORT& e, AW::ARoObject* owner, ZVRO::AwCEI_TestReport* report);
    AW::ARoObject* FindOrCreateDefect(const AnsiString& text);
    AW::ARoObject* FindOrCreateDefectGroup();
    void ImportTestEquipment(ZVRO::AwCEI_TestReport* report);
    UnicodeString GetFirmwareText();

    UnicodeString Text(int number);

    ZVRO::AwCDatabase db_;
    CFilterObject filter_;
    CStr_TESTDEVICE device_;
    // The numbers (or names) of the installation's structure objects handled so far, per kind:
    // a lookup, not a scan, since an installation can hold many thousands of them.
    std::unordered_multiset<std::string> structureNumbers_;
    // Per number that met a duplicate, how many stars the last search from it appended: the
    // numbers with fewer are all taken, so a number that many objects carry is not searched
    // from the start again for each of them.
    std::unordered_map<std::string, int> starsTaken_;
    static std::string StructureKey(int32_t kind, const AnsiString& number);
    int reportItemNo_ = 0;
    std::vector<UnicodeString> testers_;
    int reportState_ = 1;
    bool itemsWritten_ = false;
    double firstTestDate_ = 0;
    double lastTestDate_ = 0;
    CFinalInfo facilityInfo_;
    CFinalInfo treeInfo_;
    CFinalInfo reportInfo_;
    bool nothingToImport_ = false;
    bool updateDetails_ = true;
    int currentElement_ = 0;
    std::map<UnicodeString, UnicodeString> nameMap_;
    std::vector<UnicodeString> messages_;
    bool cancelled_ = false;
    std::vector<CEI_TRI_ResultWithParameter> resultRows_;
    // Parts of a tree found by number, and type records found or made by their key, while one
    // installation is written. A part's number and a type's key fields do not change once the
    // record is found, and a newer record with the same number comes after it, so an answer found
    // stays the host's answer; nothing is kept for a search that found nothing.
    std::map<std::tuple<int, int64_t, AnsiString>, AW::ARoObject*> treeParts_;
    // The date and time of day that a test date last split into (through the short forms of the
    // format settings), while one installation is written: every result of a measurement comes
    // with the same test date.
    struct SplitTestDate {
        double t = 0;
        bool valid = false, hasDate = false, hasTime = false;
        double date = 0, time = 0;
    };
    SplitTestDate lastSplit_;
    std::map<std::pair<int, AnsiString>, AW::ARoObject*> types_;
    // Tree and report numbers found taken, kept across installations until one is rolled back.
    std::set<std::pair<int, AnsiString>> takenNumbers_;
    // The plain numbers among them, per table as runs (first to last): every installation's
    // search passes the numbers the ones before it took.
    std::map<int, std::map<int64_t, int64_t>> takenRuns_;
    std::map<int, int> saveModes_;
    // The host's privilege answers, asked once per table and installation.
    std::map<std::pair<int, int>, bool> privileges_;
    int reportChoice_ = -1;
    bool walkWarned_ = false;
    // The elements whose number changed, each once, in the order they were changed.
    std::vector<CStr_DBBase*> handledElements_;
    CImportSettings settings_;

    // The data set's elements grouped by the outermost installation and the customer above them,
    // made once per data set (made again when elements are added): every installation's steps
    // walk its own elements several times.
    struct ElementGroup {
        const CStr_DBBase* installation;
        const CStr_DBBase* customer;
        std::vector<size_t> elements;
    };
    uint64_t groupedSerial_ = 0;
    size_t groupedSize_ = 0;
    std::vector<ElementGroup> groups_;
    // The groups by the installation's and the customer's number and designation, in list order:
    // the filter of every installation written finds its own at once.
    using GroupKey = std::tuple<AnsiString, AnsiString, AnsiString, AnsiString>;
    static GroupKey GroupName(const CStr_Base* installation, const CStr_Base* customer);
    std::map<GroupKey, std::vector<size_t>> groupsByName_;
    CFilterObject elementsFilter_;
    bool elementsValid_ = false;
    std::vector<size_t> elements_;
};

}  // namespace VARN_M
