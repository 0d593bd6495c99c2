// A unit going over to another team, and its sight counted for the local
// player.
#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"

namespace {
constexpr i32 GM_EVENT_JOINED = 2;
constexpr i32 GM_EVENT_LEFT = 18;
}  // namespace

i32 Unit::ChangeTeam(i32 t) {
    if (t == team) return 0;
    Release_Reservation();
    Switch_Team(t);
    const i32 kind = ID();
    if (Is_Kind_Of(kind, {1053, 1103, 1106, 1111, 1122, 1124, 1125, 1126, 1127, 1129}) &&
        Unit_Death_Hooks.reportReEducated)
        Unit_Death_Hooks.reportReEducated(team, kind);
    return 1;
}

// Unlike ChangeTeam, a plain change of owner: no reservation is released
// and no re-education is reported.
i32 Unit::SetOwnerTeam(i32 t) {
    if (t == team) return 0;
    Switch_Team(t);
    OnPlaced();
    return 1;
}

void Unit::Switch_Team(i32 t) {
    Post_Unit_Event(GM_EVENT_LEFT, team);
    team2 = team;
    team = static_cast<u8>(t);
    Team_Changed(team2);
    Post_Unit_Event(GM_EVENT_JOINED, team);
    Select();
    RefreshFromTeam();
}

void Unit::RefreshFromTeam() {
    UpdateShareSight();
    Stamp_Sight(Pack_XY(x, y), GetSightRadiusIndex());
}
