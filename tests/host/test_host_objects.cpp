// The add-in's proxies against the emulator's own host objects, bound through QUELV.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "addin/AW_HostObjects.h"
#include "addin/AW_MenuItem.h"
#include "addin/AW_UserRights.h"
#include "host/AddInSession.h"
#include "host/HostApp.h"
#include "host/HostObjects.h"
#include "support/TempFolder.h"

namespace {

// Keeps the commands in the order they arrive, so a test sees which came and also whether one came
// twice.
class Receiver : public AW::ACommandReceiver {
public:
    std::vector<int> commands;
    void Execute(int command) override { commands.push_back(command); }
};

// One bound session serves the whole suite, and the host's objects and rights are global. Tests
// therefore compare object counts with a count taken before, or leave nothing behind: the check
// for exactly one CDatabase holds only while no other test keeps one alive.
class HostObjects : public ::testing::Test {
protected:
    // The host's functions are registered before the session binds the add-in; every test here
    // builds on that order.
    static void SetUpTestSuite() {
        host::RegisterAddInMethods();
        host::RegisterObjectMethods();
        session = new host::AddInSession(ZENTA_ADDIN_PATH);
        ASSERT_TRUE(session->Bind());
    }
    static void TearDownTestSuite() {
        delete session;
        session = nullptr;
    }
    // Rights loaded by one test would otherwise reach the next, so they are emptied first and then
    // set to the defaults.
    void SetUp() override {
        host::ClearRights();
        host::GrantDefaultRights();
    }
    static host::AddInSession* session;
};
host::AddInSession* HostObjects::session = nullptr;

TEST_F(HostObjects, MenuItemsReachTheHostMenuAndClicksReachTheReceiver) {
    Receiver receiver;
    AW::CMenuItem* top = AW::CMenuItem::Create(&receiver, 200, u"KELDRIX ZENTA", 20, 3);
    AW::CMenuItem* sub = top->AddItem(&receiver, 206, u"Import");
    AW::CMenuItem* loose = AW::CMenuItem::Create(&receiver, 207, u"Export", 0, 5);  // position without menu
    // Only the top item is listed under menu 20; the sub-item hangs below its parent and appears
    // in the parent's children instead.
    ASSERT_EQ(host::MenuItemsOf(20), std::vector<int>{top->hostHandle});
    auto* hostTop = host::FindObjectAs<host::MenuItem>(top->hostHandle);
    ASSERT_NE(hostTop, nullptr);
    EXPECT_EQ(hostTop->caption, u"KELDRIX ZENTA");
    EXPECT_EQ(hostTop->children, std::vector<int>{sub->hostHandle});
    EXPECT_EQ(host::FindObjectAs<host::MenuItem>(loose->hostHandle)->menu, 0) << "not inserted anywhere";

    // The host clicks through the entry with the proxy's address.
    auto click = session->EntryAs<void (*)(void*)>("CMenuItem", "Click");
    ASSERT_NE(click, nullptr);
    click(host::FindObject(sub->hostHandle)->proxy);
    // The sub-item's own command arrives, once, and not the 200 of its parent.
    EXPECT_EQ(receiver.commands, std::vector<int>{206});
    sub->SetEnabled(false);
    EXPECT_FALSE(host::FindObjectAs<host::MenuItem>(sub->hostHandle)->enabled);

    // Releasing the top item drops it in the host; the host drops the sub-item and tells the add-in.
    size_t before = host::LiveObjects("CMenuItem");
    // sub is not released here, since it goes with its parent, and its pointer must not be used
    // afterwards. Together with loose that makes three host objects fewer: top, sub and loose.
    // Releasing a null pointer is allowed and changes no count.
    AW::CMenuItem::Release(top);
    AW::CMenuItem::Release(loose);
    AW::CMenuItem::Release(nullptr);
    EXPECT_EQ(host::LiveObjects("CMenuItem"), before - 3);
    EXPECT_TRUE(host::MenuItemsOf(20).empty());
}

TEST_F(HostObjects, HostMadeItemsHaveNoReceiver) {
    auto factory = session->Classes();
    auto it = std::find_if(factory.begin(), factory.end(), [](const host::RegisteredClass& c) {
        return c.name == "AW::CMenuItem";
    });
    ASSERT_NE(it, factory.end());
    size_t before = host::LiveObjects("CMenuItem");
    // Handle 0 asks for a new host object, which is why the count rises by one; a handle other
    // than 0 is taken over as it is, as NewObject shows below with 77.
    auto* item = static_cast<AW::CMenuItem*>(it->factory(0));  // a new host half
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(host::LiveObjects("CMenuItem"), before + 1);
    EXPECT_EQ(item->Receiver(), nullptr);
    item->OnClick();  // nothing happens, and the host is not asked
    auto del = session->EntryAs<void (*)(void*)>("CMenuItem", "DelObject");
    // After this the host half is gone while the proxy still exists, so DelObject only has to
    // clear away the proxy. The count must end at its old value and not one below it.
    host::RemoveObject(item->hostHandle);  // the host drops its half first
    del(item);
    EXPECT_EQ(host::LiveObjects("CMenuItem"), before);

    auto newObject = session->EntryAs<void* (*)(intptr_t)>("CMenuItem", "NewObject");
    auto* bound = static_cast<AW::CMenuItem*>(newObject(77));
    EXPECT_EQ(bound->hostHandle, 77);
    bound->hostHandle = 0;  // not a real host half: nothing to release
    delete bound;
}

TEST_F(HostObjects, ProxiesBindOrTakeTheirHandle) {
    size_t scripts = host::LiveObjects("CScript");
    {
        // The three constructions cover the rule: handle 0 with true makes a host object, handle 0
        // with false stays unbound, and a handle that is given, here 5, is kept.
        AW::CScript made(0, true);
        EXPECT_NE(made.hostHandle, 0);
        EXPECT_EQ(host::LiveObjects("CScript"), scripts + 1);
        AW::CScript unbound(0, false);
        EXPECT_EQ(unbound.hostHandle, 0);
        AW::CScript given(5, true);
        EXPECT_EQ(given.hostHandle, 5);
        // The test never made a host object 5, so the handle is cleared before the destructor
        // could release it.
        given.hostHandle = 0;
    }
    EXPECT_EQ(host::LiveObjects("CScript"), scripts) << "NewLink and DelLink balance";
    {
        AW::CDatabase db;
        EXPECT_EQ(host::LiveObjects("CDatabase"), 1u);
    }
    EXPECT_EQ(host::LiveObjects("CDatabase"), 0u) << "released through ADatabase.DelLink";
}

TEST_F(HostObjects, TransactionScopeStartsOnlyWhenNoneRuns) {
    AW::CDatabase db;
    auto* hostDb = host::FindObjectAs<host::Database>(db.hostHandle);
    ASSERT_NE(hostDb, nullptr);
    {
        // Nobody commits, so the end of the outer scope rolls back. The inner scope finds a
        // transaction running, starts none and so has none to end. That leaves one start and one
        // rollback for two scopes.
        AW::CTransaction outer(&db);
        EXPECT_TRUE(outer.Started());
        EXPECT_TRUE(hostDb->inTransaction);
        {
            AW::CTransaction inner(&db);
            EXPECT_FALSE(inner.Started());
        }
        EXPECT_TRUE(hostDb->inTransaction) << "the inner scope rolls nothing back";
    }
    EXPECT_FALSE(hostDb->inTransaction);
    EXPECT_EQ(hostDb->transactionsStarted, 1);
    EXPECT_EQ(hostDb->rollbacks, 1);
    // Without a database the scope is still valid to create; it just starts nothing.
    AW::CTransaction none(nullptr);
    EXPECT_FALSE(none.Started());
}

TEST_F(HostObjects, UserRightsFollowTheRightsFile) {
    {
        AW::CUserRights rights;
        // These are the defaults granted in SetUp: both DB rights and EIS_TESTING, but not ADMIN.
        EXPECT_TRUE(rights.HasPrivilege(u"GLOBAL", u"DB", 5, -1));
        EXPECT_TRUE(rights.HasPrivilege(u"GLOBAL", u"DB", 6, -1));
        EXPECT_TRUE(rights.HasPrivilege(u"GLOBAL", u"EIS_TESTING", 0, -1));
        EXPECT_FALSE(rights.HasPrivilege(u"GLOBAL", u"ADMIN", 0, -1));
    }
    testing_support::TempFolder tmp;
    std::ofstream(tmp / "rights.txt") << "# a read-only user\nGLOBAL DB 5\n";
    // The file replaces the rights instead of adding to them: DB 6 and EIS_TESTING, granted a
    // moment ago, are gone, and DB 5 does not bring DB 6 with it.
    host::LoadRightsFile(tmp / "rights.txt");
    AW::CUserRights rights;
    EXPECT_TRUE(rights.HasPrivilege(u"GLOBAL", u"DB", 5, -1));
    EXPECT_FALSE(rights.HasPrivilege(u"GLOBAL", u"DB", 6, -1));
    EXPECT_FALSE(rights.HasPrivilege(u"GLOBAL", u"EIS_TESTING", 0, -1));
    // A line with its number missing makes the loading throw; it is not skipped in silence.
    std::ofstream(tmp / "bad.txt") << "GLOBAL DB\n";
    EXPECT_THROW(host::LoadRightsFile(tmp / "bad.txt"), std::runtime_error);
}

TEST(LanguageFiles, LanguagePartOfTheFileName) {
    const UnicodeString base = u"AddIn_KELDRIX_ZENTA";
    // The language is what stands between the base name with its underscore and the ending .ids,
    // so en_GB keeps its own underscore. A name with another ending or another base gives de, as
    // the third and fourth cases show.
    EXPECT_EQ(AW::GetIdsFileLanguage(base, u"AddIn_KELDRIX_ZENTA_en_GB.ids"), u"en_GB");
    EXPECT_EQ(AW::GetIdsFileLanguage(base, u"AddIn_KELDRIX_ZENTA_de.ids"), u"de");
    EXPECT_EQ(AW::GetIdsFileLanguage(base, u"AddIn_KELDRIX_ZENTA_en_GB.txt"), u"de");
    EXPECT_EQ(AW::GetIdsFileLanguage(base, u"Other_en_GB.ids"), u"de");
    // The language found in the file name, de, is the text that gets replaced. This base holds no
    // de of its own, so only the ending changes; asking for the language already there gives the
    // same name back.
    EXPECT_EQ(AW::SetIdsFileLanguage(base, u"en_GB", u"AddIn_KELDRIX_ZENTA_de.ids"), u"AddIn_KELDRIX_ZENTA_en_GB.ids");
    EXPECT_EQ(AW::SetIdsFileLanguage(base, u"de", u"AddIn_KELDRIX_ZENTA_de.ids"), u"AddIn_KELDRIX_ZENTA_de.ids");
    // Every occurrence is replaced, also one inside the base name.
    EXPECT_EQ(AW::SetIdsFileLanguage(u"Mode", u"en", u"Mode_de.ids"), u"Moen_en.ids");
    // Only 826 leads to a language with a region here; 276 and 40 share de.
    EXPECT_EQ(AW::LanguageOfCountry(826), u"en_GB");
    EXPECT_EQ(AW::LanguageOfCountry(276), u"de");
    EXPECT_EQ(AW::LanguageOfCountry(40), u"de");
}

}  // namespace
