// A list of class numbers; the add-in holds none of its own and only frees those it is given.
#pragma once

#include <cstdint>

#include "baselib/values/Utl_GSimpleVector.h"

namespace AW {

using CRoPrioritySequence = UTL::GSimpleVector<int32_t>;

}  // namespace AW
