// The record layer against the emulator's host classes: records, keys, lookups with coercions,
// transactions, numbers, privileges, cursors, lists and SQL.
#include <filesystem>
#include <fstream>

#include "HostFixture.h"
#include "baselib/values/BTL_IOStream.h"
#include "host/HostFunctions.h"
#include "platform/vcl/Exceptions.h"
#include "hostdb/AW_CRoCursor.h"
#include "hostdb/AW_CRoKey.h"
#include "hostdb/AW_CRoObjectDef.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "platform/win/International.h"
#include "support/TempFolder.h"

namespace {

using namespace hostdb_test;
using namespace ZVRO;

// The initializer registers the environment before main starts the tests; the pointer itself is
// not used again. GoogleTest takes ownership of the object.
const auto* gEnvironment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

// The emulator gives no table a secondary key nor a field of the data types 14 to 18 that the
// text forms leave out. For the manufacturers (class 6) the host's answers are widened: F_DSGN is
// a secondary key and F_ACRONYM has type 15. Installed before any test asks for a definition.
class ManufacturerDefinition : public ::testing::Environment {
public:
    using FInit = void (*)(intptr_t, RoObjectDefInit*);
    using FFieldDef = void (*)(intptr_t, intptr_t, RoFieldDef*);
    void SetUp() override {
        // The host's own functions are saved before they are replaced. In the other order
        // FindFunction would find the replacements, and Init would call itself without end.
        init = reinterpret_cast<FInit>(host::FindFunction("_CRoObjectDef", "Init"));
        fieldDef = reinterpret_cast<FFieldDef>(host::FindFunction("_CRoObjectDef", "GetFieldDef"));
        ASSERT_TRUE(init && fieldDef);
        host::RegisterFunction("_CRoObjectDef", "Init", host::AsFunction(&Init));
        host::RegisterFunction("_CRoObjectDef", "GetFieldDef", host::AsFunction(&FieldDef));
    }
    // Lets the host fill the record first and then changes the answer for one class, so the other
    // definitions pass through unaltered.
    static void Init(intptr_t h, RoObjectDefInit* record) {
        init(h, record);
        if (record->name && std::u16string(record->name) == u"AwCManufacturer") {
            // GetFieldDef is called with a handle and no name, so the handle is remembered here
            // for FieldDef to recognise the same definition.
            handle = h;
            record->secondaryKeyCount = 1;
            // Field 2 is F_DSGN, the one member of the widened secondary key.
            record->secondaryKey[0] = 2;
        }
    }
    static void FieldDef(intptr_t h, intptr_t index, RoFieldDef* entry) {
        fieldDef(h, index, entry);
        // Field 1 is F_ACRONYM. The test on the handle keeps field 1 of other tables at its real
        // type.
        if (h == handle && index == 1) entry->dataType = 15;
    }
    static inline FInit init = nullptr;
    static inline FFieldDef fieldDef = nullptr;
    static inline intptr_t handle = 0;
};
// Registered after gEnvironment in the same file, and GoogleTest sets environments up in the order
// of registration. FindFunction therefore runs when HostEnvironment has already registered the
// host's methods.
const auto* gManufacturers = ::testing::AddGlobalTestEnvironment(new ManufacturerDefinition);

// What a text form writes into a character stream.
template <typename Write>
std::string Written(Write write) {
    BTL::COutStream out;
    write(out);
    return out.str(0).str();
}

using Records = HostDb;

TEST_F(Records, CreatedRecordIsStoredOnlyBySaveAndReadsBackEveryKind) {
    AwCDatabase db;
    AwCCustomer* c = AwCCustomer::Create(db);
    ASSERT_NE(c, nullptr);
    c->SetCUST_NO("K-100");
    c->SetF_ACRONYM("M\xFCller");  // an 8-bit text of the code page
    c->SetMEMO("line 1\r\nline 2");
    // The key exists from Create on, before anything is stored, so the record can be looked for by
    // id while it is still unsaved.
    int64_t id = c->GetCUST_ID();
    EXPECT_GT(id, 0);
    {
        // A second database object is used because one database hands out the same object for the
        // same record: a lookup through db could not tell stored values from those held in memory.
        AwCDatabase other;
        EXPECT_EQ(AwCCustomer::FindById(other, id), nullptr) << "not stored before Save";
    }
    c->Save(true);

    AwCDatabase other;
    AwCCustomer* back = AwCCustomer::FindById(other, id);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, c) << "another database hands out its own object";
    EXPECT_EQ(back->GetF_ACRONYM(), AnsiString("M\xFCller"));
    EXPECT_EQ(back->GetCUST_NO(), AnsiString("K-100"));
    EXPECT_EQ(back->GetAMemo(3), AnsiString("line 1\r\nline 2"));
    EXPECT_EQ(AwCCustomer::FindById(other, id), back) << "the same record is the same object";
    EXPECT_EQ(AwCCustomer::FindById(other, id + 1000), nullptr);

