// The walk through an installation's tree: passes over cabinets, bonding bars and equipment in
// the configured order, each record placed under the element that carries it.
#include "hostdb/ZVRO_Tables.h"

#include <algorithm>

#include "addin/VARN_M_Ci18n.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_VARNM_ChoiseForExport.h"
#include "export/VARN_M_Export.h"
#include "export/VARN_M_ExportTexts.h"
#include "platform/vcl/SysUtils.h"

namespace VARN_M {

namespace {

// The list's records ordered by number (0) or designation (1), ordinally, stable; any other
// order gives nothing.
template <typename List>
auto Sorted(List* list, int order) {
    using Item = std::remove_pointer_t<decltype(list->GetItem(0))>;
    // The sort key is fetched once for each record and kept beside it, so that comparing does not
    // ask the host record again.
    std::vector<std::pair<AnsiString, Item*>> keyed;
    if (list && (order == 0 || order == 1)) {
        for (int i = 0; i < list->GetCount(); ++i)
            if (Item* item = list->GetItem(i)) keyed.emplace_back(order == 0 ? item->GetF_NO() : item->GetF_DSGN(), item);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            // Bytes are compared, not numeric values: number 10 comes before number 2. The
            // explicit length keeps the comparison from stopping at a zero byte.
            return std::string_view(a.first.c_str(), a.first.Length()) < std::string_view(b.first.c_str(), b.first.Length());
        });
    }
    std::vector<Item*> out;
    for (auto& [key, item] : keyed) out.push_back(item);
    return out;
}

template <typename List>
int CountOf(List* list) {
    // A missing list counts as an empty one.
    return list ? list->GetCount() : 0;
}

}  // namespace

// A record met again while its own parent chain is resolved closes a cycle: it has no parent.
bool CExport::EnterChain(int32_t typeId, int64_t id) {
    // The chain holds the records whose parents are being looked up right now. The type belongs to
    // the key, since a circuit and a cabinet may have the same id. A refused record is not added a
    // second time.
    if (std::find(chain_.begin(), chain_.end(), std::make_pair(typeId, id)) != chain_.end()) return false;
    chain_.emplace_back(typeId, id);
    return true;
}

void CExport::LeaveChain(int32_t typeId, int64_t id) {
    auto it = std::find(chain_.begin(), chain_.end(), std::make_pair(typeId, id));
    if (it != chain_.end()) chain_.erase(it);
}

namespace {
// Enters a record into the chain for one scope.
class ChainLink {
public:
    ChainLink(CExport& owner, bool (CExport::*enter)(int32_t, int64_t), void (CExport::*leave)(int32_t, int64_t),
              int32_t type, int64_t id)
        : owner_(owner), leave_(leave), type_(type), id_(id), entered_((owner.*enter)(type, id)) {}
    ~ChainLink() {
        // Only the link that made the entry removes it. If a refused link did so too, it would
        // erase the mark of the outer call that is still resolving the same record.
        if (entered_) (owner_.*leave_)(type_, id_);
    }
    // A copy would remove the same entry a second time.
    ChainLink(const ChainLink&) = delete;
    ChainLink& operator=(const ChainLink&) = delete;
    bool Entered() const { return entered_; }

private:
    CExport& owner_;
    void (CExport::*leave_)(int32_t, int64_t);
    int32_t type_;
    int64_t id_;
    bool entered_;
};
}  // namespace

// Has to stand as a statement of its own in the function's outer scope: the link lives until the
// function returns, which keeps the record marked during the whole parent search. On a cycle the
// macro itself returns null from the calling function.
#define ZENTA_CHAIN(type, record)                                                                   \
    ChainLink link(*this, &CExport::EnterChain, &CExport::LeaveChain, type, (record)->GetK_ID()); \
    if (!link.Entered()) return nullptr

