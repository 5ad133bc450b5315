// The generated wrappers: the class table, the shared field-number caches of the bases, the
// indexed accessors and the finders the import uses.
#include <typeinfo>

#include "HostFixture.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "platform/vcl/Exceptions.h"

namespace {

using namespace hostdb_test;
using namespace ZVRO;

using Wrappers = HostDb;

// Walks the class numbers from 0 up to kClassCount and sorts each into one of two counts: a
// wrapper was made, or NewRoObject gave null. A number without a wrapper must also have an empty
// class name, so the two tables have to agree on the gaps.
TEST_F(Wrappers, ClassTableMakesTheWrapperOfEveryClassNumber) {
    AwCDatabase db;
    int made = 0, none = 0;
    for (int cls = 0; cls < kClassCount; ++cls) {
        AW::ARoObject* o = db.NewRoObject(cls);
        if (!o) {
            ++none;
            EXPECT_STREQ(ClassName(cls), "") << cls;
            continue;
        }
        ++made;
        // The text of typeid's name is left to the compiler and may carry mangling around the
        // class name, so the check looks for the class name inside it and not for equality.
        std::string name = typeid(*o).name();
        EXPECT_NE(name.find(ClassName(cls)), std::string::npos) << cls << " made a " << name;
        delete o;  // the add-in's own object: released through "DelLink"
    }
    // The two counts add up to 585, which is the number of passes through the loop. The numbers
    // therefore run from 0 to 584, and 585 is the first one past the end, where null is expected.
    // A class added to the table changes these figures.
    EXPECT_EQ(made, 549);
    EXPECT_EQ(none, 36);
    EXPECT_EQ(db.NewRoObject(585), nullptr);

    struct Case {
        int cls;
        bool isRecord;
    } kinds[] = {{1, true}, {16, false}, {132, false}, {227, false}, {489, false}, {437, false}, {420, true}};
    // The two casts expect opposite answers, so an object has to be a record or a container and
    // not both. A null object fails too, since one of the two casts must succeed in either kind of
    // case.
    for (const Case& k : kinds) {
        AW::ARoObject* o = db.NewRoObject(k.cls);
        EXPECT_EQ(dynamic_cast<AW::CRoRecord*>(o) != nullptr, k.isRecord) << k.cls;
        EXPECT_EQ(dynamic_cast<AW::CRoContainer*>(o) != nullptr, !k.isRecord) << k.cls;
        delete o;
    }
}

// Checks the inheritance by casts in both directions: 562 must reach AwAScript by way of the
// multi-language base, while 565 must reach AwAScript without it. The negative casts keep the
// shorter chains from growing a base unnoticed.
TEST_F(Wrappers, AbstractBasesFormTheirChains) {
    AwCDatabase db;
    AW::ARoObject* trigger = db.NewRoObject(562);
    EXPECT_NE(dynamic_cast<AwATabScriptBase*>(trigger), nullptr);
    EXPECT_NE(dynamic_cast<AwAMultiLanguageScript*>(trigger), nullptr);
    EXPECT_NE(dynamic_cast<AwAScript*>(trigger), nullptr);
    AW::ARoObject* init = db.NewRoObject(565);
    EXPECT_NE(dynamic_cast<AwAScript*>(init), nullptr);
    EXPECT_EQ(dynamic_cast<AwAMultiLanguageScript*>(init), nullptr);
    AW::ARoObject* mTaskKind = db.NewRoObject(538);
    EXPECT_NE(dynamic_cast<AwATaskKind*>(mTaskKind), nullptr);
    AW::ARoObject* mGroup = db.NewRoObject(406);
    EXPECT_EQ(dynamic_cast<AwACB_TestStepGroup*>(mGroup), nullptr);
    AW::ARoObject* qStep = db.NewRoObject(521);
    EXPECT_NE(dynamic_cast<AwACB_WorkStep*>(qStep), nullptr);
    for (AW::ARoObject* o : {trigger, init, mTaskKind, mGroup, qStep}) delete o;
}

// CreateRecord returns a base pointer, and other tests here turn it into the table's wrapper with
// an unchecked static_cast. The dynamic_cast here proves for two tables that the object really has
// that type.
TEST_F(Wrappers, HostHandsOutTheWrapperOfTheTable) {
    AwCDatabase db;
    AW::ARoObject* o = db.CreateRecord(244);
    EXPECT_NE(dynamic_cast<AwCEI_Facility*>(o), nullptr);
    EXPECT_NE(dynamic_cast<AwCEI_RCD*>(db.CreateRecord(224)), nullptr);
}

// Values are written by the named setters of the base and read back by plain field number, or the
// other way round. A shared number that did not fit one of the tables would show as a value in the
// wrong field.
TEST_F(Wrappers, BaseAccessorsShareOneFieldNumberAcrossTables) {
    AwCDatabase db;
    // Tree parts: the base's F_NO and F_DSGN serve every table on it.
    AwCEI_Location* loc = AwCEI_Location::Create(db);
    AwCEI_Distributor* dist = AwCEI_Distributor::Create(db);
    AwCEI_Equipment* eq = AwCEI_Equipment::Create(db);
    // The three pointers have different types, so the list needs its element type spelled out; a
    // bare braced list would not compile here.
    for (AwAEI_FacilityTreePart* p : std::initializer_list<AwAEI_FacilityTreePart*>{loc, dist, eq}) {
        p->SetF_NO("N");
        p->SetF_DSGN("D");
        p->SetF_MEMO("M");
        p->SetK_FACILITY_TREE_ID(5);
    }
    for (AwAEI_FacilityTreePart* p : std::initializer_list<AwAEI_FacilityTreePart*>{loc, dist, eq}) {
        EXPECT_EQ(p->GetAString(5), AnsiString("N"));
        EXPECT_EQ(p->GetAString(6), AnsiString("D"));
        EXPECT_EQ(p->GetInt64(1), 5);
    }
    // Report items: results and defect items keep their shared fields at the same numbers.
    AwCEI_TRI_Result* r = AwCEI_TRI_Result::Create(db);
    AwCEI_TRI_Defect* d = AwCEI_TRI_Defect::Create(db);
    r->SetF_TIME(EncodeTime(8, 0, 0, 0));
    d->SetF_TIME(EncodeTime(9, 0, 0, 0));
    // Times are fractions of a day: 9:00 is 0.375, 8:00 is a third and has no exact binary form.
    // The tolerance of 1e-9 days is less than a tenth of a millisecond.
    EXPECT_NEAR(d->GetDateTime(11, 1).Val, EncodeTime(9, 0, 0, 0).Val, 1e-9);
    EXPECT_NEAR(r->GetF_TIME().Val, EncodeTime(8, 0, 0, 0).Val, 1e-9);
    // Type tables: F_DSGN at 2 in each.
    AwCEI_RCD_Type* rt = AwCEI_RCD_Type::Create(db);
    AwCEI_CableType* ct = AwCEI_CableType::Create(db);
    rt->SetF_DSGN("RCD A");
    ct->SetF_DSGN("NYM");
    EXPECT_EQ(ct->GetAString(2), AnsiString("NYM"));
    EXPECT_EQ(rt->GetF_DSGN(), AnsiString("RCD A"));
}

TEST_F(Wrappers, IndexedAccessorsReachTheRunOfFields) {
    AwCDatabase db;
    AwCEI_Task* task = static_cast<AwCEI_Task*>(db.CreateRecord(278));
    int first = task->GetFieldNo(u"F_INTERVAL_0");
    int firstUnit = task->GetFieldNo(u"F_INTERVAL_UNIT_0");
    // Each position gets a value of its own, so a wrong offset shows: interval i holds 10 + i,
    // which makes index 7 read 17. The units alternate, 2 at even and -1 at odd positions, hence
    // -1 at index 3 and 2 at index 4.
    for (int i = 0; i < 8; ++i) {
        task->SetInteger(first + i, 10 + i);
        task->SetInteger(firstUnit + i, i % 2 ? -1 : 2);
    }
    EXPECT_EQ(task->GetFieldNo(u"F_INTERVAL_7"), first + 7);
    EXPECT_EQ(task->GetF_INTERVAL_0(0), 10);
    EXPECT_EQ(task->GetF_INTERVAL_0(7), 17);
    EXPECT_EQ(task->GetF_INTERVAL_UNIT_0(3), -1);
    EXPECT_EQ(task->GetF_INTERVAL_UNIT_0(4), 2);

    AwCTestEquipment* te = AwCTestEquipment::Create(db);
    te->SetF_USER_DEF_00(0, "zero");
    te->SetF_USER_DEF_00(2, "two");
    EXPECT_EQ(te->GetAString(te->GetFieldNo(u"F_USER_DEF_02")), AnsiString("two"));
    EXPECT_EQ(te->GetF_USER_DEF_00(0), AnsiString("zero"));
    // A date that was never set reads as 0.0, and setting 0.0 stores NULL, so zero stands for "no
    // date" in both directions.
    EXPECT_EQ(te->GetF_CALIBRATION().Val, 0.0);
    te->SetF_CALIBRATION(0.0);
    EXPECT_TRUE(te->IsNull(te->GetFieldNo(u"F_CALIBRATION")));
}

// Each finder is expected to return the very object that was saved, not a second one with the same
// content. The misses change one part of the key at a time or swap the parts, so a finder that
// left out a field or mixed up their order would return a record where null is expected.
TEST_F(Wrappers, FindersOfTheImportCompareTheirKeyFields) {
    AwCDatabase db;
    // Test equipment: type by manufacturer and type, equipment by type id and serial number.
    AwCTestEquipmentType* type = AwCTestEquipmentType::Create(db);
    type->SetF_MANUFACTURER("KELDRIX");
    type->SetF_TYPE("ZENTA");
    type->Save(true);
    EXPECT_EQ(AwCTestEquipmentType::FindByManufacturerAndType(db, "KELDRIX", "ZENTA"), type);
    EXPECT_EQ(AwCTestEquipmentType::FindByManufacturerAndType(db, "ZENTA", "KELDRIX"), nullptr);
    AwCTestEquipment* te = AwCTestEquipment::Create(db);
    te->SetK_TYPE_ID(type->GetK_ID());
    te->SetF_SERIAL_NO("SN1");
    te->Save(true);
    EXPECT_EQ(AwCTestEquipment::FindByTypeIdAndSerialNo(db, type->GetK_ID(), "SN1"), te);
    EXPECT_EQ(AwCTestEquipment::FindByTypeIdAndSerialNo(db, type->GetK_ID() + 1, "SN1"), nullptr);
    EXPECT_EQ(te->GetTestEquipmentType(), type);

    // Facility by customer and number; parts by tree and number, the tree compared as well.
    AwCCustomer* cust = AwCCustomer::Create(db);
    cust->Save(true);
    AwCEI_Facility* fac = AwCEI_Facility::Create(db);
    fac->SetCustomer(cust);
    fac->SetF_NO("B1");
    fac->Save(true);
    EXPECT_EQ(AwCEI_Facility::FindByCustomerIdAndNo(db, cust->GetCUST_ID(), "B1"), fac);
    EXPECT_EQ(AwCEI_Facility::FindByCustomerIdAndNo(db, cust->GetCUST_ID() + 1, "B1"), nullptr);
    EXPECT_EQ(AwCEI_Facility::FindById(db, fac->GetK_ID()), fac);
    EXPECT_EQ(fac->GetCustomer(), cust);
    AwCEI_FacilityTree* tree1 = AwCEI_FacilityTree::Create(db);
    tree1->Save(true);
    AwCEI_FacilityTree* tree2 = AwCEI_FacilityTree::Create(db);
    tree2->Save(true);
    AwCEI_Location* loc = AwCEI_Location::Create(db);
    loc->SetK_FACILITY_TREE_ID(tree1->GetK_ID());
    loc->SetF_NO("7");
    loc->Save(true);
    EXPECT_EQ(AwCEI_Location::FindByTreeIdAndNo(db, tree1->GetK_ID(), "7"), loc);
    // The second tree exists and has an id of its own, but no location numbered "7". Only the tree
    // id can tell this lookup from the one before.
    EXPECT_EQ(AwCEI_Location::FindByTreeIdAndNo(db, tree2->GetK_ID(), "7"), nullptr);
    EXPECT_EQ(loc->GetFacilityTree(), tree1);
    EXPECT_EQ(AwCEI_Distributor::FindByTreeIdAndNo(db, tree1->GetK_ID(), "7"), nullptr) << "another table";

    // Designations: field 1 in the characteristic table, field 2 in the others.
    AwCEI_OCP_Characteristic* ch = AwCEI_OCP_Characteristic::Create(db);
    ch->SetF_DSGN("B");
    ch->Save(true);
    AwCEI_OCP_Category* cat = AwCEI_OCP_Category::Create(db);
    cat->SetF_DSGN("LS");
    cat->SetF_ACRONYM("-");
    cat->Save(true);
    EXPECT_EQ(AwCEI_OCP_Characteristic::FindByDsgn(db, "B"), ch);
    EXPECT_EQ(AwCEI_OCP_Category::FindByDsgn(db, "LS"), cat);
    // The acronym of the saved category is "-", its designation "LS". A finder that compared the
    // acronym would find the record here.
    EXPECT_EQ(AwCEI_OCP_Category::FindByDsgn(db, "-"), nullptr);
    EXPECT_EQ(AwCEI_EquipmentType::FindByDsgn(db, "B"), nullptr);
}

}  // namespace

