// The installation structure under the facility tree: cabinets and machines, residual-current
// devices and monitors, circuits, equipment and groundings, bonding bars and conductors, and the
// locations of equipment, each linked to the host records of its ancestors.
#include <algorithm>
#include <map>
#include <string>

#include "addin/VARN_M_Ci18n.h"
#include "baselib/strings/Btl_str_utilitiesa.h"
#include "hostdb/AW_CRoFieldNos.h"
#include "hostdb/AW_CRoKey.h"
#include "import/VARN_M_DBImport.h"
#include "import/VARN_M_ImportTexts.h"
#include "instrument/VARN_M_Parsing.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"

namespace VARN_M {

namespace {

// Walks the elements of one installation in list order and turns the structure elements among them
// into host records. ImportStructure picks the positions through InstallationElements, and
// ImportStructureObject settles an element's number before it calls the writer for its kind. A
// writer climbs the parent chain to find the records its own record hangs on, finds or creates
// that record by tree and number, fills it, saves it and keeps it for later lookups. Ancestors are
// looked up by number, so a parent must come before its children in the list. The sets of numbers
// and the list of renumbered elements last for one walk.
constexpr int kMaxNumberTries = 10000;
// The limit itself is allowed: a number of 40 characters is imported, one of 41 makes
// ImportStructureObject leave the element out.
constexpr int kMaxNumberLength = 40;

// Needs an entry for each kind that IsStructureObject admits, because ShowChangedNumbers prints a
// heading for any of them that was renumbered; 0 stands for a kind without heading.
int HeadingOf(int kind) {
    switch (kind) {
        case kDistributionCabinet: return texts::kDistributionBoards;
        case kRcd: return texts::kRcds;
        case kCircuit: return texts::kCircuits;
        case kElectricalEquipment: return texts::kEquipment;
        case kMachine: return texts::kMachines;
        case kGrounding: return texts::kEarthing;
        case kRcm: return texts::kRcm;
        case kEpConductor: return texts::kBondingConductors;
        case kEpBusbar: return texts::kBondingBusbars;
        default: return 0;
    }
}

// Starts at the parent, so the element itself neither matches nor stops the climb: a cabinet below
// a circuit still finds the circuit that feeds it. With stopAtDistributor the climb ends at the
// nearest cabinet or machine. For a circuit in a cabinet that hangs on another circuit, a search
// for kCircuit therefore answers null and not the circuit outside the cabinet.
const CStr_DBBase* Climb(const CStr_DBBase& e, std::initializer_list<int> sought, bool stopAtDistributor) {
    for (const CStr_DBBase* p = e.GetParent(); p; p = p->GetParent()) {
        // The sought kinds are compared before the stop is tested, so a cabinet or machine that is
        // itself sought would be found even with the stop on.
        for (int k : sought)
            if (p->GetTypeId() == k) return p;
        if (stopAtDistributor && (p->GetTypeId() == kDistributionCabinet || p->GetTypeId() == kMachine)) return nullptr;
    }
    return nullptr;
}

}  // namespace

// Setting 0 takes the id and 1 the text. Any other value gives an empty number, which makes
// PartNumber draw one from the host.
AnsiString CDBImport::NumberOf(const CStr_DBBase& e) const {
    if (settings_.ImportExportNoAs == 0) return e.id;
    if (settings_.ImportExportNoAs == 1) return e.txt;
    return AnsiString();
}

// Empty for settings other than 1 and 2; the writers then leave the designation of the record as
// it is.
AnsiString CDBImport::NameOf(const CStr_DBBase& e) const {
    if (settings_.ImportExportNameAs == 1) return e.id;
    if (settings_.ImportExportNameAs == 2) return e.txt;
    return AnsiString();
}

// With settings 0 and 1 this is the field that MakeObjectNumberUnique extends in place, so a child
// finds its renumbered parent under the number with the stars.
AnsiString CDBImport::AncestorNumber(const CStr_DBBase& e) const {
    return settings_.ImportExportNoAs == 0 ? e.id : e.txt;
}

// A kind added here also needs a case in ImportStructureObject and in HeadingOf, otherwise its
// elements are counted as structure but not written.
bool CDBImport::IsStructureObject(const CStr_DBBase& e) {
    switch (e.GetTypeId()) {
        case kDistributionCabinet:
        case kRcd:
        case kRcm:
        case kCircuit:
        case kElectricalEquipment:
        case kEpConductor:
        case kEpBusbar:
        case kMachine:
        case kGrounding: return true;
        default: return false;
    }
}

// An empty filter accepts every element, even one without parent; any other filter rejects an
// element without parent. InstallationElements must select by the same rules.
bool CDBImport::BelongsToInstallation(const CStr_DBBase& e) const {
    if (filter_.IsEmpty()) return true;
    if (!e.GetParent()) return false;
    // The outermost installation and the customer above the element, compared in place: this
    // runs for every element of every installation.
    const CStr_DBBase* installation = nullptr;
    const CStr_DBBase* customer = nullptr;
    for (const CStr_DBBase* p = e.GetParent(); p; p = p->GetParent()) {
        if (p->GetTypeId() == kBuilding) {
            // Overwritten at each building on the way up, so the outermost one below the nearest
            // customer remains. With room, building A, building B, customer, the installation is
            // B.
            installation = p;
        } else if (p->GetTypeId() == kCustomer) {
            customer = p;
            break;
        }
    }
    auto same = [](const CStr_DBBase* part, const CStr_Base& wanted) {
        // Both id and text must agree. A part missing above the element matches when the filter
        // leaves both fields of that part empty.
        return part ? part->id == wanted.id && part->txt == wanted.txt : wanted.id.IsEmpty() && wanted.txt.IsEmpty();
    };
    return same(installation, filter_.Installation) && same(customer, filter_.Customer);
}

// A missing installation or customer matches a filter part without number and designation.
CDBImport::GroupKey CDBImport::GroupName(const CStr_Base* installation, const CStr_Base* customer) {
    static const CStr_Base none;
    const CStr_Base& i = installation ? *installation : none;
    const CStr_Base& c = customer ? *customer : none;
    return GroupKey{i.id, i.txt, c.id, c.txt};
}

// Answers positions in the object list, ascending, and keeps two levels of results: the groups for
// one state of the data, and the chosen positions for one filter. Importing several installations
// from the same data thus walks up the parent chains once. The reference is to a member that the
// next call may refill.
const std::vector<size_t>& CDBImport::InstallationElements(CDatabaseObject& data) {
    const std::vector<CStr_DBBase*>& list = data.ObjectList;
    // A different serial or list length drops the groups, since they hold positions and element
    // pointers of the earlier list.
    if (data.Serial() != groupedSerial_ || list.size() != groupedSize_) {
        groupedSerial_ = data.Serial();
        groupedSize_ = list.size();
        groups_.clear();
        groupsByName_.clear();
        // Walking up once per element, found as BelongsToInstallation finds them.
        std::map<std::pair<const CStr_DBBase*, const CStr_DBBase*>, size_t> at;
        for (size_t i = 0; i < list.size(); ++i) {
            const CStr_DBBase* e = list[i];
            // Elements without parent join no group, which agrees with BelongsToInstallation; an
            // empty filter collects them from the list directly.
            if (!e || !e->GetParent()) continue;
            const CStr_DBBase* installation = nullptr;
            const CStr_DBBase* customer = nullptr;
            for (const CStr_DBBase* p = e->GetParent(); p; p = p->GetParent()) {
                if (p->GetTypeId() == kBuilding) {
                    installation = p;
                } else if (p->GetTypeId() == kCustomer) {
                    customer = p;
                    break;
                }
            }
            // The next free index is offered with the pair. If the pair is new, the index becomes
            // valid through the push_back that follows; if it is known, emplace keeps the old
            // index and the offered one is dropped. With two groups present, a new pair gets 2 and
            // a known one keeps 0 or 1.
            auto found = at.emplace(std::make_pair(installation, customer), groups_.size());
            if (found.second) groups_.push_back(ElementGroup{installation, customer, {}});
            groups_[found.first->second].elements.push_back(i);
        }
        for (size_t g = 0; g < groups_.size(); ++g)
            groupsByName_[GroupName(groups_[g].installation, groups_[g].customer)].push_back(g);
        // The positions chosen earlier belong to the old list, so they must not be reused even if
        // the filter is unchanged.
        elementsValid_ = false;
    }
    auto sameFilter = [this] {
        return elementsFilter_.Installation.id == filter_.Installation.id &&
               elementsFilter_.Installation.txt == filter_.Installation.txt &&
               elementsFilter_.Customer.id == filter_.Customer.id && elementsFilter_.Customer.txt == filter_.Customer.txt;
    };
    if (elementsValid_ && sameFilter()) return elements_;
    elements_.clear();
    if (filter_.IsEmpty()) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]) elements_.push_back(i);
    } else {
        // Looked up by number and name, not by pointer, so separate building objects with equal
        // fields under equal customers are found together.
        auto named = groupsByName_.find(GroupName(&filter_.Installation, &filter_.Customer));
        if (named != groupsByName_.end()) {
            for (size_t g : named->second)
                elements_.insert(elements_.end(), groups_[g].elements.begin(), groups_[g].elements.end());
            // Installations of equal number and name under equal customers count as one, in list order.
            if (named->second.size() > 1) std::sort(elements_.begin(), elements_.end());
        }
    }
    elementsFilter_ = filter_;
    elementsValid_ = true;
    return elements_;
}

