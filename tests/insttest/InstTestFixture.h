// The installation-tester module against the emulator's installation test: the host database in
// memory, the host's halves of the module and its report list, and settings chosen per test.
// What the module handed over is read back by SQL from the host's tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostdb/HostFixture.h"
#include "host/HostObjects.h"
#include "host/InstallTest.h"
#include "hostdb/ZVRO_Tables.h"
#include "import/VARN_M_MPwrInstTester.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/ui/UiDriver.h"

namespace insttest_test {

class InstTestEnvironment : public hostdb_test::HostEnvironment {
public:
    void SetUp() override {
        hostdb_test::HostEnvironment::SetUp();
        host::RegisterObjectMethods();
        host::insttest::RegisterInstallTestMethods();
    }
};

// The module with the settings a test gives it.
class Tester : public VARN_M::CMPwrInstTester {
public:
    Tester() : CMPwrInstTester(0) {}
    VARN_M::CInstTestSettings ReadSettings() override { return settings; }
    VARN_M::CInstTestSettings settings;
};

// One row of a host table as text, columns joined by "|".
inline std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> out;
    host::db::Statement s(sql);
    while (s.Step()) {
        std::string row;
        for (int i = 0; i < s.ColumnCount(); ++i) {
            host::db::Cell c = s.Column(i);
            if (i) row += "|";
            row += c.type == host::db::Cell::Text      ? c.s
                   : c.type == host::db::Cell::Integer ? std::to_string(c.i)
                   : c.type == host::db::Cell::Real    ? std::to_string(c.d)
                                                       : "<null>";
        }
        out.push_back(row);
    }
    return out;
}

// A data set built element by element; it owns what is added.
struct DataSet {
    VARN_M::CCompleteXMLObject data;

    template <typename T>
    T* Add(VARN_M::CStr_DBBase* parent, const char* id, const char* txt) {
        T* e = new T(parent);
        e->id = id;
        e->txt = txt;
        data.Database.ObjectList.push_back(e);
        return e;
    }
    VARN_M::CMeasurementObject* Measurement(VARN_M::CStr_DBBase* parent, const char* type,
                                            const char* testdate = "03.11.2026 08:12:30") {
        auto* m = Add<VARN_M::CMeasurementObject>(parent, "", "");
        m->type = type;
        m->testdate = testdate;
        m->tester = "Ines Maurer";
        m->passed = "true";
        return m;
    }
};

inline VARN_M::CStr_RESULT Result(const char* variable, const char* value, const char* unit,
                                  const char* passed = "true") {
    VARN_M::CStr_RESULT r;
    r.variable = variable;
    r.value = value;
    r.unit = unit;
    r.passed = passed;
    return r;
}

inline VARN_M::CStr_PARAMETER Parameter(const char* name, const char* value) {
    VARN_M::CStr_PARAMETER p;
    p.selectionlist = name;
    p.description = name;
    p.value = value;
    return p;
}

class InstTest : public hostdb_test::HostDb {
protected:
    void SetUp() override {
        hostdb_test::HostDb::SetUp();
        host::insttest::Open(0, 0);
        auto driver = std::make_unique<ui::ScriptDriver>();
        script = driver.get();
        previous_ = ui::Install(std::move(driver));
    }
    // Every dialog the module showed was one the test expected, and every one it expected came.
    void TearDown() override {
        for (const std::string& f : script->Failures()) ADD_FAILURE() << "UI script: " << f;
        ui::Install(std::move(previous_));
    }

    // Stores the converted records, so that their fields can be read back by SQL.
    void StoreRecords(Tester& t) {
        for (const VARN_M::CEI_TRI_ResultWithParameter& row : t.State().Results) row.Result->Save(true);
    }

    ui::ScriptDriver* script = nullptr;

private:
    std::unique_ptr<ui::Driver> previous_;
};

}  // namespace insttest_test