    // Integers, flags, 64-bit ids, dates and times, and NULL dates.
    AwCEI_TRI_Result* r = AwCEI_TRI_Result::Create(db);
    EXPECT_EQ(r->GetF_DATE().Val, 0.0);
    // Field 10 is F_DATE. Reading a NULL date gives 0.0, so IsNull is what shows whether a date is
    // there.
    EXPECT_TRUE(r->IsNull(10));
    r->SetF_DATE(0.0);
    EXPECT_TRUE(r->IsNull(10)) << "writing 0 leaves the date NULL";
    r->SetF_DATE(EncodeDate(2026, 12, 24));
    r->SetF_TIME(EncodeTime(13, 45, 10, 0));
    r->SetF_STD_MEASURING(-7);
    // 2^40 does not fit 32 bits; a path that narrowed the value would read back 0.
    r->SetK_WORK_STEP_ID(int64_t(1) << 40);
    r->SetF_WBE(true);
    r->SetF_VALUE("0,42");
    r->Save(true);
    int64_t rid = r->GetInt64(0);
    AwCDatabase third;
    // The cast relies on class number 263 being AwCEI_TRI_Result, since GetRecord answers the base
    // type.
    auto* rb = static_cast<AwCEI_TRI_Result*>(third.GetRecord(263, AW::CRoKey().AddInt64(rid)));
    ASSERT_NE(rb, nullptr);
    // A date is a whole number of days and is compared as a double up to rounding. A time is a
    // fraction of a day, and its tolerance of 1e-9 days is about 86 microseconds.
    EXPECT_DOUBLE_EQ(rb->GetF_DATE().Val, EncodeDate(2026, 12, 24).Val);
    EXPECT_NEAR(rb->GetF_TIME().Val, EncodeTime(13, 45, 10, 0).Val, 1e-9);
    EXPECT_EQ(rb->GetF_STD_MEASURING(), -7);
    EXPECT_EQ(rb->GetInt64(25), int64_t(1) << 40);
    EXPECT_TRUE(rb->GetBoolean(26));
    EXPECT_EQ(rb->GetF_VALUE(), AnsiString("0,42"));
    // Differs from the 0 written above: here the field already holds a stored date, which has to
    // be cleared.
    rb->SetF_DATE(0.0);
    rb->Save(true);
    EXPECT_TRUE(rb->IsNull(10)) << "0 clears a stored date";

    // A date and time: read whole with kind 2, and as its date and its time with kinds 0 and 1.
    AwCEI_RCD* rcd = AwCEI_RCD::Create(db);
    EXPECT_EQ(rcd->GetF_LAST_TEST().Val, 0.0);
    // Days and fraction add up to one value: 17:05:00.250 is 61500.25 of 86400 seconds, about
    // 0.71181 of a day. The tolerance below is fine enough to notice the loss of the 250
    // milliseconds.
    double when = EncodeDate(2026, 6, 30).Val + EncodeTime(17, 5, 0, 250).Val;
    rcd->SetF_LAST_TEST(when);
    rcd->Save(true);
    AwCDatabase fourth;
    auto* rcdBack = AwCEI_RCD::FindById(fourth, rcd->GetK_ID());
    ASSERT_NE(rcdBack, nullptr);
    EXPECT_NEAR(rcdBack->GetF_LAST_TEST().Val, when, 1e-9);
    EXPECT_DOUBLE_EQ(rcdBack->GetDateTime(8, 0).Val, EncodeDate(2026, 6, 30).Val);
    EXPECT_NEAR(rcdBack->GetDateTime(8, 1).Val, EncodeTime(17, 5, 0, 250).Val, 1e-9);
    rcdBack->SetF_LAST_TEST(0.0);
    EXPECT_EQ(rcdBack->GetF_LAST_TEST().Val, 0.0);
    EXPECT_TRUE(rcdBack->IsNull(8));
}

TEST_F(Records, VariantsCarryTheKindOfTheirField) {
    AwCDatabase db;
    AwCEI_TRI_Result* r = AwCEI_TRI_Result::Create(db);
    r->SetF_DSGN("RISO");
    r->SetF_CATEGORY(3);
    r->SetF_WBE(true);
    r->SetF_DATE(EncodeDate(2026, 1, 2));
    // The variant's type follows the field, not the setter: the text was set as 8-bit characters
    // and comes back as a Unicode string. A number, a flag, a 64-bit id and a date keep their own
    // variant types.
    EXPECT_EQ(r->GetVariant(17), Variant(UnicodeString(u"RISO")));
    EXPECT_EQ(r->GetVariant(15), Variant(3));
    EXPECT_EQ(r->GetVariant(26), Variant(true));
    EXPECT_EQ(r->GetVariant(0), Variant(r->GetInt64(0)));
    EXPECT_EQ(r->GetVariant(10).Type(), System::varDate);
    // Field 11, the time, was not set, and gives a Null variant instead of a zero time.
    EXPECT_TRUE(r->GetVariant(11).IsNull());
}

