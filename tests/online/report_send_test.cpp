// Error reports as the test lobby's sink receives them: the whole datagram
// of a TCP/IP game, the map and player fields, long texts, the cases that
// send nothing, a fatal report from a process that ends, and the game's own
// reports with their codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/machine/net_machine.h"
#include "netgame/mapxfer/file_checksum.h"
#include "online/client/lobby_state.h"
#include "online/requests/version_check.h"
#include "platform/process.h"
#include "tests/online/report_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/udp_peer.h"
#include "tools/demo/demo_net4_map.h"
#include "world/map/team_setup.h"

namespace {

// A three-byte map: its checksum, 0x2F1E3D4C + 1 + (2 << 1) + (3 << 2),
// shows letters in its hexadecimal.
constexpr char REPORT_MAP_BYTES[] = "\x01\x02\x03";
constexpr const char* REPORT_MAP_CHECKSUM = "2f1e3d5d";

using ErrorReportSend = ErrorReportSinkFixture;

// Clearing the address that the fixture set means a datagram can reach the sink only if the
// version check hands the endpoint over through its hook.
TEST_F(ErrorReportSend, TheServiceNamesTheSinkAndTheDatagramCarriesEveryField) {
    // The endpoint comes from the version check, as in the game.
    SetErrorReportServer(0, ERROR_REPORT_START_PORT);
    Version_Check_Hooks.setReportServer = SetErrorReportServer;
    Online_CheckVersion();
    Version_Check_Hooks = VersionCheckHooks{};

    // The words are read from the installation settings, so they must be stored before the report
    // is sent.
    Write_Header_Words(0x11223344u, 0xCAFEF00Du);
    std::snprintf(LoginUserId, sizeof LoginUserId, "ALICE");
    // The demo's four-player map, as the room would have chosen it.
    dir.write("NET4.MAP", Demo_Net4_Map());
    // The fixture's currentMapFile hook returns this string, which is how the report learns the
    // map's path.
    Report_Sink_Map_File = dir.file("NET4.MAP");
    char netMapChecksum[16];
    std::snprintf(netMapChecksum, sizeof netMapChecksum, "%x",
                  FileChecksum(Report_Sink_Map_File.c_str()));
    // An unreadable map is reported with checksum 0, so a zero here would let a failed read pass
    // as a match.
    ASSERT_STRNE(netMapChecksum, "0");
    Seat(0, "ALICE");
    Seat(1, "BOB");
    // The tick becomes the fourth field and the malformed count the fifth.
    GameTick = 1234;
    Net_Session.malformed = 2;
    Open_Tcpip_Game();

    SendErrorReport(625241, "Machine::FrameCount, oldFrameCount = 3, frameCount = 4\n");
    const testlobby::Bytes d = Wait_Report(1);
    // Wait_Report returns an empty datagram after five seconds without one, and Error_Report_Word
    // indexes without a bounds check, so the size is settled first.
    ASSERT_EQ(d.size(), 508u);
    EXPECT_EQ(Error_Report_Word(d, 0), 0x11223344u);
    EXPECT_EQ(Error_Report_Word(d, 4), 0xCAFEF00Du);
    EXPECT_EQ(Error_Report_Fields(d),
              (std::vector<std::string>{
                  "ALICE", "625241", "Machine::FrameCount, oldFrameCount = 3, frameCount = 4\n",
                  "1234", "2", "575", Report_Sink_Map_File, netMapChecksum, " 0:ALICE 1:BOB"}));
    // The search runs in a copy that starts at byte 8, so the line's offset is added back to get a
    // position in the datagram.
    const std::size_t end =
        ERROR_REPORT_LINE_OFFSET + std::string(d.begin() + 8, d.end()).find('\0');
    for (std::size_t i = end; i < d.size(); ++i) ASSERT_EQ(d[i], 0) << "byte " << i;
}

// A missing file still has its name reported, with checksum 0; with no map set the hook returns
// null and the name field is empty. No header words are written here, so both arrive as 0.
TEST_F(ErrorReportSend, MapFieldsWithoutAMapOrAnUnreadableOneAndZeroHeaderWords) {
    Open_Tcpip_Game();
    dir.write("TINY.MAP", std::string(REPORT_MAP_BYTES, 3));
    struct Case {
        const char* name;
        std::string map;
        std::string shownName;
        std::string checksum;
    };
    const std::string missing = dir.file("GONE.MAP");
    const std::string tiny = dir.file("TINY.MAP");
    const Case cases[] = {
        {"no map", "", "", "0"},
        {"a map file that cannot be read", missing, missing, "0"},
        {"a map whose checksum has letters: lowercase", tiny, tiny, REPORT_MAP_CHECKSUM},
    };
    std::size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report_Sink_Map_File = c.map;
        SendErrorReport(777, "Abort");
        // The count rises with each case, so a case reads its own datagram and not an earlier one
        // that the sink still keeps.
        const testlobby::Bytes d = Wait_Report(++count);
        ASSERT_EQ(d.size(), 508u);
        EXPECT_EQ(Error_Report_Word(d, 0), 0u) << "no setting: the header words are 0";
        EXPECT_EQ(Error_Report_Word(d, 4), 0u);
        const std::vector<std::string> f = Error_Report_Fields(d);
        ASSERT_EQ(f.size(), 9u);
        EXPECT_EQ(f[1], "777");
        EXPECT_EQ(f[6], c.shownName);
        EXPECT_EQ(f[7], c.checksum);
    }
}

