#include "host/InstallTest.h"

#include <iostream>
#include <stdexcept>

#include "host/AddInSession.h"
#include "host/HostDatabase.h"
#include "host/HostFunctions.h"
#include "host/HostObjects.h"
#include "platform/abi/RoObjectAbi.h"
#include "platform/vcl/UnicodeString.h"

namespace host::insttest {
namespace {

// One value as the module hands it over, field for field.
struct ResultView {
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

int64_t gCurrent = 0;
int64_t gLine = 0;
int gLineNo = 0;
int gPosition = 0;

// The report list of the dialog: its current row is the open test.
struct ReportList : HostObject {};

using NewLinkFn = int32_t (*)(intptr_t, void*);
using DelLinkFn = void (*)(intptr_t);
using GetTextFn = void (*)(UnicodeString*, intptr_t, const UnicodeString*);
using SetTextFn = void (*)(intptr_t, const UnicodeString*, const UnicodeString*);
DelLinkFn gOtherDelLink = nullptr;
GetTextFn gOtherGet = nullptr;
SetTextFn gOtherSet = nullptr;

int64_t CurrentTest() {
    if (gCurrent == 0) throw std::runtime_error("the host has no installation test open");
    return gCurrent;
}

void CheckTester(intptr_t handle) {
    HostObject* o = FindObject(static_cast<int>(handle));
    if (!o || o->hostClass != "CM_PwrInstTester")
        throw std::runtime_error("no installation-tester module with handle " + std::to_string(handle));
}

void NewLine(const std::string& caption, int objectKind, const std::string& objectNo, bool group) {
    db::Statement s("INSERT INTO InstTestLine (K_INST_TEST_ID, F_LINE_NO, F_CAPTION, F_OBJECT_KIND, F_OBJECT_NO) "
                    "VALUES (?, ?, ?, ?, ?)");
    s.BindInt(1, CurrentTest()).BindInt(2, ++gLineNo);
    s.Bind(3, group ? db::Cell{} : db::Cell::OfText(caption));
    s.Bind(4, group ? db::Cell::OfInt(objectKind) : db::Cell{});
    s.Bind(5, group ? db::Cell::OfText(objectNo) : db::Cell{});
    s.Step();
    db::Statement id("SELECT last_insert_rowid()");
    gLine = id.Step() ? id.ColumnInt(0) : 0;
    gPosition = 0;
}

void AddResult(intptr_t handle, const ResultView* result) {
    CheckTester(handle);
    if (!result) throw std::runtime_error("AddResult without a result");
    if (result->IsCaption) {
        NewLine(result->Text.ToUtf8(), 0, std::string(), false);
        return;
    }
    if (gLine == 0) NewLine(std::string(), 0, std::string(), false);
    db::Statement s("INSERT INTO InstTestValue (K_LINE_ID, F_POS, F_RECORD_NO, F_CODE, F_TEXT, F_UNIT) "
                    "VALUES (?, ?, ?, ?, ?, ?)");
    s.BindInt(1, gLine).BindInt(2, ++gPosition).BindInt(3, result->RecordNo).BindInt(4, result->ValueCode);
    s.BindText(5, result->Text.ToUtf8()).BindText(6, result->Unit.ToUtf8());
    s.Step();
}

void NewValueGroupFor(intptr_t handle, void* objectKind, const RoValueView* number) {
    CheckTester(handle);
    NewLine(std::string(), static_cast<int>(reinterpret_cast<intptr_t>(objectKind)), TextOf(number), true);
}

// A field is defined once per test; defining it again replaces its caption and unit.
void DefExtraValueField(intptr_t handle, intptr_t number, const UnicodeString* caption, const UnicodeString* unit) {
    CheckTester(handle);
    db::Statement s("INSERT INTO InstTestField (K_INST_TEST_ID, F_NUMBER, F_CAPTION, F_UNIT, F_DEFINED) "
                    "VALUES (?, ?, ?, ?, 1) ON CONFLICT (K_INST_TEST_ID, F_NUMBER) DO UPDATE SET "
                    "F_CAPTION = excluded.F_CAPTION, F_UNIT = excluded.F_UNIT, F_DEFINED = F_DEFINED + 1");
    s.BindInt(1, CurrentTest()).BindInt(2, number);
    s.BindText(3, caption ? caption->ToUtf8() : "").BindText(4, unit ? unit->ToUtf8() : "");
    s.Step();
}

// Field 0 is the tester's name; the dialog has no other field a module may set.
void SetFieldValue(intptr_t handle, intptr_t field, const UnicodeString* value) {
    CheckTester(handle);
    if (field != 0) throw std::runtime_error("the installation test has no field " + std::to_string(field));
    db::Statement s("UPDATE InstTest SET F_TESTER_NAME = ? WHERE K_ID = ?");
    s.BindText(1, value ? value->ToUtf8() : "").BindInt(2, CurrentTest());
    s.Step();
}

// The report fields a module may read and write, by name.
const char* const kReportFields[] = {"F_ANLAGE",         "F_ERDUNGS_WIDERSTAND", "F_RCD_U_L", "F_ERPROBUNG_10_TEXT",
                                     "F_ERPROBUNG_10",   "F_ERPROBUNG_11"};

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
    db::Statement s("SELECT " + db::Quote(ReportField(field)) + " FROM InstTest WHERE K_ID = ?");
    s.BindInt(1, CurrentTest());
    db::Cell c = s.Step() ? s.Column(0) : db::Cell{};
    if (out) *out = c.type == db::Cell::Text ? UnicodeString::FromUtf8(c.s) : UnicodeString();
}

void ListSet(intptr_t handle, const UnicodeString* field, const UnicodeString* value) {
    if (!IsReport(handle)) {
        if (!gOtherSet) throw std::runtime_error("no list with handle " + std::to_string(handle));
        return gOtherSet(handle, field, value);
    }
    db::Statement s("UPDATE InstTest SET " + db::Quote(ReportField(field)) + " = ? WHERE K_ID = ?");
    s.BindText(1, value ? value->ToUtf8() : "").BindInt(2, CurrentTest());
    s.Step();
}

void CreateTables() {
    db::Exec("CREATE TABLE IF NOT EXISTS InstTest (K_ID INTEGER PRIMARY KEY, K_FACILITY_ID INTEGER, F_KIND INTEGER, "
             "F_TESTER_NAME TEXT, F_ANLAGE TEXT, F_ERDUNGS_WIDERSTAND TEXT, F_RCD_U_L TEXT, F_ERPROBUNG_10_TEXT TEXT, "
             "F_ERPROBUNG_10 TEXT, F_ERPROBUNG_11 TEXT)");
    db::Exec("CREATE TABLE IF NOT EXISTS InstTestLine (K_ID INTEGER PRIMARY KEY, K_INST_TEST_ID INTEGER, "
             "F_LINE_NO INTEGER, F_CAPTION TEXT, F_OBJECT_KIND INTEGER, F_OBJECT_NO TEXT)");
    db::Exec("CREATE TABLE IF NOT EXISTS InstTestValue (K_ID INTEGER PRIMARY KEY, K_LINE_ID INTEGER, F_POS INTEGER, "
             "F_RECORD_NO INTEGER, F_CODE INTEGER, F_TEXT TEXT, F_UNIT TEXT)");
    db::Exec("CREATE TABLE IF NOT EXISTS InstTestField (K_INST_TEST_ID INTEGER, F_NUMBER INTEGER, F_CAPTION TEXT, "
             "F_UNIT TEXT, F_DEFINED INTEGER, PRIMARY KEY (K_INST_TEST_ID, F_NUMBER))");
}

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
        void* found = RegisteredFunction("CLST", method);
        if (found != reinterpret_cast<void*>(mine)) other = reinterpret_cast<std::remove_reference_t<decltype(other)>>(found);
        RegisterFunction("CLST", method, reinterpret_cast<void*>(mine));
    };
    keep("DelLink", gOtherDelLink, &ListDelLink);
    keep("GetStringValueOf", gOtherGet, &ListGet);
    keep("SetStringValueOf", gOtherSet, &ListSet);
}