TEST_F(Records, FieldsAndReferencesOutsideTheTableAreRefused) {
    AwCDatabase db;
    AwCCustomer* c = AwCCustomer::Create(db);
    // A customer has the fields 0 to 3. A wrong number throws instead of answering 0, so it cannot
    // be mistaken for an empty field.
    EXPECT_THROW(c->GetInteger(99), Exception);
    EXPECT_THROW(c->GetObject(0), Exception);
    EXPECT_THROW(db.CreateRecord(34), Exception) << "no class 34";
    EXPECT_THROW(db.CreateRecord(16), Exception) << "a list class has no records of its own";
}

TEST_F(Records, LoadRecordCountMismatchAnswersNullWithoutAskingTheHost) {
    AwCDatabase db;
    AW::CRoKey key;
    // Key values and field numbers are paired by position. Two values against one number leave the
    // second without a field, and the answer is null, not an exception.
    key.AddInt(1).AddInt(2);
    AW::CRoFieldNos one;
    one.Add(0);
    // Class 34 has no table: the host would raise an exception if it were asked.
    EXPECT_EQ(db.LoadRecord(34, key, one), nullptr);
}

TEST_F(Records, LoadRecordCoercesTextsToTheFieldKinds) {
    // The texts below are read by the regional settings, so the defaults are set first: day,
    // month, year with dots.
    SetRegionalSettings(DefaultRegionalSettings());
    AwCDatabase db;
    AwCEI_TestReport* report = AwCEI_TestReport::Create(db);
    report->Save(true);
    AwCEI_Circuit* part = AwCEI_Circuit::Create(db);
    part->Save(true);
    AwCEI_TRI_Result* r = AwCEI_TRI_Result::Create(db);
    r->SetTestReport(report);
    r->SetFacilityTreePart(part);
    r->SetF_DSGN("RISO");
    r->SetF_DATE(EncodeDate(2026, 3, 5));
    r->SetF_TIME(EncodeTime(9, 7, 30, 0));
    r->SetF_CATEGORY(3);
    r->SetF_VALUE(">999");
    r->SetF_UNIT("MOhm");
    r->Save(true);

    // Single digits match as well as padded ones, because the text is turned into a date or time
    // before it is compared. A time without seconds does not match 09:07:30. A day that does not
    // exist and plain garbage find nothing, and they must not throw.
    struct Case {
        const char* date;
        const char* time;
        bool found;
    } cases[] = {
        {"05.03.2026", "09:07:30", true},
        {"5.3.2026", "9:07:30", true},
        {"06.03.2026", "09:07:30", false},
        {"05.03.2026", "09:07", false},
        {"31.02.2026", "09:07:30", false},
        {"garbage", "09:07:30", false},
    };
    for (const Case& k : cases) {
        AW::CRoKey key;
        // The order of the values follows the field numbers added below: 1 and 6 are the two
        // references, 17 the designation, 10 the date, 11 the time, 15 the category, 22 the value
        // and 23 the unit.
        key.AddInt64(report->GetK_ID()).AddInt64(part->GetK_ID()).AddAString("RISO").AddAString(k.date);
        key.AddAString(k.time).AddInt(3).AddAString(">999").AddAString("MOhm");
        AW::CRoFieldNos fields;
        fields.Add(1).Add(6).Add(17).Add(10).Add(11).Add(15).Add(22).Add(23);
        // Comparing pointers is enough, since this database answers a record it already holds with
        // the same object.
        EXPECT_EQ(db.LoadRecord(263, key, fields) == r, k.found) << k.date << " " << k.time;
    }

    // Integers given as text: the cable table searched by lead count, cross section, designation.
    AwCEI_CableType* cable = AwCEI_CableType::Create(db);
    cable->SetF_LEAD_COUNT(3);
    cable->SetF_LEAD_CROSS_SECTION("1,5");
    cable->SetF_CABLE_DSGN("NYM-J");
    cable->Save(true);
    // Field 34 is an integer, so the three spellings are converted to 3 before the search.
    // Compared as text, " 3" and "03" would miss the record.
    for (const char* count : {"3", " 3", "03"}) {
        AW::CRoKey key;
        key.AddAString(count).AddAString("1,5").AddAString("NYM-J");
        AW::CRoFieldNos fields;
        fields.Add(34).Add(35).Add(33);
        EXPECT_EQ(db.LoadRecord(164, key, fields), cable) << count;
    }
    AW::CRoKey bad;
    // A text that is no number makes the lookup find nothing; it is not read as 0 and does not
    // throw.
    bad.AddAString("three").AddAString("1,5").AddAString("NYM-J");
    AW::CRoFieldNos fields;
    fields.Add(34).Add(35).Add(33);
    EXPECT_EQ(db.LoadRecord(164, bad, fields), nullptr);
}

