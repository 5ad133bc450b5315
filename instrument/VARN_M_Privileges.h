// The table privileges an import needs, and the texts that name a refused privilege per kind of
// record. Asking the host is the caller's: these functions take its answers.
#pragma once

#include <functional>
#include <vector>

namespace VARN_M {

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

}  // namespace VARN_M
