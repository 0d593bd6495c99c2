/*
 * Shows the two notice popups, both declared by Declare_Notice in one static record. The leave
 * notice opens only for a kick or a closed game while no battle runs, and its input handler closes
 * it after a fixed time. The no-Internet notice lies over a black screen and waits for the player.
 * Neither exit looks at which button closed the board, so both buttons lead to the same place.
 */
#include "netgame/connect/notice_screens.h"

#include <iterator>

#include "core/shell/command_line.h"
#include "core/shell/game_state.h"
#include "engine/base/engine_clock.h"
#include "engine/display/display_state.h"
#include "netgame/connect/connect_keys.h"
#include "netgame/connect/net_connect_screen.h"
#include "netgame/setup/net_room_state.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace {

// Centred on 800 by 600: (800 - 332) / 2 = 234 and (600 - 150) / 2 = 225.
constexpr i32 NOTICE_POPUP_X = 234, NOTICE_POPUP_Y = 225, NOTICE_POPUP_WIDTH = 332,
              NOTICE_POPUP_HEIGHT = 150;
// Lies above the low 16 bits, so it can be joined to a width with "|": 332 | 196608 is 196940,
// whose low half is still 332.
constexpr i32 NOTICE_SPLIT_CORNERS = 3 << 16;
constexpr i32 NOTICE_ALIGN_CENTRED = 2;
constexpr i32 NOTICE_TEXT_X = 79, NOTICE_TEXT_Y = 36, NOTICE_TEXT_WIDTH = 200,
              NOTICE_TEXT_HEIGHT = 17;
constexpr u8 NOTICE_BUTTON_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};

struct NoticeBoard {
    ControlDesc screen;
    ControlDesc panel;
    ControlDesc children[3];
    u32 black[COLOR_COUNT];
    u32 text[COLOR_COUNT];
};
// Static because the declarations point at each other and at the colour tables in here, and
// Declare_Notice returns a pointer into it. A new notice overwrites the last one.
NoticeBoard Notice;
ClockStamp Notice_Shown{};

ControlDesc Notice_Button(u16 id, const char* shape, i32 x, i32 y, i32 w, i32 h) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, y, w, h);
    d.stateMap = NOTICE_BUTTON_STATE_MAP;
    d.callback = Default_Button_Callback;
    return d;
}

// The popup with its line of text; over a black screen when full-screen.
const ControlDesc* Declare_Notice(const char* text, bool fullScreen) {
    Notice = NoticeBoard{};
    ControlDesc& line = Notice.children[0];
    line.picType = PT_TEXT;
    line.x = NOTICE_TEXT_X;
    line.y = NOTICE_TEXT_Y;
    line.width = NOTICE_TEXT_WIDTH;
    line.height = NOTICE_TEXT_HEIGHT;
    line.param = NOTICE_ALIGN_CENTRED;
    line.vAlign = NOTICE_ALIGN_CENTRED;
    line.loaded = &MenuFont;
    for (u32& c : Notice.text) c = UI_Color(0, 0, 0);
    line.colours = Notice.text;
    line.label = text;
    Notice.children[1] = Notice_Button(ID_NOTICE_CLOSE, "mjeexit", 311, 5, 16, 14);
    Notice.children[2] = Notice_Button(ID_NOTICE_OK, "mjscok", 153, 100, 26, 26);
    ControlDesc& panel = Notice.panel;
    panel = Shape_Desc(ID_NOTICE_PANEL, CT_CONTAINER, "mjepop", NOTICE_POPUP_X, NOTICE_POPUP_Y,
                       NOTICE_POPUP_WIDTH | NOTICE_SPLIT_CORNERS, NOTICE_POPUP_HEIGHT);
    panel.childCount = static_cast<i32>(std::size(Notice.children));
    panel.children = Notice.children;
    // The panel works as a root by itself or as the only child of the screen; since the screen
    // starts at 0, 0, the popup's position suits both.
    if (!fullScreen) return &Notice.panel;
    for (u32& c : Notice.black) c = UI_Color(0, 0, 0);
    ControlDesc& screen = Notice.screen;
    screen = Plain_Desc(0, CT_CONTAINER, PT_COLOR, 0, 0, Screen_Width, Screen_Height);
    screen.colours = Notice.black;
    screen.childCount = 1;
    screen.children = &Notice.panel;
    return &Notice.screen;
}

void Close_Notice(Control* board) {
    Control* root = board->GetRoot();
    root->result = ID_NOTICE_CLOSE;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
}

}  // namespace

Control* Create_LeaveNotice_Panel(i32) {
    const i32 reason = Net_Room.leaveReason;
    // Returning null here opens no board, and the leave reason stays as it is.
    if (battleRunning || (reason != LEAVE_KICKED && reason != LEAVE_GAME_CLOSED)) return nullptr;
    const char* text = reason == LEAVE_KICKED ? NOTICE_KICKED : NOTICE_GAME_CLOSED;
    Control* root = Init_Menu_Board(Declare_Notice(text, false), nullptr, LeaveNotice_Input);
    if (root == nullptr) return nullptr;
    // Brings the clock up to date before the stamp is taken, so the display time counts from now
    // and not from an earlier tick.
    Timer_Tick();
    Notice_Shown = EngineClock.stamp;
    Panel_SetHotKey(ID_NOTICE_OK, CONNECT_KEY_ENTER, CONNECT_MASK_NONE);
    // The notice closes on Escape as on its close button.
    Panel_SetHotKey(ID_NOTICE_CLOSE, CONNECT_KEY_ESC, CONNECT_MASK_NONE);
    return root;
}

i32 LeaveNotice_Input() {
    Timer_Tick();
    Control* board = Main_Board();
    const i64 shown = Timer_Frames_Since(Notice_Shown.seconds, Notice_Shown.frame);
    // A board already closed by a button is not closed a second time. The limit is counted in
    // frames: at 30 frames a second, 10 seconds are 300 frames.
    if (board && board->GetRoot()->state != STATE_CLOSED &&
        shown >= static_cast<i64>(LEAVE_NOTICE_SECONDS) * Get_Frame_Rate()) {
        Close_Notice(board);
        return 1;
    }
    // Until the time is up, input is handled as on other menus.
    return Menu_Input_Callback();
}

void Exit_LeaveNotice_Panel() {
    Close_Panel(Main_Board());
    ReturnToCallerPanel();
    // Without this the next creation of the panel would show the same notice again.
    Net_Room.leaveReason = LEAVE_NONE;
    if (Cmd_Line_Start.netStart) GameLoopState = LOOP_QUIT;
}

Control* Create_NoInternet_Panel(i32) {
    Control* root = Init_Menu_Board(Declare_Notice(NOTICE_NO_INTERNET, true), nullptr, nullptr);
    if (root == nullptr) return nullptr;
    Panel_SetHotKey(ID_NOTICE_OK, CONNECT_KEY_ENTER, CONNECT_MASK_NONE);
    Panel_SetHotKey(ID_NOTICE_CLOSE, CONNECT_KEY_ESC, CONNECT_MASK_NONE);
    return root;
}

void Exit_NoInternet_Panel() {
    Close_Panel(Main_Board());
    SetNextPanel(SCREEN_MAIN_MENU_OF_CONNECT, 0);
}
