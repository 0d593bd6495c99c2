// The session host's id on the TCP link: the slot of the player table the
// host marked as its own (the joined machines hold a copy of the table).
#include "netgame/link/link_records.h"
#include "netgame/link/link_state.h"
#include "netgame/roommsg/room_hooks.h"
#include "netgame/session/net_session.h"

i32 Link_Host_Player_Id() {
    if (Net_Session.transport != TRANSPORT_UDP) return 0;
    LinkSlot slots[LINK_SLOTS];
    Link_Copy_Table(slots);
    for (const LinkSlot& s : slots)
        if (s.used && s.flags == LINK_SLOT_HOST) return s.player.playerId;
    return 0;
}
