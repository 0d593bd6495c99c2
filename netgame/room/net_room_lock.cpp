#include "netgame/room/net_room_lock.h"

#include "netgame/room/room_front_hooks.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_bindings.h"
#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_lock.h"

RoomPumpLock::RoomPumpLock() {
    Net_State_Lock.lock();
    if (Room_Front_Hooks.transferLock) Room_Front_Hooks.transferLock->lock();
    Net_Setup_Lock.lock();
}

RoomPumpLock::~RoomPumpLock() {
    Net_Setup_Lock.unlock();
    if (Room_Front_Hooks.transferLock) Room_Front_Hooks.transferLock->unlock();
    Net_State_Lock.unlock();
}
