// The transport calls on the session layer, with this process's transport
// as one machine and plain session-layer objects as the others: connect
// texts, record limits, enumeration and its refresh, joining and hosting,
// players, and messages through the receive calls.
#include "netgame/transport/net_transport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "netgame/link/link_records.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_session.h"
#include "netgame/transport/serial_handshake.h"
#include "platform/dplay/dplay_frame.h"
#include "platform/net_socket.h"
#include "tests/netgame/dplay_fixture.h"
#include "tests/support/pty_relay.h"
#include "tests/support/state_wait.h"

namespace dplay_test {

namespace {

// This process's transport at `own`, querying `discovery`; closed after.
class TransportTest : public ::testing::Test {
  protected:
    // Sets the addresses and ports through the environment, so it has to come before
    // NetTransport_Init and Other. IPX takes the port after the given one, which is why the tests
    // use port numbers two apart: 24830, 24832 and so on.
    void Use(const std::string& own, const std::string& discovery, u16 port) {
        setenv("TORV_NET_ADDRESS", own.c_str(), 1);
        setenv("TORV_DPLAY_PORT", std::to_string(port).c_str(), 1);
        setenv("TORV_IPX_PORT", std::to_string(port + 1).c_str(), 1);
        setenv("TORV_DISCOVERY", discovery.c_str(), 1);
        port_ = port;
    }
    // Closes the transport while its variables are still set, then puts the shared session state
    // back, so the next test starts unconnected and not as a host.
    void TearDown() override {
        NetTransport_Close();
        Net_Session.transport = TRANSPORT_NONE;
        Net_Session.host = 0;
        for (const char* v :
             {"TORV_NET_ADDRESS", "TORV_DPLAY_PORT", "TORV_IPX_PORT", "TORV_DISCOVERY"})
            unsetenv(v);
    }
    // Makes another machine inside this process on the port stored by Use, which must have been
    // called first; before that port_ is 0.
    std::unique_ptr<DirectPlay> Other(const std::string& own, const std::string& discovery) {
        return Udp_Machine(own, discovery, port_);
    }

