/*
 * Works out a team's standing towards the local player, own before allied, and reports no observer
 * while the game info has no local team.
 */
#include "units/draw/unit_draw_hooks.h"

#include "core/shell/game_info.h"
#include "core/shell/game_players.h"
#include "world/world_hooks.h"

DrawRelation Relation_To_Local(i32 team) {
    const i32 local = Local_Team();
    if (team == local) return DrawRelation::OWN;
    return Team_IsAllied(local, team) ? DrawRelation::ALLY : DrawRelation::OTHER;
}

i32 Local_Is_Observer() {
    GameInfoManager* gim = GetGameInfoManager();
    return gim && gim->localTeam ? gim->localTeam->IsObserver() : 0;
}