// Handles one installation, the one in filter_. A cancel raised by a step, or an exception from a
// writer, leaves the walk at once, and the box of changed numbers is then not shown.
void CDBImport::ImportStructure(CDatabaseObject& data, ZVRO::AwCEI_FacilityTree* tree,
                                ZVRO::AwCEI_Facility* facility) {
    handledElements_.clear();
    // Numbers need to be unique within one installation only. Both containers must be cleared
    // together: if starsTaken_ kept a count of 3 for number 7, the next duplicate of 7 would get
    // four stars although one star is free.
    structureNumbers_.clear();
    starsTaken_.clear();
    walkWarned_ = false;
    // A copy, so that a later call of InstallationElements that refills its member cannot disturb
    // this loop.
    const std::vector<size_t> mine = InstallationElements(data);
    const size_t positions = data.ObjectList.size();
    // Every position of the list is a step, taken or not. The positions between two structure
    // elements of this installation do no work, so each run of them is stepped at once: the bar
    // ends where it did, Cancel is still seen after every element written and once per run.
    size_t stepped = 0;
    for (size_t i : mine) {
        CStr_DBBase* e = data.ObjectList[i];
        if (!e) continue;
        currentElement_ = static_cast<int>(i);
        if (!IsStructureObject(*e)) continue;
        // Catches up the positions passed over since the last element written. With 10 positions
        // and structure elements at 2 and 5, the steps are 2, 1, 2, 1 and finally 4, which makes
        // 10.
        if (i > stepped) DBImportServices().StepsAndCheckCancel(static_cast<int>(i - stepped));
        ImportStructureObject(*e, tree, facility);
        DBImportServices().StepAndCheckCancel();
        stepped = i + 1;
    }
    if (positions > stepped) DBImportServices().StepsAndCheckCancel(static_cast<int>(positions - stepped));
    // Leaves currentElement_ at the last filled position of the whole list, also when that element
    // belongs to another installation. Counting down with the test before the decrement ends
    // correctly at 0 and skips an empty list.
    for (size_t i = positions; i-- > 0;)
        if (data.ObjectList[i]) {
            currentElement_ = static_cast<int>(i);
            break;
        }
    ShowChangedNumbers();
}

