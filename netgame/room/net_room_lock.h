// The locks the room's handlers on the main thread hold, taken in the one
// order every thread uses: the net-state lock, the map transfer lock, then
// the set-up lock. The receive thread holds the first when it takes the
// last, and the map sender holds the second when it writes to the room
// chat; taking them in another order here could deadlock.
#pragma once

#include <mutex>

class RoomPumpLock {
  public:
    RoomPumpLock();
    ~RoomPumpLock();
    RoomPumpLock(const RoomPumpLock&) = delete;
    RoomPumpLock& operator=(const RoomPumpLock&) = delete;
};
