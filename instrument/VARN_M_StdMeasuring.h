// Standard measurings: which codes have a text of the add-in's catalogue of database texts, and
// the statement that enters a new standard measuring into the host's table.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace VARN_M {

// The text number of a code's designation; 0 for a code without a text of its own.
int StdMeasuringTextNumber(int code);

// The catalogue text of the code's text number; empty for a code without one.
UnicodeString GetStdMeasuringText(int code);
// The catalogue text when there is one, otherwise the designation of the host's standard
// measuring of that code (empty when the host has none). A failure of the host is raised again
// as the platform's exception with its message.
UnicodeString GetStdMeasuringDesignation(int code);

// INSERT INTO LU_EI_STD_MEASURING (K_ID, F_DSGN, F_GROUP_DSGN, F_ACRONYM, F_UNIT, F_CUSTOM,
// F_VALUE_TYPE) VALUES (...); the texts as SQL string literals with every quote doubled.
UnicodeString BuildStdMeasuringInsertSql(int code, const UnicodeString& designation,
                                         const UnicodeString& groupDesignation, const UnicodeString& acronym,
                                         const UnicodeString& unit, bool custom, int valueType);

}  // namespace VARN_M
