// The platform's last error as an exception; the classes live with the other Windows errors.
#pragma once

#include "baselib/system/Win_exception.h"
