// The end of an add-in session: what the host still holds of the add-in's objects goes back to
// the add-in through its entries, so that nothing of them outlives the session. A program of its
// own, since the session it ends is the one of the whole process.
#include <gtest/gtest.h>

#include <memory>

#include "host/AddInSession.h"
#include "host/HostApp.h"
#include "host/HostDatabase.h"
#include "host/RecordObjects.h"
#include "hostdb/AW_CRoObjectDef.h"
#include "hostdb/ZVRO_AwCDatabase.h"

namespace {

using namespace ZVRO;

TEST(SessionEnd, TheRecordsAndDefinitionsTheHostHoldsGoBackToTheAddIn) {
    host::RegisterAddInMethods();
    host::RegisterRecordObjectMethods();
    auto session = std::make_unique<host::AddInSession>(ZENTA_ADDIN_PATH);
    ASSERT_TRUE(session->Bind());
    host::db::Open(":memory:");
    const size_t before = host::LiveRecordObjects();

    auto db = std::make_unique<AwCDatabase>();
    AwCCustomer* customer = AwCCustomer::Create(*db);
    customer->SetCUST_NO("4711");
    customer->Save(true);
    ASSERT_NE(customer->GetObjectDef(), nullptr);
    ASSERT_NE(AwCEI_Facility::Create(*db)->GetObjectDef(), nullptr);
    // The database takes its records with it; the host keeps the definitions of the tables.
    db.reset();
    const size_t definitions = host::LiveRecordObjects() - before;
    EXPECT_EQ(definitions, 2u);

    // A database still open when the session ends gives back what it handed out as well.
    AwCDatabase open;
    AwCEI_TestReport::Create(open)->Save(true);
    EXPECT_GT(host::LiveRecordObjects(), before + definitions);

    session.reset();
    EXPECT_EQ(host::LiveRecordObjects(), before + 1) << "only the open database's own link is left";
    EXPECT_EQ(host::AddInSession::Current(), nullptr);
    host::db::Close();
}

}  // namespace
