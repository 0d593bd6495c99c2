/*
 * Runs the custom game screen from building its board to choosing what follows. Creation resets
 * the names, declares the panel and lets the map browser fill the list; the exit function closes
 * the board and branches on the result. Starting a game reads the chosen map path and names from
 * Setup_Buffers, the state this screen shares with the map browser and the screens it leads to.
 */
#include "netgame/connect/custom_game_screen.h"

#include "netgame/connect/connect_hooks.h"
#include "netgame/connect/connect_keys.h"
#include "netgame/connect/connect_layout.h"
#include "netgame/connect/map_browser.h"
#include "netgame/connect/setup_buffers.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "world/map/map_file.h"

namespace {

constexpr i32 CUSTOM_TITLE_WIDTH = 255, CUSTOM_TITLE_HEIGHT = 148;
constexpr i32 CUSTOM_LIST_X = 104, CUSTOM_LIST_Y = 173;
// Scan codes of the hot keys, and the modifier mask of either Ctrl or Alt.

void Start_Skirmish_Room() {
    SetupBuffers& b = Setup_Buffers;
    // Without a chosen map or a game name there is nothing to start, so the panel is reloaded and
    // no error box is shown.
    if (b.mapPath[0] == 0 || b.gameName[0] == 0) {
        ReloadPanel();
        return;
    }
    if (!Check_Map_File(b.mapPath)) {
        // The status text is set before the switch to the error box; the second argument of
        // SetNextPanel names this screen as the one to return to.
        Set_Setup_Status(TEXT_MAP_NOT_VALID);
        SetNextPanel(SCREEN_ERROR_BOX, SCREEN_CUSTOM_GAME);
        return;
    }
    // From here the player's name also serves as the game name, cut to CUSTOM_GAME_NAME_MAX.
    Setup_Copy(b.gameName, CUSTOM_GAME_NAME_MAX, b.playerName);
    SetNextPanel(CUSTOM_TO_SKIRMISH_ROOM, SCREEN_CUSTOM_GAME);
}

}  // namespace

Control* Create_CustomGame_Panel(i32) {
    // Both names start as "Player1" on every visit, replacing what an earlier screen left in the
    // buffers.
    Setup_Copy(Setup_Buffers.gameName, SETUP_BUFFER_MAX, CUSTOM_DEFAULT_NAME);
    Setup_Copy(Setup_Buffers.playerName, PLAYER_NAME_MAX, CUSTOM_DEFAULT_NAME);
    SharedEntryText[0] = 0;
    // A line remembered from an earlier board may share its address with a
    // line of this one: it would keep that line's selection from running.
    Setup_Buffers.lastLine = nullptr;
    ConnectLayout_Begin("mjsisp", CUSTOM_TITLE_WIDTH, CUSTOM_TITLE_HEIGHT);
    ConnectLayout_List(CUSTOM_LIST_X, CUSTOM_LIST_Y);
    ConnectLayout_Button(ID_CONNECT_EXIT, "mjscex", SLOT_EXIT, TEXT_HELP_CUSTOM_EXIT,
                         Default_Button_Callback);
    ConnectLayout_Button(ID_CONNECT_HOST, "mjmcr", SLOT_HOST, TEXT_HELP_CUSTOM_START,
                         MapBrowser_OnSelect);
    // Either step can fail, when the panel cannot be placed or the board cannot be made; null is
    // then returned before any hot key is bound.
    const ControlDesc* board = ConnectLayout_Place();
    if (board == nullptr) return nullptr;
    Control* root = Init_Menu_Board(board, MapBrowser_FillList, nullptr);
    if (root == nullptr) return nullptr;
    // Each button has two keys: its number together with Ctrl or Alt, and a plain key, Esc for
    // exit and Enter for start.
    Panel_SetHotKey(ID_CONNECT_EXIT, CONNECT_KEY_1, CONNECT_MASK_CTRL_OR_ALT);
    Panel_SetHotKey2(ID_CONNECT_EXIT, CONNECT_KEY_ESC, CONNECT_MASK_NONE);
    Panel_SetHotKey(ID_CONNECT_HOST, CONNECT_KEY_2, CONNECT_MASK_CTRL_OR_ALT);
    Panel_SetHotKey2(ID_CONNECT_HOST, CONNECT_KEY_ENTER, CONNECT_MASK_NONE);
    return root;
}

void Exit_CustomGame_Panel() {
    const i32 result = Close_Panel(Main_Board());
    Setup_Take_Typed_Name();
    // The result is compared with control ids, since a button closes the board with its own id.
    switch (result) {
        case ID_CONNECT_HOST:
            Start_Skirmish_Room();
            return;
        case ID_CONNECT_CONFIRM:
            SetNextPanel(CUSTOM_TO_NETWORK_MENU, 0);
            return;
        case ID_CONNECT_EXIT:
            SetNextPanel(CUSTOM_TO_MAIN_MENU, 0);
            return;
        default:
            break;
    }
    // Other results are offered to the main menu; a nonzero answer means it has dealt with the
    // result, and otherwise this screen opens again.
    if (Connect_Front_Hooks.mainMenuCommand && Connect_Front_Hooks.mainMenuCommand(result)) return;
    SetNextPanel(SCREEN_CUSTOM_GAME, 0);
}

void Install_CustomGame() {
    Register_Screen(SCREEN_CUSTOM_GAME, Create_CustomGame_Panel, Exit_CustomGame_Panel);
}