int64_t Open(int64_t facilityId, int kind) {
    CreateTables();
    db::Statement s("INSERT INTO InstTest (K_FACILITY_ID, F_KIND) VALUES (?, ?)");
    s.BindInt(1, facilityId).BindInt(2, kind);
    s.Step();
    db::Statement id("SELECT last_insert_rowid()");
    gCurrent = id.Step() ? id.ColumnInt(0) : 0;
    gLine = 0;
    gLineNo = 0;
    gPosition = 0;
    return gCurrent;
}

int64_t Current() { return gCurrent; }

int64_t FindFacility(const std::string& number) {
    db::Statement s(number.empty() ? "SELECT K_ID FROM EI_Facility ORDER BY K_ID LIMIT 1"
                                   : "SELECT K_ID FROM EI_Facility WHERE F_NO = ? ORDER BY K_ID LIMIT 1");
    if (!number.empty()) s.BindText(1, number);
    if (s.Step()) return s.ColumnInt(0);
    throw std::runtime_error(number.empty() ? "the host database holds no facility to test"
                                            : "the host database has no facility numbered " + number);
}

std::vector<std::string> ReceivedLines() {
    std::vector<std::string> out;
    db::Statement lines("SELECT K_ID, F_LINE_NO, F_CAPTION, F_OBJECT_KIND, F_OBJECT_NO FROM InstTestLine "
                        "WHERE K_INST_TEST_ID = ? ORDER BY F_LINE_NO");
    lines.BindInt(1, gCurrent);
    std::vector<std::pair<int64_t, std::string>> heads;
    while (lines.Step()) {
        std::string head = "line " + std::to_string(lines.ColumnInt(1)) + ": ";
        if (lines.Column(3).IsNull())
            head += "caption \"" + Cut(lines.Column(2)) + "\"";
        else
            head += "group of object kind " + Cut(lines.Column(3)) + " number \"" + Cut(lines.Column(4)) + "\"";
        heads.emplace_back(lines.ColumnInt(0), head);
    }
    for (const auto& [id, head] : heads) {
        out.push_back(head);
        db::Statement values("SELECT F_CODE, F_TEXT, F_UNIT FROM InstTestValue WHERE K_LINE_ID = ? ORDER BY F_POS");
        values.BindInt(1, id);
        while (values.Step()) {
            std::string unit = Cut(values.Column(2));
            out.push_back("  " + Cut(values.Column(0)) + " = " + Cut(values.Column(1)) + (unit.empty() ? "" : " " + unit));
        }
    }
    db::Statement fields("SELECT F_NUMBER, F_CAPTION FROM InstTestField WHERE K_INST_TEST_ID = ? ORDER BY F_NUMBER");
    fields.BindInt(1, gCurrent);
    while (fields.Step())
        out.push_back("extra value field " + Cut(fields.Column(0)) + ": " + Cut(fields.Column(1)));
    db::Statement report("SELECT F_TESTER_NAME, F_ANLAGE, F_ERDUNGS_WIDERSTAND, F_RCD_U_L, F_ERPROBUNG_10_TEXT, "
                         "F_ERPROBUNG_10, F_ERPROBUNG_11 FROM InstTest WHERE K_ID = ?");
    report.BindInt(1, gCurrent);
    if (report.Step()) {
        const char* names[] = {"tester", "F_ANLAGE", "F_ERDUNGS_WIDERSTAND", "F_RCD_U_L", "F_ERPROBUNG_10_TEXT",
                               "F_ERPROBUNG_10", "F_ERPROBUNG_11"};
        for (int i = 0; i < 7; ++i)
            if (!report.Column(i).IsNull()) out.push_back(std::string("report ") + names[i] + ": " + Cut(report.Column(i)));
    }
    return out;
}

