/*
 * Holds the room's three locks for the lifetime of one object. The destructor releases them in the
 * reverse of the order in which the constructor took them.
 */
#include "netgame/room/net_room_lock.h"

#include "netgame/mapxfer/map_xfer_lock.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_bindings.h"
#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_lock.h"

RoomPumpLock::RoomPumpLock() {
    Net_State_Lock.lock();
    Map_Transfer_Lock.lock();
    Net_Setup_Lock.lock();
}

RoomPumpLock::~RoomPumpLock() {
    Net_Setup_Lock.unlock();
    Map_Transfer_Lock.unlock();
    Net_State_Lock.unlock();
}