    QuickProtocol quick_;
    u16 port_ = 0;
};

// Builds a session record that also serves as the enumeration filter. The texts are cut to their
// fields and copied without a terminator of their own; a shorter text is ended by the zeroed
// record, but a name of 21 characters fills its field completely.
NetSessionDesc Record(const char* name, const char* password = "") {
    NetSessionDesc r{};
    r.flags = NET_SESSION_FLAGS_KEEPALIVE;
    std::memcpy(r.application, APP_GUID, DP_GUID_SIZE);
    r.maxPlayers = 8;
    std::memcpy(r.name, name, strnlen(name, sizeof r.name));
    std::memcpy(r.password, password, strnlen(password, sizeof r.password));
    r.user[1] = 5;
    return r;
}

i32 Count(const NetSessionNode* n) {
    i32 count = 0;
    for (; n; n = n->next) ++count;
    return count;
}

// The list an enumeration gives once it lists count sessions, enumerating
// again while a loaded machine lets the short wait of one pass before the
// hosts answer.
NetSessionNode* Enum_Sessions_Until(const NetSessionDesc* filter, i32 count) {
    // If the count is not reached in time, the list of the last pass is returned, which can be
    // null or of another length. Callers therefore check Count again before they use the first
    // node.
    NetSessionNode* list = nullptr;
    Eventually([&] {
        list = NetEnumSessions(0, filter);
        return Count(list) == count;
    });
    return list;
}

DPID Other_Player(DirectPlay& dp, const char* name) {
    // A failed creation is recorded by the EXPECT but does not end the test, since a function that
    // returns a value cannot use ASSERT.
    DPID id = 0;
    EXPECT_EQ(dp.CreatePlayer(&id, name, nullptr, nullptr, 0, 0), DP_OK);
    return id;
}

}  // namespace

TEST_F(TransportTest, ConnectRefusesLongTextsAfterSettingTheTransport) {
    Use(At(7, 1), At(7, 1), 24830);
    EXPECT_EQ(NetTransport_Connect(1, "x"), 0);  // before NetTransport_Init
    ASSERT_EQ(NetTransport_Init(1), 1);
    EXPECT_EQ(Net_Transport.ready, 1);
    // 52 characters are too many for both kinds of connect text. The calls fail, yet the transport
    // has already been switched to the kind that was asked for.
    const std::string text52(52, '1');
    EXPECT_EQ(NetTransport_Connect(1, text52.c_str()), 0);
    EXPECT_EQ(Net_Session.transport, TRANSPORT_UDP);
    EXPECT_EQ(NetTransport_Connect(2, text52.c_str()), 0);
    EXPECT_EQ(Net_Session.transport, TRANSPORT_MODEM);
    {
        // No modem in the settings: the dial fails.
        ScopedVariable modem("TORV_MODEM", "");
        // The dial fails for lack of a modem and not for the length of the number, and the
        // transport stays on modem here too.
        EXPECT_EQ(NetTransport_Connect(2, "5551234"), 0);
        EXPECT_EQ(Net_Session.transport, TRANSPORT_MODEM);
    }
    EXPECT_EQ(NetTransport_Connect(9, ""), 0);
    // IPX: the session layer and the game's datagram socket.
    EXPECT_EQ(NetTransport_Connect(3, ""), 1);
    EXPECT_EQ(Net_Session.transport, TRANSPORT_IPX_DATAGRAM);
    EXPECT_TRUE(NetSocketIsOpen());
    // A retry connects again on the same ports.
    EXPECT_EQ(NetTransport_Connect(3, ""), 1);
    NetTransport_Close();
    EXPECT_EQ(Net_Transport.ready, 0);
    EXPECT_FALSE(NetSocketIsOpen());
}

// The length is counted from the start of the name to the first zero, across the end of the field.
// The 21 letters with an empty password stop at 21 and are taken; with the password p behind them
// they read as 22 and are refused. With 20 letters the zero in the field's last byte keeps the two
// texts apart, so even a longer password does no harm.
TEST_F(TransportTest, SessionNamesOf21AreTakenAnd22Refused) {
    Use(At(8, 1), At(8, 1), 24832);
    ASSERT_EQ(NetTransport_Init(1), 1);
    ASSERT_EQ(NetTransport_Connect(3, ""), 1);
    struct Case {
        const char* name;
        const char* password;
        i32 result;
    };
    // A name that fills its 21 bytes runs on into the password.
    const Case cases[] = {
        {"abcdefghijklmnopqrstu", "", 1},
        {"abcdefghijklmnopqrstu", "p", 0},
        {"abcdefghijklmnopqrst", "p", 1},
        {"abcdefghijklmnopqrst", "ninechars", 1},
    };
    for (const Case& c : cases) {
        NetSessionDesc r = Record(c.name, c.password);
        EXPECT_EQ(NetCreateSession(&r), c.result) << c.name << " / " << c.password;
        if (c.result) {
            EXPECT_EQ(Net_Session.host, 1);
            EXPECT_EQ(Net_Transport.sessionOpen, 1);
            // Record leaves the instance at zero, so any other value shows that creating the
            // session wrote its id back into the caller's record.
            EXPECT_NE(std::memcmp(r.instance, std::vector<u8>(16).data(), 16), 0);
            // The session is closed in each round that opened one, so the next case starts with
            // none open.
            EXPECT_EQ(NetCloseSession(), 1);
            EXPECT_EQ(Net_Session.host, 0);
            EXPECT_EQ(Net_Transport.sessionOpen, 0);
        }
    }
}

TEST_F(TransportTest, RefreshSessionsTellsWhenSessionsVanishOrAppear) {
    // This machine queries both others, so sessions are found no matter which of the two hosts
    // them.
    Use(At(9, 2), At(9, 1) + "," + At(9, 3), 24834);
    auto first = Other(At(9, 1), At(9, 1));
    auto second = Other(At(9, 3), At(9, 1));
    ASSERT_TRUE(first && second);
    DPSESSIONDESC2 d1 = Session_Desc("First", 4);
    ASSERT_EQ(first->Open(&d1, DPOPEN_CREATE), DP_OK);
    Other_Player(*first, "One");

    ASSERT_EQ(NetTransport_Init(1), 1);
    ASSERT_EQ(NetTransport_Connect(3, ""), 1);
    NetSessionDesc filter = Record("");
    NetSessionNode* list = Enum_Sessions_Until(&filter, 1);
    ASSERT_EQ(Count(list), 1);
    EXPECT_STREQ(list->record->name, "First");
    EXPECT_EQ(std::memcmp(list->record->instance, d1.guidInstance, DP_GUID_SIZE), 0);
    // The one player was created before the enumeration; the count comes from the host, as this
    // machine has not joined.
    EXPECT_EQ(list->record->currentPlayers, 1);
    EXPECT_EQ(list->record->user[0], 0);
    EXPECT_EQ(list->record->user[1], 7);
    EXPECT_STREQ(list->record->password, "");

    // While the same session is listed, a refresh returns 0 and leaves out as it was, so the
    // pointer stays null through all three rounds.
    NetSessionNode* out = nullptr;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(NetRefreshSessions(&filter, &out), 0) << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(out, nullptr);

    DPSESSIONDESC2 d2 = Session_Desc("Second", 4);
    ASSERT_EQ(second->Open(&d2, DPOPEN_CREATE), DP_OK);
    i32 changed = 0;
    // A refresh does not wait for the hosts' answers, so the change shows up in a later round. The
    // loop ends on the first change or after about STATE_WAIT_MS.
    for (int i = 0; i < STATE_WAIT_MS / 50 && !changed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        changed = NetRefreshSessions(&filter, &out);
    }
    EXPECT_EQ(changed, 1);
    i32 listed = 0;
    // The first reported change does not prove that both sessions are in the list, so this goes on
    // until two are counted. A refresh that reports no change does not set out, and the list held
    // by the transport is counted instead.
    for (int i = 0; i < STATE_WAIT_MS / 50 && listed != 2; ++i) {
        listed = Count(NetRefreshSessions(&filter, &out) ? out : Net_Transport.sessions);
        if (listed != 2) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(listed, 2);
    // A caller that just wants to know whether something changed may pass null for the list.
    EXPECT_EQ(NetRefreshSessions(&filter, nullptr), 0);

    // Destroying the machine ends its session. The refresh must report that as a change too and
    // leave just the second session listed.
    first.reset();
    changed = 0;
    for (int i = 0; i < STATE_WAIT_MS / 50 && !changed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        changed = NetRefreshSessions(&filter, &out);
    }
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(Count(out), 1);
    EXPECT_STREQ(out->record->name, "Second");
    NetStopEnumSessions(&filter);
}

TEST_F(TransportTest, AJoinedMachineCreatesItsPlayerAndExchangesMessages) {
    Use(At(10, 2), At(10, 1), 24836);
    auto host = Other(At(10, 1), At(10, 1));
    ASSERT_TRUE(host);
    DPSESSIONDESC2 d = Session_Desc("Joinable", 4, "pw");
    ASSERT_EQ(host->Open(&d, DPOPEN_CREATE), DP_OK);
    const DPID h = Other_Player(*host, "Hosting");

    ASSERT_EQ(NetTransport_Init(1), 1);
    ASSERT_EQ(NetTransport_Connect(3, ""), 1);
    NetSessionDesc filter = Record("");
    NetSessionNode* list = Enum_Sessions_Until(&filter, 1);
    ASSERT_EQ(Count(list), 1);
    // A copy, because the password has to be filled in before joining and the listed record should
    // stay as it was found.
    NetSessionDesc join = *list->record;
    EXPECT_EQ(NetOpenSession(&join), 0);  // no password
    std::strcpy(join.password, "pw");
    ASSERT_EQ(NetOpenSession(&join), 1);
    EXPECT_EQ(Net_Session.host, 0);
    // The flag tells of a session hosted here, so it stays 0 after a join although the session is
    // in use.
    EXPECT_EQ(Net_Transport.sessionOpen, 0);

    NetPlayerRecord me{};
    // 20 letters, which must come back whole in the player list further down.
    std::strcpy(me.name, "abcdefghijklmnopqrst");
    ASSERT_EQ(NetCreatePlayer(&me), 1);
    EXPECT_NE(me.playerId, 0);
    EXPECT_NE(me.playerId, h);
    // The handles exist once the player has been created; the receive event is waited on below.
    for (HANDLE e : Net_Transport.events) EXPECT_NE(e, nullptr);

    // The list has the host's player first and this machine's own second, with nothing after them.
    NetPlayerNode* players = NetEnumPlayers(0, nullptr);
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(players->record->playerId, h);
    EXPECT_STREQ(players->record->name, "Hosting");
    ASSERT_NE(players->next, nullptr);
    EXPECT_EQ(players->next->record->playerId, me.playerId);
    EXPECT_STREQ(players->next->record->name, "abcdefghijklmnopqrst");
    EXPECT_EQ(players->next->next, nullptr);

    const u8 hello[] = {0x20, 0x80, 7};
    // One message goes to the host's player by its id and one to 0, which reaches all the others.
    // Both carry the same bytes, so the loop need not care which arrives first.
    EXPECT_EQ(NetSendGuaranteedDP(me.playerId, h, hello, 3), 1);
    EXPECT_EQ(NetSendAsync(me.playerId, 0, hello, 3), 1);
    for (int i = 0; i < 2; ++i) {
        const Received r = Wait_Data(*host);
        EXPECT_EQ(r.from, me.playerId);
        EXPECT_EQ(r.bytes, std::vector<u8>(hello, hello + 3));
    }
    EXPECT_EQ(NetSendAsync(h, 0, hello, 3), 0);  // not this machine's player

    // The largest message the receivers take.
    std::vector<u8> big(NET_RECEIVE_BUFFER);
    // Steps of 7 run through all 256 byte values before they repeat, so lost or shifted pieces of
    // the message would show in the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<u8>(i * 7);
    ASSERT_EQ(host->SendEx(h, me.playerId, DPSEND_GUARANTEED, big.data(),
                           static_cast<u32>(big.size()), 0, 0),
              DP_OK);
    EXPECT_EQ(
        MsgWaitForMultipleObjects(1, &Net_Transport.events[NET_EVENT_RECEIVE], 0, STATE_WAIT_MS, 0),
        WAIT_OBJECT_0);
    u32 size = 0;
    // Peeking gives the size and leaves the message in the queue; the NetReceive below still gets
    // it, and after that a peek finds nothing.
    ASSERT_EQ(NetPeekMessageSize(&size), 1);
    EXPECT_EQ(size, static_cast<u32>(NET_RECEIVE_BUFFER));
    std::vector<u8> buffer(NET_RECEIVE_BUFFER);
    i32 from = -1, to = -1;
    // The size goes in as the room in the buffer and comes out as the message's length, so it has
    // to be set before each receive.
    size = static_cast<u32>(buffer.size());
    ASSERT_EQ(NetReceive(&from, &to, buffer.data(), &size), 1);
    EXPECT_EQ(from, h);
    EXPECT_EQ(to, me.playerId);
    EXPECT_EQ(buffer, big);
    EXPECT_EQ(NetPeekMessageSize(&size), 0);

    // The host goes: the session is lost, told by a system message.
    host.reset();
    bool lost = false;
    for (int i = 0; i < STATE_WAIT_MS / 10 && !lost; ++i) {
        size = static_cast<u32>(buffer.size());
        // System messages come from player 0 and start with their type as a 32-bit value. Other
        // messages that arrive first are taken and passed over.
        if (NetReceive(&from, &to, buffer.data(), &size) && from == 0 &&
            DP_Get32(buffer.data()) == DPSYS_SESSIONLOST)
            lost = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(lost);
}

TEST_F(TransportTest, AHostingMachineLimitsAndClosesItsSession) {
    Use(At(11, 1), At(11, 1), 24838);
    auto joiner = Other(At(11, 2), At(11, 1));
    ASSERT_TRUE(joiner);
    ASSERT_EQ(NetTransport_Init(1), 1);
    ASSERT_EQ(NetTransport_Connect(3, ""), 1);
    NetSessionDesc r = Record("Hosted");
    ASSERT_EQ(NetCreateSession(&r), 1);
    NetPlayerRecord me{};
    std::strcpy(me.name, "Host");
    ASSERT_EQ(NetCreatePlayer(&me), 1);

    ASSERT_EQ(Join_First(*joiner), DP_OK);
    const DPID j = Other_Player(*joiner, "Guest");
    // The receive side hears of the new player from the system (from 0).
    std::vector<u8> buffer(NET_RECEIVE_BUFFER);
    // Starts at -1 because 0 is the sender the loop waits for; otherwise it would end before
    // anything had been received.
    i32 from = -1, to = -1;
    u32 size = 0;
    for (int i = 0; i < STATE_WAIT_MS / 10 && from != 0; ++i) {
        size = static_cast<u32>(buffer.size());
        if (!NetReceive(&from, &to, buffer.data(), &size))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(from, 0);
    EXPECT_EQ(DP_Get32(buffer.data()), DPSYS_CREATEPLAYERORGROUP);
    // The id of the new player follows the four-byte type.
    EXPECT_EQ(static_cast<DPID>(DP_Get32(buffer.data() + 4)), j);

    // Two players are in the session, so a limit of 1 is refused. A limit of 2 is allowed and
    // makes the session full, which hides it from the joiner's search.
    EXPECT_EQ(NetSetSessionMaxPlayers(1), 0);
    EXPECT_EQ(NetSetSessionMaxPlayers(2), 1);
    EXPECT_EQ(Find_Sessions_Until(*joiner, APP_GUID, ENUM_FLAGS, 0).size(), 0u);  // full now
    // Makes room again first, so that what hides the session from the plain search afterwards is
    // the closed joining and not the limit. A search that also asks for sessions needing a
    // password still finds it.
    EXPECT_EQ(NetSetSessionMaxPlayers(6), 1);
    EXPECT_EQ(NetDisableJoin(), 1);
    EXPECT_EQ(Find_Sessions_Until(*joiner, APP_GUID, DPENUMSESSIONS_PASSWORDREQUIRED, 1).size(),
              1u);
    EXPECT_EQ(Find_Sessions_Until(*joiner, APP_GUID, ENUM_FLAGS, 0).size(), 0u);

    // When the host leaves, the session ends for everyone: the joiner is told that it is lost, and
    // this side drops its lobby object.
    EXPECT_EQ(NetLeaveSession(me.playerId), 1);
    EXPECT_EQ(Net_Transport.sessionOpen, 0);
    EXPECT_EQ(Net_Transport.lobby, nullptr);
    EXPECT_EQ(Wait_System(*joiner, DPSYS_SESSIONLOST).from, DPID_SYSMSG);
}

}  // namespace dplay_test

namespace dplay_test {

// The whole serial path on a pty cable, in real time (the handshake's
// blocks go three seconds apart): this process connects through COM1 with
// the handshake, the other end hosts once its own handshake is done.
TEST_F(TransportTest, SerialConnectHandsTheFoundPortToTheSession) {
    PtyRelay cable;
    std::string error;
    ASSERT_TRUE(cable.Start(&error)) << error;
    ScopedVariable com1("TORV_COM1", cable.End(0));
    // The second port cannot be opened at either end, so the handshake has to find the cable on
    // the first.
    ScopedVariable com2("TORV_COM2", "/nonexistent/torv-com2");
    // Declared outside the thread so that the far machine lives on after the thread ends. The
    // thread fills it in, and this side reads it only after join.
    std::unique_ptr<DirectPlay> host;
    DPSESSIONDESC2 d = Session_Desc("Cable", 2);
    // The stream a connection takes is one per process: the far end attaches
    // its own only once this end's connect has taken the first.
    std::promise<void> thisEndAttached;
    // The two handshakes answer each other, so the far end needs its own thread while
    // NetTransport_Connect is busy here.
    std::thread other([&, attached = thisEndAttached.get_future()] {
        SerialHandshakeSetup setup;
        setup.comPath[0] = cable.End(1);
        setup.comPath[1] = "/nonexistent/torv-com2";
        setup.clock = SerialClock_System();
        i32 port = 0;
        const bool met = SerialHandshake_Run(&port, setup);
        // Waits even when the handshake failed, and opens the port again for the session only
        // after the near end has taken its stream.
        attached.wait();
        if (!met) return;
        host = Stream_Machine(Serial_OpenSessionPath(cable.End(1)));
        if (host && host->Open(&d, DPOPEN_CREATE) == DP_OK) Other_Player(*host, "Far end");
    });
    ASSERT_EQ(NetTransport_Init(1), 1);
    // The result is kept and checked after join. An ASSERT at this point would leave the test with
    // the other thread still running and waiting for the promise, and destroying a thread that has
    // not been joined ends the process.
    const i32 connected = NetTransport_Connect(0, "");
    // Set whatever the connect returned, since otherwise the other thread would wait forever and
    // join would not return.
    thisEndAttached.set_value();
    other.join();
    ASSERT_EQ(connected, 1);
    EXPECT_EQ(Net_Session.transport, TRANSPORT_SERIAL);
    ASSERT_TRUE(host);

    NetSessionDesc filter = Record("");
    NetSessionNode* list = Enum_Sessions_Until(&filter, 1);
    ASSERT_EQ(Count(list), 1);
    EXPECT_STREQ(list->record->name, "Cable");
    NetSessionDesc join = *list->record;
    ASSERT_EQ(NetOpenSession(&join), 1);
    NetPlayerRecord me{};
    std::strcpy(me.name, "Near end");
    ASSERT_EQ(NetCreatePlayer(&me), 1);
    const u8 hello[] = {4, 5, 6};
    // Sent to 0, that is to all the other players; the far end's one player receives it.
    ASSERT_EQ(NetSendGuaranteedDP(me.playerId, 0, hello, 3), 1);
    const Received r = Wait_Data(*host);
    EXPECT_EQ(r.from, me.playerId);
    EXPECT_EQ(r.bytes, std::vector<u8>(hello, hello + 3));
}

}  // namespace dplay_test