TEST_F(Records, RegionalDateOrderIsFollowed) {
    RegionalSettings rs = DefaultRegionalSettings();
    rs.shortDateFormat = u"M/d/yyyy";
    rs.dateSeparator = u'/';
    SetRegionalSettings(rs);
    AwCDatabase db;
    AwCEI_TRI_Defect* d = AwCEI_TRI_Defect::Create(db);
    d->SetF_DATE(EncodeDate(2026, 3, 5));
    d->Save(true);
    AW::CRoKey key;
    // Ambiguous on purpose: with month first this is 5 March, the stored date, and with day first
    // it would be 3 May and find nothing.
    key.AddAString("3/5/2026");
    AW::CRoFieldNos f;
    f.Add(10);
    EXPECT_EQ(db.LoadRecord(260, key, f), d);
    // The settings outlive the test, so they are put back for those that follow.
    ResetRegionalSettings();
}

TEST_F(Records, RollbackLeavesTheFileAsItWas) {
    testing_support::TempFolder folder;
    std::string file = folder / "host.sqlite";
    // Replaces the in-memory database of the fixture, which would lose its content when it is
    // opened again further down.
    host::db::Open(file);
    int64_t kept = 0, dropped = 0;
    {
        AwCDatabase db;
        db.ClearCaches();
        db.StartTransaction();
        AwCCustomer* c = AwCCustomer::Create(db);
        c->SetCUST_NO("1");
        c->Save(true);
        kept = c->GetCUST_ID();
        db.Commit();
        db.Refresh(1);

        db.StartTransaction();
        // The second transaction makes one new record and changes one that is already committed,
        // so the rollback has both an insert and an update to undo. Afterwards c must show "1"
        // again through the same object.
        AwCCustomer* d = AwCCustomer::Create(db);
        d->SetCUST_NO("2");
        d->Save(true);
        dropped = d->GetCUST_ID();
        c->SetCUST_NO("changed");
        c->Save(true);
        db.Rollback();
        EXPECT_EQ(c->GetCUST_NO(), AnsiString("1")) << "a record kept is read afresh";
        EXPECT_EQ(AwCCustomer::FindById(db, dropped), nullptr);
    }
    // Opening the file again reads what was really written, with the earlier database object
    // already destroyed by the end of the block.
    host::db::Open(file);
    AwCDatabase db;
    ASSERT_NE(AwCCustomer::FindById(db, kept), nullptr);
    EXPECT_EQ(AwCCustomer::FindById(db, kept)->GetCUST_NO(), AnsiString("1"));
    EXPECT_EQ(AwCCustomer::FindById(db, dropped), nullptr);
    EXPECT_EQ(db.GetRecordCount(1, 1), 1);
    // The fixture empties the list before the test, so it can be compared as a whole. It shows the
    // two notifications made here, while the transaction calls leave no entry.
    EXPECT_EQ(host::db::RecordedCalls(), (std::vector<std::string>{"ClearCaches", "Refresh 1"}));
}

TEST_F(Records, NestedTransactionIsRefused) {
    AwCDatabase db;
    db.StartTransaction();
    EXPECT_THROW(db.StartTransaction(), Exception);
    // The refused second start leaves the first transaction open, so it still has to be ended.
    db.Rollback();
}

TEST_F(Records, PartNumbersFollowTheFacilityCountersPastCollisions) {
    AwCDatabase db;
    AwCCustomer* customer = AwCCustomer::Create(db);
    customer->Save(true);
    AwCEI_Facility* f = AwCEI_Facility::Create(db);
    f->SetCustomer(customer);
    f->SetF_NO("1");
    f->Save(true);
    int64_t fid = f->GetK_ID();

    // The calls themselves advance the counter: two calls for kind 4 give 1 and 2 without a part
    // being stored.
    EXPECT_EQ(db.GenFacilityPartNo(fid, 4), UnicodeString(u"1"));
    EXPECT_EQ(db.GenFacilityPartNo(fid, 4), UnicodeString(u"2"));
    EXPECT_EQ(db.GenFacilityPartNo(fid, 8), UnicodeString(u"1")) << "each part kind counts on its own";
    // The caller found number 3 taken: it raises the counter, saves and asks again.
    f->SetF_LOCATION_NO_GEN(10);
    f->Save(true);
    EXPECT_EQ(db.GenFacilityPartNo(fid, 4), UnicodeString(u"11"));
    EXPECT_THROW(db.GenFacilityPartNo(fid + 99, 4), Exception);

    // Facility numbers skip those the customer's facilities already have.
    AwCEI_Facility* g = AwCEI_Facility::Create(db);
    g->SetCustomer(customer);
    g->SetF_NO("2");
    g->Save(true);
    // The customer has facilities 1 and 2, so 3 is the first free number. The next call gives 4
    // although no facility 3 was saved: a number given out is not offered again.
    EXPECT_EQ(db.GenFacilityNo(customer->GetCUST_ID()), UnicodeString(u"3"));
    EXPECT_EQ(db.GenFacilityNo(customer->GetCUST_ID()), UnicodeString(u"4"));
}