void CDBImport::ImportStructureObject(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree,
                                      ZVRO::AwCEI_Facility* facility) {
    // Tested on the number as the instrument delivered it. An element that is too long is left out
    // before its number is recorded, and the user is told once per walk, not once per element.
    if (NumberOf(e).Length() > kMaxNumberLength) {
        if (!walkWarned_) {
            DBImportServices().MessageBox(Text(texts::kElementNumberTooLong), IDBImportServices::Warning);
            walkWarned_ = true;
        }
        return;
    }
    // Must run before the writer, which reads the number from the element and would otherwise find
    // the record of an earlier element with the same number and write over it.
    MakeObjectNumberUnique(e);
    switch (e.GetTypeId()) {
        case kDistributionCabinet: ImportDistributor(e, tree, facility); break;
        case kRcd:
        case kRcm: ImportRCD(e, tree, facility); break;
        case kCircuit: ImportCircuit(e, tree, facility); break;
        case kElectricalEquipment:
        case kGrounding: ImportEquipment(e, tree, facility); break;
        // A machine is written as a distributor when it stands directly below a building or a
        // circuit; in another place no record is made for it.
        case kMachine:
            if (e.GetParent() &&
                (e.GetParent()->GetTypeId() == kBuilding || e.GetParent()->GetTypeId() == kCircuit))
                ImportDistributor(e, tree, facility);
            break;
        case kEpBusbar: ImportEPBBar(e, tree, facility); break;
        case kEpConductor: ImportEPBConductor(e, tree, facility); break;
        default: break;
    }
}

// The kind goes in front as raw bytes of fixed width, so equal numbers of different kinds stay
// apart: circuit 1 and RCD 1 do not collide.
std::string CDBImport::StructureKey(int32_t kind, const AnsiString& number) {
    std::string key(reinterpret_cast<const char*>(&kind), sizeof kind);
    key += number.view();
    return key;
}

