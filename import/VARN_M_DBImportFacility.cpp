// Customer, facility and facility tree of the installation being written, and the decision
// between a new test on a new tree, a new test on the current tree, or an extension.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "hostdb/AW_CRoFieldNos.h"
#include "hostdb/AW_CRoKey.h"
#include "import/VARN_M_DBImport.h"
#include "import/VARN_M_ImportTexts.h"
#include "instrument/VARN_M_Parsing.h"
#include "instrument/VARN_M_Privileges.h"
#include "platform/vcl/Exceptions.h"

namespace VARN_M {

namespace {

// Number searches that the host keeps answering with taken numbers end here with a message
// instead of looping for ever.
constexpr int kMaxNumberTries = 10000;

[[noreturn]] void NumberSearchFailed(int text) { throw Exception(DBImportServices().Text(text)); }

AnsiString Quoted(const AnsiString& s) { return "\"" + s + "\""; }

// Every occurrence from left to right; what a replacement inserted is not searched again.
UnicodeString ReplaceEvery(const UnicodeString& text, const UnicodeString& oldText, const UnicodeString& newText) {
    const std::u16string &s = text.str(), &o = oldText.str(), &n = newText.str();
    std::u16string out;
    if (o.empty()) return text;
    size_t from = 0;
    for (size_t at; (at = s.find(o, from)) != std::u16string::npos; from = at + o.size()) out += s.substr(from, at - from) + n;
    out += s.substr(from);
    return UnicodeString(out);
}

}  // namespace

void CDBImport::ImportFacility(CDatabaseObject& data) {
    ZVRO::AwCEI_Facility* facility = FindOrCreateFacility();
    if (!facility) return;
    ZVRO::AwCCustomer* customer = facility->GetCustomer();
    facilityInfo_.Text = UnicodeString(Quoted(facility->GetF_NO())) + u" (" + Text(texts::kCustomer) + u": " +
                         UnicodeString(Quoted(customer ? customer->GetF_ACRONYM() : AnsiString())) + u")";

    ZVRO::AwCEI_FacilityTree* tree = facility->GetFacilityTree();
    if (tree) {
        if (tree->GetF_PROTECTED()) {
            tree = DuplicateFacilityTree(facility);
            treeInfo_.IsNew = 1;
        } else {
            ZVRO::AwCEI_TestReport* report = facility->GetTestReport();
            if (report && report->GetF_PROTECTED() &&
                HasInsertPrivilege(ZVRO::AwCEI_FacilityTree::kClass, db_)) {
                tree = DuplicateFacilityTree(facility);
                treeInfo_.IsNew = 1;
            } else if (report && !report->GetF_PROTECTED()) {
                reportChoice_ = -1;
                reportChoice_ = DBImportServices().AskNewTestOrExtension();
                if (reportChoice_ == 0) {
                    facility->SetF_REPORT_NO_GEN(facility->GetF_REPORT_NO_GEN() + 1);
                    SaveFacility(facility);
                }
                treeInfo_.IsNew = 0;
            } else {
                treeInfo_.IsNew = 0;
            }
        }
    }
    if (!tree) {
        UnicodeString number = NextFreeTreeNumber(facility);
        Mode(ZVRO::AwCEI_FacilityTree::kClass) = 2;
        tree = ZVRO::AwCEI_FacilityTree::Create(db_);
        if (!tree) throw Exception(u"The host created no facility tree.");
        tree->SetK_FACILITY_ID(facility->GetK_ID());
        tree->SetF_NO(AnsiString(number));
        tree->SetF_PROTECTED(false);
        Save(ZVRO::AwCEI_FacilityTree::kClass, tree);
        facility->SetFacilityTree(tree);
        SaveFacilityLinks(facility);
        treeInfo_.IsNew = 1;
    }

    ImportStructure(data, tree, facility);
    treeInfo_.Text = UnicodeString(Quoted(tree->GetF_NO()));
    ImportTestReport(data, facility);
    AddSummaryMessages();
}

ZVRO::AwCEI_Facility* CDBImport::FindOrCreateFacility() {
    if (filter_.IsEmpty()) return SelectFacility();
    ZVRO::AwCCustomer* customer = FindOrCreateCustomer();
    if (!customer) return nullptr;
    const CStr_Base& part = filter_.Installation;
    AnsiString number = settings_.ImportExportNoAs == 0 ? part.id : settings_.ImportExportNoAs == 1 ? part.txt
                                                                                                     : AnsiString();
    AnsiString name = settings_.ImportExportNameAs == 1 ? part.id : settings_.ImportExportNameAs == 2 ? part.txt
                                                                                                       : AnsiString();
    if (number.IsEmpty()) number = AnsiString(db_.GenFacilityNo(customer->GetCUST_ID()));
    DBImportServices().SetDetailText(
        ReplaceEvery(Text(texts::kImportingFacility), u"XXXX", UnicodeString(number)));
    DBImportServices().StepAndCheckCancel();
    ZVRO::AwCEI_Facility* facility = ZVRO::AwCEI_Facility::FindByCustomerIdAndNo(db_, customer->GetCUST_ID(), number);
    facilityInfo_.IsNew = 0;
    if (!facility) {
        Mode(ZVRO::AwCEI_Facility::kClass) = 2;
        facility = ZVRO::AwCEI_Facility::Create(db_);
        if (!facility) throw Exception(u"The host created no facility.");
        facility->SetF_NO(number);
        facility->SetF_DSGN(name);
        facility->SetCustomer(customer);
        SaveFacility(facility);
        facilityInfo_.IsNew = 1;
    } else if (updateDetails_) {
        Mode(ZVRO::AwCEI_Facility::kClass) = 1;
        // An empty chosen name leaves the designation the user gave the facility.
        if (!name.IsEmpty()) facility->SetF_DSGN(name);
        SaveFacility(facility);
    }
    return facility;
}

ZVRO::AwCCustomer* CDBImport::FindOrCreateCustomer() {
    Mode(ZVRO::AwCCustomer::kClass) = 1;
    AnsiString acronym = filter_.Customer.txt;
    AnsiString number = filter_.Customer.id;
    AnsiString memo = filter_.Customer.comment;
    if (acronym.IsEmpty()) return SelectCustomer();
    for (int tries = 0;; ++tries) {
        if (tries >= kMaxNumberTries) NumberSearchFailed(texts::kNoFreeCustomerNumber);
        ZVRO::AwCCustomer* r = FindCustomer(acronym, AnsiString());
        if (r) {
            if (number.IsEmpty() || number == r->GetCUST_NO()) return r;
            acronym += "*";
            number += "*";
            if (number.Length() <= 20) continue;
            // The suffixes ran out: a customer of another number is never taken silently.
            return SelectCustomer();
        }
        if (number.IsEmpty()) number = acronym;
        r = FindCustomer(AnsiString(), number);
        if (r) {
            acronym += "*";
            number += "*";
            if (number.Length() <= 20) continue;
            return SelectCustomer();
        }
        Mode(ZVRO::AwCCustomer::kClass) = 2;
        ZVRO::AwCCustomer* created = ZVRO::AwCCustomer::Create(db_);
        if (!created) throw Exception(u"The host created no customer.");
        created->SetCUST_NO(number);
        created->SetF_ACRONYM(acronym);
        created->SetMEMO(memo);
        Save(ZVRO::AwCCustomer::kClass, created);
        return created;
    }
}

ZVRO::AwCCustomer* CDBImport::FindCustomer(const AnsiString& acronym, const AnsiString& number) {
    AW::CRoKey key;
    AW::CRoFieldNos fields;
    if (!acronym.IsEmpty()) {
        key.AddAString(acronym);
        fields.Add(1);
    }
    if (!number.IsEmpty()) {
        key.AddAString(number);
        fields.Add(2);
    }
    return dynamic_cast<ZVRO::AwCCustomer*>(db_.LoadRecord(ZVRO::AwCCustomer::kClass, key, fields));
}

ZVRO::AwCCustomer* CDBImport::SelectCustomer() {
    DBImportServices().MessageBox(Text(texts::kChooseCustomer), IDBImportServices::Information);
    int64_t id = DBImportServices().SelectCustomer();
    return id == 0 ? nullptr : ZVRO::AwCCustomer::FindById(db_, id);
}

ZVRO::AwCEI_Facility* CDBImport::SelectFacility() {
    DBImportServices().MessageBox(Text(texts::kChooseFacility), IDBImportServices::Information);
    int64_t id = DBImportServices().SelectFacility();
    return id == 0 ? nullptr : ZVRO::AwCEI_Facility::FindById(db_, id);
}

ZVRO::AwCEI_FacilityTree* CDBImport::DuplicateFacilityTree(ZVRO::AwCEI_Facility* facility) {
    if (!HasInsertPrivilege(ZVRO::AwCEI_FacilityTree::kClass, db_)) return nullptr;
    AnsiString format = facility->GetF_FACILITY_TREE_NO_FORMAT();
    ReserveTreeNumber(facility);
    int64_t id = DBImportServices().DuplicateFacilityTree(facility->GetK_ID());
    ZVRO::AwCEI_FacilityTree* tree = id == 0 ? nullptr : LoadFacilityTree(id);
    facility->SetF_FACILITY_TREE_NO_FORMAT(format);
    facility->SetFacilityTree(tree);
    SaveFacilityLinks(facility);
    return tree;
}

void CDBImport::ReserveTreeNumber(ZVRO::AwCEI_Facility* facility) { NextFreeTreeNumber(facility); }

// Raising the counter, saving the facility and asking the generator until the tree number is
// free; the counter is then left one below the last one tried.
UnicodeString CDBImport::NextFreeTreeNumber(ZVRO::AwCEI_Facility* facility) {
    int counter = facility->GetF_FACILITY_TREE_NO_GEN();
    UnicodeString number;
    auto taken = [this](const AnsiString& n) { return TreeNumberExists(n); };
    for (int tries = 0;; ++tries) {
        if (tries >= kMaxNumberTries) NumberSearchFailed(texts::kNoFreeTreeNumber);
        ++counter;
        facility->SetF_FACILITY_TREE_NO_GEN(counter);
        SaveFacility(facility);
        number = db_.GenFacilityPartNo(facility->GetK_ID(), 0);
        int skipped = 0;
        while (skipped >= 0 && taken(AnsiString(number))) {
            skipped = SkipTakenNumbers(facility, 0, &ZVRO::AwCEI_Facility::SetF_FACILITY_TREE_NO_GEN, counter,
                                       kMaxNumberTries - 1 - tries, number, taken);
            if (skipped == 0) NumberSearchFailed(texts::kNoFreeTreeNumber);
            if (skipped > 0) counter += skipped, tries += skipped;
        }
        if (skipped >= 0) break;
    }
    facility->SetF_FACILITY_TREE_NO_GEN(counter - 1);
    SaveFacility(facility);
    return number;
}

// The search one by one would raise the counter, save the facility and ask the generator again,
// up to `left` times. While the facility is saved, the generator answers one above the larger of
// its own last answer and the saved counter, so its answers are known beforehand: they are looked
// up alone, and the generator is moved to the first free one with one save and one step. Answers
// the tries this stands for (the caller counts them), 0 when none of them is free, -1 when the
// facility is not saved or the number is no plain number: the caller then goes on one by one.
// The caller still looks the generator's answer up, so a host that counts otherwise only costs
// the skip, never a taken number.
int CDBImport::SkipTakenNumbers(ZVRO::AwCEI_Facility* facility, int partKind,
                                void (ZVRO::AwCEI_Facility::*set)(int32_t), int counter, int left,
                                UnicodeString& number, const std::function<bool(const AnsiString&)>& taken) {
    if (!SaveAllowed(ZVRO::AwCEI_Facility::kClass, Mode(ZVRO::AwCEI_Facility::kClass))) return -1;
    std::string text = number.ToUtf8();
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    int64_t answer = std::stoll(text);
    for (int tries = 1; tries <= left; ++tries) {
        answer = std::max(answer, static_cast<int64_t>(counter) + tries) + 1;
        if (answer > INT32_MAX) return -1;
        if (taken(AnsiString(std::to_string(answer).c_str()))) continue;
        (facility->*set)(static_cast<int32_t>(answer - 1));
        SaveFacility(facility);
        number = db_.GenFacilityPartNo(facility->GetK_ID(), partKind);
        (facility->*set)(counter + tries);
        return tries;
    }
    return 0;
}

ZVRO::AwCEI_FacilityTree* CDBImport::LoadFacilityTree(int64_t id) {
    try {
        AW::CRoKey key;
        key.AddInt64(id);
        AW::CRoFieldNos fields;
        fields.Add(0);
        return dynamic_cast<ZVRO::AwCEI_FacilityTree*>(
            db_.LoadRecord(ZVRO::AwCEI_FacilityTree::kClass, key, fields));
    } catch (const Exception&) {
        return nullptr;
    }
}

bool CDBImport::TreeNumberExists(const AnsiString& number) {
    return NumberTaken(ZVRO::AwCEI_FacilityTree::kClass, number);
}

bool CDBImport::NumberTaken(int cls, const AnsiString& number) {
    // Every installation of a data set searches from its facility's counter through the numbers
    // that the ones before it took: a number seen taken is not asked again. Only taken numbers are
    // kept, so the free one a search ends at is always the host's answer.
    if (takenNumbers_.count({cls, number})) return true;
    AW::CRoKey key;
    key.AddAString(number);
    AW::CRoFieldNos fields;
    fields.Add(2);  // F_NO of the facility tree and of the test report
    if (!db_.LoadRecord(cls, key, fields)) return false;
    takenNumbers_.emplace(cls, number);
    return true;
}

}  // namespace VARN_M
