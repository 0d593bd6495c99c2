/*
 * Numbers outgoing game messages, sends them asynchronously under the local player's id, and
 * chooses the transport for guaranteed sends. Both asynchronous paths write the send counter into
 * the header first and raise the sent count only after the send succeeded, so a failed send still
 * uses up a number.
 */
#include "netgame/join/dp_send.h"

#include "core/defs/le_bytes.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "netgame/link/tcp_link.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/ring/net_ring.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/transport/net_transport.h"
#include "platform/dplay/dplay.h"

i32 DP_SendToAll(u8* m) {
    // With nobody to send to the message counts as sent, and no counter value is spent.
    if (Net_Remote_Machines() == 0) return 1;
    if (NetRing_Full()) Report_System_Error(FATAL_QUEUE_FULL, "NETSEND QUEUE FULL\n");
    NetSessionState& s = Net_Session;
    // The header holds only the low byte of the counter, so 255 is followed by 0.
    m[NETHDR_SEND_COUNTER] = static_cast<u8>(s.sendCounter++);
    const bool block = Net_Message_Type(m) == NETMSG_COMMAND_BLOCK;
    // A block that may not leave yet reports 0, although its number is already taken.
    if (block && !Net_Block_May_Leave(m)) return 0;
    if (!NetSendAsync(s.localPlayerId, DPID_ALLPLAYERS, m, Net_Message_Length(m))) return 0;
    ++s.sent;
    return block ? Net_Block_Sent(m) : 1;
}

i32 DP_SendToMachine(u8* m, i32 number) {
    m[NETHDR_SEND_COUNTER] = static_cast<u8>(Net_Session.sendCounter++);
    const NetMachine* machine = Machine_Of(number);
    if (!machine) return 0;
    if (!NetSendAsync(Net_Session.localPlayerId, static_cast<i32>(machine->playerId), m,
                      Net_Message_Length(m)))
        return 0;
    ++Net_Session.sent;
    return 1;
}

i32 Net_Send_Guaranteed_By_Transport(i32 from, i32 to, const u8* message, i32 length) {
    if (Net_Session.transport == TRANSPORT_UDP) return TcpLink_Send(from, to, message, length);
    return NetSendGuaranteedDP(from, to, message, length);
}