// The first element keeps its number and later ones of the same kind get stars. For three circuits
// numbered 7, the second finds 7 taken and becomes 7*, the third starts at two stars and becomes
// 7**. The change is made in the element itself, in the field that serves as number. With other
// settings the numbers are generated and nothing is done here.
void CDBImport::MakeObjectNumberUnique(CStr_DBBase& e) {
    int mode = settings_.ImportExportNoAs;
    if (mode != 0 && mode != 1) return;
    AnsiString& number = mode == 0 ? e.id : e.txt;
    std::string key = StructureKey(e.GetTypeId(), number);
    if (structureNumbers_.count(key) == 0) {
        structureNumbers_.insert(std::move(key));
        return;
    }
    // A star more until the number is free. The numbers an earlier search from the same number
    // passed are still taken (a number once handled stays, but for an empty one, which its object
    // gives up for a counted one before the next object comes), so the search goes on where that
    // one ended: n objects of one number cost n searches of a step or two, not n * n / 2 steps.
    int& taken = starsTaken_[key];
    int stars = taken + 1;
    key.append(static_cast<size_t>(stars), '*');
    // The search ends after kMaxNumberTries stars, and the import then stops with an exception.
    while (stars <= kMaxNumberTries && structureNumbers_.count(key) != 0) {
        ++stars;
        key += '*';
    }
    number += AnsiString(std::string(static_cast<size_t>(std::min(stars, kMaxNumberTries)), '*'));
    if (stars > kMaxNumberTries) throw Exception(WithValue(Text(texts::kNoUniqueNumber), UnicodeString(e.id)));
    taken = stars;
    handledElements_.push_back(&e);
    structureNumbers_.insert(std::move(key));
}

void CDBImport::ShowChangedNumbers() {
    if (handledElements_.empty()) return;
    // One box for the installation, which it names, and each changed element in it once.
    std::u16string text = Text(texts::kRenumberedObjects).str() + u"\n\n";
    int previous = 0;
    // The elements come in the order they were renumbered. A heading appears whenever the kind
    // differs from the previous entry, so circuit, RCD, circuit gives three headings.
    for (const CStr_DBBase* e : handledElements_) {
        if (e->GetTypeId() != previous) {
            if (previous != 0) text += u"\n";
            text += Text(HeadingOf(e->GetTypeId())).str();
            text += Text(texts::kRenumberedHeadingEnd).str();
            previous = e->GetTypeId();
        }
        text += UnicodeString(e->id).str();
        text += u" | ";
        text += UnicodeString(e->txt).str();
        text += u"\n";
    }
    // The entries show the numbers as the instrument had them.
    DBImportServices().MessageBox(filter_.Name() + u"\n" + ReplaceAll(UnicodeString(text), u"*", u""),
                                  IDBImportServices::Warning);
}

// Draws a number from the host when the element has none and stores it in the element's id, so
// each writer calls it once, after its checks for missing parents.
AnsiString CDBImport::PartNumber(CStr_DBBase& e, ZVRO::AwCEI_Facility* facility, int partKind) {
    AnsiString number = NumberOf(e);
    if (number.IsEmpty()) {
        number = AnsiString(db_.GenFacilityPartNo(facility->GetK_ID(), partKind));
        // Later objects are compared with the number the object now has.
        if (settings_.ImportExportNoAs == 0) {
            // MakeObjectNumberUnique has just recorded the empty id as taken. Without this removal
            // the next element of the kind without id would count as a duplicate and be numbered
            // with a star. The generated number takes its place, so if it is 5, a later element
            // with id 5 becomes 5*. This must happen before e.id is overwritten, because the old
            // id forms the key.
            auto empty = structureNumbers_.find(StructureKey(e.GetTypeId(), e.id));
            if (empty != structureNumbers_.end()) structureNumbers_.erase(empty);
            structureNumbers_.insert(StructureKey(e.GetTypeId(), number));
        }
        e.id = number;
    }
    return number;
}

// Keeps the facility's counter for a part kind at or above the highest whole number imported. With
// the counter at 12, number 15 raises it to 15 and number 9 leaves it alone. Numbers that are not
// integers do not count.
void CDBImport::RaiseGenerator(ZVRO::AwCEI_Facility* f, int partKind, const AnsiString& number) {
    if (!BTL::IsInt(number)) return;
    int n = number.ToIntDef(0);
    auto raise = [&](int (ZVRO::AwCEI_Facility::*get)(), void (ZVRO::AwCEI_Facility::*set)(int32_t)) {
        if ((f->*get)() < n) (f->*set)(n);
    };
    // The values are the part kinds that the writers pass to PartNumber and must agree with them.
    // Locations use kind 4 and move their counter in FindOrCreateLocation.
    switch (partKind) {
        case 6: raise(&ZVRO::AwCEI_Facility::GetF_DISTRIBUTOR_NO_GEN, &ZVRO::AwCEI_Facility::SetF_DISTRIBUTOR_NO_GEN); break;
        case 7: raise(&ZVRO::AwCEI_Facility::GetF_RCD_NO_GEN, &ZVRO::AwCEI_Facility::SetF_RCD_NO_GEN); break;
        case 8: raise(&ZVRO::AwCEI_Facility::GetF_CIRCUIT_NO_GEN, &ZVRO::AwCEI_Facility::SetF_CIRCUIT_NO_GEN); break;
        case 11: raise(&ZVRO::AwCEI_Facility::GetF_EPB_BAR_NO_GEN, &ZVRO::AwCEI_Facility::SetF_EPB_BAR_NO_GEN); break;
        case 12:
            raise(&ZVRO::AwCEI_Facility::GetF_EPB_CONDUCTOR_NO_GEN, &ZVRO::AwCEI_Facility::SetF_EPB_CONDUCTOR_NO_GEN);
            break;
        case 13: raise(&ZVRO::AwCEI_Facility::GetF_EQUIPMENT_NO_GEN, &ZVRO::AwCEI_Facility::SetF_EQUIPMENT_NO_GEN); break;
        default: break;
    }
    SaveFacility(f);
}