TEST_F(Records, PrivilegesComeFromTheRightsFile) {
    AwCDatabase db;
    EXPECT_TRUE(db.HasPrivilege(263, 2)) << "without a rights file every privilege is held";
    testing_support::TempFolder folder;
    std::string file = folder / "rights.txt";
    // The line with the star holds for tables without a line of their own. A table's own line
    // replaces it and adds nothing to it: class 263 has privilege 1 but not 2 or 5, class 255 has
    // none, and class 1 falls back to 1, 2 and 5. Tables may be given by name or by number.
    std::ofstream(file) << "# privileges per table\n* = 1, 2, 5\nAwCEI_TRI_Result = 1\n255 = none\n";
    host::db::LoadRights(file);
    struct Case {
        int cls, kind;
        bool held;
    } cases[] = {{263, 1, true}, {263, 2, false}, {263, 5, false}, {255, 1, false}, {1, 5, true}, {1, 3, false}};
    for (const Case& k : cases) EXPECT_EQ(db.HasPrivilege(k.cls, k.kind), k.held) << k.cls << "/" << k.kind;
    // Opening the file again empties it, so the unknown table name is its whole content. Loading
    // throws instead of skipping the line.
    std::ofstream(file) << "NoSuchTable = 1\n";
    EXPECT_THROW(host::db::LoadRights(file), Exception);
}

TEST_F(Records, CursorWalksEveryRecordOfATable) {
    AwCDatabase db;
    const char* names[] = {"Ada", "Bert", "Cleo"};
    for (const char* n : names) {
        // Class 130 is created by number, which answers the base type; field 2 is the first name
        // that GetF_FIRST_NAME reads further down.
        AW::ARoObject* e = db.CreateRecord(130);
        e->SetAString(2, n);
        e->Save(true);
    }
    AW::CRoCursor cursor(db, 130);
    EXPECT_EQ(cursor.getDatabase(), &db);
    ASSERT_EQ(cursor.getDatabase()->GetRecordCount(130, 1), 3);
    cursor.Open1(1, true);
    std::vector<AnsiString> seen;
    while (!cursor.isEof()) {
        // The current record may be null and is then passed over; Next is still called, or the
        // loop would not end.
        auto* e = static_cast<AwCEmployee*>(cursor.getCurRecord());
        if (e) seen.push_back(e->GetF_FIRST_NAME());
        cursor.Next();
    }
    EXPECT_EQ(seen, (std::vector<AnsiString>{"Ada", "Bert", "Cleo"}));
    cursor.Close();
    // A closed cursor counts as being at its end, so a loop of this form would stop at once.
    EXPECT_TRUE(cursor.isEof());
}

TEST_F(Records, ANewDatabaseHasTheLookupRowsTheImportExpects) {
    AwCDatabase db;
    AW::CRoCursor kinds(db, 277);
    kinds.Open1(0, false);
    std::vector<AnsiString> names;
    for (; !kinds.isEof(); kinds.Next()) {
        auto* k = static_cast<AwCEI_TaskKind*>(kinds.getCurRecord());
        // Kinds of category 1 are left out, so the comparison covers the names and the order of
        // the others.
        if (k->GetF_CATEGORY() != 1) names.push_back(k->GetF_DSGN());
    }
    kinds.Close();
    EXPECT_EQ(names, (std::vector<AnsiString>{"BROVEK", "\xD6VE"}));
    AW::CRoKey dash;
    // Class 270 must come with a row whose field 1 is a single dash, so that a defect without a
    // group still finds one to refer to.
    dash.AddAString("-");
    AW::CRoFieldNos f;
    f.Add(1);
    EXPECT_NE(db.LoadRecord(270, dash, f), nullptr) << "the defect group of defects without one";
}

