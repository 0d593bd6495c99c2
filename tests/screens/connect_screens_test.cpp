// The network game menu, the host screens and the leave notice driven
// through the panel manager: the set-up cases as one table, where each
// result leads, the host procedure's failures and what it closes again,
// typing into the screens' fields, and the notices.
#include <filesystem>
#include <functional>

#include "engine/base/engine_clock.h"
#include "netgame/connect/map_browser.h"
#include "tests/screens/connect_screens_fixture.h"

using namespace connecttest;
using customtest::Opened;
using customtest::opened;

namespace {

// Esc, Enter and A as the key codes that Key() and InputEvent::key take. Enter stands for Host on
// the set-up screens and for OK on the leave notice.
constexpr i16 CONNECT_TEST_ESC = 1, CONNECT_TEST_ENTER = 28, CONNECT_TEST_A = 30;
// A modifier value, not a key code: it goes in as the second argument of Key().
constexpr i16 CONNECT_TEST_CTRL = 8;

// One row of the table. The lambda gets the fixture by reference and is no member of it, so it
// reaches just the public part, which is why the fixture re-exports Open, Key and the rest there.
// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct SetupCase {
    const char* name;
    std::function<void(ConnectScreensTest&)> run;
};

// Goes past the closing of the host screen: Close_And_Turn has already made the next screen when
// this returns. Callers therefore look at PanelManager.currentId and opened, not at the host
// board. The name is set after Open because opening the screen fills in a game name of its own.
void Host_With_Game_Name(ConnectScreensTest& t, i32 screen, const char* gameName) {
    t.Open(screen);
    ConnectScreensTest::Set_Field_Text(ID_CONNECT_GAME_NAME, gameName);
    t.Key(CONNECT_TEST_ENTER);
    t.Close_And_Turn();
}

// A reload shows as the same screen id being current after the turn. The empty connectTries tells
// that the name is refused before a connection is tried, not merely before hosting.
void Expect_Reloaded_Without_Hosting(ConnectScreensTest& t, i32 screen) {
    Host_With_Game_Name(t, screen, "");
    EXPECT_EQ(PanelManager.currentId, screen);
    EXPECT_TRUE(hosted.empty());
    EXPECT_TRUE(connectTries.empty());
}

// The file name sorts before DEMO.MAP, so this map is the one marked when the screen opens. With
// three player starts and two computer starts, sub type 1 offers 3 places and the other value used
// here, 0, offers 3 + 2 = 5.
void Host_Five_Starts(ConnectScreensTest& t, i32 subType) {
    t.Save_Starts_Map(3, 2, "AFIVE.MAP");
    GetGameInfoManager()->subType = subType;
    Host_With_Game_Name(t, SCREEN_HOST_TCPIP, "Five");
    ASSERT_EQ(hosted.size(), 1u);
    // Save_Starts_Map adds a sixth start whose team set-up entry stays zeroed. Neither expected
    // number counts it, so the offer does not come from the plain number of starts.
    EXPECT_EQ(hosted[0].maxPlayers, subType == 1 ? 3 : 5);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].screen, SCREEN_NET_GAME_ROOM);
    EXPECT_EQ(opened[0].argument, SCREEN_HOST_TCPIP);
}

// The caller gives the screen that the error box has to lead back to, since that differs by
// connection: the TCP/IP host returns to itself, the modem host to the menu.
void Refused_Map_From(ConnectScreensTest& t, i32 screen, i32 back) {
    // "A.MAP" stands first and is marked: no map at all.
    t.dir.write("Map/a.map", "not a map");
    Host_With_Game_Name(t, screen, "Game");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (Opened{SCREEN_ERROR_BOX, back, GetErrorMsg(TEXT_MAP_FILE_NOT_VALID)}));
    EXPECT_TRUE(hosted.empty());
    // Holds whether the connection was never opened or was closed again; the case does not fix
    // which of the two happens.
    EXPECT_EQ(Net_Transport.ready, 0);
}