namespace {

// Steps 3, 4 and the new-record fields shared by the six writers.
template <typename Rec>
Rec* FindOrCreatePart(ZVRO::AwCDatabase& db, ZVRO::AwCEI_FacilityTree* tree, const AnsiString& number,
                      const AnsiString& name, const AnsiString& comment, int& mode, bool& created) {
    Rec* r = Rec::FindByTreeIdAndNo(db, tree->GetK_ID(), number);
    created = false;
    if (r) {
        mode = 1;
        return r;
    }
    mode = 2;
    r = Rec::Create(db);
    if (!r) throw Exception(u"The host created no record of table " + UnicodeString::FromUtf8(std::to_string(Rec::kClass)));
    r->SetK_FACILITY_TREE_ID(tree->GetK_ID());
    r->SetF_NO(number);
    r->SetF_MEMO(comment);
    if (!name.IsEmpty()) r->SetF_DSGN(name);
    created = true;
    return r;
}

void WriteDetails(ZVRO::AwAEI_FacilityTreePart* r, const AnsiString& name, const AnsiString& comment) {
    // An empty chosen name never overwrites the designation a record has.
    if (!name.IsEmpty()) r->SetF_DSGN(name);
    if (!comment.IsEmpty()) r->SetF_MEMO(comment);
}

}  // namespace

void CDBImport::ImportDistributor(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree, ZVRO::AwCEI_Facility* facility) {
    // Reset for each element, because the type may not be touched at all below and the mode of the
    // previous distributor would remain.
    Mode(ZVRO::AwCEI_DistributorType::kClass) = 0;
    ZVRO::AwCEI_Circuit* feeding = FindParentCircuit(e, tree);
    AnsiString number = PartNumber(e, facility, 6);
    AnsiString name = NameOf(e);
    bool created = false;
    auto* r = FindOrCreatePart<ZVRO::AwCEI_Distributor>(db_, tree, number, name, e.comment,
                                                        Mode(ZVRO::AwCEI_Distributor::kClass), created);
    if (e.GetTypeId() == kMachine) {
        AnsiString dsgn = "[" + AnsiString(Text(texts::kMachine)) + "]";
        // Machines share one distributor type whose name is the language text in square brackets,
        // so it is found again as long as that text stays the same.
        ZVRO::AwCEI_DistributorType* type = ZVRO::AwCEI_DistributorType::FindByDsgn(db_, dsgn);
        bool typeCreated = false;
        if (!type) {
            Mode(ZVRO::AwCEI_DistributorType::kClass) = 2;
            type = ZVRO::AwCEI_DistributorType::Create(db_);
            if (!type) throw Exception(u"The host created no distributor type.");
            type->SetF_DSGN(dsgn);
            Save(ZVRO::AwCEI_DistributorType::kClass, type);
            typeCreated = true;
        } else {
            Mode(ZVRO::AwCEI_DistributorType::kClass) = 1;
            if (updateDetails_) {
                type->SetF_DSGN(dsgn);
                Save(ZVRO::AwCEI_DistributorType::kClass, type);
            }
        }
        r->SetDistributorType(type);
        if (typeCreated || updateDetails_) {
            if (auto* ocp = FindOrCreateOcpType(e)) r->SetOCP_Type(ocp);
            if (auto* cable = FindOrCreateCableType(e, false)) r->SetCableType(cable);
        }
    }
    if (updateDetails_) {
        // The comment is passed empty because the memo is written separately at the end of this
        // block.
        WriteDetails(r, name, AnsiString());
        r->SetCircuit(feeding);
        // A type already present stays, such as the machine type set above. Otherwise the feeding
        // circuit decides: a cabinet below a circuit becomes a sub-distribution board, one without
        // such a circuit a main board.
        if (!r->GetDistributorType()) {
            AnsiString dsgn(Text(feeding ? texts::kSubDistributionBoard : texts::kMainDistributionBoard));
            if (auto* type = FindOrCreateDistributorType(dsgn)) r->SetDistributorType(type);
        }
        if (!e.comment.IsEmpty()) r->SetF_MEMO(e.comment);
    }
    Save(ZVRO::AwCEI_Distributor::kClass, r);
    KeepTreePart(tree->GetK_ID(), number, r);
    RaiseGenerator(facility, 6, r->GetF_NO());
}

