/*
 * Runs the boards on which a player picks a map and names a game to host. One builder lays out the
 * board and one exit routine handles its result, so the create and exit functions at the end only
 * choose an input handler, a screen and a fallback. While the board is up, the map browser fills
 * its list and answers the host button. On the way out the panel's result decides: hosting goes to
 * Host_Game_From, leaving goes to the network menu, and other results are offered to the main menu
 * first.
 */
#include "netgame/connect/host_screens.h"

#include "control/text/text_tables.h"
#include "core/shell/command_line.h"
#include "core/shell/game_state.h"
#include "netgame/connect/connect_hooks.h"
#include "netgame/connect/connect_keys.h"
#include "netgame/connect/connect_layout.h"
#include "netgame/connect/map_browser.h"
#include "netgame/connect/net_connect_screen.h"
#include "netgame/connect/setup_buffers.h"
#include "ui/controls/control.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i32 HOST_TITLE_WIDTH = 311, HOST_TITLE_HEIGHT = 144;
constexpr i32 HOST_LIST_X = 104, HOST_LIST_Y = 155;
constexpr i32 HOST_NAME_LABEL_X = 30, HOST_NAME_Y = 265, HOST_NAME_X = 150, HOST_NAME_WIDTH = 100;
constexpr i32 HOST_TEXT_HELP_EXIT = 4021, HOST_TEXT_HELP_HOST = 4002;

Control* Create_Host_Board(InputExecutor input) {
    // The name starts empty each time the board is made. Host_Game_From tests its first character
    // and reloads the screen on a blank name, except for IPX.
    Setup_Buffers.gameName[0] = 0;
    Setup_Buffers.lastLine = nullptr;
    ConnectLayout_Begin("mjmmp", HOST_TITLE_WIDTH, HOST_TITLE_HEIGHT);
    ConnectLayout_List(HOST_LIST_X, HOST_LIST_Y);
    ConnectLayout_Label(GetErrorMsg(TEXT_GAME_NAME_LABEL), HOST_NAME_LABEL_X, HOST_NAME_Y,
                        HOST_NAME_X - HOST_NAME_LABEL_X);
    ConnectLayout_Field(ID_CONNECT_GAME_NAME, HOST_NAME_X, HOST_NAME_Y, HOST_NAME_WIDTH, "");
    ConnectLayout_Button(ID_CONNECT_EXIT, "mjscex", SLOT_EXIT, HOST_TEXT_HELP_EXIT,
                         Default_Button_Callback);
    ConnectLayout_Button(ID_CONNECT_HOST, "mjmcr", SLOT_HOST, HOST_TEXT_HELP_HOST,
                         MapBrowser_OnSelect);
    ConnectLayout_KeyControl(ID_CONNECT_ANY_KEY, Connect_GameNameKey_Callback);
    const ControlDesc* board = ConnectLayout_Place();
    // Both failures return before the hot keys, which refer to buttons of a finished board.
    if (board == nullptr) return nullptr;
    Control* root = Init_Menu_Board(board, MapBrowser_Fill, input);
    if (root == nullptr) return nullptr;
    Panel_SetHotKey(ID_CONNECT_EXIT, CONNECT_KEY_1, CONNECT_MASK_CTRL_OR_ALT);
    Panel_SetHotKey2(ID_CONNECT_EXIT, CONNECT_KEY_ESC, CONNECT_MASK_NONE);
    Panel_SetHotKey(ID_CONNECT_HOST, CONNECT_KEY_2, CONNECT_MASK_CTRL_OR_ALT);
    Panel_SetHotKey2(ID_CONNECT_HOST, CONNECT_KEY_ENTER, CONNECT_MASK_NONE);
    Panel_SetHotKey(ID_CONNECT_ANY_KEY, CONNECT_KEY_ANY, CONNECT_MASK_EVERY);
    return root;
}

bool Command_Line_Mode() {
    return Cmd_Line_Start.netStart != 0;
}

// A result none of the screen's own ids: a main-menu command, or the
// screen's fallback (0: reload).
void Other_Result(i32 result, i32 fallback) {
    // The hook may be unset, so it is tested first. A command it accepts ends the matter and the
    // fallback is not used.
    if (Connect_Front_Hooks.mainMenuCommand && Connect_Front_Hooks.mainMenuCommand(result)) return;
    if (fallback == 0)
        ReloadPanel();
    else
        SetNextPanel(fallback, 0);
}

void Exit_Host(i32 screen, i32 fallback) {
    const i32 result = Close_Panel(Main_Board());
    switch (result) {
        case ID_CONNECT_HOST:
            Host_Game_From(screen);
            return;
        case ID_CONNECT_EXIT:
            SetNextPanel(SCREEN_NET_CONNECT, 0);
            // A game started for the network from the command line quits here, although the
            // network menu was requested just before.
            if (screen == SCREEN_HOST_TCPIP && Command_Line_Mode()) GameLoopState = LOOP_QUIT;
            return;
        default:
            Other_Result(result, fallback);
            return;
    }
}

}  // namespace

Control* Create_IpxHost_Panel(i32) {
    return Create_Host_Board(MapBrowser_OnIdle);
}

Control* Create_HostGame_Panel(i32) {
    return Create_Host_Board(nullptr);
}

Control* Create_TcpHost_Panel(i32) {
    return Create_Host_Board(nullptr);
}

void Exit_IpxHost_Panel() {
    // The fallback 0 reloads this screen, so a command-line start stays on it and a normal one
    // returns to the network menu.
    Exit_Host(SCREEN_HOST_IPX, Command_Line_Mode() ? 0 : SCREEN_NET_CONNECT);
}

void Exit_ModemHost_Panel() {
    Exit_Host(SCREEN_HOST_MODEM, SCREEN_HOST_MODEM);
}

void Exit_SerialHost_Panel() {
    Exit_Host(SCREEN_HOST_SERIAL, 0);
}

void Exit_TcpHost_Panel() {
    Exit_Host(SCREEN_HOST_TCPIP, 0);
}
