#include "netgame/receive/net_receive.h"

#include <cstring>
#include <mutex>

#include "core/defs/le_bytes.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/receive/net_dispatch.h"
#include "netgame/session/net_session.h"
#include "platform/net_socket.h"

NetReceiveHooks Net_Receive_Hooks;

namespace {

// Only the synchronisation thread receives datagrams (tests and the fuzzer
// call the receiver on their own thread while none runs).
u8 receiveBuffer[NET_RECEIVE_SIZE];

// Where the stored address keeps its port: TCP/IP after the family, the IPX
// stand-in in the node's first two bytes.
i32 Port_Offset(const u8* address) {
    return address[0] == NET_FAMILY_IPX ? NETADDR_NODE : NETADDR_PORT;
}

// The types that carry the game stamp and keep the lockstep going: only
// they may move a machine's port. Any other type (a chat carries no stamp)
// comes from the port already recorded.
bool Type_Moves_Port(i32 type) {
    return (type >= NETMSG_FRAME_REPORT && type <= NETMSG_COMMAND_ACK) ||
           type == NETMSG_RESEND_REQUEST || (type >= NETMSG_LEAVE && type <= NETMSG_RESUME);
}

// A datagram is taken only from the recorded address of the open machine
// its sender byte names; that machine's port may then change (a machine
// behind a translating router sends from another port than it was given).
bool Source_Accepted(const u8* message, const u8* source) {
    const u8 sender = message[NETHDR_SENDER];
    if (sender >= NET_SLOT_COUNT) return false;
    NetMachine* machine = Machine_Of(sender);
    if (!machine || machine->closed) return false;
    u8* recorded = machine->address;
    const bool moves = Type_Moves_Port(Net_Message_Type(message));
    const i32 port = Port_Offset(recorded);
    if (source[0] != recorded[0] || source[1] != recorded[1]) return false;
    for (i32 i = 2; i < NET_ADDRESS_SIZE; ++i)
        if ((!moves || i < port || i >= port + 2) && source[i] != recorded[i]) return false;
    std::memcpy(recorded + port, source + port, 2);
    return true;
}

}  // namespace

i32 NetStartReceiveThread(i32) {
    Net_Session.stop = 0;
    if (Net_Receive_Hooks.startReceiveThread)
        Net_Receive_Hooks.startReceiveThread(Net_Session.transport);
    return 1;
}

i32 NetReceiveDatagram() {
    return Net_Receive_Datagram_Step() == NET_STEP_HANDLED ? 1 : 0;
}

NetReceiveStep Net_Receive_Datagram_Step() {
    u8 source[NET_ADDRESS_SIZE] = {};
    const i32 size = NetSocketRecvFrom(source, receiveBuffer, NET_RECEIVE_SIZE);
    if (size <= 0) return NET_STEP_NONE_WAITING;
    return Net_Receive_Datagram_From(receiveBuffer, size, source);
}

NetReceiveStep Net_Receive_Datagram_From(const u8* m, i32 size, const u8* source) {
    std::lock_guard<std::recursive_mutex> hold(Net_State_Lock);
    if (size < NET_HEADER_SIZE || Net_Message_Length(m) != size) {
        ++Net_Session.malformed;
        return NET_STEP_REFUSED;
    }
    ++Net_Session.received;
    if (Peek_U16(m + NETHDR_MAGIC) != NET_MAGIC || !Net_Stamp_Accepted(m, Net_Session.gameStamp))
        return NET_STEP_REFUSED;
    if (!Net_Checksum_Valid(m, size)) {
        ++Net_Session.malformed;
        return NET_STEP_REFUSED;
    }
    if (!Source_Accepted(m, source)) return NET_STEP_REFUSED;
    Net_Dispatch_Message(m, size, NET_PATH_DATAGRAM, 0);
    return NET_STEP_HANDLED;
}

i32 NetReceiveDirectPlay() {
    return Net_Receive_Hooks.receiveDirectPlay ? Net_Receive_Hooks.receiveDirectPlay() : 0;
}

i32 NetReceiveTcpLink() {
    return Net_Receive_Hooks.receiveTcpLink ? Net_Receive_Hooks.receiveTcpLink() : 0;
}
