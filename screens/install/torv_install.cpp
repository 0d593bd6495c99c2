/*
 * Runs the installers one after another, so that battle, network and front-end code reach each
 * other through hook records instead of direct calls. Some installers fill different fields of one
 * record, and where two write the same field the later call wins, so check the records involved
 * before moving a line. The two latency hooks are assigned in place, and the run ends by turning
 * on the user-data folders for saves and received maps.
 */
#include "screens/install/torv_install.h"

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
#include "control/menu/ui_install.h"
#include "control/message/message_lines.h"
#include "control/mouse/mouse_install.h"
#include "control/orders/orders_install.h"
#include "control/panel/panel_install.h"
#include "control/place/place_install.h"
#include "control/repaint/map_view_layer.h"
#include "control/repaint/repaint_shell_hooks.h"
#include "control/select/unit_control_install.h"
#include "netgame/cmdline/cmdline_net.h"
#include "netgame/connect/connect_install.h"
#include "netgame/connect/custom_game_screen.h"
#include "netgame/connect/join_screens.h"
#include "netgame/join/join_install.h"
#include "netgame/link/tcp_link.h"
#include "netgame/lockstep/lockstep_install.h"
#include "netgame/lockstep/net_latency.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/mapxfer/map_xfer_install.h"
#include "netgame/ping/ping.h"
#include "netgame/receive/net_receive_install.h"
#include "netgame/room/net_room.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/session/net_install.h"
#include "platform/lowio.h"
#include "screens/briefing/briefing_screens.h"
#include "screens/campaign/campaign_install.h"
#include "screens/chat/chat_bar.h"
#include "screens/diplomacy/diplomacy_panels.h"
#include "screens/frame/front_frame.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/ingame/wait_panels.h"
#include "screens/install/cmdline_front_hooks.h"
#include "screens/install/connect_front_hooks.h"
#include "screens/install/lobby_game_front_hooks.h"
#include "screens/install/login_install.h"
#include "screens/install/online_install.h"
#include "screens/install/room_front_hooks.h"
#include "screens/lists/setup_lists.h"
#include "screens/menu/main_menu.h"
#include "screens/options/option_records.h"
#include "screens/options/options_screens.h"
#include "screens/popup/message_popup.h"
#include "screens/profile/profile_install.h"
#include "screens/room/local_room_screen.h"
#include "screens/saveload/saveload_screens.h"
#include "screens/score/score_screen.h"
#include "screens/shop/item_shop_panels.h"
#include "screens/start/start_teams.h"
#include "screens/title/title_screen.h"

void Install_Torv_Hooks() {
    Install_TitleScreen();
    Install_Game_Hooks();
    Install_Sound_Game_Hooks();
    Install_Movie_Game_Hooks();
    Install_Repaint_Shell_Hooks();
    Install_Map_View_Layer();
    Install_Unit_Control();
    Install_User_Command_Hooks();
    Install_Battle_Panel();
    Install_Placement();
    Install_Place_Team_Hooks();
    Install_Site_Hooks();
    Install_TeamAI_Waves();
    Install_Game_Mouse();
    Install_Map_Clicks();
    Install_Message_Lines();
    Install_Ui_Hooks();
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
    // These two fields are assigned directly, with no installer of their own. Code that runs later
    // must not reset Options_Hooks as a whole, or the options would lose both reading and changing
    // the network delay.
    Options_Hooks.getNetDelayLevel = Get_Latency_Level;
    Options_Hooks.setNetDelayLevel = Issue_Latency_Change;
    Install_MiniMap();
    Install_Hero_Duels();
    Install_AI_Search_Hooks();
    Install_GroupAI();
    Install_Profile();
    Install_FrontFrame();
    Install_MainMenu();
    // Only stores the two functions that copy the phone, address and name lists from and to the
    // profile; no entry moves here. The hooks have to be in place before the profile is first
    // loaded into the lists.
    Install_SetupLists();
    Install_Campaign();
    Install_Briefing();
    Install_Connect_Front_Hooks();
    Install_CustomGame();
    Install_Connect_Screens();
    Install_Ingame_Screens();
    Install_Net_End();
    Install_Diplomacy_Screens();
    Install_Chat_Line();
    Install_Item_Shop_Screens();
    Install_ScoreScreen();
    Install_OptionsScreens();
    Install_Popups();
    Install_Join_Screens();
    Install_SaveLoad_Screens();
    Install_Game_Start();
    Install_LocalRoom();
    Install_Net_Room();
    // Fills hosting and connectionKind in Room_Front_Hooks, while Install_Online fills that
    // record's sendLeaveGame, sendGameUpdate and stopThreads. The room needs both calls, and
    // neither overwrites the other's fields.
    Install_Room_Front_Hooks();
    Install_Online();
    Install_Login();
    // Sets returnToLobby in Front_End_Hooks besides the lobby game's own hooks, so it also affects
    // what the front end does after a battle.
    Install_Lobby_Game_Front_Hooks();
    Install_CmdLine_Net();
    Install_CmdLine_Front_Hooks();
    Install_TeamAI();
    // Saved games are the player's: they go beside the profile's folder,
    // never into the installation.
    Keep_Saves_In_User_Data(true);
    // Maps received from other machines are the player's too.
    Find_Maps_In_User_Data(true);
}