// Whether a control of the tree shows text.
bool Connect_Shows(Control* c, const std::string& text) {
    // Compares the whole text, not a part of it, so the expected string must be the complete line.
    // The control itself is tried first, then its children in depth, and the search ends at the
    // first match.
    if (text == MapBrowser_LineText(c)) return true;
    // Children are asked for on containers alone; another kind of control ends the search on this
    // branch.
    if (c->type != CT_CONTAINER) return false;
    for (Control* child = c->FirstChild(); child; child = child->next)
        if (Connect_Shows(child, text)) return true;
    return false;
}

// Each row runs as a test of its own between SetUp and TearDown, so a row need not undo what SetUp
// puts back, such as the leave reason or the recorded calls.
const SetupCase SETUP_CASES[] = {
    {"FirstStartStoresAndShowsHalvern",
     [](ConnectScreensTest& t) {
         // The lists' start: empty names; then a list without any.
         for (const i32 kept : {NameList_Count(), 0}) {
             // Both values of kept are fixed before the loop starts: the first pass deletes
             // nothing, the second empties the list.
             SCOPED_TRACE(kept);
             while (NameList_Count() > kept) NameList_Delete(0);
             // Taken before the screen opens, because opening it adds an entry to an empty list: a
             // count of 0 becomes 1, another count stays as it was.
             const i32 count = NameList_Count();
             t.Open(SCREEN_NET_CONNECT);
             EXPECT_EQ(ConnectScreensTest::Field_Text(ID_CONNECT_NAME), "Halvern");
             EXPECT_EQ(NameList_Count(), count ? count : 1);
             EXPECT_STREQ(NameList_Get(0), "Halvern");
             EXPECT_STREQ(Setup_Buffers.playerName, "Halvern");
             Close_Panel(Main_Board());
             // Puts the first entry back to the empty name it had at the start.
             NameList_Set(0, "");
         }
     }},
    {"TheComputerKindShowsIpxMarked",
     [](ConnectScreensTest& t) {
         // Must be set before Open, as the screen picks its marked radio button while it is made.
         // The kind is also written back to Net_Setup, so later steps see IPX too.
         Net_Setup.connectionKind = CONNECT_COMPUTER;
         t.Open(SCREEN_NET_CONNECT);
         EXPECT_EQ(ConnectScreensTest::Marked_Kind(), ROOM_CONNECT_IPX);
         EXPECT_EQ(Net_Setup.connectionKind, ROOM_CONNECT_IPX);
     }},
    {"ATypedNameOf25CharactersKeeps19",
     [](ConnectScreensTest& t) {
         t.Open(SCREEN_NET_CONNECT);
         // Written straight into the text being edited, so that all 25 characters are there when
         // Enter takes the name over.
         std::strcpy(SharedEntryText, "abcdefghijklmnopqrstuvwxy");
         t.Key(CONNECT_TEST_ENTER);
         t.Close_And_Turn();
         // "a" to "s" are 19 letters; the other six are cut. The buffer and the name list must
         // hold the same shortened name.
         EXPECT_STREQ(Setup_Buffers.playerName, "abcdefghijklmnopqrs");
         EXPECT_STREQ(NameList_Get(0), "abcdefghijklmnopqrs");
         EXPECT_EQ(PanelManager.currentId, SCREEN_HOST_IPX);
     }},
    {"AnEmptyGameNameReloadsTheModemHost",
     [](ConnectScreensTest& t) { Expect_Reloaded_Without_Hosting(t, SCREEN_HOST_MODEM); }},
    {"AnEmptyGameNameReloadsTheSerialHost",
     [](ConnectScreensTest& t) { Expect_Reloaded_Without_Hosting(t, SCREEN_HOST_SERIAL); }},
    {"AnEmptyGameNameReloadsTheTcpHost",
     [](ConnectScreensTest& t) { Expect_Reloaded_Without_Hosting(t, SCREEN_HOST_TCPIP); }},
    {"TheIpxHostHostsWithAnEmptyGameName",
     [](ConnectScreensTest& t) {
         // The host screen offers the player name as the game name, so the field has to be emptied
         // on purpose. The IPX host then passes the empty session name on, where the three other
         // host screens reload.
         std::strcpy(Setup_Buffers.playerName, "Hal");
         Host_With_Game_Name(t, SCREEN_HOST_IPX, "");
         ASSERT_EQ(hosted.size(), 1u);
         EXPECT_EQ(hosted[0].session, "");
         EXPECT_EQ(hosted[0].player, "Hal");
         EXPECT_EQ(PanelManager.currentId, SCREEN_NET_GAME_ROOM);
     }},
    {"ThreePlayerAndTwoComputerStartsOfferFive",
     [](ConnectScreensTest& t) { Host_Five_Starts(t, 0); }},
    {"WithSubTypeOneTheyOfferThree", [](ConnectScreensTest& t) { Host_Five_Starts(t, 1); }},
    {"AMapTheCheckRefusesShows28207OnTheTcpHost",
     [](ConnectScreensTest& t) { Refused_Map_From(t, SCREEN_HOST_TCPIP, SCREEN_HOST_TCPIP); }},
    {"AndOnTheModemHostLeadsBackToTheMenu",
     [](ConnectScreensTest& t) { Refused_Map_From(t, SCREEN_HOST_MODEM, SCREEN_NET_CONNECT); }},
    {"TheLeaveNoticeClosesItselfAfterTenSeconds",
     [](ConnectScreensTest& t) {
         // Needed before Open: without a leave reason the notice makes no panel at all.
         Net_Room.leaveReason = LEAVE_KICKED;
         Engine_Clock_Start(32);
         t.Open(SCREEN_LEAVE_NOTICE, SCREEN_JOIN_TCPIP);
         // The driven clock stands at 9.5 seconds here and at 10.1 after the second advance, one
         // on either side of the limit. The time is looked at in LeaveNotice_Input, so it is
         // called after each advance.
         Platform_Clock_Advance(9500);
         LeaveNotice_Input();
         EXPECT_FALSE(t.Board_Closed());
         Platform_Clock_Advance(600);
         LeaveNotice_Input();
         // Running out of time gives the same result as Esc, not that of the OK button.
         EXPECT_EQ(ConnectScreensTest::Close_And_Turn(), ID_NOTICE_CLOSE);
         // The argument given to Open is the screen the notice leads on to.
         EXPECT_EQ(opened, (std::vector<Opened>{{SCREEN_JOIN_TCPIP, 0, ""}}));
         EXPECT_EQ(Net_Room.leaveReason, LEAVE_NONE);
         // Pairs with Engine_Clock_Start. The checks in between are EXPECTs, which do not return
         // early, so a failed check still gets here.
         Engine_Clock_Stop();
     }},
    {"WithoutALeaveReasonNoNoticeIsShown",
     [](ConnectScreensTest&) {
         EXPECT_EQ(Create_LeaveNotice_Panel(SCREEN_JOIN_TCPIP), nullptr);
         EXPECT_EQ(Main_Board(), nullptr);
     }},
};

