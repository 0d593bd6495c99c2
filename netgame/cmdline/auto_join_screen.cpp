/*
 * Runs the two screens that join a network game given on the command line. Screen 88 shows a
 * Cancel button while its input callback calls TcpipJoin at intervals; the board closes with a
 * result, which the exit function turns into the game room, screen 89 or LOOP_QUIT. Screen 89 asks
 * whether to try again and leads back to 88 on Yes. Both build their board in the shared
 * AutoJoin_Decl, and AutoJoin_Timer carries the series of attempts from one input call to the
 * next.
 */
#include <iterator>

#include "core/shell/command_line.h"
#include "core/shell/game_state.h"
#include "core/shell/outer_loop.h"
#include "netgame/cmdline/cmdline_net.h"
#include "netgame/room/net_room.h"
#include "platform/clock.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

AutoJoinTimer AutoJoin_Timer;

namespace {

constexpr i32 AJ_SCREEN_W = 800, AJ_SCREEN_H = 600, AJ_TOP_BAR_H = 22;
constexpr i32 AJ_ALIGN_CENTRED = 2;
constexpr i32 AJ_BUTTON_X = 350, AJ_BUTTON_W = 100, AJ_BUTTON_H = 20;
constexpr i32 AJ_CANCEL_Y = 510, AJ_RETRY_TEXT_Y = 480, AJ_YES_Y = 500, AJ_NO_Y = 520;
// Scan codes of Y and N, and the modifier mask of Ctrl or Alt.
constexpr i16 AJ_SCAN_Y = 21, AJ_SCAN_N = 49, AJ_CTRL_OR_ALT = 60;
constexpr u8 AJ_STATE_MAP_BUTTON[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};

// The root descriptor points into the other members, so all of them sit in one static object that
// outlives the create functions. Both screens overwrite it, so it describes one board at a time.
struct AutoJoinBoard {
    ControlDesc root;
    ControlDesc children[8];
    ControlDesc bar[2];
    u32 background[COLOR_COUNT];
    u32 barColours[COLOR_COUNT];
    u32 textColours[COLOR_COUNT];
};
AutoJoinBoard AutoJoin_Decl;

void AutoJoin_Fill(u32* block, i32 r, i32 g, i32 b) {
    for (i32 i = 0; i < COLOR_COUNT; ++i) block[i] = UI_Color(r, g, b);
}

// Texts and buttons share one column: x 350 and width 100 put its middle at 400, the middle of the
// 800-wide screen.
ControlDesc AutoJoin_Text(u16 id, u8 type, i32 y, const char* label) {
    ControlDesc d = Plain_Desc(id, type, PT_TEXT, AJ_BUTTON_X, y, AJ_BUTTON_W, AJ_BUTTON_H);
    d.loaded = &MenuFont;
    d.colours = AutoJoin_Decl.textColours;
    d.param = AJ_ALIGN_CENTRED;
    d.vAlign = AJ_ALIGN_CENTRED;
    d.label = label;
    return d;
}

ControlDesc AutoJoin_Button(u16 id, i32 y, const char* label) {
    ControlDesc d = AutoJoin_Text(id, CT_PUSH_BUTTON, y, label);
    d.stateMap = AJ_STATE_MAP_BUTTON;
    d.callback = Default_Button_Callback;
    return d;
}

// The frame both screens share: the coloured screen, the top bar with the
// picture and the exit button, the title picture; then count children.
ControlDesc* AutoJoin_Declare_Frame() {
    AutoJoinBoard& b = AutoJoin_Decl;
    AutoJoin_Fill(b.background, 0, 0, 0);
    AutoJoin_Fill(b.barColours, 198, 195, 198);
    AutoJoin_Fill(b.textColours, 255, 255, 255);
    b.textColours[1] = UI_Color(252, 184, 35);
    // The picture button without an id does nothing when pressed.
    ControlDesc& logo = b.bar[0] = Shape_Desc(0, CT_PUSH_BUTTON, "mjdsg", 702, 0, 51, AJ_TOP_BAR_H);
    logo.stateMap = AJ_STATE_MAP_BUTTON;
    // The two buttons fill the right end of the bar: the picture ends at 702 + 51 = 753, where
    // this one starts, and 753 + 47 = 800.
    ControlDesc& exit = b.bar[1] =
        Shape_Desc(ID_AUTO_JOIN_EXIT, CT_PUSH_BUTTON, "mjexit", 753, 0, 47, AJ_TOP_BAR_H);
    exit.stateMap = AJ_STATE_MAP_BUTTON;
    exit.callback = Default_Button_Callback;
    ControlDesc& bar = b.children[0] =
        Plain_Desc(0, CT_CONTAINER, PT_COLOR, 0, 0, AJ_SCREEN_W, AJ_TOP_BAR_H);
    bar.colours = b.barColours;
    bar.childCount = static_cast<i32>(std::size(b.bar));
    bar.children = b.bar;
    ControlDesc& title = b.children[1] =
        Plain_Desc(0, CT_CONTROL, PT_IMAGE, 0, 148, AJ_SCREEN_W, 280);
    title.fNameToLoad = "mjlottl2";
    ControlDesc& root = b.root =
        Plain_Desc(0, CT_CONTAINER, PT_COLOR, 0, 0, AJ_SCREEN_W, AJ_SCREEN_H);
    root.colours = b.background;
    root.children = b.children;
    // Children 0 and 1 are the bar and the title, so the screen's own controls start at 2.
    return b.children + 2;
}

// The count includes the bar and the title, so a single button makes 3. It also keeps out entries
// left by the other screen: on the way from 89 back to 88, children 3 and 4 still describe the Yes
// and No buttons.
void AutoJoin_Finish(i32 count) {
    AutoJoin_Decl.root.childCount = count;
}

void AutoJoin_Close_With(Control* board, i32 result) {
    Control* root = board->GetRoot();
    // The result is set before the state becomes closed, since the exit functions choose the next
    // screen by it.
    root->result = result;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
}

bool AutoJoin_Due(u32 now, u32 when) {
    // The signed difference keeps the comparison right when the millisecond clock wraps: now 5 and
    // when 0xFFFFFFFB differ by 10, so the time is due. It holds for times less than 2^31 ms
    // apart, about 24 days.
    return static_cast<i32>(now - when) >= 0;
}

// The attempts of screen 88, then one input record for the board.
i32 AutoJoin_Input() {
    Control* board = Main_Board();
    if (board == nullptr || board->state == STATE_CLOSED) return 0;
    AutoJoinTimer& t = AutoJoin_Timer;
    const u32 now = timeGetTime();
    bool attempt = false;
    // The first call after opening starts the series and tries at once. At clock 5000 the deadline
    // becomes 15000 and the next attempt is due at 7000.
    if (t.first == 0) {
        t.first = now;
        t.deadline = now + AUTO_JOIN_SERIES_MS;
        attempt = true;
    } else if (AutoJoin_Due(now, t.next)) {
        attempt = true;
    } else if (AutoJoin_Due(now, t.deadline)) {
        AutoJoin_Close_With(board, ID_AUTO_JOIN_RETRY);
        return 0;
    }
    if (attempt) {
        t.next = now + AUTO_JOIN_INTERVAL_MS;
        const CmdLineStart& c = Cmd_Line_Start;
        // The attempt runs inside the input callback, so the board handles no input until it
        // returns.
        if (TcpipJoin(c.playerId, c.address)) {
            // If Sub_Panel() gives a panel at this moment, the board closes as cancelled although
            // the join succeeded, and the exit function then quits instead of opening the room.
            AutoJoin_Close_With(board, Sub_Panel() ? ID_AUTO_JOIN_CANCEL : ID_AUTO_JOIN_YES);
            return 0;
        }
        if (GameLoopState == LOOP_QUIT) {
            AutoJoin_Close_With(board, ID_AUTO_JOIN_RETRY);
            return 0;
        }
    }
    return Menu_Input_Callback();
}

void AutoJoin_End_Game() {
    GameLoopState = LOOP_QUIT;
}

}  // namespace

