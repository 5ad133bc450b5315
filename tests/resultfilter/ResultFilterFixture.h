// The add-in bound to the emulator's host database in memory, with the product's folders in a
// fresh temporary folder, and result rows made as the writer makes them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "baselib/config/Btl_paths.h"
#include "hostdb/HostFixture.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "host/HostApp.h"
#include "host/HostObjects.h"
#include "import/VARN_M_ResultWithParameter.h"
#include "platform/win/DriveMap.h"
#include "support/TempFolder.h"

namespace resultfilter_test {

// The host of the record objects, with its database object too: the standard-measuring texts
// are database texts.
class Environment : public hostdb_test::HostEnvironment {
public:
    void SetUp() override {
        host::RegisterObjectMethods();
        hostdb_test::HostEnvironment::SetUp();
    }
};

class Fixture : public hostdb_test::HostDb {
protected:
    void SetUp() override {
        hostdb_test::HostDb::SetUp();
        std::filesystem::create_directories(tmp / "bin");
        BTL::SetApplicationPathForTests(Win(tmp / "bin"));
        BTL::ResetPathCaches();
        host::Settings().addInPath = UnicodeString();
        db = std::make_unique<ZVRO::AwCDatabase>();
    }
    void TearDown() override {
        db.reset();
        host::Settings().addInPath = UnicodeString();
        BTL::SetApplicationPathForTests(UnicodeString());
        BTL::ResetPathCaches();
    }
    static UnicodeString Win(const std::string& hostPath) { return UnicodeString(drivemap::ToWindows(hostPath).c_str()); }

    // The add-in folder of the host becomes a folder of the test's own; with a template made by
    // the given statements, or none.
    void AddInFolderWithTemplate(const char* schema) {
        std::string dir = tmp / "addin";
        std::filesystem::create_directories(dir);
        if (schema) {
            std::string sql = dir + "/schema.sql";
            FILE* f = fopen(sql.c_str(), "w");
            fputs(schema, f);
            fclose(f);
            std::string cmd = "sqlite3 '" + dir + "/database.db' < '" + sql + "'";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
        }
        host::Settings().addInPath = Win(dir) + u"\\";
    }

    // A result row whose record is not saved, as the writer hands it to the filter.
    VARN_M::CEI_TRI_ResultWithParameter Row(const char* dsg, int code, const char* value, const char* unit,
                                            ZVRO::AwAEI_FacilityTreePart* part = nullptr) {
        VARN_M::CEI_TRI_ResultWithParameter row;
        ZVRO::AwCEI_TRI_Result* r = ZVRO::AwCEI_TRI_Result::Create(*db);
        r->SetF_DSGN(dsg);
        r->SetF_STD_MEASURING(code);
        r->SetF_VALUE(value);
        r->SetF_UNIT(unit);
        r->SetF_GROUPING_NO(++group);
        r->SetF_DATE(TDateTime(46354.0 + group));
        r->SetF_TIME(TDateTime(0.25 + group / 100.0));
        if (part) r->SetFacilityTreePart(part);
        row.Result = r;
        row.Parameter.NumberText = UnicodeString(u"P") + UnicodeString(std::to_string(group).c_str());
        row.Parameter.NameText = u"Parent " + UnicodeString(std::to_string(group).c_str());
        return row;
    }

    testing_support::TempFolder tmp;
    std::unique_ptr<ZVRO::AwCDatabase> db;
    int group = 0;
};

}  // namespace resultfilter_test