// Joins the screen fixture with the table's parameter, so that SetUp and TearDown run around each
// row.
class ConnectSetupCases : public ConnectScreensTest,
                          public ::testing::WithParamInterface<SetupCase> {};

// An ASSERT inside a helper ends that helper alone, and the row's lambda goes on with its next
// line; an ASSERT written in the lambda itself ends the row.
TEST_P(ConnectSetupCases, Hold) {
    GetParam().run(*this);
}

// Without this naming function the rows would be numbered; with it a single case can be picked by
// its name in a test filter.
INSTANTIATE_TEST_SUITE_P(Table, ConnectSetupCases, ::testing::ValuesIn(SETUP_CASES),
                         [](const ::testing::TestParamInfo<SetupCase>& info) {
                             return std::string(info.param.name);
                         });

class ConnectScreens : public ConnectScreensTest {};

TEST_F(ConnectScreens, TheMenusResultsLeadWhereTheFlowTableSays) {
    // The kind is the one marked when the button is clicked, 0 meaning that the mark is taken away
    // first. The last column is the screen id after the turn.
    struct Row {
        const char* what;
        i32 kind;
        const char* name;
        u16 button;
        i32 next;
    } rows[] = {
        {"host modem", ROOM_CONNECT_MODEM, "P", ID_CONNECT_HOST, SCREEN_HOST_MODEM},
        {"host IPX", ROOM_CONNECT_IPX, "P", ID_CONNECT_HOST, SCREEN_HOST_IPX},
        {"host TCP/IP", ROOM_CONNECT_TCPIP, "P", ID_CONNECT_HOST, SCREEN_HOST_TCPIP},
        {"host serial", ROOM_CONNECT_SERIAL, "P", ID_CONNECT_HOST, SCREEN_HOST_SERIAL},
        {"join modem", ROOM_CONNECT_MODEM, "P", ID_CONNECT_JOIN, SCREEN_JOIN_MODEM},
        {"join IPX", ROOM_CONNECT_IPX, "P", ID_CONNECT_JOIN, SCREEN_JOIN_IPX},
        {"join TCP/IP", ROOM_CONNECT_TCPIP, "P", ID_CONNECT_JOIN, SCREEN_JOIN_TCPIP},
        {"join serial", ROOM_CONNECT_SERIAL, "P", ID_CONNECT_JOIN, SCREEN_JOIN_SERIAL},
        {"no kind marked", 0, "P", ID_CONNECT_JOIN, SCREEN_NET_CONNECT},
        {"exit", ROOM_CONNECT_IPX, "P", ID_CONNECT_EXIT, SCREEN_MAIN_MENU},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        NameList_Set(0, r.name);
        // The row without a kind starts from IPX like an ordinary one; its mark is removed below,
        // once the board exists.
        Net_Setup.connectionKind = r.kind ? r.kind : ROOM_CONNECT_IPX;
        Open(SCREEN_NET_CONNECT);
        if (r.kind == 0) {
            auto* marked = static_cast<StateButton*>(
                Find_Checked_Item(FindCtrl(Main_Board(), ID_CONNECT_KINDS)));
            ASSERT_NE(marked, nullptr);
            // Clears the button's state directly, so that the menu closes with no kind to be
            // found.
            marked->stateIndex = 0;
        }
        Click(FindCtrl(Main_Board(), r.button));
        Close_And_Turn();
        EXPECT_EQ(PanelManager.currentId, r.next);
        // No kind marked: the reloaded menu puts IPX back.
        if (r.button != ID_CONNECT_EXIT)
            EXPECT_EQ(Net_Setup.connectionKind, r.kind ? r.kind : ROOM_CONNECT_IPX);
        // The next screen may have no board, hence the test for null. The main panel pointer is
        // cleared as well, so the next row opens its menu afresh.
        if (Main_Board()) Close_Panel(Main_Board());
        _mainPanel = nullptr;
        opened.clear();
    }
}

