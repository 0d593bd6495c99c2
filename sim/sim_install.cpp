#include "sim/sim_install.h"

#include "ai/groupai/group_ai_install.h"
#include "ai/install/game_hooks.h"
#include "ai/install/minimap_install.h"
#include "ai/install/movie_game_hooks.h"
#include "ai/install/net_lockstep_hooks.h"
#include "ai/install/net_team_hooks.h"
#include "ai/install/place_team_hooks.h"
#include "ai/install/sound_game_hooks.h"
#include "ai/search/ai_search_install.h"
#include "ai/site/ai_site.h"
#include "ai/teamai/team_ai_install.h"
#include "ai/teamai/team_ai_waves.h"
#include "control/command/user_cmd_shell_hooks.h"
#include "control/message/message_lines.h"
#include "control/mouse/mouse_install.h"
#include "control/orders/orders_install.h"
#include "control/panel/panel_install.h"
#include "control/place/place_install.h"
#include "control/repaint/map_view_layer.h"
#include "control/repaint/repaint_shell_hooks.h"
#include "control/select/unit_control_install.h"
#include "core/save/save_hooks.h"
#include "core/shell/game_info.h"
#include "netgame/join/join_install.h"
#include "netgame/link/tcp_link.h"
#include "netgame/lockstep/lockstep_install.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/mapxfer/map_xfer_install.h"
#include "netgame/ping/ping.h"
#include "netgame/receive/net_receive_install.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/session/net_install.h"
#include "screens/campaign/campaign_install.h"
#include "screens/chat/typed_commands.h"
#include "screens/ingame/wait_panels.h"
#include "sim/sim_input.h"

void Install_Sim_Hooks() {
    Install_Game_Hooks();
    // Sound plays on the null device unless a window's audio is there.
    Install_Sound_Game_Hooks();
    Install_Movie_Game_Hooks();
    // Scripted orders take the players' path: machines, checks, spreading.
    Install_Unit_Control();
    Install_Machines();
    Install_Net_Session();
    Install_Net_Receive();
    Install_Net_Room_Messages();
    Install_Tcp_Link();
    Install_Ping();
    Install_Map_Transfer();
    Install_Net_Join();
    Install_Net_Team_Hooks();
    Install_Net_Lockstep();
    Install_Net_Lockstep_Team_Hooks();
    // The panel of the player whose team the run views.
    Install_Battle_Panel();
    Install_Placement();
    Install_Place_Team_Hooks();
    Install_Site_Hooks();
    Install_TeamAI_Waves();
    Install_Game_Mouse();
    Install_Map_Clicks();
    Install_Message_Lines();
    // The repaint of --view (its hooks do nothing while nothing is drawn).
    Install_Repaint_Shell_Hooks();
    Install_Map_View_Layer();
    // The player's ring and its battle executor, with the view's part.
    Install_User_Command_Hooks();
    Install_Sim_Input_Hooks();
    Install_MiniMap();
    Install_Hero_Duels();
    Install_AI_Search_Hooks();
    Install_GroupAI();
    Install_TeamAI();
    // The campaign words are part of every saved game.
    Install_Campaign_State();
    // The game's start-up makes this one itself.
    Save_Game_Hooks.SLGameInfoManager = SLGameInfoManager;
    // Typed commands' 2002 and 2003 run from the command lists.
    Install_Typed_Commands();
    Install_Net_End();
}
