// The map transfer lock: the receive state and the host's transfer. The
// receive thread takes it inside the net-state lock, and whoever holds it
// may take the set-up lock, never the other way round.
#pragma once

#include <mutex>

extern std::recursive_mutex Map_Transfer_Lock;
