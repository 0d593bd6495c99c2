// The hub of a network game's dealings with the other players. Its six
// buttons sit in a row under the game menus' frame; keys 1 to 6 press them
// in order and Escape is the back button.
#include <iterator>

#include "control/message/message_lines.h"
#include "control/text/text_tables.h"
#include "core/shell/command_line.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_start.h"
#include "screens/diplomacy/diplomacy_panels.h"
#include "screens/diplomacy/row_controls.h"
#include "screens/ingame/ingame_panels.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "units/unit/hero_fight.h"
#include "world/map/map_view_hooks.h"

namespace {

constexpr i32 TEXT_HUB_TITLE = 4801;
constexpr i32 HUB_BUTTON_TOP = 164;
constexpr i32 HUB_SCREEN_WIDTH = 640;
constexpr i32 HUB_SCREEN_HEIGHT = 480;

struct HubButton {
    u16 id;
    const char* shape;
    i32 x;
    i32 help;
};
// The order matters: Create_Diplomacy_Panel gives out the digit keys by position, and the first
// entry must stay the back button, whose keys are bound separately.
constexpr HubButton HUB_BUTTONS[] = {
    {ID_HUB_BACK, "MSGoBwd", 214, 4858}, {ID_HUB_RECIPIENTS, "MSSend", 251, 4841},
    {ID_HUB_DUEL, "MSWzgm", 288, 4817},  {ID_HUB_TRADE, "MSDeal", 325, 4835},
    {ID_HUB_MERGE, "MSTrib", 362, 4850}, {ID_HUB_ALLIANCE, "MSAlly", 398, 4831},
};

bool Map_Setting_Game() {
    const GameInfoManager* g = GetGameInfoManager();
    // The settings are looked at only in a network game.
    return g && g->gameType == GAME_NETWORK &&
           Get_Net_Game_Settings()->gameType == GAMETYPE_MAP_SETTING;
}

// Alliances are the map's in a MAP SETTING game: the message says so and
// the hub stays.
bool Refuse_Map_Setting() {
    // True means the message is shown and the hub is already set to reload, so a caller must
    // return without choosing another panel.
    if (!Map_Setting_Game()) return false;
    ShowMessageText(GetErrorMsg(MSG_MAP_SETTING_ALLIANCES), MESSAGE_OWNER_SYSTEM);
    ReloadPanel();
    return true;
}

bool Local_Hero_In_Duel() {
    const GameInfoManager* g = GetGameInfoManager();
    const i32 team = g && g->localTeam ? g->localTeam->Number() : -1;
    // The team number is checked against DUEL_TEAMS before it is used as an index; no local team
    // gives -1 and so false.
    return team >= 0 && team < DUEL_TEAMS && gHeroFightManager.teamInDuel[team];
}

void Open_Duel_Challenge() {
    // The game type is tested first, so in a hero wars game that message appears even while the
    // hero is in a duel.
    if (Net_Session_Switches.gameType == GAMETYPE_HERO_WARS) {
        ShowMessageById(MSG_HERO_WARS_NO_DUEL);
    } else if (Local_Hero_In_Duel()) {
        ShowMessageById(MSG_HERO_IN_DUEL);
    } else {
        SetNextPanel(PANEL_DUEL_CHALLENGE, PANEL_DIPLOMACY_HUB);
    }
}

void Open_Alliance_Toggles() {
    // The hub has already been queued again when this returns true.
    if (Refuse_Map_Setting()) return;
    const GameInfoManager* g = GetGameInfoManager();
    // Online arena games keep their alliances: the hub stays, saying nothing.
    if (g && g->gameType == GAME_NETWORK && Cmd_Line_Start.arenaHall && Is_Online_Game()) {
        ReloadPanel();
        return;
    }
    // The second argument names the hub as the caller of the panel that opens.
    SetNextPanel(PANEL_ALLIANCE_TOGGLES, PANEL_DIPLOMACY_HUB);
}

}  // namespace

Control* Create_Diplomacy_Panel(i32) {
    SetMouseShape(CURSOR_ARROW);
    // Sized from the button table, so an added button gets its slot without a change here.
    ControlDesc children[FRAME_CHILD_COUNT + std::size(HUB_BUTTONS)];
    Standard_Frame(children, 145, 135, 350, 124);
    i32 n = FRAME_CHILD_COUNT;
    for (const HubButton& b : HUB_BUTTONS)
        children[n++] = Panel_Button(b.id, b.shape, b.x, HUB_BUTTON_TOP, GetErrorMsg(b.help));
    // The container covers the 640 by 480 screen, and the frame and buttons are placed within it.
    ControlDesc root =
        Plain_Desc(0, CT_CONTAINER, PT_NONE, CENTRED, 0, HUB_SCREEN_WIDTH, HUB_SCREEN_HEIGHT);
    root.label = GetErrorMsg(TEXT_HUB_TITLE);
    root.childCount = n;
    root.children = children;
    Control* board = Init_Menu_Board(&root, nullptr, nullptr);
    // Without a board there is nothing to bind keys to.
    if (!board) return nullptr;
    // The back button gets two keys, the digit 1 and Escape.
    Bind_Hot_Keys(ID_HUB_BACK, SCAN_DIGIT_1, SCAN_DIPLOMACY_ESCAPE);
    // Starts at 1 because the back button is done. The keys follow from consecutive scan codes:
    // the duel button at index 2 gets SCAN_DIGIT_1 + 2, the digit 3.
    for (i32 i = 1; i < static_cast<i32>(std::size(HUB_BUTTONS)); ++i)
        Panel_SetHotKey(HUB_BUTTONS[i].id, static_cast<i16>(SCAN_DIGIT_1 + i), NO_MODIFIERS);
    return board;
}

void Flush_Diplomacy_Panel() {
    // Close_Panel returns the id of the button that ended the hub, and that id chooses what
    // follows.
    switch (Close_Panel(Main_Board())) {
        case ID_HUB_RECIPIENTS:
            SetNextPanel(PANEL_CHAT_RECIPIENTS, PANEL_DIPLOMACY_HUB);
            return;
        case ID_HUB_TRADE:
            SetNextPanel(PANEL_TRADE_RESOURCES, PANEL_DIPLOMACY_HUB);
            return;
        case ID_HUB_DUEL:
            Open_Duel_Challenge();
            return;
        case ID_HUB_MERGE:
            // A refusal has already arranged the reload, so the merge panel is requested only when
            // there was none.
            if (!Refuse_Map_Setting()) SetNextPanel(PANEL_ALLIANCE_MERGE, PANEL_DIPLOMACY_HUB);
            return;
        case ID_HUB_ALLIANCE:
            Open_Alliance_Toggles();
            return;
        // The back button has no case of its own and comes here with any other result.
        default:
            ReturnToCallerPanel();
            return;
    }
}