// The mark moves at the click, before the menu closes; Enter then acts as Host and takes the kind
// that is marked at that moment.
TEST_F(ConnectScreens, AClickOnAKindMarksItAndHostTakesIt) {
    Open(SCREEN_NET_CONNECT);
    Click(FindCtrl(Main_Board(), ROOM_CONNECT_SERIAL));
    EXPECT_EQ(Marked_Kind(), ROOM_CONNECT_SERIAL);
    Key(CONNECT_TEST_ENTER);
    Close_And_Turn();
    EXPECT_EQ(Net_Setup.connectionKind, ROOM_CONNECT_SERIAL);
    EXPECT_EQ(PanelManager.currentId, SCREEN_HOST_SERIAL);
}

TEST_F(ConnectScreens, HostingOpensTheConnectionOfItsKindAndReachesTheRoom) {
    // The directPlay column tells whether the transport holds a DirectPlay object after hosting:
    // the TCP/IP row expects none, the other three expect one.
    struct Row {
        i32 screen, tried, caption, directPlay, status;
    } rows[] = {
        {SCREEN_HOST_IPX, CONNECT_IPX, TEXT_WAIT_IPX, 1, TEXT_STATUS_IPX},
        {SCREEN_HOST_MODEM, CONNECT_MODEM, TEXT_WAIT_MODEM, 1, TEXT_STATUS_MODEM},
        {SCREEN_HOST_SERIAL, CONNECT_SERIAL, TEXT_WAIT_SERIAL, 1, TEXT_STATUS_SERIAL},
        {SCREEN_HOST_TCPIP, CONNECT_TCPIP, TEXT_WAIT_TCPIP, 0, TEXT_STATUS_TCPIP},
    };
    // The demo map has two player starts.
    constexpr i32 DEMO_PLAYERS = 2;
    std::strcpy(Setup_Buffers.playerName, "Hal");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screen);
        // Set back in each row, so that the 1 expected below comes from this row's hosting.
        Net_Setup.hosting = 0;
        Host_With_Game_Name(*this, r.screen, "Game");
        // Exactly one try: a connection that succeeds at once is not tried again.
        EXPECT_EQ(connectTries, std::vector<i32>{r.tried});
        // The box goes up with the caption of the kind and comes down again, once each; 0 is what
        // the fake records for a stop.
        EXPECT_EQ(waitBox, (std::vector<i32>{r.caption, 0}));
        EXPECT_EQ(hosted, (std::vector<HostCall>{{"Game", "Hal", DEMO_PLAYERS}}));
        // The status text stays for a room that cannot be made.
        EXPECT_EQ(opened,
                  (std::vector<Opened>{{SCREEN_NET_GAME_ROOM, r.screen, GetErrorMsg(r.status)}}));
        EXPECT_EQ(Net_Setup.hosting, 1);
        EXPECT_EQ(Net_Transport.ready, 1);
        EXPECT_EQ(Net_Transport.directPlay != nullptr, r.directPlay == 1);
        Close_Panel(Main_Board());
        // A hosted game leaves its connection open for the room, so it has to be closed before the
        // next row opens one of another kind.
        NetTransport_Close();
        hosted.clear();
        connectTries.clear();
        waitBox.clear();
        opened.clear();
    }
}

