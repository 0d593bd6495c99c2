// The transport orders' handlers under their codes.
#pragma once

#include "platform/types.h"

// 0 when the handler table has no room for them.
i32 Register_Transport_Orders();
