// What the map clicks ask of the teams above them. Empty, no team shields
// its units from another's attack orders.
#pragma once

#include "platform/types.h"

struct OrdersHooks {
    // 1 when the target's team marks the attacker's team in its second
    // alliance table: the player's attack order on it is refused.
    i32 (*attackShielded)(i32 targetTeam, i32 attackerTeam) = nullptr;
};
extern OrdersHooks Orders_Hooks;
