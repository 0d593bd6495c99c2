// The send switch of the transports: which pair of send hooks each
// transport byte installs, and the session layer's pair where it sends
// nothing (no remote machine, or no session to send through).
#include <gtest/gtest.h>

#include <vector>

#include "control/command/cmd_list.h"
#include "core/defs/le_bytes.h"
#include "netgame/join/dp_send.h"
#include "netgame/ring/net_ring.h"
#include "tests/netgame/net_session_fixture.h"

using namespace net_test;

namespace {

class NetJoinSend : public NetGame {};

TEST_F(NetJoinSend, EachTransportInstallsItsPairAndOthersClearBoth) {
    const struct {
        i32 transport;
        NetSendToAllFn all;
        NetSendToMachineFn one;
    } cases[] = {
        {TRANSPORT_NONE, nullptr, nullptr},
        {TRANSPORT_SERIAL, DP_SendToAll, DP_SendToMachine},
        {TRANSPORT_MODEM, DP_SendToAll, DP_SendToMachine},
        {TRANSPORT_UDP, Sock_SendToAll, Sock_SendToMachine},
        {TRANSPORT_IPX_DATAGRAM, Sock_SendToAll, Sock_SendToMachine},
        {5, nullptr, nullptr},
        {-1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transport);
        Set_Net_Transport_Hooks(TRANSPORT_UDP);
        Set_Net_Transport_Hooks(c.transport);
        EXPECT_EQ(Net_Session.sendToAll, c.all);
        EXPECT_EQ(Net_Session.sendToMachine, c.one);
    }
}

TEST_F(NetJoinSend, WithoutRemoteMachinesTheBlockCountsAsSentAndNothingIsKept) {
    Net_Session.transport = TRANSPORT_SERIAL;
    Set_Net_Transport_Hooks(TRANSPORT_SERIAL);
    Add_Machine(LOCAL_ID);
    Add_Machine(0, true);
    std::vector<u8> m = Void_Block(20);
    EXPECT_EQ(Net_Session.sendToAll(m.data()), 1);
    EXPECT_EQ(NetRing_Count(), 0);
    EXPECT_EQ(Net_Session.sentCount, 0u);
    EXPECT_EQ(Net_Session.sent, 0u);
}

// No session to send through: the block is refused and neither the ring
// nor the counters move, so the lists are not queued as if sent.
TEST_F(NetJoinSend, ASendTheSessionLayerRefusesKeepsNothing) {
    Net_Session.transport = TRANSPORT_SERIAL;
    Set_Net_Transport_Hooks(TRANSPORT_SERIAL);
    Add_Machine(LOCAL_ID);
    Add_Machine(601);
    std::vector<u8> m = Void_Block(20);
    EXPECT_EQ(Net_Session.sendToAll(m.data()), 0);
    EXPECT_EQ(NetRing_Count(), 0);
    EXPECT_EQ(Net_Session.sentCount, 0u);
    EXPECT_EQ(Net_Session.commandsSent, 0);
    EXPECT_EQ(Net_Session.sendToMachine(m.data(), 1), 0);
    EXPECT_EQ(Net_Session.sendToMachine(m.data(), 7), 0) << "no such machine";
    EXPECT_EQ(Net_Session.sent, 0u);
}

}  // namespace
