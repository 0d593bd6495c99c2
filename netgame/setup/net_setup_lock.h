// The set-up lock guards the network set-up block, the room's binding table
// and its chat list. The receive thread takes it inside the net-state lock,
// the map sender inside the map transfer lock; re-entrant for its owner.
#pragma once

#include <mutex>

extern std::recursive_mutex Net_Setup_Lock;
