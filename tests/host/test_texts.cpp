// The add-in's texts by number from its language files beside the library.
#include "addin/AW_UserRights.h"
#include "addin/VARN_M_Ci18n.h"
#include "host/HostDatabase.h"
#include "host/AddInHostFixture.h"

namespace {

class Texts : public AddInHostFixture {
protected:
    // Opening the file truncates it, so a second call replaces the language. The temporary stream
    // closes at the end of the statement, so the file is complete before the next text is asked
    // for.
    void SetLanguage(const char* code) {
        std::filesystem::create_directories(*tmp / "UserData/Ini");
        std::ofstream(*tmp / "UserData/Ini/Language.ini") << "[MAIN]\nLanguage=" << code << "\n";
    }
};

TEST_F(Texts, TheUserInterfaceLanguageChoosesTheFile) {
    EXPECT_EQ(VARN_M::Text(300000002), u"Einstellungen") << "no Language.ini: German";
    SetLanguage("en_GB");
    // The second lookup sees the new file, so the user interface language is not fixed by the
    // first call.
    EXPECT_EQ(VARN_M::Text(300000002), u"Settings");
    VARN_M::Ci18n texts;
    EXPECT_EQ(texts.getFileName(), u"AddIn_KELDRIX_ZENTA_en_GB.ids");
}

TEST_F(Texts, AMissingNumberOrFileGivesAnEmptyText) {
    EXPECT_EQ(VARN_M::Text(999999999), u"") << "never the number itself";
    SetLanguage("fr");
    EXPECT_EQ(VARN_M::Text(300000002), u"") << "no file for the language";
}

}  // namespace

namespace {

// TextDB keeps the language of its first call, so the country must be set to 826 before anything
// in this process calls TextDB.
TEST_F(Texts, DatabaseTextsFollowTheDatabaseCountryAskedOnce) {
    host::db::Open(":memory:");
    host::db::Exec("UPDATE \"_COUNTRY\" SET \"CODE\" = 826");
    EXPECT_EQ(AW::GetCountryCode(), 826);
    EXPECT_EQ(VARN_M::Text(300000002), u"Einstellungen");
    EXPECT_EQ(VARN_M::TextDB(300000002), u"Settings");
    host::db::Exec("UPDATE \"_COUNTRY\" SET \"CODE\" = 40");
    // GetDatabaseLanguage follows the change to 40, while TextDB stays with English.
    EXPECT_EQ(AW::GetDatabaseLanguage(), u"de");
    EXPECT_EQ(VARN_M::TextDB(300000002), u"Settings") << "the language is asked once per process";
    host::db::Close();
}

}  // namespace
