// The error report against the test lobby's report sink: the lobby and the
// game's datagram socket each at a loopback address of this process in
// 127.137.x.y, the installation settings in a registry of the test's own,
// and the session, shell and login values a report reads set to known ones
// and put back afterwards.
#pragma once

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/report/error_report_server.h"
#include "core/shell/game_reset.h"
#include "core/shell/shell_globals.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_setup_block.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/report/error_report.h"
#include "platform/net_socket.h"
#include "tests/online/online_lobby_fixture.h"
#include "tests/support/loopback_block.h"

// Four addresses of this process (0..3): the lobby's, the lobby client's,
// the game socket's and the installation's report address.
inline std::string Error_Report_Test_Address(int offset) {
    return Loopback_Address(137, 1 + offset);
}

// The report's nine fields, split at the tabs of the datagram's line.
inline std::vector<std::string> Error_Report_Fields(const testlobby::Bytes& d) {
    std::vector<std::string> fields(1);
    for (std::size_t i = ERROR_REPORT_LINE_OFFSET; i < d.size() && d[i]; ++i) {
        if (d[i] == '\t')
            fields.emplace_back();
        else
            fields.back() += static_cast<char>(d[i]);
    }
    return fields;
}

inline u32 Error_Report_Word(const testlobby::Bytes& d, std::size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<u32>(d[at + 3]) << 24;
}

class ErrorReportSinkFixture : public OnlineLobbyFixture {
  protected:
    ErrorReportSinkFixture() {
        lobbyAddress = Error_Report_Test_Address(0);
        clientAddress = Error_Report_Test_Address(1);
    }
    void SetUp() override {
        OnlineLobbyFixture::SetUp();
        env.set("TORV_NET_ADDRESS", Error_Report_Test_Address(2));
        savedBattle = Battle_Hooks;
        std::memcpy(savedSlots, Get_Net_Slot_Table(), sizeof savedSlots);
        std::memcpy(savedUserId, LoginUserId, sizeof savedUserId);
        Battle_Hooks.currentMapFile = [] {
            return Report_Sink_Map_File.empty() ? nullptr : Report_Sink_Map_File.c_str();
        };
        Report_Sink_Map_File.clear();
        SetErrorReportServer(lobby.Address(), lobby.ReportPort());
    }
    void TearDown() override {
        NetCloseSocket();
        Net_Session.transport = TRANSPORT_NONE;
        Net_Session.malformed = 0;
        GameTick = 0;
        SetErrorReportServer(0, ERROR_REPORT_START_PORT);
        Battle_Hooks = savedBattle;
        std::memcpy(Get_Net_Slot_Table(), savedSlots, sizeof savedSlots);
        std::memcpy(LoginUserId, savedUserId, sizeof savedUserId);
        OnlineLobbyFixture::TearDown();
    }
    // A TCP/IP game under way: its datagram socket open.
    void Open_Tcpip_Game() {
        Net_Session.transport = TRANSPORT_UDP;
        ASSERT_EQ(NetOpenSocket(TRANSPORT_UDP), 1);
    }
    void Seat(i32 slot, const char* name) {
        NetSlot& s = Get_Net_Slot_Table()[slot];
        s.state = SLOT_HUMAN;
        std::snprintf(s.name, sizeof s.name, "%s", name);
    }
    void Write_Header_Words(u32 first, u32 second) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, REPORT_HEADER_FIRST_VALUE, 0, REG_DWORD,
                       reinterpret_cast<const u8*>(&first), sizeof first);
        RegSetValueExA(key, REPORT_HEADER_SECOND_VALUE, 0, REG_DWORD,
                       reinterpret_cast<const u8*>(&second), sizeof second);
        RegCloseKey(key);
    }
    // The count-th datagram of the sink (1 = the first), or an empty one.
    testlobby::Bytes Wait_Report(std::size_t count) {
        if (!lobby.WaitReports(count, 5000)) return {};
        return lobby.Reports()[count - 1];
    }

    static inline std::string Report_Sink_Map_File;
    BattleHooks savedBattle;
    NetSlot savedSlots[NET_SLOT_COUNT];
    char savedUserId[LOGIN_USER_ID_SIZE];
};