bool CExport::CollectTreeParts(CStr_DBBase* parent, ZVRO::AwCEI_FacilityTree* tree, CDatabaseObject& db) {
    if (!tree) return false;
    ZVRO::AwCEI_Distributors* distributors = tree->GetDistributors();
    ZVRO::AwCEI_EPB_Bars* bars = tree->GetEPB_Bars();
    // The user is asked only when the tree has both cabinets and bonding bars. The answer is kept,
    // so further trees follow it without another question.
    if (CountOf(distributors) > 0 && CountOf(bars) > 0 && !treeChoiceAsked) {
        BTL::GAuto_FormPtr<TDLG_ChoiseForExport> dialog;
        int choice = treeChoice;
        // A cancel leaves by exception before the choice is stored, and nothing of this tree has
        // been collected yet.
        if (!dialog->Execute(choice)) throw Exception(Text(texts::kExportCancelled));
        treeChoice = choice;
        treeChoiceAsked = true;
    }
    // Choice 0 takes the cabinets, 1 the bonding bars, -1 and 2 both. Equipment is collected
    // whatever the choice.
    if (treeChoice == -1 || treeChoice == 0 || treeChoice == 2) CollectDistributors(parent, distributors, db);
    if (treeChoice == -1 || treeChoice == 1 || treeChoice == 2) CollectEPBBars(parent, bars, db);
    CollectEquipments(parent, tree->GetEquipments(), db);
    return true;
}

void CExport::CollectDistributors(CStr_DBBase* parent, ZVRO::AwCEI_Distributors* list, CDatabaseObject& db) {
    auto sorted = Sorted(list, treeOrder_);
    // Cabinets without a feeding circuit go first, directly under the parent. GetDistributorObject
    // cannot place such a cabinet, it can only find it once written; a fed cabinet whose chain of
    // parents ends there would otherwise be left out.
    for (auto* d : sorted)
        if (!d->GetCircuit()) WriteDistributor(parent, d, db);
    for (auto* d : sorted)
        if (d->GetCircuit()) GetDistributorObject(d, db);
}

void CExport::CollectEPBBars(CStr_DBBase* parent, ZVRO::AwCEI_EPB_Bars* list, CDatabaseObject& db) {
    for (auto* bar : Sorted(list, treeOrder_)) {
        // A bar on a conductor is placed under that conductor, which may first have to be written;
        // a bar without one goes under the given parent.
        if (bar->GetEPB_Conductor())
            GetEPBBarObject(bar, db);
        else
            WriteEPBBar(parent, bar, db);
    }
}

void CExport::CollectEquipments(CStr_DBBase* parent, ZVRO::AwCEI_Equipments* list, CDatabaseObject& db) {
    for (auto* item : Sorted(list, treeOrder_)) WriteEquipment(parent, item, db);
}

// The parent is not used: each RCD finds its place through its own upstream RCD or cabinet.
void CExport::CollectRCDs(CStr_DBBase*, ZVRO::AwCEI_RCDs* list, CDatabaseObject& db) {
    for (auto* rcd : Sorted(list, treeOrder_)) GetRCDObject(rcd, db);
}

void CExport::CollectCircuits(CStr_DBBase*, ZVRO::AwCEI_Circuits* list, CDatabaseObject& db) {
    for (auto* circuit : Sorted(list, treeOrder_)) GetCircuitObject(circuit, db);
}

void CExport::CollectEPBConductors(CStr_DBBase* bar, ZVRO::AwCEI_EPB_Conductors* list, CDatabaseObject& db) {
    for (auto* conductor : Sorted(list, treeOrder_)) {
        if (conductor->GetEPB_Bar())
            GetEPBConductorObject(conductor, db);
        else
            WriteEPBConductor(bar, conductor, db);
    }
}

CStr_DBBase* CExport::GetCustomerObject(ZVRO::AwCCustomer* customer, CDatabaseObject& db) {
    return CustomerElement(customer, db);
}

CStr_DBBase* CustomerElement(ZVRO::AwCCustomer* customer, CDatabaseObject& db) {
    // A customer gets one element, however many records refer to it.
    if (CStr_DBBase* found = FindElement(db, kCustomer, customer->GetCUST_ID())) return found;
    auto* element = new CStr_CUSTOMER(nullptr);
    element->dbno = DbNoText(customer->GetCUST_ID());
    element->id = customer->GetCUST_NO();
    element->txt = customer->GetF_ACRONYM();
    db.ObjectList.push_back(element);
    return element;
}

bool CExport::IsCircuitBehindRCD(ZVRO::AwCEI_Circuit* circuit) {
    if (!circuit) return false;
    ZVRO::AwCEI_RCD* rcd = circuit->GetRCD();
    if (!rcd) return false;
    ZVRO::AwCEI_Distributor* own = circuit->GetDistributor();
    // With a cabinet missing on one side the answer is no; with none on either side the two count
    // as being in the same place.
    ZVRO::AwCEI_Distributor* rcds = rcd->GetDistributor();
    // By id: a host may hand out a fresh object for the same record.
    if (!own || !rcds) return own == rcds;
    return own->GetK_ID() == rcds->GetK_ID();
}

