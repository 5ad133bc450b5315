/*
 * Answers the calls an installation-tester module makes while it imports measurements, and runs
 * such an import as a command. The callbacks check the handle, convert strings to UTF-8 and pass
 * the data to the rows functions, which hold the state of the current test. Run opens that test,
 * takes the module through Init, Import3, GetTesterInfo and DelObject, and prints what was stored.
 * The generic CLST methods are shared with other lists, so the functions registered before are
 * remembered and called for handles that are not the report list.
 */
#include "host/InstallTest.h"

#include <iostream>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "host/AddInSession.h"
#include "host/HostDatabase.h"
#include "host/HostFunctions.h"
#include "host/HostObjects.h"
#include "host/InstallTestRows.h"
#include "platform/abi/RoObjectAbi.h"
#include "platform/vcl/UnicodeString.h"

namespace host::insttest {
namespace {

// One value as the module hands it over, field for field.
struct ResultView {
    // The order and types of these members are the layout the module fills, so a change here would
    // misread its data.
    int32_t RecordNo;
    int32_t IsCaption;
    int32_t ValueCode;
    UnicodeString Text;
    UnicodeString Unit;
};

// The instrument's identity as the module hands it over.
struct TesterInfoView {
    UnicodeString manufacturer, type, serialNumber, firmware;
    int32_t reserved[4];
};

// The strategy's kind decides which member of data is valid, so it is checked before data is read.
// An int 12 gives "12"; a missing value, strategy or text and any other kind give an empty string.
std::string TextOf(const RoValueView* v) {
    if (!v || !v->strategy) return std::string();
    switch (v->strategy->kind) {
        case RO_VALUE_INT: return std::to_string(v->data.i);
        case RO_VALUE_INT64: return std::to_string(v->data.i64);
        case RO_VALUE_ASTRING:
            return v->data.s.text ? UnicodeString(static_cast<const char*>(v->data.s.text)).ToUtf8() : "";
        case RO_VALUE_WSTRING:
            return v->data.s.text ? UnicodeString(static_cast<const char16_t*>(v->data.s.text)).ToUtf8() : "";
        default: return std::string();
    }
}

// The report list of the dialog: its current row is the open test.
struct ReportList : HostObject {};

using NewLinkFn = int32_t (*)(intptr_t, void*);
using DelLinkFn = void (*)(intptr_t);
using GetTextFn = void (*)(UnicodeString*, intptr_t, const UnicodeString*);
using SetTextFn = void (*)(intptr_t, const UnicodeString*, const UnicodeString*);
// These three are set by RegisterInstallTestMethods and stay null when no earlier function was
// registered; the list functions then throw for a handle that is not theirs.
DelLinkFn gOtherDelLink = nullptr;
GetTextFn gOtherGet = nullptr;
SetTextFn gOtherSet = nullptr;

// Called first by each tester callback, so that a stale handle or one of another host class throws
// before anything reaches the current test.
void CheckTester(intptr_t handle) {
    HostObject* o = FindObject(static_cast<int>(handle));
    if (!o || o->hostClass != "CM_PwrInstTester")
        throw std::runtime_error("no installation-tester module with handle " + std::to_string(handle));
}

void AddResult(intptr_t handle, const ResultView* result) {
    CheckTester(handle);
    if (!result) throw std::runtime_error("AddResult without a result");
    if (result->IsCaption) {
        // A caption only starts a line; its record number, value code and unit are not stored.
        rows::NewLine(result->Text.ToUtf8(), 0, std::string(), false);
        return;
    }
    // rows::AddValue throws without an open line, so a value that arrives before any caption or
    // group gets a line with an empty caption.
    if (!rows::LineOpen()) rows::NewLine(std::string(), 0, std::string(), false);
    rows::AddValue(result->RecordNo, result->ValueCode, result->Text.ToUtf8(), result->Unit.ToUtf8());
}

void NewValueGroupFor(intptr_t handle, void* objectKind, const RoValueView* number) {
    CheckTester(handle);
    // The kind is the pointer's own numeric value, which is never dereferenced. The final true
    // marks a group: kind and number are stored and the caption stays NULL, which is how
    // ReceivedLines tells the two sorts of line apart.
    rows::NewLine(std::string(), static_cast<int>(reinterpret_cast<intptr_t>(objectKind)), TextOf(number), true);
}

// A field is defined once per test; defining it again replaces its caption and unit.
void DefExtraValueField(intptr_t handle, intptr_t number, const UnicodeString* caption, const UnicodeString* unit) {
    CheckTester(handle);
    rows::DefineField(number, caption ? caption->ToUtf8() : "", unit ? unit->ToUtf8() : "");
}

// Field 0 is the tester's name; the dialog has no other field a module may set.
void SetFieldValue(intptr_t handle, intptr_t field, const UnicodeString* value) {
    CheckTester(handle);
    if (field != 0) throw std::runtime_error("the installation test has no field " + std::to_string(field));
    rows::SetTester(value ? value->ToUtf8() : "");
}

// The report fields a module may read and write, by name.
const char* const kReportFields[] = {"F_ANLAGE",         "F_ERDUNGS_WIDERSTAND", "F_RCD_U_L", "F_ERPROBUNG_10_TEXT",
                                     "F_ERPROBUNG_10",   "F_ERPROBUNG_11"};

// The rows functions build the name into their SQL as a column name, so only an exact,
// case-sensitive match with the list gets through. A null field counts as an empty name and
// throws.
std::string ReportField(const UnicodeString* field) {
    std::string name = field ? field->ToUtf8() : "";
    for (const char* f : kReportFields)
        if (name == f) return name;
    throw std::runtime_error("the installation test report has no field " + name);
}

int32_t ReportNewLink(intptr_t, void* proxy) {
    auto list = std::make_unique<ReportList>();
    list->hostClass = "CLST_VDE_0100";
    list->proxy = proxy;
    return AddObject(std::move(list));
}

// False both for an unknown handle and for a list of another type; the callers pass either on to
// the earlier function.
bool IsReport(intptr_t handle) { return FindObjectAs<ReportList>(static_cast<int>(handle)) != nullptr; }

void ListDelLink(intptr_t handle) {
    if (IsReport(handle)) return RemoveObject(static_cast<int>(handle));
    if (!gOtherDelLink) throw std::runtime_error("no list with handle " + std::to_string(handle));
    gOtherDelLink(handle);
}

void ListGet(UnicodeString* out, intptr_t handle, const UnicodeString* field) {
    if (!IsReport(handle)) {
        if (!gOtherGet) throw std::runtime_error("no list with handle " + std::to_string(handle));
        return gOtherGet(out, handle, field);
    }
    // Read through the rows functions, so the module also sees a value it set earlier in a run
    // whose rows are not written yet.
    db::Cell c = rows::ReportField(ReportField(field));
    // A report field that was not set is NULL and comes back as an empty string.
    if (out) *out = c.type == db::Cell::Text ? UnicodeString::FromUtf8(c.s) : UnicodeString();
}

void ListSet(intptr_t handle, const UnicodeString* field, const UnicodeString* value) {
    if (!IsReport(handle)) {
        if (!gOtherSet) throw std::runtime_error("no list with handle " + std::to_string(handle));
        return gOtherSet(handle, field, value);
    }
    rows::SetReportField(ReportField(field), value ? value->ToUtf8() : "");
}

// Display text of a cell: text as it is, integers in decimal, and an empty string for anything
// else, NULL included.
std::string Cut(const db::Cell& c) {
    if (c.type == db::Cell::Text) return c.s;
    if (c.type == db::Cell::Integer) return std::to_string(c.i);
    return std::string();
}

}  // namespace

void RegisterInstallTestMethods() {
    RegisterFunction("CM_PwrInstTester", "AddResult", AsFunction(&AddResult));
    RegisterFunction("CM_PwrInstTester", "NewValueGroupFor", AsFunction(&NewValueGroupFor));
    RegisterFunction("CM_PwrInstTester", "DefExtraValueField", AsFunction(&DefExtraValueField));
    RegisterFunction("CM_PwrInstTester", "SetFieldValue", AsFunction(&SetFieldValue));
    RegisterFunction("CLST_VDE_0100", "NewLink", AsFunction(&ReportNewLink));
    // The generic list methods of other dialogs keep answering for their own lists.
    auto keep = [](const char* method, auto& other, auto mine) {
        // Must be looked up before the registration below puts this file's function under the same
        // name.
        void* found = RegisteredFunction("CLST", method);
        // On a second registration the function found is already this one. Remembering it would
        // make it call itself without end for other lists' handles, so the earlier pointer is left
        // alone.
        if (found != reinterpret_cast<void*>(mine)) other = reinterpret_cast<std::remove_reference_t<decltype(other)>>(found);
        RegisterFunction("CLST", method, reinterpret_cast<void*>(mine));
    };
    keep("DelLink", gOtherDelLink, &ListDelLink);
    keep("GetStringValueOf", gOtherGet, &ListGet);
    keep("SetStringValueOf", gOtherSet, &ListSet);
}

int64_t Open(int64_t facilityId, int kind) {
    rows::OpenTest(facilityId, kind);
    return rows::TestId();
}

int64_t Current() { return rows::TestId(); }

int64_t FindFacility(const std::string& number) {
    // Should several facilities share a number, the one with the lowest K_ID is taken.
    db::Statement s(number.empty() ? "SELECT K_ID FROM EI_Facility ORDER BY K_ID LIMIT 1"
                                   : "SELECT K_ID FROM EI_Facility WHERE F_NO = ? ORDER BY K_ID LIMIT 1");
    // The statement for an empty number has no placeholder to bind.
    if (!number.empty()) s.BindText(1, number);
    if (s.Step()) return s.ColumnInt(0);
    throw std::runtime_error(number.empty() ? "the host database holds no facility to test"
                                            : "the host database has no facility numbered " + number);
}

std::vector<std::string> ReceivedLines() {
    std::vector<std::string> out;
    db::Statement lines("SELECT K_ID, F_LINE_NO, F_CAPTION, F_OBJECT_KIND, F_OBJECT_NO FROM InstTestLine "
                        "WHERE K_INST_TEST_ID = ? ORDER BY F_LINE_NO");
    lines.BindInt(1, rows::TestId());
    // Keeps the heads in line order together with their ids; the map of values below has no order
    // of its own, so the output follows this list.
    std::vector<std::pair<int64_t, std::string>> heads;
    while (lines.Step()) {
        std::string head = "line " + std::to_string(lines.ColumnInt(1)) + ": ";
        // The object kind is NULL for caption lines and set for value groups.
        if (lines.Column(3).IsNull())
            head += "caption \"" + Cut(lines.Column(2)) + "\"";
        else
            head += "group of object kind " + Cut(lines.Column(3)) + " number \"" + Cut(lines.Column(4)) + "\"";
        heads.emplace_back(lines.ColumnInt(0), head);
    }
    // The values of all lines in one pass over the table, which has no index by line: a query per
    // line read the whole table once per line.
    std::unordered_map<int64_t, std::vector<std::string>> values;
    // Sorted by position within each line, so appending to a line's vector keeps its values in the
    // order they arrived.
    db::Statement all("SELECT K_LINE_ID, F_CODE, F_TEXT, F_UNIT FROM InstTestValue WHERE K_LINE_ID IN "
                      "(SELECT K_ID FROM InstTestLine WHERE K_INST_TEST_ID = ?) ORDER BY K_LINE_ID, F_POS");
    all.BindInt(1, rows::TestId());
    while (all.Step()) {
        std::string unit = Cut(all.Column(3));
        // Code 3, text 0.5 and unit Ohm give "  3 = 0.5 Ohm"; without a unit the last blank is
        // left out as well.
        values[all.ColumnInt(0)].push_back("  " + Cut(all.Column(1)) + " = " + Cut(all.Column(2)) +
                                           (unit.empty() ? "" : " " + unit));
    }
    for (const auto& [id, head] : heads) {
        out.push_back(head);
        auto line = values.find(id);
        // A line without values has no entry in the map and shows its head alone.
        if (line != values.end()) out.insert(out.end(), line->second.begin(), line->second.end());
    }
    db::Statement fields("SELECT F_NUMBER, F_CAPTION FROM InstTestField WHERE K_INST_TEST_ID = ? ORDER BY F_NUMBER");
    fields.BindInt(1, rows::TestId());
    while (fields.Step())
        out.push_back("extra value field " + Cut(fields.Column(0)) + ": " + Cut(fields.Column(1)));
    db::Statement report("SELECT F_TESTER_NAME, F_ANLAGE, F_ERDUNGS_WIDERSTAND, F_RCD_U_L, F_ERPROBUNG_10_TEXT, "
                         "F_ERPROBUNG_10, F_ERPROBUNG_11 FROM InstTest WHERE K_ID = ?");
    report.BindInt(1, rows::TestId());
    if (report.Step()) {
        // Must stay in the order of the columns selected above, since one index serves both; the
        // loop bound of 7 has to follow any change.
        const char* names[] = {"tester", "F_ANLAGE", "F_ERDUNGS_WIDERSTAND", "F_RCD_U_L", "F_ERPROBUNG_10_TEXT",
                               "F_ERPROBUNG_10", "F_ERPROBUNG_11"};
        for (int i = 0; i < 7; ++i)
            if (!report.Column(i).IsNull()) out.push_back(std::string("report ") + names[i] + ": " + Cut(report.Column(i)));
    }
    return out;
}

int Run(AddInSession& session, int kind, const std::string& facilityNumber) {
    // Looked up before the run starts, so an unknown number throws before a test is opened or the
    // module is touched.
    int64_t facility = FindFacility(facilityNumber);
    // What the module hands over is written when it has answered that the import ran; a module
    // that fails, or an exception that ends the run, leaves nothing of the test.
    rows::Run run;
    // Opened after the run is constructed, so the test row is kept with the others and Current
    // answers 0 until Keep writes it.
    Open(facility, kind);
    // The module the add-in made at its initialisation, or else one made through its class.
    int half = FirstObjectOf("CM_PwrInstTester");
    void* module = half ? FindObject(half)->proxy : nullptr;
    if (!module) {
        for (const RegisteredClass& c : session.Classes())
            if (c.name == "VARN_M::CMPwrInstTester") module = c.factory(0);
        if (!module) throw std::runtime_error("the add-in offers no installation-tester module");
        // Looked up again because the handle found before the factory call may be 0; it is needed
        // to remove the host's half at the end.
        half = FirstObjectOf("CM_PwrInstTester");
    }
    auto init = session.EntryAs<void (*)(void*)>("AModule", "Init");
    auto import3 = session.EntryAs<int32_t (*)(void*, intptr_t)>("AM_InstallationTester", "Import3");
    auto drop = session.EntryAs<void (*)(void*)>("AModule", "DelObject");
    auto testerInfo = session.EntryAs<int32_t (*)(void*, TesterInfoView*)>("AM_InstallationTester", "GetTesterInfo");
    // All entries are checked before the first call, so a module that lacks one is never
    // initialised.
    if (!init || !import3 || !drop || !testerInfo) throw std::runtime_error("the add-in's module lacks its entries");
    init(module);
    int32_t answer = import3(module, kind);
    // Has to come before Current and ReceivedLines below, which find the test only once its rows
    // are in the tables. Any answer other than 1 leaves them kept, and the destructor of run
    // forgets them.
    if (answer == 1) run.Keep();
    std::cout << "installation test " << (answer == 1 ? std::to_string(Current()) + " " : std::string()) << "(kind "
              << kind << ") on facility " << facility << ": the module answered " << answer
              << (answer == 1 ? "" : "; the host keeps nothing of it") << "\n";
    for (const std::string& line : ReceivedLines()) std::cout << line << "\n";
    // Starts out zeroed, and is printed only when the module answers nonzero.
    TesterInfoView tester{};
    if (testerInfo(module, &tester))
        std::cout << "tester: " << tester.manufacturer << " | " << tester.type << " | " << tester.serialNumber << " | "
                  << tester.firmware << "\n";
    // The host drops the module, then its own half.
    drop(module);
    // Removed last, so that a call the module makes with this handle while it is being dropped
    // still passes CheckTester.
    RemoveObject(half);
    return answer == 1 ? 0 : 1;
}

}  // namespace host::insttest
