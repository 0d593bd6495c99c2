// Closing a network session: the transport's own part (the TCP link, or
// the local player and the session), then the network threads.
#pragma once

#include "platform/types.h"

i32 Close_Network_Session();
// When the battle starts, the room's transport is no longer needed: the
// TCP link closes (transport 3), an IPX game leaves its session (4).
i32 Close_Start_Transport();