CStr_DBBase* CExport::GetCircuitObject(ZVRO::AwCEI_Circuit* record, CDatabaseObject& db) {
    if (!record) return nullptr;
    // Looking up first keeps a record from being written twice, since the passes and the parent
    // searches can both reach it.
    if (CStr_DBBase* found = FindElement(db, kCircuit, record->GetK_ID())) return found;
    ZENTA_CHAIN(kCircuit, record);
    CStr_DBBase* parent = nullptr;
    // The first link that applies decides: the RCD in the same cabinet, then the superior circuit,
    // then the cabinet. If the chosen one cannot be placed, the others are not tried.
    if (IsCircuitBehindRCD(record))
        parent = GetRCDObject(record->GetRCD(), db);
    else if (ZVRO::AwCEI_Circuit* superior = record->GetCircuit())
        parent = GetCircuitObject(superior, db);
    else if (ZVRO::AwCEI_Distributor* distributor = record->GetDistributor())
        parent = GetDistributorObject(distributor, db);
    // Without a placed parent the circuit is not written, and the caller learns it by the null.
    if (!parent) return nullptr;
    return WriteCircuit(parent, record, db);
}

CStr_DBBase* CExport::GetRCDObject(ZVRO::AwCEI_RCD* record, CDatabaseObject& db) {
    if (!record) return nullptr;
    if (CStr_DBBase* found = FindElement(db, kRcd, record->GetK_ID())) return found;
    ZENTA_CHAIN(kRcd, record);
    CStr_DBBase* parent = nullptr;
    // An upstream RCD goes before the cabinet, so RCDs in series are nested in each other.
    if (ZVRO::AwCEI_RCD* upstream = record->GetRCD())
        parent = GetRCDObject(upstream, db);
    else if (ZVRO::AwCEI_Distributor* distributor = record->GetDistributor())
        parent = GetDistributorObject(distributor, db);
    return WriteRCD(parent, record, db);
}

CStr_DBBase* CExport::GetDistributorObject(ZVRO::AwCEI_Distributor* record, CDatabaseObject& db) {
    if (!record) return nullptr;
    if (CStr_DBBase* found = FindElement(db, kDistributionCabinet, record->GetK_ID())) return found;
    ZVRO::AwCEI_Circuit* feeding = record->GetCircuit();
    // A cabinet that nothing feeds is written by CollectDistributors, which knows its parent.
    if (!feeding) return nullptr;
    ZENTA_CHAIN(kDistributionCabinet, record);
    // Suppose cabinet 5 is fed by circuit 7, which itself sits in cabinet 5. The circuit's search
    // comes back to cabinet 5, the chain refuses it, and both calls return null instead of
    // recursing without end.
    CStr_DBBase* parent = GetCircuitObject(feeding, db);
    if (!parent) return nullptr;
    return WriteDistributor(parent, record, db);
}

CStr_DBBase* CExport::GetEPBConductorObject(ZVRO::AwCEI_EPB_Conductor* record, CDatabaseObject& db) {
    if (!record) return nullptr;
    if (CStr_DBBase* found = FindElement(db, kEpConductor, record->GetK_ID())) return found;
    ZVRO::AwCEI_EPB_Bar* bar = record->GetEPB_Bar();
    // A conductor without a bar has no parent to search for; CollectEPBConductors writes it under
    // the bar it was given.
    if (!bar) return nullptr;
    ZENTA_CHAIN(kEpConductor, record);
    CStr_DBBase* parent = GetEPBBarObject(bar, db);
    if (!parent) return nullptr;
    return WriteEPBConductor(parent, record, db);
}

CStr_DBBase* CExport::GetEPBBarObject(ZVRO::AwCEI_EPB_Bar* record, CDatabaseObject& db) {
    if (!record) return nullptr;
    if (CStr_DBBase* found = FindElement(db, kEpBusbar, record->GetK_ID())) return found;
    ZVRO::AwCEI_EPB_Conductor* conductor = record->GetEPB_Conductor();
    if (!conductor) return nullptr;
    ZENTA_CHAIN(kEpBusbar, record);
    // Bars and conductors call each other in turn, upwards, until an element already written is
    // found. Writing then happens on the way back, so a parent exists before its child.
    CStr_DBBase* parent = GetEPBConductorObject(conductor, db);
    if (!parent) return nullptr;
    return WriteEPBBar(parent, record, db);
}

#undef ZENTA_CHAIN

}  // namespace VARN_M