Control* Create_AutoJoin_Panel(i32) {
    ControlDesc* c = AutoJoin_Declare_Frame();
    *c = AutoJoin_Button(ID_AUTO_JOIN_CANCEL, AJ_CANCEL_Y, "Cancel");
    AutoJoin_Finish(3);
    DropDown_Open(nullptr, nullptr, 0, 0);
    return Init_Menu_Board(&AutoJoin_Decl.root, nullptr, AutoJoin_Input);
}

void Exit_AutoJoin_Panel() {
    const i32 result = Close_Panel(Main_Board());
    // Setting first back to 0 lets screen 88 begin a new series when it is reopened from screen
    // 89; otherwise it would come back with the old deadline.
    AutoJoin_Timer = AutoJoinTimer{};
    if (result == ID_AUTO_JOIN_YES)
        SetNextPanel(SCREEN_NET_GAME_ROOM, 0);
    else if (result == ID_AUTO_JOIN_RETRY)
        SetNextPanel(SCREEN_AUTO_JOIN_RETRY, 0);
    else
        AutoJoin_End_Game();
}

Control* Create_AutoJoinRetry_Panel(i32) {
    ControlDesc* c = AutoJoin_Declare_Frame();
    c[0] = AutoJoin_Text(0, CT_CONTROL, AJ_RETRY_TEXT_Y, "Retry?");
    c[1] = AutoJoin_Button(ID_AUTO_JOIN_YES, AJ_YES_Y, "Yes");
    c[2] = AutoJoin_Button(ID_AUTO_JOIN_CANCEL, AJ_NO_Y, "No");
    AutoJoin_Finish(5);
    Control* root = Init_Menu_Board(&AutoJoin_Decl.root, nullptr, nullptr);
    // The hot keys below refer to the new board's buttons, so none are set when there is no board.
    if (root == nullptr) return nullptr;
    Panel_SetHotKey(ID_AUTO_JOIN_YES, AJ_SCAN_Y, 0);
    Panel_SetHotKey2(ID_AUTO_JOIN_YES, AJ_SCAN_Y, AJ_CTRL_OR_ALT);
    Panel_SetHotKey(ID_AUTO_JOIN_CANCEL, AJ_SCAN_N, 0);
    Panel_SetHotKey2(ID_AUTO_JOIN_CANCEL, AJ_SCAN_N, AJ_CTRL_OR_ALT);
    return root;
}

void Exit_AutoJoinRetry_Panel() {
    const i32 result = Close_Panel(Main_Board());
    if (result == ID_AUTO_JOIN_YES)
        SetNextPanel(SCREEN_AUTO_JOIN, 0);
    else
        AutoJoin_End_Game();
}

void Install_CmdLine_Net() {
    Register_Screen(SCREEN_AUTO_JOIN, Create_AutoJoin_Panel, Exit_AutoJoin_Panel);
    Register_Screen(SCREEN_AUTO_JOIN_RETRY, Create_AutoJoinRetry_Panel, Exit_AutoJoinRetry_Panel);
    // Only hosting needs a hook here: joining goes through screen 88, which reads the id and
    // address from Cmd_Line_Start itself.
    Front_End_Hooks.hostTcpipGame = Host_TCPIP_Game;
}
