// The rows an installation test receives: the test itself, its lines with their values, its
// extra value fields, its tester and its report fields. Outside a run each row is written as it
// comes. A run keeps them from its start and writes them all when it is kept, in one transaction:
// the module opens transactions of its own while it runs, which may meet no open one of the
// host's, and a transaction per row costs a journal and a sync per row. A run that is not kept
// writes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "host/HostDatabase.h"

namespace host::insttest::rows {

// A new test on the facility (K_ID) of that kind, made the current one; the tables are made
// with it when the database has none.
void OpenTest(int64_t facilityId, int kind);
bool TestOpen();
// The current test's K_ID; 0 while it is not written (none open, or kept by a run).
int64_t TestId();

// A line of the current test: a caption line, or a value group for an object of that kind and
// number. The values that follow belong to it.
void NewLine(const std::string& caption, int objectKind, const std::string& objectNo, bool group);
bool LineOpen();
void AddValue(int32_t recordNo, int32_t code, const std::string& text, const std::string& unit);
// Defines an extra value field of the current test, or defines it again.
void DefineField(int64_t number, const std::string& caption, const std::string& unit);
void SetTester(const std::string& name);
// A report field of InstTest by its column name, which the caller has checked; what it holds,
// also where a run keeps it.
void SetReportField(const std::string& field, const std::string& value);
db::Cell ReportField(const std::string& field);

// The rows of one run, kept from its construction. Keep writes them; a run that ends without
// (the module failed, or an exception left it) forgets them, and a test opened in it with them.
class Run {
public:
    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    // Writes the rows in one transaction, or, where one is open already, in that one. A write
    // that fails rolls it back and raises.
    void Keep();
};

}  // namespace host::insttest::rows
