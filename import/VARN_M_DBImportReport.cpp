// The test report of the installation: tester names, continuing or creating the report, its
// verdict and dates, the facility's status and due dates, test equipment and the summary lines.
#include <cmath>
#include <string>

#include "baselib/strings/Btl_datetimeutilities.h"
#include "hostdb/AW_CRoContainer.h"
#include "hostdb/AW_CRoFieldNos.h"
#include "hostdb/AW_CRoKey.h"
#include "import/VARN_M_DBImport.h"
#include "import/VARN_M_ImportTexts.h"
#include "instrument/VARN_M_Parsing.h"
#include "instrument/VARN_M_Privileges.h"
#include "platform/vcl/Exceptions.h"

namespace VARN_M {

namespace {

// Writes the test report of one installation and carries its outcome on to the facility and its
// due dates. ImportTestReport drives the rest: it settles the testers, picks or creates the
// report, lets ImportResults fill it, then derives dates and status from what that run left in
// reportState_, itemsWritten_, firstTestDate_ and lastTestDate_. It relies on the facility tree
// being settled first, because treeInfo_.IsNew and reportChoice_ help decide whether a report is
// continued. AddSummaryMessages comes last, since it puts the flags and texts gathered on the way
// into words.
constexpr int kMaxNumberTries = 10000;

// Results 1 and 6 share status 3. A result outside 1 to 6 gives -1, which the caller takes as
// "leave the due date's status alone", so a new result value needs a case here before it shows up
// there.
int DueDateStatus(int result) {
    switch (result) {
        case 1: return 3;
        case 2: return 2;
        case 3: return 4;
        case 4: return 5;
        case 5: return 6;
        case 6: return 3;
        default: return -1;
    }
}

}  // namespace

// Refills testers_ with the distinct names in order of first appearance. Names come from the
// measurements and report elements of this installation; other element types are passed over.
void CDBImport::CollectTesterNames(CDatabaseObject& data) {
    testers_.clear();
    UnicodeString skip = Text(texts::kUnknown);
    const std::vector<size_t> mine = InstallationElements(data);
    for (size_t i : mine) {
        CStr_DBBase* e = data.ObjectList[i];
        AnsiString tester;
        if (auto* m = dynamic_cast<CMeasurementObject*>(e))
            tester = m->tester;
        else if (auto* r = dynamic_cast<CStr_REPORT*>(e))
            tester = r->tester;
        else
            continue;
        if (tester.IsEmpty()) continue;
        // The name is lowered before the search but the skip text is not, so that text has to be
        // lower case to match. "undef." is looked for in exactly this spelling, anywhere in the
        // name.
        if ((!skip.IsEmpty() && UnicodeString(tester).LowerCase().Contains(skip)) || tester.Pos("undef.") > 0)
            continue;
        UnicodeString name(tester);
        bool known = false;
        // The comparison is exact: two spellings that differ in case count as two testers.
        for (const UnicodeString& t : testers_) known = known || t == name;
        if (!known) testers_.push_back(name);
    }
}

// Joins first and last name with a blank, which is added only when both are there. The result is
// empty when the employee cannot be loaded.
UnicodeString CDBImport::GetEmployeeName(int64_t employeeId) {
    UnicodeString name;
    ZVRO::AwCEmployee* employee = nullptr;
    // A failing lookup counts as no employee, so the import goes on. On a report without a tester,
    // SetTesterNames then writes "?".
    try {
        AW::CRoKey key;
        key.AddInt64(employeeId);
        AW::CRoFieldNos fields;
        fields.Add(0);
        employee = dynamic_cast<ZVRO::AwCEmployee*>(db_.LoadRecord(ZVRO::AwCEmployee::kClass, key, fields));
    } catch (const Exception&) {
        employee = nullptr;
    }
    if (!employee) return name;
    if (!employee->GetF_FIRST_NAME().IsEmpty()) name += UnicodeString(employee->GetF_FIRST_NAME());
    if (!employee->GetF_LAST_NAME().IsEmpty()) {
        if (!name.IsEmpty()) name += u" ";
        name += UnicodeString(employee->GetF_LAST_NAME());
    }
    return name;
}

// One measurement or report element is enough. The check runs before the testers are collected, so
// the user is not asked for a tester when there is nothing to import.
bool CDBImport::HasReportContent(CDatabaseObject& data) {
    for (size_t i : InstallationElements(data)) {
        const CStr_DBBase* e = data.ObjectList[i];
        if (e->GetTypeId() == kMeasurement || e->GetTypeId() == kReport) return true;
    }
    return false;
}

// A number once seen taken is answered from takenNumbers_ without asking the host; a free one is
// asked for again each time.
bool CDBImport::ReportNumberExists(const AnsiString& number) {
    return NumberTaken(ZVRO::AwCEI_TestReport::kClass, number);
}

void CDBImport::WidenTestDates(double t) {
    if (t == 0) return;
    if (firstTestDate_ == 0 || firstTestDate_ > t) firstTestDate_ = t;
    if (lastTestDate_ < t) lastTestDate_ = t;
}

void CDBImport::ImportTestReport(CDatabaseObject& data, ZVRO::AwCEI_Facility* facility) {
    Mode(ZVRO::AwCEI_TestReport::kClass) = 1;
    // Cleared ahead of the early returns, because AddSummaryMessages reads it after those as well.
    itemsWritten_ = false;
    if (!HasReportContent(data)) {
        nothingToImport_ = true;
        return;
    }
    CollectTesterNames(data);
    // The user is asked only when the data set names no usable tester. An id of 0 means no choice
    // was made, and the import of the report ends before any report is touched.
    if (testers_.empty()) {
        DBImportServices().MessageBox(Text(texts::kNoTesterInDataSet), IDBImportServices::Information);
        int64_t id = DBImportServices().SelectEmployee();
        if (id == 0) return;
        testers_.push_back(GetEmployeeName(id));
    }
    // Continuing needs a report that hangs on the facility's current tree, a tree that was not
    // created in this run, and no decision for a new test, which is reportChoice_ 0.
    ZVRO::AwCEI_TestReport* report = facility->GetTestReport();
    // A protected report is closed: the import never continues or extends it.
    bool continueReport = report && treeInfo_.IsNew == 0 &&
                          report->GetK_FACILITY_TREE_ID() == facility->GetK_CUR_TREE_ID() && reportChoice_ != 0 &&
                          !report->GetF_PROTECTED();
    if (continueReport) {
        // The stored dates are the starting range, so WidenTestDates can stretch the period of a
        // continued report but not shrink it.
        firstTestDate_ = report->GetF_BEGIN_DATE().Val;
        lastTestDate_ = report->GetF_END_DATE().Val;
    } else {
        Mode(ZVRO::AwCEI_TestReport::kClass) = 2;
        // Part kind 2 asks for a report number, where the facility tree search passes 0. The same
        // kind has to go to SkipTakenNumbers below, or it would move a different counter than the
        // one searched.
        UnicodeString number = db_.GenFacilityPartNo(facility->GetK_ID(), 2);
        int counter = facility->GetF_REPORT_NO_GEN();
        auto taken = [this](const AnsiString& n) { return ReportNumberExists(n); };
        for (int tries = 0; taken(AnsiString(number)); ++tries) {
            if (tries >= kMaxNumberTries) throw Exception(Text(texts::kNoFreeReportNumber));
            // Example: the counter is 7, the numbers 8, 9 and 10 are taken and 11 is free. The
            // generator answered 8, so the skip tries 9, 10 and 11, returns 3 and leaves "11" in
            // number; the counter becomes 10.
            int skipped = SkipTakenNumbers(facility, 2, &ZVRO::AwCEI_Facility::SetF_REPORT_NO_GEN, counter,
                                           kMaxNumberTries - tries, number, taken);
            // 0 means that all numbers within the remaining tries are taken, so going on one by
            // one would end no better.
            if (skipped == 0) throw Exception(Text(texts::kNoFreeReportNumber));
            if (skipped > 0) {
                // One less than skipped, because the loop header adds the last one. The continue
                // sends the generator's answer through the taken test again instead of trusting
                // the prediction.
                counter += skipped, tries += skipped - 1;
                continue;
            }
            // Reached when the skip answered -1. The raised counter has to be saved before the
            // generator is asked, since its answer depends on the saved value.
            ++counter;
            facility->SetF_REPORT_NO_GEN(counter);
            SaveFacility(facility);
            number = db_.GenFacilityPartNo(facility->GetK_ID(), 2);
        }
        facility->SetF_REPORT_NO_GEN(counter - 1);
        SaveFacility(facility);
        report = ZVRO::AwCEI_TestReport::Create(db_);
        if (!report) throw Exception(u"The host created no test report.");
        // This link is what a later import compares with the facility's current tree to decide
        // whether it may continue the report.
        report->SetK_FACILITY_TREE_ID(facility->GetK_CUR_TREE_ID());
        report->SetF_NO(AnsiString(number));
        // The task kind is more than a label: the next test date and the due dates are found by
        // comparing this text with the designation of a task kind.
        report->SetF_TASK_KIND(AnsiString(settings_.TaskKind));
        report->SetF_PROTECTED(false);
        if (settings_.AddGeneralTest) AddGeneralTests(report, facility);
        Save(ZVRO::AwCEI_TestReport::kClass, report);
        facility->SetTestReport(report);
        SaveFacilityLinks(facility);
        reportInfo_.IsNew = 1;
        // Back to "no date", so that dates of an installation handled before do not leak into the
        // new report.
        firstTestDate_ = lastTestDate_ = 0;
    }
    // Set before ImportResults and read after it. 1 is the state that earns a computed next date
    // below; other values make the facility due again from the test date.
    reportState_ = 1;
    ImportResults(data, report);
    // Without written items the verdict, dates, due dates, testers and equipment all stay as they
    // are, so importing the same data again does not alter them.
    if (!itemsWritten_) return;

    report->SetF_RESULT(reportState_);
    // The whole part of a date value is the day, so 45000.75 becomes 45000 and the time of day is
    // dropped. A 0 stays 0 and leaves the report's field untouched.
    firstTestDate_ = std::trunc(firstTestDate_);
    lastTestDate_ = std::trunc(lastTestDate_);
    if (firstTestDate_ != 0) report->SetF_BEGIN_DATE(firstTestDate_);
    if (lastTestDate_ != 0) report->SetF_END_DATE(lastTestDate_);
    TDateTime next(0.0);
    if (reportState_ == 1) {
        next = ComputeNextTestDate(report, facility);
        // 0 means that no date could or should be computed; the date already in the report is then
        // kept.
        if (next.Val != 0) report->SetF_NEXT_DATE(next);
    } else {
        // Has to follow the setting of the begin date above, otherwise the old begin date would
        // become the next date.
        report->SetF_NEXT_DATE(report->GetF_BEGIN_DATE());
    }
    Save(ZVRO::AwCEI_TestReport::kClass, report);

    int status = reportState_ == 1 ? 4 : 5;
    // The facility's last date is the begin of the test, whereas the due dates below take its end.
    // It is set first because the other branch copies it into the next date.
    if (firstTestDate_ != 0) facility->SetF_LAST_DATE(firstTestDate_);
    if (reportState_ == 1) {
        if (next.Val != 0) facility->SetF_NEXT_DATE(next);
    } else {
        facility->SetF_NEXT_DATE(facility->GetF_LAST_DATE());
    }

    int dueStatus = DueDateStatus(report->GetF_RESULT());
    bool matched = false;
    // All due dates whose task kind has the report's designation are updated. Entries without a
    // task kind are skipped and do not count as a match.
    if (ZVRO::AwCEI_DueDates* dues = facility->GetDueDates()) {
        for (int i = 0; i < dues->GetCount(); ++i) {
            ZVRO::AwCEI_DueDate* due = dues->GetItem(i);
            ZVRO::AwCEI_TaskKind* kind = due ? due->GetTaskKind() : nullptr;
            if (!kind || kind->GetF_DSGN() != report->GetF_TASK_KIND()) continue;
            matched = true;
            due->SetF_LAST_DATE(report->GetF_END_DATE());
            due->SetF_DATE(report->GetF_NEXT_DATE());
            due->SetF_USER_STATUS("A");
            if (dueStatus >= 0) due->SetF_STATUS(dueStatus);
            Save(ZVRO::AwCEI_DueDate::kClass, due, 1);
        }
    }
    // No due date for this task kind yet, so one is created, provided the host knows a task kind
    // of that designation. If it does not, or creates no record, the import goes on without a due
    // date.
    if (!matched) {
        AW::CRoKey key;
        key.AddAString(report->GetF_TASK_KIND());
        AW::CRoFieldNos fields;
        fields.Add(1);
        if (auto* kind = dynamic_cast<ZVRO::AwCEI_TaskKind*>(
                db_.LoadRecord(ZVRO::AwCEI_TaskKind::kClass, key, fields))) {
            auto* due = dynamic_cast<ZVRO::AwCEI_DueDate*>(db_.CreateRecord(ZVRO::AwCEI_DueDate::kClass));
            if (due) {
                Mode(ZVRO::AwCEI_DueDate::kClass) = 2;
                due->SetTaskKind(kind);
                due->SetFacility(facility);
                if (dueStatus >= 0) due->SetF_STATUS(dueStatus);
                due->SetF_LAST_DATE(report->GetF_END_DATE());
                due->SetF_DATE(report->GetF_NEXT_DATE());
                due->SetF_USER_STATUS("I");
                Save(ZVRO::AwCEI_DueDate::kClass, due);
                // The facility's list shows it at once, as the host's own lists do.
                if (ZVRO::AwCEI_DueDates* dues = facility->GetDueDates()) dues->AddItem(due);
            }
        }
    }
    // The status and the dates set on the facility above reach the host with this one save.
    facility->SetF_STATUS(status);
    SaveFacility(facility);
    SetTesterNames(report);
    ImportTestEquipment(report);
    reportInfo_.Text = UnicodeString(u"\"") + UnicodeString(report->GetF_NO()) + u"\"";
}

// Answers 0 when no date is to be set. The first task of the report's task kind decides, and later
// ones are not looked at.
TDateTime CDBImport::ComputeNextTestDate(ZVRO::AwCEI_TestReport* report, ZVRO::AwCEI_Facility* facility) {
    TDateTime begin = report->GetF_BEGIN_DATE();
    int h = facility->GetF_HAZARD_CLASS();
    ZVRO::AwCEI_FacilityType* type = facility->GetFacilityType();
    ZVRO::AwCEI_TaskList_FacilityType* list = type ? type->GetTaskList() : nullptr;
    // The default interval applies only when the facility type has no tasks at all. A list without
    // a matching task ends in 0 instead.
    if (!list || list->GetCount() == 0)
        return TDateTime(std::trunc(BTL::IncMonth(begin, settings_.DefaultTestIntervall_Month).Val));
    UnicodeString taskKind(report->GetF_TASK_KIND());
    for (int i = 0; i < list->GetCount(); ++i) {
        auto* item = list->GetItem(i);
        ZVRO::AwCEI_Task* task = item ? item->GetTask() : nullptr;
        ZVRO::AwCEI_TaskKind* kind = task ? task->GetTaskKind() : nullptr;
        if (!kind || UnicodeString(kind->GetF_DSGN()) != taskKind) continue;
        // A task without automatic update leaves the next date to the user.
        if (task->GetF_AUTO_UPDATE() == 0) return TDateTime(0.0);
        // The intervals are read by hazard class 0 to 7; a class outside that range must not reach
        // the indexed getters.
        if (h < 0 || h > 7) return TDateTime(0.0);
        int n = task->GetF_INTERVAL_0(h), u = task->GetF_INTERVAL_UNIT_0(h);
        // A unit of -1 hands over to the next lower class. With class 3, -1 at 3 and 2, and unit 2
        // with 12 at class 1, the result is twelve months after the begin date. If class 0 has -1
        // too, the switch falls to its default and answers 0.
        while (u == -1 && h > 0) {
            --h;
            n = task->GetF_INTERVAL_0(h);
            u = task->GetF_INTERVAL_UNIT_0(h);
        }
        TDateTime next(0.0);
        switch (u) {
            case 1: next = BTL::IncYear(begin, n); break;
            case 2: next = BTL::IncMonth(begin, n); break;
            case 3: next = BTL::IncWeek(begin, n); break;
            case 4: next = BTL::IncDay(begin, n); break;
            default: return TDateTime(0.0);
        }
        return TDateTime(std::trunc(next.Val));
    }
    return TDateTime(0.0);
}

// Prepares one result per work step of the enabled tasks of the chosen task kind, so the general
// tests stand in the report with limits and default answers.
void CDBImport::AddGeneralTests(ZVRO::AwCEI_TestReport* report, ZVRO::AwCEI_Facility* facility) {
    ZVRO::AwCEI_FacilityType* type = facility->GetFacilityType();
    ZVRO::AwCEI_TaskList_FacilityType* list = type ? type->GetTaskList() : nullptr;
    if (!list) return;
    AnsiString taskKind(settings_.TaskKind);
    // Counts across all tasks, specifications and groups, so item numbers run on from 1 without
    // restarting in a new group.
    int itemNo = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        auto* item = list->GetItem(i);
        // A missing or disabled item yields null, and null runs through the next lines, so the
        // single condition below covers each of these cases. Category 1 is left out even if the
        // designation fits.
        ZVRO::AwCEI_Task* task = item && item->GetF_ENABLED() ? item->GetTask() : nullptr;
        ZVRO::AwCEI_TaskTestSpecList* specs = task ? task->GetTaskTestSpecList() : nullptr;
        ZVRO::AwCEI_TaskKind* kind = task ? task->GetTaskKind() : nullptr;
        if (!specs || specs->GetCount() == 0 || !kind || kind->GetF_CATEGORY() == 1 || kind->GetF_DSGN() != taskKind)
            continue;
        for (int j = 0; j < specs->GetCount(); ++j) {
            auto* specItem = specs->GetItem(j);
            ZVRO::AwCEI_TestSpec* spec = specItem && specItem->GetF_ENABLED() ? specItem->GetTestSpec() : nullptr;
            ZVRO::AwCEI_TestStepGroupList* groups = spec ? spec->GetTestStepGroupList() : nullptr;
            if (!groups) continue;
            for (int g = 0; g < groups->GetCount(); ++g) {
                ZVRO::AwCEI_TestStepGroup* stepGroup = groups->GetItem(g);
                if (!stepGroup) continue;
                // FindOrCreateResultGroup turns an empty designation into the general group's
                // name. The blank keeps the results of an unnamed step group out of that group.
                AnsiString dsgn = stepGroup->GetF_DSGN().IsEmpty() ? AnsiString(" ") : stepGroup->GetF_DSGN();
                // Step groups of the same designation end up in one result group, since the lookup
                // goes by report and designation.
                ZVRO::AwCEI_TRI_Group* group = FindOrCreateResultGroup(report, dsgn);
                ZVRO::AwCEI_TestStepList* steps = stepGroup->GetTestStepList();
                for (int k = 0; steps && k < steps->GetCount(); ++k) {
                    ZVRO::AwCEI_TestStep* step = steps->GetItem(k);
                    ZVRO::AwACB_WorkStep* work = step ? step->GetWorkStep() : nullptr;
                    if (!work) continue;
                    auto* r = ZVRO::AwCEI_TRI_Result::Create(db_);
                    if (!r) throw Exception(u"The host created no result.");
                    r->SetTestReport(report);
                    r->SetTRI_Group(group);
                    r->SetF_GENERAL(true);
                    r->SetF_CATEGORY(0);
                    r->SetF_DSGN(work->GetF_DSGN());
                    r->SetF_VAR_NAME(work->GetF_VAR_NAME());
                    r->SetF_VALUE_TYPE(work->GetF_VALUE_TYPE());
                    r->SetF_UNIT(work->GetF_UNIT());
                    r->SetF_CUSTOM(work->GetF_CUSTOM());
                    r->SetF_EXTRA_CHECK_BOX(work->GetF_EXTRA_CHECK_BOX());
                    r->SetK_WORK_STEP_CID(step->GetK_WORK_STEP_CID());
                    r->SetK_WORK_STEP_ID(step->GetK_WORK_STEP_ID());
                    // What is tested comes from the work step, while limits and expected answers
                    // come from the test step. The same work step can therefore be judged
                    // differently in two places.
                    r->SetF_WBE(step->GetF_WBE());
                    r->SetF_UPPER_LIMIT(step->GetF_UPPER_LIMIT());
                    r->SetF_LOWER_LIMIT(step->GetF_LOWER_LIMIT());
                    r->SetF_POSITIVE_ANSWER(step->GetF_POSITIVE_ANSWER());
                    r->SetF_POSITIVE_ANSWER_FLAGS(step->GetF_POSITIVE_ANSWER_FLAGS());
                    r->SetWorkStep(work);
                    // Value type 3 takes its default as text into the value, the other types take
                    // a number into the answer. The null test keeps a missing default apart from a
                    // real 0 or an empty text.
                    if (work->GetF_VALUE_TYPE() == 3) {
                        if (!work->IsNullByName(u"F_DEFAULT_S")) r->SetF_VALUE(work->GetF_DEFAULT_S());
                    } else if (!work->IsNullByName(u"F_DEFAULT_I")) {
                        r->SetF_ANSWER(work->GetF_DEFAULT_I());
                    }
                    r->SetF_ITEM_NO(++itemNo);
                    Save(ZVRO::AwCEI_TRI_Result::kClass, r, 2);
                }
            }
        }
    }
}

