// The platform's plain event: a handler that is told which object raised it.
#pragma once

#include "platform/vcl/Closure.h"

class TObject;

using TNotifyEvent = TClosure<TObject*>;
