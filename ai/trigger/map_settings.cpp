// The map's own allow and preset lists, consulted in games played with the
// map's settings: a team's own entry wins over the entry for all teams.
#include "ai/trigger/mission_script.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"
#include "world/map/team_id_list.h"

namespace {

constexpr i32 MAP_SETTINGS_SUB_TYPE = 1;
constexpr i32 FIRST_UNIT_ID = 1001;
constexpr i32 LAST_UNIT_ID = 1999;
constexpr i32 FIRST_RESEARCH_ID = 20000;
constexpr i32 LAST_RESEARCH_ID = 21999;
constexpr i32 STATE_FORBIDDEN = 1;  // a unit or structure
constexpr i32 STATE_LOCKED = 2;     // a research
constexpr i32 STATE_PRESET = 3;
constexpr i32 UNKNOWN_STATE = 8163001;

bool Map_Settings_Game() {
    const GameInfoManager* gim = GetGameInfoManager();
    return gim && gim->subType == MAP_SETTINGS_SUB_TYPE;
}

bool Is_Unit(i32 id) {
    return id >= FIRST_UNIT_ID && id <= LAST_UNIT_ID;
}
bool Is_Research(i32 id) {
    return id >= FIRST_RESEARCH_ID && id <= LAST_RESEARCH_ID;
}

// The state of the id for the team; an unknown one cannot come from a map
// that passed its check.
i32 State_Of(i32 team, i32 id) {
    i32 state = Team_Id_List.Find(team, id);
    if (state == 0) state = Team_Id_List.Find(-1, id);
    if (!MapSettings_StateKnown(id, state))
        Report_System_Error(UNKNOWN_STATE, "map settings: state %d of %d\n", state, id);
    return state;
}

}  // namespace

bool MapSettings_StateKnown(i32 id, i32 state) {
    if (Is_Unit(id)) return state == 0 || state == STATE_FORBIDDEN || state == STATE_PRESET;
    if (Is_Research(id)) return state >= 0 && state <= STATE_PRESET;
    return true;
}

i32 IsAllowedByMapSettings(i32 team, i32 id) {
    if (!Map_Settings_Game() || (!Is_Unit(id) && !Is_Research(id))) return 1;
    const i32 state = State_Of(team, id);
    return state == (Is_Unit(id) ? STATE_FORBIDDEN : STATE_LOCKED) ? 0 : 1;
}

i32 IsPresetByMapSettings(i32 team, i32 id) {
    if (!Map_Settings_Game() || (!Is_Unit(id) && !Is_Research(id))) return 0;
    const i32 state = State_Of(team, id);
    return Is_Research(id) && state == STATE_PRESET ? 1 : 0;
}
