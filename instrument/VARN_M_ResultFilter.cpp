/*
 * Joins a result record's date and time of day into the value that filtering and sorting compare.
 */
#include "instrument/VARN_M_ResultFilter.h"

#include "hostdb/ZVRO_Tables.h"

namespace VARN_M {

TDateTime ResultDateTime(ZVRO::AwAEI_TestReportItem* result) {
    if (!result) return TDateTime(0.0);
    return TDateTime(result->GetF_DATE().Val + result->GetF_TIME().Val);
}

}  // namespace VARN_M