void CDBImport::ImportRCD(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree, ZVRO::AwCEI_Facility* facility) {
    ZVRO::AwCEI_Distributor* distributor = FindParentDistributor(e, tree);
    // Without a distributor record there is nothing to attach the device to, so it is left out.
    // Returning before PartNumber avoids drawing a number for it.
    if (!distributor) return;
    ZVRO::AwCEI_RCD* upstream = FindParentRCD(e, tree);
    ZVRO::AwCEI_Circuit* feeding = FindParentCircuit(e, tree);
    AnsiString number = PartNumber(e, facility, 7);
    AnsiString name = NameOf(e);
    bool details = updateDetails_;
    bool created = false;
    auto* r = FindOrCreatePart<ZVRO::AwCEI_RCD>(db_, tree, number, name, e.comment,
                                                Mode(ZVRO::AwCEI_RCD::kClass), created);
    // A new record gets its details even when updating is switched off; the setting protects
    // records that already existed.
    details = details || created;
    r->SetDistributor(distributor);
    r->SetRCD(upstream);
    if (details) {
        WriteDetails(r, name, e.comment);
        if (feeding) {
            // Decides whether the device and its feeding circuit carry the same identification, by
            // number or by designation according to the setting. Device 3 below circuit 3 puts the
            // circuit's OCP type into Reference5, below circuit 4 into Reference4.
            bool same = settings_.ImportExportNoAs == 0 ? e.id == feeding->GetF_NO() : e.txt == feeding->GetF_DSGN();
            if (same)
                r->SetReference5(feeding->GetOCP_Type());
            else
                r->SetReference4(feeding->GetOCP_Type());
        }
        if (auto* type = FindOrCreateRcdType(e)) r->SetRCD_Type(type);
    }
    Save(ZVRO::AwCEI_RCD::kClass, r);
    KeepTreePart(tree->GetK_ID(), number, r);
    RaiseGenerator(facility, 7, r->GetF_NO());
}

void CDBImport::ImportCircuit(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree, ZVRO::AwCEI_Facility* facility) {
    ZVRO::AwCEI_Distributor* distributor = FindParentDistributor(e, tree);
    if (!distributor) return;
    ZVRO::AwCEI_RCD* rcd = FindParentRCD(e, tree);
    ZVRO::AwCEI_Circuit* parent = FindParentCircuit(e, tree);
    AnsiString number = PartNumber(e, facility, 8);
    AnsiString name = NameOf(e);
    bool created = false;
    auto* r = FindOrCreatePart<ZVRO::AwCEI_Circuit>(db_, tree, number, name, e.comment,
                                                    Mode(ZVRO::AwCEI_Circuit::kClass), created);
    // The links follow the imported tree on every import, independent of the details. A missing
    // RCD or parent circuit is passed as null.
    r->SetDistributor(distributor);
    r->SetRCD(rcd);
    r->SetCircuit(parent);
    if (updateDetails_ || created) {
        WriteDetails(r, name, e.comment);
        if (auto* ocp = FindOrCreateOcpType(e)) r->SetOCP_Type(ocp);
        if (auto* cable = FindOrCreateCableType(e, false)) r->SetCableType(cable);
    }
    Save(ZVRO::AwCEI_Circuit::kClass, r);
    KeepTreePart(tree->GetK_ID(), number, r);
    RaiseGenerator(facility, 8, r->GetF_NO());
}

