/*
 * Turns a main menu choice into the state the next screen needs: game type, connection kind, map
 * folder and a screen request. MainMenu_Command ends a running session first, then sets up the
 * chosen mode; the Internet choice must also get through a version check and a connection attempt.
 * Work of other modules goes through Front_Frame_Hooks, whose entries may be null, so a hook is
 * tested or given a fallback result before use. The menu bar callback shares the movie and page
 * hooks but requests no screen.
 */
#include <cstdio>
#include <cstring>

#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/net_calls.h"
#include "screens/frame/front_frame.h"
#include "screens/options/option_records.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"

char Base_Folder[BASE_FOLDER_SIZE] = {};
i32 Front_End_Modes[3] = {};
i32 Chat_Recipients[CHAT_RECIPIENT_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
NetSetupRecord Net_Setup;
FrontFrameHooks Front_Frame_Hooks;

namespace {

constexpr i32 FATAL_MAP_FOLDER_SKIRMISH = 693251;
constexpr i32 FATAL_MAP_FOLDER_INTERNET = 693250;
constexpr i32 FATAL_MAP_FOLDER_NETWORK = 698869;
// How many times the Internet command tries to reach the lobby server.
constexpr i32 LOBBY_CONNECT_TRIES = 2;

// The caller picks what an unset hook counts as: 1 lets the version check pass, while 0 means no
// open session or a failed lobby connection.
i32 Call(i32 (*hook)(), i32 absent) {
    return hook ? hook() : absent;
}

// The map folder under the base folder; the base folder is ours, so a path
// that does not fit is a broken invariant.
void Choose_Map_Folder(i32 fatalCode) {
    const i32 n =
        std::snprintf(Net_Setup.mapFolder, sizeof Net_Setup.mapFolder, "%s.\\Map", Base_Folder);
    if (n < 0 || n > MAP_FOLDER_MAX) System_Error(fatalCode);
}

void Set_Game_Type(i32 type) {
    if (GameInfoManager* gim = GetGameInfoManager()) {
        gim->gameType = type;
        gim->subType = 0;
    }
}

bool Session_Command(i32 id) {
    return id == CMD_LOAD_GAME || id == CMD_INTERNET || id == CMD_SKIRMISH || id == CMD_CAMPAIGN ||
           id == CMD_NETWORK;
}

void Close_Open_Session() {
    FrontFrameHooks& h = Front_Frame_Hooks;
    if (h.closeSession) h.closeSession();
    if (Net_Setup.connectionKind == CONNECT_ONLINE && h.sendLeaveGame) h.sendLeaveGame();
}

// 1 when the updater took over (the program quits), 0 to go on.
i32 Run_Updater_If_Outdated() {
    FrontFrameHooks& h = Front_Frame_Hooks;
    if (Call(h.checkVersion, 1)) return 0;
    u32 address = 0;
    char dotted[16];
    if (!h.getUpdateServer || !h.getUpdateServer(&address) || FormatIPv4(dotted, address) <= 0) {
        GameLoopState = LOOP_QUIT;
        return 1;
    }
    // An updater that does not start is no obstacle: 0 lets the Internet command go on to the
    // lobby.
    if (!h.startUpdater || !h.startUpdater(dotted)) return 0;
    GameLoopState = LOOP_QUIT;
    return 1;
}

// 1 when the command is over at once (the updater runs), else 0 with the
// next screen requested.
i32 Internet_Command() {
    Set_Game_Type(GAME_NETWORK);
    Net_Setup.connectionKind = CONNECT_ONLINE;
    Choose_Map_Folder(FATAL_MAP_FOLDER_INTERNET);
    if (Run_Updater_If_Outdated()) return 1;
    FrontFrameHooks& h = Front_Frame_Hooks;
    if (h.startLobbyClient) h.startLobbyClient();
    for (i32 i = 0; i < LOBBY_CONNECT_TRIES; ++i) {
        if (Call(h.connectLobby, 0)) {
            // The lobby threads start only once a connection stands; a failed try leaves nothing
            // running here before the next one.
            if (h.startLobbyThreads) h.startLobbyThreads();
            SetNextPanel(SCREEN_LOGIN, 0);
            return 0;
        }
    }
    // The player learns that the service cannot be reached rather than
    // being left with nothing to show.
    SetNextPanel(SCREEN_ONLINE_FAILED, 0);
    return 0;
}

}  // namespace

void Set_Front_End_Modes(i32 first, i32 second, i32 third) {
    Front_End_Modes[0] = first;
    Front_End_Modes[1] = second;
    Front_End_Modes[2] = third;
}

i32 MainMenu_Command(i32 id) {
    Set_Front_End_Modes(0, 0, 0);
    // This must come before the switch: Close_Open_Session reads the old session's connection kind
    // to decide on the leave message, and the cases below overwrite it.
    if (Session_Command(id) && Call(Front_Frame_Hooks.sessionOpen, 0)) Close_Open_Session();
    FrontFrameHooks& h = Front_Frame_Hooks;
    switch (id) {
        case CMD_LOAD_GAME:
            SetNextPanel(SCREEN_LOAD_GAME, 1);
            break;
        case CMD_QUIT:
            GameLoopState = LOOP_QUIT;
            break;
        case CMD_INTERNET:
            // Leaving here skips the chat reset, since the loop has already been told to quit.
            if (Internet_Command()) return 1;
            break;
        case CMD_SKIRMISH:
            Set_Game_Type(GAME_SKIRMISH);
            Net_Setup.connectionKind = CONNECT_COMPUTER;
            Choose_Map_Folder(FATAL_MAP_FOLDER_SKIRMISH);
            SetNextPanel(SCREEN_SKIRMISH, 0);
            break;
        case CMD_CREDITS:
            Call(h.playCreditsMovie, 1);
            SetNextPanel(SCREEN_MAIN_MENU, 0);
            break;
        case CMD_HOME_PAGE:
            Call(h.openHomePage, 0);
            ReloadPanel();
            break;
        case CMD_EARNED_MOVIES:
            Call(h.playEarnedMovies, 1);
            SetNextPanel(SCREEN_MAIN_MENU, 0);
            break;
        case CMD_CAMPAIGN:
            // The hook's result is itself the screen to show, with the campaign screen as the
            // choice when no hook is set.
            SetNextPanel(Call(h.nextCampaignMission, SCREEN_CAMPAIGN), 0);
            break;
        case CMD_NETWORK:
            Set_Game_Type(GAME_NETWORK);
            Choose_Map_Folder(FATAL_MAP_FOLDER_NETWORK);
            SetNextPanel(SCREEN_NETWORK, 0);
            break;
        case CMD_OPTIONS:
            SetNextPanel(SCREEN_OPTIONS, 0);
            break;
        case CMD_HERO_PAGE:
            Call(h.openHeroPage, 0);
            ReloadPanel();
            break;
        default:
            return 0;
    }
    Set_Chat_Mode(CHAT_TO_ALL);
    for (i32& r : Chat_Recipients) r = -1;
    return 1;
}

i32 MenuBar_Link_Callback(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED) return 1;
    FrontFrameHooks& h = Front_Frame_Hooks;
    switch (control->id) {
        case CMD_CREDITS:
            Call(h.playCreditsMovie, 1);
            break;
        case CMD_HOME_PAGE:
            Call(h.openHomePage, 0);
            break;
        case CMD_EARNED_MOVIES:
            Call(h.playEarnedMovies, 1);
            break;
        case CMD_HERO_PAGE:
            Call(h.openHeroPage, 0);
            break;
        default:
            break;
    }
    // Since no panel is requested after a link, the picture is renewed by invalidating the whole
    // tree from its root.
    control->GetRoot()->Invalidate();
    return 1;
}