TEST_F(ConnectScreens, AFailedStepShowsTheStatusTextAndClosesWhatItOpened) {
    // Each host screen has two rows: in the first the connection fails, in the second it opens and
    // the hosting of the session fails. The IPX host is the one whose way back depends on the
    // step: its own screen after a failed connection, the menu after failed hosting.
    struct Row {
        i32 screen;
        bool connects;
        i32 back, status;
    } rows[] = {
        {SCREEN_HOST_IPX, false, SCREEN_HOST_IPX, TEXT_STATUS_IPX},
        {SCREEN_HOST_IPX, true, SCREEN_NET_CONNECT, TEXT_STATUS_IPX},
        {SCREEN_HOST_MODEM, false, SCREEN_NET_CONNECT, TEXT_STATUS_MODEM},
        {SCREEN_HOST_MODEM, true, SCREEN_NET_CONNECT, TEXT_STATUS_MODEM},
        {SCREEN_HOST_SERIAL, false, SCREEN_HOST_SERIAL, TEXT_STATUS_SERIAL},
        {SCREEN_HOST_SERIAL, true, SCREEN_HOST_SERIAL, TEXT_STATUS_SERIAL},
        {SCREEN_HOST_TCPIP, false, SCREEN_HOST_TCPIP, TEXT_STATUS_TCPIP},
        {SCREEN_HOST_TCPIP, true, SCREEN_HOST_TCPIP, TEXT_STATUS_TCPIP},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.screen << (r.connects ? " hosting" : " connection"));
        connectWorks = r.connects;
        // Zero in both kinds of row; where the connection fails, the count of hosted calls below
        // shows that hosting was not reached.
        hostWorks = 0;
        Host_With_Game_Name(*this, r.screen, "Game");
        EXPECT_EQ(opened, (std::vector<Opened>{{SCREEN_ERROR_BOX, r.back, GetErrorMsg(r.status)}}));
        EXPECT_EQ(hosted.size(), r.connects ? 1u : 0u);
        ASSERT_FALSE(waitBox.empty());
        // Only the last entry counts here: however the step failed, the wait box must not be left
        // standing.
        EXPECT_EQ(waitBox.back(), 0);
        // In the rows that connect, the transport was open when hosting failed, so this shows that
        // it was closed again.
        EXPECT_EQ(Net_Transport.ready, 0);
        EXPECT_EQ(Net_Transport.directPlay, nullptr);
        Close_Panel(Main_Board());
        hosted.clear();
        waitBox.clear();
        opened.clear();
    }
}

