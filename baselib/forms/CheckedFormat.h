// The checked printf-style formatting lives with the platform, which formats catalogue texts too.
#pragma once

#include "platform/vcl/CheckedFormat.h"
