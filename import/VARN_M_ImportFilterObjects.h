// The installations a data set offers for import, as the installation choice and the writer
// exchange them: one definition, with the writer's.
#pragma once

#include "import/VARN_M_FilterObject.h"
