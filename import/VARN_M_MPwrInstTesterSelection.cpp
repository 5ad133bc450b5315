// Which measurements the installation test takes: placeholders for groups without a
// measurement, the installations that hold measurements, and the user's choice among them.
#include "addin/VARN_M_Ci18n.h"
#include "dialogs/U_VARNM_Filter.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "import/VARN_M_ImportTexts.h"
#include "import/VARN_M_MPwrInstTester.h"

namespace VARN_M {
namespace {

bool IsKind(const CStr_DBBase* e, int32_t kind) { return e && e->GetTypeId() == kind; }

// The customer and the outermost installation above an element.
CFilterObject InstallationKeyOf(const CStr_DBBase& measurement) {
    CFilterObject key;
    // The walk climbs from the parent, and each building overwrites the one met before it, so the
    // last one below the customer stays. For a cabinet in building B, itself inside building A of
    // customer C, the key holds A and C. A half that is never met keeps its initial value.
    for (const CStr_DBBase* x = measurement.GetParent(); x; x = x->GetParent()) {
        if (x->GetTypeId() == kBuilding) {
            key.Installation.id = x->id;
            key.Installation.txt = x->txt;
        } else if (x->GetTypeId() == kCustomer) {
            key.Customer.id = x->id;
            key.Customer.txt = x->txt;
            break;
        }
    }
    return key;
}

bool Contains(const CFilterObjects& list, const CFilterObject& key) {
    for (const CFilterObject& o : list.Objects)
        if (o == key) return true;
    return false;
}

// Where the groups of consecutive elements end.
std::vector<size_t> GroupEnds(const CObjectPtrVec& list) {
    // The ends come out strictly ascending, because position j adds j - 1 at most once.
    // SelectMeasurements relies on this when it lets the next group start at end + 1.
    std::vector<size_t> ends;
    // Remembers that a customer or building branch has already closed a group, so that the next
    // cabinet or machine under a building does not close one too. That cabinet or machine clears
    // it again.
    bool ended = false;
    for (size_t j = 0; j < list.size(); ++j) {
        const CStr_DBBase* e = list[j];
        if (!e) continue;
        const CStr_DBBase* parent = e->GetParent();
        const int32_t type = e->GetTypeId();
        if (type == kCustomer && j > 3) {
            ends.push_back(j - 1);
            ended = true;
        } else if (type == kBuilding && IsKind(parent, kCustomer) && !ended && j > 3) {
            ends.push_back(j - 1);
            ended = true;
        } else if (type == kDistributionCabinet || type == kMachine) {
            if (IsKind(parent, kBuilding) && !ended && j > 3) ends.push_back(j - 1);
            ended = false;
        } else if (parent && j > 0 && list[j - 1] && parent->GetTypeId() != list[j - 1]->GetTypeId()) {
            // An element whose parent is of another kind than the entry before it opens a new
            // group. Of two measurements in a row under one machine, the second has a machine as
            // parent but a measurement before it, so a group ends at the first.
            ends.push_back(j - 1);
        }
    }
    // The last group has no successor to close it. A list that ends in a customer, a building or a
    // null entry gets no end here, and its tail then gets no placeholder.
    if (!list.empty() && list.back() && !IsKind(list.back(), kCustomer) && !IsKind(list.back(), kBuilding))
        ends.push_back(list.size() - 1);
    return ends;
}

}  // namespace

bool CMPwrInstTester::SelectMeasurements(CCompleteXMLObject& data, CFilterObjects& found) {
    CObjectPtrVec& list = data.Database.ObjectList;
    const size_t original = list.size();
    std::vector<size_t> lacking;
    size_t start = 0;
    for (size_t end : GroupEnds(list)) {
        bool hasMeasurement = false;
        for (size_t k = start; k <= end; ++k) hasMeasurement = hasMeasurement || IsKind(list[k], kMeasurement);
        if (!hasMeasurement) lacking.push_back(end);
        start = end + 1;
    }
    // The placeholders are made as the data set's own elements (at the end of its list, so it
    // frees them whatever happens next) and then moved behind their groups in one pass.
    for (size_t end : lacking) data.Database.MakeElement<CMeasurementObject>(list[end]);
    CObjectPtrVec ordered;
    ordered.reserve(list.size());
    start = 0;
    // The placeholders lie behind the old elements in the order of lacking. With six elements and
    // the ends 2 and 5 lacking, they are 6 and 7, and the new order is 0 1 2 6 3 4 5 7.
    size_t placeholder = original;
    for (size_t end : lacking) {
        ordered.insert(ordered.end(), list.begin() + static_cast<std::ptrdiff_t>(start),
                       list.begin() + static_cast<std::ptrdiff_t>(end + 1));
        ordered.push_back(list[placeholder++]);
        start = end + 1;
    }
    // Stops at the old size, since the placeholders beyond it are already in place and would
    // appear twice.
    ordered.insert(ordered.end(), list.begin() + static_cast<std::ptrdiff_t>(start),
                   list.begin() + static_cast<std::ptrdiff_t>(original));
    list.swap(ordered);
    bool any = false;
    for (CStr_DBBase* e : list)
        if (IsKind(e, kMeasurement)) {
            AddInstallationOf(*e, found);
            any = true;
        }
    if (!any) DialogMessageBox(Text(texts::kNoMeasurementsToTakeOver), MB_OK | MB_ICONINFORMATION);
    return any;
}

void CMPwrInstTester::AddInstallationOf(const CStr_DBBase& measurement, CFilterObjects& found) {
    if (!measurement.GetParent()) {
        found.WithoutInstallation = 1;
        return;
    }
    CFilterObject key = InstallationKeyOf(measurement);
    if (key.IsEmpty()) {
        found.WithoutInstallation = 1;
        return;
    }
    if (!Contains(found, key)) found.Add(key);
}

bool CMPwrInstTester::ChooseInstallations(CFilterObjects& found, CFilterObjects& chosen) {
    // A single possible answer needs no dialog. One installation plus measurements without any is
    // already a choice and opens the form.
    if ((found.Count() == 1 && !found.WithoutInstallation) || (found.Count() == 0 && found.WithoutInstallation)) {
        chosen = found;
        return true;
    }
    std::unique_ptr<TDLG_Filter> form(new TDLG_Filter(nullptr));
    return form->Execute(found, chosen, false);
}

// Keeps the address and not a copy, so the machine must outlive its entry. A second machine with
// the same guid replaces the first.
void CMPwrInstTester::ChooseMachine(const CStr_MACHINE& machine) {
    state_.ChosenMachines[UnicodeString(machine.guid)] = &machine;
}

// Sorts by the same tests as AddInstallationOf, and the two must stay alike, or a measurement
// would be looked up under another heading than the one offered to the user.
bool CMPwrInstTester::IsMeasurementChosen(const CStr_DBBase& measurement, const CFilterObjects& chosen) {
    if (!measurement.GetParent()) return chosen.WithoutInstallation != 0;
    CFilterObject key = InstallationKeyOf(measurement);
    if (key.IsEmpty()) return chosen.WithoutInstallation != 0;
    return Contains(chosen, key);
}

}  // namespace VARN_M