TEST_F(ErrorReportSend, LongTextsAreCutTo299CharactersAndTheTailStaysZero) {
    std::snprintf(LoginUserId, sizeof LoginUserId, "ALICE");
    Open_Tcpip_Game();
    const std::string text400(400, 'q');
    SendErrorReport(42, text400.c_str());
    testlobby::Bytes d = Wait_Report(1);
    ASSERT_EQ(d.size(), 508u);
    // Bytes 8 to 306 hold the 299 characters: 9 for the login, the code and their tabs, then 290
    // of the text.
    EXPECT_EQ(std::string(d.begin() + 8, d.begin() + 307),
              ("ALICE\t42\t" + text400).substr(0, 299));
    for (std::size_t i = 307; i < 508; ++i) ASSERT_EQ(d[i], 0) << "byte " << i;

    // Nine seats of 20-character names and a 1000-character fatal text.
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i)
        Seat(i, std::string(20, static_cast<char>('A' + i)).c_str());
    dir.write("NET4.MAP", std::string(REPORT_MAP_BYTES, 3));
    Report_Sink_Map_File = dir.file("NET4.MAP");
    const std::string text1000(1000, 'z');
    // The longer code makes the prefix 14 characters, leaving 285 for the text, so the seats and
    // the map set above must not show anywhere in the line.
    SendErrorReport(2053001, text1000.c_str());
    d = Wait_Report(2);
    ASSERT_EQ(d.size(), 508u);
    EXPECT_EQ(std::string(d.begin() + 8, d.begin() + 307),
              ("ALICE\t2053001\t" + text1000).substr(0, 299));
    for (std::size_t i = 307; i < 508; ++i) ASSERT_EQ(d[i], 0) << "byte " << i;
}

