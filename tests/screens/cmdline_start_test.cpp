// The command-line start: preparing the player from the id, hosting from the
// command line with and without a map, and screen 88's attempts on the
// driven clock with screen 89's question after them.
#include <atomic>
#include <filesystem>
#include <thread>

#include "netgame/connect/connect_install.h"
#include "screens/lists/setup_lists.h"
#include "screens/options/option_records.h"
#include "tests/netgame/link_fixture.h"
#include "tests/screens/cmdline_start_fixture.h"

using namespace cmdlinetest;
using customtest::opened;
using customtest::Opened;

namespace {

// Takes the command-line start from the player id through hosting to the automatic join. The setup
// tests call the player preparation directly; the host tests replace the command loop or the game
// room so that the front end ends by itself; the join tests move a driven clock and pump the open
// board's input route. Attempts are counted in the fixture's connects, and SystemErrorText carries
// the reason for a failure from step to step. An absent address and a small refusing host on
// loopback stand for the two ways a join can fail.
class CmdLineSetup : public CmdLineTest {};

TEST_F(CmdLineSetup, TheIdBecomesTheNetworkPlayer) {
    struct Case {
        const char* id;
        const char* storedBefore;  // null: an empty name list, "": a first start's
        i32 result;
        const char* playerName;
        const char* name0;
    };
    // The player name holds 15 characters, so a 20-letter id is cut there, while the name list
    // keeps it whole. A name already stored stays first in the list; otherwise the id takes that
    // place.
    const Case cases[] = {
        {nullptr, nullptr, 0, "", nullptr},
        {"", nullptr, 0, "", nullptr},
        {"Ann", nullptr, 1, "Ann", "Ann"},
        {"ABCDEFGHIJKLMNOPQRST", nullptr, 1, "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOPQRST"},
        {"Ann", "Bob", 1, "Ann", "Bob"},
        {"Ann", "", 1, "Ann", "Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id ? c.id : "(null)");
        SetupLists_Reset();
        SetupBuffers_Reset();
        // The empty string keeps whatever list the reset leaves, as on a first start; the other
        // cases clear it, and "Bob" is then added alone.
        if (!c.storedBefore || c.storedBefore[0])
            while (NameList_Count() > 0) NameList_Delete(0);
        if (c.storedBefore && c.storedBefore[0]) NameList_Add(c.storedBefore);
        // Everything from here to the selected name is set to values the call must replace, so the
        // checks below cannot pass on leftovers.
        Set_Chat_Mode(CHAT_TO_ALLIES);
        for (i32& r : Chat_Recipients) r = 4;
        std::snprintf(SystemErrorText, sizeof SystemErrorText, "earlier");
        GetGameInfoManager()->gameType = GAME_SKIRMISH;
        GetGameInfoManager()->subType = 1;
        Set_Selected_Name(3);

        EXPECT_EQ(TcpipSetupPlayer(c.id), c.result);
        EXPECT_STREQ(SystemErrorText, "");
        EXPECT_STREQ(Setup_Buffers.playerName, c.playerName);
        // For a refused id only the cleared error text and the empty player name are checked.
        if (c.result == 0) continue;
        EXPECT_EQ(GetGameInfoManager()->gameType, GAME_NETWORK);
        EXPECT_EQ(GetGameInfoManager()->subType, 0);
        EXPECT_STREQ(Net_Setup.mapFolder, ".\\Map");
        EXPECT_TRUE(Chat_Reset());
        ASSERT_GE(NameList_Count(), 1);
        EXPECT_STREQ(NameList_Get(0), c.name0);
        EXPECT_EQ(Get_Selected_Name(), 0);
    }
}

TEST_F(CmdLineSetup, AMapFolderThatWouldPassItsBufferRefusesThePlayer) {
    // The folder adds the five characters of ".\Map": 252 + 5 = 257 is refused, and 251 + 5 = 256
    // is the longest that fits.
    std::string install(252, 'i');
    std::snprintf(Base_Folder, sizeof Base_Folder, "%s", install.c_str());
    EXPECT_EQ(TcpipSetupPlayer("Ann"), 0);
    install.resize(251);
    std::snprintf(Base_Folder, sizeof Base_Folder, "%s", install.c_str());
    EXPECT_EQ(TcpipSetupPlayer("Ann"), 1);
    EXPECT_EQ(std::strlen(Net_Setup.mapFolder), 256u);
}

class CmdLineHost : public CmdLineTest {};

// What the host screen showed in its game-name field when it first ran its
// input; then Esc leaves it, which ends a command-line game.
std::string shownGameName;
// Runs in place of the command loop's input step. The empty-name test makes the look happen once;
// the Esc it queues is then there for the route called below, in the same pass.
i32 Look_Then_Leave(i32) {
    Control* field = Main_Board() ? FindCtrl(Main_Board(), ID_CONNECT_GAME_NAME) : nullptr;
    if (shownGameName.empty() && field && field->picture && field->picture->type == PT_TEXT) {
        shownGameName = static_cast<const TextPicture*>(field->picture)->text;
        InputEvent esc;
        esc.kind = IK_KEY;
        esc.key = 1;
        frametest::pending.push_back(esc);
    }
    return routed ? routed() : 0;
}

TEST_F(CmdLineHost, WithoutAMapTheTcpipHostScreenOpensWithTheIdAsNames) {
    Install_Connect_Screens();
    Shell_Hooks.RunUserCommands = Look_Then_Leave;
    shownGameName.clear();
    Cmd_Line_Start.netStart = Cmd_Line_Start.hostGame = 1;
    // Starts as another kind, so the 1012 checked below has to come from the call.
    Net_Setup.connectionKind = CONNECT_COMPUTER;
    // A null map is what selects the host screen instead of hosting at once.
    EXPECT_EQ(Front_End_Hooks.hostTcpipGame(nullptr, "ABCDEFGHIJKLMNOPQRST"), 1);
    EXPECT_EQ(shownGameName, "ABCDEFGHIJKLMNO");
    EXPECT_STREQ(Setup_Buffers.playerName, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(Net_Setup.connectionKind, 1012);
    EXPECT_EQ(Net_Setup.hosting, 1);
    EXPECT_EQ(GetGameInfoManager()->gameType, GAME_NETWORK);
    // Leaving the host screen ended the game instead of opening screen 4.
    EXPECT_EQ(GameLoopState, LOOP_QUIT);
    EXPECT_EQ(Main_Board(), nullptr);
}

TEST_F(CmdLineHost, FailuresLeaveTheirReasonAndNoOpenLink) {
    std::filesystem::create_directories("Map");
    const std::string tooLong(260, 'M');
    struct Case {
        const char* what;
        const char* map;
        const char* id;
        std::string reason;
    };
    const Case cases[] = {
        {"no id", "DEMO.MAP", "", ""},
        {"a map that is not there", "NOPE.MAP", "Ann", GetErrorMsg(28207)},
        {"a file that is no map", "B.MAP", "Ann", GetErrorMsg(28207)},
        {"a name past the path's room", tooLong.c_str(), "Ann", GetErrorMsg(28207)},
        {"no host screen to run", nullptr, "Ann", "Error in Menu( TCPIP Game )"},
    };
    // With screen 39 taken out, the last case gets as far as opening the host screen and fails
    // there; the cases before it fail earlier, on the id or the map.
    Register_Screen(39, nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Host_TCPIP_Game(c.map, c.id), 0);
        EXPECT_EQ(SystemErrorText, c.reason);
        // A failure at whichever step must leave no link open and no screen started.
        EXPECT_EQ(TcpLink_Mode(), LINK_CLOSED);
        EXPECT_TRUE(opened.empty());
    }
}

// The room's stand-in sees the game hosted and ends the front end.
i32 hostedMode = -1;
Control* Room_Sees_The_Host(i32 argument) {
    // The link mode has to be read while the room opens, because hosting is what the room is
    // entered with.
    hostedMode = TcpLink_Mode();
    Control* board = customtest::Open_Stand_In<SCREEN_NET_GAME_ROOM>(argument);
    GameLoopState = LOOP_QUIT;
    return board;
}

TEST_F(CmdLineHost, AValidMapIsHostedAndTheGameRoomRuns) {
    // The host listens on its own address, not on the joiner's address that SetUp chose; TearDown
    // unsets both variables.
    setenv("TORV_LINK_ADDRESS", HOST_ADDRESS.c_str(), 1);
    setenv("TORV_NET_ADDRESS", HOST_ADDRESS.c_str(), 1);
    Register_Screen(SCREEN_NET_GAME_ROOM, Room_Sees_The_Host, customtest::Leave_Stand_In);
    hostedMode = -1;
    EXPECT_EQ(Host_TCPIP_Game("DEMO.MAP", "ABCDEFGHIJKLMNOPQRST"), 1) << SystemErrorText;
    // The room opened exactly once, with argument 0.
    EXPECT_EQ(opened, (std::vector<Opened>{{SCREEN_NET_GAME_ROOM, 0, ""}}));
    EXPECT_EQ(hostedMode, LINK_HOSTING);
    EXPECT_STREQ(Setup_Buffers.gameName, "ABCDEFGHIJKLMNO");
    EXPECT_STREQ(Setup_Buffers.mapPath, ".\\Map\\DEMO.MAP");
    EXPECT_EQ(Net_Setup.hosting, 1);
    EXPECT_EQ(Net_Setup.connectionKind, 1012);
}

class CmdLineJoin : public CmdLineTest {
  protected:
    void Open_Auto_Join() {
        Open(SCREEN_AUTO_JOIN);
        ASSERT_NE(Main_Board(), nullptr);
        ASSERT_NE(routed, nullptr);
    }
    // Moves the clock to ms after the board opened and runs its input.
    void At(u32 ms) {
        // Times count from CLOCK_START, not from the last call, so At(2000) after At(1999) moves
        // the clock by one millisecond.
        Platform_Clock_Set(CLOCK_START + ms);
        Pump();
    }
    // Searches depth first for an exact text. Children are visited only for containers, as other
    // control types are not searched further.
    static bool Shows_Text(Control* c, const char* text) {
        if (c->picture && c->picture->type == PT_TEXT &&
            std::strcmp(static_cast<const TextPicture*>(c->picture)->text, text) == 0)
            return true;
        if (c->type != CT_CONTAINER) return false;
        for (Control* child = c->FirstChild(); child; child = child->next)
            if (Shows_Text(child, text)) return true;
        return false;
    }
};

TEST_F(CmdLineJoin, AnAbsentHostIsTriedEveryTwoSecondsThenRetryIsAsked) {
    Join_From_Command_Line("Ann", ABSENT_ADDRESS.c_str());
    Open_Auto_Join();
    EXPECT_NE(FindCtrl(Main_Board(), ID_AUTO_JOIN_CANCEL), nullptr);
    EXPECT_TRUE(Shows_Text(Main_Board(), "Cancel"));
    struct Step {
        u32 at;
        i32 attempts;
    };
    // One attempt comes at once and one every 2000 ms: nothing new at 1999 or 3000, and the sixth
    // falls on the 10000 ms deadline itself.
    const Step steps[] = {{0, 1},    {1999, 1}, {2000, 2}, {3000, 2},
                          {4000, 3}, {6000, 4}, {8000, 5}, {10000, 6}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        At(s.at);
        EXPECT_EQ(connects, s.attempts);
        EXPECT_FALSE(Board_Closed());
        EXPECT_STREQ(SystemErrorText, GetErrorMsg(28124));
    }
    EXPECT_EQ(AutoJoin_Timer.first, CLOCK_START);
    EXPECT_EQ(AutoJoin_Timer.deadline, CLOCK_START + 10000);
    // The series ends one millisecond past the deadline, without a further attempt.
    At(10001);
    EXPECT_EQ(connects, 6);
    ASSERT_TRUE(Board_Closed());
    Turn();
    // A start time of 0 marks that no series is running, so the next opening begins a fresh one.
    EXPECT_EQ(AutoJoin_Timer.first, 0u);
    ASSERT_EQ(PanelManager.currentId, SCREEN_AUTO_JOIN_RETRY);
    EXPECT_TRUE(Shows_Text(Main_Board(), "Retry?"));
    EXPECT_TRUE(Shows_Text(Main_Board(), "Yes"));
    EXPECT_TRUE(Shows_Text(Main_Board(), "No"));
    EXPECT_EQ(TcpLink_Mode(), LINK_CLOSED);

    // Yes starts a new series at once.
    Key(21);
    ASSERT_TRUE(Board_Closed());
    Turn();
    ASSERT_EQ(PanelManager.currentId, SCREEN_AUTO_JOIN);
    Platform_Clock_Set(CLOCK_START + 60000);
    Pump();
    EXPECT_EQ(connects, 7);
    // The ten seconds are counted again from the new start: 60000 + 10000.
    EXPECT_EQ(AutoJoin_Timer.deadline, CLOCK_START + 70000);
    // The attempt due since 62000 comes first, the question after it.
    Platform_Clock_Set(CLOCK_START + 70000);
    Pump();
    // The attempts that would have fallen between 62000 and 68000 are not made up for: the jump to
    // 70000 gives one attempt, from 7 to 8.
    EXPECT_EQ(connects, 8);
    EXPECT_FALSE(Board_Closed());
    Platform_Clock_Set(CLOCK_START + 70001);
    Pump();
    Turn();
    ASSERT_EQ(PanelManager.currentId, SCREEN_AUTO_JOIN_RETRY);

    // No ends the game.
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    Key(49);
    ASSERT_TRUE(Board_Closed());
    Turn();
    EXPECT_EQ(GameLoopState, LOOP_QUIT);
    EXPECT_EQ(Main_Board(), nullptr);
}

TEST_F(CmdLineJoin, CancelAndTheExitButtonEndTheGame) {
    for (u16 id : {ID_AUTO_JOIN_CANCEL, ID_AUTO_JOIN_EXIT}) {
        SCOPED_TRACE(id);
        // The round before ended in LOOP_QUIT, which would make this round's check pass by itself.
        GameLoopState = LOOP_NEW_GAME;
        Join_From_Command_Line("Ann", ABSENT_ADDRESS.c_str());
        Open_Auto_Join();
        At(0);
        Click(FindCtrl(Main_Board(), id));
        ASSERT_TRUE(Board_Closed());
        Turn();
        EXPECT_EQ(GameLoopState, LOOP_QUIT);
        EXPECT_EQ(AutoJoin_Timer.first, 0u);
        EXPECT_EQ(Main_Board(), nullptr);
    }
}

TEST_F(CmdLineJoin, TheBoardsPlaceTheirButtonsAndTheQuestionTakesCtrlOrAltKeys) {
    struct Place {
        i32 screen;
        u16 id;
        i32 x, y, w, h;
    };
    const Place places[] = {
        {SCREEN_AUTO_JOIN, ID_AUTO_JOIN_CANCEL, 350, 510, 100, 20},
        {SCREEN_AUTO_JOIN, ID_AUTO_JOIN_EXIT, 753, 0, 47, 22},
        {SCREEN_AUTO_JOIN_RETRY, ID_AUTO_JOIN_YES, 350, 500, 100, 20},
        {SCREEN_AUTO_JOIN_RETRY, ID_AUTO_JOIN_CANCEL, 350, 520, 100, 20},
        {SCREEN_AUTO_JOIN_RETRY, ID_AUTO_JOIN_EXIT, 753, 0, 47, 22},
    };
    for (const Place& p : places) {
        // Puts screen and control id into one number for the failure message.
        SCOPED_TRACE(p.screen * 10000 + p.id);
        Open(p.screen);
        const Control* c = FindCtrl(Main_Board(), p.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Left(), p.x);
        EXPECT_EQ(c->Top(), p.y);
        // The edges are inclusive, so 350 to 449 is a width of 100.
        EXPECT_EQ(c->Right() - c->Left() + 1, p.w);
        EXPECT_EQ(c->Bottom() - c->Top() + 1, p.h);
        Close_Panel(Main_Board());
    }
    // Ctrl+Y answers yes as Y does; Alt+N no.
    const struct {
        i16 key, modifiers;
        i32 next;
    } keys[] = {{21, 8, SCREEN_AUTO_JOIN}, {49, 32, 0}};
    // A next of 0 stands for the answer that asks for no screen and quits the game.
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        GameLoopState = LOOP_NEW_GAME;
        Open(SCREEN_AUTO_JOIN_RETRY);
        Key(k.key, k.modifiers);
        ASSERT_TRUE(Board_Closed());
        // Ends the panel without starting the next one, so the requested screen can still be read
        // from NextPanelId.
        PanelManagerEndPanel();
        EXPECT_EQ(NextPanelId, k.next ? k.next : NO_PANEL);
        EXPECT_EQ(GameLoopState, k.next ? LOOP_NEW_GAME : LOOP_QUIT);
        NextPanelId = NO_PANEL;
    }
}

TEST_F(CmdLineJoin, NoAddressFailsEachAttemptWithItsReason) {
    Join_From_Command_Line("Ann", nullptr);
    EXPECT_EQ(TcpipJoin("Ann", nullptr), 0);
    EXPECT_STREQ(SystemErrorText, "Invalid IP address");
    EXPECT_EQ(TcpipJoin("", ABSENT_ADDRESS.c_str()), 0);
    EXPECT_STREQ(SystemErrorText, "");
    // Both calls fail before a connection is tried: the missing address with its own text, the
    // empty id with none.
    EXPECT_EQ(connects, 0);
}

// A host at .1 that refuses every join it is asked for.
class RefusingHost {
  public:
    // Listening is settled before the thread starts, so a test can check the flag at once. The
    // thread takes one joiner at a time: it reads a frame, answers with the refusal and drops the
    // connection to be ready for the next.
    RefusingHost() {
        listening = peer.Listen(HOST_ADDRESS.c_str());
        thread = std::thread([this] {
            while (!stop) {
                // The short wait brings the loop back to look at stop even when nobody connects.
                if (!peer.Accept(50)) continue;
                peer.Read_Frame();
                // Counted before the joiner can read the answer.
                ++refused;
                peer.Send(Link_Refusal());
                peer.Drop();
            }
        });
    }
    // The flag must be set before the join, or the thread would never end; a thread still joinable
    // when destroyed would terminate the program.
    ~RefusingHost() {
        stop = true;
        thread.join();
    }
    link_test::TcpPeer peer;
    bool listening = false;
    std::atomic<bool> stop{false};
    std::atomic<i32> refused{0};
    std::thread thread;
};

TEST_F(CmdLineJoin, ARefusedJoinLeavesItsReasonAndIsTriedAgainTwoSecondsLater) {
    RefusingHost host;
    ASSERT_TRUE(host.listening);
    Join_From_Command_Line("Ann", HOST_ADDRESS.c_str());
    Open_Auto_Join();
    At(0);
    // The whole refused attempt fits into one pump, so the count is already 1 here.
    EXPECT_EQ(host.refused, 1);
    EXPECT_STREQ(SystemErrorText, GetErrorMsg(28206));
    EXPECT_EQ(TcpLink_Mode(), LINK_CLOSED);
    // A refusal does not speed up the next try: it keeps to the same two-second step as an absent
    // host.
    At(1999);
    EXPECT_EQ(host.refused, 1);
    At(2000);
    EXPECT_EQ(host.refused, 2);
    EXPECT_STREQ(SystemErrorText, GetErrorMsg(28206));
    // Being refused does not end the series; the board stays open for further attempts.
    EXPECT_FALSE(Board_Closed());
}

}  // namespace