// Adds the collected testers to those the report already names: "X" with testers X and Y becomes
// "X; Y". A name already contained in the text is not added again, so a repeated import does not
// lengthen it.
void CDBImport::SetTesterNames(ZVRO::AwCEI_TestReport* report) {
    UnicodeString names(report->GetF_TESTER_NAME());
    for (const UnicodeString& t : testers_) {
        if (names.IsEmpty())
            names = t;
        else if (!names.Contains(t))
            names += u"; " + t;
    }
    // The field is not left empty, so a report without a known tester is recognisable.
    if (names.IsEmpty()) names = u"?";
    report->SetF_TESTER_NAME(AnsiString(names));
    Save(ZVRO::AwCEI_TestReport::kClass, report);
}

// Looks the general group up before creating it, so repeated calls with one designation share a
// group.
ZVRO::AwCEI_TRI_Group* CDBImport::FindOrCreateResultGroup(ZVRO::AwCEI_TestReport* report,
                                                          const AnsiString& designation) {
    AnsiString dsgn = designation.IsEmpty() ? AnsiString(Text(texts::kGeneralGroup)) : designation;
    AW::CRoKey key;
    // Key values and field numbers pair up by position: report id with 1, the general flag with 2,
    // designation with 4. Changing one list means changing the other.
    key.AddInt64(report->GetK_ID()).AddBool(true).AddAString(dsgn);
    AW::CRoFieldNos fields;
    fields.Add(1).Add(2).Add(4);
    if (auto* g =
            dynamic_cast<ZVRO::AwCEI_TRI_Group*>(db_.LoadRecord(ZVRO::AwCEI_TRI_Group::kClass, key, fields)))
        return g;
    auto* g = ZVRO::AwCEI_TRI_Group::Create(db_);
    if (!g) throw Exception(u"The host created no result group.");
    g->SetTestReport(report);
    g->SetF_GENERAL(true);
    g->SetF_DSGN(dsgn);
    Save(ZVRO::AwCEI_TRI_Group::kClass, g, 2);
    return g;
}

