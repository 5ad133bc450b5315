// The record copier: the host's hook entries reach the copier's virtual hooks, and the default
// hooks hand each step back to the host.
#include "HostFixture.h"
#include "hostdb/AW_CRoDbToDbDataCopier.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "platform/vcl/Exceptions.h"

namespace {

using namespace hostdb_test;
using namespace ZVRO;

using Copier = HostDb;

// Records what arrives at the hook and answers 7, a value that shows the override ran. It does not
// call the base, so no copy is asked of the host.
struct Watching : AW::CRoDbToDbDataCopier {
    Watching() : AW::CRoDbToDbDataCopier(0, true) {}
    int32_t DoCopyRecord(AW::ARoObject* source, bool flag) override {
        seenSource = source;
        seenFlag = flag;
        return 7;
    }
    AW::ARoObject* seenSource = nullptr;
    bool seenFlag = false;
};

TEST_F(Copier, EntriesCallTheHooksThroughTheVirtualTable) {
    auto& s = *HostEnvironment::session;
    auto doCopyRecord = s.EntryAs<int32_t (*)(void*, void*, intptr_t)>("CRoDbToDbDataCopier", "DoCopyRecord");
    auto beforeCommit = s.EntryAs<int32_t (*)(void*)>("CRoDbToDbDataCopier", "BeforeCommit");
    ASSERT_TRUE(doCopyRecord && beforeCommit);
    AwCDatabase db;
    AwCCustomer* c = AwCCustomer::Create(db);
    Watching w;
    // The entries take a void pointer, which loses the type. The object is therefore converted to
    // the copier base first, the type through which the entry makes its virtual call.
    AW::CRoDbToDbDataCopier* asBase = &w;
    // 0x101 has low byte 0x01, so the flag is true. 0x100 below has low byte 0x00 and must give
    // false, although the whole number is not zero.
    EXPECT_EQ(doCopyRecord(asBase, c, 0x101), 7);
    EXPECT_EQ(w.seenSource, c);
    EXPECT_TRUE(w.seenFlag) << "only the low byte carries the flag";
    EXPECT_EQ(doCopyRecord(asBase, c, 0x100), 7);
    EXPECT_FALSE(w.seenFlag);
    EXPECT_EQ(beforeCommit(asBase), 1) << "the default hook answers what the host answers";
}

TEST_F(Copier, DefaultHooksLetTheHostCopyFieldsAndReferences) {
    AwCDatabase db;
    AwCCustomer* cust = AwCCustomer::Create(db);
    cust->Save(true);
    AwCEI_Facility* from = AwCEI_Facility::Create(db);
    from->SetF_NO("9");
    from->SetF_DSGN("Halle");
    from->SetCustomer(cust);
    AwCEI_Facility* to = AwCEI_Facility::Create(db);
    AW::CRoDbToDbDataCopier copier(0, true);
    // Copying fields leaves two things of the target alone: its own key and its customer. The
    // customer arrives with DoCopyReference for reference 0, so a full copy needs both steps.
    EXPECT_EQ(copier.DoCopyFields(from, to), 1);
    EXPECT_EQ(to->GetF_DSGN(), AnsiString("Halle"));
    EXPECT_NE(to->GetK_ID(), from->GetK_ID()) << "the key is the target's own";
    EXPECT_EQ(to->GetCustomer(), nullptr) << "references are a step of their own";
    EXPECT_EQ(copier.DoCopyReference(from, to, 0), 1);
    EXPECT_EQ(to->GetCustomer(), cust);
    EXPECT_EQ(copier.DoAfterCopyRecord(from, nullptr), 1);
    AwCCustomer* other = AwCCustomer::Create(db);
    // Field numbers mean different fields in different tables, so a customer as the target of a
    // facility is refused with an exception.
    EXPECT_THROW(copier.DoCopyFields(from, other), Exception) << "records of two tables";
}

}  // namespace