TEST_F(Records, ListsHoldTheRecordsThatReferToTheirOwner) {
    AwCDatabase db;
    AwCEI_TestReport* report = AwCEI_TestReport::Create(db);
    report->Save(true);
    AwCEI_TRI_GroupList* groups = report->GetTRI_Groups();
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->GetCount(), 0);
    AwCEI_TRI_Group* g = AwCEI_TRI_Group::Create(db);
    g->SetF_DSGN("Allgemein");
    g->SetTestReport(report);
    // The group both refers to the report and is added to its list by hand, yet it counts once.
    // The list had been fetched before the group existed, so it must take up the new item.
    groups->AddItem(g);
    g->Save(true);
    EXPECT_EQ(groups->GetCount(), 1);
    EXPECT_EQ(static_cast<AW::ARoObject*>(groups->GetItem(0)), static_cast<AW::ARoObject*>(g));
    // An index past the end answers null and does not throw, unlike a wrong field number.
    EXPECT_EQ(groups->GetItem(1), nullptr);

    // A distributor's circuits are the circuits whose distributor it is.
    AwCEI_Distributor* dist = AwCEI_Distributor::Create(db);
    dist->Save(true);
    for (const char* no : {"1", "2"}) {
        AwCEI_Circuit* c = AwCEI_Circuit::Create(db);
        c->SetF_NO(no);
        // No AddItem here: setting the reference and saving is enough for the circuit to appear in
        // the distributor's list, which is fetched afterwards.
        c->SetDistributor(dist);
        c->Save(true);
    }
    AwCEI_Circuits* circuits = dist->GetCircuits();
    ASSERT_EQ(circuits->GetCount(), 2);
    EXPECT_EQ(circuits->GetItem(1)->GetF_NO(), AnsiString("2"));
    EXPECT_EQ(circuits->GetItem(0)->GetDistributor(), dist);
    EXPECT_EQ(dist->GetRCDs()->GetCount(), 0);
}

TEST_F(Records, ReferencesAreTypedNullWhenEmptyAndCheckedWhenSet) {
    AwCDatabase db;
    AwCEI_Circuit* c = AwCEI_Circuit::Create(db);
    EXPECT_EQ(c->GetDistributor(), nullptr);
    EXPECT_EQ(c->GetCableType(), nullptr);
    AwCEI_CableType* cable = AwCEI_CableType::Create(db);
    cable->Save(true);
    c->SetCableType(cable);
    EXPECT_EQ(c->GetCableType(), cable);
    c->SetCableType(nullptr);
    EXPECT_EQ(c->GetCableType(), nullptr);
    AwCCustomer* wrong = AwCCustomer::Create(db);
    // SetCableType would not compile with a customer, so the numbered setter is used to reach the
    // check made at run time.
    EXPECT_THROW(c->SetObject(4, wrong), Exception) << "a customer is no cable type";

    // A reference to a base takes any table of it, and answers the record's own class.
    AwCEI_Equipment* eq = AwCEI_Equipment::Create(db);
    eq->SetF_NO("E7");
    eq->Save(true);
    AwCEI_TRI_Result* r = AwCEI_TRI_Result::Create(db);
    r->SetFacilityTreePart(eq);
    // The reference is declared with the base type, but the object behind it is the equipment
    // itself. The dynamic_cast below proves it, and fields of the base can be read without knowing
    // the table.
    AwAEI_FacilityTreePart* part = r->GetFacilityTreePart();
    ASSERT_NE(part, nullptr);
    EXPECT_NE(dynamic_cast<AwCEI_Equipment*>(part), nullptr);
    EXPECT_EQ(part->GetF_NO(), AnsiString("E7"));
}

TEST_F(Records, ExecSqlRunsOneStatementOfTheAddIn) {
    AwCDatabase db;
    // The semicolon at the end is accepted, since no second statement follows it.
    EXPECT_TRUE(db.ExecSQL(u"INSERT INTO LU_EI_STD_MEASURING (K_ID, F_DSGN, F_GROUP_DSGN, F_ACRONYM, F_UNIT, F_CUSTOM, "
                           u"F_VALUE_TYPE) VALUES (912, 'Schleifenimpedanz', 'Z', 'ZS', 'Ohm', 0, 1);",
                           true));
    AW::CRoKey key;
    key.AddInt(912);
    AW::CRoFieldNos f;
    f.Add(0);
    auto* m = static_cast<AwCEI_LuStdMeasuring*>(db.LoadRecord(161, key, f));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetF_DSGN(), AnsiString("Schleifenimpedanz"));
    // Two statements in one text are refused before the first one runs; otherwise the DELETE would
    // have removed row 912.
    EXPECT_FALSE(db.ExecSQL(u"DELETE FROM LU_EI_STD_MEASURING; DROP TABLE EI_Facility", true));
    EXPECT_NE(db.LoadRecord(161, key, f), nullptr) << "nothing of a refused text ran";
    // A faulty statement answers false and does not throw, so a caller has to look at the result.
    EXPECT_FALSE(db.ExecSQL(u"SELECT nonsense FROM nowhere", true));
}

