// Datagrams into a running three-machine network game: the local machine 0
// and remote machines 1 and 2. The input is a run of datagrams, each a
// selector byte, a 16-bit size and the bytes. The selector picks the source
// (machine 1, machine 2, machine 1 from another port, a stranger) and which
// of the length field, stamp and check bytes are kept as given rather than
// made right, so that most datagrams reach the dispatch. After each one the
// drop vote takes a step, the frame moves on and the machines run their
// due lists. Any fatal report is
// a finding: nothing a peer sends may stop the game.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/defs/le_bytes.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/receive/net_dispatch.h"
#include "netgame/receive/net_receive.h"
#include "netgame/session/net_install.h"
#include "netgame/session/net_session.h"
#include "netgame/vote/drop_vote.h"
#include "platform/net_socket.h"
#include "world/map/team_setup.h"

namespace {

constexpr i32 LOCAL_PLAYER = 501;
constexpr u32 GAME_STAMP = 0x5A5A1234;
constexpr u32 START_FRAME = 10;
constexpr u8 KEEP_LENGTH = 4, KEEP_STAMP = 8, KEEP_CHECK = 16;

[[noreturn]] void Finding(i32 code) {
    std::fprintf(stderr, "fuzz_net_dispatch: fatal report %d: %s\n", code, SystemErrorText);
    std::abort();
}

i32 Sent(u8*, i32) {
    return 1;
}

// The stored TCP/IP address of 127.65.0.host at the port.
void Address(u8* out, u8 host, u16 port) {
    std::memset(out, 0, NET_ADDRESS_SIZE);
    out[0] = NET_FAMILY_INET;
    out[NETADDR_PORT] = static_cast<u8>(port >> 8);
    out[NETADDR_PORT + 1] = static_cast<u8>(port);
    const u8 ip[4] = {127, 65, 0, host};
    std::memcpy(out + NETADDR_IPV4, ip, 4);
}

void Start_Game() {
    if (!GetGameInfoManager()) CreateGameInfoManager();
    GameInfoManager* g = GetGameInfoManager();
    g->DeleteAll();
    g->Reset();
    g->gameType = GAME_NETWORK;
    Machine_Hooks = {};
    Install_Net_Session();
    NetReset();
    Net_Session.transport = TRANSPORT_UDP;
    Net_Session.localPlayerId = LOCAL_PLAYER;
    Net_Session.gameStamp = GAME_STAMP;
    Net_Session.sendToMachine = Sent;
    Net_Session.sendToAll = [](u8*) { return 1; };
    Net_Receive_Reset();
    // The waiting screen is open: the drop vote's messages are all taken.
    Install_Drop_Vote();
    Net_Session.lost = 1;
    const i32 players[3] = {LOCAL_PLAYER, 601, 602};
    for (i32 k = 0; k < 3; ++k) {
        MakeTeamInfo t{};
        t.teamNumber = k;
        t.playerId = players[k];
        auto* m = new NetMachine(t);
        Address(m->address, static_cast<u8>(k + 1), NET_UDP_PORT);
    }
    GameTick = START_FRAME;
}

void Make_Right(u8* m, i32 size, u8 selector) {
    if (size < NET_HEADER_SIZE) return;
    if (!(selector & KEEP_LENGTH)) Poke_U16(m + NETHDR_LENGTH, static_cast<u16>(size));
    if (!(selector & KEEP_STAMP))
        Poke_I32(m + NETHDR_STAMP,
                 static_cast<i32>(Net_Stamp_For_Type(m[NETHDR_TYPE], GAME_STAMP)));
    if (!(selector & KEEP_CHECK) && !(selector & KEEP_LENGTH)) Net_Fill_Checksum(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        System_Error_Msg_Hook = Finding;
        return true;
    }();
    (void)ready;
    Start_Game();
    static u8 m[NET_RECEIVE_SIZE];
    std::size_t at = 0;
    while (at + 3 <= size) {
        const u8 selector = data[at];
        i32 n = data[at + 1] | data[at + 2] << 8;
        at += 3;
        if (n > NET_RECEIVE_SIZE) n = NET_RECEIVE_SIZE;
        if (static_cast<std::size_t>(n) > size - at) n = static_cast<i32>(size - at);
        std::memcpy(m, data + at, static_cast<size_t>(n));
        at += static_cast<size_t>(n);
        Make_Right(m, n, selector);
        u8 source[NET_ADDRESS_SIZE];
        switch (selector & 3) {
            case 0:
                Address(source, 2, NET_UDP_PORT);
                break;
            case 1:
                Address(source, 3, NET_UDP_PORT);
                break;
            case 2:
                Address(source, 2, 7001);
                break;
            default:
                Address(source, 9, NET_UDP_PORT);
                break;
        }
        Net_Receive_Datagram_From(m, n, source);
        Drop_Vote_Step();
        ++GameTick;
        Machines_SetClosedFrames(NetCommandFrame());
        Machines_ProcessCommands();
    }
    GetGameInfoManager()->DeleteAll();
    return 0;
}
