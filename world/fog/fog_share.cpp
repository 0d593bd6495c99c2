// Which units share their sight with a team: with the local player, for
// the fog it draws, and with their own team, for the sight that wakes
// dormant units alike on every machine.
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "world/fog/fog.h"
#include "world/fog/fog_hooks.h"

namespace {

constexpr i32 NEVER_SHARES_ID = 1128;
constexpr i32 LINKED_SIGHT_EFFECT = 0x8000;

Team* Team_Index(GameInfoManager* gim, i32 t) {
    // A team number outside the table gives null, which the callers below answer with 0.
    return t >= 0 && t < MAX_TEAMS ? gim->teams[t] : nullptr;
}

bool Withholds(i32 t, i32 from) {
    // Without the hook no team withholds its sight.
    return Fog_Hooks.withholdsVision && Fog_Hooks.withholdsVision(t, from);
}

}  // namespace

// Tries the relation between the teams first, then the unit's link to another object. The second
// way is also reached when the first fails through withholding.
i32 Team_CanSeeUnit(Team* viewer, K2Object* unit) {
    GameInfoManager* gim = GetGameInfoManager();
    if (!gim) return 0;
    const i32 t = unit->GetTeam();
    Team* team = Team_Index(gim, t);
    if (!team || !viewer) return 0;
    // These units are refused before the link is looked at, so the effect cannot make them share.
    if (team->Kind() == TEAM_KIND_NEUTRAL || unit->ID() == NEVER_SHARES_ID) return 0;
    const i32 l = viewer->Number();
    if (!viewer->IsDefeated()) {
        if ((team == viewer || team->IsAllied(l)) && !Withholds(t, l)) return 1;
    } else if (gim->subType != 1 ||
               (Fog_Hooks.isHumanOrHumanAlly && Fog_Hooks.isHumanOrHumanAlly(t))) {
        return 1;
    }
    if (!unit->TestEffect(0, LINKED_SIGHT_EFFECT)) return 0;
    K2Object* linked = unit->GetLinkedObject();
    if (!linked) return 0;
    Team* linkedTeam = Team_Index(gim, linked->GetTeam());
    // The linked object's team stands in for the unit's: a unit of team 2 linked to an object of
    // team 5 shares with team 5 without an alliance between them. Withholding is still asked of
    // the unit's own team.
    return linkedTeam && (linkedTeam == viewer || linkedTeam->IsAllied(l)) && !Withholds(t, l) ? 1
                                                                                               : 0;
}

i32 LocalTeam_CanSeeUnit(K2Object* unit) {
    GameInfoManager* gim = GetGameInfoManager();
    return gim ? Team_CanSeeUnit(gim->localTeam, unit) : 0;
}

i32 OwnTeam_CanSeeUnit(K2Object* unit) {
    GameInfoManager* gim = GetGameInfoManager();
    // The viewer is the unit's own team, so the local player plays no part in the answer.
    return gim ? Team_CanSeeUnit(Team_Index(gim, unit->GetTeam()), unit) : 0;
}