void CDBImport::ImportEquipment(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree, ZVRO::AwCEI_Facility* facility) {
    ZVRO::AwCEI_Circuit* circuit = FindParentCircuit(e, tree);
    ZVRO::AwCEI_EPB_Conductor* conductor = FindParentEPBConductor(e, tree);
    // Equipment may hang on a circuit or on a bonding conductor; one of the two is enough.
    if (!circuit && !conductor) return;
    AnsiString number = PartNumber(e, facility, 13);
    AnsiString name = NameOf(e);
    bool created = false;
    auto* r = FindOrCreatePart<ZVRO::AwCEI_Equipment>(db_, tree, number, name, e.comment,
                                                      Mode(ZVRO::AwCEI_Equipment::kClass), created);
    bool details = updateDetails_ || created;
    r->SetCircuit(circuit);
    if (conductor) r->SetK_EPB_CONDUCTOR_ID(conductor->GetK_ID());
    AnsiString fallback(Text(texts::kEquipmentGeneral));
    // Called for its effect: the general type then exists in the database even if this element is
    // a grounding and uses the other type.
    FindOrCreateEquipmentType(fallback);
    AnsiString typeDsgn =
        e.GetTypeId() == kGrounding ? "[" + AnsiString(Text(texts::kEarthing)) + "]" : fallback;
    if (auto* type = FindOrCreateEquipmentType(typeDsgn)) r->SetEquipmentType(type);
    if (details) {
        WriteDetails(r, name, e.comment);
        if (auto* eq = dynamic_cast<CStr_ELECTRICALEQUIPMENT*>(&e)) {
            // Counts of 0, 1 or unreadable text leave the field as it is; a count of 3 is stored.
            if (StrToIntDef(UnicodeString(eq->count), 0) > 1) r->SetF_COUNT(StrToIntDef(UnicodeString(eq->count), 1));
            if (auto* cable = FindOrCreateCableType(e, true)) r->SetCableType(cable);
            if (auto* location = FindOrCreateLocation(eq->location, tree, facility)) r->SetLocation(location);
            // Comes after the general type was set, so a type named by the instrument wins over
            // it.
            if (!eq->type.IsEmpty())
                if (auto* type = FindOrCreateEquipmentType(eq->type)) r->SetEquipmentType(type);
        }
        if (!r->GetEquipmentType())
            if (auto* type = FindOrCreateEquipmentType(fallback)) r->SetEquipmentType(type);
    }
    Save(ZVRO::AwCEI_Equipment::kClass, r);
    KeepTreePart(tree->GetK_ID(), number, r);
    RaiseGenerator(facility, 13, r->GetF_NO());
}

void CDBImport::ImportEPBBar(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree, ZVRO::AwCEI_Facility* facility) {
    AnsiString number = PartNumber(e, facility, 11);
    AnsiString name = NameOf(e);
    bool created = false;
    auto* r = FindOrCreatePart<ZVRO::AwCEI_EPB_Bar>(db_, tree, number, name, e.comment,
                                                    Mode(ZVRO::AwCEI_EPB_Bar::kClass), created);
    if (updateDetails_ || created) {
        WriteDetails(r, name, e.comment);
        // A bar looks for a conductor above it and a conductor for a bar above it, so alternating
        // bars and conductors form a chain. A bar at the top is passed null and is still written.
        r->SetEPB_Conductor(FindParentEPBConductor(e, tree));
    }
    Save(ZVRO::AwCEI_EPB_Bar::kClass, r);
    KeepTreePart(tree->GetK_ID(), number, r);
    RaiseGenerator(facility, 11, r->GetF_NO());
}

void CDBImport::ImportEPBConductor(CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree,
                                   ZVRO::AwCEI_Facility* facility) {
    AnsiString number = PartNumber(e, facility, 12);
    AnsiString name = NameOf(e);
    bool created = false;
    auto* r = FindOrCreatePart<ZVRO::AwCEI_EPB_Conductor>(db_, tree, number, name, e.comment,
                                                          Mode(ZVRO::AwCEI_EPB_Conductor::kClass), created);
    if (updateDetails_ || created) {
        WriteDetails(r, name, e.comment);
        r->SetEPB_Bar(FindParentEPBBar(e, tree));
    }
    AnsiString typeOf, cross;
    if (auto* c = dynamic_cast<CStr_EP_CONDUCTOR*>(&e)) {
        typeOf = c->typeofconduction;
        cross = c->crosssection;
    }
    // Material and cross-section together name the type: A and 16 give A/16. The slash is there
    // even when both parts are empty.
    if (auto* type = FindOrCreateEPBConductorType(typeOf + "/" + cross)) r->SetEPB_ConductorType(type);
    // The busbar link is optional: a conductor without one is stored all the same.
    Save(ZVRO::AwCEI_EPB_Conductor::kClass, r);
    KeepTreePart(tree->GetK_ID(), number, r);
    RaiseGenerator(facility, 12, r->GetF_NO());
}

ZVRO::AwCEI_Distributor* CDBImport::FindParentDistributor(const CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree) {
    const CStr_DBBase* p = Climb(e, {kDistributionCabinet, kMachine}, false);
    return p ? FindTreePart<ZVRO::AwCEI_Distributor>(tree->GetK_ID(), AncestorNumber(*p)) : nullptr;
}

ZVRO::AwCEI_RCD* CDBImport::FindParentRCD(const CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree) {
    // Only kRcd is sought. A monitor is written through the same method as an RCD but is passed
    // over here, so it does not become the upstream device of another.
    const CStr_DBBase* p = Climb(e, {kRcd}, true);
    return p ? FindTreePart<ZVRO::AwCEI_RCD>(tree->GetK_ID(), AncestorNumber(*p)) : nullptr;
}

