// The platform's plain event: a handler that is told which object raised it.
#pragma once

#include <functional>

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;
