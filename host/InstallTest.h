// The host's installation-test dialog: one open installation test on a facility, which an
// installation-tester module fills through "CM_PwrInstTester" (results line by line, value
// groups, field values, extra value fields) and through the report list "CLST_VDE_0100".
// Everything it receives is kept in tables of the host database:
//   InstTest       the test: facility, kind, tester name and the report fields
//   InstTestLine   its lines in order: caption, or object kind and number of a value group
//   InstTestValue  the values of each line in order: code, text, unit
//   InstTestField  the extra value fields: number, caption, unit, times defined
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

class AddInSession;

namespace insttest {

// Registers the host functions of the installation test. Registered last, so that the report
// list's generic "CLST" methods go on answering for the lists of other dialogs.
void RegisterInstallTestMethods();

// Opens a new installation test on the facility (K_ID) and makes it the current one; creates
// the tables when the database has none. Answers the test's id (0 while a run keeps its rows,
// host/InstallTestRows.h).
int64_t Open(int64_t facilityId, int kind);
// The facility of that number (F_NO), or the first facility when the number is empty; raises
// std::runtime_error when there is none.
int64_t FindFacility(const std::string& number);
int64_t Current();

// What the current test received, one text per line ("caption ..." then its values).
std::vector<std::string> ReceivedLines();

// The command: opens the test on the facility, creates the add-in's module, calls its import of
// that kind, writes what came back when the module answers 1 and prints it. Answers the exit code.
int Run(AddInSession& session, int kind, const std::string& facilityNumber);

}  // namespace insttest
}  // namespace host