TEST_F(ConnectScreens, TheHostScreensExitsAndFallbacks) {
    // The rows with 4321 give a result that is no named button. The modem, serial and TCP/IP hosts
    // then come back to themselves, the IPX host only after a start from the command line and
    // otherwise to the menu. Exit after such a start still names the menu as the next screen, but
    // also sets the loop to quit.
    struct Row {
        i32 screen;
        bool commandLine;
        i32 result;
        i32 next, loopState;
    } rows[] = {
        {SCREEN_HOST_IPX, false, ID_CONNECT_EXIT, SCREEN_NET_CONNECT, LOOP_NEW_GAME},
        {SCREEN_HOST_MODEM, false, ID_CONNECT_EXIT, SCREEN_NET_CONNECT, LOOP_NEW_GAME},
        {SCREEN_HOST_SERIAL, false, ID_CONNECT_EXIT, SCREEN_NET_CONNECT, LOOP_NEW_GAME},
        {SCREEN_HOST_TCPIP, false, ID_CONNECT_EXIT, SCREEN_NET_CONNECT, LOOP_NEW_GAME},
        {SCREEN_HOST_TCPIP, true, ID_CONNECT_EXIT, SCREEN_NET_CONNECT, LOOP_QUIT},
        {SCREEN_HOST_IPX, false, 4321, SCREEN_NET_CONNECT, LOOP_NEW_GAME},
        {SCREEN_HOST_IPX, true, 4321, SCREEN_HOST_IPX, LOOP_NEW_GAME},
        {SCREEN_HOST_MODEM, false, 4321, SCREEN_HOST_MODEM, LOOP_NEW_GAME},
        {SCREEN_HOST_SERIAL, false, 4321, SCREEN_HOST_SERIAL, LOOP_NEW_GAME},
        {SCREEN_HOST_TCPIP, false, 4321, SCREEN_HOST_TCPIP, LOOP_NEW_GAME},
        {SCREEN_HOST_TCPIP, true, 4321, SCREEN_HOST_TCPIP, LOOP_NEW_GAME},
        {SCREEN_HOST_TCPIP, false, CMD_OPTIONS, SCREEN_OPTIONS, LOOP_NEW_GAME},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.screen << " " << r.result << " " << r.commandLine);
        Cmd_Line_Start.netStart = r.commandLine;
        // Set in each row, because the quit row leaves another state behind.
        GameLoopState = LOOP_NEW_GAME;
        Open(r.screen);
        // The result is put in by hand and the board marked closed, so results that no button
        // gives can be tried as well.
        Main_Board()->result = r.result;
        Main_Board()->SetState(STATE_CLOSED, CODE_CLOSED);
        PanelManagerEndPanel();
        // PanelManagerEndPanel settles the next screen without making it, which is why NextPanelId
        // is read here and not currentId. It is cleared afterwards, as this turn is never taken.
        EXPECT_EQ(NextPanelId, r.next);
        EXPECT_EQ(GameLoopState, r.loopState);
        NextPanelId = NO_PANEL;
        _mainPanel = nullptr;
    }
}

// A field opens for typing when the board shows; once a click elsewhere
// closed it, a key reopens it.
TEST_F(ConnectScreens, TypingReopensTheScreensFieldUnlessCtrlOrAltIsHeld) {
    struct Row {
        i32 screen;
        u16 field;
    } rows[] = {
        {SCREEN_NET_CONNECT, ID_CONNECT_NAME},
        {SCREEN_HOST_IPX, ID_CONNECT_GAME_NAME},
        {SCREEN_HOST_MODEM, ID_CONNECT_GAME_NAME},
        {SCREEN_HOST_TCPIP, ID_CONNECT_GAME_NAME},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screen);
        Open(r.screen);
        const EditControl* open = Find_Active_Edit(Main_Board());
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->id, r.field);
        // The title picture, away from every field.
        const Control* panel = FindCtrl(Main_Board(), ID_CONNECT_PANEL);
        // Twenty units in from the panel's top left corner, measured from the panel so that the
        // point moves with it.
        const i16 x = static_cast<i16>(panel->Left() + 20), y = static_cast<i16>(panel->Top() + 20);
        frametest::pending.push_back(uitest::Event(IK_LEFT_DOWN, x, y));
        frametest::pending.push_back(uitest::Event(IK_LEFT_UP, x, y));
        Run_Input();
        ASSERT_EQ(Find_Active_Edit(Main_Board()), nullptr);
        // Ctrl with a letter comes before the plain letter: the plain one reopens the field, after
        // which the closed state could no longer be seen.
        Key(CONNECT_TEST_A, CONNECT_TEST_CTRL);
        EXPECT_EQ(Find_Active_Edit(Main_Board()), nullptr);
        Key(CONNECT_TEST_A);
        open = Find_Active_Edit(Main_Board());
        ASSERT_NE(open, nullptr);
        // The same field must come back, not merely some field.
        EXPECT_EQ(open->id, r.field);
        Close_Panel(Main_Board());
    }
}

