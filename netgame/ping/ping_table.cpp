// Round trips to session players by a type 28 message that comes back as
// type 29 with the sending time unchanged.
#include <mutex>

#include "core/defs/le_bytes.h"
#include "netgame/message/net_message.h"
#include "netgame/ping/ping_state.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/transport/net_transport.h"
#include "platform/clock.h"

PingEntry Ping_Table[PING_TABLE_SIZE];

namespace {

bool In_Session(i32 playerId) {
    // Held for the whole walk, which follows the list from node to node.
    std::lock_guard<std::recursive_mutex> lock(Net_Transport.listLock);
    for (const NetPlayerNode* p = NetEnumPlayers(0, nullptr); p; p = p->next)
        if (p->record && p->record->playerId == playerId) return true;
    return false;
}

// Player id 0 marks a free entry, so Entry_Of(0) finds room for a new player.
PingEntry* Entry_Of(i32 playerId) {
    for (PingEntry& e : Ping_Table)
        if (e.playerId.load(std::memory_order_relaxed) == playerId) return &e;
    return nullptr;
}

// Sends the clock to the player and notes the time: false when the send
// failed.
bool Send_Ping(PingEntry& e, i32 playerId) {
    const u32 now = timeGetTime();
    u8 time[4];
    Poke_I32(time, static_cast<i32>(now));
    u8 m[NET_MESSAGE_SIZE];
    const i32 length = Make_Netdata(NETMSG_PING, time, m);
    // Noted before the send, so a failed send also starts the 5 s wait.
    e.sentAt = now;
    return NetSendGuaranteed(Net_Session.localPlayerId, playerId, m, length) != 0;
}

void Free_Entry(PingEntry& e) {
    e.playerId.store(0, std::memory_order_relaxed);
    e.roundTrip.store(0, std::memory_order_relaxed);
    e.sentAt = 0;
}

}  // namespace

void Ping_Clear_Table() {
    for (PingEntry& e : Ping_Table) Free_Entry(e);
}

// Never waits for an answer: it returns the last recorded round trip and sends a new ping when the
// last is over 5 s old. A player asked about for the first time gets an entry and reads 0 until
// Ping_OnEcho records a time.
u32 Ping_Player(i32 playerId) {
    if (playerId == Net_Session.localPlayerId) return 0;
    // Id 0 is not looked up, as it would match a free entry.
    PingEntry* e = playerId != 0 ? Entry_Of(playerId) : nullptr;
    if (!In_Session(playerId)) {
        if (e) Free_Entry(*e);
        return PING_UNKNOWN_MS;
    }
    if (e) {
        // Unsigned subtraction survives the clock's wrap: sent at 4294967290 and asked at 5000
        // gives 5006, which is due.
        if (timeGetTime() - e->sentAt > PING_RESEND_MS && !Send_Ping(*e, playerId))
            return PING_UNKNOWN_MS;
        return e->roundTrip.load(std::memory_order_relaxed);
    }
    e = Entry_Of(0);
    // With all nine entries taken, a further player reads 999 and is not pinged.
    if (!e) return PING_UNKNOWN_MS;
    e->roundTrip.store(0, std::memory_order_relaxed);
    e->playerId.store(playerId, std::memory_order_relaxed);
    return Send_Ping(*e, playerId) ? 0 : PING_UNKNOWN_MS;
}

void Ping_OnEcho(i32 from, const u8* payload, i32 size) {
    if (from == 0 || !payload || size < 4) return;
    PingEntry* e = Entry_Of(from);
    if (!e) return;
    // The payload is this machine's own clock come back, so the two machines' clocks need not
    // agree. Sent at 1000 and back at 1045 gives 45; a payload of 2000 at 1045 gives -955 as a
    // signed value and is dropped.
    const u32 elapsed = timeGetTime() - Peek_U32(payload);
    // A time ahead of the clock was never sent from here.
    if (static_cast<i32>(elapsed) < 0) return;
    e->roundTrip.store(elapsed, std::memory_order_relaxed);
}
