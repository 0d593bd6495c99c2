// Closing a network session: the network threads, then the transport's own
// part (the TCP link, or the local player and the session).
#pragma once

#include "platform/types.h"

// Sets the threads' stop flag and waits up to 5000 ms for each, then
// aborts the TCP link (transport 3) or leaves the session layer's session,
// destroying the local player. 1.
i32 Close_Network_Session();
// When the battle starts the room's transport is no longer needed: the TCP
// link closes (transport 3); an IPX game leaves its session (4) once the
// receive thread has given way to the game socket. 1.
i32 Close_Start_Transport();