TEST_F(ConnectScreens, TheHostScreenShowsThePlayerNameAsTheGameName) {
    std::strcpy(Setup_Buffers.playerName, "Hal");
    // A left-over name that differs from the player's, so the checks show that opening the screen
    // replaces it both in the field and in the buffer.
    std::strcpy(Setup_Buffers.gameName, "Old game");
    Open(SCREEN_HOST_TCPIP);
    // Every host screen starts a new game name.
    EXPECT_EQ(Field_Text(ID_CONNECT_GAME_NAME), "Hal");
    EXPECT_STREQ(Setup_Buffers.gameName, "Hal");
    EXPECT_EQ(Marked(), "DEMO.MAP");
}

TEST_F(ConnectScreens, TheIpxHostsInputPassesKeysAndDropsTheCloseRequest) {
    Open(SCREEN_HOST_IPX);
    InputEvent close;
    close.kind = IK_CLOSE;
    frametest::pending.push_back(close);
    // The idle function returns 1 when it took an event and 0 when none waited. The 0 in the next
    // call shows that the close request was used up and not left in the queue.
    EXPECT_EQ(MapBrowser_OnIdle(), 1);
    EXPECT_FALSE(Board_Closed());
    EXPECT_EQ(MapBrowser_OnIdle(), 0);
    InputEvent enter;
    enter.kind = IK_KEY;
    enter.key = CONNECT_TEST_ENTER;
    frametest::pending.push_back(enter);
    // The same path carries a key through: Enter closes the board with the Host result.
    EXPECT_EQ(MapBrowser_OnIdle(), 1);
    ASSERT_TRUE(Board_Closed());
    EXPECT_EQ(Main_Board()->result, ID_CONNECT_HOST);
}

TEST_F(ConnectScreens, TheLeaveNoticeTellsWhyAndClosesOnItsKeys) {
    // Enter gives the OK result and Esc the close result. The last column is a start from the
    // command line, after which leaving the notice ends the program's loop.
    struct Row {
        i32 reason;
        i16 key;
        const char* text;
        i32 result;
        bool commandLine;
    } rows[] = {
        {LEAVE_KICKED, CONNECT_TEST_ENTER, NOTICE_KICKED, ID_NOTICE_OK, false},
        {LEAVE_GAME_CLOSED, CONNECT_TEST_ESC, NOTICE_GAME_CLOSED, ID_NOTICE_CLOSE, false},
        {LEAVE_GAME_CLOSED, CONNECT_TEST_ENTER, NOTICE_GAME_CLOSED, ID_NOTICE_OK, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // Needed anew in each row, since closing the notice clears the reason.
        Net_Room.leaveReason = r.reason;
        Cmd_Line_Start.netStart = r.commandLine;
        GameLoopState = LOOP_NEW_GAME;
        Open(SCREEN_LEAVE_NOTICE, SCREEN_JOIN_IPX);
        EXPECT_TRUE(Connect_Shows(Main_Board(), r.text));
        Key(r.key);
        EXPECT_EQ(Close_And_Turn(), r.result);
        EXPECT_EQ(Net_Room.leaveReason, LEAVE_NONE);
        EXPECT_EQ(GameLoopState, r.commandLine ? LOOP_QUIT : LOOP_NEW_GAME);
        // The next screen is opened even in the row that sets the loop to quit.
        EXPECT_EQ(opened, (std::vector<Opened>{{SCREEN_JOIN_IPX, 0, ""}}));
        Close_Panel(Main_Board());
        opened.clear();
    }
    // A running battle shows no notice.
    Net_Room.leaveReason = LEAVE_KICKED;
    // The reason is set as well, so the missing panel can only be due to the battle. The flag is
    // put back here because TearDown does not reset it.
    battleRunning = 1;
    EXPECT_EQ(Create_LeaveNotice_Panel(SCREEN_JOIN_IPX), nullptr);
    battleRunning = 0;
}

TEST_F(ConnectScreens, TheNoInternetNoticeLeadsBackToTheMainMenu) {
    Open(SCREEN_NO_INTERNET);
    // The text is searched in the whole tree, as it belongs to a control inside the board.
    EXPECT_TRUE(Connect_Shows(Main_Board(), NOTICE_NO_INTERNET));
    Click(FindCtrl(Main_Board(), ID_NOTICE_OK));
    Close_And_Turn();
    EXPECT_EQ(PanelManager.currentId, SCREEN_MAIN_MENU);
}

}  // namespace

