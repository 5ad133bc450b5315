// The result rows of one test date and time, and their order, the latest first, as the two result
// imports take them. A row is any value whose member `result` points to its host result record;
// the imports' result row keeps its record there.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/vcl/DateTime.h"

namespace ZVRO {
class AwAEI_TestReportItem;
}

namespace VARN_M {

// The record's date plus its time of day; 0 for a row without a record.
TDateTime ResultDateTime(ZVRO::AwAEI_TestReportItem* result);

// Copies of the rows whose date-time equals the given one, each with its position in the list;
// the list itself is not changed. A row without a record matches no date-time.
template <class TRow>
std::vector<std::pair<TRow, int>> FilterResultsByDateTime(const std::vector<TRow>& rows, TDateTime when) {
    std::vector<std::pair<TRow, int>> found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].result) continue;
        if (ResultDateTime(rows[i].result).Val == when.Val) found.emplace_back(rows[i], static_cast<int>(i));
    }
    return found;
}

// True when the first row's date-time is later than the second's: the sort order, latest first.
// Rows of equal date-times are not ordered against each other.
template <class TRow>
bool IsResultLater(const std::pair<TRow, int>& first, const std::pair<TRow, int>& second) {
    return ResultDateTime(first.first.result).Val > ResultDateTime(second.first.result).Val;
}

}  // namespace VARN_M
