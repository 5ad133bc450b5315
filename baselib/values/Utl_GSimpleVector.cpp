#include "baselib/values/Utl_GSimpleVector.h"

namespace UTL {

// The instances the library exports; the number vectors derive from them.
template class GSimpleVector<int>;
template class GSimpleVector<int64_t>;
template class GSimpleVector<double>;

}  // namespace UTL
