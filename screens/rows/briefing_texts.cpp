/*
 * Finds the briefing title and text for a game played on the map's own settings. Both getters
 * fetch the same header record from the map's message table and return a substitute when the
 * record or its text is absent, so a caller need not handle a missing record.
 */
#include "control/text/text_tables.h"
#include "core/shell/game_info.h"
#include "netgame/setup/local_setup.h"
#include "netgame/setup/net_setup_block.h"
#include "screens/campaign/campaign_state.h"
#include "screens/rows/player_rows.h"
#include "world/map/map.h"
#include "world/map/map_file.h"
#include "world/map/msg_table.h"

namespace {

constexpr i32 TEXT_NO_BRIEFING = 28091;
constexpr i32 SUB_TYPE_MAP_SETTINGS = 1;

// The map path of the running game's settings; null when it has none.
const char* Settings_Map_Path() {
    const GameInfoManager* gim = GetGameInfoManager();
    if (!gim) return nullptr;
    if (gim->gameType == GAME_CAMPAIGN) return Campaign_Game_Settings.mapPath;
    if (gim->gameType == GAME_NETWORK) return Get_Net_Game_Settings()->mapPath;
    if (gim->gameType == GAME_SKIRMISH) return Get_Local_Game_Settings()->mapPath;
    return nullptr;
}

// The map's header record of a game on the map's own settings, else null.
const MsgRecord* Briefing_Record() {
    const GameInfoManager* gim = GetGameInfoManager();
    if (!gim || gim->subType != SUB_TYPE_MAP_SETTINGS) return nullptr;
    // With a map loaded, its message table is used as it is. Without one, the messages are loaded
    // from the path in the settings, again on each call.
    if (!CurrentMap) {
        const char* path = Settings_Map_Path();
        if (!path || !path[0] || !Load_Map_Messages(path)) return nullptr;
    }
    const MsgRecord* r = Map_Msg_Table ? Map_Msg_Table->first : nullptr;
    // Only the first record is looked at, and it counts as the header only if its id is 0.
    return r && r->id == 0 ? r : nullptr;
}

}  // namespace

const char* Get_Briefing_Title() {
    const MsgRecord* r = Briefing_Record();
    return r && r->text3 ? r->text3 : " ";
}

const char* Get_Briefing_Text() {
    const MsgRecord* r = Briefing_Record();
    return r && r->text2 ? r->text2 : GetErrorMsg(TEXT_NO_BRIEFING);
}
