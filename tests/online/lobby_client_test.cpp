/*
 * Exercises the lobby client through its public calls, over loopback against the fixture's
 * service, from connecting and choosing an address to routing received frames and timing out
 * waits. The routing tests hand built frames straight to Lobby_Dispatch and then look into the
 * queues or at what a hook recorded. Hooks are lambdas without captures, so they write to
 * file-level records, which a test clears before it installs its hooks. Settings, the alternate
 * flag, the command line and the platform clock are process-wide, so tests that change the last
 * three put them back.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shell/command_line.h"
#include "core/shell/fatal_error.h"
#include "platform/clock.h"
#include "tests/online/lobby_client_fixture.h"

namespace {

using LobbyClient = LobbyClientFixture;

// The latest line the chat hook was given. The count of calls is what shows that a refused line
// never reached the hook.
struct ChatSeen {
    i32 kind = -1;
    std::string text, sender;
    int calls = 0;
};
ChatSeen Client_Chat;

struct NoticeSeen {
    std::vector<std::string> events;
};
NoticeSeen Client_Notices;

}  // namespace

TEST_F(LobbyClient, ConnectsToTheFallbackFromItsOwnAddressAndSendsWholeFramesWithTheMarker) {
    ASSERT_EQ(Lobby_Connect(), 1);
    u32 remote = 0;
    ASSERT_TRUE(service.accept(&remote));
    in_addr expected{};
    inet_pton(AF_INET, clientAddress.c_str(), &expected);
    EXPECT_EQ(remote, expected.s_addr);
    EXPECT_EQ(Lobby_IsConnected(), 1);
    EXPECT_EQ(Lobby_GetState(), 0);

    // Seven header bytes and 1017 of payload give a frame of 1024 bytes.
    std::vector<u8> frame = Lobby_Frame(200, std::vector<u8>(1017, 0x33));
    // With the first four bytes zeroed, the comparison with a fresh Lobby_Frame can only hold if
    // sending fills in the marker.
    frame[0] = frame[1] = frame[2] = frame[3] = 0;
    ASSERT_EQ(Lobby_SendMessage(frame.data(), static_cast<i32>(frame.size())), 1);
    const std::vector<u8> got = service.readFrame();
    ASSERT_EQ(got.size(), 1024u);
    EXPECT_EQ(got, Lobby_Frame(200, std::vector<u8>(1017, 0x33)));

    EXPECT_EQ(Lobby_Disconnect(), 1);
    EXPECT_EQ(Lobby_IsConnected(), 0);
    EXPECT_TRUE(service.peerClosed());
    EXPECT_EQ(Lobby_SendMessage(frame.data(), 8), 0);
}

TEST_F(LobbyClient, EmptySettingsConnectNowhereAndTheRetryTakesTheAlternate) {
    Lobby_Write_Setting(LOBBY_FALLBACK_VALUE, "");
    EXPECT_EQ(Lobby_Connect(), 0);
    EXPECT_EQ(Lobby_IsConnected(), 0);
    // The flag alone is not enough: the connect still fails until the alternate setting holds an
    // address.
    Lobby_SetAlternateServer(1);
    EXPECT_EQ(Lobby_Connect(), 0);
    Lobby_Write_Setting(LOBBY_ALTERNATE_VALUE, serviceAddress);
    EXPECT_EQ(Lobby_Connect(), 1);
    EXPECT_TRUE(service.accept());
    Lobby_SetAlternateServer(0);
}

TEST_F(LobbyClient, TheHostNameWinsOverTheFallbackAndAnUnknownNameFallsBack) {
    // An address other than the service's, so that the result tells which of the two settings was
    // used.
    Lobby_Write_Setting(LOBBY_FALLBACK_VALUE, "127.0.0.0");
    Lobby_Write_Setting(LOBBY_HOST_VALUE, serviceAddress);
    EXPECT_EQ(Lobby_ServerAddress(false), serviceAddress);
    // Names under .invalid are reserved and never resolve, so the lookup is sure to fail.
    Lobby_Write_Setting(LOBBY_HOST_VALUE, "no-such-lobby.invalid");
    EXPECT_EQ(Lobby_ServerAddress(false), "127.0.0.0");
}

TEST_F(LobbyClient, TheArenaHallConnectsToTheAddressOfItsCommandLine) {
    Lobby_Write_Setting(LOBBY_FALLBACK_VALUE, "");
    const CmdLineStart saved = Cmd_Line_Start;
    Cmd_Line_Start.arenaHall = 1;
    Cmd_Line_Start.address = serviceAddress.c_str();
    const i32 connected = Lobby_Connect();
    // The structure is global and its address points into serviceAddress, so the saved value goes
    // back before anything is checked.
    Cmd_Line_Start = saved;
    EXPECT_EQ(connected, 1);
    EXPECT_TRUE(service.accept());
}

TEST_F(LobbyClient, AFailedConnectLeavesNoSocket) {
    Lobby_Write_Setting(LOBBY_FALLBACK_VALUE, Lobby_Test_Address(2));
    EXPECT_EQ(Lobby_Connect(), 0);
    EXPECT_EQ(Lobby_IsConnected(), 0);
    // The layout by hand: four marker bytes, the type 200 at 4, the length 8 from 5, and one
    // payload byte at 7.
    u8 frame[8] = {0, 0, 0, 0, 200, 8, 0, 0};
    EXPECT_EQ(Lobby_SendMessage(frame, 8), 0);
}

TEST_F(LobbyClient, ASecondStartIsReportedAndChangesNothing) {
    // Static because the hook's lambda captures nothing, and cleared because it would otherwise
    // keep reports from an earlier run of the test.
    static std::vector<std::pair<i32, std::string>> reports;
    reports.clear();
    const auto savedReport = Fatal_Report_Hooks.sendErrorReport;
    Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char* text) {
        reports.emplace_back(code, text);
    };
    // Queued before the second start and popped after it: the message survives only if that start
    // leaves the queues alone.
    const std::vector<u8> message = Lobby_Frame(200, {1});
    Lobby_GeneralQueue().Push(message.data());
    EXPECT_EQ(StartHVNet(), 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 363525);
    EXPECT_EQ(reports[0].second, "StartHVNet, hvNetStarted");
    Fatal_Report_Hooks.sendErrorReport = savedReport;
    u8 out[LOBBY_SLOT_SIZE];
    EXPECT_EQ(Lobby_GeneralQueue().Pop(out), 1);
}

TEST_F(LobbyClient, DispatchRoutesEachTypeToItsPlace) {
    Client_Chat = {};
    Lobby_Client_Hooks.chatLine = [](i32 kind, const char* text, const char* sender) {
        // The right side is built before the assignment, so the old count carries over. Text and
        // sender are copied into strings and outlive the frame.
        Client_Chat = {kind, text, sender, Client_Chat.calls + 1};
    };
    u8 out[LOBBY_SLOT_SIZE];
    // These types are answers: Lobby_WaitReply gets them and the general queue stays empty.
    for (u8 type : {126, 130, 140}) {
        Lobby_Dispatch(Lobby_Frame(type, {type}).data());
        ASSERT_EQ(Lobby_WaitReply(out), 1);
        EXPECT_EQ(out[4], type);
        EXPECT_EQ(Lobby_GeneralQueue().Pop(out), 0);
    }
    Lobby_Dispatch(Lobby_Frame(56, {1, 2, 3}).data());
    EXPECT_EQ(Lobby_GeneralQueue().Pop(out), 0);
    EXPECT_EQ(Lobby_ListReplyQueue().Pop(out), 0);
    for (u8 type : {200, 122, 148, 161}) {
        Lobby_Dispatch(Lobby_Frame(type, {9}).data());
        ASSERT_EQ(Lobby_GeneralQueue().Pop(out), 1);
        EXPECT_EQ(out[4], type);
    }

    // The text starts at payload byte 29, with the kind at 4 and the sender's name from 5. The
    // five bytes copied for "mira" include its terminator.
    std::vector<u8> chat(29, 0);
    chat[4] = 2;
    std::memcpy(chat.data() + 5, "mira", 5);
    const std::string line = "hello there";
    chat.insert(chat.end(), line.begin(), line.end());
    chat.push_back(0);
    Lobby_Dispatch(Lobby_Frame(7, chat).data());
    EXPECT_EQ(Client_Chat.calls, 1);
    EXPECT_EQ(Client_Chat.kind, 2);
    EXPECT_EQ(Client_Chat.text, line);
    EXPECT_EQ(Client_Chat.sender, "mira");
    // A line whose text runs to the frame's end without a terminator is not shown.
    chat.pop_back();
    Lobby_Dispatch(Lobby_Frame(7, chat).data());
    EXPECT_EQ(Client_Chat.calls, 1);
    EXPECT_EQ(Lobby_GeneralQueue().Pop(out), 0);
}

TEST_F(LobbyClient, NoticesSetAndRemoveTheirSlotOnly) {
    Client_Notices = {};
    Lobby_Client_Hooks.noticeSet = [](i32 slot, const char* text) {
        Client_Notices.events.push_back("set " + std::to_string(slot) + " " + text);
    };
    Lobby_Client_Hooks.noticeRemove = [](i32 slot) {
        Client_Notices.events.push_back("remove " + std::to_string(slot));
    };
    // Builds a type 159 payload: the operation at 0, the slot at 1 to 4, four bytes left zero, and
    // the text from 9.
    auto notice = [](u8 operation, i32 slot, const std::string& text, bool terminated = true) {
        std::vector<u8> payload(9, 0);
        payload[0] = operation;
        Lobby_Put_I32(payload, 1, slot);
        payload.insert(payload.end(), text.begin(), text.end());
        if (terminated) payload.push_back(0);
        Lobby_Dispatch(Lobby_Frame(159, payload).data());
    };
    // Of these seven notices three reach a hook. Slots 10 and -1 lie outside 0 to 9, operation 2
    // is unknown and the unterminated text is refused, while the 300 letters for slot 9 are cut to
    // 256.
    notice(0, 3, "maintenance at noon");
    notice(1, 3, "");
    notice(0, 10, "past the slots");
    notice(0, -1, "before the slots");
    notice(2, 4, "no such operation");
    notice(0, 5, "unterminated", false);
    notice(0, 9, std::string(300, 'n'));
    ASSERT_EQ(Client_Notices.events.size(), 3u);
    EXPECT_EQ(Client_Notices.events[0], "set 3 maintenance at noon");
    EXPECT_EQ(Client_Notices.events[1], "remove 3");
    EXPECT_EQ(Client_Notices.events[2], "set 9 " + std::string(256, 'n'));
    u8 out[LOBBY_SLOT_SIZE];
    EXPECT_EQ(Lobby_GeneralQueue().Pop(out), 0);
}

TEST_F(LobbyClient, WaitsEndOnThePlatformClockAndSkipOtherTypes) {
    Platform_Clock_Drive(1000);
    u8 out[LOBBY_SLOT_SIZE];
    Lobby_Dispatch(Lobby_Frame(122, {1}).data());
    // The wait is given in seconds: 3 moves the driven clock from 1000 to at least 4000. The
    // queued type 122 is taken out and dropped on the way, so the queue is empty afterwards.
    EXPECT_EQ(Lobby_WaitMessage(out, 148, 3), 0);
    EXPECT_GE(timeGetTime() - 1000, 3000u);
    EXPECT_LT(timeGetTime() - 1000, 3100u);
    EXPECT_EQ(Lobby_GeneralQueue().Pop(out), 0);

    Platform_Clock_Set(5000);
    EXPECT_EQ(Lobby_WaitReply(out), 0);
    EXPECT_GE(timeGetTime() - 5000, 10000u);

    Lobby_Dispatch(Lobby_Frame(120, {1}).data());
    // Asked for type 0, the wait takes the queued message of type 120.
    EXPECT_EQ(Lobby_WaitMessage(out, 0, 1), 1);
    EXPECT_EQ(out[4], 120);
    Platform_Clock_Release();
}
