// The database writer against the emulator's host database in memory, with scripted dialogs:
// answers are set per test, and every message box is recorded.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "hostdb/HostFixture.h"
#include "import/VARN_M_DBImport.h"
#include "import/VARN_M_DBImportServices.h"
#include "support/TempFolder.h"

namespace import_test {

// Stands in for the import's dialogs and host services so that tests can drive the database writer
// without a user. A test sets the answer fields, runs the import, then reads the recorded boxes
// and counters and queries the tables with the SQL helpers. The fixture installs a fresh instance
// before each test and puts the previous services back afterwards, so scripted answers do not leak
// between tests. The data set base builds the parent-linked elements that a test hands to the
// writer.
class ScriptedServices : public VARN_M::IDBImportServices {
public:
    VARN_M::CImportSettings settings;
    bool answerYes = true;
    // The tests set 1 for an extension of the last report and 0 for a new test.
    int newTestAnswer = -1;
    int askedNewTest = 0;
    VARN_M::EResultFilter filterAnswer = VARN_M::EResultFilter::Confirmed;
    // The cast gives the largest size_t, so by default no row list is longer and the filter keeps
    // all rows.
    size_t keepRows = static_cast<size_t>(-1);  // rows the user leaves ticked
    int filterShown = 0;
    int64_t customerChoice = 0, facilityChoice = 0, employeeChoice = 0;
    // Negative switches this off. With 3, three steps pass and the fourth call throws.
    int cancelAfterSteps = -1;  // the user presses Cancel before this step
    bool cancelPressed = false;  // Cancel pressed after the last step
    int steps = 0;
    struct Box {
        EBox kind;
        std::string text;
    };
    std::vector<Box> boxes;

    VARN_M::CImportSettings ReadSettings() override { return settings; }
    UnicodeString Text(int number) override { return UnicodeString::FromUtf8("[" + std::to_string(number) + "]"); }
    UnicodeString DBText(int) override { return UnicodeString(); }
    bool MessageBox(const UnicodeString& text, EBox kind) override {
        boxes.push_back({kind, text.ToUtf8()});
        // Only the yes/no question takes the scripted answer; other boxes count as confirmed.
        return kind == YesNoWarning ? answerYes : true;
    }
    bool outOfMemoryAtQuestion = false;  // the question finds no memory
    int AskNewTestOrExtension() override {
        ++askedNewTest;
        if (outOfMemoryAtQuestion) throw std::bad_alloc();
        return newTestAnswer;
    }
    VARN_M::EResultFilter FilterResults(std::vector<VARN_M::CEI_TRI_ResultWithParameter>& rows,
                                        UnicodeString& message) override {
        ++filterShown;
        if (filterAnswer == VARN_M::EResultFilter::Confirmed) {
            if (rows.size() > keepRows) rows.resize(keepRows);
        } else {
            // Rows are emptied on both Cancelled and Failed, but only Failed supplies a message.
            rows.clear();
            if (filterAnswer == VARN_M::EResultFilter::Failed) message = u"template database missing";
        }
        return filterAnswer;
    }
    int64_t SelectCustomer() override { return customerChoice; }
    int64_t SelectFacility() override { return facilityChoice; }
    int64_t SelectEmployee() override { return employeeChoice; }
    int64_t DuplicateFacilityTree(int64_t) override { return 0; }
    bool ShowLastError() override { return false; }
    void PrepareDatabaseImport(int) override {}
    void StartPhase() override {}
    void StopPhase() override {}
    void StepAndCheckCancel() override {
        if (cancelAfterSteps >= 0 && steps >= cancelAfterSteps) throw VARN_M::CImportCancel();
        ++steps;
    }
    bool CancelPressed() override { return cancelPressed; }
    void SetDetailText(const UnicodeString&) override {}

    // An empty part matches any text, so Shown(kind, "") asks whether a box of that kind appeared
    // at all.
    bool Shown(EBox kind, const std::string& part) const {
        for (const Box& b : boxes)
            if (b.kind == kind && b.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// SQL on the host database, as a check from outside the add-in.
inline int64_t Count(const std::string& sql) {
    host::db::Statement s(sql);
    return s.Step() ? s.ColumnInt(0) : -1;
}
// A missing row and a NULL give different markers, so a test can tell them apart.
inline std::string TextOf(const std::string& sql) {
    host::db::Statement s(sql);
    if (!s.Step()) return "<no row>";
    host::db::Cell c = s.Column(0);
    if (c.type == host::db::Cell::Text) return c.s;
    if (c.type == host::db::Cell::Integer) return std::to_string(c.i);
    if (c.type == host::db::Cell::Real) return std::to_string(c.d);
    return "<null>";
}
// Reads only the first column. Anything other than text or an integer becomes "<null>", so queries
// should select text or counts.
inline std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> out;
    host::db::Statement s(sql);
    while (s.Step()) {
        host::db::Cell c = s.Column(0);
        out.push_back(c.type == host::db::Cell::Text ? c.s : c.type == host::db::Cell::Integer ? std::to_string(c.i)
                                                                                              : "<null>");
    }
    return out;
}

class Import : public hostdb_test::HostDb {
protected:
    void SetUp() override {
        hostdb_test::HostDb::SetUp();
        auto owned = std::make_unique<ScriptedServices>();
        // The raw pointer is taken before ownership moves to the installed services; it is valid
        // only while they stay installed.
        ui = owned.get();
        previous_ = VARN_M::InstallImportServices(std::move(owned));
    }
    void TearDown() override {
        VARN_M::InstallImportServices(std::move(previous_));
        // Rights loaded by one test would otherwise still apply in the next.
        host::db::ClearRights();
    }
    void Rights(const std::string& lines) {
        std::string path = folder / "rights.txt";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before LoadRights reads it.
        std::ofstream(path) << lines;
        host::db::LoadRights(path);
    }

    ScriptedServices* ui = nullptr;
    testing_support::TempFolder folder;

private:
    std::unique_ptr<VARN_M::IDBImportServices> previous_;
};

// A data set the test fills element by element: the data set owns what is added.
struct DataSetBase {
    VARN_M::CDatabaseObject db;
    VARN_M::CStr_TESTDEVICE device;
    VARN_M::CFilterObject filter;

    // Elements are appended in call order, and tests rely on that order for indices and stored row
    // order. The returned pointer is borrowed: do not delete it without clearing its list slot.
    template <typename T>
    T* Add(VARN_M::CStr_DBBase* parent, const char* id, const char* txt) {
        T* e = new T(parent);
        e->id = id;
        e->txt = txt;
        db.ObjectList.push_back(e);
        return e;
    }
};

}  // namespace import_test