namespace {

using namespace hostdb_test;
using namespace ZVRO;

using Caches = HostDb;

TEST_F(Caches, AnAccessorAsksItsFieldNumberOnceForAllTablesOfItsBase) {
    AwCDatabase db;
    AwCEI_PowerUnit* first = static_cast<AwCEI_PowerUnit*>(db.CreateRecord(220));
    AwCEI_SupplyMeter* second = static_cast<AwCEI_SupplyMeter*>(db.CreateRecord(232));
    AwCEI_PowerUnit* third = static_cast<AwCEI_PowerUnit*>(db.CreateRecord(220));
    // No other test reads F_MEMO through the base, so its getter has not asked yet.
    first->SetF_MEMO("A");
    second->SetF_MEMO("B");
    third->SetF_MEMO("C");
    // The count is taken after the three setters, so their lookups are not in it. The first getter
    // call then adds one although a setter of the same field has already run: getter and setter
    // each keep their own number.
    size_t before = host::FieldNoLookups();
    EXPECT_EQ(second->GetF_MEMO(), AnsiString("B"));
    EXPECT_EQ(host::FieldNoLookups(), before + 1);
    EXPECT_EQ(first->GetF_MEMO(), AnsiString("A"));
    EXPECT_EQ(third->GetF_MEMO(), AnsiString("C"));
    EXPECT_EQ(host::FieldNoLookups(), before + 1) << "the first number serves every table of the base";
    second->SetF_MEMO("D");
    EXPECT_EQ(host::FieldNoLookups(), before + 1) << "the setter found its number before";
}

// The interval run has the indexes 0 to 7, so 7 is the last one accepted and 8 the first refused.
// As the fields are numbered one after another, an unchecked index would reach a field outside the
// run.
TEST_F(Caches, RunAccessorsRefuseAnIndexOutsideTheRun) {
    AwCDatabase db;
    auto* task = static_cast<AwCEI_Task*>(db.CreateRecord(278));
    EXPECT_NO_THROW(task->GetF_INTERVAL_0(7));
    EXPECT_THROW(task->GetF_INTERVAL_0(8), EArgumentOutOfRangeException);
    EXPECT_THROW(task->GetF_INTERVAL_UNIT_0(-1), EArgumentOutOfRangeException);
    AwCTestEquipment* te = AwCTestEquipment::Create(db);
    EXPECT_THROW(te->SetF_USER_DEF_00(10, "x"), EArgumentOutOfRangeException);
}

}  // namespace