UnicodeString CDBImport::GetFirmwareText() {
    return Text(texts::kFirmware) + u": " + UnicodeString(device_.firmware);
}

void CDBImport::ImportTestEquipment(ZVRO::AwCEI_TestReport* report) {
    // Manufacturer and type are the key of the equipment type; without both there is nothing to
    // look up or create.
    if (device_.manufacturer.IsEmpty() || device_.type.IsEmpty()) return;
    // Devices of one type without a serial number share the equipment record "?". The replacement
    // stays in device_ for the lookups below.
    if (device_.serialno.IsEmpty()) device_.serialno = "?";
    ZVRO::AwCTestEquipmentType* type =
        ZVRO::AwCTestEquipmentType::FindByManufacturerAndType(db_, device_.manufacturer, device_.type);
    if (!type) {
        type = ZVRO::AwCTestEquipmentType::Create(db_);
        if (!type) throw Exception(u"The host created no test equipment type.");
        type->SetF_MANUFACTURER(device_.manufacturer);
        type->SetF_TYPE(device_.type);
        // Saved before its id serves as the link from the equipment.
        Save(ZVRO::AwCTestEquipmentType::kClass, type, 2);
    }
    ZVRO::AwCTestEquipment* equipment = ZVRO::AwCTestEquipment::FindByTypeIdAndSerialNo(db_, type->GetK_ID(),
                                                                                       device_.serialno);
    // 1 updates the equipment found, 2 inserts the one created below; both go through the same
    // save.
    int mode = 1;
    if (!equipment) {
        mode = 2;
        equipment = ZVRO::AwCTestEquipment::Create(db_);
        if (!equipment) throw Exception(u"The host created no test equipment.");
        equipment->SetK_TYPE_ID(type->GetK_ID());
        equipment->SetF_SERIAL_NO(device_.serialno);
    }
    TDateTime last = ParseDateTimeText(UnicodeString(device_.calibdate));
    TDateTime nextCal = ParseDateTimeText(UnicodeString(device_.recalibdate));
    // A date of 0 does not overwrite a calibration date already stored.
    if (last.Val != 0) equipment->SetF_LAST_CALIBRATION(last);
    if (nextCal.Val != 0) equipment->SetF_CALIBRATION(nextCal);
    AnsiString firmware(GetFirmwareText());
    if (equipment->GetF_USER_DEF_00(0) != firmware) equipment->SetF_USER_DEF_00(0, firmware);
    Save(ZVRO::AwCTestEquipment::kClass, equipment, mode);

    AW::CRoKey key;
    key.AddInt64(report->GetK_ID()).AddAString(type->GetF_MANUFACTURER()).AddAString(type->GetF_TYPE());
    key.AddAString(equipment->GetF_SERIAL_NO());
    AW::CRoFieldNos fields;
    fields.Add(1).Add(2).Add(3).Add(4);
    // One entry per report and device, matched by texts rather than ids. An existing entry is left
    // as it is, including the calibration dates it was given when it was created.
    if (db_.LoadRecord(ZVRO::AwCEI_UsedTestEquipment::kClass, key, fields)) return;
    auto* used = ZVRO::AwCEI_UsedTestEquipment::Create(db_);
    if (!used) throw Exception(u"The host created no used test equipment.");
    used->SetTestReport(report);
    used->SetF_MANUFACTURER(type->GetF_MANUFACTURER());
    used->SetF_TYPE(type->GetF_TYPE());
    used->SetF_SERIAL_NO(equipment->GetF_SERIAL_NO());
    // Taken from the equipment after its update above, so the entry also carries dates that were
    // stored earlier when the data set brings none.
    used->SetF_NEXT_CALIBRATION(equipment->GetF_CALIBRATION());
    used->SetF_LAST_CALIBRATION(equipment->GetF_LAST_CALIBRATION());
    Save(ZVRO::AwCEI_UsedTestEquipment::kClass, used, 2);
}

// Adds one line each for facility, facility tree and test report, with the first two always naming
// whether the record was created or found.
void CDBImport::AddSummaryMessages() {
    auto flagText = [&](const CFinalInfo& info) {
        return Text(info.IsNew ? texts::kNewlyCreated : texts::kAlreadyPresent);
    };
    messages_.push_back(Text(texts::kFacility) + Text(texts::kColonSeparator) + facilityInfo_.Text +
                        flagText(facilityInfo_));
    messages_.push_back(Text(texts::kSoftware) + Text(texts::kColonSeparator) + treeInfo_.Text +
                        flagText(treeInfo_));
    // The order of the tests matters: without report content itemsWritten_ is false as well, and
    // the line would wrongly say that the measurements had been imported before.
    UnicodeString line = Text(texts::kTestReport);
    if (nothingToImport_)
        line += u": " + Text(texts::kNoMeasurementsPresent);
    else if (!itemsWritten_)
        line += u": " + Text(texts::kAllMeasurementsImportedBefore);
    else
        line += Text(texts::kColonSeparator) + reportInfo_.Text + flagText(reportInfo_);
    messages_.push_back(line);
}

}  // namespace VARN_M