TEST_F(Records, ObjectDefinitionNamesTheTableItsFieldsAndKey) {
    AwCDatabase db;
    AwCCustomer* c = AwCCustomer::Create(db);
    AW::CRoObjectDef* def = c->GetObjectDef();
    ASSERT_NE(def, nullptr);
    EXPECT_NE(AwCEI_Facility::Create(db)->GetObjectDef(), def) << "one definition per table";
    EXPECT_EQ(def->GetName(), UnicodeString(u"AwCCustomer"));
    // Four fields, numbered 0 to 3: the key is 0, CUST_NO 2 and MEMO 3, and number 4 throws. An
    // unknown name is milder and answers -1.
    EXPECT_EQ(def->GetFieldCount(), 4);
    EXPECT_EQ(def->GetPrimaryKeyFieldNos().Count(), 1);
    EXPECT_EQ(def->GetPrimaryKeyFieldNos().Item(0), 0);
    EXPECT_EQ(def->GetSecondaryKeyFieldNos().Count(), 0);
    EXPECT_EQ(def->GetFieldNo(u"CUST_NO"), 2);
    EXPECT_EQ(def->GetFieldNo(u"NO_SUCH_FIELD"), -1);
    const AW::CRoFieldDef* fd = def->GetFieldDef(3);
    ASSERT_NE(fd->name, nullptr);
    EXPECT_EQ(std::u16string(fd->name), u"MEMO");
    // Asking twice gives the same entry, so the pointer stays good across repeated calls.
    EXPECT_EQ(def->GetFieldDef(3), fd);
    EXPECT_THROW(def->GetFieldDef(4), Exception);
    EXPECT_EQ(c->GetObjectDef(), def);
    EXPECT_TRUE(c->IsNullByName(u"MEMO"));
}

TEST_F(Records, TextFormsNameTheTableItsKeyAndFields) {
    AwCDatabase db;
    AwCEI_DefectGroup* g = AwCEI_DefectGroup::Create(db);
    g->SetF_DSGN("Leitungen");
    // The host chooses the key, so the expected texts are built from the id read back.
    std::string id = std::to_string(g->GetInt64(0));
    EXPECT_EQ(Written([&](BTL::COutStream& o) { g->WriteKey(o); }), "AwCEI_DefectGroup : {PK : [\"" + id + "\"]}")
        << "no secondary key: no SK part";
    EXPECT_EQ(Written([&](BTL::COutStream& o) { g->WriteFields(o); }),
              "AwCEI_DefectGroup : {K_ID:" + id + ",F_DSGN:\"Leitungen\"}\r\n");
    g->Save(true);
    // The base's forms, reached past the record's own key form.
    EXPECT_EQ(Written([&](BTL::COutStream& o) { g->AW::ARoObject::WriteKey(o); }),
              "AwCEI_DefectGroup : {Key : [\"" + id + "\"]}");

    // Class 6 is the one widened by ManufacturerDefinition: F_DSGN at 2 is its secondary key and
    // F_ACRONYM at 1 has type 15.
    AW::ARoObject* m = db.CreateRecord(6);
    ASSERT_NE(m, nullptr);
    // Gives the field of type 15 a value, so that its absence from the text below is due to its
    // type and not to being NULL.
    m->SetAString(1, "ACM");
    std::string mid = std::to_string(m->GetInt64(0));
    EXPECT_EQ(Written([&](BTL::COutStream& o) { m->WriteKey(o); }),
              "AwCManufacturer : {PK : [\"" + mid + "\"], SK : [\"\"]}")
        << "a secondary-key field reads as text, empty when NULL";
    m->SetAString(2, "Acme \xE4");
    EXPECT_EQ(Written([&](BTL::COutStream& o) { m->WriteKey(o); }),
              "AwCManufacturer : {PK : [\"" + mid + "\"], SK : [\"Acme \xE4\"]}");
    EXPECT_EQ(Written([&](BTL::COutStream& o) { m->WriteFields(o); }),
              "AwCManufacturer : {K_ID:" + mid + ",,F_DSGN:\"Acme \xE4\"}\r\n")
        << "a field of type 15 leaves only its separator";

    AwCEI_TestReport* report = AwCEI_TestReport::Create(db);
    report->Save(true);
    AwCEI_UsedTestEquipments* used = report->GetUsedTestEquipments();
    // Writes the list anew at each call, so the same expression serves for the empty list and the
    // filled one.
    auto items = [&] { return Written([&](BTL::COutStream& o) { used->WriteFields(o); }); };
    EXPECT_EQ(items(), "AwCEI_UsedTestEquipments.L : {Key : ,Items : []}\r\n");
    std::string ids;
    for (int i = 0; i < 3; ++i) {
        AwCEI_UsedTestEquipment* u = AwCEI_UsedTestEquipment::Create(db);
        u->SetTestReport(report);
        u->Save(true);
        // Builds the expected items: a comma stands before the second and third key, not before
        // the first.
        ids += (i ? ",[\"" : "[\"") + std::to_string(u->GetInt64(0)) + "\"]";
    }
    EXPECT_EQ(items(), "AwCEI_UsedTestEquipments.L : {Key : ,Items : [" + ids + "]}\r\n");
    EXPECT_EQ(Written([&](BTL::COutStream& o) { used->WriteKey(o); }), "AwCEI_UsedTestEquipments.L : {Key : }");
    EXPECT_EQ(Written([&](BTL::COutStream& o) { report->GetObjectDef()->WriteName(o); }), "AwCEI_TestReport");
}

