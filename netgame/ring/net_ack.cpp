/*
 * Records how far each machine has acknowledged this machine's command blocks and frees the blocks
 * that are no longer needed. Each of the three updating functions changes one machine's
 * acknowledged sequence, then takes the minimum over the open machines and pops the ring up to it.
 * The ring lock is held throughout, so the minimum and the pop belong together.
 */
#include "netgame/ring/net_ack.h"

#include <mutex>

#include "core/defs/le_bytes.h"
#include "core/shell/game_info.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/ring/net_ring.h"
#include "netgame/session/net_session.h"

namespace {

// The lowest acknowledged sequence of the live machines, the local one
// (by player id) skipped when asked; false when there is none.
bool Net_Minimum_Ack(bool skipLocal, u32* minimum) {
    GameInfoManager* g = GetGameInfoManager();
    if (!g) return false;
    bool any = false;
    for (i32 i = 0; i < g->machineCount; ++i) {
        auto* m = dynamic_cast<NetMachine*>(g->machines[i]);
        if (!m || m->closed) continue;
        if (skipLocal && static_cast<i32>(m->playerId) == Net_Session.localPlayerId) continue;
        // The first machine sets the minimum whatever it held before. Acknowledgements of 7, 5 and
        // 9 give 5, so blocks up to 5 are released.
        if (!any || m->acknowledged < *minimum) *minimum = m->acknowledged;
        any = true;
    }
    return any;
}

void Release_Acked(bool skipLocal) {
    u32 minimum = 0;
    if (Net_Minimum_Ack(skipLocal, &minimum)) NetRing_PopAcked(minimum);
}

}  // namespace

void NetNoteAck(u32 sequence, i32 machine) {
    std::lock_guard<std::recursive_mutex> hold(Net_Ring_Lock);
    if (Net_Session.leaving) return;
    NetMachine* m = Machine_Of(machine);
    // An old or repeated report changes nothing, so acknowledgements never move backwards here.
    if (!m || m->acknowledged >= sequence) return;
    m->acknowledged = sequence;
    Release_Acked(true);
}

void NetOnCommandAck(const u8* message, i32 machine) {
    std::lock_guard<std::recursive_mutex> hold(Net_Ring_Lock);
    if (Net_Session.leaving) return;
    const u32 sequence = Peek_U32(message + NET_HEADER_SIZE);
    NetMachine* m = Machine_Of(machine);
    if (m && !m->closed && m->acknowledged < sequence) m->acknowledged = sequence;
    Release_Acked(false);
}

void NetDropMachine(i32 machine) {
    std::lock_guard<std::recursive_mutex> hold(Net_Ring_Lock);
    // The value is so high that later acknowledgements do not replace it and the other machines
    // alone decide the minimum.
    if (NetMachine* m = Machine_Of(machine)) m->acknowledged = NET_ACK_DROPPED;
    Release_Acked(false);
}

bool Net_Acks_Keep_Up(i32 machine, u32 before) {
    std::lock_guard<std::recursive_mutex> hold(Net_Ring_Lock);
    const NetMachine* m = Machine_Of(machine);
    // With 12 before and 12 now, the machine keeps up if 12 blocks were sent, but not if 15 were.
    return m && (m->acknowledged > before || m->acknowledged >= Net_Session.sentCount);
}
