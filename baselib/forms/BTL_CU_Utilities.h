// The class test of the filters by class.
#pragma once

#include "platform/vcl/Object.h"

namespace BTL {

// True when the object's class is cls or derives from it; the object must not be null.
inline bool InheritsFrom(const TObject* object, TClass cls) { return object->InheritsFrom(cls); }

}  // namespace BTL
