// The user rights the import and export commands need, the table privileges an import needs,
// and the texts that name a refused privilege per kind of record.
#pragma once

#include <functional>
#include <vector>

#include "platform/vcl/UnicodeString.h"

namespace AW {
class CRoDatabase;
}

namespace VARN_M {

// The user's rights in the host, asked afresh at every call.
bool HasImportRight();      // "GLOBAL" "DB" level 5
bool HasExportRight();      // "GLOBAL" "DB" level 6
bool HasEisTestingRight();  // "GLOBAL" "EIS_TESTING" level 0

// Privilege numbers of the host's table privileges.
inline constexpr int kPrivilegeInsert = 1;
inline constexpr int kPrivilegeUpdate = 2;
inline constexpr int kPrivilegeFive = 5;

// The tables an import asks, in the order it asks them.
extern const int kImportPrivilegeTables[19];

// The text number that names the refused privilege of the table; 0 when there is none.
int PrivilegeRefusalTextNumber(int tableClass, int privilege);

// Asks privileges 1, 2 and 5 of every import table in order through `granted`; false when one
// is refused, with the refusal text numbers (those that exist) in the order they arose.
bool CollectImportRefusals(const std::function<bool(int tableClass, int privilege)>& granted,
                           std::vector<int>& refusalTexts);

// The host's answer for privilege 1, 2 or 5 of the table.
bool HasInsertPrivilege(int tableClass, AW::CRoDatabase& database);
bool HasUpdatePrivilege(int tableClass, AW::CRoDatabase& database);
bool HasPrivilegeFive(int tableClass, AW::CRoDatabase& database);

// True when the host grants the privilege; otherwise false with the table's refusal text (empty
// for a table without one). The refusal text is emptied first in every case.
bool CheckInsertPrivilege(int tableClass, UnicodeString& refusal, AW::CRoDatabase& database);
bool CheckUpdatePrivilege(int tableClass, UnicodeString& refusal, AW::CRoDatabase& database);
bool CheckPrivilegeFive(int tableClass, UnicodeString& refusal, AW::CRoDatabase& database);

// Whether an import may go on: every import table's privileges granted, or the user said Yes to
// the warning that names the refused ones. A refusal without a text stops it without a question.
bool CheckImportPrivileges(AW::CRoDatabase& database);

}  // namespace VARN_M
