// The map transfer lock: the receive state and each chunk the host sends.
// The map transfer never takes the set-up lock while it holds this one, so
// the set-up messages may take it under theirs (a received settings record)
// and the panel pump may take the set-up lock under it, both inside the
// net-state lock.
#pragma once

#include <mutex>

extern std::recursive_mutex Map_Transfer_Lock;
