// Lets the unit factories build workers, sites and centres, and puts the
// gathering jobs and the centres' step under their job ids.
#pragma once

#include "platform/types.h"

i32 Install_Workers();