namespace {

// Takes the SQL that LoadRecordSql builds for a class and a list of field numbers, and asks SQLite
// how it would run it. A lookup that compares another set of fields needs its own row in the
// table.
TEST(Plans, LookupsOfTheImportUseAnIndex) {
    const host::schema::Class& results = host::schema::Classes()[263];
    struct Case {
        const host::schema::Class* cls;
        std::vector<int> fields;
    } cases[] = {
        {&results, {1, 6, 17, 10}},
        {&results, {1, 6, 17, 10, 11, 15, 22, 23}},
        {&host::schema::Classes()[228], {1, 5}},
        {&host::schema::Classes()[244], {1, 9}},
        {&host::schema::Classes()[23], {1, 5}},
        {&host::schema::Classes()[1], {1}},
        // The searches for a free report and tree number, and the type lookups.
        {&host::schema::Classes()[255], {2}},
        {&host::schema::Classes()[246], {2}},
        {&host::schema::Classes()[164], {34, 35, 33}},
        {&host::schema::Classes()[165], {1}},
        {&host::schema::Classes()[166], {2}},
        {&host::schema::Classes()[277], {1}},
    };
    for (const Case& c : cases) {
        std::string plan = host::db::QueryPlan(host::LoadRecordSql(*c.cls, c.fields, {}));
        // In SQLite's plans SEARCH means that only part of a table is visited, and SCAN that it is
        // walked from end to end. A plan can have several steps, so finding SEARCH does not rule
        // out SCAN. INDEX is asked for as well because a search by rowid names the primary key
        // instead.
        EXPECT_NE(plan.find("SEARCH"), std::string::npos) << c.cls->name << ": " << plan;
        EXPECT_NE(plan.find("INDEX"), std::string::npos) << c.cls->name << ": " << plan;
        EXPECT_EQ(plan.find("SCAN"), std::string::npos) << c.cls->name << ": " << plan;
    }
}

}  // namespace