// A report needs three things at once: the UDP transport, an open socket and a known endpoint.
// Each case takes away at least one of them.
TEST_F(ErrorReportSend, OtherTransportsAClosedSocketOrNoEndpointSendNothing) {
    env.set("TORV_IPX_PORT", "4800");
    struct Case {
        const char* name;
        u8 transport;
        // Kept apart from the session's transport so that a case can have an open socket while the
        // session says there is no transport.
        i32 socketOf;  // the socket opened for this transport, 0 none
        bool endpoint;
    };
    const Case cases[] = {
        {"serial", TRANSPORT_SERIAL, 0, true},
        {"modem", TRANSPORT_MODEM, 0, true},
        {"IPX, its socket open", TRANSPORT_IPX_DATAGRAM, TRANSPORT_IPX_DATAGRAM, true},
        {"no transport, a socket open", TRANSPORT_NONE, TRANSPORT_UDP, true},
        {"TCP/IP, the socket closed", TRANSPORT_UDP, 0, true},
        {"TCP/IP, no endpoint known", TRANSPORT_UDP, TRANSPORT_UDP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The socket of the case before would otherwise stay open and spoil the cases that need
        // none.
        NetCloseSocket();
        if (c.socketOf) ASSERT_EQ(NetOpenSocket(c.socketOf), 1);
        Net_Session.transport = c.transport;
        SetErrorReportServer(c.endpoint ? lobby.Address() : 0, lobby.ReportPort());
        SendErrorReport(1, c.name);
    }
    // One report that does leave, after all of them: it arrives alone.
    NetCloseSocket();
    SetErrorReportServer(lobby.Address(), lobby.ReportPort());
    Open_Tcpip_Game();
    SendErrorReport(2, "sent");
    // Waiting cannot prove that nothing was sent, so this last report serves as a marker: had an
    // earlier case sent one, the sink would hold more than one datagram or show another text.
    const testlobby::Bytes d = Wait_Report(1);
    ASSERT_EQ(lobby.Reports().size(), 1u);
    EXPECT_EQ(Error_Report_Fields(d).at(2), "sent");
}

// With address 0 the sender falls back on the address in the installation settings. The case
// without an endpoint in the test above stays silent because no such setting is written there.
TEST_F(ErrorReportSend, BeforeAnyCheckTheSettingsAddressTakesItOnPort6112) {
    const std::string setting = Error_Report_Test_Address(3);
    // Bound before the report is sent, since a UDP datagram to a port that nobody holds is lost.
    // The address differs from the lobby's, so the empty sink at the end shows that the report
    // went only here.
    UdpPeer endpoint(setting.c_str(), ERROR_REPORT_START_PORT);
    ASSERT_TRUE(endpoint.Bound());
    Lobby_Write_Setting(REPORT_SERVER_VALUE, setting);
    SetErrorReportServer(0, ERROR_REPORT_START_PORT);
    Open_Tcpip_Game();
    SendErrorReport(554232, "Renderer : 2, pal : 0, CurMode : 1, ");
    const std::vector<u8> d = endpoint.Receive(5000);
    ASSERT_EQ(d.size(), 508u);
    EXPECT_EQ(Error_Report_Fields(d).at(1), "554232");
    EXPECT_TRUE(lobby.Reports().empty());
}

TEST_F(ErrorReportSend, AFatalReportLeavesBeforeTheProcessEnds) {
    std::snprintf(LoginUserId, sizeof LoginUserId, "ALICE");
    Open_Tcpip_Game();
    const FatalReportHooks saved = Fatal_Report_Hooks;
    const std::string folder = dir.path();
    // The fatal call ends its process, so it runs in a child; the parent then checks the exit
    // status and reads the report from the sink.
    const ChildResult r = Run_In_Child([&] {
        if (chdir(folder.c_str()) != 0) std::_Exit(2);
        Install_Error_Report();
        std::snprintf(SystemErrorText, sizeof SystemErrorText, "Unit::Hit ERROR[%d]", 4);
        System_Error_Msg(2053001);
    });
    Fatal_Report_Hooks = saved;
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE)) << r.err;
    const testlobby::Bytes d = Wait_Report(1);
    ASSERT_EQ(d.size(), 508u);
    const std::vector<std::string> f = Error_Report_Fields(d);
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(f[0], "ALICE");
    EXPECT_EQ(f[1], "2053001");
    // The report joins the text prepared in SystemErrorText with the message that belongs to the
    // code, with " - " between them.
    EXPECT_EQ(f[2], "Unit::Hit ERROR[4] - IDENTICAL INSTTBL");
}

// Install_Error_Report connects the real error paths to the sender, so both hook tables are saved
// first and put back afterwards.
TEST_F(ErrorReportSend, TheGamesReportsArriveWithTheirCodes) {
    const FatalReportHooks savedFatal = Fatal_Report_Hooks;
    const MachineHooks savedMachine = Machine_Hooks;
    Install_Error_Report();
    Open_Tcpip_Game();

    // The lobby client started twice.
    StartHVNet();
    // The second start finds the client already running and reports code 363525; a single stop is
    // enough after it.
    StartHVNet();
    StopHVNet();
    // A machine's frame counter torn from its copy.
    MakeTeamInfo slot{};
    slot.teamNumber = 1;
    NetMachine* machine = new NetMachine(slot);
    // FrameCount compares the counter with its copy, so 40 against 41 makes it report code 625241
    // with both values in the text.
    machine->frameCopy = 40;
    machine->frameCount = 41;
    machine->FrameCount();
    delete machine;

    // Restored ahead of the assertions, because a failing ASSERT leaves the test body at once and
    // would carry the hooks into later tests.
    Fatal_Report_Hooks = savedFatal;
    Machine_Hooks = savedMachine;
    ASSERT_FALSE(Wait_Report(2).empty());
    const std::vector<testlobby::Bytes> reports = lobby.Reports();
    // Exactly two reports also shows that the first start and the stop sent none.
    ASSERT_EQ(reports.size(), 2u);
    const std::vector<std::string> hvnet = Error_Report_Fields(reports[0]);
    const std::vector<std::string> frame = Error_Report_Fields(reports[1]);
    ASSERT_EQ(hvnet.size(), 9u);
    ASSERT_EQ(frame.size(), 9u);
    EXPECT_EQ(hvnet[1] + " " + hvnet[2], "363525 StartHVNet, hvNetStarted");
    EXPECT_EQ(frame[1] + " " + frame[2],
              "625241 Machine::FrameCount, oldFrameCount = 40, frameCount = 41\n");
}

}  // namespace
