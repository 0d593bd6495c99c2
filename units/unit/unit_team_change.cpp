// A unit going over to another team, and its sight counted for the local
// player.
#include "units/unit/unit.h"

i32 Unit::ChangeTeam(i32 t) {
    if (t == team) return 0;
    team2 = team;
    team = static_cast<u8>(t);
    return 1;
}

void Unit::RefreshFromTeam() {}