ZVRO::AwCEI_Circuit* CDBImport::FindParentCircuit(const CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree) {
    const CStr_DBBase* p = Climb(e, {kCircuit}, true);
    return p ? FindTreePart<ZVRO::AwCEI_Circuit>(tree->GetK_ID(), AncestorNumber(*p)) : nullptr;
}

ZVRO::AwCEI_EPB_Conductor* CDBImport::FindParentEPBConductor(const CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree) {
    // Climbs past cabinets and machines, unlike the search for circuits and RCDs.
    const CStr_DBBase* p = Climb(e, {kEpConductor}, false);
    return p ? FindTreePart<ZVRO::AwCEI_EPB_Conductor>(tree->GetK_ID(), AncestorNumber(*p)) : nullptr;
}

ZVRO::AwCEI_EPB_Bar* CDBImport::FindParentEPBBar(const CStr_DBBase& e, ZVRO::AwCEI_FacilityTree* tree) {
    const CStr_DBBase* p = Climb(e, {kEpBusbar}, false);
    return p ? FindTreePart<ZVRO::AwCEI_EPB_Bar>(tree->GetK_ID(), AncestorNumber(*p)) : nullptr;
}

// With setting 0 the text is the location's number; otherwise it is the designation, and a new
// location gets a generated number. An empty text gives no location.
ZVRO::AwCEI_Location* CDBImport::FindOrCreateLocation(const AnsiString& text, ZVRO::AwCEI_FacilityTree* tree,
                                                      ZVRO::AwCEI_Facility* facility) {
    if (text.IsEmpty()) return nullptr;
    if (settings_.ImportExportNoAs == 0) {
        ZVRO::AwCEI_Location* l = ZVRO::AwCEI_Location::FindByTreeIdAndNo(db_, tree->GetK_ID(), text);
        if (l) return l;
        Mode(ZVRO::AwCEI_Location::kClass) = 2;
        l = ZVRO::AwCEI_Location::Create(db_);
        if (!l) throw Exception(u"The host created no location.");
        l->SetK_FACILITY_TREE_ID(tree->GetK_ID());
        l->SetF_NO(text);
        Save(ZVRO::AwCEI_Location::kClass, l);
        return l;
    }
    AW::CRoKey key;
    key.AddInt64(tree->GetK_ID()).AddAString(text);
    AW::CRoFieldNos fields;
    // The fields stand in the order of the key values: field 1 is compared with the tree id, field
    // 6 with the text.
    fields.Add(1).Add(6);  // K_FACILITY_TREE_ID, F_DSGN of a tree part
    if (auto* l =
            dynamic_cast<ZVRO::AwCEI_Location*>(db_.LoadRecord(ZVRO::AwCEI_Location::kClass, key, fields)))
        return l;
    Mode(ZVRO::AwCEI_Location::kClass) = 2;
    UnicodeString number = db_.GenFacilityPartNo(facility->GetK_ID(), 4);
    int counter = facility->GetF_LOCATION_NO_GEN();
    int64_t treeId = tree->GetK_ID();
    auto taken = [this, treeId](const AnsiString& n) {
        return ZVRO::AwCEI_Location::FindByTreeIdAndNo(db_, treeId, n) != nullptr;
    };
    // The generated number may already be in use in this tree, so it is tested until a free one
    // turns up or the tries run out.
    for (int tries = 0; taken(AnsiString(number)); ++tries) {
        if (tries >= kMaxNumberTries) throw Exception(Text(texts::kNoFreeLocationNumber));
        int skipped = SkipTakenNumbers(facility, 4, &ZVRO::AwCEI_Facility::SetF_LOCATION_NO_GEN, counter,
                                       kMaxNumberTries - tries, number, taken);
        if (skipped == 0) throw Exception(Text(texts::kNoFreeLocationNumber));
        if (skipped > 0) {
            // A jump counts as that many tries. The loop header adds one more, hence the minus
            // one: a jump of 5 from try 0 sets 4, and the header makes it 5.
            counter += skipped, tries += skipped - 1;
            continue;
        }
        ++counter;
        // The next number is requested with the facility's id alone, so the raised counter is set
        // and saved first.
        facility->SetF_LOCATION_NO_GEN(counter);
        SaveFacility(facility);
        number = db_.GenFacilityPartNo(facility->GetK_ID(), 4);
    }
    facility->SetF_LOCATION_NO_GEN(counter - 1);
    SaveFacility(facility);
    ZVRO::AwCEI_Location* l = ZVRO::AwCEI_Location::Create(db_);
    if (!l) throw Exception(u"The host created no location.");
    l->SetK_FACILITY_TREE_ID(tree->GetK_ID());
    l->SetF_NO(AnsiString(number));
    l->SetF_DSGN(text);
    Save(ZVRO::AwCEI_Location::kClass, l);
    return l;
}

}  // namespace VARN_M