TEST_F(Records, KeyHoldsSixteenValuesAndCopies) {
    AW::CRoKey key;
    auto text = [](const AW::CRoKey& k) { return Written([&](BTL::COutStream& o) { k.WriteTo(o); }); };
    // An empty key writes nothing, not even brackets.
    EXPECT_EQ(text(key), "");
    key.AddInt64(42);
    EXPECT_EQ(text(key), "[42]");
    key.AddBool(true).AddAString("a").AddString(u"\u00E9").AddCStr("z");
    EXPECT_EQ(key.Value(1).Type(), UTL::vdtInt) << "a flag is kept as the integer 1";
    EXPECT_EQ(text(key), "[42,1,\"a\",\"\xE9\",\"z\"]");
    // Five values are in the key already, so 0 to 10 fill it to sixteen and the other nine are
    // dropped without an error.
    for (int i = 0; i < 20; ++i) key.AddInt(i);
    EXPECT_EQ(key.Count(), 16);
    AW::CRoKey copy = key;
    EXPECT_EQ(text(copy), text(key));
    EXPECT_EQ(text(copy), "[42,1,\"a\",\"\xE9\",\"z\",0,1,2,3,4,5,6,7,8,9,10]");
    AW::CRoFieldNos nos;
    nos.Add(1).Add(5);
    EXPECT_EQ(nos.Item(1), 5);
    // Positions outside the list answer -1, which cannot be mistaken for a field number, since
    // those start at 0.
    EXPECT_EQ(nos.Item(2), -1);
    EXPECT_EQ(nos.Item(-1), -1);
    int32_t arr[] = {7, 8, 9};
    EXPECT_EQ(AW::CRoFieldNos(arr, 3).Item(2), 9);
    // A null array with a count of 3 gives an empty list instead of reading through the pointer.
    EXPECT_EQ(AW::CRoFieldNos(nullptr, 3).Count(), 0);
}

TEST_F(Records, DatabaseEntriesAnswerTheHost) {
    auto& s = *HostEnvironment::session;
    auto version = s.EntryAs<int32_t (*)(intptr_t)>("CRoDatabase", "GetVersion");
    auto defNo = s.EntryAs<int32_t (*)(intptr_t)>("CRoDatabase", "GetAddInDBDefNo");
    auto newRo = s.EntryAs<int32_t (*)(void*, intptr_t)>("CRoDatabase", "NewRoObject");
    auto del = s.EntryAs<void (*)(void*)>("CRoDatabase", "DelObject");
    ASSERT_TRUE(version && defNo && newRo && del);
    EXPECT_EQ(version(0), 110);
    EXPECT_EQ(defNo(77), 11904);
    AW::CRoDatabase plain;
    EXPECT_EQ(newRo(&plain, 1), 0) << "a plain database makes no wrappers";
    del(nullptr);
    size_t before = host::LiveRecordObjects();
    // Allocated with new because the DelObject entry deletes it. Creating it makes one host
    // object, which the count of live objects shows.
    auto* byHost = new AW::CRoDatabase(0, true);
    EXPECT_EQ(host::LiveRecordObjects(), before + 1);
    // The host dropped its half: deleting sends no "DelLink", the host object stays the host's.
    del(byHost);
    EXPECT_EQ(host::LiveRecordObjects(), before + 1);
    // The plain database still works: its records are plain record objects.
    AW::ARoObject* r = plain.CreateRecord(1);
    ASSERT_NE(r, nullptr);
    // Without wrappers for the tables, class 1 comes as a plain record object, and its fields can
    // be reached by number only.
    EXPECT_EQ(dynamic_cast<AwCCustomer*>(r), nullptr);
    r->SetAString(2, "plain");
    EXPECT_EQ(r->GetAString(2), AnsiString("plain"));
}

TEST_F(Records, DestroyingADatabaseReleasesWhatItHandedOut) {
    size_t before = host::LiveRecordObjects();
    {
        AwCDatabase db;
        AwCEI_TestReport* report = AwCEI_TestReport::Create(db);
        report->Save(true);
        // Called for its side effect: the list becomes a fourth host object beside the database,
        // the report and the customer, so the count rises by more than 3.
        report->GetTRI_Results();
        AwCCustomer::Create(db);
        EXPECT_GT(host::LiveRecordObjects(), before + 3);
    }
    // Measured after the block, when the database is gone. The customer was not saved, and it is
    // released all the same.
    EXPECT_EQ(host::LiveRecordObjects(), before);
}

}  // namespace
