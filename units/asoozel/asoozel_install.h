#pragma once

#include "platform/types.h"

// Lets the unit factories build the AsoozelMir classes and puts their jobs
// under their ids: 0 when a job cannot be registered.
i32 Install_Asoozel_Mir();
