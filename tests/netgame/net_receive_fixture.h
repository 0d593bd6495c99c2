// A network game over loopback for the receive tests: the game's socket on
// 127.(160+R).B.1 (R the test's own range, B this process's own block), the
// local machine 0, and two remote machines 1 and 2 played by fake peers on
// hosts 2 and 3 of that range.
// Reports of senders and error reports are recorded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "control/command/cmd_list.h"
#include "core/defs/le_bytes.h"
#include "netgame/receive/net_dispatch.h"
#include "netgame/receive/net_receive.h"
#include "netgame/ring/net_hold.h"
#include "platform/clock.h"
#include "tests/netgame/net_session_fixture.h"
#include "tests/support/loopback_block.h"
#include "tests/support/udp_peer.h"
#include "tools/formats/net_message_writer.h"

namespace net_test {

inline std::vector<std::pair<i32, i32>> g_cheaters;  // (suspect, code)
inline std::vector<std::string> g_errorReports;
inline std::vector<i32> g_errorReportCodes;  // the code of each report, in order

class NetReceiveGame : public NetGame {
  protected:
    // Opens the game's socket and the two peers in the range.
    void Open(i32 range) {
        addressRange = 160 + range;
        Net_Session.transport = TRANSPORT_UDP;
        Set_Net_Transport_Hooks(TRANSPORT_UDP);
        Net_Receive_Reset();
        g_cheaters.clear();
        g_errorReports.clear();
        g_errorReportCodes.clear();
        Machine_Hooks.informCheater = [](i32 s, i32 code) { g_cheaters.push_back({s, code}); };
        Machine_Hooks.sendErrorReport = [](i32 code, const char* t) {
            g_errorReports.push_back(t);
            g_errorReportCodes.push_back(code);
        };
        {
            BindAddress bind(Address(1).c_str());
            ASSERT_EQ(NetOpenSocket(TRANSPORT_UDP), 1);
        }
        peerA = std::make_unique<UdpPeer>(Address(2).c_str(), NET_UDP_PORT);
        peerB = std::make_unique<UdpPeer>(Address(3).c_str(), NET_UDP_PORT);
        ASSERT_TRUE(peerA->Bound() && peerB->Bound());
        Add_Machine(LOCAL_ID);
        a = Add_Machine(601);
        b = Add_Machine(602);
        a->SetAddress(peerA->Word(), nullptr);
        b->SetAddress(peerB->Word(), nullptr);
    }
    void TearDown() override {
        peerA.reset();
        peerB.reset();
        Platform_Clock_Release();
        NetGame::TearDown();
    }

    std::string Address(i32 host) const { return Loopback_Address(addressRange, host); }

    // A checked message of the type as machine sender sends it.
    static std::vector<u8> Message(i32 type, const ByteWriter& payload, u8 sender, u32 sequence = 0,
                                   u32 frame = 0) {
        NetMessageHeader h = Net_Header_For(type, Net_Stamp_For_Type(type, GAME_STAMP), sender);
        h.sequence = sequence;
        h.commandFrame = frame;
        return Net_Message(h, payload);
    }
    // A command block of one list due at tick.
    static std::vector<u8> Block(u8 sender, u32 sequence, u32 tick, u32 frame = 0) {
        u8 list[CMD_LIST_ROOM];
        CmdList_SetVoid(list);
        Poke_I32(list + CMD_LIST_TICK, static_cast<i32>(tick));
        ByteWriter w;
        Write_Command_Block_Payload(w, {std::string(reinterpret_cast<const char*>(list),
                                                    static_cast<size_t>(Cmd_PacketSize(list)))});
        return Message(NETMSG_COMMAND_BLOCK, w, sender, sequence, frame);
    }
    static std::vector<u8> Report(u8 sender, u32 frame, u32 acked, u32 sent) {
        ByteWriter w;
        Write_Frame_Report_Payload(w, acked, sent, 0);
        return Message(NETMSG_FRAME_REPORT, w, sender, frame, frame);
    }

    void Send(UdpPeer& from, const std::vector<u8>& m) {
        ASSERT_TRUE(from.SendTo(Address(1).c_str(), NET_UDP_PORT, m.data(), m.size()));
    }
    // Everything waiting on the game's socket, as the synchronisation pass
    // drains it: the number handled.
    i32 Pump() {
        i32 handled = 0;
        for (NetReceiveStep s; (s = Net_Receive_Datagram_Step()) != NET_STEP_NONE_WAITING;)
            handled += s == NET_STEP_HANDLED;
        return handled;
    }
    // The messages of the type the peer got, waiting a little for each.
    static std::vector<std::vector<u8>> Got(UdpPeer& peer, i32 type) {
        std::vector<std::vector<u8>> out;
        for (std::vector<u8> m; !(m = peer.Receive(30)).empty();)
            if (Net_Message_Type(m.data()) == type) out.push_back(m);
        return out;
    }
    static i32 Queued(NetMachine* m) { return m->Queue()->writeIndex; }

    i32 addressRange = 0;
    std::unique_ptr<UdpPeer> peerA, peerB;
    NetMachine* a = nullptr;
    NetMachine* b = nullptr;
};

}  // namespace net_test
