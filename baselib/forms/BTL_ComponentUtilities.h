// Naming a component by its owner chain.
#pragma once

#include "platform/vcl/Classes.h"

namespace BTL {

// The component's name, prefixed by its owners' names up to (not including) the outermost
// owner: Form1.Button1. Empty for a component without a name.
UnicodeString GetNamePath(const TComponent* component);

}  // namespace BTL