int Run(AddInSession& session, int kind, const std::string& facilityNumber) {
    int64_t facility = FindFacility(facilityNumber);
    Open(facility, kind);
    // The module the add-in made at its initialisation, or else one made through its class.
    int half = FirstObjectOf("CM_PwrInstTester");
    void* module = half ? FindObject(half)->proxy : nullptr;
    if (!module) {
        for (const RegisteredClass& c : session.Classes())
            if (c.name == "VARN_M::CMPwrInstTester") module = c.factory(0);
        if (!module) throw std::runtime_error("the add-in offers no installation-tester module");
        half = FirstObjectOf("CM_PwrInstTester");
    }
    auto init = session.EntryAs<void (*)(void*)>("AModule", "Init");
    auto import3 = session.EntryAs<int32_t (*)(void*, intptr_t)>("AM_InstallationTester", "Import3");
    auto drop = session.EntryAs<void (*)(void*)>("AModule", "DelObject");
    auto testerInfo = session.EntryAs<int32_t (*)(void*, TesterInfoView*)>("AM_InstallationTester", "GetTesterInfo");
    if (!init || !import3 || !drop || !testerInfo) throw std::runtime_error("the add-in's module lacks its entries");
    init(module);
    int32_t answer = import3(module, kind);
    std::cout << "installation test " << gCurrent << " (kind " << kind << ") on facility " << facility
              << ": the module answered " << answer << "\n";
    for (const std::string& line : ReceivedLines()) std::cout << line << "\n";
    TesterInfoView tester{};
    if (testerInfo(module, &tester))
        std::cout << "tester: " << tester.manufacturer << " | " << tester.type << " | " << tester.serialNumber << " | "
                  << tester.firmware << "\n";
    // The host drops the module, then its own half.
    drop(module);
    RemoveObject(half);
    return answer == 1 ? 0 : 1;
}

}  // namespace host::insttest