namespace {

TEST_F(ConnectScreens, AnEmptyMapFolderMarksNothingAndStartReloads) {
    // Made under the working directory, which the map folder's leading dot refers to as well.
    std::filesystem::create_directory("Empty");
    std::strcpy(Net_Setup.mapFolder, ".\\Empty");
    // The IPX host accepts an empty game name, so its reload here is due to the missing map.
    for (const i32 screen : {SCREEN_HOST_IPX, SCREEN_HOST_TCPIP}) {
        SCOPED_TRACE(screen);
        Open(screen);
        EXPECT_TRUE(Lines().empty());
        EXPECT_EQ(Marked(), "");
        Key(CONNECT_TEST_ENTER);
        Close_And_Turn();
        EXPECT_EQ(PanelManager.currentId, screen);
        EXPECT_STREQ(Setup_Buffers.mapPath, "");
        EXPECT_TRUE(hosted.empty());
        EXPECT_TRUE(connectTries.empty());
        Close_Panel(Main_Board());
        _mainPanel = nullptr;
    }
}

// The join and entry screens reach the phone and address books through the
// front-end hooks: the working entry's two fields are the book's.
TEST_F(ConnectScreens, TheBookHooksCarryBothFieldsOfAnEntry) {
    const ConnectFrontHooks& h = Connect_Front_Hooks;
    // Both books have functions of the same shape, so one set of steps can check either.
    struct Book {
        const char* what;
        i32 (*count)();
        i32 (*get)(i32, SetupListEntry*);
        i32 (*add)(const SetupListEntry*);
        i32 (*set)(i32, const SetupListEntry*);
        i32 (*remove)(i32);
    } books[] = {
        {"phones", h.phoneCount, h.phoneGet, h.phoneAdd, h.phoneSet, h.phoneDelete},
        {"addresses", h.addressCount, h.addressGet, h.addressAdd, h.addressSet, h.addressDelete},
    };
    for (const Book& b : books) {
        SCOPED_TRACE(b.what);
        // The number of entries before adding is also the index of the new entry, so the steps
        // below work on a book that already has entries.
        const i32 before = b.count();
        SetupListEntry e{};
        std::strcpy(e.name, "Home");
        std::strcpy(e.value, "555 0101");
        ASSERT_EQ(b.add(&e), 1);
        ASSERT_EQ(b.count(), before + 1);
        SetupListEntry got{};
        ASSERT_EQ(b.get(before, &got), 1);
        EXPECT_STREQ(got.name, "Home");
        EXPECT_STREQ(got.value, "555 0101");
        // Changes the second field alone; the entry must be read back through get, as set works on
        // the book and not on got.
        std::strcpy(e.value, "10.0.0.7");
        ASSERT_EQ(b.set(before, &e), 1);
        ASSERT_EQ(b.get(before, &got), 1);
        EXPECT_STREQ(got.value, "10.0.0.7");
        // With before + 1 entries the last index is before, so this one is just past the end and
        // get answers 0.
        EXPECT_EQ(b.get(before + 1, &got), 0);
        ASSERT_EQ(b.remove(before), 1);
        // Removing the entry leaves the book as long as it was found.
        EXPECT_EQ(b.count(), before);
    }
}

}  // namespace
